// The statistics output as an area: the end-of-run append only with statistics collection
// on, the SPC file under the program's name, the study file during a Gage R&R study, and
// the SPC output step of a run, whose name must stay inside the SPC folder, and the
// real-time record a completed run appends when the SPC options ask for it.
#include "statsout/statistics_output.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/gage_study.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/stored_word.h"
#include "support/fake_services.h"
#include "support/header_texts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Turns the file's bytes into a string one for one, with no line-end conversion, so tests can
// compare exact text including '\n'.
std::string ReadOutputText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Builds the smallest step that ReplayStep needs: the kind, the step number and the file name,
// which sits 80 characters into the step's text.
ent_tp SpcStep(const char* name)
{
    ent_tp step;
    step.m_kind = Kind::ProgramStep;
    step.m_geometry.step.subId = ToInt(StepId::kSpcOutput);
    // strncpy fills the rest of the 100 characters with zeros but adds no terminator to a name of
    // 100 or more, so the names passed here must stay shorter.
    std::strncpy(step.m_geometry.step.text + 80, name, 100);
    return step;
}

// Gives each test its own temporary folder with a profile, an SPC folder and a statistics folder,
// plus a program holding one circle. The tests drive m_output and look at the files and message
// boxes that result.
class StatisticsOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("statistics_output");
        // Must come before the profile writes below, which are meant for this test's own folder.
        SetProfileFolder(m_dir);
        fs::create_directories(m_dir + "/spc");
        fs::create_directories(m_dir + "/vnq");
        // Both folder settings end in a slash, and the tests expect the file name directly after
        // it.
        WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", m_dir + "/spc/");
        WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", m_dir + "/vnq/");
        WriteProfileInt("SYSTEM SETTINGS", "SPC Output Format", 0);
        g_globalData.Display().ChooseToleranceColumn(0);
        // The tests expect output files named after the stem, BRACKET. The parts folder itself is
        // not created.
        m_document.m_path = m_dir + "/parts/BRACKET.PDX";
        auto* hole = new ent_tp;
        hole->m_kind = Kind::Circle;
        // With plane 'A' and no polar format the circle has the location codes '6' and '9', so a
        // header with code '6' records X, here 1.25.
        hole->m_planeCode = 'A';
        hole->m_featureNumber = 1;
        hole->m_label = "HOLE";
        hole->m_location[0] = 1.25;
        hole->m_geometry.circle.radius = 0.25;
        hole->m_spcFlags = testsupport::StoredWord<SPCflags>(1u << 0);
        // Statistics headers refer to a feature by this id and not by its feature number, which is
        // 1 here. The two differ so that a mix-up would show.
        hole->SetId(7);
        m_hole = m_document.GetStore().AddFeature(hole);
    }
    void TearDown() override
    {
        // The option flags are global and some tests switch collection on without switching it
        // off, so it is reset here, even after a failed assertion.
        g_optionFlags.SetOption(optionbit::kStatistics, false);
        SetProfileFolder("");
    }

    std::string m_dir;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeRunProgress m_run;
    // Declared after the fakes it is built from, because members are constructed in declaration
    // order and destroyed in reverse.
    StatisticsOutput m_output{m_document, m_window, m_dialogs, m_run};
    ent_tp* m_hole = nullptr;
};

// Runs the same update twice on one prepared database, first with collection off and then on, so
// the option alone accounts for the difference.
TEST_F(StatisticsOutputTest, DatabaseGrowsOnlyWithStatisticsCollectionOn)
{
    const std::string path = StatisticsDatabasePath(m_document.m_path);
    {
        CVarnoqDb db;
        auto* h = new CVarnoqObject;
        h->m_name = "1 X";
        // Ties the header to the circle through its id 7. With another id the second update would
        // find nothing to append.
        h->m_featureId = 7;
        h->m_characteristic = '6';
        db.AddHeader(h);
        ASSERT_TRUE(db.Save(path).ok());
    }
    const std::vector<std::uint8_t> before = ReadFileBytes(path);
    CScriptedDriver script;
    // Supplies the answer for the one message box expected from the update made while collection
    // is off.
    script.AnswerMessageBox(IDOK); // collection is off
    m_output.UpdateStatisticsDatabase();
    EXPECT_EQ(ReadFileBytes(path), before) << "collection off: the file is not touched";

    g_optionFlags.SetOption(optionbit::kStatistics, true);
    m_output.UpdateStatisticsDatabase();
    CVarnoqDb after;
    ASSERT_TRUE(after.Load(path).ok());
    // Exactly one measurement shows that the first call added nothing and the second added one.
    ASSERT_EQ(after.FindHeader("1 X")->GetCount(), 1);
    EXPECT_EQ(after.FindHeader("1 X")->GetMeasurement(0)->m_value, 1.25);
    // The script has been counting since the first update, so a total of one means the second
    // update showed no box.
    EXPECT_EQ(script.MessageBoxes().size(), 1u) << "nothing to say with collection on: " << script.LastMessage();
}

// The hint about the switched-off option is due only when the database tracks a feature the
// program still has, and then once for a series of runs.
TEST_F(StatisticsOutputTest, RunEndingWithVqTagsAndCollectionOffSaysWhereToSwitchItOn)
{
    // A taggedFeature of 0 means that no database is written for the case; 7 is the fixture's
    // circle and 99 matches no feature.
    struct Case { const char* name; std::int32_t taggedFeature; bool told; };
    const Case cases[] = {
        {"a tag of the program's feature", 7, true},
        {"tags of features the program no longer has", 99, false},
        {"no database", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = StatisticsDatabasePath(m_document.m_path);
        // Clears what the previous case left, so that the last case really runs without a
        // database. Removing a file that is not there is no error.
        fs::remove(path);
        if (c.taggedFeature != 0) {
            CVarnoqDb db;
            auto* h = new CVarnoqObject;
            h->m_name = "1 D";
            h->m_featureId = c.taggedFeature;
            h->m_characteristic = '2';
            db.AddHeader(h);
            ASSERT_TRUE(db.Save(path).ok());
        }
        // A new object for each case, so that a hint already given in one case cannot silence the
        // next.
        StatisticsOutput output{m_document, m_window, m_dialogs, m_run};
        CScriptedDriver script;
        if (c.told)
            script.AnswerMessageBox(IDOK);
        output.UpdateStatisticsDatabase();
        output.UpdateStatisticsDatabase(); // the next run of the series
        // Two updates have run by now, so a count of one proves that the hint was not repeated.
        ASSERT_EQ(script.MessageBoxes().size(), c.told ? 1u : 0u);
        if (c.told) {
            const std::string& text = script.MessageBoxes()[0].text;
            // Checks only the words that lead the operator to the setting, which leaves the rest
            // of the sentence free to change.
            for (const char* part : {"switched off", "System > System Options", "SPC Formats", "Collect statistics"})
                EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        }
        EXPECT_TRUE(script.Errors().empty());
    }
}

// Collection is on here, so the single message is about the unreadable file and not the hint about
// the option.
TEST_F(StatisticsOutputTest, DamagedDatabaseIsReportedNamingTheFile)
{
    const std::string path = StatisticsDatabasePath(m_document.m_path);
    WriteFileAtomically(path, std::string("not a database"));
    g_optionFlags.SetOption(optionbit::kStatistics, true);
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    m_output.UpdateStatisticsDatabase();
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes()[0].text.find(path), std::string::npos) << script.MessageBoxes()[0].text;
    // The content must survive: the update returns on a failed load before it gets to saving.
    EXPECT_EQ(ReadOutputText(path), "not a database");
}

TEST_F(StatisticsOutputTest, ExportWritesTheProgramsSpcFile)
{
    ASSERT_TRUE(m_output.OnCommand(cmd::kExportAsciiSpcData));
    const std::string text = ReadOutputText(m_dir + "/spc/BRACKET.SPC");
    // rfind with position 0 can match only at the start, so this checks how the file begins.
    EXPECT_EQ(text.rfind("M01:\n0001,            HOLE,   X,", 0), 0u) << text;
    EXPECT_NE(text.find("BRACKET.PDX"), std::string::npos);

    // Without a path there is no program name to use, and the export falls back to the fixed name
    // spcdata.
    m_document.m_path.clear();
    ASSERT_TRUE(m_output.OnCommand(cmd::kExportAsciiSpcData));
    EXPECT_TRUE(fs::exists(m_dir + "/spc/spcdata.SPC")) << "an untitled program";

    // Starts as true so that the false expected below can come only from the call.
    bool enabled = true;
    m_run.running = true;
    EXPECT_TRUE(m_output.OnUpdateCommand(cmd::kExportAsciiSpcData, enabled));
    EXPECT_FALSE(enabled) << "not during a run";
}

// While a study is in progress for this program, WriteSpcFile sends the data to the study file
// although it is given the production name.
TEST_F(StatisticsOutputTest, AStudysRunsGoToItsOwnFileAndAdvanceIt)
{
    WriteProfileInt("Gage RR", "No Oper", 2);
    WriteProfileInt("Gage RR", "No Trials", 2);
    WriteProfileInt("Gage RR", "No Parts", 10);
    WriteProfileString("Gage RR", "Oper 1", "ANNA");
    WriteProfileInt("Gage RR", "In Progress", 1);
    WriteProfileString("Gage RR", "Current File", "BRACKET.PDX");
    for (int run = 0; run < 2; ++run) {
        m_output.WriteSpcFile("BRACKET.SPC");
        // Advances only after the write, so that each record carries the position it was measured
        // at. The first number goes from 1 to 2 while the second stays 1.
        m_output.AdvanceGageStudy();
    }
    EXPECT_FALSE(fs::exists(m_dir + "/spc/BRACKET.SPC")) << "the production file is not touched";
    const std::string study = ReadOutputText(CGageStudy::StudyFilePath("BRACKET.PDX"));
    EXPECT_EQ(study.rfind("M03:\n", 0), 0u) << study;
    EXPECT_NE(study.find(",ANNA,1,1,"), std::string::npos) << study;
    EXPECT_NE(study.find(",ANNA,2,1,"), std::string::npos) << study;
    EXPECT_EQ(CGageStudy::GetCompletedRuns(), 2);
}

TEST_F(StatisticsOutputTest, RunsAppendTheRealTimeRecordOnlyWhenItIsOn)
{
    const std::string path = m_dir + "/spc/BRACKET.RTS";
    m_output.WriteRealTimeRecordOfRun();
    EXPECT_FALSE(fs::exists(path)) << "off by default";

    WriteProfileInt("SYSTEM SETTINGS", kRealTimeSpcRecordKey, 1);
    // Four decimals make the circle's X of 1.25 appear as 1.2500 in the record.
    g_globalData.Display().SetPrecision(4);
    testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "S1");
    m_output.WriteRealTimeRecordOfRun();
    testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "S2");
    m_output.WriteRealTimeRecordOfRun();
    // Cleared before the first assertion, because the header texts outlive the test and a failing
    // ASSERT returns at once.
    testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "");
    const std::string text = ReadOutputText(path);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find("\t\"PROG NAME\"\t\"                     BRACKET.PDX\"\t\"S/N\"\t          S1\t"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("\t\t\"1XY_CIRCLE_X\"\t1.2500"), std::string::npos) << first;
    // The second serial number must be followed by its own values, which shows that the second run
    // added a full line.
    EXPECT_NE(text.find("          S2\t\t\"1XY_CIRCLE_X\""), std::string::npos) << "a line per run: " << text;
    EXPECT_TRUE(m_output.GetLastMessage().empty()) << m_output.GetLastMessage();
}

TEST_F(StatisticsOutputTest, AMissingSpcFolderIsMadeOnFirstUse)
{
    // A fresh profile names a default folder that no one has made yet.
    struct Case {
        const char* name;
        // Each case supplies its own way of writing, so one loop can check every kind of output
        // against a folder that does not exist.
        std::function<void(StatisticsOutput&)> write;
        const char* file;
    };
    const Case cases[] = {
        {"export", [](StatisticsOutput& o) { o.OnCommand(cmd::kExportAsciiSpcData); }, "BRACKET.SPC"},
        {"output step", [](StatisticsOutput& o) { ent_tp s = SpcStep("CELL4.SPC"); o.ReplayStep(s); }, "CELL4.SPC"},
        {"real-time record",
         [](StatisticsOutput& o) {
             WriteProfileInt("SYSTEM SETTINGS", kRealTimeSpcRecordKey, 1);
             o.WriteRealTimeRecordOfRun();
         },
         "BRACKET.RTS"},
        {"study", [](StatisticsOutput& o) {
             // This setting stays in the profile after the case, so a case added below would also
             // run with a study in progress.
             WriteProfileInt("Gage RR", "In Progress", 1);
             WriteProfileString("Gage RR", "Current File", "BRACKET.PDX");
             o.WriteSpcFile("BRACKET.SPC");
         },
         "BRACKET_GageRR.SPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several levels are missing, not just the last, and each case gets its own path so that
        // no case profits from a folder made by another.
        const std::string folder = m_dir + "/fresh/" + c.name + "/SPC Data/";
        WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", folder);
        CScriptedDriver script;
        c.write(m_output);
        // The streamed text is evaluated only when the check fails, so indexing the first box is
        // not reached when there is none.
        EXPECT_TRUE(script.MessageBoxes().empty()) << script.MessageBoxes()[0].text;
        EXPECT_TRUE(fs::is_regular_file(folder + c.file));
    }
}

TEST_F(StatisticsOutputTest, AFailedRealTimeRecordIsShownNamingTheFile)
{
    // A folder stands where the file would be: the record cannot be read or replaced.
    fs::create_directories(m_dir + "/spc/BRACKET.RTS");
    WriteProfileInt("SYSTEM SETTINGS", kRealTimeSpcRecordKey, 1);
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    m_output.WriteRealTimeRecordOfRun();
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes()[0].text.find(m_dir + "/spc/BRACKET.RTS"), std::string::npos)
        << script.MessageBoxes()[0].text;
}

TEST_F(StatisticsOutputTest, SpcOutputStepWritesItsFileAndGoesIntoTheResult)
{
    // 909 is the number behind StepId::kSpcOutput, as the last check of this test confirms on a
    // step built from that name.
    EXPECT_EQ(FindStep(909)->area, StepArea::kStatistics);
    EXPECT_TRUE(FindStep(909)->replayable);
    ent_tp step = SpcStep("CELL4.SPC");
    // The list is compared with its earlier length, since the fixture has already put a circle
    // into the program.
    const int before = m_document.GetProgram()->m_featureList->GetCount();
    EXPECT_EQ(m_output.ReplayStep(step), StepReplay::kDone);
    EXPECT_TRUE(fs::exists(m_dir + "/spc/CELL4.SPC"));
    EXPECT_EQ(m_document.GetProgram()->m_featureList->GetCount(), before + 1);
    ASSERT_EQ(m_window.m_shown.size(), 1u);
    EXPECT_EQ(m_window.m_shown[0]->m_geometry.step.subId, 909);
}

TEST_F(StatisticsOutputTest, SpcOutputStepNamingAnotherFolderIsRefused)
{
    // Covers a climb to the parent, an absolute path, a backslash subfolder, an empty name and the
    // parent folder itself.
    for (const char* name : {"../escape.SPC", "/etc/x.SPC", "sub\\x.SPC", "", ".."}) {
        SCOPED_TRACE(name);
        ent_tp step = SpcStep(name);
        CScriptedDriver script;
        script.AnswerMessageBox(IDOK);
        EXPECT_EQ(m_output.ReplayStep(step), StepReplay::kFailed);
        EXPECT_EQ(script.MessageBoxes().size(), 1u);
    }
    // This is where the first name would land if it were simply joined to the SPC folder.
    EXPECT_FALSE(fs::exists(m_dir + "/escape.SPC"));
    // The SPC folder must still be empty, so a refused name leaves no file under a shortened name
    // either.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/spc"), fs::directory_iterator()), 0);
}

} // namespace
