/*
 * Checks the texts built for the two read-outs: position values, labels and mode line for the
 * on-screen one, position and angle texts for the large bar. The fixture resets the program
 * globals around each test and builds one PCS, shifted and turned a quarter round Z, so that
 * machine and part coordinates differ on every axis. Expected strings are written out in full, so
 * rounding, decimals and unit scaling are checked together.
 */
#include "shell/readout_text.h"

#include "model/flag_words.h"
#include "model/globals.h"

#include <gtest/gtest.h>

namespace {

class ReadoutTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // PCS 1: origin (10, 20, 5), X along machine Y, Y along machine -X, Z up.
        view_tp& p = Pcs().Build(1);
        p.m_origin[0] = 10.0;
        p.m_origin[1] = 20.0;
        p.m_origin[2] = 5.0;
        // Each row is one PCS axis in machine coordinates. A point is read by taking off the
        // origin and projecting on the rows: (12.5, 23, 6) gives (2.5, 3, 1), and then X = 3, Y =
        // -2.5, Z = 1.
        const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.m_axes[r][c] = axes[r][c];
    }
    void TearDown() override { ResetProgramGlobals(); }
};

const double kNoZero[3] = {0, 0, 0};

} // namespace

TEST_F(ReadoutTextTest, CartesianInTheCurrentSystem)
{
    const double machine[3] = {12.5, 23.0, 6.0};
    // In PCS 1 the point is (3, -2.5, 1).
    const SDroTexts t = BuildDroTexts(machine, 1, false, kNoZero, 3, Bitflags::kBilateral, 1, 2);
    EXPECT_EQ(t.mode, "IN/Cart");
    EXPECT_EQ(t.labels[0], "X :");
    EXPECT_EQ(t.labels[2], "Z :");
    EXPECT_EQ(t.values[0], "3.000");
    EXPECT_EQ(t.values[1], "-2.500");
    EXPECT_EQ(t.values[2], "1.000");

    // With the machine flag set, PCS 1 is passed over and the inches are scaled by 25.4: 12.5
    // gives 317.5 and 23 gives 584.2, here with four decimals.
    const SDroTexts mcs = BuildDroTexts(machine, 1, true, kNoZero, 4, Bitflags::kMetric, 1, 2);
    EXPECT_EQ(mcs.mode, "MM/Cart");
    EXPECT_EQ(mcs.values[0], "317.5000");
    EXPECT_EQ(mcs.values[1], "584.2000");
}

TEST_F(ReadoutTextTest, ZeroPointsToggle)
{
    const double machine[3] = {12.5, 23.0, 6.0};
    double zero[3] = {0, 0, 0};
    // The toggle stores the value in the current PCS, 3.0, and not the machine value 12.5. That is
    // why the machine display below reads 12.5 - 3 = 9.5.
    zero[0] = ToggleDroZero(zero[0], 0, machine, 1);
    EXPECT_EQ(zero[0], 3.0);
    EXPECT_EQ(BuildDroTexts(machine, 1, false, zero, 3, 0, 1, 2).values[0], "0.000");
    // Machine coordinates with a PCS current: the PCS zero still comes off.
    EXPECT_EQ(BuildDroTexts(machine, 1, true, zero, 3, 0, 1, 2).values[0], "9.500");
    zero[0] = ToggleDroZero(zero[0], 0, machine, 1);
    EXPECT_EQ(zero[0], 0.0);
    EXPECT_EQ(BuildDroTexts(machine, 1, false, zero, 3, 0, 1, 2).values[0], "3.000");
}

TEST_F(ReadoutTextTest, PolarInThePlaneOfTheView)
{
    // PCS 0 leaves the machine point as it stands. The view picks the two axes, and their order
    // matters: ZX takes Z first, so the angle is atan2(3, 4) = 36.87 degrees.
    const double machine[3] = {3.0, 0.0, 4.0};
    struct Case { const char* name; int view; const char* mode; const char* radius; const char* angle; };
    const Case cases[] = {
        {"XY view", 1, "IN/Polar/XY", "3.000", "0.00"},
        {"ZX view", 2, "IN/Polar/ZX", "5.000", "36.87"},   // (Z, X) = (4, 3)
        {"YZ view", 6, "IN/Polar/YZ", "4.000", "90.00"},   // (Y, Z) = (0, 4)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDroTexts t = BuildDroTexts(machine, 0, false, kNoZero, 3, Bitflags::kPolar, c.view, 2);
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.labels[0], "R :");
        EXPECT_EQ(t.labels[1], "A :");
        EXPECT_EQ(t.labels[2], "");
        EXPECT_EQ(t.values[0], c.radius);
        EXPECT_EQ(t.values[1], c.angle);
        EXPECT_EQ(t.values[2], "");
    }
    // Below the X axis the angle is negative, not past 180.
    const double below[3] = {0.0, -2.0, 0.0};
    EXPECT_EQ(BuildDroTexts(below, 0, false, kNoZero, 3, Bitflags::kPolar, 1, 1).values[1], "-90.0");
    // The degree sign is the single byte B0. The space after it also ends the hex escape, which
    // would otherwise swallow a following hex digit.
    EXPECT_EQ(BuildDroTexts(below, 0, false, kNoZero, 3, Bitflags::kPolar | Bitflags::kDms, 1, 1).values[1],
              "-90\xB0 0' 0\"");
}

TEST_F(ReadoutTextTest, OverlongValuesNeverExceedTheField)
{
    // The field holds 11 characters. Decimals give way first: 123456.78912 needs 12 and loses one.
    // Eleven whole digits still fit without a point; 1e15 has sixteen, so the field is filled with
    // # instead of showing a cut number.
    EXPECT_EQ(FormatReadoutValue(12.5, 5), "12.50000");
    EXPECT_EQ(FormatReadoutValue(123456.78912, 5), "123456.7891");
    EXPECT_EQ(FormatReadoutValue(-98765432.1, 5), "-98765432.1");
    EXPECT_EQ(FormatReadoutValue(12345678901.0, 3), "12345678901");
    EXPECT_EQ(FormatReadoutValue(1e15, 3), "###########");
}

TEST_F(ReadoutTextTest, FullReadoutBar)
{
    const double position[3] = {1.0, 2.0, -0.5};
    const double zero[3] = {0.5, 0.0, 0.0};
    struct Case { const char* name; double angle, zeroA; const char* angleText; };
    // The difference is brought back into the full circle: 350 - 355 = -5 reads as 355. The angle
    // is not scaled, although the metric flag is set.
    const Case cases[] = {{"350 less 20", 350.0, 20.0, "330.000"}, {"350 less 355", 350.0, 355.0, "355.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SFullDroTexts t = BuildFullDroTexts(position, zero, c.angle, c.zeroA, false, 3, 3, Bitflags::kMetric);
        EXPECT_EQ(t.values[0], "12.700");
        EXPECT_EQ(t.values[1], "50.800");
        EXPECT_EQ(t.values[2], "-12.700");
        EXPECT_EQ(t.angleText, c.angleText);
    }
    // With the fifth argument true the metric flag no longer scales the values: 1.0 - 0.5 stays
    // 0.50.
    const SFullDroTexts display = BuildFullDroTexts(position, zero, 0.0, 0.0, true, 2, 1, Bitflags::kMetric);
    EXPECT_EQ(display.values[0], "0.50");
}
