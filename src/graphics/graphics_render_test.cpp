// Off-screen renders of a small program: pixels where the glyphs project, picking by
// position, and features that disappear when deleted. Screenshots go to test-output.
#include "graphics/graphics_manager.h"
#include "graphics/feature_glyphs.h"
#include "graphics/graphics_test_support.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/image_file.h"
#include "support/stored_word.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Window size for the whole file: OnSize receives it, At projects with it, and the width is the
// row stride when a pixel of RenderImage is looked up. These uses must agree, or projected points
// and pixels no longer match.
constexpr int kRenderWidth = 400;
constexpr int kRenderHeight = 300;

std::uint32_t Rgb(double r, double g, double b)
{
    auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Compares red, green and blue separately and ignores the top byte. The tolerance absorbs rounding
// differences between Rgb and the renderer: 0.1 * 255 is 25.5, which may end up as 25 or 26.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Holds a program of five features along the X axis, already drawn in wireframe and fitted to the
// window. Tests name the features by the ids that SetUp's order of Add calls gives: plane 1,
// circle 2, cylinder 3, cone 4, sphere 5. A pick name is the id times 10000, so the circle is
// picked as 20000.
class GraphicsRenderTest : public ::testing::Test {
protected:
    // Fills the program before the graphics are created and refreshed, so that the one
    // RefreshGraphics here finds all five features. A feature inserted between the others would
    // shift the ids and pick names that the tests spell out.
    void SetUp() override
    {
        ent_tp& plane = host.Add(Kind::Plane);
        Vec3{0, 0, 0}.ToArray(plane.m_geometry.plane.point);
        Vec3{0, 0, 1}.ToArray(plane.m_geometry.plane.normal);
        ent_tp& circle = host.Add(Kind::Circle);
        Vec3{2, 0, 0}.ToArray(circle.m_geometry.circle.centre);
        Vec3{0, 0, 1}.ToArray(circle.m_geometry.circle.normal);
        circle.m_geometry.circle.radius = 0.5;
        ent_tp& cylinder = host.Add(Kind::Cylinder);
        Vec3{4, 0, 0}.ToArray(cylinder.m_geometry.cylinder.axisPoint1);
        Vec3{4, 0, 1}.ToArray(cylinder.m_geometry.cylinder.axisPoint2);
        cylinder.m_geometry.cylinder.radius = 0.3;
        ent_tp& cone = host.Add(Kind::Cone);
        Vec3{6, 0, 0}.ToArray(cone.m_geometry.cone.axisPoint1);
        Vec3{6, 0, 1}.ToArray(cone.m_geometry.cone.axisPoint2);
        cone.m_geometry.cone.radius1 = 0.4;
        cone.m_geometry.cone.radius2 = 0.1;
        ent_tp& sphere = host.Add(Kind::Sphere);
        Vec3{0, 0, 1}.ToArray(sphere.m_geometry.sphere.centre);
        sphere.m_geometry.sphere.radius = 0.3;
        graphics.OnCreate();
        // Keeps the coloured axis arrows out of the images, where they would cross the glyphs near
        // the origin. StandardViewsShowEveryFeature turns them on again.
        graphics.Settings().viewAxis = false;
        graphics.OnSize(kRenderWidth, kRenderHeight);
        graphics.SetViewMode(0, 1); // the profile may hold another test's mode
        graphics.ResetGraphics();
        graphics.RefreshGraphics();
        // Comes after the refresh, so that the fit frames the features just drawn. A test that
        // changes the view or the scene later has to fit again itself.
        graphics.ZoomToFit();
    }

    // Projects through the view as it is at the moment of the call. A point taken before
    // ApplyStandardView or ZoomToFit is stale afterwards and has to be asked for again.
    [[nodiscard]] WindowPoint At(Vec3 p) const { return ProjectToWindow(graphics.View(), p, kRenderWidth, kRenderHeight); }
    [[nodiscard]] std::uint32_t Feature() const
    {
        // The cast lets this const helper call Settings(); the colour is just read. Taking it from
        // the settings keeps the tests right when the configured colour differs.
        const float* f = const_cast<GraphicsManager&>(graphics).Settings().feature;
        return Rgb(f[0], f[1], f[2]);
    }
    [[nodiscard]] std::uint32_t Background() const
    {
        const float* b = const_cast<GraphicsManager&>(graphics).Settings().background;
        return Rgb(b[0], b[1], b[2]);
    }
    // Writes the window's image for a person to look at. The check covers the writing of the file,
    // not its content.
    void Save(const std::string& name)
    {
        const auto image = graphics.GetImage();
        EXPECT_TRUE(SavePngImage(testsupport::OutputDir() + "/" + name + ".png", kRenderWidth, kRenderHeight, image));
    }
    // Pixels of the colour within the square of half-size r around the window point.
    [[nodiscard]] std::vector<std::pair<int, int>> PixelsOf(std::uint32_t colour, WindowPoint c, double r) const
    {
        std::vector<std::pair<int, int>> out;
        // Both ends are included and the casts cut off fractions: with c.x = 100.6 and r = 3 the
        // columns run from 97 to 103. The square is not clipped to the window.
        for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y)
            for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x)
                if (Near(graphics.PixelAt(x, y), colour))
                    out.emplace_back(x, y);
        return out;
    }
    // Presses at the pixel nearest to the projected point and releases at (0, 0), so the pick has
    // to come from the position of the press. The point must lie on a drawn line in wireframe,
    // since a circle's centre, for instance, shows background.
    void ClickAt(Vec3 p)
    {
        const WindowPoint w = At(p);
        graphics.OnLButtonDown({true, false, false}, static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
        graphics.OnLButtonUp({}, 0, 0);
    }

    // The host and the fakes stand before graphics because members are initialised in this order
    // and graphics is built from them. Destruction runs the other way, so they also outlive it.
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
};

// Measures the drawn circle against its projection: the distance between the projected centre and
// a rim point 0.5 to the right gives the radius in pixels, and each pixel of the feature colour
// nearby must lie at that distance.
TEST_F(GraphicsRenderTest, CirclePixelsLieOnTheProjectedCircle)
{
    Save("graphics_top_view");
    const WindowPoint centre = At({2, 0, 0});
    const WindowPoint rim = At({2.5, 0, 0});
    const double radius = std::hypot(rim.x - centre.x, rim.y - centre.y);
    // Stops here for a tiny circle, because the tolerance of 1.5 pixels below would then accept
    // nearly anything.
    ASSERT_GT(radius, 5.0) << "the fit makes the circle visible";
    // Three pixels beyond the radius leave room for the line's width, and for stray pixels that
    // the distance check should catch.
    const auto pixels = PixelsOf(Feature(), centre, radius + 3);
    // The circumference is about 6.28 radii, so this asks for roughly half of it: at a radius of
    // 20 pixels, more than 60 matching pixels. Without it an empty image would pass the loop below
    // unnoticed.
    ASSERT_GT(pixels.size(), static_cast<size_t>(3 * radius)) << "the circle is drawn";
    for (const auto& [x, y] : pixels)
        // Line width 2 spreads a pixel either side; pixel centres lie half a pixel off.
        EXPECT_NEAR(std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y), radius, 1.5) << x << "," << y;
    // In wireframe the circle is an outline, so its middle must stay empty.
    EXPECT_EQ(graphics.PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), Background())
        << "the circle's centre shows the background";
    // Two opposite corners, a few pixels in from the border, show that the fit leaves a margin and
    // that the background is cleared over the whole window.
    EXPECT_EQ(graphics.PixelAt(2, 2), Background());
    EXPECT_EQ(graphics.PixelAt(kRenderWidth - 3, kRenderHeight - 3), Background());
}

TEST_F(GraphicsRenderTest, StandardViewsShowEveryFeature)
{
    struct Case { const char* name; int code; };
    const Case cases[] = {{"top", 1}, {"front", 2}, {"side", 6}, {"iso", 7}};
    graphics.Settings().viewAxis = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics.ApplyStandardView(c.code);
        // A new direction changes the projected extents, so the fit has to follow the view change
        // and come before the At calls below.
        graphics.ZoomToFit();
        Save(std::string("graphics_view_") + c.name);
        // Two points on known surfaces: the cylinder's wall at half height (axis at x = 4, radius
        // 0.3) and the sphere's equator (centre at z = 1, radius 0.3).
        for (const Vec3& p : {Vec3{4.3, 0, 0.5}, Vec3{0.3, 0, 1.0}}) {
            const auto pixels = PixelsOf(Feature(), At(p), 3);
            EXPECT_FALSE(pixels.empty()) << "a glyph at " << p.x << "," << p.y << "," << p.z;
        }
        // The triad's arrows are flat: a view along one axis sees that arrow edge-on.
        const double reach = At({graphics.View().glyphSize, 0, 0}).x - At({0, 0, 0}).x;
        const WindowPoint origin = At({0, 0, 0});
        // One of the three arrow colours is enough, since which arrow is hidden depends on the
        // view.
        const bool triad = !PixelsOf(Rgb(1, 0, 0), origin, std::abs(reach) + 60).empty() ||
                           !PixelsOf(Rgb(0, 1, 0), origin, std::abs(reach) + 60).empty() ||
                           !PixelsOf(Rgb(0, 0, 1), origin, std::abs(reach) + 60).empty();
        EXPECT_TRUE(triad) << "the PCS triad at the origin";
    }
}

TEST_F(GraphicsRenderTest, SolidModeShowsShadedQuadrics)
{
    // The first argument picks the mode: 1 is solid and 0, set by SetUp, is wireframe.
    graphics.SetViewMode(1, 1);
    graphics.ApplyStandardView(7);
    graphics.ZoomToFit();
    Save("graphics_solid_iso");
    const WindowPoint c = At({0, 0, 1});
    // Compares with the background rather than with a colour, because the shading decides what the
    // filled surface looks like at this pixel.
    EXPECT_NE(graphics.PixelAt(static_cast<int>(c.x), static_cast<int>(c.y)), Background())
        << "the sphere is filled";
}

// Clicks at a model point and compares both the view's selection and the host's results list with
// the expected names. The cases share one GraphicsManager, so each starts with the mode and
// selection the one before it left.
TEST_F(GraphicsRenderTest, PickingTable)
{
    struct Case { const char* name; int mode; Vec3 at; std::vector<std::uint32_t> expected; };
    // The plane's point lies straight below the sphere, so from above one click meets both.
    // Wireframe reports both, while solid keeps the sphere, whose top at z = 1.3 is nearer than
    // the plane at z = 0. The last case follows a pick of two features and must end with none.
    const Case cases[] = {
        {"circle rim", 0, {2.5, 0, 0}, {20000}},
        {"cylinder wall", 0, {4.3, 0, 0.5}, {30000}},
        {"sphere over the plane, solid: nearest wins", 1, {0, 0, 0}, {50000}},
        {"sphere over the plane, wireframe: both", 0, {0, 0, 0}, {10000, 50000}},
        {"empty space", 0, {2, 2, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the mode just where a case needs another one: the third case switches to solid
        // and the fourth back to wireframe.
        if (graphics.GetViewMode() != c.mode)
            graphics.SetViewMode(c.mode, 1);
        // Each case ends in view 1, from above; the solid one passes through view 2 first. ClickAt
        // projects afterwards, so it uses the final view.
        graphics.ApplyStandardView(c.mode == 1 ? 2 : 1);
        if (c.mode == 1)
            graphics.ApplyStandardView(1);
        ClickAt(c.at);
        std::vector<std::uint32_t> names;
        for (const PickName& n : graphics.GetSelection()) {
            EXPECT_EQ(n.kind, PickKind::Feature);
            names.push_back(n.name);
        }
        // The order of picks is not part of what is tested, so both lists are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
        // Works on a copy, so that sorting leaves the host's own list as SetResultPicks stored it.
        std::vector<std::uint32_t> listed = host.resultPicks;
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, names) << "the results list follows the pick";
    }
}

TEST_F(GraphicsRenderTest, PickedFeatureShowsTheHighlightColour)
{
    // Clicks on the rim, as the circle has no line at its centre to hit.
    ClickAt({2.5, 0, 0});
    // IsFeatureSelected takes the feature's id, here 2, not the pick name 20000. The test stops if
    // nothing was picked, since the colours below would then mean nothing.
    ASSERT_TRUE(graphics.IsFeatureSelected(2));
    const WindowPoint centre = At({2, 0, 0});
    EXPECT_FALSE(PixelsOf(Rgb(0.455, 1.0, 0.012), centre, 40).empty());
    // The square is smaller than the one above, so it reaches less far towards the neighbouring
    // features, which keep the normal colour.
    EXPECT_TRUE(PixelsOf(Feature(), centre, 25).empty()) << "the whole circle changed colour";
    Save("graphics_picked_circle");
}

// Covers the direction opposite to a click: the results list changes first and the view follows.
TEST_F(GraphicsRenderTest, ResultListSelectionHighlightsInTheView)
{
    // Written straight into the host's field, so the call on the next line stands in for the
    // list's notification. GetResultPicks then hands these names to the manager: 40000 is the cone
    // and 20000 the circle.
    host.resultPicks = {40000, 20000};
    graphics.OnResultSelectionChanged();
    EXPECT_TRUE(graphics.IsFeatureSelected(4));
    EXPECT_EQ(host.status, "2 Entities Selected.") << "the status line counts what the list selected";
    // Looks around the centre of the cone's base, whose id is the 4 checked above.
    EXPECT_FALSE(PixelsOf(Rgb(0.455, 1.0, 0.012), At({6, 0, 0}), 40).empty());
}

// Deletion here means setting a format flag: the feature stays in the program's list, and the
// refresh has to drop it from the drawing and from picking.
TEST_F(GraphicsRenderTest, DeletedFeatureDisappears)
{
    ent_tp* circle = host.program->FindById(2);
    ASSERT_NE(circle, nullptr);
    const WindowPoint centre = At({2, 0, 0});
    // Shows that the circle was visible before, without which its absence below would prove
    // nothing.
    ASSERT_FALSE(PixelsOf(Feature(), centre, 40).empty());
    circle->m_formatFlags.SetFormat(formatbit::kDeleted);
    graphics.RefreshGraphics();
    EXPECT_FALSE(graphics.HasFeatureList(2)) << "its display list is deleted";
    EXPECT_TRUE(PixelsOf(Feature(), centre, 35).empty());
    // The same rim point that picks the circle in PickingTable now has to miss.
    ClickAt({2.5, 0, 0});
    EXPECT_TRUE(graphics.GetSelection().empty()) << "nor can it be picked";
}

TEST_F(GraphicsRenderTest, FilteredKindAndRemovedFeatureLoseTheirLists)
{
    // Clears bit 5 of the filter, giving 0xFFDF. The 5 passed to HasFeatureList below is something
    // else, the sphere's id from SetUp.
    g_reportFilter = testsupport::StoredWord<ReportFlags>(0xFFFFu & ~(1u << 5)); // no spheres
    graphics.RefreshGraphics();
    EXPECT_FALSE(graphics.HasFeatureList(5));
    // The cylinder passes the filter, so its list must survive a refresh that drops the sphere's.
    EXPECT_TRUE(graphics.HasFeatureList(3));
    // The filter is a global shared with other tests in the process, so it is put back to all bits
    // set. The checks above are EXPECTs, which let a failing run still get here.
    g_reportFilter = testsupport::StoredWord<ReportFlags>(0xFFFFu);
    // The assignment destroys the old program and its replacement has no features, so the refresh
    // must clear the old lists without going back to the features they were built from.
    host.program = std::make_unique<MainObject>(); // another program with no features
    graphics.RefreshGraphics();
    EXPECT_FALSE(graphics.HasFeatureList(3)) << "no list of an earlier program survives";
}

} // namespace

// Uses its own host instead of the fixture, as the fixture's features near the origin would widen
// the frame.
TEST(GraphicsFitTest, ZoomToFitFramesTheHitsOfAScan)
{
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
    // A scan along the top face of the example block, far from the origin.
    ent_tp& scan = host.Add(Kind::Line);
    scan.m_subtype = 521;
    scan.m_creationCode = 'S';
    scan.m_hitList = new CObList;
    std::vector<Vec3> points;
    // The end is included, so there are 31 hits from x = 9.0 to x = 12.0 in steps of 0.1. The
    // line's own geometry is not filled in: the hits are what tells where the scan lies.
    for (int i = 0; i <= 30; ++i)
        points.push_back({9.0 + 0.1 * i, 10.4, 2.0625});
    for (const Vec3& p : points) {
        auto* hit = new hit_tp;
        p.ToArray(hit->m_position);
        scan.m_hitList->AddTail(hit);
    }
    graphics.OnCreate();
    graphics.OnSize(kRenderWidth, kRenderHeight);
    graphics.ApplyStandardView(1); // from above
    // No RefreshGraphics comes before this, so the fit itself has to take the scan into account.
    graphics.ZoomToFit(); // the scan was stored after the lists were last built
    int inside = 0;
    // Start at the opposite edges, so that the first point inside the window replaces both.
    double minX = kRenderWidth, maxX = 0;
    for (const Vec3& p : points) {
        const WindowPoint w = ProjectToWindow(graphics.View(), p, kRenderWidth, kRenderHeight);
        // The upper bounds are excluded: x = 400 is already one pixel beyond a window 400 wide.
        if (w.x >= 0 && w.x < kRenderWidth && w.y >= 0 && w.y < kRenderHeight)
            ++inside;
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
    }
    EXPECT_EQ(inside, static_cast<int>(points.size()));
    // Framed: the three inches of the scan fill most of the window's width.
    EXPECT_GT(maxX - minX, 0.5 * kRenderWidth);
}

// A new program of thousands of features tells the operator how far its drawing is, from
// the first feature to the last, and builds each feature's lists once; a small program or
// an edit's refresh says nothing.
TEST(GraphicsProgressTest, ALongBuildOfANewProgramTellsHowFarItIs)
{
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
    graphics.OnCreate();
    graphics.OnSize(kRenderWidth, kRenderHeight);
    // Lays the points out in rows of 100 at a pitch of 0.1: i = 250 lands at x = 5.0, y = 0.2, as
    // i / 100 is an integer division. Each call starts again at the origin, so a second batch
    // covers the first one's places, but its ids run on.
    auto addPoints = [&host](int count) {
        for (int i = 0; i < count; ++i) {
            ent_tp& point = host.Add(Kind::Point);
            Vec3{0.1 * (i % 100), 0.1 * (i / 100), 0}.ToArray(point.m_geometry.point.position);
            Vec3{0, 0, 1}.ToArray(point.m_geometry.point.direction);
        }
    };
    addPoints(10);
    graphics.ResetGraphics();
    graphics.RefreshAndFit();
    EXPECT_TRUE(host.progress.empty()) << "ten features draw at once";

    // Adds to the ten points already there, which makes the 2200 of the next line. Both numbers
    // have to change together.
    addPoints(2190);
    const std::size_t total = 2200;
    // Makes the next refresh count as that of a new program: all 2200 features are built again,
    // including the ten drawn before.
    graphics.ResetGraphics();
    // The counter runs on from the small build, so the difference is what counts for this one.
    const std::size_t before = graphics.FeatureListBuilds();
    graphics.RefreshAndFit();
    EXPECT_EQ(graphics.FeatureListBuilds() - before, total);
    // At least a start, an end and one report in between. It also stops the test before front()
    // and back() would be used on an empty list.
    ASSERT_GE(host.progress.size(), 3u);
    EXPECT_EQ(host.progress.front(), std::make_pair(std::size_t{0}, total));
    EXPECT_EQ(host.progress.back(), std::make_pair(total, total)) << "the end is reported";
    // The drawn count must strictly grow, so no position is reported twice, and the total must
    // stay the same throughout.
    for (std::size_t i = 1; i < host.progress.size(); ++i) {
        EXPECT_GT(host.progress[i].first, host.progress[i - 1].first);
        EXPECT_EQ(host.progress[i].second, total);
    }

    // Emptied so that whatever appears next comes from the refresh alone. No ResetGraphics
    // precedes it, which makes it an edit's refresh rather than a new program.
    host.progress.clear();
    graphics.RefreshGraphics();
    EXPECT_TRUE(host.progress.empty()) << "an edit's refresh keeps the operator's prompt";
}

TEST_F(GraphicsRenderTest, MachinePartAndProbeAreDrawnButNeverPickedOrPrinted)
{
    // These repeat kPartColour and kProbeColour of machine_scene.cpp, which are constants there
    // and not settings. A change of either colour has to be made in both places.
    const std::uint32_t part = Rgb(0.62, 0.66, 0.72);
    const std::uint32_t probe = Rgb(1.0, 0.55, 0.1);
    // A square beside the features and the ball above it.
    graphics.SetPartOutline({{{9, -1, 0}, {11, -1, 0}, {11, 1, 0}, {9, 1, 0}, {9, -1, 0}}});
    // The first report of a probe asks for a redraw, as there was none before.
    EXPECT_TRUE(graphics.SetProbe({10, 0, 1}, 0.2));
    // The part reaches x = 11, beyond the features SetUp fitted, so the view has to be fitted
    // again before anything is looked up.
    graphics.ZoomToFit();
    Save("graphics_machine_scene");

    // The middle of the square's right side. The outline repeats its first corner because it is
    // drawn as an open strip, which would otherwise lack the closing side.
    EXPECT_FALSE(PixelsOf(part, At({11, 0, 0}), 2).empty()) << "the part's edge, framed by the fit";
    // 0.2 to the right of the centre is exactly one ball radius, where two of the three drawn
    // circles pass.
    EXPECT_FALSE(PixelsOf(probe, At({10.2, 0, 1}), 2).empty()) << "the ball's rim";
    EXPECT_TRUE(PixelsOf(part, At({10, 0.5, 0}), 2).empty()) << "inside the square: only edges are drawn";

    // The click goes to the very point where the edge was just found, so an empty selection is not
    // a near miss.
    ClickAt({11, 0, 0});
    EXPECT_TRUE(graphics.GetSelection().empty()) << "the part is no pick";

    const std::vector<std::uint32_t> image = graphics.RenderImage(kRenderWidth, kRenderHeight);
    const WindowPoint edge = At({11, 0, 0});
    // Searches the pixels around the edge in the printed image. It has the window's size, so
    // window coordinates index it directly, row by row.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = static_cast<int>(edge.x) + dx, y = static_cast<int>(edge.y) + dy;
            EXPECT_FALSE(Near(image[static_cast<size_t>(y) * kRenderWidth + x] & 0xFFFFFF, part)) << "printed at " << x;
        }
    EXPECT_FALSE(PixelsOf(part, At({11, 0, 0}), 2).empty()) << "the window's image is drawn again with the part";
}

// Checks what SetProbe returns. An accepted report is stored even when the answer is false, so
// each case is compared with the one before it and their order matters.
TEST_F(GraphicsRenderTest, ProbeAsksForARedrawOnlyWhenItMovesOnScreen)
{
    graphics.ApplyStandardView(1); // from above: height does not show
    struct Case { const char* name; Vec3 to; double radius; bool redraw; };
    // The window distance of one inch is the number of pixels per inch, so its inverse is the
    // width of a pixel. The cases can then be written in pixels, whatever the scale of the fit.
    const double pixel = 1.0 / (At({1, 0, 0}).x - At({0, 0, 0}).x); // inches per pixel
    const Case cases[] = {
        {"first report", {1, 1, 1}, 0.1, true},
        {"same place", {1, 1, 1}, 0.1, false},
        {"straight down", {1, 1, -3}, 0.1, false},
        {"a fraction of a pixel", {1 + 0.3 * pixel, 1, -3}, 0.1, false},
        {"two pixels across", {1 + 2.3 * pixel, 1, -3}, 0.1, true},
        {"another ball", {1 + 2.3 * pixel, 1, -3}, 0.2, true},
        {"not a number", {NAN, 1, 1}, 0.2, false},
    };
    // The fourth case moves 0.3 pixel and stays below the limit of one pixel. The fifth goes from
    // 0.3 to 2.3, a move of 2.0, and needs a redraw. The sixth differs in radius alone, and the
    // last is refused before anything is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphics.SetProbe(c.to, c.radius), c.redraw);
    }
}

TEST(GraphicsMachineSceneTest, AProgramWithoutFeaturesFramesThePartAlone)
{
    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
    graphics.OnCreate();
    graphics.OnSize(kRenderWidth, kRenderHeight);
    graphics.ResetGraphics();
    graphics.RefreshGraphics();
    // A single line between two opposite corners is enough to span the box from (8, 10, 0) to (14,
    // 14, 2), whose middle is (11, 12, 1).
    graphics.SetPartOutline({{{8, 10, 0}, {14, 14, 2}}});
    graphics.ZoomToFit();
    const Vec3 centre = graphics.View().rotationCentre;
    EXPECT_NEAR(centre.x, 11.0, 1e-9);
    EXPECT_NEAR(centre.y, 12.0, 1e-9);
    EXPECT_NEAR(centre.z, 1.0, 1e-9);
    // Not the empty program's placeholder box about the origin.
    EXPECT_NEAR(graphics.View().halfSize.x, 0.5 * 6 * 1.1, 1e-9);

    // An empty table leaves the placeholder.
    graphics.SetPartOutline({});
    graphics.ZoomToFit();
    // With no lines the part's extents are an inverted box again, so the fit returns to the origin
    // instead of staying at the old part's x = 11.
    EXPECT_NEAR(graphics.View().rotationCentre.x, 0.0, 1e-9);
}

// Calls PlaneGlyphCentre directly, without a window or a GraphicsManager.
TEST(PlaneGlyphCentreTest, SquareAndLabelStandOnTheHitsNotOnTheAxisPiercePoint)
{
    // The top face of the example block: stored point is its pierce point on the Z axis.
    ent_tp plane;
    plane.m_kind = Kind::Plane;
    Vec3{0, 0, 2}.ToArray(plane.m_geometry.plane.point);
    Vec3{0, 0, 1}.ToArray(plane.m_geometry.plane.normal);
    // Compared exactly, because the stored point should come back untouched rather than
    // calculated.
    EXPECT_EQ(PlaneGlyphCentre(plane), (Vec3{0, 0, 2})) << "no hits: nothing better than the stored point";
    plane.m_hitList = new CObList;
    // Probe-ball centres a tip radius above the face, around (10, 12).
    for (const Vec3& p : {Vec3{9, 11, 2.04}, Vec3{11, 11, 2.04}, Vec3{11, 13, 2.04}, Vec3{9, 13, 2.04}}) {
        auto* hit = new hit_tp;
        p.ToArray(hit->m_position);
        plane.m_hitList->AddTail(hit);
    }
    const Vec3 centre = PlaneGlyphCentre(plane);
    // The four hits are centred on (10, 12, 2.04). Moved along the normal by the 0.04 they stand
    // above the plane, that gives (10, 12, 2).
    EXPECT_NEAR(centre.x, 10.0, 1e-12);
    EXPECT_NEAR(centre.y, 12.0, 1e-12);
    EXPECT_NEAR(centre.z, 2.0, 1e-12) << "on the plane, not at the ball centres";
}
