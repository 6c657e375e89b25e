/*
 * Checks the view arithmetic against hand-worked figures, without opening a window. The tests
 * share no state, so their order does not matter, and SCOPED_TRACE names the failing row of a
 * table. Panning is checked by projecting a point before and after, which ties PanBy to
 * ComputeOrtho's aspect factor.
 */
#include "graphics/graphic_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-9;

TEST(GraphicViewTest, OrthoStretchesTheLongerSideOnly)
{
    // glyph is half the aspect factor times the shorter side's half-size. In the last row a height
    // of 0 counts as 1, so the factor is 10 and left is (1 - 10) * 10 = -90.
    struct Case { const char* name; int w, h; double left, right, bottom, top, glyph; };
    // View centre (1, 2, 0), half-size (10, 5, 100).
    const Case cases[] = {
        {"wider than high", 800, 400, -18.0, 22.0, -3.0, 7.0, 0.5 * 2.0 * 5.0},
        {"higher than wide", 400, 800, -9.0, 11.0, -6.0, 14.0, 0.5 * 2.0 * 10.0},
        {"square", 500, 500, -9.0, 11.0, -3.0, 7.0, 0.5 * 10.0},
        {"zero height taken as one", 10, 0, -90.0, 110.0, -3.0, 7.0, 0.5 * 10.0 * 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicViewState view;
        view.viewCentre = {1, 2, 0};
        view.halfSize = {10, 5, 100};
        const OrthoVolume v = ComputeOrtho(view, c.w, c.h);
        EXPECT_NEAR(v.left, c.left, kEps);
        EXPECT_NEAR(v.right, c.right, kEps);
        EXPECT_NEAR(v.bottom, c.bottom, kEps);
        EXPECT_NEAR(v.top, c.top, kEps);
        EXPECT_NEAR(v.nearZ, -100.0, kEps);
        EXPECT_NEAR(v.farZ, 100.0, kEps);
        EXPECT_NEAR(v.glyphSize, c.glyph, kEps);
    }
}

TEST(GraphicViewTest, FitWidensThinAxesAddsMarginsAndSizes)
{
    GraphicViewState view;
    // x grows from 10 to 11 with its margins, giving 5.5 for both half-sizes; the flat z becomes
    // 1, then 1.1, and the depth 1.1 + 11 = 12.1.
    ComputeViewExtents(view, SceneBox{{0, 0, 0}, {10, 5, 0}}, true);
    EXPECT_NEAR(view.rotationCentre.x, 5.0, kEps);
    EXPECT_NEAR(view.rotationCentre.y, 2.5, kEps);
    EXPECT_NEAR(view.rotationCentre.z, 0.0, kEps);
    EXPECT_NEAR(view.halfSize.x, 5.5, kEps);
    EXPECT_NEAR(view.halfSize.y, 5.5, kEps);
    EXPECT_NEAR(view.halfSize.z, 12.1, kEps);
}

TEST(GraphicViewTest, FitOfAnEmptySceneKeepsAPositiveView)
{
    GraphicViewState view;
    // Minimum above maximum marks the box empty, so the fit uses -1..1 with its centre at 0.
    ComputeViewExtents(view, SceneBox{{1e6, 1e6, 1e6}, {-1e6, -1e6, -1e6}}, true);
    EXPECT_GT(view.halfSize.x, 0.0);
    EXPECT_GT(view.halfSize.z, 0.0);
    EXPECT_NEAR(view.rotationCentre.x, 0.0, kEps);
}

TEST(GraphicViewTest, StandardViewAngles)
{
    struct Case { int code; double x, z; };
    const Case cases[] = {{0, 0, 0},     {1, 0, 0},     {2, 270, 0},   {3, 180, 0},   {4, 270, 180}, {5, 270, 90},
                          {6, 270, 270}, {7, 315, 315}, {8, 315, 225}, {9, 315, 135}, {10, 315, 45}, {99, 315, 315}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GraphicViewState view;
        // A Y angle other than the default shows whether SetViewAngles touches it. Codes 7 and 99
        // are both absent from its table and share 315/315.
        view.angles[1] = 12.0;
        SetViewAngles(view, c.code);
        EXPECT_EQ(view.angles[0], c.x);
        EXPECT_EQ(view.angles[1], 12.0) << "the Y angle stays";
        EXPECT_EQ(view.angles[2], c.z);
    }
}

TEST(GraphicViewTest, ViewCommandsStepTheirCodes)
{
    // The ids are written as numbers, so a renumbered view command fails here too.
    struct Case { const char* name; unsigned command; int from, to; };
    const Case cases[] = {{"XY alternates", 10125, 1, 3},  {"XY back", 10125, 3, 1}, {"ZX", 10126, 7, 2},
                          {"ZX again", 10126, 2, 4},       {"YZ", 10127, 1, 6},      {"YZ again", 10127, 6, 5},
                          {"Iso runs on", 10128, 9, 10},   {"Iso wraps", 10128, 10, 7}, {"machine", 10130, 5, 0},
                          {"not a view", 944, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextViewCode(c.command, c.from), c.to);
    }
}

TEST(GraphicViewTest, ZoomWindowIsTheSameFromEitherCorner)
{
    GraphicViewState a, b;
    ZoomWindow(a, 300, 200, 100, 50, 400, 300);
    ZoomWindow(b, 100, 50, 300, 200, 400, 300);
    EXPECT_NEAR(a.viewCentre.x, b.viewCentre.x, kEps);
    EXPECT_NEAR(a.viewCentre.y, b.viewCentre.y, kEps);
    EXPECT_NEAR(a.halfSize.x, b.halfSize.x, kEps);
    // Band centre (200, 125) of 400 x 300: x unchanged, y up by a sixth of the height.
    EXPECT_NEAR(a.viewCentre.x, 0.0, kEps);
    // The band's middle is 25 pixels above the window's, 25/300 of the height; times the full 20
    // of the view that is 1.667.
    EXPECT_NEAR(a.viewCentre.y, 2.0 * (0.5 - 125.0 / 300.0) * 10.0, kEps);
    EXPECT_NEAR(a.halfSize.x, 10.0 * 0.5, kEps); // the larger ratio: 200/400
}

TEST(GraphicViewTest, ZoomWindowOfNoSizeKeepsAPositiveHalfSize)
{
    GraphicViewState view;
    // Both ratios are 0, so the floor of 1e-3 applies: 10 becomes 0.01.
    ZoomWindow(view, 50, 50, 50, 50, 400, 300);
    EXPECT_GT(view.halfSize.x, 0.0);
    EXPECT_GT(view.halfSize.y, 0.0);
}

TEST(GraphicViewTest, PanMovesThePointUnderTheCursorWithIt)
{
    struct Case { const char* name; int w, h; };
    // Both orientations, because the stretched side differs. At 600 x 300 a drag of 40 moves the
    // centre by 1.333, which the factor 2 turns into 2.667 of the 40 seen across 600 pixels: 40
    // pixels again.
    const Case cases[] = {{"wide", 600, 300}, {"tall", 300, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicViewState view;
        const Vec3 p{2.0, 3.0, 0.0};
        const WindowPoint before = ProjectToWindow(view, p, c.w, c.h);
        PanBy(view, 40, -25, c.w, c.h);
        const WindowPoint after = ProjectToWindow(view, p, c.w, c.h);
        EXPECT_NEAR(after.x - before.x, 40.0, 1e-6);
        EXPECT_NEAR(after.y - before.y, -25.0, 1e-6);
    }
}

TEST(GraphicViewTest, RotateDragWrapsAndSnaps)
{
    GraphicViewState view;
    view.angles[0] = 10.0;
    RotateDrag drag;
    drag.Start(view);
    drag.Move(view, 0, 300, 400, 300, false, 15);
    EXPECT_NEAR(view.angles[0], 10.0 + 375.0 - 360.0, kEps) << "a full-height drag turns 375 degrees, wrapped";
    // 37/400 of 375 is 34.69 for Z. X has no movement but is snapped as well, from 25 down to 15.
    drag.Move(view, 37, 0, 400, 300, true, 15);
    EXPECT_EQ(view.angles[2], 30.0) << "34.7 degrees snapped down to a multiple of 15";
    EXPECT_EQ(std::fmod(view.angles[0], 15.0), 0.0);
}

TEST(GraphicViewTest, AutoRotationWrapsPast355)
{
    GraphicViewState view;
    view.angles[2] = 354.0;
    AutoRotateStep(view);
    EXPECT_EQ(view.angles[2], 356.0);
    // 356 is past 355, so this tick only takes off 360.
    AutoRotateStep(view);
    EXPECT_EQ(view.angles[2], -4.0);
}

TEST(GraphicViewTest, ChordHeightIsDiagonalTimesFactor)
{
    struct Case { const char* name; double factor, expected; };
    const Case cases[] = {{"medium", 10, 500}, {"high", 5, 250}, {"low", 20, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ChordHeight(50.0, c.factor), c.expected);
    }
}

TEST(GraphicViewTest, ProjectionPutsTheViewCentreInTheMiddle)
{
    GraphicViewState view;
    // The rotation centre is the origin of the turned space, so with the view centre at 0 it lands
    // in the middle whatever the angles.
    view.rotationCentre = {5, 5, 5};
    SetViewAngles(view, 7);
    const WindowPoint w = ProjectToWindow(view, {5, 5, 5}, 200, 100);
    EXPECT_NEAR(w.x, 100.0, 1e-9);
    EXPECT_NEAR(w.y, 50.0, 1e-9);
}

} // namespace
