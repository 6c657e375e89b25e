// Deviation whiskers of a scan against a CAD model (a flat sheet at z = 0): each hit gets a
// whisker from the model towards it, coloured by the ramp of its deviation.
#include "graphics/graphics_manager.h"
#include "graphics/graphics_test_support.h"
#include "graphics/pick_names.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "platform/image_file.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kSize = 300;

// Sets up a scan of two hits above a flat model, drawn in wireframe and seen from the front. As
// the model lies at z = 0, the height of a hit is its deviation, and its whisker stands on the
// sheet at the hit's x.
class GraphicsWhiskerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto cad = std::make_unique<CadMesh>();
        CadFaceMesh face;
        face.boundaries = {{{-1, -1, 0}, {3, -1, 0}, {3, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}};
        cad->faces.push_back(face);
        cad->bounds = {{-1, -1, 0}, {3, 1, 0}};
        host.cad = std::move(cad);
        // Drops the point straight down to z = 0, without regard to the sheet's edges.
        host.nearest = [](Vec3 p) { return std::vector<Vec3>{{p.x, p.y, 0.0}}; };
        scan = &host.Add(Kind::Line);
        scan->m_subtype = 521;
        scan->m_attributes = new CDataArray;
        scan->m_attributes->AddPair(attr::kBuildVectors, 1);
        scan->m_attributes->AddPair(attr::kShowWhiskers, 1);
        // Upper tolerance, lower tolerance and magnification. A stored 10000 draws a deviation 100
        // times its size, so 0.02 becomes a whisker 2 long.
        scan->m_attributes->SetTriple(attr::kProfileZone, attr::kProfileZone, 0.01, -0.01, 10000.0);
        AddHit({0, 0, 0.005});  // inside the ramp start: green
        AddHit({2, 0, 0.02});   // above the upper tolerance: red
        graphics.OnCreate();
        graphics.Settings().viewAxis = false;
        graphics.OnSize(kSize, kSize);
        graphics.SetViewMode(0, 1);
        // Seen from above, whiskers along Z would shrink to dots.
        graphics.ApplyStandardView(2); // front: the whiskers stand up
        graphics.ZoomToFit();
    }
    void AddHit(Vec3 p)
    {
        // The list is created with the first hit, so a scan without hits keeps a null pointer.
        if (!scan->m_hitList)
            scan->m_hitList = new CObList;
        auto* hit = new hit_tp;
        p.ToArray(hit->m_position);
        scan->m_hitList->AddTail(hit);
    }
    // Searches 7 by 7 pixels for the exact colour, with no tolerance. The surrounding pixels make
    // up for rounding and for the line's width.
    bool ColourNear(Vec3 p, std::uint32_t colour)
    {
        const WindowPoint w = ProjectToWindow(graphics.View(), p, kSize, kSize);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (graphics.PixelAt(static_cast<int>(w.x) + dx, static_cast<int>(w.y) + dy) == colour)
                    return true;
        return false;
    }

    ScriptedGraphicsHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
    // Points to the feature inside host.program, so it must not be used once that program is
    // replaced.
    ent_tp* scan = nullptr;
};

TEST_F(GraphicsWhiskerTest, WhiskersTakeTheRampColourOfTheirDeviation)
{
    const auto image = graphics.GetImage();
    EXPECT_TRUE(SavePngImage(testsupport::OutputDir() + "/graphics_whiskers.png", kSize, kSize, image));
    // Magnified 100 times: 0.005 shows as 0.5, 0.02 as 2 (measured at half length).
    EXPECT_TRUE(ColourNear({0, 0, 0.25}, 0x00C000u)) << "green";
    EXPECT_TRUE(ColourNear({2, 0, 1.0}, 0xC00000u)) << "red";
    // The place that shows green must not show red as well, so the colours really belong to their
    // own whiskers.
    EXPECT_FALSE(ColourNear({0, 0, 0.25}, 0xC00000u));
}

TEST_F(GraphicsWhiskerTest, OnlyOutOfToleranceWhiskersWhenAsked)
{
    scan->m_attributes->AddPair(attr::kShowOutOfTolerance, 1);
    // The attribute takes effect when the lists are built again, so the refresh has to follow it.
    graphics.RefreshGraphics();
    EXPECT_FALSE(ColourNear({0, 0, 0.25}, 0x00C000u)) << "the green one is within tolerance";
    EXPECT_TRUE(ColourNear({2, 0, 1.0}, 0xC00000u));
}

TEST_F(GraphicsWhiskerTest, NoModelNoWhiskers)
{
    // Takes the mesh from the host alone; the manager learns of it through the command on the next
    // line, so the order matters.
    host.cad.reset();
    graphics.ExecuteCommand(40289); // rebuilds the CAD lists: the model is gone
    graphics.RefreshGraphics();
    EXPECT_FALSE(graphics.HasCadModel());
    EXPECT_FALSE(ColourNear({2, 0, 1.0}, 0xC00000u));
}

// Display Analysis on a scan with nothing to measure its whiskers against made the scan
// vanish from the view: it stays drawn as its hits.
TEST_F(GraphicsWhiskerTest, AScanWhoseWhiskersCannotBeDrawnStaysDrawnAsItsHits)
{
    // Clicks halfway between the two hits, at x = 1 and the mean height 0.0125. The whiskers stand
    // at x = 0 and x = 2, so a hit here can come just from the line joining the hits. The refresh
    // comes first because the cases change attributes.
    const auto pickedAtMiddle = [this] {
        graphics.RefreshGraphics();
        const WindowPoint w = ProjectToWindow(graphics.View(), {1, 0, 0.0125}, kSize, kSize);
        graphics.OnLButtonDown({true, false, false}, static_cast<int>(std::lround(w.x)),
                               static_cast<int>(std::lround(w.y)));
        graphics.OnLButtonUp({}, 0, 0);
        for (const PickName& n : graphics.GetSelection())
            if (n.kind == PickKind::Feature && n.name == scan->GetId() * 10000)
                return true;
        return false;
    };
    EXPECT_FALSE(pickedAtMiddle()) << "with the model: the whiskers, not the line through the hits";
    struct Case {
        const char* name;
        bool model;
        double magnification;
    };
    // The case without a model has to be last, as the mesh is not put back. It restores the
    // magnification, so that the missing model is its sole obstacle.
    for (const Case& c : {Case{"no magnification", true, 0.0}, Case{"no model", false, 10000.0}}) {
        SCOPED_TRACE(c.name);
        if (!c.model) {
            host.cad.reset();
            graphics.ExecuteCommand(40289); // rebuilds the CAD lists: the model is gone
        }
        scan->m_attributes->SetTriple(attr::kProfileZone, attr::kProfileZone, 0.01, -0.01, c.magnification);
        EXPECT_TRUE(pickedAtMiddle());
    }
}

} // namespace

namespace {

ent_tp& AddPoint(ScriptedGraphicsHost& host, Vec3 p, char planeCode)
{
    ent_tp& point = host.Add(Kind::Point);
    // Replaces the '2' that Add gives to new features; this code decides below whether a point is
    // evaluated.
    point.m_planeCode = planeCode;
    p.ToArray(point.m_geometry.point.position);
    return point;
}

} // namespace

TEST_F(GraphicsWhiskerTest, ProfileWhiskersOfThreeDPointsAgainstTheModel)
{
    AddPoint(host, {1, 0, 0.005}, '5');
    AddPoint(host, {2.8, 0, 0.02}, 'D');
    AddPoint(host, {1.5, 0, 0.5}, '2'); // a point in a plane: not evaluated
    struct Case {
        const char* name;
        bool manual;
        double offset;
        double whisker;
        double deviations[2];
        bool out[2];
        double endZ[2];
    };
    // The tip radius of a point without a probe is 0.
    const Case cases[] = {
        {"tip radius, magnified 100 times", false, 0.0, 10000.0, {0.005, 0.02}, {false, true}, {0.5, 2.0}},
        {"fixed offset, magnified 10 times", true, 0.001, 1000.0, {0.004, 0.019}, {false, true}, {0.04, 0.19}},
        {"fixed offset beyond the point", true, 0.02, 100.0, {-0.015, 0.0}, {true, false}, {-0.015, 0.0}},
    };
    // The deviation is the height less the offset: 0.005 - 0.001 = 0.004, drawn ten times as long
    // at 0.04. With an offset of 0.02 the first point gives -0.015, below the lower tolerance of
    // -0.01 and so out, with its whisker pointing down; the second gives exactly 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileWhiskerSettings s;
        s.plusTolerance = 0.01;
        s.minusTolerance = -0.01;
        s.manualOffset = c.manual;
        s.probeOffset = c.offset;
        s.whiskerLength = c.whisker;
        const auto whiskers =
            ComputeProfileWhiskers(*host.program, s, host.nearest, [](int) { return 0.0; });
        // Two of the three added points count, and the scan from SetUp does not. The test must
        // stop on another size, since the loop indexes both entries.
        ASSERT_EQ(whiskers.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(whiskers[i].deviation, c.deviations[i], 1e-12) << i;
            EXPECT_EQ(whiskers[i].outOfTolerance, c.out[i]) << i;
            EXPECT_NEAR(whiskers[i].start.z, 0.0, 1e-12) << i;
            EXPECT_NEAR(whiskers[i].end.z, c.endZ[i], 1e-12) << i;
        }
    }
}

TEST_F(GraphicsWhiskerTest, ProfileListIsDrawnUntilCleared)
{
    AddPoint(host, {1, 0, 0.005}, '5');
    AddPoint(host, {2.8, 0, 0.02}, '5');
    graphics.RefreshGraphics();
    // Shows that the place is free of green before the list is built. The points stand at x = 1
    // and x = 2.8, clear of the scan's own whiskers at 0 and 2.
    EXPECT_FALSE(ColourNear({1, 0, 0.25}, 0x00C000u));
    ProfileWhiskerSettings s;
    s.whiskerLength = 10000.0;
    s.plusTolerance = 0.01;
    s.minusTolerance = -0.01;
    // No refresh follows, so the rebuild itself must bring the whiskers into the image, just as
    // ClearProfileList must take them out again.
    graphics.RebuildProfileList(s);
    EXPECT_EQ(graphics.ProfileWhiskerCount(), 2u);
    EXPECT_TRUE(ColourNear({1, 0, 0.25}, 0x00C000u)) << "green, within tolerance";
    EXPECT_TRUE(ColourNear({2.8, 0, 1.0}, 0xC00000u)) << "red, outside";
    graphics.ClearProfileList();
    EXPECT_EQ(graphics.ProfileWhiskerCount(), 0u);
    EXPECT_FALSE(ColourNear({1, 0, 0.25}, 0x00C000u));
    EXPECT_FALSE(ColourNear({2.8, 0, 1.0}, 0xC00000u));
}
