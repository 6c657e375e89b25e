// The graphic window's commands and mouse through a scripted host, and CAD entities
// picked beside features.
#include "graphics/graphics_manager.h"
#include "graphics/graphics_test_support.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the same scene: one point feature at the origin, pickable as
// FeaturePick(1), in a window of 200 x 150 pixels. The host and the services are fakes whose
// public fields the tests read and set.
class GraphicsCommandsTest : public ::testing::Test {
protected:
    // The point must be in the program before RefreshGraphics, which compiles the lists that
    // drawing and picking work from.
    void SetUp() override
    {
        ent_tp& point = host.Add(Kind::Point);
        Vec3{0, 0, 0}.ToArray(point.m_geometry.point.position);
        graphics.OnCreate();
        graphics.OnSize(200, 150);
        graphics.SetViewMode(0, 1); // the profile may hold another test's mode
        graphics.RefreshGraphics();
    }
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    // Declared after the fakes because it keeps references to them: members are built in this
    // order and destroyed in reverse, so the manager goes first.
    GraphicsManager graphics{host, window, dialogs, measured, run};
};

// The first move narrows the list and has the panes laid out; the second finds the narrow option
// already set, so the count stays at 1.
TEST_F(GraphicsCommandsTest, QuickZoomsNarrowTheResultsListOnceTheMouseMovesIn)
{
    struct Case {
        const char* name;
        bool quickZooms;
        int arrangements;
    };
    const Case cases[] = {{"quick zooms off", false, 0}, {"quick zooms on", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the count and the narrow option are put back by hand
        // before each.
        window.m_arrangements = 0;
        g_optionFlags.SetOption(optionbit::kQuickZooms, c.quickZooms);
        g_optionFlags.ClearOption(optionbit::kNarrowResults);
        graphics.OnMouseMove({}, 50, 50);
        graphics.OnMouseMove({}, 60, 55);
        EXPECT_EQ(g_optionFlags.IsBitSet(optionbit::kNarrowResults), c.quickZooms);
        EXPECT_EQ(window.m_arrangements, c.arrangements) << "the main window lays out its panes once";
    }
    // The option flags are global and outlive the fixture; left set, they would change the mouse
    // moves of later tests.
    g_optionFlags.ClearOption(optionbit::kQuickZooms);
    g_optionFlags.ClearOption(optionbit::kNarrowResults);
}

// Each command sets the chord factor and the angle tolerance together. The glyph resolution
// follows from the chord factor: 5 lies below 10 and gives High, 20 lies above and gives Low,
// exactly 10 gives Medium.
TEST_F(GraphicsCommandsTest, ResolutionCommands)
{
    struct Case { const char* name; unsigned command; double factor, angle; GlyphResolution glyphs; };
    const Case cases[] = {
        {"low", cmd::kResolutionLow, 20, 36, GlyphResolution::Low},
        {"high", cmd::kResolutionHigh, 5, 2, GlyphResolution::High},
        {"medium", cmd::kResolutionMedium, 10, 24, GlyphResolution::Medium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(graphics.ExecuteCommand(c.command));
        EXPECT_EQ(graphics.GetChordFactor(), c.factor);
        EXPECT_EQ(graphics.GetAngleTolerance(), c.angle);
        EXPECT_EQ(graphics.GetGlyphResolution(), c.glyphs);
    }
    // Command 953 must be handled too, and the values then read 10 and 24 as for medium.
    EXPECT_TRUE(graphics.ExecuteCommand(953));
    EXPECT_EQ(graphics.GetChordFactor(), 10.0);
    EXPECT_EQ(graphics.GetAngleTolerance(), 24.0);
}

// The scripted dialog has no value queued for the first prompt, which counts as a cancel; the
// second prompt takes the 7.5 pushed before it.
TEST_F(GraphicsCommandsTest, CustomResolutionAsksAndCancelKeepsTheValue)
{
    graphics.ExecuteCommand(cmd::kCustomResolution);
    // Asserted, not expected, because the next line indexes the first entry.
    ASSERT_EQ(dialogs.m_valueAsks.size(), 1u);
    EXPECT_EQ(dialogs.m_valueAsks[0].messageId, 950u);
    EXPECT_EQ(graphics.GetChordFactor(), 10.0) << "cancelled";
    dialogs.m_values.push_back(7.5);
    graphics.ExecuteCommand(cmd::kCustomResolution);
    EXPECT_EQ(graphics.GetChordFactor(), 7.5);
    // 7.5 is below the medium factor of 10, so a custom value also moves the glyphs to High.
    EXPECT_EQ(graphics.GetGlyphResolution(), GlyphResolution::High);
}

// The range is 0 to 16: -3 becomes 0, 20 becomes 16 and 7 passes unchanged. The profile must hold
// the clamped number, not the one passed in.
TEST_F(GraphicsCommandsTest, CrossHatchIsClamped)
{
    struct Case { int in, stored; };
    for (const Case c : {Case{-3, 0}, Case{20, 16}, Case{7, 7}}) {
        SCOPED_TRACE(c.in);
        graphics.SetCrossHatch(c.in);
        EXPECT_EQ(graphics.GetCrossHatch(), c.stored);
        // The default of -1 lies outside the range, so a missing entry cannot pass for a stored 0.
        EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Cross Hatch", -1), c.stored);
    }
}

// The first command starts the timer at 50 ms, a tick turns the view by 2 degrees about z and asks
// for the next tick after 75 ms, and the second command stops the timer with 0.
TEST_F(GraphicsCommandsTest, AutoRotateTogglesTheTimerAndKeepsTheAngle)
{
    graphics.ExecuteCommand(cmd::kAutoRotate);
    EXPECT_EQ(host.timer, 50);
    EXPECT_TRUE(graphics.IsCommandChecked(cmd::kAutoRotate));
    graphics.OnTimer();
    EXPECT_EQ(host.timer, 75) << "re-armed after each tick";
    EXPECT_EQ(graphics.View().angles[2], 2.0);
    graphics.ExecuteCommand(cmd::kAutoRotate);
    EXPECT_EQ(host.timer, 0);
    // Stopping leaves the view where the last tick put it.
    EXPECT_EQ(graphics.View().angles[2], 2.0);
}

// The first command shows its prompt in the status pane; the second leaves the mode and puts back
// the count of selected items, here 0.
TEST_F(GraphicsCommandsTest, DynamicViewTwiceRestoresTheSelectionText)
{
    graphics.ExecuteCommand(cmd::kCustomView);
    EXPECT_EQ(host.status, LoadString(202));
    EXPECT_TRUE(graphics.IsCommandChecked(cmd::kCustomView));
    graphics.ExecuteCommand(cmd::kCustomView);
    EXPECT_EQ(host.status, Format(LoadString(737).c_str(), 0));
    EXPECT_FALSE(graphics.IsCommandChecked(cmd::kCustomView));
}

// The mode ends with the button release, so a second drag needs the command again.
TEST_F(GraphicsCommandsTest, RotateDragLastsOneDrag)
{
    graphics.ExecuteCommand(cmd::kCustomView);
    graphics.OnLButtonDown({true}, 100, 75);
    graphics.OnMouseMove({true}, 100, 115);
    // The drag goes 40 pixels down in a window 150 high: 40 / 150 * 375 = 100 degrees about x. The
    // unchanged x position adds nothing to this angle.
    EXPECT_NEAR(graphics.View().angles[0], 40.0 / 150.0 * 375.0, 1e-9);
    graphics.OnLButtonUp({}, 100, 115);
    EXPECT_FALSE(graphics.IsCommandChecked(cmd::kCustomView));
    graphics.ExecuteCommand(cmd::kResetToLastView);
    EXPECT_EQ(graphics.View().angles[0], 0.0) << "the drag stored the last view";
}

// The clicks span 50 x 50 pixels. That is 50/200 of the width but 50/150 of the height; the larger
// share decides, so the whole square fits and the half size shrinks to a third.
TEST_F(GraphicsCommandsTest, ZoomWindowByTwoClicks)
{
    const double before = graphics.View().halfSize.x;
    EXPECT_TRUE(graphics.OnCommand(cmd::kZoomWindow));
    graphics.OnLButtonDown({true}, 50, 50);
    graphics.OnLButtonDown({true}, 100, 100);
    EXPECT_NEAR(graphics.View().halfSize.x, before * 50.0 / 150.0, 1e-9);
    // The zoom stored the view it started from, so swapping brings back the exact former size.
    graphics.ExecuteCommand(cmd::kResetToLastView);
    EXPECT_EQ(graphics.View().halfSize.x, before);
}

// Window selection: the band follows the cursor from the first corner and the second click
// picks what lies inside it (the point feature at the origin).
TEST_F(GraphicsCommandsTest, WindowSelectionShowsItsBandAndPicksInsideIt)
{
    // The point's pixel is computed from the current view, so the offsets below hold wherever the
    // origin is drawn.
    const WindowPoint origin = ProjectToWindow(graphics.View(), {0, 0, 0}, 200, 150);
    const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(graphics.OnCommand(cmd::kWindowSelection));
    EXPECT_EQ(host.status, LoadString(733));
    EXPECT_FALSE(graphics.GetBand(x0, y0, x1, y1)) << "no band before the first corner";
    graphics.OnLButtonDown({true}, ox + 20, oy + 15);
    EXPECT_EQ(host.status, LoadString(734));
    const int before = host.invalidations;
    graphics.OnMouseMove({}, ox - 20, oy - 15);
    ASSERT_TRUE(graphics.GetBand(x0, y0, x1, y1));
    // The corners come back in the order they were set, not sorted: here x1 lies 40 pixels left of
    // x0, so code that uses the band must accept either direction.
    EXPECT_EQ(x0, ox + 20);
    EXPECT_EQ(y0, oy + 15);
    EXPECT_EQ(x1, ox - 20);
    EXPECT_EQ(y1, oy - 15);
    EXPECT_GT(host.invalidations, before) << "the window draws the moved band";
    graphics.OnLButtonDown({true}, ox - 20, oy - 15);
    EXPECT_FALSE(graphics.GetBand(x0, y0, x1, y1)) << "the second corner ends the band";
    ASSERT_EQ(graphics.GetSelection().size(), 1u);
    EXPECT_EQ(graphics.GetSelection()[0], FeaturePick(1));

    // A band beside the point picks nothing.
    graphics.OnCommand(cmd::kWindowSelection);
    // Both corners lie right of and below the point, so it falls outside, and the empty result
    // replaces the earlier selection.
    graphics.OnLButtonDown({true}, ox + 30, oy + 30);
    graphics.OnLButtonDown({true}, ox + 60, oy + 50);
    EXPECT_TRUE(graphics.GetSelection().empty());
}

TEST_F(GraphicsCommandsTest, SwappingTheLastViewTwiceReturns)
{
    // Each standard view first stores the one before it, so after these two calls view 7 is the
    // last view and view 2 the current one.
    graphics.ApplyStandardView(7);
    graphics.ApplyStandardView(2);
    // The command exchanges the two views instead of copying one, which is why a second call leads
    // back to view 2.
    graphics.ExecuteCommand(cmd::kResetToLastView);
    EXPECT_EQ(graphics.GetViewCode(), 7);
    graphics.ExecuteCommand(cmd::kResetToLastView);
    EXPECT_EQ(graphics.GetViewCode(), 2);
    // The angles travel with the code: 270 degrees about x belongs to view 2.
    EXPECT_EQ(graphics.View().angles[0], 270.0);
}

TEST_F(GraphicsCommandsTest, ViewModesAreStoredAndChecked)
{
    // A checked value of 0 marks a command whose menu check is not tested.
    struct Case { unsigned command; int mode; unsigned checked; };
    // The first two commands share mode 1 and differ in whether faces are filled, so the mode
    // alone does not tell which one is checked.
    const Case cases[] = {{cmd::kRenderSolid, 1, cmd::kRenderSolid},
                          {cmd::kWireFramePolygons, 1, cmd::kWireFramePolygons},
                          {cmd::kShowOnlyEdges, 3, 0},
                          {cmd::kRenderWireframe, 0, cmd::kRenderWireframe}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(graphics.OnCommand(c.command));
        EXPECT_EQ(graphics.GetViewMode(), c.mode);
        EXPECT_EQ(GetProfileInt("Graphic Settings", "Which View Mode", -1), c.mode);
        if (c.checked) {
            EXPECT_TRUE(graphics.IsCommandChecked(c.checked));
        }
    }
}

// The return value tells whether the graphic window owns the command, the enabled flag whether it
// can be used now. An owned command can therefore be disabled, as the three-point one is here.
TEST_F(GraphicsCommandsTest, OwnsTheGraphicMenuCommandsOnly)
{
    bool enabled = false;
    for (unsigned id : {cmd::kZoom, cmd::kUnZoom, cmd::kZoomFit, cmd::kRenderWireframe, cmd::kGraphicLayers,
                        cmd::kGraphicResolution, cmd::kSetCrossHatch, cmd::kResetToLastView}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(graphics.OnUpdateCommand(id, enabled));
        EXPECT_TRUE(enabled);
    }
    EXPECT_TRUE(graphics.OnUpdateCommand(cmd::kEstablish3PtPcs, enabled));
    EXPECT_FALSE(enabled) << "needs a CAD model";
    for (unsigned id : {cmd::kViewFeatureSelection, cmd::kCadOrient, cmd::kViewTopXy, cmd::kSystemOptions})
        EXPECT_FALSE(graphics.OnUpdateCommand(id, enabled)) << id;
}

// These commands are handed to the main window, and the comparison also fixes their order and that
// each is sent once.
TEST_F(GraphicsCommandsTest, ContextMenuCommandsForTheFrameGoThere)
{
    graphics.ExecuteCommand(cmd::kViewFeatureSelection);
    graphics.ExecuteCommand(cmd::kCadAlign);
    graphics.ExecuteCommand(cmd::kViewIsometric);
    EXPECT_EQ(window.m_sentCommands,
              (std::vector<unsigned>{cmd::kViewFeatureSelection, cmd::kCadAlign, cmd::kViewIsometric}));
}

// One step is a factor of 1.1. Zooming in once and out twice gives before / 1.1 * 1.1 * 1.1, which
// is before * 1.1; the tolerance absorbs the rounding.
TEST_F(GraphicsCommandsTest, ZoomCommandsScaleTheHalfSize)
{
    const double before = graphics.View().halfSize.y;
    graphics.OnCommand(cmd::kZoom);
    EXPECT_NEAR(graphics.View().halfSize.y, before / 1.1, 1e-12);
    graphics.OnCommand(cmd::kUnZoom);
    graphics.OnCommand(cmd::kUnZoom);
    EXPECT_NEAR(graphics.View().halfSize.y, before * 1.1, 1e-12);
}

// A CAD model of one square face at z = -1 under the point feature 1: the face's name
// 5000 and the feature's 10000 lie in the same number range, but each pick keeps its kind.
TEST_F(GraphicsCommandsTest, CadFacesAndFeaturesPickApart)
{
    auto cad = std::make_unique<CadMesh>();
    CadFaceMesh face;
    // Two triangles of three points each make the square. The normals stay empty, which the
    // drawing code accepts.
    face.triangles = {{-2, -2, -1}, {2, -2, -1}, {2, 2, -1}, {-2, -2, -1}, {2, 2, -1}, {-2, 2, -1}};
    // The loop repeats its first corner because boundaries are drawn as open strips; without it
    // the fourth side would be missing.
    face.boundaries = {{{-2, -2, -1}, {2, -2, -1}, {2, 2, -1}, {-2, 2, -1}, {-2, -2, -1}}};
    cad->faces.push_back(face);
    // In mode 1 a model with faces gets empty curve lists, so this curve cannot take a click.
    cad->curves.push_back({{{-2, 1.5, -1}, {2, 1.5, -1}}});
    cad->bounds = {{-2, -2, -1}, {2, 2, -1}};
    host.cad = std::move(cad);
    // Setting the mode rebuilds the CAD lists, which brings in the model just given to the host.
    // Mode 1 fills the faces and tests depth, so what lies in front gets picked.
    graphics.SetViewMode(1, 1);
    graphics.ZoomToFit();
    EXPECT_TRUE(graphics.HasCadModel());

    // A click is a press at the projected point followed by a release, so no click leaves a drag
    // open for the next.
    auto click = [&](Vec3 p) {
        const WindowPoint w = ProjectToWindow(graphics.View(), p, 200, 150);
        graphics.OnLButtonDown({true}, static_cast<int>(w.x), static_cast<int>(w.y));
        graphics.OnLButtonUp({}, 0, 0);
    };
    click({0, 0, 0});
    ASSERT_EQ(graphics.GetSelection().size(), 1u);
    EXPECT_EQ(graphics.GetSelection()[0], FeaturePick(1)) << "solid: the point in front of the face";
    EXPECT_EQ(PickedFeatureId(graphics.GetSelection()[0]), 1u);
    EXPECT_EQ(PickedCadIndex(graphics.GetSelection()[0]), -1);
    EXPECT_EQ(host.resultPicks, std::vector<std::uint32_t>{10000});

    // This point lies on the face but away from the origin, so the point feature's glyph does not
    // cover it.
    click({-1, -1, -1});
    ASSERT_EQ(graphics.GetSelection().size(), 1u);
    EXPECT_EQ(graphics.GetSelection()[0], CadFacePick(0));
    EXPECT_EQ(PickedCadIndex(graphics.GetSelection()[0]), 0);
    EXPECT_TRUE(graphics.IsHighlighted(CadFacePick(0)));
    EXPECT_FALSE(graphics.IsFeatureSelected(1)) << "face 0 is not feature 1";
    EXPECT_TRUE(host.resultPicks.empty()) << "a CAD face selects no result line";
    EXPECT_EQ(host.status, Format(LoadString(285).c_str(), 1, 5000));

    graphics.ExecuteCommand(cmd::kSurfaceSelections); // face filter off
    click({-1, -1, -1});
    EXPECT_TRUE(graphics.GetSelection().empty());
    click({0, 0, 0});
    EXPECT_EQ(graphics.GetSelection().size(), 1u) << "feature 1 stays pickable with the face filter off";
}

// A feature's name is its id times 10000, so 7 gives 70000. One id above the limit gives the name
// 0 instead of a product that no longer fits.
TEST(PickNamesTest, FeatureNamesAreBoundsChecked)
{
    EXPECT_EQ(FeaturePick(7).name, 70000u);
    EXPECT_EQ(FeaturePick(kMaxPickableFeatureId).name, kMaxPickableFeatureId * 10000u);
    EXPECT_EQ(FeaturePick(kMaxPickableFeatureId + 1).name, 0u) << "no wrap-around onto another name";
    EXPECT_EQ(PickedCadIndex(FeaturePick(2)), -1) << "feature 2 (20000) is not curve 0";
    // Id 0 means that the pick is not a feature.
    EXPECT_EQ(PickedFeatureId(CadCurvePick(0)), 0u);
}

} // namespace

// A selected feature that leaves the program (Undo, a deletion) leaves the selection, and the
// status pane counts what is still selected instead of the feature that is gone.
TEST_F(GraphicsCommandsTest, AFeatureThatLeavesTheProgramLeavesTheSelection)
{
    // The fixture's own point is already there, so these are the second and third features of the
    // program.
    const int first = host.Add(Kind::Point).m_featureNumber;
    const int second = host.Add(Kind::Point).m_featureNumber;
    // The results list stores picks as id times the factor, the form the graphic window turns back
    // into feature picks.
    host.resultPicks = {static_cast<std::uint32_t>(first) * kFeaturePickFactor,
                        static_cast<std::uint32_t>(second) * kFeaturePickFactor};
    graphics.OnResultSelectionChanged();
    EXPECT_EQ(host.status, Format(LoadString(737).c_str(), 2));
    // RemoveTail takes the last feature off the list without destroying it, so the test deletes
    // it.
    delete static_cast<ent_tp*>(host.program->m_featureList->RemoveTail()); // the undo
    graphics.RefreshGraphics();
    EXPECT_EQ(graphics.GetSelection().size(), 1u);
    EXPECT_EQ(host.status, Format(LoadString(737).c_str(), 1));
    // Removes the other selected point. The fixture's point stays in the program but was not
    // selected, so the count reaches 0.
    delete static_cast<ent_tp*>(host.program->m_featureList->RemoveTail());
    graphics.RefreshGraphics();
    EXPECT_TRUE(graphics.GetSelection().empty());
    EXPECT_EQ(host.status, Format(LoadString(737).c_str(), 0));
}
