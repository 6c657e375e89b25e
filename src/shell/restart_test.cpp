/*
 * Drives the Restart Options dialog and the report header dialogs with a scripted operator and
 * checks what each choice leads to. Handlers and message box answers are queued before the dialog
 * opens, because DoModal returns only after it closes; where a test expects Remaining() to be 0,
 * it proves that the queued steps were used. The state of a Gage R&R study lives in the "Gage RR"
 * profile section, so a test sets a study up by writing entries there before opening a dialog. The
 * first tests open the dialogs directly and count requested runs with a lambda, while the later
 * fixture runs a real program to its end and meets the dialogs on the way. Flags in global objects
 * outlive a test, so a test that leaves one set clears it at its end.
 */
#include "shell/program_files.h"
#include "shell/restart.h"

#include "devices/jostrel_control.h"
#include "machine/run/run_test_host.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "shell/services/frame_services.h"
#include "model/main_object.h"
#include "model/ent_tp.h"
#include "model/step_table.h"
#include "model/services/program_document.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/session_commands.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"
#include "machine/machine_link.h"
#include "machine/motion_service.h"
#include "model/feature_store.h"
#include "statsout/gage_study.h"
#include "statsout/varnoq_db.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// For tests that need no finished run beforehand: where the start of a run matters, a lambda
// counts it instead of executing a program.
class CRestartTest : public testsupport::MainFrameTest {
protected:
    CRestartTest() : MainFrameTest("restart") {}
};

// A study of two operators, two trials and ten parts whose first two runs are done: Bob's
// first trial of part 1 comes next.
void StartStudyAfterTwoRuns(const std::string& programFileName)
{
    // 2 operators x 2 trials x 10 parts make 40 runs, the total in the "2 of 40 Completed" texts.
    WriteProfileInt("Gage RR", "No Oper", 2);
    WriteProfileInt("Gage RR", "No Trials", 2);
    WriteProfileInt("Gage RR", "No Parts", 10);
    WriteProfileString("Gage RR", "Oper 1", "Ann");
    WriteProfileString("Gage RR", "Oper 2", "Bob");
    // Must equal the program's file name without its folder, since that is what the dialog passes
    // to CGageStudy::IsStudyInProgress.
    WriteProfileString("Gage RR", "Current File", programFileName);
    // The expected next runs imply the order: all trials of one operator, then the next operator,
    // then the next part. The two finished runs are therefore Ann's trials 1 and 2 of part 1, and
    // this entry matches the trial of the last one.
    WriteProfileInt("Gage RR", "Current Trial", 2);
    // Despite its name this entry follows the number of finished runs, not a part number: it is 2
    // here while part 1 is still being measured, and 31 in the eight-part study further down.
    WriteProfileInt("Gage RR", "Current Part", 2);
    WriteProfileInt("Gage RR", "Completed Parts", 2);
    // The dialog reads this entry first; at 0 it offers no next run, whatever the other entries
    // hold.
    WriteProfileInt("Gage RR", "In Progress", 1);
}

} // namespace

// Of the three choices, Restart alone calls the callback. New at most posts the File > New command
// to the frame, and Cancel leaves the choice at kNone, so both expect 0 restarts.
TEST_F(CRestartTest, ButtonsChooseWhatFollowsTheRun)
{
    struct Case {
        const char* name;
        std::function<void(CDialogScript&)> act;
        int restarts;
    };
    const Case cases[] = {
        {"Restart runs again", [](CDialogScript& d) { d.Click(CRestart::kRestart); }, 1},
        {"Print twice, then Cancel", [](CDialogScript& d) {
             // The print branch returns without EndDialog and leaves m_choice alone, so the second
             // click reaches the same open dialog.
             d.Click(CRestart::kPrint);
             d.Click(CRestart::kPrint);
             EXPECT_TRUE(d.IsOpen()) << "printing keeps the dialog open";
             d.PressKey(VK_ESCAPE);
         }, 0},
        {"New on a manual machine", [](CDialogScript& d) { d.Click(CRestart::kNew); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full path goes in, and the dialog shows what follows the last slash:
        // ".../parts/BRACKET.PDX" becomes "BRACKET.PDX".
        m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
        int restarts = 0;
        m_script.OnDialog(CRestart::IDD, [&c](CDialogScript& d) {
            EXPECT_EQ(d.Text(CRestart::kFileName), "BRACKET.PDX");
            // The template creates this button disabled and OnInitDialog does not enable it.
            EXPECT_FALSE(d.IsEnabled(CRestart::kRunSteps));
            EXPECT_FALSE(d.IsVisible(CRestart::kNextGage)) << "no study in progress";
            c.act(d);
        });
        ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(m_frame->m_files->GetTitle(), LoadString(101) + " < BRACKET.PDX >")
            << "the title shows the file name without its folder";
        EXPECT_EQ(m_frame->m_files->m_titlePath, m_dir + "/parts/BRACKET.PDX")
            << "the program keeps its folder for what is found from it";
        EXPECT_EQ(m_frame->m_files->GetProgramFileName(), "BRACKET.PDX");
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
}

// New is refused when three things hold together: a controller is set, the machine is a DCC
// machine, and the controller's mode is 1.
TEST_F(CRestartTest, NewWhileTheMachineStillMovesInDccKeepsTheDialogOpen)
{
    runtest::RecordingController controller;
    controller.mode = 1; // still in program motion
    CJostrel jostrel;
    jostrel.Attach(&controller);
    // Built without ShowRestartOptions, so that the controller and the machine type can be set by
    // hand. m_print and m_runStatistics stay empty, which the dialog tolerates by testing them
    // before the call.
    CRestart dialog;
    dialog.m_dccMachine = true;
    dialog.m_controller = &jostrel;
    m_script.OnDialog(CRestart::IDD, [&controller](CDialogScript& d) {
        d.Click(CRestart::kNew);
        EXPECT_TRUE(d.IsOpen()) << "message 44 and the dialog stays";
        // The mode is asked for at each click, so changing it between two clicks is enough to let
        // the second one through.
        controller.mode = 0;
        d.Click(CRestart::kNew);
    });
    // Queued before DoModal because the message box opens inside the handler's first click.
    m_script.AnswerMessageBox(IDOK);
    dialog.DoModal();
    EXPECT_NE(m_script.LastMessage().find("still in DCC Mode"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(dialog.m_choice, CRestart::Choice::kNew);
    jostrel.Attach(nullptr);
}

// With this option set, ShowRestartOptions calls NewProgram and returns before it creates the
// dialog, so no dialog handler is queued.
TEST_F(CRestartTest, TheFastStartOptionEndsTheRunInANewProgramWithoutTheDialog)
{
    g_optionFlags.SetOption(optionbit::kFastAccessMenus);
    int restarts = 0;
    ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    // The flags are global: left set, this one would keep the dialog from opening in later tests
    // of the same process.
    g_optionFlags.ClearOption(optionbit::kFastAccessMenus);
}

// Next Gage R&R closes the dialog with IDCANCEL, yet it still starts a run, because
// ShowRestartOptions goes by m_choice and not by the result of DoModal.
TEST_F(CRestartTest, AStudyInProgressNamesItsNextRun)
{
    StartStudyAfterTwoRuns("BRACKET.PDX");
    m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(CRestart::kNextGage));
        // Each part takes 2 x 2 = 4 runs. With 2 done, the third run of part 1 is next: the second
        // operator's first trial.
        EXPECT_EQ(d.Text(CRestart::kGageText),
                  "Run next Gage R & R Study Part.\nOperator Bob (Trial 1 of Part 1)\n2 of 40 Completed");
        d.Click(CRestart::kNextGage);
    });
    int restarts = 0;
    ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(GetProfileInt("Gage RR", "Completed Parts", 0), 2) << "only a finished run counts";
}

TEST_F(CRestartTest, TheHeadersNameTheStudysNextRunAndItsProgress)
{
    StartStudyAfterTwoRuns("BRACKET.PDX");
    m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
    // The header starts with the other operator, so "Bob" in the prompt can come only from the
    // study.
    testsupport::SetHeaderText(ReportHeaderTexts::kOperator, "Ann");
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProgheadPrompt::kOperator), "Bob");
        EXPECT_EQ(d.Text(2044), "Trial 1 of Part 1");
        d.Click(IDOK);
    });
    CProgheadPrompt prompt(*m_frame);
    EXPECT_EQ(prompt.Run(), IDOK);
    EXPECT_EQ(g_globalData.Header().Operator(), "Bob") << "the report and the study's record name the same operator";
    EXPECT_EQ(g_globalData.Header().Note(), "Trial 1 of Part 1");

    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(CProghead::kGageProgress));
        EXPECT_EQ(d.Text(CProghead::kGageProgress), "BRACKET.PDX - (2 of 40 Completed)");
        d.PressKey(VK_ESCAPE);
    });
    CProghead header(*m_frame);
    header.DoModal();

    // Clearing this one entry is enough to hide the progress text; the operators, counts and file
    // name stay in the profile.
    WriteProfileInt("Gage RR", "In Progress", 0);
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CProghead::kGageProgress)) << "no study";
        d.PressKey(VK_ESCAPE);
    });
    CProghead quiet(*m_frame);
    quiet.DoModal();
}

// The report header's Gage R&R button names the study's next run in the header, opens the
// study's program from the inspection folder and runs it; a study program that cannot be
// opened is not replaced by another run. Without a study the button is not offered.
TEST_F(CRestartTest, TheHeadersGageButtonOpensTheStudysProgramForItsNextRun)
{
    m_frame->m_files->OnStartSession();
    // Both programs are written to disk so that either can be opened. GONE.PDX is not written,
    // which makes the second case's open fail.
    for (const char* name : {"BRACKET.PDX", "OTHER.PDX"}) {
        m_frame->m_files->m_programPath = m_dir + "/parts/" + name;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    }
    struct Case {
        const char* name;
        const char* studyFile;
        const char* openAfter;
        int runs;
    };
    const Case cases[] = {{"the study's program", "BRACKET.PDX", "BRACKET.PDX", 1},
                          {"a study program that is gone", "GONE.PDX", "OTHER.PDX", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with OTHER.PDX open, so the title path checked afterwards tells whether
        // the button really changed the program.
        m_frame->m_files->m_programPath = m_dir + "/parts/OTHER.PDX";
        m_frame->m_files->OnFileOpen(2204);
        ASSERT_EQ(m_frame->m_files->GetProgramFileName(), "OTHER.PDX");
        StartStudyAfterTwoRuns(c.studyFile);
        // Set back for each case, since the case before left "Bob" here; otherwise the check below
        // could pass without the button writing anything.
        WriteProfileString("SYSTEM SETTINGS", "Operator", "Ann");
        int runs = 0;
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
            EXPECT_TRUE(d.IsVisible(CProghead::kGageStudy));
            d.Click(CProghead::kGageStudy);
        });
        // Queued only for the case that shows a message, because an unused answer would leave
        // Remaining() above 0.
        if (c.runs == 0)
            m_script.AnswerMessageBox(IDOK); // the file could not be located
        CProghead header(*m_frame);
        header.m_startRun = [&runs] { ++runs; };
        // The result is IDCANCEL in both cases, so it does not tell whether a run was started; the
        // counter does.
        EXPECT_EQ(header.DoModal(), IDCANCEL);
        EXPECT_EQ(runs, c.runs);
        // The opened program brings its own header; the profile keeps what the button named.
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Operator"), "Bob");
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Note"), "Trial 1 of Part 1");
        EXPECT_EQ(m_frame->m_files->m_titlePath, m_dir + "/parts/" + c.openAfter);
        EXPECT_EQ(GetProfileInt("Gage RR", "Completed Parts", 0), 2) << "only a finished run counts";
        EXPECT_EQ(m_script.Remaining(), 0u);
    }

    WriteProfileInt("Gage RR", "In Progress", 0);
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CProghead::kGageStudy)) << "no study";
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(m_frame->m_session->OnReportHeader(10012));
}

// Restart starts the next run on a fresh picture (the CAD selection mode goes with it);
// Next Gage R&R runs the study's next part on the picture as it stands.
TEST_F(CRestartTest, OnlyRestartResetsThePicture)
{
    // The started program supplies the graphic window. ShowRestartOptions skips the picture's
    // reset when m_graphicWin is null.
    ASSERT_NE(StartProgram(), nullptr);
    StartStudyAfterTwoRuns("BRACKET.PDX");
    m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
    struct Case {
        const char* name;
        UINT button;
        bool cadSelectAfter;
    };
    const Case cases[] = {{"Restart", CRestart::kRestart, false}, {"Next Gage R&R", CRestart::kNextGage, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag serves as a probe: resetting the graphics clears it, so it is set again before
        // each case and read after the dialog closes.
        g_formatFlags.SetFormat(formatbit::kOffline);
        m_script.OnDialog(CRestart::IDD, [&c](CDialogScript& d) { d.Click(c.button); });
        int restarts = 0;
        ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(g_formatFlags.IsBitSet(formatbit::kOffline), c.cadSelectAfter);
    }
    // The Next Gage R&R case leaves the global flag set, so it is cleared for the tests that
    // follow.
    g_formatFlags.ClearFormat(formatbit::kOffline);
}

// The dialog's statics are sized for the texts they are given, and the study's text shows
// "R & R" as written, not with its ampersand taken for a shortcut marker.
TEST_F(CRestartTest, EveryTextIsShownWholeAndAsWritten)
{
    // Without a study in progress the study's button and text are hidden and its text is not
    // filled in, so their sizes could not be checked.
    StartStudyAfterTwoRuns("BRACKET.PDX");
    m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
    m_script.OnDialog(CRestart::IDD, [this](CDialogScript& d) {
        // ShownText is compared here because the static's SS_NOPREFIX style matters only to what
        // is displayed; without the style the ampersand would be taken as a marker.
        EXPECT_EQ(d.ShownText(CRestart::kGageText),
                  "Run next Gage R & R Study Part.\nOperator Bob (Trial 1 of Part 1)\n2 of 40 Completed");
        // The button has no such style, so its template text doubles the ampersand: "R&&R" is
        // displayed as "R&R".
        EXPECT_EQ(d.ShownText(CRestart::kNextGage), "Next Gage R&R");
        EXPECT_EQ(d.ShownText(5496), LoadString(5496));
        // The template allows 18 pixels a line: 36 for the two lines of string 5496 and 54 for the
        // three of the study's text. A longer text or larger font needs those constants raised.
        for (UINT id : {CRestart::kFileName, 5496u, 5497u, 5310u, CRestart::kGageText, CRestart::kRestart,
                        CRestart::kRunSteps, CRestart::kNew, CRestart::kPrint, CRestart::kNextGage})
            EXPECT_TRUE(d.ShowsWholeText(id)) << "control " << id << ": " << d.ShownText(id);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/restart_options_study.png"));
        d.PressKey(VK_ESCAPE);
    });
    ShowRestartOptions(*m_frame, [] {});
    EXPECT_EQ(m_script.Remaining(), 0u);
}

// F12 starts the statistics program with the program's database from the dialog, as it
// does from the main window; the dialog stays open for what follows the run.
TEST_F(CRestartTest, F12StartsTheStatisticsProgramFromTheDialog)
{
    const std::string programFolder = m_dir + "/programs";
    std::filesystem::create_directories(programFolder);
    // The recorder takes the place of the statistics program under the name "varnoq", in the
    // folder that the profile entry below points to.
    std::filesystem::copy_file(testsupport::ArgvRecorderPath(), programFolder + "/varnoq");
    WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", programFolder);
    const std::string record = m_dir + "/record";
    // Must come before F12, because the started process finds the record's path in the environment
    // variable that is unset further down.
    testsupport::RecordArgvTo(record);
    m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) {
        // Only a plain F12 counts: with Shift, Ctrl or Alt held, PreTranslateMessage passes the
        // key on to the base dialog.
        d.PressKey(VK_F12);
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE);
    });
    ShowRestartOptions(*m_frame, [] {});
    unsetenv("KALVEX_ARGV_RECORD");
    // The started program runs as its own process, so the test waits for its record. The single
    // argument is derived from the whole title path, which is why ShowRestartOptions must not cut
    // the folder from it.
    EXPECT_EQ(testsupport::WaitForArgvRecord(record),
              std::vector<std::string>{StatisticsDatabasePath(m_frame->m_files->m_titlePath)});
    EXPECT_EQ(m_script.Remaining(), 0u);
}

namespace {

// For tests in which the dialog comes up at the end of a real run, so the run engine's own work on
// the study and the counters is covered too.
class CRestartAfterRunTest : public testsupport::MainFrameTest {
protected:
    CRestartAfterRunTest() : MainFrameTest("restart-run") {}

    // Runs the program; the operator's answers are scripted before, since Restart starts
    // the next run from within the dialog.
    void RunToTheEnd()
    {
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        // Both conditions are needed: the script can be used up while the last run is still
        // finishing, and between two runs none is running although dialogs are still to come.
        ASSERT_TRUE(PumpUntil([this] { return m_script.Remaining() == 0 && !TheRun().IsRunning(); }))
            << m_frame->GetStatusText();
    }
};

} // namespace

// The demonstration count-down runs the program once for each count without asking for the
// header: the serial number counts down in the report header, the program's serial number
// step and the file saved after the runs.
TEST_F(CRestartAfterRunTest, ShowmodeCountsTheSerialNumberDownIntoTheSavedProgram)
{
    ASSERT_NE(StartProgram(), nullptr);
    m_frame->m_machine->Motion().SetDccMachine(0);
    // Gives the program a step of its own to run.
    m_frame->m_store.AddFeature(m_frame->m_store.CreateSpecialRecord(750, "Measure the part", 0, 'C', g_formatFlags));
    const std::string path = m_dir + "/parts/SHOW.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Two counts give two runs. The first has serial number 2 and leaves 1 here; the second has
    // serial number 1 and leaves 0, which the dialog's handler checks.
    WriteProfileInt("Showcode", "Showmode", 2);
    // A single handler is queued, and none for the header prompt: the runs between the counts must
    // follow without any dialog.
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) {
        EXPECT_EQ(GetProfileInt("Showcode", "Showmode", -1), 0) << "the last count's run";
        d.PressKey(VK_ESCAPE);
    });
    RunToTheEnd();
    IProgramDocument& document = m_frame->m_services->document;
    EXPECT_EQ(document.HeaderTexts().SerialNumber(), "1");
    const ent_tp* serialStep = m_frame->m_store.Program()->FindProgramEntry(ToInt(StepId::kHeaderSerial));
    ASSERT_NE(serialStep, nullptr);
    EXPECT_EQ(serialStep->m_label, "1");

    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Changes the serial number in memory only, so that the "1" read after loading must come from
    // the file.
    document.SetSerialNumber("typed later");
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    EXPECT_EQ(document.HeaderTexts().SerialNumber(), "1") << "the saved program's serial number";
}

// The last run of a study (2 operators x 2 trials x 8 parts, run 32 of 32) ends the study:
// the restart options offer what they offer after any run, and the run that follows names
// neither the study's operator nor its trial.
TEST_F(CRestartAfterRunTest, TheLastRunOfAStudyEndsIt)
{
    // The four handlers are queued in the order the dialogs appear: prompt and restart options for
    // the study's last run, then the same pair for the run that Restart begins.
    ASSERT_NE(StartProgram(), nullptr);
    m_frame->m_machine->Motion().SetDccMachine(0);
    m_frame->m_store.AddFeature(m_frame->m_store.CreateSpecialRecord(750, "Measure the part", 0, 'C', g_formatFlags));
    m_frame->m_files->m_programPath = m_dir + "/parts/BRACKET.PDX";
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    ASSERT_EQ(m_frame->m_files->GetProgramFileName(), "BRACKET.PDX");
    StartStudyAfterTwoRuns("BRACKET.PDX");
    // These entries replace the helper's values: 2 operators x 2 trials x 8 parts make 32 runs, of
    // which 31 are done.
    WriteProfileInt("Gage RR", "No Parts", 8);
    WriteProfileInt("Gage RR", "Current Trial", 1);
    WriteProfileInt("Gage RR", "Current Part", 31);
    WriteProfileInt("Gage RR", "Completed Parts", 31);

    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProgheadPrompt::kOperator), "Bob");
        // 31 runs are 7 whole parts of 4 runs and 3 runs of part 8, which leaves the second
        // operator's second trial.
        EXPECT_EQ(d.Text(2044), "Trial 2 of Part 8");
        d.Click(IDOK);
    });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CRestart::kNextGage)) << "the study has no run left";
        EXPECT_FALSE(d.IsVisible(CRestart::kGageText));
        // The run is counted and the study ended before the dialog opens; OnInitDialog relies on
        // that to hide the next run.
        EXPECT_EQ(GetProfileInt("Gage RR", "Completed Parts", 0), 32);
        EXPECT_EQ(GetProfileInt("Gage RR", "In Progress", 1), 0) << "the last run ended the study";
        d.Click(CRestart::kRestart);
    });
    // Restart's run: a run outside the study.
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProgheadPrompt::kOperator), "");
        EXPECT_EQ(d.Text(2044), "");
        // A name outside the study, so the operator checked at the end can come only from what was
        // typed here.
        d.Type(CProgheadPrompt::kOperator, "Cleo");
        d.Click(IDOK);
    });
    // Escape requests no further run, which lets RunToTheEnd finish.
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CRestart::kNextGage));
        d.PressKey(VK_ESCAPE);
    });
    RunToTheEnd();
    EXPECT_EQ(g_globalData.Header().Operator(), "Cleo");
    EXPECT_EQ(g_globalData.Header().Note(), "") << "the report and the database record carry no trial";
    EXPECT_EQ(GetProfileInt("Gage RR", "Completed Parts", 0), 32) << "a run outside the study is not counted";
}

// An operator's own note stays; only a study's "Trial n of Part m" and the study's operator
// go when no study runs.
TEST_F(CRestartTest, OnlyTheStudysOwnTextsAreDropped)
{
    WriteProfileString("Gage RR", "Oper 1", "Ann");
    WriteProfileString("Gage RR", "Oper 2", "Bob");
    struct Case {
        const char* name;
        std::string op, note;
        bool dropped;
        std::string opAfter, noteAfter;
    };
    // The note decides: it must match "Trial n of Part m" as a whole, or both texts stay. When it
    // matches, the note is emptied, and the operator as well if it is one of the study's. The
    // result is true even if only the note went, as in Cleo's case.
    const Case cases[] = {
        {"the study's texts", "Bob", "Trial 2 of Part 8", true, "", ""},
        {"another operator keeps the name", "Cleo", "Trial 1 of Part 3", true, "Cleo", ""},
        {"an operator's own note", "Bob", "Trial run of the new fixture", false, "Bob", "Trial run of the new fixture"},
        {"a longer note", "Ann", "Trial 2 of Part 8, burr", false, "Ann", "Trial 2 of Part 8, burr"},
        {"no note", "Ann", "", false, "Ann", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies, because DropStudyTexts changes both strings in place and the cases are const.
        std::string op = c.op, note = c.note;
        EXPECT_EQ(CGageStudy::DropStudyTexts(op, note), c.dropped);
        EXPECT_EQ(op, c.opAfter);
        EXPECT_EQ(note, c.noteAfter);
    }
}
