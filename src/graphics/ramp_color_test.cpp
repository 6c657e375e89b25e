/*
 * Checks the whisker colour on both sides of the model, around the tolerance limits and with a
 * zero tolerance, running one table through a single assertion loop with the ramp start fixed at
 * 0.8.
 */
#include "graphics/ramp_color.h"

#include <gtest/gtest.h>

namespace {

TEST(WhiskerRampColorTest, DocumentedPoints)
{
    struct Case { const char* name; double d, upper, lower; double r, g, b; bool out; };
    const double k = 192.0 / 255.0;
    // In the first case 0.009 / 0.01 is 0.9, halfway between 0.8 and 1, so red and green are each
    // 96 / 255. A zero tolerance on the deviation's side leaves all three shares at 0 but still
    // reports out of tolerance.
    const Case cases[] = {
        {"0.009 outside, past the ramp start", 0.009, 0.01, -0.01, 0.1 * 192 / 0.2 / 255, 0.1 * 192 / 0.2 / 255, 0, false},
        {"0.005 outside, below the ramp start", 0.005, 0.01, -0.01, 0, k, 0, false},
        {"0.02 inside, out of tolerance", -0.02, 0.01, -0.01, 0, 0, k, true},
        {"just above the upper tolerance", 0.011, 0.01, -0.01, k, 0, 0, true},
        {"zero upper tolerance gives no red", 0.005, 0.0, -0.01, 0, 0, 0, true},
        {"zero lower tolerance gives no blue", -0.005, 0.01, 0.0, 0, 0, 0, true},
        {"on the model", 0.0, 0.01, -0.01, 0, k, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RampColor colour = WhiskerRampColor(c.d, c.upper, c.lower, 0.8);
        EXPECT_NEAR(colour.red, c.r, 1e-9);
        EXPECT_NEAR(colour.green, c.g, 1e-9);
        EXPECT_NEAR(colour.blue, c.b, 1e-9);
        EXPECT_EQ(colour.outOfTolerance, c.out);
    }
}

} // namespace
