// The Test key's press on the simulated machine takes its hits from the part on the table.
#include "machine/measure/part_test_hits.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"

#include <gtest/gtest.h>

#include <cmath>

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
