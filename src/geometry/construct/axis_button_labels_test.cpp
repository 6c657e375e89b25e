// Captions of the pierce-axis buttons for lines and planes.
#include "geometry/construct/axis_button_labels.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"

#include <gtest/gtest.h>

namespace {

// The label functions read unit and precision from program globals, so these are reset before and
// after each test. Without the second reset, the metric flag set in one test could reach tests
// outside this fixture.
class AxisButtonLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Fixes the number of decimals the expected texts rely on: 1.25 must read 1.250.
        g_globalData.Display().SetPrecision(3);
    }
    void TearDown() override { ResetProgramGlobals(); }
};

} // namespace

TEST_F(AxisButtonLabelsTest, LineParallelToXInTheXyPlane)
{
    const double point[3] = {0.0, 1.25, 0.0};
    // Only the X flag is set, so X shows the remark and its coordinate 0.0 does not appear.
    const double parallel[3] = {1.0, 0.0, 0.0};
    const AxisButtonLabels labels = LabelLineAxisButtons(point, parallel, true, '2');
    EXPECT_EQ(labels.captions[0], "&X = ( Parallel )");
    EXPECT_EQ(labels.captions[1], "&Y = 1.250");
    EXPECT_EQ(labels.captions[2], "&Z = n/a");
    EXPECT_TRUE(labels.enabled[0]);
    EXPECT_TRUE(labels.enabled[1]);
    EXPECT_FALSE(labels.enabled[2]);
}

TEST_F(AxisButtonLabelsTest, LineCaptionsByPlane)
{
    struct Case {
        const char* name;
        char planeCode;
        bool showValues;
        const char* captions[3];
        // Index of the button expected to be disabled. With -1 the comparison i != disabled holds
        // for 0, 1 and 2, so all three must be enabled.
        int disabled;
    };
    // Mixes letter and digit plane codes, adds '5' as a code outside the three planes, and ends
    // with values switched off, where the normal axis still carries its remark.
    const Case cases[] = {
        {"YZ plane", 'B', true, {"&X = n/a", "&Y = 2.000", "&Z = -3.000"}, 0},
        {"ZX plane", '4', true, {"&X = 1.000", "&Y = n/a", "&Z = -3.000"}, 1},
        {"3-D line", '5', true, {"&X = 1.000", "&Y = 2.000", "&Z = -3.000"}, -1},
        {"without values", 'A', false, {"&X", "&Y", "&Z = n/a"}, 2},
    };
    const double point[3] = {1.0, 2.0, -3.0};
    const double parallel[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisButtonLabels labels = LabelLineAxisButtons(point, parallel, c.showValues, c.planeCode);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(labels.captions[i], c.captions[i]);
            EXPECT_EQ(labels.enabled[i], i != c.disabled);
        }
    }
}

TEST_F(AxisButtonLabelsTest, LineValuesInDisplayUnits)
{
    g_formatFlags.SetFormat(formatbit::kMetric); // metric
    const double point[3] = {1.0, 0.0, 0.0};
    const double parallel[3] = {0, 0, 0};
    // The input stays in inches: 1.0 times the metric scale of 25.4, at three decimals, reads
    // 25.400.
    EXPECT_EQ(LabelLineAxisButtons(point, parallel, true, '2').captions[0], "&X = 25.400");
}

TEST_F(AxisButtonLabelsTest, PlaneZEqualsFiveOnlyOffersZ)
{
    // Normal along Z: the X and Y intercepts, 5 / 1e-7, exceed the limit.
    const double intercepts[3] = {5e7, 5e7, 5.0};
    // The function takes these flags as given and does not compare the intercepts with a limit
    // itself, so flags and numbers must be set to agree here.
    const double limits[3] = {1.0, 1.0, 0.0};
    const AxisButtonLabels labels = LabelPlaneAxisButtons(intercepts, limits, true);
    EXPECT_FALSE(labels.enabled[0]);
    EXPECT_FALSE(labels.enabled[1]);
    EXPECT_TRUE(labels.enabled[2]);
    EXPECT_EQ(labels.captions[0], "&X = EXCEEDS LIMIT");
    EXPECT_EQ(labels.captions[2], "&Z = 5.000");
    // With values off, nothing is appended to the caption, although the flags still decide which
    // buttons are enabled.
    EXPECT_EQ(LabelPlaneAxisButtons(intercepts, limits, false).captions[2], "&Z");
}
