// The Test key's hits come from the part on the table: on the face nearest the probe,
// found by probing, wherever the part was placed.
#include "devices/simulated_machine.h"

#include "devices/manual_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hits report the ball's centre, so they stand this far off the surface: 2.1 over a top face at
// 2.0, and 0.4 from the axis of a bore of radius 0.5.
constexpr double kTip = 0.1;

class SimulatedTestHitsTest : public ::testing::Test {
protected:
    // Replaces the machine with a new one, so settings and position never carry over from an
    // earlier call.
    void Make(SSimVector probe, SSimVector offset = {}, double rotation = 0.0)
    {
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.tipRadius = kTip;
        s.startPosition = probe;
        s.partOffset = offset;
        s.partRotation = rotation;
        machine = std::make_unique<CSimulatedMachine>(clock, s);
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(machine->GetPart()) << machine->GetPartError();
    }
    // Declared before the machine, which is built on it, so that it is destroyed after it.
    CManualScheduler clock;
    std::unique_ptr<CSimulatedMachine> machine;
};

// Leaves out z, which suits an axis parallel to Z.
double DistanceFromAxis(SSimVector p, double x, double y)
{
    return std::hypot(p.x - x, p.y - y);
}

} // namespace

TEST_F(SimulatedTestHitsTest, FacesOfTheBlockNearestTheProbe)
{
    struct Case {
        const char* name;
        SSimVector offset;
        double rotation;
        // Its z is the part's vertical shift: with 0.5 the top face stands at 2.5 and its hits at
        // 2.6.
        SSimVector bore; // the bore's axis where the part stands
    };
    // Turned 90 degrees about the table centre (12, 14): the bore at (9.5, 12) comes to (14, 11.5).
    const Case cases[] = {
        {"as the file places it", {}, 0.0, {9.5, 12.0, 0.0}},
        {"shifted", {1.0, -2.0, 0.5}, 0.0, {10.5, 10.0, 0.5}},
        {"turned", {}, 90.0, {14.0, 11.5, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Over the top face, beside the bore.
        Make({c.bore.x + 0.0, c.bore.y + 0.0, 3.0 + c.bore.z}, c.offset, c.rotation);
        const std::vector<SSimulatedTestHit> plane = machine->TakeTestHits(EPartPrimitive::Plane, 5);
        ASSERT_EQ(plane.size(), 5u);
        for (const SSimulatedTestHit& h : plane) {
            EXPECT_NEAR(h.centre.z, 2.0 + c.bore.z + kTip, 1e-9);
            EXPECT_NEAR(h.direction.z, -1.0, 1e-12);
            // Candidates that meet no surface, or a different one, are dropped and later ones take
            // their place; up to 20 are tried for 5 hits.
            EXPECT_GT(DistanceFromAxis(h.centre, c.bore.x, c.bore.y), 0.5) << "no hit in the bore's hole";
        }
        // In the bore.
        Make({c.bore.x, c.bore.y, 1.0 + c.bore.z}, c.offset, c.rotation);
        // Eight hits on two levels make four around the bore at each height.
        const std::vector<SSimulatedTestHit> bore = machine->TakeTestHits(EPartPrimitive::Cylinder, 8, 2);
        ASSERT_EQ(bore.size(), 8u);
        double lowest = 1e9, highest = -1e9;
        for (const SSimulatedTestHit& h : bore) {
            EXPECT_NEAR(DistanceFromAxis(h.centre, c.bore.x, c.bore.y), 0.5 - kTip, 1e-9);
            lowest = std::min(lowest, h.centre.z);
            highest = std::max(highest, h.centre.z);
        }
        EXPECT_GT(highest - lowest, 0.5) << "two levels";
    }
}

// Distance is measured to the face's rectangle, not its endless plane. From (12, 13.9, 12) the top
// is 10 away; the back plane is only 0.1 away, but the face itself ends 10 lower, which makes
// about 10.0005, so the top wins.
TEST_F(SimulatedTestHitsTest, ASideFaceCountsOnlyWhereItIs)
{
    // The block's faces: top z = 2 (x 8..14, y 10..14), back y = 14, right x = 14, both 2 high.
    struct Case {
        const char* name;
        SSimVector probe;
        SSimVector normal; // of the face the hits land on
        double level;      // its coordinate along that normal
    };
    const Case cases[] = {
        {"high above the back edge", {12.0, 13.9, 12.0}, {0, 0, 1}, 2.0},
        {"high above the right edge", {13.9, 12.0, 9.0}, {0, 0, 1}, 2.0},
        {"beside the back face", {12.0, 14.5, 1.0}, {0, 1, 0}, 14.0},
        {"beside the right face", {14.4, 12.0, 1.5}, {1, 0, 0}, 14.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.probe);
        const std::vector<SSimulatedTestHit> hits = machine->TakeTestHits(EPartPrimitive::Plane, 4);
        ASSERT_EQ(hits.size(), 4u);
        for (const SSimulatedTestHit& h : hits) {
            // The normals are unit axes, so the product picks out one coordinate: 14.1 beside the
            // back face.
            EXPECT_NEAR(Dot(h.centre, c.normal), c.level + kTip, 1e-9);
            EXPECT_NEAR(Dot(h.direction, c.normal), -1.0, 1e-12);
        }
    }
}

// The sphere of radius 0.75 is centred at z 2.75, so it rests on the top face and its hits lie
// 0.85 from that centre.
TEST_F(SimulatedTestHitsTest, TheBallOnTheTopFace)
{
    Make({12.5, 12.0, 4.0});
    const std::vector<SSimulatedTestHit> hits = machine->TakeTestHits(EPartPrimitive::Sphere, 5);
    ASSERT_EQ(hits.size(), 5u);
    for (const SSimulatedTestHit& h : hits) {
        const double d = Length(h.centre - SSimVector{12.5, 12.0, 2.75});
        EXPECT_NEAR(d, 0.75 + kTip, 1e-9);
    }
}

// Covers both ways to an empty result: a part without a face of that kind, and no part at all.
TEST_F(SimulatedTestHitsTest, NoHitsWithoutThatFace)
{
    Make({10.0, 10.0, 5.0});
    EXPECT_TRUE(machine->TakeTestHits(EPartPrimitive::Cone, 4).empty()) << "the block has no cone";
    machine->SetPart(std::nullopt);
    EXPECT_TRUE(machine->TakeTestHits(EPartPrimitive::Plane, 4).empty());
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(machine->GetPosition(), (SSimVector{10.0, 10.0, 5.0})) << "the probe stays";
}
