/*
 * Pins the code tables and axis mapping with literal cases, including chars that belong to no
 * table, and checks the axis approaches by sweeping the 7-bit char range.
 */
#include "model/direction_codes.h"

#include <gtest/gtest.h>

#include <string>

TEST(DirectionCodesTest, LabelsEveryStoredCode)
{
    struct Case { char code; const char* text; };
    // A record's plane-code field: keypad approaches, then the plane letters.
    const Case cases[] = {{'1', "-Y"}, {'2', "-Z"}, {'3', "IR"}, {'4', "-X"}, {'5', "3D"}, {'6', "+X"},
                          {'7', "OR"}, {'8', "+Z"}, {'9', "+Y"}, {'A', "XY"}, {'B', "YZ"}, {'C', "ZX"},
                          {'D', "3D"}, {'E', "3D"}, {'0', "3D"}, {'\0', "3D"}, {'Z', "3D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        EXPECT_STREQ(PlaneOrApproachText(c.code), c.text);
    }
    EXPECT_STREQ(ApproachCodeText('E'), "Auto-Dir");
    // The single-table lookups don't fall back on each other: 'A' is only a plane and '5', below,
    // only an approach.
    EXPECT_EQ(ApproachCodeText('A'), nullptr);
    EXPECT_STREQ(PlaneCodeText('2'), "XY");
    EXPECT_STREQ(PlaneCodeText('4'), "ZX");
    EXPECT_STREQ(PlaneCodeText('6'), "YZ");
    EXPECT_EQ(PlaneCodeText('5'), nullptr);
}

TEST(DirectionCodesTest, PlaneNormalAxisAndBack)
{
    struct Case { char code; int axis; };
    const Case cases[] = {{'2', 2}, {'A', 2}, {'4', 1}, {'C', 1}, {'6', 0}, {'B', 0},
                          {'5', -1}, {'D', -1}, {'8', -1}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        EXPECT_EQ(PlaneNormalAxis(c.code), c.axis);
    }
    // Starts from the axis, since the way back yields digits only: 1 gives '4', which gives 1
    // again.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(PlaneNormalAxis(ToChar(PlaneCodeNormalTo(axis))), axis);
}

TEST(DirectionCodesTest, AxisApproachesAreTheSixKeypadDirections)
{
    int count = 0;
    for (int c = 0; c < 128; ++c)
        if (IsAxisApproach(static_cast<char>(c))) {
            ++count;
            EXPECT_NE(std::string("124689").find(static_cast<char>(c)), std::string::npos) << c;
        }
    // Six distinct chars accepted, each found among the six expected, means that none of those is
    // missing.
    EXPECT_EQ(count, 6);
}
