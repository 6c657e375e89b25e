// The tag and path-code codec against values written from the encoding rules.
#include "devices/motion_tag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The tags are summed here by hand and not through EncodeTag, so an error shared by encoder and
// decoder cannot hide. The largest case is 99999.999999: floor gives 99999, the fraction times
// 10000 is about 9999.99 and truncates to 9999, and the remaining 0.000099 gives stylus 99. A
// stylus of 100 would carry into the next feature number.
TEST(MotionTagTest, DecodesTheTableOfTags)
{
    struct Case {
        const char* name;
        double tag;
        STagParts expected;
    };
    const Case cases[] = {
        {"zero tag", 0.0, {0, 0, 0}},
        {"feature 12, point 3, stylus 2", 12 + 3 * 0.0001 + 2 * 0.000001, {12, 3, 2}},
        {"feature 12, third record, tip 3", 12 + 3 * 0.0001 + 3 * 0.000001, {12, 3, 3}},
        {"feature only", 7.0, {7, 0, 0}},
        {"largest point and stylus", 99999 + 9999 * 0.0001 + 99 * 0.000001, {99999, 9999, 99}},
        {"first point, first stylus", 1 + 1 * 0.0001 + 1 * 0.000001, {1, 1, 1}},
        {"back-off move", 0.0, {0, 0, 0}},
        {"path sender's laser step", 5.0, {5, 0, 0}},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
        {"infinite", std::numeric_limits<double>::infinity(), {0, 0, 0}},
        {"feature beyond int", 1e12, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeTag(c.tag), c.expected);
    }
}

TEST(MotionTagTest, EncodesAsFeaturePlusPointPlusStylus)
{
    // Exact comparison of doubles works because the expected sum uses the encoder's operations in
    // the same order; another order could differ in the last bit.
    EXPECT_EQ(EncodeTag(12.0, 3, 2), 12 + 3 * 0.0001 + 2 * 0.000001);
    EXPECT_EQ(EncodeTag(0.0, 0, 0), 0.0);
    EXPECT_EQ(EncodeTag(4.0, 0, 0), 4.0);
}

TEST(MotionTagTest, RoundTripsEveryPointAndStylusForLargeFeatureNumbers)
{
    // The stated exact range: stylus 1 to 99, point values 1 to 9999, features up to 99999.
    for (int feature : {0, 1, 12, 4096, 99999}) {
        // All points with a few styli here, then all styli with a few points below. This covers
        // both ranges without the nearly five million combinations of the full product.
        for (int point = 1; point <= 9999; ++point) {
            for (int stylus : {1, 2, 9, 10, 50, 98, 99}) {
                const STagParts back = DecodeTag(EncodeTag(feature, point, stylus));
                // Compared by hand and left at the first mismatch, so a broken codec reports one
                // case and not many thousands.
                if (back != STagParts{feature, point, stylus}) {
                    ADD_FAILURE() << "feature " << feature << " point " << point << " stylus " << stylus
                                  << " came back as " << back.feature << ", " << back.pointValue << ", "
                                  << back.stylus;
                    return;
                }
            }
        }
        for (int stylus = 1; stylus <= 99; ++stylus) {
            for (int point : {1, 2, 77, 5000, 9998, 9999}) {
                EXPECT_EQ(DecodeTag(EncodeTag(feature, point, stylus)), (STagParts{feature, point, stylus}));
            }
        }
    }
}

TEST(MotionTagTest, PathCodeIsTheValueTruncated)
{
    struct Case {
        const char* name;
        double value;
        int expected;
    };
    // Truncation matters for negative codes: rounding -10.9 down would give -11, a manual head
    // change, where -10 means the last point.
    const Case cases[] = {
        {"no action", -1.0, PathCode::kNoAction},
        {"last point", -10.0, PathCode::kLastPoint},
        {"laser line", -14.0, PathCode::kLaserLineReady},
        {"stylus 3", 3.0, 3},
        {"fraction toward zero", -10.9, -10},
        {"positive fraction", 2.7, 2},
        {"nothing", 0.0, PathCode::kNothing},
        {"not a number", std::nan(""), 0},
        {"huge", 1e40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodePathCode(c.value), c.expected);
    }
}
