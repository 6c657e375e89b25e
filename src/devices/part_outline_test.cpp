// The wire outline of a simulated part: every drawn point lies on the face it outlines,
// loops close, and the machine places the outline where its contacts find the part.
#include "devices/part_outline.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double kOutlineTol = 1e-9;

CSimulatedPart MustParse(std::string_view text)
{
    SPartParseResult result = CSimulatedPart::Parse(text);
    EXPECT_TRUE(result.part) << result.error;
    return result.part ? *result.part : *CSimulatedPart::Parse("sphere at 0 0 0 radius 1").part;
}

size_t PointCount(const std::vector<SimPolyline>& lines)
{
    size_t n = 0;
    for (const SimPolyline& line : lines)
        n += line.size();
    return n;
}

} // namespace

TEST(PartOutlineTest, EveryPointLiesOnItsFaceAndLoopsClose)
{
    struct Case {
        const char* name;
        const char* text;
        size_t loops;   ///< closed polylines
        size_t lines;   ///< two-point side lines
        /// Zero for every point of the outline.
        std::function<double(SSimVector)> onFace;
    };
    const Case cases[] = {
        {"rectangle", "plane at 1 2 3 normal 0 0 1 size 4 2 udir 1 0 0", 1, 0,
         [](SSimVector p) {
             // On the rim of the 4 x 2 rectangle about (1, 2, 3).
             const double dx = std::fabs(p.x - 1) - 2, dy = std::fabs(p.y - 2) - 1;
             return std::fabs(p.z - 3) + std::fabs(std::max(dx, dy));
         }},
        {"tilted disc", "plane at 0 0 0 normal 1 1 0 radius 2", 1, 0,
         [](SSimVector p) { return std::fabs(p.x + p.y) + std::fabs(Length(p) - 2); }},
        {"sphere", "sphere at 5 5 5 radius 0.5", 3, 0,
         [](SSimVector p) { return std::fabs(Length(p - SSimVector{5, 5, 5}) - 0.5); }},
        {"bore", "cylinder at 9.5 12 2 axis 0 0 -1 radius 0.5 length 2 inside", 2, 4,
         [](SSimVector p) {
             return std::fabs(std::hypot(p.x - 9.5, p.y - 12) - 0.5) + (p.z < -kOutlineTol || p.z > 2 + kOutlineTol ? 1 : 0);
         }},
        {"cone from its apex", "cone at 0 0 4 axis 0 0 -1 angle 45 range 0 2", 1, 4,
         // A 45 degree cone opening downwards: radius equals the depth below the apex.
         [](SSimVector p) { return std::fabs(std::hypot(p.x, p.y) - (4 - p.z)); }},
        {"cone band", "cone at 0 0 0 axis 0 0 1 angle 45 range 1 3", 2, 4,
         [](SSimVector p) { return std::fabs(std::hypot(p.x, p.y) - p.z) + (p.z < 1 - kOutlineTol ? 1 : 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SimPolyline> outline = PartOutline(MustParse(c.text), 16);
        size_t loops = 0, lines = 0;
        for (const SimPolyline& line : outline) {
            ASSERT_GE(line.size(), 2u);
            if (line.size() == 2) {
                ++lines;
            } else {
                ++loops;
                EXPECT_EQ(line.front(), line.back());
            }
            for (const SSimVector& p : line)
                EXPECT_NEAR(c.onFace(p), 0.0, kOutlineTol) << p.x << " " << p.y << " " << p.z;
        }
        EXPECT_EQ(loops, c.loops);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(PartOutlineTest, UnboundedFacesHaveNoEdges)
{
    const CSimulatedPart part = MustParse("plane at 0 0 0 normal 0 0 1\n"
                                          "cylinder at 0 0 0 axis 0 0 1 radius 1\n"
                                          "cone at 0 0 0 axis 0 0 1 angle 30\n");
    EXPECT_TRUE(PartOutline(part).empty());
}

TEST(PartOutlineTest, CirclesTakeAtLeastEightChords)
{
    const CSimulatedPart part = MustParse("plane at 0 0 0 normal 0 0 1 radius 1");
    EXPECT_EQ(PointCount(PartOutline(part, 2)), 9u);
    EXPECT_EQ(PointCount(PartOutline(part, 48)), 49u);
}

TEST(PartOutlineTest, MachinePlacesTheOutlineWhereItsProbeFindsThePart)
{
    CManualScheduler clock;
    SSimulatedMachineSettings settings;
    settings.partOffset = {1.0, -2.0, 0.0};
    settings.partRotation = 90.0;
    CSimulatedMachine machine(clock, settings);
    const unsigned before = machine.SceneRevision();
    machine.SetPart(MustParse("sphere at 14 14 3 radius 0.5"));
    EXPECT_NE(machine.SceneRevision(), before);

    // The sphere's centre turned 90 degrees about the table centre (12, 14), then shifted.
    const SSimVector centre{12.0 + 1.0, 14.0 + 2.0 - 2.0, 3.0};
    const auto outline = machine.SceneOutline();
    ASSERT_EQ(outline.size(), 3u);
    for (const auto& loop : outline)
        for (const SSimVector& p : loop)
            EXPECT_NEAR(Length(p - centre), 0.5, kOutlineTol);

    // A move of the part is a new scene; so is an empty table, which has no outline.
    const unsigned placed = machine.SceneRevision();
    machine.SetPartPlacement({0, 0, 0}, 0.0);
    EXPECT_NE(machine.SceneRevision(), placed);
    machine.SetPart(std::nullopt);
    EXPECT_TRUE(machine.SceneOutline().empty());
}
