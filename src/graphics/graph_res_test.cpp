/*
 * Runs the resolution dialog and the stored views dialog against a real GraphicsManager built on
 * fake services. A script registered under the dialog's id before DoModal plays the operator, and
 * the checks then read what the dialog left in the manager and the program.
 */
#include "graphics/graph_res.h"

#include "graphics/graphic_layer.h"
#include "graphics/graphics_manager.h"
#include "graphics/graphics_test_support.h"
#include "graphics/stored_views.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(CGraphResTest, OpensOnThePresetOfTheChordFactor)
{
    struct Case { const char* name; double factor; std::array<int, 3> checks; };
    // The two custom factors lie on either side of 10, so they show that the radios stand for
    // ranges and not for exact values.
    const Case cases[] = {{"custom 7.5 is High", 7.5, {0, 0, 1}},
                          {"medium", 10.0, {0, 1, 0}},
                          {"custom 15 is Low", 15.0, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        ScriptedGraphicsHost host;
        testsupport::FakeMainWindowService window;
        testsupport::FakeOperatorDialogs dialogs;
        testsupport::FakeMeasuredCommand measured;
        testsupport::FakeRunProgress run;
        GraphicsManager graphics(host, window, dialogs, measured, run);
        graphics.SetChordFactor(c.factor);
        std::array<int, 3> shown{};
        // The states are copied out while the dialog is open, because the controls can be read
        // only through the script.
        script.OnDialog(CGraphRes::IDD, [&](CDialogScript& d) {
            shown = {d.GetCheck(CGraphRes::kLow), d.GetCheck(CGraphRes::kMedium), d.GetCheck(CGraphRes::kHigh)};
            d.Click(IDCANCEL);
        });
        CGraphRes dialog(graphics);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.checks);
        EXPECT_EQ(graphics.GetChordFactor(), c.factor) << "cancel changes nothing";
        EXPECT_TRUE(script.Errors().empty());
    }
}

TEST(CGraphResTest, AChoiceAppliesAndCloses)
{
    CScriptedDriver script;
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics(host, window, dialogs, measured, run);
    // No OK click follows: the radio alone has to end the dialog with IDOK.
    script.OnDialog(CGraphRes::IDD, [](CDialogScript& d) { d.Click(CGraphRes::kLow); });
    CGraphRes dialog(graphics);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(graphics.GetChordFactor(), 20.0);
    // The menu command for Low also sets the angle tolerance, to 36; the dialog goes through
    // SetChordFactor alone, so 24 stays.
    EXPECT_EQ(graphics.GetAngleTolerance(), 24.0) << "the dialog leaves the angle tolerance";
}

TEST(CGraphicLayerTest, ShowAppliesTheSelectedViewAndAddNewStoresTheCurrentOne)
{
    CScriptedDriver script;
    ScriptedGraphicsHost host;
    host.Add(Kind::Point);
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics(host, window, dialogs, measured, run);
    GraphicViewState stored;
    stored.angles[0] = 270;
    ASSERT_EQ(AddStoredView(*host.program, stored), 1);
    // This angle is not stored anywhere. Finding 0 after Show proves that the stored view replaced
    // the whole set of angles, not just the one that was 270.
    graphics.View().angles[2] = 45;
    script.OnDialog(CGraphicLayer::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CGraphicLayer::kCurrent), "");
        d.Click(CGraphicLayer::kShow); // the first view is selected
        EXPECT_EQ(graphics.View().angles[0], 270.0);
        EXPECT_EQ(graphics.View().angles[2], 0.0);
        EXPECT_TRUE(d.IsOpen()) << "Show keeps the dialog open";
        EXPECT_EQ(d.Text(CGraphicLayer::kCurrent), "Current View :Viewport 1");
        graphics.View().angles[2] = 90;
        d.Click(CGraphicLayer::kAddNew);
        d.Click(IDOK);
    });
    CGraphicLayer dialog(graphics, host.program.get());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_applied) << "the caller redraws";
    // Adding the second view leaves the shown one active.
    EXPECT_EQ(GetActiveView(*host.program), 1);
    const auto views = ListStoredViews(*host.program);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].name, "Viewport 2");
    GraphicViewState view;
    // Views are numbered from 1, so 2 is the view at index 1 of the list.
    ASSERT_TRUE(ApplyStoredView(*host.program, 2, view));
    EXPECT_EQ(view.angles[2], 90.0) << "the window's view at the time";
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
