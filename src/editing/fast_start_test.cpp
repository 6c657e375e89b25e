// The fast-start launcher driven as the operator drives it, with a scripted host: the
// pages and their profile sections, navigation, running a button (serial number, DCC
// still running, unreadable or empty files), the supervisor tools and Esc.
#include "editing/fast_start.h"
#include "editing/fast_start_host.h"
#include "editing/file_description_dlg.h"
#include "editing/file_prefix_list.h"
#include "editing/page1_dlg.h"
#include "editing/serial_number_dlg.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"
#include "support/header_texts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Answers each question from a public field that a test sets and notes the calls for later checks.
// It can be assigned as a whole, which a test uses to reset it between cases.
class ScriptedFastStartHost : public IFastStartHost {
public:
    bool IsRunningDcc() override { return dccRunning; }
    bool PromptProgramFile(std::string& path) override
    {
        // An empty chosenFile plays the part of a cancelled file dialog.
        path = chosenFile;
        return !path.empty();
    }
    bool CheckToolsPassword(bool storeLock) override
    {
        // Noted before the answer is given, so refused attempts are in the list as well.
        passwordAsked.push_back(storeLock);
        return passwordAccepted;
    }
    void ShowMainWindow() override { ++mainWindowShown; }
    bool AreEditToolsLocked() override { return editToolsLocked; }
    Load LoadProgram(const std::string& path, bool scanSteps, int minRecords) override
    {
        // The result is whatever the test scripted; minRecords is recorded but not applied, so a
        // file that is too short has to be scripted as kNoFeatures.
        loads.push_back({path, scanSteps, minRecords});
        return loadResult;
    }
    void ShowLoadedProgram(const std::string& path) override { shown.push_back("edit " + path); }
    void ShowStatistics(const std::string& path) override { shown.push_back("statistics " + path); }
    void StartRun(const std::string& path) override { shown.push_back("run " + path); }

    struct LoadCall {
        std::string path;
        bool scanSteps;
        int minRecords;
    };
    bool dccRunning = false;
    bool editToolsLocked = false;
    bool passwordAccepted = true;
    std::string chosenFile;
    Load loadResult = Load::kLoaded;
    int mainWindowShown = 0;
    std::vector<bool> passwordAsked;
    std::vector<LoadCall> loads;
    // The three outcomes share one list with a leading verb. Comparing the whole list shows both
    // which call came and that no other did.
    std::vector<std::string> shown;
};

// Gives each test a profile of its own and a launcher driven by a script. The option flags are
// global and outlive a test, so SetUp puts them into a known state.
class FastStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Launchers and pages write to the profile, so the folder is redirected before a test
        // creates one.
        SetProfileFolder(testsupport::MakeTempDir("fast-start"));
        // One test switches this option off; setting it here keeps the tests independent of their
        // order.
        g_optionFlags.SetOption(optionbit::kFastAccessMenus);
    }
    void TearDown() override { SetProfileFolder(""); }

    // Fills one slot as a stored profile would have it. Page and slot count from 1 as in the
    // profile keys, while the launcher counts both from 0: page 1, slot 2 is the button with id
    // 1001.
    static void Slot(int page, int slot, const std::string& file, const std::string& desc, int serial)
    {
        const std::string section = "FastStart Page " + std::to_string(page);
        ASSERT_TRUE(WriteProfileString(section, "File " + std::to_string(slot), file));
        ASSERT_TRUE(WriteProfileString(section, "Desc " + std::to_string(slot), desc));
        ASSERT_TRUE(WriteProfileInt(section, "SN Bool " + std::to_string(slot), serial));
    }

    // Runs the launcher with one dialog step; returns the launcher's result.
    int RunLauncher(const std::function<void(CDialogScript&, CFastStart&)>& step)
    {
        // The launcher lives only inside this function. Its pages are destroyed on return, so a
        // test can check afterwards what they wrote to the profile.
        CFastStart launcher(m_host, m_document, m_run);
        // The step has to be registered before Run, which is modal and comes back only when the
        // dialog has ended. Each step must therefore end by closing the launcher.
        m_script.OnDialog(CFastStart::IDD, [&](CDialogScript& d) { step(d, launcher); });
        const BOOL result = launcher.Run();
        // Copied out because the launcher is gone once the test goes on.
        m_shutDown = launcher.m_shutDown;
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        return result;
    }

    ScriptedFastStartHost m_host;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeRunProgress m_run;
    CScriptedDriver m_script;
    bool m_shutDown = false;
};

TEST_F(FastStartTest, PageTitleDefaultsToItsNumberAndTheSectionIsWrittenBack)
{
    // A stored title of just "Page" is treated like a missing one: the page puts its own number
    // behind it.
    ASSERT_TRUE(WriteProfileString("FastStart Page 2", "PageTitle", "Page"));
    ASSERT_TRUE(WriteProfileString("FastStart Page 4", "PageTitle", "Brackets"));
    Slot(4, 7, "/parts/b7.PDX", "Bracket 7", 1);
    {
        Page1Dlg missing(2); // the third tab
        Page1Dlg plain(1);
        // The constructor takes the zero-based tab index, so 3 reads the section "FastStart Page
        // 4" filled above.
        Page1Dlg named(3);
        EXPECT_EQ(missing.GetTitle(), "Page 3");
        EXPECT_EQ(plain.GetTitle(), "Page 2");
        EXPECT_EQ(named.GetTitle(), "Brackets");
        named.ShowSlots(5);
        EXPECT_EQ(named.GetSlotFile(1), "/parts/b7.PDX") << "slot 1 of the second window is key 7";
        EXPECT_EQ(named.GetSlotSerialFlag(1), 1);
        named.ClearSlot(1);
        EXPECT_EQ(GetProfileString("FastStart Page 4", "File 7"), "") << "a cleared slot is written at once";
        EXPECT_EQ(GetProfileInt("FastStart Page 4", "SN Bool 7", -1), 0);
        named.ShowSlots(0);
        // With the window back at offset 0, slot 2 is key 0 + 2 + 1 = 3.
        named.SetSlotFile(2, "/parts/c.PDX");
        EXPECT_EQ(GetProfileString("FastStart Page 4", "File 3"), "/parts/c.PDX");
    }
    EXPECT_EQ(GetProfileString("FastStart Page 3", "PageTitle"), "Page 3") << "destroyed pages write their section";
    EXPECT_EQ(GetProfileString("FastStart Page 2", "PageTitle"), "Page 2");
    // The fallback "absent" tells a missing key from an empty one, which proves that slots never
    // used are written too.
    EXPECT_EQ(GetProfileString("FastStart Page 3", "File 20", "absent"), "");
}

TEST_F(FastStartTest, NavigatesWindowsAndTabsWithinTheirBounds)
{
    // The default page is a zero-based index while Slot counts from 1, so 9 here and page 10 below
    // mean the same tab.
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "default fs page", 9));
    Slot(10, 17, "/parts/x.PDX", "Seventeenth", 0);
    RunLauncher([&](CDialogScript& d, CFastStart& f) {
        EXPECT_EQ(f.CurrentPage(), 9) << "the tab last used";
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1417));
        Page1Dlg& page = *f.Page(9);
        d.Click(CFastStart::kPreviousPage);
        EXPECT_EQ(page.GetWindowOffset(), 0) << "before the first window stays there";
        // Four presses, one more than needed: the offset goes 5, 10, 15 and then stays at 15.
        for (int i = 0; i < 4; ++i)
            d.Click(CFastStart::kNextPage);
        EXPECT_EQ(page.GetWindowOffset(), 15) << "past the last window stays there";
        // The access key follows the button's place in the window and the record number its
        // zero-based place in the tab, so the first label reads "&1 Rec. 15".
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(page.LabelText(k), "&" + std::to_string(k + 1) + " Rec. " + std::to_string(15 + k));
        // Key 17 is zero-based entry 16, which is slot 1 of the window that starts at 15.
        EXPECT_EQ(page.SlotText(1), "Seventeenth");
        EXPECT_TRUE(page.IsLabelEnabled(1));
        EXPECT_FALSE(page.IsLabelEnabled(0)) << "a slot without a file";
        d.Click(CFastStart::kDetails);
        EXPECT_EQ(page.SlotText(1), "/parts/x.PDX");
        EXPECT_EQ(d.Text(CFastStart::kDetails), LoadString(1418));
        d.Click(CFastStart::kNextTab);
        EXPECT_EQ(f.CurrentPage(), 0) << "after the tenth tab comes the first";
        d.Click(CFastStart::kPreviousTab);
        EXPECT_EQ(f.CurrentPage(), 9);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/fast_start.png"));
        // Closes the launcher so that Run returns, and lets the flag be checked below.
        d.Click(CFastStart::kShutDown);
    });
    EXPECT_TRUE(m_shutDown);
}

// A button's run: what the host is asked, the texts the run takes, and where it stops.
TEST_F(FastStartTest, RunButtonLoadsAndStartsOrStopsWithTheLauncherOpen)
{
    // The prompt's script types the prefix "A", so the prefix list holds it beforehand.
    ASSERT_TRUE(WriteFilePrefixes({{"A", "Arm"}}));
    struct Case {
        const char* name;
        int serialFlag;
        bool dcc;
        const char* serial; // typed at the prompt; null: the prompt is cancelled
        IFastStartHost::Load load;
        bool started;
        const char* message;
    };
    // The cases keep plain pointers into these strings, so the strings must live as long as the
    // table.
    const std::string stillInDcc = LoadString(44), noFeatures = LoadString(1242);
    const Case cases[] = {
        {"serial number slot", 1, false, "12345678", IFastStartHost::Load::kLoaded, true, nullptr},
        {"slot without serial number", 0, false, nullptr, IFastStartHost::Load::kLoaded, true, nullptr},
        {"serial prompt cancelled", 1, false, nullptr, IFastStartHost::Load::kLoaded, false, nullptr},
        {"controller still in DCC", 0, true, nullptr, IFastStartHost::Load::kLoaded, false, stillInDcc.c_str()},
        {"unreadable file", 0, false, nullptr, IFastStartHost::Load::kUnreadable, false, nullptr},
        {"file of one record", 0, false, nullptr, IFastStartHost::Load::kNoFeatures, false, noFeatures.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads and shown calls would otherwise add up over the cases. The run context and the
        // header text below are reset for the same reason.
        m_host = ScriptedFastStartHost{};
        m_host.dccRunning = c.dcc;
        m_host.loadResult = c.load;
        // A recognisable old value shows both results: a started run replaces it, a stopped one
        // leaves it.
        testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "old");
        m_run.Context().fileName.clear();
        m_run.Context().headerPending = true;
        Slot(1, 2, "/parts/Bracket.PDX", "Bracket", c.serialFlag);
        // The driver keeps its message boxes over all cases, so only the growth since this point
        // belongs to the current one.
        const std::size_t messages = m_script.MessageBoxes().size();
        bool stillOpen = false;
        const int result = RunLauncher([&](CDialogScript& d, CFastStart&) {
            // The prompt opens inside the button click below, so its script has to be in place
            // before the click.
            if (c.serialFlag && !c.dcc)
                m_script.OnDialog(CSerialNumberDlg::IDD, [&](CDialogScript& s) {
                    if (!c.serial) {
                        s.PressKey(VK_ESCAPE);
                        return;
                    }
                    s.Type(CSerialNumberDlg::kPrefix, "A");
                    s.Type(CSerialNumberDlg::kNumber, c.serial);
                    s.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
                });
            d.Click(CFastStart::kFirstFileButton + 1);
            // Whether the launcher survived the click is the result under test. If it did, Shut
            // Down closes it, which is why Run gives TRUE in every case.
            stillOpen = d.IsOpen();
            if (stillOpen)
                d.Click(CFastStart::kShutDown);
        });
        EXPECT_EQ(result, TRUE);
        EXPECT_EQ(stillOpen, !c.started);
        // A busy controller and a cancelled prompt both stop before the file is read, so neither
        // may cause a load.
        const bool loaded = !c.dcc && !(c.serialFlag && !c.serial);
        ASSERT_EQ(m_host.loads.size(), loaded ? 1u : 0u);
        if (loaded) {
            EXPECT_EQ(m_host.loads[0].path, "/parts/Bracket.PDX");
            EXPECT_FALSE(m_host.loads[0].scanSteps);
            EXPECT_EQ(m_host.loads[0].minRecords, 2) << "a program of one record is refused before it replaces anything";
        }
        if (c.message) {
            ASSERT_EQ(m_script.MessageBoxes().size(), messages + 1);
            EXPECT_EQ(m_script.LastMessage(), c.message);
        }
        if (c.started) {
            EXPECT_EQ(m_host.shown, std::vector<std::string>{"run /parts/Bracket.PDX"});
            // Without a prompt the header's "old" must give way to an empty number, so a part does
            // not inherit the previous one's.
            EXPECT_EQ(g_globalData.Header().SerialNumber(), c.serial ? "A12345678" : "");
            EXPECT_EQ(m_run.Context().fileName, c.serial ? "Bracket A12345678.PDX" : "Bracket");
            EXPECT_EQ(m_run.Context().headerPending, c.serial == nullptr) << "a given serial number is not asked again";
        } else {
            EXPECT_TRUE(m_host.shown.empty());
            EXPECT_EQ(g_globalData.Header().SerialNumber(), "old") << "nothing the run reads changed";
            EXPECT_EQ(m_run.Context().fileName, "");
        }
    }
}

// The slot wants a serial number, yet no prompt is scripted: opening for statistics goes past it.
// The tools stay locked throughout, as the statistics box does not need them.
TEST_F(FastStartTest, EditAndStatisticsModesOpenTheProgramInstead)
{
    Slot(1, 1, "/parts/Cover.PDX", "Cover", 1);
    RunLauncher([&](CDialogScript& d, CFastStart&) {
        d.Click(CFastStart::kStatistics);
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(15));
        d.Click(CFastStart::kFirstFileButton + 1); // empty slot: the mode ends
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1417));
        d.Click(CFastStart::kStatistics);
        // The successful load closes the launcher, so this step needs no closing click.
        d.Click(CFastStart::kFirstFileButton);
    });
    // Exactly one load shows that the press on the empty slot did not reach the host.
    ASSERT_EQ(m_host.loads.size(), 1u);
    EXPECT_TRUE(m_host.loads[0].scanSteps);
    EXPECT_EQ(m_host.shown, std::vector<std::string>{"statistics /parts/Cover.PDX"});
}

// Follows one slot through the supervisor's work: unlock, assign, label the tab, clear, lock
// again. Later steps rely on the earlier ones, above all on the tools being unlocked.
TEST_F(FastStartTest, SupervisorAssignsClearsAndLabelsBehindThePassword)
{
    m_host.chosenFile = "/parts/Flange.PDX";
    RunLauncher([&](CDialogScript& d, CFastStart& f) {
        EXPECT_FALSE(d.IsVisible(CFastStart::kAssign));
        m_host.passwordAccepted = false;
        d.Click(CFastStart::kTools);
        EXPECT_FALSE(d.IsVisible(CFastStart::kAssign)) << "a wrong password keeps the tools hidden";
        m_host.passwordAccepted = true;
        d.Click(CFastStart::kTools);
        EXPECT_TRUE(d.IsVisible(CFastStart::kAssign));
        EXPECT_TRUE(f.ToolsUnlocked());

        // Runs inside the click on Assign. It first tries an empty description, which keeps the
        // dialog open, and then enters a valid one.
        m_script.OnDialog(CFileDescriptionDlg::IDD, [](CDialogScript& dd) {
            EXPECT_EQ(dd.Text(CFileDescriptionDlg::kDescription), "Flange.PDX");
            dd.Type(CFileDescriptionDlg::kDescription, "");
            dd.Click(IDOK); // refused: empty
            EXPECT_TRUE(dd.IsOpen());
            dd.Type(CFileDescriptionDlg::kDescription, "Flange, 4 holes");
            dd.Click(CFileDescriptionDlg::kSerialNumber);
            dd.Click(IDOK);
        });
        d.Click(CFastStart::kAssign);
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1414));
        EXPECT_TRUE(f.Page(0)->IsLabelEnabled(3)) << "every label is enabled while assigning";
        // Slot 3 of the first window is key 4, the one checked in the profile at the end.
        d.Click(CFastStart::kFirstFileButton + 3);
        EXPECT_EQ(f.Page(0)->SlotText(3), "Flange, 4 holes");
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1417));

        // The tab label: typed in the edit, stored with Enter, at most 20 characters.
        d.Click(CFastStart::kTabLabels);
        EXPECT_TRUE(d.IsVisible(CFastStart::kTabLabelEdit));
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1463));
        // The text has 31 characters; the edit's limit keeps the first 20, which end with the "f"
        // of "for".
        d.Type(CFastStart::kTabLabelEdit, "Flanges and covers for line two");
        EXPECT_EQ(d.Text(CFastStart::kTabLabelEdit).size(), 20u);
        // Enter reaches the launcher's OnOK, which stores the label and leaves the dialog open.
        d.PressKey(VK_RETURN, CFastStart::kTabLabelEdit);
        EXPECT_FALSE(d.IsVisible(CFastStart::kTabLabelEdit));
        EXPECT_EQ(f.Page(0)->GetTitle(), "Flanges and covers f");

        d.Click(CFastStart::kClearEntry);
        EXPECT_EQ(d.Text(CFastStart::kInstruction), LoadString(1416));
        // The press clears the slot and ends the clear mode with it, so the first Esc below finds
        // no mode to end and goes straight to the tools.
        d.Click(CFastStart::kFirstFileButton + 3);
        EXPECT_EQ(f.Page(0)->SlotText(3), "");

        // Esc locks the tools, then closes.
        d.PressKey(VK_ESCAPE);
        EXPECT_FALSE(d.IsVisible(CFastStart::kAssign));
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE);
    });
    // One entry for the refused attempt and one for the accepted. Closing adds none, because the
    // edit tools are not locked in this test.
    EXPECT_EQ(m_host.passwordAsked, (std::vector<bool>{true, true})) << "the tools store a first password";
    EXPECT_EQ(GetProfileString("FastStart Page 1", "PageTitle"), "Flanges and covers f");
    EXPECT_EQ(GetProfileString("FastStart Page 1", "File 4"), "");
    // The fallback of -1 shows that the flag was written as 0 and is not just missing.
    EXPECT_EQ(GetProfileInt("FastStart Page 1", "SN Bool 4", -1), 0);
}

TEST_F(FastStartTest, AssignedSlotIsStoredWithItsSerialFlag)
{
    m_host.chosenFile = "/parts/Shaft.PDX";
    RunLauncher([&](CDialogScript& d, CFastStart&) {
        d.Click(CFastStart::kTools);
        m_script.OnDialog(CFileDescriptionDlg::IDD, [](CDialogScript& dd) {
            // The description is left as proposed, so the file name with its extension ends up in
            // the profile.
            dd.Click(CFileDescriptionDlg::kSerialNumber);
            dd.Click(IDOK);
        });
        d.Click(CFastStart::kAssign);
        // Paging does not end the assignment. The window moves to offset 5, so slot 2 is key 5 + 2
        // + 1 = 8.
        d.Click(CFastStart::kNextPage);
        d.Click(CFastStart::kFirstFileButton + 2);
        // Assigning ended its own mode, so the first Esc locks the tools and the second closes the
        // launcher.
        d.PressKey(VK_ESCAPE);
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(GetProfileString("FastStart Page 1", "File 8"), "/parts/Shaft.PDX");
    EXPECT_EQ(GetProfileString("FastStart Page 1", "Desc 8"), "Shaft.PDX");
    EXPECT_EQ(GetProfileInt("FastStart Page 1", "SN Bool 8", 0), 1);
}

// With the edit tools locked, no mode active and the tools never opened, each Esc goes directly to
// the password question.
TEST_F(FastStartTest, EscWithLockedEditToolsClosesOnlyAfterThePassword)
{
    m_host.editToolsLocked = true;
    m_host.passwordAccepted = false;
    RunLauncher([&](CDialogScript& d, CFastStart&) {
        EXPECT_FALSE(d.IsVisible(CFastStart::kTools));
        EXPECT_FALSE(d.IsVisible(CFastStart::kSuppress));
        // The refused password leaves the launcher open; the same key works once the host accepts
        // it.
        d.PressKey(VK_ESCAPE);
        EXPECT_TRUE(d.IsOpen());
        m_host.passwordAccepted = true;
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(m_host.passwordAsked, (std::vector<bool>{false, false})) << "never stored from Esc";
}

TEST_F(FastStartTest, SuppressBoxClearsTheOptionAndStoresTheWord)
{
    RunLauncher([&](CDialogScript& d, CFastStart&) {
        // SetUp switched the menus on, so the inverted box starts unchecked.
        EXPECT_EQ(d.GetCheck(CFastStart::kSuppress), BST_UNCHECKED);
        d.Click(CFastStart::kSuppress);
        d.Click(CFastStart::kShutDown);
    });
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kFastAccessMenus));
    // The profile holds the whole option word as a number, so it is compared with all the flags
    // and not just with the one that changed.
    EXPECT_EQ(static_cast<std::uint32_t>(GetProfileDouble("SYSTEM SETTINGS", "cflags", -1)), g_optionFlags.GetWord());
}

} // namespace
