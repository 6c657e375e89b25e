// The results list as a window and its commands: the lines shown in the list window with
// their item data and Windows-1252 marks, the fonts, the context menu of a picked feature,
// and the display commands applied to every picked feature.
#include "results/result_win.h"

#include "controls/data_entry.h"
#include "geometry/coordsys/pcs_frames.h"
#include "kernel/brep.h"
#include "model/attribute_ids.h"
#include "model/cad_model.h"
#include "model/data_array.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/profile_band_hook.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_list_host.h"
#include "results/result_menu.h"
#include "results/result_selection.h"
#include "results/result_test_support.h"
#include "scanning/vp_edit_profile.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

using namespace resulttest;

namespace {

// A frame side with a pick set and counters of what the list asked.
class ScriptedHost : public IResultListHost {
public:
    // The vector is returned by value, so a command keeps working on its own copy even if a test
    // changes picks later.
    std::vector<std::uint32_t> GetPickNames() override { return picks; }
    // Only the request is recorded and the feature is left as it was. A test can therefore run one
    // polyline through several conversions in a row.
    void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand) override
    {
        fits.emplace_back(feature.m_featureNumber, measureCommand);
    }
    bool EditCirclePath(ent_tp& circle) override
    {
        circleEdits.push_back(circle.m_featureNumber);
        // The answer decides what the list does next: true leads to one rebuild and one graphics
        // redraw, false to neither.
        return circleEditTaken;
    }
    bool EditComment(std::string& text, unsigned titleId) override
    {
        // The text is recorded before it may be overwritten, so commentEdits holds what the list
        // offered for editing and not what was typed.
        commentEdits.emplace_back(text, titleId);
        // An empty commentTyped plays Cancel: the caller's text stays untouched and false is
        // returned. An optional is used so that a typed empty text would still differ from Cancel.
        if (!commentTyped)
            return false;
        text = *commentTyped;
        return true;
    }

    // Each pick is a feature id times 10000 plus a sub-element number: 120001 is sub-element 1 of
    // the feature with id 12. Item data of list lines is built from the feature number instead, so
    // the two must not be mixed.
    std::vector<std::uint32_t> picks;
    std::vector<std::pair<int, unsigned>> fits; ///< feature number, measure command
    std::vector<int> circleEdits;              ///< feature numbers given to the circle editor
    bool circleEditTaken = true;
    std::vector<std::pair<std::string, unsigned>> commentEdits; ///< text shown, title
    std::optional<std::string> commentTyped;                    ///< none: Cancel
};

// Shared setup of the tests. The list is wired to a scripted host and fake services but gets no
// window here; a test that needs real list box contents calls CreateWindows, the others use the
// list's own records alone.
class CResultWinTest : public ResultsTestBase {
protected:
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        SetProfileFolder(testsupport::MakeTempDir("result-win"));
        auto host = std::make_unique<ScriptedHost>();
        // The raw pointer has to be taken before the move below, which leaves the local unique_ptr
        // empty. The list owns the host from then on.
        m_host = host.get();
        // The document only points at the fixture's program, so features put in by Add are what
        // the list finds through the document.
        m_document.m_program = &m_program;
        m_list.SetHost(std::move(host), &m_document, &m_window, &m_motion, &m_run);
    }
    void TearDown() override
    {
        // Only tests that called CreateWindows have a frame, so the handle is checked first. The
        // frame goes before the base class takes its own part down.
        if (m_frame.GetSafeHwnd())
            m_frame.DestroyWindow();
        SetProfileFolder("");
        ResultsTestBase::TearDown();
    }

    // Puts a feature into the program under the given id and returns a reference for later checks.
    // The id is what picks are built from (id times 10000); the feature number was already set by
    // MakeFeature and may differ, as in id 11 with number 1.
    ent_tp& Add(std::unique_ptr<ent_tp> f, std::uint32_t id)
    {
        f->SetId(id);
        // The reference is bound before release() empties the pointer. The object itself does not
        // move, so the reference stays good while the program's list holds the feature.
        ent_tp& stored = *f;
        m_program.m_featureList->AddTail(f.release());
        return stored;
    }

    // Builds the frame first because the list is its child, then the fonts. Profile values that
    // the fonts depend on must be written before this call. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void CreateWindows()
    {
        ASSERT_TRUE(m_frame.Create(nullptr, "Results", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 300),
                                   nullptr, 0));
        ASSERT_TRUE(m_list.Create(&m_frame, CRect(0, 0, 880, 260)));
        m_list.CreateFonts();
    }

    MainObject m_program;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    // Not owned: it points into the host held by the list, and is valid only as long as the list
    // keeps that host.
    ScriptedHost* m_host = nullptr;
    CFrameWnd m_frame;
};

TEST_F(CResultWinTest, ShowsItsLinesInTheListWindow)
{
    // This line is added while no window exists. It must be remembered and handed over at
    // creation, which is why it is expected at index 0 further down.
    m_list.AddLine("before the window", 0, 10000);
    CreateWindows();
    EXPECT_EQ(m_list.GetDlgCtrlID(), 7);
    // Marks of the code page: section, bullet, guillemets, degree sign.
    const std::string marked = "\xA7 \x95 \xBB \xAB \x8B +10\xB0 0' 0\"";
    // The text is compared byte for byte below, so each mark has to reach the window as its single
    // Windows-1252 byte without any conversion.
    m_list.AddLine(marked, 0, 20000);
    // The second argument 1 keeps the line out of the window: the count below stays at 2 although
    // three lines were passed in.
    EXPECT_EQ(m_list.AddLine("suppressed", 1, 30000), 1);
    // Together with the qualified CListBox:: calls, this reads what the window control holds.
    // Calling the same names on m_list would ask the list class, which can answer from its own
    // records.
    const CListBox& shown = m_list;
    ASSERT_EQ(shown.CListBox::GetCount(), 2);
    EXPECT_EQ(shown.CListBox::GetText(0), "before the window");
    EXPECT_EQ(shown.CListBox::GetText(1), marked);
    EXPECT_EQ(shown.CListBox::GetItemData(1), 20000u);
    m_list.RemoveAllLines();
    EXPECT_EQ(shown.CListBox::GetCount(), 0);
}

// Runs without a window, so the top index comes from the list's own count: it is the number of
// lines minus 11, and not below 0. Eleven lines give 0, twelve give 1.
TEST_F(CResultWinTest, KeepsTheLastElevenLinesInView)
{
    for (int i = 0; i < 11; ++i)
        m_list.AddLine(Format("line %d", i), 0, 0);
    EXPECT_EQ(m_list.GetTopIndex(), 0);
    m_list.AddLine("line 11", 0, 0);
    EXPECT_EQ(m_list.GetTopIndex(), 1);
}

// Covers the pattern of a rebuild: clear, switch redrawing off, add many lines, switch it on. The
// list must answer correctly during the gap, and the window must end up with the same lines, item
// data and selection.
TEST_F(CResultWinTest, RebuildFillsTheWindowOnceWhenRedrawingComesBack)
{
    CreateWindows();
    const CListBox& shown = m_list;
    m_list.AddLine("kept from before", 0, 0);
    // Empties the window while redrawing is still on, so the zero count checked during the gap
    // shows that none of the new lines got through.
    m_list.RemoveAllLines();
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < 40; ++i)
        m_list.AddLine(Format("line %d", i), 0, i % 2 ? 10000 * i : 0);
    // The selection is made while the window has no lines yet, so it has to be stored and applied
    // after the lines are transferred.
    m_list.SetSel(3, TRUE);
    // While redrawing is off the window is left alone; the list itself answers.
    EXPECT_EQ(shown.CListBox::GetCount(), 0);
    // 40 lines minus the 11 kept in view gives 29.
    EXPECT_EQ(m_list.GetTopIndex(), 29);
    EXPECT_EQ(m_list.GetSelItems(), std::vector<int>{3});
    // This call carries the whole transfer: all 40 lines, their item data and the selection reach
    // the window here.
    m_list.SetRedraw(TRUE);
    ASSERT_EQ(shown.CListBox::GetCount(), 40);
    for (int i : {0, 1, 39}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.CListBox::GetText(i), Format("line %d", i));
        EXPECT_EQ(shown.CListBox::GetItemData(i), static_cast<DWORD_PTR>(i % 2 ? 10000 * i : 0));
    }
    EXPECT_EQ(shown.CListBox::GetSelItems(), std::vector<int>{3});
    // Scrolled once towards line 29, as far as the window lets the last lines fill it.
    const int top = m_list.GetTopIndex();
    // A range is checked instead of one value because the window limits its top index so that the
    // last page stays filled, and that depends on how many lines fit into its height.
    EXPECT_GT(top, 20);
    EXPECT_LE(top, 29);
    // With redrawing on, a line reaches the window at once and the list scrolls with it.
    m_list.AddLine("line 40", 0, 0);
    EXPECT_EQ(shown.CListBox::GetCount(), 41);
    EXPECT_EQ(m_list.GetTopIndex(), top + 1);
}

TEST_F(CResultWinTest, TakesTheDisplayFontSizeFromTheProfile)
{
    // Must come before CreateWindows, because that helper creates the fonts and the size is taken
    // at that moment.
    WriteProfileInt("SYSTEM SETTINGS", "Dspl font size", 150);
    CreateWindows();
    LOGFONT display;
    ASSERT_TRUE(m_list.m_displayFont.GetLogFont(&display));
    EXPECT_EQ(display.lfFaceName, "Courier New");
    // With the numbers put in, 150 * 96 / 720 is 20, so the height is -20. A negative lfHeight
    // asks for the character height, a positive one for the cell height.
    EXPECT_EQ(display.lfHeight, -(150 * 96 / 720)); // 15 points at 96 pixels per inch
    LOGFONT bold;
    ASSERT_TRUE(m_list.m_boldPrintFont.GetLogFont(&bold));
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_EQ(bold.lfItalic, 1);
}

// The two features stay outside the program and are written straight through the builder, so the
// picture depends only on what is set up here.
TEST_F(CResultWinTest, WritesAScreenshotOfTheList)
{
    CreateWindows();
    auto point = MakeFeature(Kind::Point, 1, '6', 1.25);
    point->m_formatFlags = Bitflags::Of({formatbit::kBilateral});
    point->m_printFlags.Select(charbit::kX);
    point->m_spcFlags.Select(charbit::kX);
    // The actual value equals the nominal 1.25, so this line shows no deviation. The angle below
    // is 10.0 against 10.5 with a band of plus and minus 1, a deviation of -0.5 that is still
    // within tolerance.
    AddTolerance(*point, 'X', 1.25, 0.005, -0.005);
    auto angle = MakeFeature(Kind::Angle, 2, 'A', 10.0);
    angle->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kDms});
    AddTolerance(*angle, 'I', 10.5, 1.0, -1.0);
    for (ent_tp* f : {point.get(), angle.get()}) {
        // Cleared before each feature so that the angle does not start with columns filled by the
        // point.
        Builder().ClearResultColumns();
        ShowFeatureLines(Builder(), *f, nullptr, std::string());
    }
    // The two features must produce six lines between them. A mismatch stops the test before a
    // picture of the wrong contents is written.
    ASSERT_EQ(m_list.GetCount(), 6);
    const std::string path = testsupport::OutputDir() + "/results_list_marks.png";
    ASSERT_TRUE(m_list.SaveImage(path));
    // Only the presence of a non-empty file is checked; the picture itself is meant to be looked
    // at and is not compared.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

// Runs a chain of commands on the same features, so the order matters: the unit set by the first
// command decides the precision that a later one returns to. The third circle is not picked and
// shows that commands keep to the picks.
TEST_F(CResultWinTest, AppliesDisplayCommandsToEveryPickedFeature)
{
    ent_tp& first = Add(MakeFeature(Kind::Circle, 1, '2'), 11);
    first.m_geometry.circle.sizeMode = '2';
    ent_tp& second = Add(MakeFeature(Kind::Circle, 2, '2'), 12);
    second.m_geometry.circle.sizeMode = '8';
    ent_tp& other = Add(MakeFeature(Kind::Circle, 3, '2'), 13);
    other.m_geometry.circle.sizeMode = '2';
    m_host->picks = {110000, 120001, 990000}; // the last pick's feature is gone
    // A column other than 0 is chosen first, so that the reset done by the unit command can be
    // seen.
    g_globalData.Display().ChooseToleranceColumn(2);
    // A value that the Metric command must copy into the display precision, and that "#" must find
    // again after precision 5 was set.
    g_metricPrecision[0] = 3;

    m_list.SendMessage(WM_COMMAND, 40155); // Metric
    EXPECT_TRUE(first.m_formatFlags.IsBitSet(0));
    EXPECT_TRUE(second.m_formatFlags.IsBitSet(0));
    EXPECT_FALSE(other.m_formatFlags.IsBitSet(0));
    EXPECT_EQ(g_globalData.Display().ToleranceColumn(), 0);
    EXPECT_EQ(g_globalData.Display().Precision(), 3);
    // One rebuild for the whole command, not one for each pick.
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);

    m_list.SendMessage(WM_COMMAND, 319); // Switch Dia. / Rad.
    // The two circles start in different modes and each goes to its own counterpart: '2' becomes
    // '4' and '8' becomes '6'.
    EXPECT_EQ(first.m_geometry.circle.sizeMode, '4');
    EXPECT_EQ(second.m_geometry.circle.sizeMode, '6');

    m_list.SendMessage(WM_COMMAND, 40176); // precision 5
    EXPECT_EQ(first.GetPrecision(), 5);
    m_list.SendMessage(WM_COMMAND, 40178); // "#": the unit's own precision again
    // The feature is metric since the first command, so its own precision is the 3 stored in
    // g_metricPrecision[0].
    EXPECT_EQ(first.GetPrecision(), 3);

    m_list.SendMessage(WM_COMMAND, 336); // pierce axis of an XY circle
    // The command steps on from the present direction each time, so sending it twice gives two
    // different codes, '6' and then '9'.
    EXPECT_EQ(first.m_directionCode, '6');
    m_list.SendMessage(WM_COMMAND, 336);
    EXPECT_EQ(first.m_directionCode, '9');

    m_host->picks.clear();
    // Earlier commands have already filled the record of rebuilds, so the count is noted and
    // compared instead of being expected to be 0.
    const int rebuilds = static_cast<int>(m_window.m_rebuilds.size());
    m_list.OnResultCommand(40173);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), rebuilds); // nothing picked: nothing to refresh
    // Redrawing must be on again even when the command found nothing to work on; otherwise later
    // lines would not reach the window.
    EXPECT_TRUE(m_list.IsRedrawOn());
    m_host->picks = {110000};
    m_list.OnResultCommand(747); // a command without a refresh of its own
    EXPECT_EQ(first.m_attributes->GetInt(747), 747);
    EXPECT_TRUE(m_list.IsRedrawOn());
}

// The picks are handled in order and the other boundary ends the loop. With 210000 first, the
// plane of subtype 516 stops command 515 before the second plane is looked at.
TEST_F(CResultWinTest, BoundaryPlaneCommandsStopAtTheOtherBoundary)
{
    ent_tp& lower = Add(MakeFeature(Kind::Plane, 1, 'A'), 21);
    lower.m_subtype = 516;
    ent_tp& upper = Add(MakeFeature(Kind::Plane, 2, 'A'), 22);
    upper.m_subtype = 515;
    m_host->picks = {210000, 220000};
    m_list.OnResultCommand(515);
    EXPECT_EQ(lower.m_subtype, 516);
    EXPECT_EQ(upper.m_subtype, 515); // not reached
    // The same plane picked alone is reached, and command 515 turns its subtype 515 into 557. This
    // shows that the earlier result came from the stop and not from the plane itself.
    m_host->picks = {220000};
    m_list.OnResultCommand(515);
    EXPECT_EQ(upper.m_subtype, 557);
}

TEST_F(CResultWinTest, OffersTheItemsOfTheFeatureKind)
{
    auto vectorPoint = MakeFeature(Kind::Point, 1, '6');
    // The creation code makes the difference: the point below is made with the same arguments and
    // without this code, and gets the recall and direction items instead of the profile editor.
    vectorPoint->m_creationCode = 'E';
    ResultMenuFlags flags = ComputeResultMenuFlags(*vectorPoint, 1, false);
    EXPECT_TRUE(flags.editVpProfile);
    EXPECT_FALSE(flags.recallAs3dPoint);
    EXPECT_FALSE(flags.pointDirection);

    auto axisPoint = MakeFeature(Kind::Point, 2, '6');
    flags = ComputeResultMenuFlags(*axisPoint, 1, false);
    EXPECT_TRUE(flags.recallAs3dPoint);
    EXPECT_TRUE(flags.pointDirection); // measured and deletable
    // Only the second argument changes from 1 to 2, and both items that need a single pick
    // disappear.
    flags = ComputeResultMenuFlags(*axisPoint, 2, false);
    EXPECT_FALSE(flags.recallAs3dPoint);
    EXPECT_FALSE(flags.pointDirection);

    auto circle = MakeFeature(Kind::Circle, 3, '2');
    EXPECT_FALSE(ComputeResultMenuFlags(*circle, 1, false).editCirclePath);
    // The third argument alone switches this item: the circle and the count are the same as in the
    // line before.
    EXPECT_TRUE(ComputeResultMenuFlags(*circle, 1, true).editCirclePath);
    EXPECT_TRUE(ComputeResultMenuFlags(*circle, 1, true).diameterArcSwitches);
    EXPECT_FALSE(ComputeResultMenuFlags(*circle, 2, true).diameterArcSwitches);

    // This kind gets the profiler menu in place of the characteristics, so the two flags exclude
    // each other here.
    auto profile = MakeFeature(Kind::PlanarProfileStep, 4, 0);
    flags = ComputeResultMenuFlags(*profile, 1, false);
    EXPECT_TRUE(flags.profilerMenu);
    EXPECT_FALSE(flags.characteristics);
}

// A program step gets its entries from its sub-id, so each row uses the same kind of feature and
// varies only that number. The flags are checked first, then the menu that is built from them.
TEST_F(CResultWinTest, OffersTheEntriesOfTheStep)
{
    struct Case {
        const char* name;
        std::int16_t subId;
        bool characteristics, printException, cadStepView, tolerance, comment;
    };
    // Sub-id 754 differs from 750 and 755 only in the last column: it can be excepted from
    // printing but has no comment to edit.
    const Case cases[] = {
        {"align rotated", 102, true, false, false, false, false},
        {"stylus", 200, true, false, false, false, false},
        {"sphericity result", 304, true, false, false, true, false},
        {"perpendicularity result", 326, true, false, false, true, false},
        {"comment", 750, true, true, false, false, true},
        {"note", 754, true, true, false, false, false},
        {"operator prompt", 755, true, true, false, false, true},
        {"print all filters", 927, true, false, false, false, false},
        {"concise print", 928, false, false, false, false, false},
        {"CAD import", 950, false, false, true, false, false},
        {"use a PCS", 140, false, false, false, false, false},
        {"sub-id no step has", 601, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(Kind::ProgramStep, 5, 0);
        f->m_geometry.step.subId = c.subId;
        const ResultMenuFlags flags = ComputeResultMenuFlags(*f, 1, false);
        EXPECT_EQ(flags.characteristics, c.characteristics);
        EXPECT_EQ(flags.printException, c.printException);
        EXPECT_EQ(flags.cadStepView, c.cadStepView);
        // The menu is loaded again for each row because BuildResultFeatureMenu changes the popup
        // it is given; items dropped for one step would be missing for the next.
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kResultFeatureMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        BuildResultFeatureMenu(*popup, *f, flags, false, false, false);
        // The question here is whether the item exists at all. A greyed item would still count as
        // present, so the state is compared with the value for a missing item.
        EXPECT_EQ(popup->GetMenuState(cmd::kEditTolerance, MF_BYCOMMAND) != kMenuItemMissing, c.tolerance);
        EXPECT_EQ(popup->GetMenuState(cmd::kInsertComment, MF_BYCOMMAND) != kMenuItemMissing, c.comment);
        EXPECT_EQ(popup->GetMenuState(cmd::kTogglePrintException, MF_BYCOMMAND) != kMenuItemMissing,
                  c.printException);
    }
}

// Checks three things for each kind: which items are left in, which ones carry a check mark, and
// that none of the sampled ones is greyed.
TEST_F(CResultWinTest, BuildsTheFeatureMenuWithServedItemsEnabled)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t angleMode;
        unsigned present;
        unsigned absent;
    };
    // The angle rows show that the menu offers the form that is not in use: an angle in mode 684
    // offers 1093, and one in mode 1093 offers 684.
    const Case cases[] = {
        {"angle in projection angles", Kind::Angle, 684, 1093, 684},
        {"angle as theta", Kind::Angle, 1093, 684, 1093},
        {"cylinder", Kind::Cylinder, 0, 319, 40057},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, 5, '5');
        f->m_constructionChoice = c.angleMode;
        // Two known format flags are set, so that one of the two items 40157 and 40156 has to be
        // checked and the other has to stay unchecked.
        f->m_formatFlags = Bitflags::Of({formatbit::kPolar, formatbit::kBilateral});
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kResultFeatureMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        BuildResultFeatureMenu(*popup, *f, ComputeResultMenuFlags(*f, 1, false), false, false, false);
        EXPECT_NE(popup->GetMenuState(c.present, MF_BYCOMMAND), kMenuItemMissing);
        EXPECT_EQ(popup->GetMenuState(c.absent, MF_BYCOMMAND), kMenuItemMissing);
        // Check marks follow the feature's own format.
        EXPECT_TRUE(popup->GetMenuState(40157, MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_FALSE(popup->GetMenuState(40156, MF_BYCOMMAND) & MF_CHECKED);
        // Every command of the menu is served, so none is greyed outside the edit lock.
        EXPECT_FALSE(popup->GetMenuState(40155, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(popup->GetMenuState(432, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(popup->GetMenuState(10080, MF_BYCOMMAND) & MF_GRAYED); // Recall Feature
        EXPECT_FALSE(popup->GetMenuState(345, MF_BYCOMMAND) & MF_GRAYED);
        // No point direction for these kinds.
        EXPECT_EQ(popup->GetMenuState(5406, MF_BYCOMMAND), kMenuItemMissing);
    }
}

// Follows a click from the mouse message to the changed features. The menu belongs to the last
// pick, while the command chosen from it goes to both picks.
TEST_F(CResultWinTest, RightClickRunsTheMenuOfTheLastPick)
{
    CreateWindows();
    ent_tp& first = Add(MakeFeature(Kind::Sphere, 1, '5'), 31);
    ent_tp& last = Add(MakeFeature(Kind::Sphere, 2, '5'), 32);
    m_host->picks = {310000, 320000};
    CScriptedDriver script;
    // The choice is queued before the click because the menu waits for an answer while it is open;
    // there is no chance to script it afterwards.
    script.ChooseMenuCommand(40183); // Deg-Min-Sec
    MSG msg;
    msg.message = WM_RBUTTONDOWN;
    // Mouse messages pack the position with y in the high word and x in the low word, so this is
    // the point x = 30, y = 20.
    msg.lParam = (20 << 16) | 30;
    EXPECT_TRUE(m_list.PreTranslateMessage(&msg));
    // Messages still in the queue are run before the checks, so the chosen command has arrived
    // whether it was sent or posted.
    AfxPumpMessages();
    EXPECT_TRUE(script.Errors().empty());
    // Both fields describe the last pick: 320000 is id 32, and the feature with that id has number
    // 2.
    EXPECT_EQ(m_list.m_chosenFeature, &last);
    EXPECT_EQ(m_list.m_menuFeatureNumber, 2);
    EXPECT_TRUE(first.m_formatFlags.IsBitSet(11));
    EXPECT_TRUE(last.m_formatFlags.IsBitSet(11));
    EXPECT_EQ(m_window.m_profilerCloses, 1);

    // Nothing picked: the feature selection tool instead of a menu.
    m_host->picks.clear();
    m_list.PreTranslateMessage(&msg);
    msg.message = WM_LBUTTONDBLCLK;
    m_list.PreTranslateMessage(&msg);
    // The right click sends 718 and the double click 10012. The order in the vector is the order
    // of the two messages above.
    EXPECT_EQ(m_window.m_sentCommands, (std::vector<unsigned>{718, 10012}));

    // While a run is active the list leaves the clicks alone.
    SetRunning(m_run.context, true);
    // The commands recorded before the run are dropped, so the empty check below speaks only of
    // the click made during the run.
    m_window.m_sentCommands.clear();
    msg.message = WM_RBUTTONDOWN;
    // False means the message was not consumed and goes on to its normal handling.
    EXPECT_FALSE(m_list.PreTranslateMessage(&msg));
    EXPECT_TRUE(m_window.m_sentCommands.empty());
}

// Lines name features by number and picks name them by id. Item data 10000 means feature number 1,
// which has id 41, so the pick is 410000.
TEST_F(CResultWinTest, TurnsSelectedLinesIntoPicksAndBack)
{
    Add(MakeFeature(Kind::Point, 1, '6', 1.0), 41);
    Add(MakeFeature(Kind::Point, 2, '6', 2.0), 42);
    m_list.AddLine("header", 0, 0);
    m_list.AddLine("point 1", 0, 10000);
    m_list.AddLine("X of point 1", 0, 10000);
    // Item data below 10000 belongs to no feature. Like the header with 0, this line is selected
    // below and must not turn into a pick.
    m_list.AddLine("hit listing", 0, 17);
    m_list.AddLine("point 2", 0, 20000);
    for (int i : {0, 2, 3, 4})
        m_list.SetSel(i, TRUE);
    const std::vector<std::uint32_t> picks = PickNamesFromSelection(m_list, &m_program);
    EXPECT_EQ(picks, (std::vector<std::uint32_t>{410000, 420000}));
    SelectPickedLines(m_list, &m_program, picks);
    EXPECT_EQ(m_list.GetSelItems(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(m_list.IsRedrawOn());
}

} // namespace

// Printing the picks is a temporary mode: it is on while the print command runs and off
// afterwards. The checks therefore read the state from inside the command and not only after it.
TEST_F(CResultWinTest, PrintsThePickedFeaturesOnlyThenShowsAllAgain)
{
    Add(MakeFeature(Kind::Circle, 1, '2'), 41);
    Add(MakeFeature(Kind::Circle, 2, '2'), 42);
    Add(MakeFeature(Kind::Circle, 3, '2'), 43);
    m_host->picks = {410000, 410001, 430000}; // two sub-elements of one feature
    // Each flag starts with the opposite of what is expected, so the test also fails if the print
    // command is never sent.
    bool modeAtPrint = false, firstAtPrint = false, secondAtPrint = true, thirdAtPrint = false;
    // Called in the middle of the print, at the only moment when the selected mode and its set of
    // ids can be seen.
    m_window.m_onSendCommand = [&](unsigned id) {
        ASSERT_EQ(id, 57607u);
        modeAtPrint = m_list.m_printSelectedMode;
        firstAtPrint = m_list.IsSelectedForPrint(41);
        secondAtPrint = m_list.IsSelectedForPrint(42);
        thirdAtPrint = m_list.IsSelectedForPrint(43);
    };
    m_list.SendMessage(WM_COMMAND, 432);
    // A single print command for three picks; the repeated feature does not cause another.
    EXPECT_EQ(m_window.m_sentCommands, std::vector<unsigned>{57607});
    EXPECT_TRUE(modeAtPrint);
    EXPECT_TRUE(firstAtPrint);
    EXPECT_FALSE(secondAtPrint);
    EXPECT_TRUE(thirdAtPrint);
    EXPECT_FALSE(m_list.m_printSelectedMode);
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 2); // only the picks for the print, then all again
    EXPECT_EQ(m_window.m_profilerCloses, 1);
}

// The order of steps is what counts: drop the old set, turn the switch on, rebuild so that the set
// is filled, print, turn the switch off, rebuild again. Dropping the set after the rebuild would
// lose feature 2, and not dropping it would print feature 9.
TEST_F(CResultWinTest, PrintsOutOfToleranceItemsFromARefilledSet)
{
    m_list.AddOotFeature(9); // left from an earlier print
    g_globalData.Print().SetOutOfTolOnly(false);
    // Stands in for the real rebuild, which this fake window does not do. It adds a feature only
    // while the switch is on, so the second rebuild leaves the set alone.
    m_window.m_onRebuild = [&] {
        if (g_globalData.Print().OutOfTolOnly())
            m_list.AddOotFeature(2);
    };
    // Again preset to the opposite of the expected values, so a print that never happens cannot
    // pass.
    bool switchAtPrint = false, staleAtPrint = true, freshAtPrint = false;
    m_window.m_onSendCommand = [&](unsigned) {
        switchAtPrint = g_globalData.Print().OutOfTolOnly();
        staleAtPrint = m_list.IsOotFeature(9);
        freshAtPrint = m_list.IsOotFeature(2);
    };
    m_list.SendMessage(WM_COMMAND, 5774);
    EXPECT_EQ(m_window.m_sentCommands, std::vector<unsigned>{57607});
    EXPECT_TRUE(switchAtPrint);
    EXPECT_FALSE(staleAtPrint);
    EXPECT_TRUE(freshAtPrint);
    // The switch was off before the command and has to be off again after it, or later rebuilds
    // would go on filling the set.
    EXPECT_FALSE(g_globalData.Print().OutOfTolOnly());
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 2);
}

// Either reason alone must be enough to refuse, so each row sets one and leaves the other off. The
// refusal is checked on the features and not on the menu, because commands can also arrive without
// it.
TEST_F(CResultWinTest, EditLockAndRunRefuseCommandsThatChangeTheProgram)
{
    struct Case {
        const char* name;
        bool editLock;
        int runState;
        std::uint32_t id;
    };
    const Case cases[] = {{"edit lock", true, 0, 51}, {"run", false, 1, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp& circle = Add(MakeFeature(Kind::Circle, static_cast<int>(c.id), '2'), c.id);
        circle.m_geometry.circle.sizeMode = '2';
        // Noted before the commands are sent, because command 336 would change it.
        const char pierce = circle.m_directionCode;
        m_host->picks = {c.id * 10000};
        m_window.m_rebuilds.clear();
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        SetRunning(m_run.context, c.runState != 0);
        // A hit is added so that converting has something to work on. Without hits that command
        // does nothing anyway, and the check would not show that the lock refused it.
        circle.m_hitList = new CObList;
        circle.m_hitList->AddTail(new hit_tp);
        // Some commands work on the chosen feature and others on the picks. Both are set, so no
        // command is skipped merely for lack of a target.
        m_list.m_chosenFeature = &circle;
        CScriptedDriver script; // a dialog opened would be a script error
        for (unsigned id : {40155u, 319u, 336u, 40176u, 747u, 223u, 750u, 10072u, 752u, 963u})
            m_list.SendMessage(WM_COMMAND, id);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_TRUE(m_host->fits.empty());
        EXPECT_FALSE(circle.m_formatFlags.IsBitSet(0));
        EXPECT_EQ(circle.m_geometry.circle.sizeMode, '2');
        EXPECT_EQ(circle.m_directionCode, pierce);
        // Not even an empty attribute bag may be left behind, although command 747 makes a missing
        // one when it is allowed to run.
        EXPECT_EQ(circle.m_attributes, nullptr);
        EXPECT_EQ(circle.m_printFlags.GetWord(), 0u);
        EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 0);
        // Looking is still allowed.
        m_list.SendMessage(WM_COMMAND, 154);
        ASSERT_NE(circle.m_attributes, nullptr);
        // The missing bag is made here, so command 154 does write to the feature; it is still let
        // through under both the lock and the run.
        EXPECT_EQ(circle.m_attributes->GetInt(154), 1);
        g_optionFlags.ClearOption(optionbit::kEditLock);
        SetRunning(m_run.context, false);
    }
}

TEST_F(CResultWinTest, EditLockGreysTheChangingItemsOfTheMenu)
{
    auto f = MakeFeature(Kind::Circle, 1, '2');
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kResultFeatureMenu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    BuildResultFeatureMenu(*popup, *f, ComputeResultMenuFlags(*f, 1, false), false, false, false);
    // Works on the finished popup, so it has to follow BuildResultFeatureMenu. It only changes how
    // the items look; refusing the commands themselves is covered by the previous test.
    GreyChangingResultCommands(*popup);
    // Nested items too: Metric sits in "Feature Characteristics".
    for (unsigned id : {40001u, 40040u, 10178u, 319u, 40155u, 40176u, 10080u}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
    }
    // The two print commands and 154 stay usable. 154 is also the command that the previous test
    // lets through under the lock.
    for (unsigned id : {432u, 5774u, 154u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
    }
}

// Widening needs both options. The first move clears the narrow one, so the second finds nothing
// to do, and the windows are not arranged again with each mouse move.
TEST_F(CResultWinTest, MouseMoveWidensTheNarrowListOnce)
{
    g_optionFlags.SetOption(optionbit::kQuickZooms);
    g_optionFlags.SetOption(optionbit::kNarrowResults);
    m_list.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kNarrowResults));
    EXPECT_EQ(m_window.m_arrangements, 1);
    EXPECT_EQ(m_window.m_graphicsRedraws, 1);
    m_list.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(m_window.m_arrangements, 1);
    // Without quick zooms the narrow list stays narrow.
    g_optionFlags.ClearOption(optionbit::kQuickZooms);
    g_optionFlags.SetOption(optionbit::kNarrowResults);
    m_list.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kNarrowResults));
    EXPECT_EQ(m_window.m_arrangements, 1);
}

// Each pick toggles from its own state and not from a common one. The two circles start out
// different and therefore stay opposite in each round.
TEST_F(CResultWinTest, ArcFullCircleSwitchTogglesEveryPickThenRefreshes)
{
    ent_tp& bare = Add(MakeFeature(Kind::Circle, 1, '2'), 61);
    ent_tp& other = Add(MakeFeature(Kind::Circle, 2, '2'), 62);
    // Gives this circle the state that the bare one reaches only after its first toggle, so the
    // first command moves it to 10054.
    Attributes(other).SetInt(747, 747);
    m_host->picks = {610000, 620000};
    const int expectedBare[] = {747, 10054, 747};
    const int expectedOther[] = {10054, 747, 10054};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        m_list.SendMessage(WM_COMMAND, 747);
        ASSERT_NE(bare.m_attributes, nullptr); // the bag is made when missing
        EXPECT_EQ(bare.m_attributes->GetInt(747), expectedBare[round]);
        EXPECT_EQ(other.m_attributes->GetInt(747), expectedOther[round]);
    }
    // One rebuild, one redraw and one closing of the profiler for each command, although each
    // command has two picks.
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 3);
    EXPECT_EQ(m_window.m_graphicsRedraws, 3);
    EXPECT_EQ(m_window.m_profilerCloses, 3);
}

// Runs the same command with several points and with one. Several points share the band only,
// while a single point also takes nominals from the dialog.
TEST_F(CResultWinTest, VectorPointProfileSetsTheBandOfEveryPick)
{
    CreateWindows();
    g_globalData.Display().SetPrecision(4);
    std::vector<ent_tp*> points;
    for (int i = 0; i < 3; ++i) {
        // The X value is 1.0 + i, so feature number 2 has X = 2.0; the single-point dialog below
        // has to show that number.
        ent_tp& p = Add(MakeFeature(Kind::Point, i + 1, '5', 1.0 + i, 2.0, 3.0), static_cast<std::uint32_t>(71 + i));
        p.m_creationCode = 'E';
        points.push_back(&p);
    }
    // Only the chosen point has a band. It is what the dialog must show at first, even though it
    // then applies to all the picks.
    AddTolerance(*points[0], 'G', 0.0, 0.002, -0.002);
    m_list.m_chosenFeature = points[0];
    // 720000 and 720001 belong to the same point, so these four picks stand for three features.
    m_host->picks = {710000, 720000, 720001, 730000};
    CScriptedDriver script;
    script.OnDialog(CVPEditProfile::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CVPEditProfile::kNumber), "Various");
        // The band is shown with one decimal more than the display precision: precision 4 gives
        // five places here, while the actual value further down has four.
        EXPECT_EQ(d.Text(CVPEditProfile::kPlus), "0.00200");
        EXPECT_FALSE(d.IsEnabled(CVPEditProfile::kNominal[0]));
        EXPECT_EQ(d.Text(CVPEditProfile::kActual[0]), "");
        d.Type(CVPEditProfile::kPlus, "0.05");
        // Typing a plus value fills in the mirrored minus value. The minus can still be changed on
        // its own afterwards, as the -0.04 below shows.
        EXPECT_EQ(d.Text(CVPEditProfile::kMinus), "-0.05000");
        d.Type(CVPEditProfile::kMinus, "");
        d.Click(IDOK); // no minus: stays open
        EXPECT_TRUE(d.IsOpen());
        d.Type(CVPEditProfile::kMinus, "-0.04");
        d.Click(IDOK);
    });
    m_list.SendMessage(WM_COMMAND, 750);
    EXPECT_TRUE(script.Errors().empty());
    for (ent_tp* p : points) {
        SCOPED_TRACE(p->m_featureNumber);
        // Index 9 reads the band that was added above under the letter 'G'.
        EXPECT_DOUBLE_EQ(p->GetTolPlus(9), 0.05);
        EXPECT_DOUBLE_EQ(p->GetTolMinus(9), -0.04);
        EXPECT_FALSE(p->HasTolerance(0)); // the nominals of several points stay
    }
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 1);

    // One point: its nominals too; Cancel still clears and rebuilds.
    m_host->picks = {720000};
    script.OnDialog(CVPEditProfile::IDD, [](CDialogScript& d) {
        // The fields now follow the single pick: id 72 is feature number 2.
        EXPECT_EQ(d.Text(CVPEditProfile::kNumber), "2");
        EXPECT_TRUE(d.IsEnabled(CVPEditProfile::kNominal[0]));
        EXPECT_EQ(d.Text(CVPEditProfile::kActual[0]), "2.0000");
        d.Type(CVPEditProfile::kNominal[0], "2.1");
        d.Type(CVPEditProfile::kNominal[1], "2.2");
        d.Type(CVPEditProfile::kNominal[2], "2.3");
        d.Click(IDOK);
    });
    // Scripted dialogs are used up in the order they were queued, so the OK above answers the
    // first command and this Cancel the second.
    script.OnDialog(CVPEditProfile::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    m_list.SendMessage(WM_COMMAND, 750);
    EXPECT_DOUBLE_EQ(points[1]->GetTolNominal(0), 2.1);
    EXPECT_DOUBLE_EQ(points[1]->GetTolNominal(2), 2.3);
    // Only the nominal of X was given by the dialog; its band stays at zero because the dialog's
    // band belongs to index 9.
    EXPECT_DOUBLE_EQ(points[1]->GetTolPlus(0), 0.0);
    m_list.SendMessage(WM_COMMAND, 750);
    // One rebuild from the group of points, one from the OK and one from the Cancel.
    EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), 3);
    EXPECT_TRUE(script.Errors().empty());
}

// The dialog's button decides which measure command goes to the host along with the feature. The
// fitting itself is the host's work and is not checked here.
TEST_F(CResultWinTest, ConvertToFeatureFitsTheChosenKindThroughTheHits)
{
    CreateWindows();
    ent_tp& polyline = Add(MakeFeature(Kind::Line, 4, '2'), 81);
    polyline.m_subtype = 521;
    ent_tp& empty = Add(MakeFeature(Kind::Line, 5, '2'), 82);
    polyline.m_hitList = new CObList;
    polyline.m_hitList->AddTail(new hit_tp);
    CScriptedDriver script;
    struct Case { const char* name; UINT button; unsigned measure; };
    // Button 2203 is left out on purpose of this table: the plane is not a request that can be
    // read from the host's record here, and it has a test of its own below.
    const Case cases[] = {{"circle", 2202, 10054}, {"line", 2201, 10052}, {"cylinder", 2204, 10060},
                          {"cone", 2205, 10062}, {"sphere", 2206, 10058}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each kind so that the comparison below sees exactly one request.
        m_host->fits.clear();
        m_list.m_chosenFeature = &polyline;
        script.OnDialog(165, [&c](CDialogScript& d) { d.Click(c.button); });
        m_list.SendMessage(WM_COMMAND, 10072);
        // The host is identified by feature number, here 4, and not by the id 81.
        EXPECT_EQ(m_host->fits, (std::vector<std::pair<int, unsigned>>{{4, c.measure}}));
    }
    // Realtime SPC opens the statistics program through the main window.
    m_list.SendMessage(WM_COMMAND, 345);
    // 1186 is the only command recorded, which also shows that the five conversions before it went
    // to the host and not to the main window.
    EXPECT_EQ(m_window.m_sentCommands, (std::vector<unsigned>{1186}));
    // A feature without hits changes nothing; the dialog's Cancel neither.
    m_host->fits.clear();
    m_list.m_chosenFeature = &empty;
    // No dialog is queued for this command, so opening one for the feature without hits would show
    // up in the script errors at the end.
    m_list.SendMessage(WM_COMMAND, 752);
    m_list.m_chosenFeature = &polyline;
    script.OnDialog(165, [](CDialogScript& d) { d.Click(IDCANCEL); });
    m_list.SendMessage(WM_COMMAND, 10072);
    EXPECT_TRUE(m_host->fits.empty());
    EXPECT_TRUE(script.Errors().empty());
}

// Choosing the plane changes the polyline itself: its kind becomes Plane, and the normal and point
// come from its hits.
TEST_F(CResultWinTest, ConvertToFeaturePlaneGivesAScannedPolylineTheFittedPlane)
{
    CreateWindows();
    ent_tp& polyline = Add(MakeFeature(Kind::Line, 6, '2'), 91);
    polyline.m_subtype = 521;
    polyline.m_creationCode = 'S';
    polyline.m_hitList = new CObList;
    // A tilted patch: z = 0.5 + 0.1 x.
    for (const auto& p : {std::array<double, 3>{0, 0, 0.5}, {2, 0, 0.7}, {0, 2, 0.5}, {2, 2, 0.7}, {1, 1, 0.6}}) {
        // The hits lie exactly on the plane, for example x = 2 gives 0.5 + 0.2 = 0.7, so the fit
        // can be checked against exact values with a very small tolerance.
        auto* hit = new hit_tp;
        std::copy(p.begin(), p.end(), hit->m_position);
        polyline.m_hitList->AddTail(hit);
    }
    CScriptedDriver script;
    m_list.m_chosenFeature = &polyline;
    script.OnDialog(165, [](CDialogScript& d) { d.Click(2203); });
    m_list.SendMessage(WM_COMMAND, 10072);
    EXPECT_TRUE(script.Errors().empty());
    // This has to stop the test on failure, since the plane geometry read below only means
    // something once the kind is Plane.
    ASSERT_EQ(polyline.m_kind, Kind::Plane);
    const double* n = polyline.m_geometry.plane.normal;
    // Written as 0.1 x - z + 0.5 = 0, the plane has the normal (-0.1, 0, 1) up to its sign. Its
    // length is the root of 0.01 + 1 = 1.01. The sign is checked too: the normal must point
    // towards positive z.
    const double expected[3] = {-0.1 / std::sqrt(1.01), 0.0, 1.0 / std::sqrt(1.01)};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(n[i], expected[i], 1e-9) << i;
    // The plane passes through the hits.
    const double* p = polyline.m_geometry.plane.point;
    // The vector from the plane's point to (1, 1, 0.6) must be at right angles to the normal. That
    // place is the fifth hit and also the mean of all five, so the test does not depend on which
    // point of the plane is stored.
    EXPECT_NEAR((0.6 - p[2]) * n[2] + (1.0 - p[0]) * n[0] + (1.0 - p[1]) * n[1], 0.0, 1e-9);
}

TEST_F(CResultWinTest, EditCircleMeasurementOpensTheEditorOnTheChosenCircle)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        bool taken;
        bool locked;
        size_t edits;
        int refreshes;
    };
    // The last two rows let the editor answer OK, so their zero refreshes come from the kind and
    // from the lock and not from a cancelled edit.
    const Case cases[] = {
        {"OK refreshes the list and the graphics", Kind::Circle, true, false, 1, 1},
        {"Cancel changes nothing", Kind::Circle, false, false, 1, 0},
        {"not a circle", Kind::Line, true, false, 0, 0},
        {"edit lock", Kind::Circle, true, true, 0, 0},
    };
    std::uint32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        // Id and feature number are made equal here, so the number recorded by the host can be
        // compared with id directly.
        ent_tp& feature = Add(MakeFeature(c.kind, static_cast<int>(id), '2'), id);
        m_host->picks = {id * 10000};
        m_host->circleEdits.clear();
        m_host->circleEditTaken = c.taken;
        m_window.m_rebuilds.clear();
        m_window.m_graphicsRedraws = 0;
        g_optionFlags.SetOption(optionbit::kEditLock, c.locked);
        m_list.m_chosenFeature = &feature;
        m_list.SendMessage(WM_COMMAND, cmd::kEditCircleMeasurementPoints);
        // Stops the test when the count is wrong, because the first element is read next.
        ASSERT_EQ(m_host->circleEdits.size(), c.edits);
        if (c.edits) {
            EXPECT_EQ(m_host->circleEdits[0], static_cast<int>(id));
        }
        EXPECT_EQ(static_cast<int>(m_window.m_rebuilds.size()), c.refreshes);
        EXPECT_EQ(m_window.m_graphicsRedraws, c.refreshes);
        g_optionFlags.ClearOption(optionbit::kEditLock);
    }
}

// Shows which features are asked for a count, from which minimum, and what becomes of the answer.
// The creation code matters as much as the kind: 'M' for required hits and 'F' for fitted
// features, while a circle with 'C' is not asked.
TEST_F(CResultWinTest, RequiredHitsAndFitCountsAreEnteredFromTheirMinimum)
{
    struct Case {
        const char* name;
        unsigned command;
        std::int16_t kind;
        char creation;
        const char* typed; ///< null: Cancel; "": no dialog expected
        const char* minimum;
        std::int16_t expected;
    };
    // The minimum depends on the command as well as the kind: a plane needs 4 hits but 3 fitted
    // features, a sphere 5 hits but 4 fitted features.
    const Case cases[] = {
        {"hits of a measured circle", cmd::kChangeRequiredHits, Kind::Circle, 'M', "8", "3", 8},
        {"hits of a measured cone", cmd::kChangeRequiredHits, Kind::Cone, 'M', "9", "7", 9},
        {"below the minimum is held to it", cmd::kChangeRequiredHits, Kind::Plane, 'M', "2", "4", 5},
        {"hits cancelled", cmd::kChangeRequiredHits, Kind::Sphere, 'M', nullptr, "5", 5},
        {"a constructed circle is not asked", cmd::kChangeRequiredHits, Kind::Circle, 'C', "", "", 5},
        {"a distance is not asked", cmd::kChangeRequiredHits, Kind::Distance, 'M', "", "", 5},
        {"features of a fitted sphere", cmd::kEditFitFeature, Kind::Sphere, 'F', "6", "4", 6},
        {"features of a fitted plane", cmd::kEditFitFeature, Kind::Plane, 'F', "12", "3", 12},
        {"an angle has no fit count", cmd::kEditFitFeature, Kind::Angle, 'F', "", "", 5},
    };
    std::uint32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        ent_tp& f = Add(MakeFeature(c.kind, static_cast<int>(id), '2'), id);
        f.m_creationCode = c.creation;
        // The starting count serves two checks: the dialog must offer it as the present entry, and
        // it must still be there after Cancel or when no dialog opens.
        f.m_hitCount = 5;
        m_host->picks = {id * 10000};
        m_list.m_chosenFeature = &f;
        CScriptedDriver script;
        int dialogs = 0;
        // The pointer is tested before it is read, because null stands for Cancel. Only an empty
        // string means that no dialog may open.
        if (c.typed && *c.typed == '\0') {
            // Any dialog would be a script error.
        } else {
            script.OnDialog(CDataEntry::IDD, [&](CDialogScript& d) {
                ++dialogs;
                EXPECT_EQ(d.Text(CDataEntry::kMinimum), c.minimum);
                // 32767 is the largest value of a signed 16-bit number.
                EXPECT_EQ(d.Text(CDataEntry::kMaximum), "32767");
                EXPECT_EQ(d.Text(CDataEntry::kEntry), "5");
                if (!c.typed) {
                    d.Click(IDCANCEL);
                    return;
                }
                // In the plane row "2" is below the minimum 4, so OK leaves the dialog open and
                // the entry is then replaced by 5. The other typed values are accepted at once.
                d.Type(CDataEntry::kEntry, c.typed);
                d.Click(IDOK);
                if (d.IsOpen()) // below the minimum: the entry stays open until it is within
                {
                    d.Type(CDataEntry::kEntry, "5");
                    d.Click(IDOK);
                }
            });
        }
        m_list.SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(script.Errors().empty());
        // Counted separately because a dialog that is queued but never opened would otherwise have
        // none of its checks run.
        EXPECT_EQ(dialogs, c.typed && *c.typed == '\0' ? 0 : 1);
        EXPECT_EQ(f.m_hitCount, c.expected);
    }
}

// The stored ball centre is kept, and the touched point is worked out again from it, one tip
// radius along the new direction. Repeated changes therefore start from the same centre and do not
// add up.
TEST_F(CResultWinTest, PointDirectionCompensatesTheBallCentreAlongTheNewAxis)
{
    ResetPcsTable(Pcs(), false);
    auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
    // Diameter 0.2 means a radius of 0.1, which is the shift seen in each row of the table.
    tip->m_diameter = 0.2;
    g_stylusDb.ReplaceTip(tip);
    struct Case {
        const char* name;
        unsigned command;
        char code;
        double expected[3];
    };
    // From the centre (1, 2, 3), + X gives 1.0 + 0.1 = 1.1 and - X gives 1.0 - 0.1 = 0.9; the
    // other two coordinates stay as they are.
    const Case cases[] = {
        {"+ X", cmd::kPointDirectionPlusX, '6', {1.1, 2.0, 3.0}},
        {"- X", cmd::kPointDirectionMinusX, '4', {0.9, 2.0, 3.0}},
        {"+ Y", cmd::kPointDirectionPlusY, '9', {1.0, 2.1, 3.0}},
        {"- Y", cmd::kPointDirectionMinusY, '1', {1.0, 1.9, 3.0}},
        {"+ Z", cmd::kPointDirectionPlusZ, '8', {1.0, 2.0, 3.1}},
        {"-Z", cmd::kPointDirectionMinusZ, '2', {1.0, 2.0, 2.9}},
    };
    std::uint32_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        ent_tp& point = Add(MakeFeature(Kind::Point, static_cast<int>(id), '8'), id);
        // Links the point to the tip with number 1 made above, from which the radius is taken.
        point.m_probeNumber = 1;
        const double centre[3] = {1.0, 2.0, 3.0};
        // The centre goes into position2. The command must read it there and write its result to
        // position.
        std::copy(centre, centre + 3, point.m_geometry.point.position2);
        point.m_hitList = new CObList;
        auto* first = new hit_tp;
        first->m_approachCode = '8';
        auto* last = new hit_tp;
        // Both hits start with '8', which is also the code for + Z. The other five rows are the
        // ones that show that only the last hit changes.
        last->m_approachCode = '8';
        point.m_hitList->AddTail(first);
        point.m_hitList->AddTail(last);
        m_host->picks = {id * 10000};
        m_list.m_chosenFeature = &point;
        m_window.m_rebuilds.clear();
        m_list.SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(point.m_planeCode, c.code);
        EXPECT_EQ(last->m_approachCode, c.code);
        EXPECT_EQ(first->m_approachCode, '8');
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(point.m_geometry.point.position[i], c.expected[i], 1e-12) << i;
            EXPECT_NEAR(point.m_location[i], c.expected[i], 1e-12) << i; // PCS 0 is the machine's
            EXPECT_DOUBLE_EQ(point.m_geometry.point.position2[i], centre[i]) << i;
        }
        EXPECT_EQ(m_window.m_rebuilds.size(), 1u);
    }
}

// These commands are passed on to the main window, which asks the list for the feature concerned.
// The context number must be set while the command runs and back at 0 afterwards, or a later
// command would act on an old feature.
TEST_F(CResultWinTest, FrameCommandsOfTheMenuCarryTheirFeatureNumber)
{
    ent_tp& first = Add(MakeFeature(Kind::Circle, 3, '2'), 41);
    ent_tp& second = Add(MakeFeature(Kind::Cone, 4, '2'), 42);
    std::vector<std::pair<unsigned, int>> seen; ///< command, context number while it runs
    // Reads the number from inside the command, since it is gone once SendMessage returns.
    m_window.m_onSendCommand = [&](unsigned id) { seen.emplace_back(id, m_list.GetContextFeatureNumber()); };
    struct Case {
        const char* name;
        unsigned command;
        std::vector<std::pair<unsigned, int>> expected;
    };
    // The two recall commands go through the picks, one command for each feature: 410000 and
    // 410001 are both number 3 and give a single entry. The others go only to the chosen feature,
    // number 4.
    const Case cases[] = {
        {"recall each pick once", cmd::kRecallFeature, {{10080, 3}, {10080, 4}}},
        {"recall as 3-D points", cmd::kRecallAs3dPoint, {{560, 3}, {560, 4}}},
        {"(un)delete the menu's feature", cmd::kUndeleteFeature, {{10118, 4}}},
        {"motion points of the chosen feature", cmd::kEditMotionPoints, {{40019, 4}}},
        {"cone offset", cmd::kConeOffset, {{40181, 4}}},
        {"cone diameter", cmd::kConeDiameter, {{40182, 4}}},
        {"feature averaging", cmd::kConfigureFeatureAveraging, {{780, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host->picks = {410000, 410001, 420000};
        m_list.m_chosenFeature = &second;
        // Kept in step with the chosen feature, as after a real right click, since a command may
        // take its target from either field.
        m_list.m_menuFeatureNumber = second.m_featureNumber;
        seen.clear();
        m_list.SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(m_list.GetContextFeatureNumber(), 0) << "only while the command runs";
    }
    (void)first;

    // Under the edit lock none of them reaches the main window.
    g_optionFlags.SetOption(optionbit::kEditLock);
    seen.clear();
    for (const Case& c : cases)
        m_list.SendMessage(WM_COMMAND, c.command);
    EXPECT_TRUE(seen.empty());
    g_optionFlags.ClearOption(optionbit::kEditLock);
}

// The first round cancels and the second accepts, on the same step, so the check for an unchanged
// text also sets the start of the second round.
TEST_F(CResultWinTest, EditCommentChangesTheStepTextUnlessCancelled)
{
    ent_tp& step = Add(MakeFeature(Kind::ProgramStep, 0, 0), 51);
    step.m_geometry.step.subId = 750;
    std::snprintf(step.m_geometry.step.text, sizeof step.m_geometry.step.text, "%s", "first text");
    m_host->picks = {510000};
    m_list.m_chosenFeature = &step;

    m_host->commentTyped.reset();
    m_list.SendMessage(WM_COMMAND, cmd::kInsertComment);
    ASSERT_EQ(m_host->commentEdits.size(), 1u);
    // The editor must be given the present text of the step and the title id 1570.
    EXPECT_EQ(m_host->commentEdits[0], std::make_pair(std::string("first text"), 1570u));
    EXPECT_STREQ(step.m_geometry.step.text, "first text");
    EXPECT_TRUE(m_window.m_rebuilds.empty());

    // A text longer than a step keeps is cut to what it keeps.
    m_host->commentTyped = std::string(100, 'x');
    m_list.SendMessage(WM_COMMAND, cmd::kInsertComment);
    // Of the 100 characters typed, 80 are kept and the text still ends properly, since it is read
    // back as a string.
    EXPECT_EQ(std::string(step.m_geometry.step.text), std::string(80, 'x'));
    EXPECT_EQ(m_window.m_rebuilds.size(), 1u);
}

namespace {
// A file-level flag is needed because the editor is set as a plain function pointer, which cannot
// carry captured variables.
bool g_bandEdited = false;
// Plays a user who changes one switch and presses OK. Flipping the value makes a real change
// whatever the setting was before.
bool ScriptedBandEditor(ProfileBandSettings& settings)
{
    g_bandEdited = true;
    settings.displayAnalysis = !settings.displayAnalysis;
    return true;
}
} // namespace

TEST_F(CResultWinTest, BuildVectorsEditsTheCloudSwitchesOnlyWithACadModel)
{
    // The band editor is shared by the whole program, so the previous one is kept and put back at
    // the end for the tests that follow.
    const ProfileBandEditor previous = SetProfileBandEditor(&ScriptedBandEditor);
    ent_tp& cloud = Add(MakeFeature(Kind::PointCloud, 6, '5'), 61);
    m_host->picks = {610000};
    m_list.m_chosenFeature = &cloud;

    g_bandEdited = false;
    m_list.SendMessage(WM_COMMAND, cmd::kBuildVectors);
    EXPECT_FALSE(g_bandEdited) << "no CAD model: nothing to build vectors against";

    auto model = IwBrep::CreateEmpty();
    // Only a raw pointer is handed over, and the local variable still owns the model. It must
    // therefore be reset to null below, before model goes out of scope.
    SetCadModel(model.get());
    m_list.SendMessage(WM_COMMAND, cmd::kBuildVectors);
    EXPECT_TRUE(g_bandEdited);
    // The bag is checked first because a feature may have none; reading through it directly could
    // then crash the test.
    EXPECT_TRUE(cloud.m_attributes && cloud.m_attributes->HasId(attr::kBuildVectors));
    EXPECT_EQ(m_window.m_graphicsRefreshes, 1) << "the cloud is drawn again with its whiskers";
    EXPECT_FALSE(m_window.m_rebuilds.empty());
    SetCadModel(nullptr);
    SetProfileBandEditor(previous);
}
