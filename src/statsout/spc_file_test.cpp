// The SPC output file: the worked records of each layout as golden lines, the header of a
// new file, the layout an existing file decides, refusals that leave the file as it was,
// descriptions with commas, and a full disk.
#include "model/global_data.h"
#include "statsout/spc_file.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace {

// Goes through raw bytes, so the comparisons below also pin the line ends and blanks at the end of
// a line.
std::string ReadSpcText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Fixture with one tagged circle, "HOLE A". m_features is the list the record writer walks and
// holds bare pointers; m_owned keeps the features alive. A test can therefore add, retag or delete
// features without touching the shared setup.
class SpcFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_globalData.Display().ChooseToleranceColumn(0);
        g_inchPrecision[0] = 4; // five decimals in the file
        // Bits 0, 1 and 3 tag X, Y and the size. The hole therefore yields three values: 1.5, 2.25
        // and, because its size is shown as a diameter, twice the radius 0.25, which is 0.50000.
        m_hole = Add(12, "HOLE A", (1u << 0) | (1u << 1) | (1u << 3));
        m_hole->m_location[0] = 1.5;
        m_hole->m_location[1] = 2.25;
        m_hole->m_geometry.circle.radius = 0.25;
    }
    // The precision is a global, so it goes back to 0 or later tests in the same program would
    // print with this one's decimals. The list is emptied while the features it points to still
    // exist.
    void TearDown() override
    {
        m_features.RemoveAll();
        g_inchPrecision[0] = 0;
    }
    // Appends a circle to the tail of the list, and records come out in list order. The returned
    // pointer stays valid for the test, since m_owned holds the feature by unique_ptr and growing
    // the vector doesn't move the feature itself.
    ent_tp* Add(int number, const char* label, std::uint32_t spcBits)
    {
        auto f = std::make_unique<ent_tp>();
        f->m_kind = Kind::Circle;
        f->m_planeCode = 'A';
        f->m_featureNumber = number;
        f->m_label = label;
        f->m_spcFlags = testsupport::StoredWord<SPCflags>(spcBits);
        ent_tp* raw = f.get();
        m_owned.push_back(std::move(f));
        m_features.AddTail(raw);
        return raw;
    }

    // The date text carries its own comma, which the expected lines keep unquoted, so date and
    // time read as two columns. The second of the three fixture texts is empty on purpose, to show
    // that an empty fixture keeps its place.
    SpcRunTexts m_texts{"PART7.PDX", "12/31/2002, 14:05:00", "SN-42", "F1", "", "F3"};
    SpcOptions m_options;
    SpcStudy m_study;
    CObList m_features;
    std::vector<std::unique_ptr<ent_tp>> m_owned;
    ent_tp* m_hole = nullptr;
};

// Pins the column layout byte for byte. The number is zero-filled to 4, the description
// right-aligned to 16, the characteristic to 4 and the serial to 9, so 12 prints as "0012" and
// "SN-42" gets four blanks in front.
TEST_F(SpcFileTest, WorkedRecordsOfEachLayout)
{
    m_study.op = "ANNA";
    m_study.trial = 2;
    m_study.part = 1;
    SpcOptions valuesOnly;
    valuesOnly.valuesOnly = true;
    SpcOptions withFixtures;
    withFixtures.fixtures = true;
    // Switching the date off while fixtures go on shows that each option adds or drops its own
    // column. The line then runs program, serial, "F1,,F3", feature.
    withFixtures.date = false;
    struct Case {
        const char* name;
        SpcLayout layout;
        SpcOptions options;
        const char* lines;
    };
    // M01 repeats the run's texts on every line, while M02 writes them once and then strings the
    // values together, ending in a comma and a blank. M03 has no program name and puts operator,
    // trial and part ("ANNA,2,1") before the value. Values only drops all the columns, even though
    // the layout passed is M02.
    const Case cases[] = {
        {"M01, a line per characteristic", SpcLayout::kM01, m_options,
         "0012,          HOLE A,   X,12/31/2002, 14:05:00,PART7.PDX,    SN-42,1.50000\n"
         "0012,          HOLE A,   Y,12/31/2002, 14:05:00,PART7.PDX,    SN-42,2.25000\n"
         "0012,          HOLE A, Dia,12/31/2002, 14:05:00,PART7.PDX,    SN-42,0.50000\n"},
        {"M02, one run line", SpcLayout::kM02, m_options,
         "PART7.PDX,12/31/2002, 14:05:00,    SN-42,0012,          HOLE A,1.50000,2.25000,0.50000, \n"},
        {"M02 with fixtures and no date", SpcLayout::kM02, withFixtures,
         "PART7.PDX,    SN-42,F1,,F3,0012,          HOLE A,1.50000,2.25000,0.50000, \n"},
        {"M03, the study's run", SpcLayout::kM03, m_options,
         "0012,          HOLE A,   X,12/31/2002, 14:05:00,    SN-42,ANNA,2,1,1.50000\n"
         "0012,          HOLE A,   Y,12/31/2002, 14:05:00,    SN-42,ANNA,2,1,2.25000\n"
         "0012,          HOLE A, Dia,12/31/2002, 14:05:00,    SN-42,ANNA,2,1,0.50000\n"},
        {"values only", SpcLayout::kM02, valuesOnly, "1.50000\n2.25000\n0.50000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpcRecords(c.layout, c.options, m_texts, m_study, &m_features), c.lines);
    }
}

// The program, date and serial stand once at the front of an M02 line, and each further feature
// adds only its number, description and values. The blank after a feature's last comma separates
// it from the next number.
TEST_F(SpcFileTest, LaterFeaturesJoinTheRunLineAndDeletedOnesNeverAppear)
{
    ent_tp* boss = Add(13, "BOSS", 1u << 3);
    boss->m_geometry.circle.radius = 0.5;
    // In radius form the value is the stored radius, so 0.5 prints as 0.50000; in diameter form it
    // would be 1.00000.
    boss->m_geometry.circle.sizeMode = '4'; // radius form
    ent_tp* gone = Add(14, "GONE", 1u << 0);
    // The deleted feature is tagged for X, so only the deleted flag can keep it out. "UNTAGGED"
    // covers the other case: a live feature with no tag bits adds nothing, not even its number.
    gone->m_formatFlags.SetFormat(formatbit::kDeleted, true);
    Add(15, "UNTAGGED", 0);
    EXPECT_EQ(SpcRecords(SpcLayout::kM02, m_options, m_texts, m_study, &m_features),
              "PART7.PDX,12/31/2002, 14:05:00,    SN-42,0012,          HOLE A,1.50000,2.25000,0.50000, "
              "0013,            BOSS,0.50000, \n");
}

// Width rules differ by column: a description longer than 16 is kept whole and pushes the line
// out, while a serial is cut to 9 characters, "SERIAL-123456" becoming "SERIAL-12".
TEST_F(SpcFileTest, FieldsKeepTheirWidthsAndCommasStayInOneField)
{
    m_hole->m_label = "A DESCRIPTION OF 20C";
    m_hole->m_spcFlags = testsupport::StoredWord<SPCflags>(1u << 0);
    m_texts.serial = "SERIAL-123456";
    m_texts.programName = "CELL 4, LEFT.PDX";
    EXPECT_EQ(SpcRecords(SpcLayout::kM01, m_options, m_texts, m_study, &m_features),
              "0012,A DESCRIPTION OF 20C,   X,12/31/2002, 14:05:00,\"CELL 4, LEFT.PDX\",SERIAL-12,1.50000\n");
    // Padding comes before quoting: the 11 characters get five blanks to reach 16, then the field
    // is wrapped and its inner quotes doubled. The blanks therefore end up inside the quotes.
    m_hole->m_label = "BORE, \"TOP\"";
    EXPECT_EQ(SpcRecords(SpcLayout::kM01, m_options, m_texts, m_study, &m_features),
              "0012,\"     BORE, \"\"TOP\"\"\",   X,12/31/2002, 14:05:00,\"CELL 4, LEFT.PDX\",SERIAL-12,1.50000\n");
    // A quote with no comma beside it: left bare, a field that starts with one would read as
    // a quoted field and lose it.
    m_hole->m_label = "\"TOP\" BORE OF THE BLOCK";
    m_texts.serial = "S\"42";
    m_texts.programName = "\"CELL4\".PDX";
    EXPECT_EQ(SpcRecords(SpcLayout::kM01, m_options, m_texts, m_study, &m_features),
              "0012,\"\"\"TOP\"\" BORE OF THE BLOCK\",   X,12/31/2002, 14:05:00,\"\"\"CELL4\"\".PDX\",\"     S\"\"42\","
              "1.50000\n");
}

// Checks the text a new file starts with. An M02 header lists a token for each option that is on,
// in the order opt1 to opt5, and an M03 header adds a block of study facts between two rows of 50
// stars.
TEST_F(SpcFileTest, HeadersOfNewFiles)
{
    SpcOptions all;
    all.fixtures = all.valuesOnly = true;
    // Braces fill the study in member order, so a new member in the middle of SpcStudy would shift
    // these values. The "Runs" line is the product of the counts: 2 trials x 8 parts x 3 operators
    // = 48.
    m_study = {"", 0, 0, "46001.5000", "DWG-7", "BRACKET", 2, 8, 3, {"ANNA", "BEN", "CARL"}};
    const std::string stars(50, '*');
    EXPECT_EQ(SpcFileHeader(SpcLayout::kM01, m_options, m_study, "PART7.PDX"), "M01:\n");
    EXPECT_EQ(SpcFileHeader(SpcLayout::kM02, m_options, m_study, "PART7.PDX"), "M02:opt1:opt2:opt3:\n");
    EXPECT_EQ(SpcFileHeader(SpcLayout::kM02, all, m_study, "PART7.PDX"), "M02:opt1:opt2:opt3:opt4:opt5:\n");
    EXPECT_EQ(SpcFileHeader(SpcLayout::kM03, m_options, m_study, "PART7.PDX"),
              "M03:\n" + stars + "\n* File Name PART7.PDX\n* Study ID  46001.5000\n* Dwg No.   DWG-7\n"
              "* Part Desc BRACKET\n* Trials    2\n* Parts     8\n* Operators 3\n* Runs      48\n"
              "* Oper 1    ANNA\n* Oper 2    BEN\n* Oper 3    CARL\n" + stars + "\n");
    // The third name is still in the array, so its line must depend on the operator count and not
    // on whether a name is filled in.
    m_study.operators = 2;
    EXPECT_EQ(SpcFileHeader(SpcLayout::kM03, m_options, m_study, "PART7.PDX").find("Oper 3"), std::string::npos);
}

// The profile asks for format 0, M01, so an M02 answer can only come from the line itself.
TEST_F(SpcFileTest, AnExistingFileDecidesItsLayout)
{
    SpcOptions profile;
    profile.format = 0;
    const auto m02 = ParseSpcFileHeader("m02:opt4:  ", profile);
    ASSERT_TRUE(m02);
    EXPECT_EQ(m02->layout, SpcLayout::kM02);
    EXPECT_TRUE(m02->options.fixtures);
    // Program name, date and serial are on by default in the options, so finding them off shows
    // that a token missing from an M02 line switches its option off and doesn't leave the
    // profile's value.
    EXPECT_FALSE(m02->options.programName || m02->options.date || m02->options.serial || m02->options.valuesOnly);
    const auto only = ParseSpcFileHeader("M02:OPT1:OPT5:", profile);
    ASSERT_TRUE(only);
    EXPECT_TRUE(only->options.valuesOnly);
    EXPECT_FALSE(only->options.programName) << "values only switches the others off";
    EXPECT_EQ(ParseSpcFileHeader("M01:", profile)->layout, SpcLayout::kM01);
    EXPECT_EQ(ParseSpcFileHeader("M03:", profile)->layout, SpcLayout::kM03);
    EXPECT_FALSE(ParseSpcFileHeader("Part,Value", profile));
}

// Two runs go into one file with the profile changed in between, then a run with nothing tagged
// goes to a path that doesn't exist. The null study pointer marks each as a production run.
TEST_F(SpcFileTest, AppendKeepsTheFileAndItsHeader)
{
    const std::string path = testsupport::MakeTempDir("spc") + "/PART7.SPC";
    m_options.format = 0;
    SpcWriteResult first = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
    ASSERT_TRUE(first.written) << first.error;
    m_options.format = 1; // the file, not the profile, decides from now on
    m_texts.serial = "SN-43";
    SpcWriteResult second = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
    ASSERT_TRUE(second.written) << second.error;
    const std::string text = ReadSpcText(path);
    EXPECT_EQ(text.rfind("M01:\n0012,", 0), 0u) << text;
    EXPECT_EQ(text.find("M01:", 1), std::string::npos) << "one header";
    // One header line plus three records from each of the two runs makes 7 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    // Serial directly followed by the value is the M01 form. An M02 line would have the feature
    // number after the serial, so this also shows which layout the second run used.
    EXPECT_NE(text.find("    SN-43,0.50000\n"), std::string::npos);

    const std::string untagged = testsupport::MakeTempDir("spc") + "/NONE.SPC";
    m_hole->m_spcFlags = testsupport::StoredWord<SPCflags>(0u);
    EXPECT_FALSE(AppendSpcFile(untagged, m_options, m_texts, nullptr, &m_features).written);
    EXPECT_FALSE(std::filesystem::exists(untagged)) << "no tagged feature, no file";
}

// Covers how the bytes reach the disk: records are added to the existing file in place, and a last
// line without its line end is closed before new records follow.
TEST_F(SpcFileTest, AppendAddsToTheFileItselfAndEndsALineCutShort)
{
    const std::string dir = testsupport::MakeTempDir("spc-append");
    const std::string path = dir + "/PART7.SPC";
    ASSERT_TRUE(AppendSpcFile(path, m_options, m_texts, nullptr, &m_features).written);
    // A second name of the file (a link an SPC tool watches) sees the next run's records.
    std::filesystem::create_hard_link(path, dir + "/watched.SPC");
    SpcWriteResult r = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_TRUE(r.note.empty()) << r.note;
    // Both names lead to the same file only as long as it is written in place. If the append built
    // a new file and renamed it over the path, the linked name would keep the old contents and the
    // two texts would differ.
    EXPECT_EQ(ReadSpcText(dir + "/watched.SPC"), ReadSpcText(path));

    // A record cut short by a stop: kept as it stood, ended, and the note says so.
    const std::string cut = "M01:\n0012,cut";
    WriteFileAtomically(path, cut);
    r = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
    ASSERT_TRUE(r.written) << r.error;
    // Without the added line end the first new record would run on from "0012,cut" and both would
    // be unreadable. The records are M01 although the options still ask for M02, because the
    // header of the cut file decides.
    EXPECT_EQ(ReadSpcText(path), cut + "\n" + SpcRecords(SpcLayout::kM01, m_options, m_texts, m_study, &m_features));
    EXPECT_NE(r.note.find(path), std::string::npos) << r.note;
    EXPECT_NE(r.note.find("cut short"), std::string::npos) << r.note;
}

// A refusal has three parts to check: nothing is written, the error names the path, and the
// contents stay the same. The file is set up again for each case, so one case can't affect the
// next.
TEST_F(SpcFileTest, RecordsOfAnotherLayoutAreRefusedNamingTheFile)
{
    const std::string dir = testsupport::MakeTempDir("spc");
    m_study.op = "ANNA";
    struct Case {
        const char* name;
        const char* contents;
        bool study;
    };
    const Case cases[] = {
        {"a production file during a study", "M01:\n", true},
        {"a run-line file during a study", "M02:opt1:\n", true},
        {"a file of no layout", "Part,Value\n1,2\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/EXISTING.SPC";
        WriteFileAtomically(path, std::string(c.contents));
        // The study pointer alone tells the call whether this is a study run; the filled m_study
        // has no effect when null is passed.
        const SpcWriteResult r = AppendSpcFile(path, m_options, m_texts, c.study ? &m_study : nullptr, &m_features);
        EXPECT_FALSE(r.written);
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_EQ(ReadSpcText(path), c.contents) << "left as it was";
    }
    // A study file during its study, and a study-layout file when the profile asks for that layout.
    const std::string study = dir + "/STUDY.SPC";
    WriteFileAtomically(study, std::string("M03:\n"));
    EXPECT_TRUE(AppendSpcFile(study, m_options, m_texts, &m_study, &m_features).written);
    // Format 2 asks for the study layout in new files. That lets a run without a study into the
    // M03 file, the same file that has just taken a study run.
    m_options.format = 2;
    EXPECT_TRUE(AppendSpcFile(study, m_options, m_texts, nullptr, &m_features).written);
}

// When the profile's format is 0 or 1, production records still go into a study file, but in the
// M01 form. Format 1 is the telling case, since it would give a new file M02 lines.
TEST_F(SpcFileTest, AStudyFileWithoutAStudyTakesM01Records)
{
    const std::string path = testsupport::MakeTempDir("spc") + "/STUDY.SPC";
    const std::string contents = "M03:\n**\n0001,x,   X,d, t,s,A,1,1,1.0\n";
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        WriteFileAtomically(path, contents);
        m_options.format = format;
        const SpcWriteResult r = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_EQ(ReadSpcText(path), contents + SpcRecords(SpcLayout::kM01, m_options, m_texts, SpcStudy{}, &m_features));
    }
}

// A limit on file size stands in for a full disk: the write fails partway, and the file must end
// up with exactly its earlier contents.
TEST_F(SpcFileTest, FullDiskLeavesTheFileWhole)
{
    const std::string dir = testsupport::MakeTempDir("spc");
    const std::string path = dir + "/PART7.SPC";
    const std::string before = "M01:\n" + SpcRecords(SpcLayout::kM01, m_options, m_texts, m_study, &m_features);
    WriteFileAtomically(path, before);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, which is the path under test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    // Leaves room for ten more bytes, less than one record, so part of a record can reach the file
    // before the failure. Only the soft limit is lowered, which lets the test raise it again
    // afterwards.
    full.rlim_cur = before.size() + 10;
    ::setrlimit(RLIMIT_FSIZE, &full);
    const SpcWriteResult r = AppendSpcFile(path, m_options, m_texts, nullptr, &m_features);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.error.find("Unable to save the SPC file."), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("unchanged"), std::string::npos) << r.error;
    EXPECT_EQ(ReadSpcText(path), before);
    // Exactly one entry in the directory means no temporary or backup file stays behind after the
    // failure.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// Checks the decision alone, on a first line and without a file. The records layout is filled in
// for refusals too: a line that names no layout reports what the call would have written, M02 for
// format 1 and M03 for a study.
TEST(SpcFileHeaderTest, AnExistingFileTakesOnlyRecordsOfItsOwnKind)
{
    struct Case {
        const char* name;
        const char* firstLine;
        int format;
        bool study;
        SpcFileCheck check;
        SpcLayout records;
    };
    const Case cases[] = {
        {"production into M01", "M01:", 1, false, SpcFileCheck::kAccepted, SpcLayout::kM01},
        {"production into M02 of any case", "m02:opt4:  ", 0, false, SpcFileCheck::kAccepted, SpcLayout::kM02},
        {"production into a study file as M01 records", "M03:", 1, false, SpcFileCheck::kAccepted, SpcLayout::kM01},
        {"M01 production into a study file", "M03:", 0, false, SpcFileCheck::kAccepted, SpcLayout::kM01},
        {"study layout asked for new files", "M03:", 2, false, SpcFileCheck::kAccepted, SpcLayout::kM03},
        {"a study run into its file", "M03:", 1, true, SpcFileCheck::kAccepted, SpcLayout::kM03},
        {"a study run into a production file", "M02:opt1:", 1, true, SpcFileCheck::kOtherLayout, SpcLayout::kM03},
        {"a file of something else", "Part,Value", 1, false, SpcFileCheck::kNoLayout, SpcLayout::kM02},
        {"an empty first line", "", 1, true, SpcFileCheck::kNoLayout, SpcLayout::kM03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpcOptions options;
        options.format = c.format;
        const SpcExistingFile existing = CheckExistingSpcFile(c.firstLine, options, c.study);
        EXPECT_EQ(existing.check, c.check);
        EXPECT_EQ(existing.records, c.records);
    }
}

// The same tag bit can mean different characteristics: bit 5 gives " AXY" for a point, " PXY" once
// polar display is on, and " Ang" for an angle. Labels are four characters wide with leading
// blanks, as they stand in the record's column.
TEST(SpcCharacteristicsTest, LabelsFollowTheFeature)
{
    g_globalData.Display().ChooseToleranceColumn(0);
    struct Case {
        const char* name;
        std::int16_t kind;
        std::uint32_t format;
        std::uint32_t spcBits;
        char sizeMode;
        std::vector<std::string> labels;
    };
    const std::uint32_t polar = 1u << formatbit::kPolar;
    // Size modes '8' and '2' use the same bit 3 and differ only in the label, " Rad" or " Dia".
    // The row with bits 10, 14 and 20 expects an empty list, so a bit without a characteristic is
    // passed over and not reported as an error.
    const Case cases[] = {
        {"point without polar display", Kind::Point, 0, 1u << 5, 0, {" AXY"}},
        {"point with polar display", Kind::Point, polar, (1u << 5) | (1u << 6) | (1u << 7), 0, {" PXY", " PYZ", " PZX"}},
        {"cylinder radius form", Kind::Cylinder, 0, 1u << 3, '8', {" Rad"}},
        {"cylinder diameter form", Kind::Cylinder, 0, 1u << 3, '2', {" Dia"}},
        {"angle", Kind::Angle, 0, 1u << 5, 0, {" Ang"}},
        {"bit 10 and above 13 give nothing", Kind::Circle, 0, (1u << 10) | (1u << 14) | (1u << 20), 0, {}},
        {"polar and tolerance bits", Kind::Circle, 0, (1u << 8) | (1u << 9) | (1u << 11) | (1u << 12), 0,
         {"Polr", "Pola", "Gtol", "Tpos"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp f;
        f.m_kind = c.kind;
        f.m_planeCode = 'A';
        f.m_formatFlags = testsupport::StoredWord<Bitflags>(c.format);
        f.m_spcFlags = testsupport::StoredWord<SPCflags>(c.spcBits);
        f.m_geometry.cylinder.sizeMode = c.sizeMode;
        std::vector<std::string> labels;
        for (const SpcCharacteristic& v : SpcCharacteristics(f))
            labels.push_back(v.label);
        EXPECT_EQ(labels, c.labels);
    }
}

} // namespace
