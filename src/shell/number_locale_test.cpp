// Numbers under a user locale that writes decimal commas: what the program writes to its
// files and profile and reads back keeps the '.' of the system's formats, while the user's
// locale stays in force for everything else; and with the whole process in that locale,
// numbers included, the writers and readers still agree on the '.'.
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/view_tp.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "probes/probes_profile.h"
#include "shell/import/polyline_parser.h"
#include "shell/program_file.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/spc_file.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/stored_word.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs each test with German as the user's locale and a temporary profile folder. Locale and
// environment belong to the whole process, so TearDown puts both back for the tests that follow.
class NumberLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null locale makes this a query. The name is copied because a later setlocale may
        // overwrite the returned buffer.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // The value is copied into m_lcAll before setenv below, which may invalidate the pointer
        // getenv returned.
        const char* lcAll = std::getenv("LC_ALL");
        m_hadLcAll = lcAll != nullptr;
        if (lcAll)
            m_lcAll = lcAll;
        // The user's locale as the toolkit takes it at start (scripts/setup makes it).
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        UseUserLocaleExceptNumbers();
        SetProfileFolder(testsupport::MakeTempDir("number-locale"));
    }
    void TearDown() override
    {
        SetProfileFolder("");
        if (m_hadLcAll)
            setenv("LC_ALL", m_lcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    std::string m_saved;
    std::string m_lcAll;
    // Tells an LC_ALL that was not set from one set to nothing; m_lcAll looks the same in both
    // cases, but TearDown must unset the first and restore the second.
    bool m_hadLcAll = false;
};

} // namespace

TEST_F(NumberLocaleTest, TheUsersLocaleIsInForceButNumbersKeepThePoint)
{
    const char* time = std::setlocale(LC_TIME, nullptr);
    ASSERT_NE(time, nullptr);
    // The decimal point alone would prove nothing: where German is not installed the process could
    // still be in the C locale, which also writes a '.'. The time category shows that the user's
    // locale really took hold.
    EXPECT_EQ(std::string(time), "de_DE.UTF-8") << "the German locale is missing: run scripts/setup";
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST_F(NumberLocaleTest, FilesProfileAndTextsWriteAndReadDecimalPoints)
{
    struct Case {
        const char* name;
        std::string written;
        std::string expected;
    };
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.4f", 2.5);
    const Case cases[] = {
        {"program text", Format("%.5f", 0.9998), "0.99980"},
        {"printf", printed, "2.5000"},
        {"to_string", std::to_string(1.25), "1.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
    }

    // The reference sphere as qualification stores it and reads it back.
    ASSERT_TRUE(WriteProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 0.9998, 5));
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Ref Sphere"), "0.99980");
    // The last argument, 1.0, differs from the stored 0.9998, so the read cannot pass by handing
    // it back.
    EXPECT_DOUBLE_EQ(ProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0), 0.9998);
    // Four decimals hold 0.125 exactly, as 0.1250, so the value read back can be compared without
    // loss.
    ASSERT_TRUE(WriteProfileDouble("PROBE SYSTEM", "Tip", 0.125, 4));
    EXPECT_DOUBLE_EQ(GetProfileDouble("PROBE SYSTEM", "Tip", 0.0), 0.125);
    // strtod follows the locale's decimal point. Under a comma it would stop at the '.' and return
    // 1.
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);

    // The ASCII import reads the file's points.
    Vec3 point;
    std::string error;
    ASSERT_TRUE(ParsePointLine("1.5 -2.25 3", point, error)) << error;
    EXPECT_DOUBLE_EQ(point.x, 1.5);
    EXPECT_DOUBLE_EQ(point.y, -2.25);
}

namespace {

// The whole process in the German locale, numbers included, as a program that never
// narrowed its locale would run: what the program writes must still hold a '.'.
class GermanNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first assertion, because TearDown runs even when SetUp fails and needs
        // the name.
        m_saved = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale is missing: run scripts/setup";
        // Without a comma in force here the tests below would pass without testing anything.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        m_dir = testsupport::MakeTempDir("german-numbers");
        SetProfileFolder(m_dir);
    }
    void TearDown() override
    {
        SetProfileFolder("");
        std::setlocale(LC_ALL, m_saved.c_str());
        // The list only borrows the features. It is emptied while m_owned still holds them, since
        // m_owned, declared later, is destroyed first.
        m_features.RemoveAll();
    }
    // Builds a circle at X 1.25 with radius 0.4999, whose diameter is 0.9998. m_owned keeps the
    // feature alive, and both m_features and the caller get a plain pointer to it.
    ent_tp* AddTaggedBore()
    {
        auto f = std::make_unique<ent_tp>();
        f->m_kind = Kind::Circle;
        f->m_planeCode = 'A';
        f->m_featureNumber = 3;
        f->m_label = "BORE";
        f->m_spcFlags = testsupport::StoredWord<SPCflags>((1u << 0) | (1u << 3));
        f->m_location[0] = 1.25;
        f->m_geometry.circle.radius = 0.49990;
        ent_tp* raw = f.get();
        m_owned.push_back(std::move(f));
        m_features.AddTail(raw);
        return raw;
    }
    static std::string Text(const std::string& path)
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    std::string m_saved;
    std::string m_dir;
    CObList m_features;
    std::vector<std::unique_ptr<ent_tp>> m_owned;
};

} // namespace

TEST_F(GermanNumbersTest, TheProfileKeepsThePoint)
{
    struct Case {
        const char* name;
        std::function<bool()> write;
        std::function<double()> read;
        const char* entry;
        const char* stored;
        double value;
    };
    const Case cases[] = {
        {"reference sphere", [] { return WriteProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 0.9998, 5); },
         [] { return ProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0); }, "Ref Sphere", "0.99980", 0.9998},
        {"typed double", [] { return WriteProfileDouble("PROBE SYSTEM", "Tip", 0.125, 4); },
         [] { return GetProfileDouble("PROBE SYSTEM", "Tip", 0.0); }, "Tip", "0.1250", 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write());
        // The stored text is checked between write and read, because a writer and a reader that
        // both used a comma would agree with each other and pass a plain round trip.
        EXPECT_EQ(GetProfileString("PROBE SYSTEM", c.entry), c.stored);
        EXPECT_DOUBLE_EQ(c.read(), c.value);
    }
    // A value typed into the profile file by hand reads the same.
    ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Ref Sphere", "1.5"));
    // A read that followed the process locale would stop at the '.' and give 1 instead of 1.5.
    EXPECT_DOUBLE_EQ(ProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 0.0), 1.5);
}

TEST_F(GermanNumbersTest, SpcFileAndRealTimeRecordWriteAPoint)
{
    g_inchPrecision[0] = 4;
    AddTaggedBore();
    const std::string spc = m_dir + "/PART.SPC";
    const SpcWriteResult written =
        AppendSpcFile(spc, SpcOptions{}, {"PART.PDX", "12/31/2002, 14:05:00", "SN-1", "", "", ""}, nullptr, &m_features);
    ASSERT_TRUE(written.written) << written.error;
    const std::string text = Text(spc);
    // X 1.25 and the diameter 2 x 0.4999 = 0.9998 stand side by side with five decimals. Commas
    // separate the fields, so a decimal comma would split one number into two.
    EXPECT_NE(text.find(",1.25000,0.99980,"), std::string::npos) << text;
    EXPECT_EQ(text.find("1,25"), std::string::npos) << text;
    EXPECT_EQ(ReadFirstLine(spc), "M02:opt1:opt2:opt3:");

    const int precision = g_globalData.Display().Precision();
    // Four decimals turn X 1.25 into the 1.2500 looked for below.
    g_globalData.Display().SetPrecision(4);
    const std::string rts = m_dir + "/PART.RTS";
    ASSERT_TRUE(AppendRealTimeSpcRecord(rts, {"12/31/2002, 14:05:00", "PART.PDX", "SN-1"}, &m_features).written);
    g_globalData.Display().SetPrecision(precision);
    const std::string record = Text(rts);
    // The tabs on both sides make the match cover a whole field, so 1.25000 or 11.2500 would not
    // pass.
    EXPECT_NE(record.find("\t1.2500\t"), std::string::npos) << record;
    EXPECT_EQ(record.find("1,25"), std::string::npos) << record;
    g_inchPrecision[0] = 0;
}

TEST_F(GermanNumbersTest, StatisticsDatabaseAndProgramComeBackAsWritten)
{
    const std::string vnq = m_dir + "/PART.VNQ";
    {
        // The writing database lives in its own block and is gone before the file is loaded, so
        // the values checked below come from the file.
        CVarnoqDb db;
        auto* header = new CVarnoqObject;
        header->m_name = "3 DIA";
        header->m_nominal = 0.9998;
        header->m_plusTol = 0.0025;
        header->AddMeasurement(0.99985, "", 0, COleDateTime(46000.5), "Operator", "SN-1", "F1", "", "", 1);
        db.AddHeader(header);
        ASSERT_TRUE(db.Save(vnq).ok());
    }
    CVarnoqDb read;
    ASSERT_TRUE(read.Load(vnq).ok());
    const CVarnoqObject* header = read.FindHeader("3 DIA");
    ASSERT_NE(header, nullptr);
    // Compared exactly, not within a tolerance: the saved number must come back as the same
    // double. A read cut short at the decimal sign would give 0.
    EXPECT_EQ(header->m_nominal, 0.9998);
    EXPECT_EQ(header->m_plusTol, 0.0025);

    ent_tp* bore = AddTaggedBore();
    MainObject program; // starts with an empty feature list
    // The program gets a copy, because the bore itself belongs to m_owned.
    program.m_featureList->AddTail(new ent_tp(*bore));
    view_tp table[1];
    const std::string pdx = m_dir + "/PART.PDX";
    SaveInspectionFile(pdx, InspectionFileHeader{}, table, &program);
    const LoadedInspection loaded = LoadInspectionFile(pdx);
    // Stops the test on any other count, so that GetHead below has a feature to return.
    ASSERT_EQ(loaded.program->m_featureList->GetCount(), 1);
    const auto* back = static_cast<const ent_tp*>(loaded.program->m_featureList->GetHead());
    // Radius and location are compared exactly too, so the program file must not round them to the
    // display precision.
    EXPECT_EQ(back->m_geometry.circle.radius, 0.4999);
    EXPECT_EQ(back->m_location[0], 1.25);
}
