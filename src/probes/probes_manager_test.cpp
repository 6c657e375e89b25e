// The stylus manager through the scripted driver: page routing by probe type, the
// select page's two-press buttons, the re-qualify and enter-diameter pages, the quick
// entered-diameter tip and the stylus database dialog.
#include "probes/stylus_texts.h"
#include "probes/probes_manager.h"

#include "model/global_data.h"
#include "model/capture_page.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/services/run_progress.h"
#include "platform/profile.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "probes/stylus_db_store.h"
#include "probes/stylus_capture_pts.h"
#include "probes/stylus_name.h"
#include "probes/stylus_select.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Gives the template id of the page on show, or 0 when the window is no property sheet or has no
// active page. A wrong window thus fails a comparison instead of crashing the test.
UINT ManagerActivePage(CDialogScript& d)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
}

// Gives each test its own profile folder and a manager wired to fakes. Whatever the manager saves
// lands in that folder, so tests do not see each other's databases.
class ProbesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("probes-manager");
        SetProfileFolder(m_dir);
        // The format flags are global and some tests change them; the word is kept here and put
        // back in TearDown.
        m_format = g_formatFlags.GetWord();
    }
    void TearDown() override
    {
        g_globalData.Format().Take(m_format);
        SetProfileFolder("");
    }
    // Stores a tip through ReplaceTip, which leaves it with the database. The returned pointer
    // still refers to the stored tip, so a test can set more fields on it afterwards.
    Stylus_tp* AddTip(int number, int type, double diameter = 0.1)
    {
        auto* tip = new Stylus_tp(number, type);
        tip->m_diameter = diameter;
        m_db.ReplaceTip(tip);
        return tip;
    }

    std::string m_dir;
    std::uint32_t m_format = 0;
    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    // Declared last because it is built from references to the members above, which must exist
    // first and outlive it.
    ProbesManager m_manager{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
};

// Runs the wizard once per probe type and follows Next from the select page (403) over the qualify
// page (4048) to the page that type needs.
TEST_F(ProbesManagerTest, NextFromTheQualifyPageGoesByProbeType)
{
    struct Case {
        const char* name;
        int entry;          // type combo index, -1 none
        UINT page;          // where Next goes
        int storedType;     // the tip stored without measuring, -2 none
        unsigned started;   // measurement the capture page starts, 0 none
    };
    // Read the ball row as: choose entry 0, Next shows page 485, no tip is stored, and the session
    // is asked to start 10017. The taper row instead returns to page 403 with a tip of type 1
    // already stored.
    const Case cases[] = {
        {"ball", 0, 485, -2, 10017},
        {"taper: stored with diameter 0", 1, 403, 1, 0},
        {"cylinder", 2, 485, -2, 10021},
        {"enter diameter", 3, 409, -2, 0},
        {"video cross hair", 4, 485, -2, 145},
        {"edge finder: stored", 5, 403, 5, 0},
        {"SP600: an entered diameter", 6, 409, -2, 0},
        {"laser: its qualification page", 7, 828, -2, 0},
        {"nothing chosen: stays", -1, 4048, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database and fresh fakes for each row, so a tip stored or a measurement started
        // by one type cannot satisfy the checks of the next.
        StylusDb db;
        testsupport::FakeMeasuringSession session;
        testsupport::FakeMotionService motion;
        testsupport::FakeRunProgress run;
        ScriptedProbesHost host;
        testsupport::FakeStatusLine status;
        testsupport::FakeProgramDocument document;
        testsupport::FakeMainWindowService window;
        testsupport::FakeOperatorDialogs dialogs;
        ProbesManager manager(db, host, status, document, window, dialogs, session, motion, run);
        CScriptedDriver script;
        std::string prompt;
        // The handler runs while RunProbeManager is inside DoModal. It has to close the sheet
        // itself, here with Cancel, for the call to return.
        script.OnDialog([&](CDialogScript& d) {
            EXPECT_EQ(d.Window().GetWindowText(), "Probes / Sensor Manager");
            EXPECT_EQ(ManagerActivePage(d), 403u);
            d.Click(ID_WIZNEXT);
            // A failed ASSERT leaves only this lambda; the checks after RunProbeManager still run.
            ASSERT_EQ(ManagerActivePage(d), 4048u);
            if (c.entry >= 0)
                d.Select(5557, c.entry);
            d.Click(ID_WIZNEXT);
            EXPECT_EQ(ManagerActivePage(d), c.page);
            // Copied while the dialog is open, because the prompt checks come after it has closed.
            prompt = d.Text(5147);
            // Back is tried according to where Next led. If the sheet stayed on 4048, Back gives
            // 403; from a follow-up page it gives 4048. A stored tip is already back on 403, so
            // nothing is pressed.
            if (c.page == 4048) {
                d.Click(ID_WIZBACK);
                EXPECT_EQ(ManagerActivePage(d), 403u);
            } else if (c.page != 403) {
                d.Click(ID_WIZBACK);
                EXPECT_EQ(ManagerActivePage(d), 4048u) << "back to the page that sent it";
            }
            d.Click(IDCANCEL);
        });
        manager.RunProbeManager(ProbesManager::kStylusManager);
        EXPECT_TRUE(script.Errors().empty()) << (script.Errors().empty() ? "" : script.Errors()[0]);
        // Types stored without measuring get tip number 1 and diameter 0.
        if (c.storedType != -2) {
            ASSERT_TRUE(db.HasTip(1));
            EXPECT_EQ(db.FindTip(1)->m_probeType, c.storedType);
            EXPECT_EQ(db.FindTip(1)->m_diameter, 0.0);
        } else {
            // A database without added tips counts 1, because tip 0 is there from the start.
            EXPECT_EQ(db.GetCount(), 1);
        }
        if (c.started) {
            // at(0) throws when nothing was started, which also fails the test.
            EXPECT_EQ(session.started.at(0), c.started);
        }
        if (c.entry == -1) {
            EXPECT_NE(prompt.find("select the Type"), std::string::npos);
        }
        if (c.entry == 7) {
            EXPECT_EQ(prompt.find("not available"), std::string::npos);
        }
        EXPECT_EQ(db.m_qualifyTip, nullptr) << "an unstored new tip is freed";
    }
}

// Types a diameter on page 409 and checks that it is stored in inches whichever unit is on
// display, and that bad text or a value over the limit is kept out.
TEST_F(ProbesManagerTest, EnteredDiameterIsTakenInTheUnitShown)
{
    struct Case {
        const char* name;
        bool metric;
        const char* typed;
        bool convert;
        bool accepted;
        double inches;
        // Defaults to true, so only the rows with malformed text need to give it.
        bool number = true; ///< the text is one whole number: Next is offered
    };
    // The limit is 10 inches: 250 mm is about 9.84 inches and is taken, 255 mm is about 10.04 and
    // is refused. In the second row 0.25 is typed in inches and converted on screen, yet 0.25
    // inches must still be stored.
    const Case cases[] = {
        {"inch display", false, "0.25", false, true, 0.25},
        {"inch typed, shown in mm after conversion", false, "0.25", true, true, 0.25},
        {"metric 250 mm", true, "250", false, true, 250 / 25.4},
        {"metric 255 mm is above 10 inches", true, "255", false, false, 0},
        {"mm typed, converted to inches", true, "3", true, true, 3 / 25.4},
        {"a decimal comma is no diameter of 1", false, "1,5", false, false, 0, false},
        {"two points are no diameter of 1.2", true, "1.2.3", false, false, 0, false},
        {"a decimal comma is kept through a conversion", false, "0,25", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StylusDb db;
        testsupport::FakeMeasuringSession session;
        testsupport::FakeMotionService motion;
        testsupport::FakeRunProgress run;
        ScriptedProbesHost host;
        testsupport::FakeStatusLine status;
        testsupport::FakeProgramDocument document;
        testsupport::FakeMainWindowService window;
        testsupport::FakeOperatorDialogs dialogs;
        ProbesManager manager(db, host, status, document, window, dialogs, session, motion, run);
        // Set before the wizard opens, so the page starts in the row's unit.
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        CScriptedDriver script;
        script.OnDialog([&](CDialogScript& d) {
            d.Click(ID_WIZNEXT);
            d.Select(5557, 3);
            d.Click(ID_WIZNEXT);
            ASSERT_EQ(ManagerActivePage(d), 409u);
            // Nothing has been typed yet, so there is no number to go on with.
            EXPECT_FALSE(d.IsEnabled(ID_WIZNEXT));
            d.Type(5564, "-1");
            EXPECT_FALSE(d.IsEnabled(ID_WIZNEXT)) << "a negative entry";
            d.Type(5564, c.typed);
            EXPECT_EQ(d.IsEnabled(ID_WIZNEXT), c.number);
            // Button 1000 switches the unit between typing and Next, so the stored value shows
            // whether the conversion kept the size.
            if (c.convert)
                d.Click(1000);
            if (!c.number) {
                EXPECT_EQ(d.Text(5564), c.typed) << "what the operator typed stays";
            }
            // Also pressed when Next is disabled; the sheet must then stay on 409.
            d.Click(ID_WIZNEXT);
            EXPECT_EQ(ManagerActivePage(d), c.accepted ? 403u : 409u);
            // A proper number out of range is refused only after Next, with a message. Malformed
            // text never gets that far, so no message is expected for it.
            if (!c.accepted && c.number) {
                EXPECT_NE(d.Text(5282).find("invalid"), std::string::npos);
            }
            d.Click(IDCANCEL);
        });
        manager.RunProbeManager(ProbesManager::kStylusManager);
        EXPECT_EQ(db.HasTip(1), c.accepted);
        if (c.accepted) {
            // The tolerance allows for rounding when the shown text is converted between units.
            EXPECT_NEAR(db.FindTip(1)->m_diameter, c.inches, 1e-6);
            EXPECT_EQ(db.FindTip(1)->m_probeType, probe_type::kEnteredDiameter);
            // The wizard stores the tip without activating it, unlike the quick enter-diameter
            // command, which does both.
            EXPECT_EQ(db.GetCurrentTip(), nullptr) << "not made active here";
        }
    }
}

// Selecting a stored tip sends Next to the re-qualify page (4050) instead of the qualify page. The
// primary tip gets its own prompt there, and a prequalified ball goes on to the capture page.
TEST_F(ProbesManagerTest, RequalifyingAPrequalifiedBallGoesToCaptureAsBall)
{
    AddTip(1, Stylus_tp::kBall);
    AddTip(2, probe_type::kPrequalifiedBall);
    CScriptedDriver script;
    std::string masterPrompt;
    script.OnDialog([&](CDialogScript& d) {
        // Row 0 is tip 1 and row 1 is tip 2; tip 0 takes no row in the list.
        d.Select(StylusSelect::kList, 0);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ManagerActivePage(d), 4050u);
        masterPrompt = d.Text(5147);
        d.Click(ID_WIZBACK);
        d.Select(StylusSelect::kList, 1);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ManagerActivePage(d), 4050u);
        EXPECT_EQ(d.Text(5557), "Pre-Qual Ball");
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(ManagerActivePage(d), 485u);
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    EXPECT_NE(masterPrompt.find("Primary Tip"), std::string::npos);
    // The type has changed to plain ball even though the sheet was cancelled, so the change is not
    // undone by Cancel.
    EXPECT_EQ(m_db.FindTip(2)->m_probeType, Stylus_tp::kBall);
    EXPECT_EQ(m_session.started.back(), 10017u);
}

// With no row selected, Remove means all tips. The first press only shows the warning and the
// second one carries it out.
TEST_F(ProbesManagerTest, RemoveAllActsOnTheSecondPress)
{
    AddTip(1, Stylus_tp::kBall);
    AddTip(2, Stylus_tp::kBall);
    m_db.SetActiveTip(2, 0);
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        d.Click(StylusSelect::kRemove);
        EXPECT_NE(d.Text(5147).find("clear all styli"), std::string::npos);
        // Three are tip 0 and the two added tips; after the second press only tip 0 is left.
        EXPECT_EQ(m_db.GetCount(), 3) << "the first press only arms";
        d.Click(StylusSelect::kRemove);
        EXPECT_EQ(m_db.GetCount(), 1);
        EXPECT_TRUE(m_db.HasTip(0));
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    // Reads the file into a second database, which shows that the removal was written to disk
    // without the test calling SaveDatabase.
    StylusDb saved;
    ASSERT_EQ(LoadStylusDb(saved), StylusLoad::Loaded);
    EXPECT_EQ(saved.GetCount(), 1);
}

// With a row selected, Remove takes only that tip, again on the second press. As the removed tip
// was the active one, tip 1 must take over.
TEST_F(ProbesManagerTest, RemovingTheActiveTipMakesTheMasterActive)
{
    AddTip(1, Stylus_tp::kBall);
    AddTip(2, Stylus_tp::kBall);
    m_db.SetActiveTip(2, 0);
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        d.Select(StylusSelect::kList, 1);
        d.Click(StylusSelect::kRemove);
        // The prompt names the highlighted tip, not all styli, which tells the two uses of the
        // button apart.
        EXPECT_NE(d.Text(5147).find("highlighted"), std::string::npos);
        d.Click(StylusSelect::kRemove);
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    EXPECT_FALSE(m_db.HasTip(2));
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 1);
}

// Of the prequalified types here, the clean-up takes the ball and type 23 but keeps type 25; the
// plain ball on tip 1 is not touched.
TEST_F(ProbesManagerTest, CleanUpRemovesPrequalifiedTipsButEdgeFinders)
{
    AddTip(1, Stylus_tp::kBall);
    AddTip(2, probe_type::kPrequalifiedBall);
    AddTip(3, 25);
    AddTip(4, 23);
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        d.Click(StylusSelect::kCleanUp);
        // Five are tip 0 and the four added tips: the first press removes nothing.
        EXPECT_EQ(m_db.GetCount(), 5);
        d.Click(StylusSelect::kCleanUp);
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    EXPECT_TRUE(m_db.HasTip(1));
    EXPECT_FALSE(m_db.HasTip(2));
    EXPECT_TRUE(m_db.HasTip(3));
    EXPECT_FALSE(m_db.HasTip(4));
}

// Tries Set Active first on an undefined tip, which must leave the sheet open, then on a qualified
// one, which closes it.
TEST_F(ProbesManagerTest, SetActiveOnAnUndefinedTipIsRefusedAndTheSheetStays)
{
    AddTip(1, Stylus_tp::kBall);
    AddTip(5, Stylus_tp::kUndefined);
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        d.Select(StylusSelect::kList, 1);
        // Selecting a row points m_qualifyTip at the database's own tip, not at a copy.
        // RunProbeManager therefore has to ask the database before it deletes that pointer.
        EXPECT_EQ(m_db.m_qualifyTip, m_db.FindTip(5));
        d.Click(StylusSelect::kSetActive);
        EXPECT_TRUE(d.IsOpen());
        d.Select(StylusSelect::kList, 0);
        d.Click(StylusSelect::kSetActive);
        EXPECT_FALSE(d.IsOpen()) << "Finish";
    });
    // Queued before the run, because the message box opens while RunProbeManager is still busy.
    script.AnswerMessageBox(IDOK);
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
    // Exactly one box: the undefined tip raises it and the qualified tip does not.
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes().at(0).text.find("not Qualified"), std::string::npos);
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 1);
}

TEST_F(ProbesManagerTest, QuickEnteredDiameterTipIsMasterAndActive)
{
    AddTip(3, Stylus_tp::kBall);
    // The value the fake dialog hands back when EnterDiameterTip asks for the diameter.
    m_dialogs.m_values = {0.25};
    m_manager.RunProbeManager(ProbesManager::kEnterDiameterTip);
    // Two are tip 0 and the new tip 1. Tip 3 is gone, as the command clears the database before it
    // stores its own tip.
    EXPECT_EQ(m_db.GetCount(), 2);
    ASSERT_TRUE(m_db.HasTip(1));
    EXPECT_EQ(m_db.FindTip(1)->m_diameter, 0.25);
    EXPECT_EQ(m_db.m_masterTip, m_db.FindTip(1));
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 1);
}

// The return value says whether the id belongs to the area, and enabled carries the state. During
// a run the manager's id is therefore still answered with true while enabled turns false.
TEST_F(ProbesManagerTest, ReducedManagerOptionAndUpdateRules)
{
    bool enabled = false;
    EXPECT_TRUE(m_manager.OnUpdateCommand(ProbesManager::kStylusManager, enabled));
    EXPECT_TRUE(enabled);
    SetRunning(m_run.context, true);
    EXPECT_TRUE(m_manager.OnUpdateCommand(ProbesManager::kStylusManager, enabled));
    EXPECT_FALSE(enabled);
    SetRunning(m_run.context, false);
    // An id the area does not route gives false.
    EXPECT_FALSE(m_manager.OnUpdateCommand(40192, enabled));
}

// Adds nothing to the fixture; it only groups the database dialog's tests under their own name.
class StylusNameTest : public ProbesManagerTest {};

// Starts without any profile entries and tries three names: one with a folder, one already listed
// and one that is accepted.
TEST_F(StylusNameTest, FreshProfileListsTheMainDatabaseAndAppendCopiesIt)
{
    AddTip(1, Stylus_tp::kBall, 0.2);
    CScriptedDriver script;
    script.OnDialog(CStylusName::IDD, [&](CDialogScript& d) {
        // The entry for the main database already exists by the time the dialog is open, though
        // the test wrote none.
        EXPECT_EQ(GetProfileString("Stylus Db", "1", ""), "Stylus.db");
        EXPECT_EQ(d.Text(CStylusName::kCurrent), "Stylus.db");
        d.Type(CStylusName::kNewName, "../outside");
        d.Click(CStylusName::kAppend);
        EXPECT_NE(d.Text(CStylusName::kPrompt).find("without folders"), std::string::npos);
        d.Type(CStylusName::kNewName, "Stylus.db");
        d.Click(CStylusName::kAppend);
        EXPECT_NE(d.Text(CStylusName::kPrompt).find("duplicate"), std::string::npos);
        d.Type(CStylusName::kNewName, "Shop");
        d.Click(CStylusName::kAppend);
        // The display adds the extension, while the profile keeps the name as typed, "Shop".
        EXPECT_EQ(d.Text(CStylusName::kCurrent), "Shop.db");
        d.Click(IDOK);
    });
    m_manager.OnStylusDbManager();
    EXPECT_EQ(GetProfileString("Stylus Db", "2", ""), "Shop");
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/Shop.db"));
    // Where "../outside" would have landed had the name been accepted: one level above the profile
    // folder.
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/../outside.db"));
}

// Deletes one entry from the middle of the list and appends another, to show that keys are reused
// and not shifted.
TEST_F(StylusNameTest, DeleteLeavesAnEmptyKeyAndTheMainDatabaseStays)
{
    for (const char* kv : {"1=Stylus.db", "2=A", "3=B", "4=C"}) {
        // Splits at fixed places: "2=A" gives key "2" and name "A". This holds for keys of one
        // digit only.
        const std::string s(kv);
        ASSERT_TRUE(WriteProfileString("Stylus Db", s.substr(0, 1), s.substr(2)));
    }
    CScriptedDriver script;
    script.OnDialog(CStylusName::IDD, [&](CDialogScript& d) {
        // Row 0 is the main database, which the dialog refuses to delete.
        d.Select(CStylusName::kNames, 0);
        d.Click(CStylusName::kDelete);
        EXPECT_NE(d.Text(CStylusName::kPrompt).find("main database"), std::string::npos);
        // Row 1 is "A" under key 2. Deleting it frees that key, "D" then takes it, and "B" and "C"
        // stay under 3 and 4.
        d.Select(CStylusName::kNames, 1);
        d.Click(CStylusName::kDelete);
        d.Type(CStylusName::kNewName, "D");
        d.Click(CStylusName::kAppend);
        d.Click(IDOK);
    });
    m_manager.OnStylusDbManager();
    EXPECT_EQ(GetProfileString("Stylus Db", "1", ""), "Stylus.db");
    EXPECT_EQ(GetProfileString("Stylus Db", "2", ""), "D") << "the freed key is used again";
    EXPECT_EQ(GetProfileString("Stylus Db", "3", ""), "B");
    EXPECT_EQ(GetProfileString("Stylus Db", "4", ""), "C");
}

} // namespace

namespace {

// Saves an image of the select, qualify and capture pages. Only the saving itself is checked,
// along with two buttons of the capture page; the pictures are not compared with anything.
TEST_F(ProbesManagerTest, PicturesOfThePages)
{
    // 2.998 mm is about 0.118 inches, the unit diameters are stored in.
    Stylus_tp* master = AddTip(1, Stylus_tp::kBall, 2.998 / 25.4);
    master->m_label = "Master";
    AddTip(2, probe_type::kPrequalifiedBall, 0.0787);
    m_db.SetActiveTip(1, 0);
    // Set before the sheet opens, since the automatic calibration button is expected only on such
    // a machine.
    m_motion.dccMachine = 1;
    const std::string out = testsupport::OutputDir();
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        EXPECT_TRUE(d.SaveImage(out + "/probes_select_page.png"));
        d.Click(ID_WIZNEXT);
        d.Select(5557, 0);
        EXPECT_TRUE(d.SaveImage(out + "/probes_qualify_page.png"));
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ManagerActivePage(d), 485u);
        // The global is of a base type, so the cast is needed to reach the page's own controls.
        // The ASSERT below keeps a failed cast from being used.
        auto* page = dynamic_cast<StylusCapturePts*>(g_capturePage);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->GetDlgItem(StylusCapturePts::kAutoCalibrate)->IsWindowVisible())
            << "automatic calibration on a DCC machine";
        EXPECT_FALSE(page->GetDlgItem(StylusCapturePts::kCaptureScan)->IsWindowVisible()) << "no scan button for a ball";
        EXPECT_TRUE(d.SaveImage(out + "/probes_capture_page.png"));
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
}

} // namespace

namespace {

// Follows the capture page from arrival to leaving: it registers itself in g_capturePage, handles
// its keys, shows the hits still to take and unregisters on Back.
TEST_F(ProbesManagerTest, CapturePageTakesItsKeysInItsOwnWindowAndCountsDown)
{
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Select(5557, 0);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ManagerActivePage(d), 485u);
        ASSERT_NE(g_capturePage, nullptr) << "the completion reaches the open page";
        auto* page = dynamic_cast<StylusCapturePts*>(g_capturePage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_hitsShown, 5) << "no \"No Points\" key: 5";
        // F5 and Space end up at the host and F2 at the session. Insert must be dropped, because
        // the tip being qualified is a ball.
        for (UINT key : {VK_F2, VK_F5, VK_SPACE, VK_INSERT})
            d.PressKey(key, StylusCapturePts::kSphereImage);
        // Called through the global pointer, the way a count from outside the page would arrive.
        g_capturePage->SetHitCount(3);
        EXPECT_EQ(page->m_hitsShown, 3);
        // Back hides the page but the sheet still owns it, so the pointer must be cleared by the
        // page change and not only when the wizard closes.
        d.Click(ID_WIZBACK);
        EXPECT_EQ(g_capturePage, nullptr) << "left: no longer reached";
        d.Click(IDCANCEL);
    });
    m_manager.RunProbeManager(ProbesManager::kStylusManager);
    const std::vector<std::string> expected = {"F5", "Space"};
    EXPECT_EQ(m_host.keys, expected) << "Insert only for a laser tip";
    // Counted, not compared as a whole list, because the session records other calls too.
    EXPECT_EQ(std::count(m_session.calls.begin(), m_session.calls.end(), "AbortDccPoint"), 1)
        << "F2 takes the point back in the session";
}

} // namespace
