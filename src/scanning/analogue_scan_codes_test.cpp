/*
 * Table-driven checks of the field rules: accepted input is compared with the exact codes and the
 * unrounded speed, refused input with the number of the field at fault. Fields builds each planar
 * case with tip 3, which is why the accepted rows end in 2003.
 */
#include "scanning/analogue_scan_codes.h"

#include <gtest/gtest.h>

namespace {

AnalogueTwoDFields Fields(const char* speed, const char* step, const char* count, bool metric = false, int pitch = 0)
{
    AnalogueTwoDFields f;
    f.speed = speed;
    f.step = step;
    f.count = count;
    f.metric = metric;
    f.pitchIndex = pitch;
    f.tip = 3;
    return f;
}

} // namespace

TEST(CheckTwoDFieldsTest, CodesEachSettingOnItsBase)
{
    struct Case { const char* name; AnalogueTwoDFields fields; std::vector<short> codes; double speedInches; };
    // 0.5 in/s is 12.7 mm/s and rounds to 13; 0.04 in is 1.016 mm and rounds to 1. The metric row
    // sends 12 for 12.4 mm/s while speedInches keeps the fraction.
    const Case cases[] = {
        {"inch display", Fields("0.5", "0.04", "3"), {1013, 200, 301, 403, 2003}, 0.5},
        {"metric display", Fields("12.4", "2", "1", true, 2), {1012, 202, 302, 401, 2003}, 12.4 / 25.4},
        {"no steps counts one", Fields("0.5", "0", "0"), {1013, 200, 300, 401, 2003}, 0.5},
        {"negative steps count one", Fields("0.5", "0", "-4"), {1013, 200, 300, 401, 2003}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogueTwoDSetup setup;
        EXPECT_FALSE(CheckTwoDFields(c.fields, setup));
        EXPECT_EQ(setup.codes, c.codes);
        EXPECT_NEAR(setup.speedInches, c.speedInches, 1e-12);
    }
}

TEST(CheckTwoDFieldsTest, RefusesFieldsThatWouldChangeTheCommandSent)
{
    struct Case { const char* name; AnalogueTwoDFields fields; int field; };
    // Each row has a single bad field, so the expected number cannot come from another check.
    // Unchecked, a step of 150 would give 300 + 150 = 450, which reads as a count of 50, and a
    // count of 700 would give 1100, a speed of 100.
    const Case cases[] = {
        {"speed not a number", Fields("fast", "1", "1", true), 0},
        {"speed with trailing text", Fields("12x", "1", "1", true), 0},
        {"speed empty", Fields("", "1", "1", true), 0},
        {"speed zero", Fields("0", "1", "1", true), 0},
        {"speed into the next band", Fields("1000", "1", "1", true), 0},
        {"speed beyond the probe", Fields("501", "1", "1", true), 0},
        {"pitch outside the group", Fields("10", "1", "1", true, 3), 3},
        {"step into the count band", Fields("10", "150", "1", true), 1},
        {"negative step", Fields("10", "-1", "1", true), 1},
        {"step in inches beyond the band", Fields("0.5", "4", "1"), 1},
        {"count into the speed band", Fields("10", "1", "700", true), 2},
        {"fractional count", Fields("10", "1", "2.5", true), 2},
        {"count not a number", Fields("10", "1", "many", true), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogueTwoDSetup setup;
        setup.codes = {1};
        const auto refused = CheckTwoDFields(c.fields, setup);
        // ASSERT leaves the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field, c.field);
        EXPECT_FALSE(refused->message.empty());
        EXPECT_EQ(setup.codes, std::vector<short>{1}); // nothing to send
    }
}

TEST(CheckSpeedFieldTest, CodesTheThreeDSpeed)
{
    short code = 0;
    double inches = 0;
    EXPECT_FALSE(CheckSpeedField("25.4", true, code, inches));
    // 25.4 mm/s is sent as 25, while the kept speed is the full 1 inch per second.
    EXPECT_EQ(code, 1025);
    EXPECT_NEAR(inches, 1.0, 1e-12);
    EXPECT_TRUE(CheckSpeedField("-3", true, code, inches));
}
