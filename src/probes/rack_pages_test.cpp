// The rack's pages without their windows: the default geometry's standard positions, the
// motion path page's units, shifts and defaults, and the bay page's choices.
#include "machine/rack/rack_settings.h"
#include "machine/rack/scr200_moves.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/probes_test_host.h"
#include "probes/scr200_def_geo.h"
#include "probes/stylus_scr200.h"
#include "probes/stylus_scr200_geo.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a profile folder of its own, because the pages and the bay functions exchange
// their values through stored profile keys. The first rack type is the default; a test for the
// other type has to change the option itself.
class RackPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("rack-pages"));
        g_optionFlags.SetOption(optionbit::kFirstRackType);
    }
    void TearDown() override { SetProfileFolder(""); }

    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    // Declared last: members are built in declaration order, and this one is handed all the
    // others.
    ProbesContext m_ctx{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
};

void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    // Uses EXPECT rather than ASSERT, so one wrong coordinate does not hide the other two.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "coordinate " << i;
}

} // namespace

// Follows bay 4 through two presets and a flip. Its X is far from zero, so a wrong sign shows at
// once.
TEST_F(RackPagesTest, StandardPositionsWriteEveryBayAndFlipsMirrorThem)
{
    SCR200DefGeo page(m_ctx);
    page.OnSetActive();
    page.ApplyPreset(5641);
    const BayPoints bay4 = ReadBayPoints(4, 1.0);
    ExpectNear(bay4.nominal, {4.921259, 0, -0.175});
    ExpectNear(bay4.pickUpStaging, {4.921259, -0.875, 0});
    // The preset's own number is what the orientation key stores.
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Orient", 0), 5641);

    page.ApplyPreset(5643);
    const double below = ReadBayPoints(4, 1.0).nominal.x;
    EXPECT_NEAR(below, -4.921259, 1e-9);
    // The handler reads the box's state from this member, so it is set first, as a click on the
    // box would do. The flip then turns -4.921259 into +4.921259.
    page.m_flip[0] = 1;
    page.OnFlip(SCR200DefGeo::kFlipX);
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Flip X", 0), 1);
    EXPECT_NEAR(ReadBayPoints(4, 1.0).nominal.x, 4.921259, 1e-9) << "flipped from the position chosen last";

    page.ApplyPreset(5999);
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Orient", 0), 5643) << "an unknown position changes nothing";
}

TEST_F(RackPagesTest, AnMcr20RackWritesItsOwnBaySectionsButTheSharedPositionKeys)
{
    // SetUp has already turned on the first rack type, which must not decide the type here, so the
    // options are reset before the second type is set.
    g_globalData.Options().Take(0);
    g_optionFlags.SetOption(optionbit::kSecondRackType);
    SCR200DefGeo page(m_ctx);
    page.OnSetActive();
    page.ApplyPreset(5642);
    // The same key is looked up in both racks' sections: the first must hold a value and the
    // second must still give the empty default.
    EXPECT_NE(GetProfileString("MCR20-1 Bay 2", "Rack n0", ""), "");
    EXPECT_EQ(GetProfileString("SCR200-1 Bay 2", "Rack n0", ""), "");
    EXPECT_EQ(GetProfileInt("SCR200", "SCR200 Orient", 0), 5642);
}

TEST_F(RackPagesTest, MotionPathPageShowsWhatTheRackMovesUse)
{
    // Nothing stored yet: the page and the move sequences read the same defaults.
    StylusSCR200Geo page(m_ctx);
    page.OnSetActive();
    // No real objects are passed in, because the test only loads points and starts no move.
    CScr200Moves moves([] { return nullptr; }, nullptr);
    moves.LoadBayPoints(true);
    for (int bay = 0; bay < 6; ++bay) {
        SCOPED_TRACE(bay + 1);
        // Compared exactly, without a tolerance: page and moves must come to identical values, not
        // merely close ones.
        EXPECT_EQ(page.m_points[bay], moves.m_bays[bay]);
    }
    // Cells run three to a bay, so the index is 3 * (bay - 1) + coordinate. Cell 9 is X of bay 4,
    // and 4.921259 is shown to three places.
    EXPECT_EQ(page.m_cells[9], "4.921");
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kAutoDirection)) << "opening the page turns direction sensing off";
}

TEST_F(RackPagesTest, MotionPathShiftsTheShownSetAndKeepsEditsAcrossSets)
{
    StylusSCR200Geo page(m_ctx);
    page.OnSetActive();
    // The shift boxes are one per coordinate; index 1 is Y. Update adds the shift to the shown
    // set, here 0 + 0.5 for bay 1.
    page.m_delta[1] = "0.5";
    page.OnUpdate();
    EXPECT_EQ(page.m_cells[1], "0.500") << "Y of bay 1 shifted";
    EXPECT_EQ(page.m_cells[0], "0.000") << "X untouched";
    EXPECT_EQ(page.m_cells[2], "-0.175") << "Z untouched";
    // The box is emptied after use, so a second Update does not add the same shift again.
    EXPECT_TRUE(page.m_delta[1].empty());

    // Cell 3 is X of bay 2. Switching sets has to take this text over before the cells are
    // refilled with the other set.
    page.m_cells[3] = "2.5";
    page.OnShowSet(StylusSCR200Geo::kPickUpStaging);
    // Still the standard value: the shift of 0.5 reached only the set that was shown at the time.
    EXPECT_EQ(page.m_cells[1], "-0.875");
    page.OnShowSet(StylusSCR200Geo::kNominals);
    EXPECT_EQ(page.m_cells[3], "2.500") << "the edit of the first set was kept";
    page.Save();
    EXPECT_NEAR(ReadBayPoints(2, 1.0).nominal.x, 2.5, 1e-9);
    EXPECT_NEAR(ReadBayPoints(1, 1.0).nominal.y, 0.5, 1e-9);
}

TEST_F(RackPagesTest, MotionPathSpeedInMillimetresIsStoredTruncated)
{
    // This flag is global and outlives the fixture, so the test clears it at its end; otherwise
    // later tests would run in millimetres.
    g_formatFlags.SetFormat(formatbit::kMetric);
    struct Case {
        const char* text;
        // Whole inches after truncation: 50 / 25.4 = 1.97 is stored as 1, and 51 / 25.4 = 2.008 as
        // 2. The order of the cases matters, since "abc" must find the 2 left by "51".
        int stored;
    };
    // A speed that is no number is refused: the speed stored before stays.
    for (const Case c : {Case{"50", 1}, Case{"51", 2}, Case{"abc", 2}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        CScriptedDriver script;
        StylusSCR200Geo page(m_ctx);
        page.OnSetActive();
        EXPECT_EQ(page.m_speedLabel, "SCR200 Speed 51 to 508");
        page.m_speedText = c.text;
        // The std::string makes this a comparison of the characters; two plain literals would
        // compare addresses.
        EXPECT_EQ(page.Save(), c.text != std::string("abc"));
        EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200 Speed", -1), c.stored);
    }
    g_formatFlags.ClearFormat(formatbit::kMetric);
}

TEST_F(RackPagesTest, BayKeysActLikeBayClicksAndMaintenanceTogglesOccupancy)
{
    StylusSCR200 page(m_ctx, false);
    page.OnSetActive();
    EXPECT_EQ(page.LoadedLabel(), "\xA4");
    // In maintenance mode a bay click changes the occupancy bit, which the next clicks rely on.
    page.OnMaintenance();
    // Both control ranges count from bay 1, so + 3 is bay 4, whose state sits at index 3.
    page.OnBay(StylusSCR200::kFirstBayKey + 3);
    EXPECT_EQ(page.m_selectedBay, 4);
    EXPECT_TRUE(IsBayOccupied(4));
    EXPECT_EQ(page.m_bayState[3], StylusSCR200::kOpenWithTip);
    page.OnBay(StylusSCR200::kFirstBay + 3);
    EXPECT_FALSE(IsBayOccupied(4)) << "a second click restores the bit";
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200", -1), -1) << "nothing is written before Finish";
    page.OnBay(StylusSCR200::kFirstBay);
    page.OnWizardFinish();
    // Bay 4's two clicks cancelled each other, which leaves bay 1 alone occupied and the stored
    // word at 1.
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200", -1), 1);
}

TEST_F(RackPagesTest, LoadAndUnloadNeedARegisteredRack)
{
    StylusSCR200 page(m_ctx, false);
    page.OnSetActive();
    {
        // The driver receives the refusal's message box. It lives only in this block, as the calls
        // after registration are expected to raise none.
        CScriptedDriver script;
        page.OnManualUnload();
        EXPECT_NE(script.LastMessage().find("has not been registered"), std::string::npos);
        EXPECT_FALSE(page.m_unloadArmed);
    }
    ASSERT_TRUE(WriteProfileInt("SCR200", "Is Available", 1));
    page.OnManualUnload();
    // Unloading takes two actions: the button arms it, and the next bay click names the bay. If it
    // were not armed, the click below would mean something else, so the test stops here.
    ASSERT_TRUE(page.m_unloadArmed);
    page.OnBay(StylusSCR200::kFirstBay + 1);
    EXPECT_EQ(m_motion.pickedBays, std::vector<int>{2});
    EXPECT_TRUE(page.m_maintenance);
    page.OnManualLoad();
    page.OnBay(StylusSCR200::kFirstBay + 4);
    // The sign tells the two ways of storing apart: 5 is parked in bay 5, while a tip kept on the
    // probe is recorded as a negative number, as the wizard test shows with -2.
    EXPECT_EQ(m_motion.storedBays, std::vector<int>{5}) << "parked in the bay, not kept on the probe";
}

TEST_F(RackPagesTest, WizardMovesAnAssignmentToAnotherBay)
{
    ASSERT_TRUE(WriteProfileInt("SCR200", "Is Available", 1));
    // Starts with bay 1 occupied and its tip on the probe. Bay 1 stays occupied, which is what
    // makes the last click raise a question.
    g_globalData.RackTip().KeepTipOnProbe(1);
    SetBayBit(1, true);
    StylusSCR200 page(m_ctx, true);
    page.OnSetActive();
    page.OnBay(StylusSCR200::kFirstBay + 1);
    EXPECT_EQ(m_motion.storedBays, std::vector<int>{-2}) << "a new tip kept on the probe";
    EXPECT_EQ(page.m_assignedBay, 2);
    EXPECT_TRUE(IsBayOccupied(2));

    page.OnBay(StylusSCR200::kFirstBay + 4);
    EXPECT_FALSE(IsBayOccupied(2));
    EXPECT_TRUE(IsBayOccupied(5)) << "an empty bay takes the assignment without a question";

    CScriptedDriver script;
    // The answer is queued before the click, because the box opens and closes inside OnBay.
    script.AnswerMessageBox(IDNO);
    page.OnBay(StylusSCR200::kFirstBay);
    EXPECT_NE(script.LastMessage().find("Do you want to move it here?"), std::string::npos);
    EXPECT_EQ(page.m_assignedBay, 5) << "No keeps the assignment";
}

TEST_F(RackPagesTest, QualifyingWithoutABayStoresNoRackAndNoBay)
{
    StylusSCR200 page(m_ctx, true);
    page.OnSetActive();
    // The test owns this tip. It deletes it and then clears the pointer, so the database, which is
    // destroyed later, is not left with a dangling one.
    m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
    page.OnWithoutBay();
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(probe_page::kCapture));
    EXPECT_EQ(m_db.m_qualifyTip->m_rack, -1);
    EXPECT_EQ(m_db.m_qualifyTip->m_bay, -1);
    delete m_db.m_qualifyTip;
    m_db.m_qualifyTip = nullptr;
}

TEST_F(RackPagesTest, MotionPathCellsThatAreNoNumberAreRefusedAndNothingIsStored)
{
    struct Case {
        const char* name;
        UINT edit;
        const char* text;
    };
    // The first two texts begin with a valid number and "inf" is accepted by the standard
    // conversion functions, so a page that parsed only the start or skipped a finiteness check
    // would let them through.
    const Case cases[] = {
        {"a decimal comma in a cell", StylusSCR200Geo::kCells[3], "2,5"},
        {"letters after a cell's number", StylusSCR200Geo::kCells[7], "1.5in"},
        {"a word as a shift", StylusSCR200Geo::kDeltaZ, "up"},
        {"infinity as the speed", StylusSCR200Geo::kSpeed, "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BayPoints before = ReadBayPoints(2, 1.0);
        CScriptedDriver script;
        StylusSCR200Geo page(m_ctx);
        CPropertySheet sheet("Rack");
        sheet.AddPage(&page);
        // Registered before DoModal, which does not return until the script has closed the sheet.
        script.OnDialog([&](CDialogScript& d) {
            d.Type(c.edit, c.text);
            d.Click(StylusSCR200Geo::kUpdate);
            d.Click(StylusSCR200Geo::kPickUpStaging);
            EXPECT_EQ(d.FocusId(), c.edit);
            EXPECT_EQ(d.Text(c.edit), c.text) << "the shown set stays";
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen()) << "the page keeps the sheet open";
            // OK is refused while the bad text stands, so Cancel is the way out of the modal loop.
            d.Click(IDCANCEL);
        });
        sheet.DoModal();
        EXPECT_TRUE(script.Errors().empty());
        // One box for each refused action: Update, the switch to the other set, and OK.
        ASSERT_EQ(script.MessageBoxes().size(), 3u);
        for (const auto& box : script.MessageBoxes())
            EXPECT_EQ(box.text, "Please enter a number.");
        EXPECT_EQ(ReadBayPoints(2, 1.0), before);
    }
}

TEST_F(RackPagesTest, PlainNumberKeysChooseTheBayOnTheShownPage)
{
    CScriptedDriver script;
    StylusSCR200 page(m_ctx, false);
    CPropertySheet sheet("Rack");
    sheet.AddPage(&page);
    script.OnDialog([&](CDialogScript& d) {
        d.Click(StylusSCR200::kMaintenance);
        // The key goes to the button that has just been clicked, so the page itself must turn a
        // plain digit into a bay choice. Maintenance mode is already on, hence the occupancy
        // change.
        d.TypeChar(StylusSCR200::kMaintenance, '4');
        d.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(page.m_selectedBay, 4);
    // Read after Cancel: closing the sheet this way does not take the occupancy change back.
    EXPECT_TRUE(IsBayOccupied(4));
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(RackPagesTest, TheBayPageExplainsItsButtonsAndBaysInToolTips)
{
    g_optionFlags.SetOption(optionbit::kToolTips);
    // Bay 2 is occupied and bay 1 is not, so the two bay tips must differ. Both settings are made
    // before the page is shown.
    SetBayBit(2, true);
    CScriptedDriver script;
    StylusSCR200 page(m_ctx, false);
    CPropertySheet sheet("Rack");
    sheet.AddPage(&page);
    script.OnDialog([&](CDialogScript& d) {
        const std::pair<UINT, const char*> tips[] = {
            {StylusSCR200::kShowStatus, "To graphically show the status of each Bay, press this button."},
            {StylusSCR200::kMaintenance, "Enter the maintenance mode. No motion is applied to loading/unloading."},
            {StylusSCR200::kProbe, "Click here to manually correct the tip status on the Probe Head."},
            {StylusSCR200::kFirstBay, "This Bay is currently empty."},
            {StylusSCR200::kFirstBay + 1, "This Bay currently has tips assigned to it."}};
        for (const auto& [control, text] : tips) {
            SCOPED_TRACE(text);
            d.Hover(control);
            EXPECT_EQ(d.ShownToolTip(), text);
        }
        // The button is a toggle, and its tip describes what the next press will do.
        d.Click(StylusSCR200::kShowStatus);
        d.Hover(StylusSCR200::kShowStatus);
        EXPECT_EQ(d.ShownToolTip(), "To clear the status of the SCR200 Bays, press this button.");
        d.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(script.Errors().empty());
    // The bit and the option are global, so they are put back for the tests that follow.
    SetBayBit(2, false);
    g_optionFlags.ClearOption(optionbit::kToolTips);
}
