// The Test key's press on the simulated machine takes its hits from the part on the table.
#include "machine/measure/part_test_hits.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "model/command_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

TEST(PartTestPressTest, HitsOnThePartsFaceOfTheCommand)
{
    CManualScheduler clock;
    SSimulatedMachineSettings s;
    s.partFile = "example:block_with_bore"; // top face at Z 2, bore of radius 0.5 at (9.5, 12)
    s.tipRadius = 0.05;
    s.partOffset = {2.0, 0.0, 0.0};
    s.startPosition = {11.5, 12.0, 1.0};    // in the shifted bore
    CSimulatedMachine machine(clock, s);

    const SSimulatedPress circle = PartTestPress(&machine, 10054, 4);
    ASSERT_EQ(circle.readings.size(), 4u);
    for (const SSimulatedReading& r : circle.readings)
        EXPECT_NEAR(std::hypot(r.point[0] - 11.5, r.point[1] - 12.0), 0.45, 1e-9);

    ASSERT_TRUE(machine.OperatorPlaceProbe(13.0, 11.0, 3.0));
    const SSimulatedPress plane = PartTestPress(&machine, 10056, 4);
    ASSERT_EQ(plane.readings.size(), 4u);
    for (const SSimulatedReading& r : plane.readings)
        EXPECT_NEAR(r.point[2], 2.05, 1e-9);

    struct Case { const char* name; CJostrelControl* control; int command; };
    const Case none[] = {{"no controller", nullptr, 10056},
                         {"a command that probes no face", &machine, 149},
                         {"no cone on the block", &machine, 10062}};
    for (const Case& c : none) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PartTestPress(c.control, c.command, 4).readings.empty());
    }
}

namespace {

constexpr double kTip = 0.05;

// A face of an example part as its file describes it, to check hits against.
struct SSurface {
    enum Kind { kPlane, kCylinder, kSphere, kCone } kind;
    SSimVector at;   // a point of the plane, the sphere's centre, a point of the axis, the cone's apex
    SSimVector axis; // unit: plane normal, cylinder or cone axis
    double size;     // cylinder or sphere radius; cone half-angle, degrees
    bool inside;
};

// How far the ball centre is from where it would touch the face: 0 for a hit on it.
double OffSurface(const SSurface& f, SSimVector c)
{
    const SSimVector rel = c - f.at;
    const double along = Dot(rel, f.axis);
    const double across = Length(rel - along * f.axis);
    const double sign = f.inside ? -1.0 : 1.0;
    switch (f.kind) {
    case SSurface::kPlane: return along - kTip;
    case SSurface::kCylinder: return across - (f.size + sign * kTip);
    case SSurface::kSphere: return Length(rel) - (f.size + sign * kTip);
    case SSurface::kCone: {
        const double a = f.size * std::numbers::pi / 180.0;
        // Distance from the cone's surface line in the plane of the axis and the point.
        return across * std::cos(a) - along * std::sin(a) - sign * kTip;
    }
    }
    return NAN;
}

struct SMachineOnPart {
    CManualScheduler clock;
    std::unique_ptr<CSimulatedMachine> machine;

    SMachineOnPart(const char* part, SSimVector probe)
    {
        SSimulatedMachineSettings s;
        s.partFile = part;
        s.tipRadius = kTip;
        s.startPosition = probe;
        machine = std::make_unique<CSimulatedMachine>(clock, s);
    }
};

} // namespace

// Every measure command the Test key serves measures the part's face nearest the probe:
// each hit is a touch of that face (ground truth from the part file's comments); a line's
// hits lie on one line across the face. No command gets invented hits.
TEST(PartTestPressTest, EveryMeasureCommandTakesItsHitsOnThePart)
{
    const SSurface top{SSurface::kPlane, {11, 12, 2}, {0, 0, 1}, 0, false};
    const SSurface front{SSurface::kPlane, {11, 10, 1}, {0, -1, 0}, 0, false};
    const SSurface bore{SSurface::kCylinder, {9.5, 12, 2}, {0, 0, 1}, 0.5, true};
    const SSurface ball{SSurface::kSphere, {12.5, 12, 2.75}, {0, 0, 1}, 0.75, false};
    const SSurface reference{SSurface::kSphere, {6, 20, 6}, {0, 0, 1}, 0.5, false};
    const SSurface cone{SSurface::kCone, {10, 6, 4}, {0, 0, -1}, 20, false};
    const char* block = "example:block_with_bore";
    const char* gauges = "example:gauge_set";
    struct Case { const char* name; const char* part; SSimVector probe; int command; int count; SSurface face; };
    const Case cases[] = {
        {"point", block, {11, 12, 3}, cmd::kMeasurePoint, 1, top},
        {"inner radius point", block, {9.5, 12, 1}, cmd::kInnerRadiusPoint, 1, bore},
        {"line on the front face", block, {11, 9.5, 1}, cmd::kMeasureLine, 2, front},
        {"multi-point line", block, {11, 9.5, 1}, cmd::kMeasureLineMulti, 5, front},
        {"circle in the bore", block, {9.5, 12, 1}, cmd::kMeasureCircle, 4, bore},
        {"plane on the top face", block, {11, 11, 2.5}, cmd::kMeasurePlane, 4, top},
        {"multi-point plane", block, {11, 11, 2.5}, cmd::kMeasurePlaneMulti, 9, top},
        {"sphere on the ball", block, {12.5, 12, 4}, cmd::kMeasureSphere, 5, ball},
        {"cylinder of the bore", block, {9.5, 12, 1}, cmd::kMeasureCylinder, 8, bore},
        {"cone", gauges, {12, 6, 3}, cmd::kMeasureCone, 8, cone},
        {"ball qualification on the reference sphere", gauges, {6, 20, 7}, cmd::kQualifyBallFirst + 2, 5, reference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMachineOnPart setup(c.part, c.probe);
        const SSimulatedPress press = PartTestPress(setup.machine.get(), c.command, c.count);
        EXPECT_TRUE(press.refusal.empty()) << press.refusal;
        ASSERT_EQ(press.readings.size(), static_cast<size_t>(c.count));
        for (const SSimulatedReading& r : press.readings)
            EXPECT_NEAR(OffSurface(c.face, {r.point[0], r.point[1], r.point[2]}), 0.0, 1e-9);
        if (c.command == cmd::kMeasureLine || c.command == cmd::kMeasureLineMulti) {
            // One straight line: every hit on the line through the first two.
            const SSimVector a{press.readings[0].point[0], press.readings[0].point[1], press.readings[0].point[2]};
            const SSimVector b{press.readings[1].point[0], press.readings[1].point[1], press.readings[1].point[2]};
            ASSERT_GT(Length(b - a), 1.0) << "the hits spread along the face";
            const SSimVector d = Normalized(b - a);
            for (const SSimulatedReading& r : press.readings) {
                const SSimVector rel = SSimVector{r.point[0], r.point[1], r.point[2]} - a;
                EXPECT_NEAR(Length(rel - Dot(rel, d) * d), 0.0, 1e-9);
            }
        }
    }
}

// The Test key refuses, with a message, whatever it cannot measure on a part.
TEST(PartTestPressTest, RefusesWhatItCannotMeasureOnThePart)
{
    SMachineOnPart block("example:block_with_bore", {11, 12, 3});
    SMachineOnPart empty("", {11, 12, 3});
    struct Case { const char* name; CJostrelControl* control; int command; const char* says; };
    const Case cases[] = {
        {"no simulated machine", nullptr, cmd::kMeasurePlane, "simulated machine"},
        {"no part on the table", empty.machine.get(), cmd::kMeasurePlane, "no part"},
        {"no measurement running", block.machine.get(), 0, "choose what to measure"},
        {"a scan", block.machine.get(), cmd::kDigitizedSurfacePoints, "takes no test hits"},
        {"a radial contour scan", block.machine.get(), cmd::kRadialContourScan, "takes no test hits"},
        {"an oval slot", block.machine.get(), cmd::kOvalSlot, "takes no test hits"},
        {"four point intersect", block.machine.get(), cmd::kFourPointIntersect, "takes no test hits"},
        {"no cone on the block", block.machine.get(), cmd::kMeasureCone, "no cone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SSimulatedPress press = PartTestPress(c.control, c.command, 4);
        EXPECT_TRUE(press.readings.empty());
        EXPECT_NE(press.refusal.find(c.says), std::string::npos) << press.refusal;
    }
}
