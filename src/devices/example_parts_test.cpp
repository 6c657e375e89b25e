// The example parts read cleanly and hold the geometry their comments describe.
#include "devices/example_parts.h"

#include "devices/simulated_part.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-9;
constexpr double r = 0.05; // ball radius of the probing below

// A failed parse is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The unit sphere then stands in, so the caller never dereferences an empty part.
CSimulatedPart Example(std::string_view name)
{
    SPartParseResult parsed = CSimulatedPart::Parse(FindExamplePart(name));
    EXPECT_TRUE(parsed.part) << name << ": " << parsed.error;
    return parsed.part ? *parsed.part : *CSimulatedPart::Parse("sphere at 0 0 0 radius 1").part;
}

// Probes radially outward from a point on a vertical axis, four times, and returns the
// largest deviation of the ball centres' distance from `expected`.
double BoreDeviation(const CSimulatedPart& part, SSimVector onAxis, double expected)
{
    double worst = 0.0;
    for (SSimVector d : {SSimVector{1, 0, 0}, SSimVector{0, 1, 0}, SSimVector{-1, 0, 0}, Normalized({1, -1, 0})}) {
        const auto contact = part.FirstContact(onAxis, d, 5, r);
        // A miss returns a deviation far above any tolerance, so the caller's comparison fails.
        if (!contact)
            return 1e9;
        // The centre stops r short of the wall, so callers pass the bore radius less r: 0.5 - 0.05
        // = 0.45 for the block.
        worst = std::max(worst, std::abs(Length(contact->centre - onAxis) - expected));
    }
    return worst;
}

} // namespace

TEST(ExamplePartsTest, EveryExampleReads)
{
    ASSERT_EQ(ExampleParts().size(), 3u);
    for (const SExamplePart& part : ExampleParts()) {
        SCOPED_TRACE(std::string(part.name));
        const SPartParseResult parsed = CSimulatedPart::Parse(part.text);
        EXPECT_TRUE(parsed.part) << parsed.error;
    }
    EXPECT_TRUE(FindExamplePart("no_such_part").empty());
}

TEST(ExamplePartsTest, BlockWithBore)
{
    const CSimulatedPart part = Example("block_with_bore");
    // Contacts give the ball's centre, not the touched point, so the top face at z = 2 is expected
    // at 2.05.
    auto top = part.FirstContact({12, 13, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->centre.z, 2 + r, kTol);
    EXPECT_LT(BoreDeviation(part, {9.5, 12, 1}, 0.5 - r), kTol);
    auto bottom = part.FirstContact({9.5, 12, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(bottom) << "down the bore onto the table";
    EXPECT_NEAR(bottom->centre.z, r, kTol);
    // The top of the sphere lies at 2.75 + 0.75 = 3.5, which puts the ball's centre at 3.55.
    auto ball = part.FirstContact({12.5, 12, 6}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->centre.z, 2.75 + 0.75 + r, kTol);
    auto side = part.FirstContact({16, 11, 1}, {-1, 0, 0}, 10, r);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->centre.x, 14 + r, kTol);
}

TEST(ExamplePartsTest, PlateWithBossInMillimetres)
{
    const CSimulatedPart part = Example("plate_with_boss");
    // The part is described in millimetres but contacts are in inches, so expected values are
    // scaled: the 20 mm top lies at about 0.787.
    const double mm = 1 / 25.4;
    auto top = part.FirstContact({330 * mm, 260 * mm, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->centre.z, 20 * mm + r, kTol);
    // At 35 mm the ball travels above the 20 mm plate top, so the first thing it meets is the
    // boss.
    auto boss = part.FirstContact({250 * mm + 2, 300 * mm, 35 * mm}, {-1, 0, 0}, 5, r);
    ASSERT_TRUE(boss);
    EXPECT_NEAR(boss->centre.x, (250 + 20) * mm + r, kTol);
    EXPECT_LT(BoreDeviation(part, {350 * mm, 300 * mm, 8 * mm}, 5 * mm - r), kTol) << "hole under the countersink";
    // The ball's radius is 10 mm against 5 mm for the hole. It touches the cone in a ring of
    // radius 10 * cos(45) = 7.07 mm, wider than the hole, so the cone stops it.
    auto countersink = part.FirstContact({350 * mm, 300 * mm, 5}, {0, 0, -1}, 10, 10 * mm);
    ASSERT_TRUE(countersink) << "a ball too big for the hole sits in the countersink";
    EXPECT_EQ(part.Primitives()[countersink->primitive].kind, EPartPrimitive::Cone);
    // A 45 degree cone holds the ball's centre r / sin(45) above its apex (z = 10 mm).
    EXPECT_NEAR(countersink->centre.z, 10 * mm + 10 * mm * std::sqrt(2.0), kTol);
}

TEST(ExamplePartsTest, GaugeSet)
{
    const CSimulatedPart part = Example("gauge_set");
    auto sphere = part.FirstContact({6, 20, 9}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(sphere);
    EXPECT_NEAR(sphere->centre.z, 6.5 + r, kTol);
    EXPECT_LT(BoreDeviation(part, {16, 8, 0.5}, 1 - r), kTol) << "ring gauge bore";
    // This point is 1.5 from the ring's axis, outside the bore of radius 1, so the ball lands on
    // the ring's top face.
    auto ringTop = part.FirstContact({17.5, 8, 3}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(ringTop);
    EXPECT_NEAR(ringTop->centre.z, 1 + r, kTol);
    auto cone = part.FirstContact({13, 6, 2}, {-1, 0, 0}, 10, r);
    ASSERT_TRUE(cone);
    // Only the kind of surface is checked here, not the position of the contact.
    EXPECT_EQ(part.Primitives()[cone->primitive].kind, EPartPrimitive::Cone);
}
