// Gage R&R bookkeeping: the run sequence as golden rows, the study in progress and its end,
// the progress text, and the set-up dialog's validation, Save and Start Over.
#include "statsout/gage_study.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class GageStudyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("gage");
        SetProfileFolder(m_dir);
        WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", m_dir + "/spc/");
        std::filesystem::create_directories(m_dir + "/spc");
    }
    void TearDown() override { SetProfileFolder(""); }
    static void Study(int operators, int trials, int parts)
    {
        WriteProfileInt("Gage RR", "No Oper", operators);
        WriteProfileInt("Gage RR", "No Trials", trials);
        WriteProfileInt("Gage RR", "No Parts", parts);
        WriteProfileString("Gage RR", "Oper 1", "ANNA");
        WriteProfileString("Gage RR", "Oper 2", "BEN");
        WriteProfileString("Gage RR", "Oper 3", "CARL");
        WriteProfileInt("Gage RR", "In Progress", 1);
        WriteProfileString("Gage RR", "Current File", "BRACKET.PDX");
        WriteProfileInt("Gage RR", "Current Trial", 0);
        WriteProfileInt("Gage RR", "Current Part", 0);
        WriteProfileInt("Gage RR", "Completed Parts", 0);
    }
    std::string m_dir;
};

TEST_F(GageStudyTest, RunSequenceOfTwoOperatorsAndThreeTrials)
{
    Study(2, 3, 5);
    struct Row { const char* op; int trial, part; };
    const Row golden[] = {{"ANNA", 1, 1}, {"ANNA", 2, 1}, {"ANNA", 3, 1}, {"BEN", 1, 1},
                          {"BEN", 2, 1},  {"BEN", 3, 1},  {"ANNA", 1, 2}, {"ANNA", 2, 2}};
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        SCOPED_TRACE(i + 1);
        std::string op;
        int trial = 0, part = 0;
        ASSERT_TRUE(CGageStudy::GetNextRun(op, trial, part, false));
        std::string again;
        int trial2 = 0, part2 = 0;
        CGageStudy::GetNextRun(again, trial2, part2, false);
        EXPECT_EQ(again, op) << "without storing, the same run again";
        EXPECT_EQ(trial2, trial);
        EXPECT_EQ(op, golden[i].op);
        EXPECT_EQ(trial, golden[i].trial);
        EXPECT_EQ(part, golden[i].part);
        CGageStudy::GetNextRun(op, trial, part, true);
        EXPECT_EQ(GetProfileString("Gage RR", "Current Oper", ""), golden[i].op);
        EXPECT_EQ(GetProfileInt("Gage RR", "Current Part", 0), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(CGageStudy::GetProgressText(), "8 of 30 Completed");
}

TEST_F(GageStudyTest, StudyEndsWhenAllRunsAreDoneOrAnotherProgramRuns)
{
    Study(3, 3, 10);
    EXPECT_EQ(CGageStudy::GetTotalRuns(), 90);
    bool finished = true;
    EXPECT_TRUE(CGageStudy::IsStudyInProgress("BRACKET.PDX", finished));
    EXPECT_FALSE(finished);
    WriteProfileInt("Gage RR", "Completed Parts", 90);
    EXPECT_EQ(CGageStudy::GetProgressText(), "90 of 90 Completed");
    EXPECT_FALSE(CGageStudy::IsStudyInProgress("BRACKET.PDX", finished));
    EXPECT_TRUE(finished);
    EXPECT_EQ(GetProfileInt("Gage RR", "In Progress", -1), 0);

    Study(2, 2, 10);
    EXPECT_FALSE(CGageStudy::IsStudyInProgress("OTHER.PDX", finished)) << "a run of another program";
    EXPECT_FALSE(finished);
    EXPECT_EQ(GetProfileInt("Gage RR", "In Progress", -1), 0);
    EXPECT_EQ(GetProfileInt("Gage RR", "Completed Parts", -1), 0) << "the counters stay";
    EXPECT_FALSE(CGageStudy::IsStudyInProgress("BRACKET.PDX")) << "only a new Save starts it again";
}

TEST_F(GageStudyTest, StudyFileSitsBesideTheProductionFile)
{
    EXPECT_EQ(CGageStudy::StudyFilePath("/parts/BRACKET.PDX"), m_dir + "/spc/BRACKET_GageRR.SPC");
    EXPECT_EQ(CGageStudy::StudyFilePath(""), "");
}

TEST_F(GageStudyTest, SaveIsRefusedBelowFifteenPartOperatorPairs)
{
    Study(2, 2, 7);
    WriteProfileInt("Gage RR", "In Progress", 0);
    struct Case { const char* name; int operators; int parts; bool saved; };
    const Case cases[] = {{"2 operators, 7 parts", 2, 7, false},
                          {"2 operators, 8 parts", 2, 8, true},
                          {"3 operators, 5 parts", 3, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileInt("Gage RR", "In Progress", 0);
        CGageStudy dialog;
        dialog.m_programFileName = "BRACKET.PDX";
        CScriptedDriver script;
        script.OnDialog(CGageStudy::IDD, [&](CDialogScript& d) {
            d.Select(CGageStudy::kOperators, c.operators - 2); // items "2" and "3"
            d.Select(CGageStudy::kParts, c.parts - 5);         // items "5" to "10"
            d.Click(IDOK);
            if (!c.saved) {
                EXPECT_TRUE(d.IsVisible(CGageStudy::kHelpText));
                EXPECT_NE(d.Text(CGageStudy::kHelpText).find("8-10"), std::string::npos);
                d.Click(IDCANCEL);
            }
        });
        const auto result = dialog.DoModal();
        EXPECT_EQ(result == IDOK, c.saved);
        EXPECT_EQ(GetProfileInt("Gage RR", "In Progress", -1), c.saved ? 1 : 0);
        if (c.saved) {
            EXPECT_EQ(GetProfileInt("Gage RR", "No Parts", 0), c.parts);
            EXPECT_EQ(GetProfileString("Gage RR", "Current File", ""), "BRACKET.PDX");
            EXPECT_EQ(GetProfileString("Gage RR", "Oper 3", ""), "CARL") << "kept even with two operators";
        }
    }
}

TEST_F(GageStudyTest, AnEarlierStudysRecordsAreDeletedOnlyWhenTheOperatorAgrees)
{
    Study(2, 2, 10);
    const std::string study = CGageStudy::StudyFilePath("BRACKET.PDX");
    const std::string production = m_dir + "/spc/BRACKET.SPC";
    WriteFileAtomically(study, std::string("M03:\nrecords\n"));
    WriteFileAtomically(production, std::string("M01:\nproduction history\n"));
    struct Case { const char* name; UINT button; int answer; bool deleted; };
    const Case cases[] = {{"Save, operator keeps the records", IDOK, IDNO, false},
                          {"Start Over, operator keeps the records", CGageStudy::kStartOver, IDNO, false},
                          {"Start Over, operator agrees", CGageStudy::kStartOver, IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileInt("Gage RR", "In Progress", 1);
        CGageStudy dialog;
        dialog.m_programFileName = "BRACKET.PDX";
        CScriptedDriver script;
        script.OnDialog(CGageStudy::IDD, [&](CDialogScript& d) {
            d.Click(c.button);
            if (!c.deleted)
                d.Click(IDCANCEL);
        });
        script.AnswerMessageBox(c.answer);
        dialog.DoModal();
        EXPECT_EQ(script.Remaining(), 0u);
        ASSERT_FALSE(script.MessageBoxes().empty());
        EXPECT_NE(script.MessageBoxes().back().text.find(study), std::string::npos);
        EXPECT_EQ(std::filesystem::exists(study), !c.deleted);
        EXPECT_EQ(GetProfileInt("Gage RR", "In Progress", -1), c.deleted ? 0 : 1) << "kept records keep the study";
        EXPECT_TRUE(std::filesystem::exists(production)) << "the production history is never deleted";
    }
}

} // namespace
