/*
 * Runs one table of directions through all three functions, so that axis, bit and code are checked
 * to agree for each direction.
 */
#include "machine/probing/hit_direction.h"

#include <gtest/gtest.h>

TEST(HitDirectionTest, NamesTheDominantAxisAndItsSign)
{
    struct Case {
        const char* name;
        double direction[3];
        int axis;
        std::uint32_t bit;
        char code;
    };
    // Both signs of each axis, then the edge cases: in a tie the lower index wins and its own sign
    // counts, so {0, -0.6, 0.6} is minus Y.
    const Case cases[] = {
        {"plus X", {0.9, 0.1, -0.3}, 0, 0x0100, '6'},
        {"minus X", {-0.9, 0.1, 0.3}, 0, 0x0200, '4'},
        {"plus Y", {0.2, 0.7, 0.1}, 1, 0x0400, '9'},
        {"minus Y", {0.2, -0.7, 0.1}, 1, 0x0800, '1'},
        {"plus Z", {0.0, 0.0, 1.0}, 2, 0x1000, '8'},
        {"minus Z", {0.1, 0.1, -0.98}, 2, 0x2000, '2'},
        {"tie goes to the first axis", {0.5, -0.5, 0.5}, 0, 0x0100, '6'},
        {"tie of Y and Z goes to Y", {0.0, -0.6, 0.6}, 1, 0x0800, '1'},
        {"zero vector counts as plus X", {0.0, 0.0, 0.0}, 0, 0x0100, '6'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DominantAxis(c.direction), c.axis);
        EXPECT_EQ(HitDirectionBit(c.direction), c.bit);
        EXPECT_EQ(DirectionCode(c.direction), c.code);
    }
}
