/*
 * Checks the coordinate transforms against a turned and shifted system whose results can be worked
 * out by hand, and the plane code against systems with known axes. The fixture builds PCS 3 in the
 * program-wide table before each test and resets the globals on both sides, so entries made by one
 * test do not reach the next. The tests then name a system by its number alone.
 */
#include "model/pcs_transform.h"

#include "model/globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PcsTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // PCS 3: turned 30 degrees about Z, then 90 about the new X; origin (1, 2, 3).
        const double c = std::cos(kAngle), s = std::sin(kAngle);
        // Each row is one PCS axis in machine coordinates: X is (0.866, 0.5, 0), Y is (0, 0, 1)
        // and Z, their cross product, is (0.5, -0.866, 0).
        const double rows[3][3] = {{c, s, 0}, {0, 0, 1}, {s, -c, 0}};
        view_tp& e = Pcs().Build(3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = rows[i][j];
        e.m_origin[0] = 1;
        e.m_origin[1] = 2;
        e.m_origin[2] = 3;
    }
    void TearDown() override { ResetProgramGlobals(); }
    static constexpr double kAngle = 0.5235987755982988;
};

TEST_F(PcsTransformTest, PointIntoPcsIsRotationOfTheOffset)
{
    // The offset from the origin (1, 2, 3) is exactly the PCS X axis, so the result must be one
    // unit along X.
    const double p[3] = {1 + std::cos(kAngle), 2 + std::sin(kAngle), 3};
    double q[3];
    MachineToPcs(q, p, 3, true);
    EXPECT_NEAR(q[0], 1, 1e-15);
    EXPECT_NEAR(q[1], 0, 1e-15);
    EXPECT_NEAR(q[2], 0, 1e-15);

    // A direction must not have the origin subtracted: machine Z is the Y row of PCS 3, which
    // gives (0, 1, 0).
    const double up[3] = {0, 0, 1};
    MachineToPcs(q, up, 3, false);
    EXPECT_NEAR(q[0], 0, 1e-15);
    EXPECT_NEAR(q[1], 1, 1e-15);
    EXPECT_NEAR(q[2], 0, 1e-15);
    double r[3];
    MachineToPcsVector(r, up, 3);
    EXPECT_EQ(r[1], q[1]);
}

TEST_F(PcsTransformTest, RoundTripReturnsTheInput)
{
    const double p[3] = {-4.25, 7.5, 0.125};
    for (bool isPoint : {true, false}) {
        SCOPED_TRACE(isPoint);
        double q[3];
        MachineToPcs(q, p, 3, isPoint);
        // Each output element depends on all three inputs, so overwriting q before the last one is
        // computed would fail here.
        PcsToMachine(q, q, 3, isPoint); // in place
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(q[i], p[i], 1e-14);
    }
}

TEST_F(PcsTransformTest, PcsZeroCopies)
{
    // Entry 0 holds zero axes at start; the machine system still copies.
    const double p[3] = {1, 2, 3};
    double q[3];
    MachineToPcs(q, p, 0, true);
    EXPECT_EQ(q[2], 3);
    PcsToMachine(q, p, 0, true);
    EXPECT_EQ(q[0], 1);
}

TEST_F(PcsTransformTest, OutOfTableNumberCopiesInsteadOfReadingOutside)
{
    const double p[3] = {1, 2, 3};
    double q[3];
    // 405 lies above the table and -1 below it, so both bounds are covered.
    MachineToPcs(q, p, 405, true);
    EXPECT_EQ(q[1], 2);
    PcsToMachine(q, p, -1, true);
    EXPECT_EQ(q[2], 3);
}

TEST_F(PcsTransformTest, AlignedPlaneCodeComparesZWithEachAxis)
{
    // PCS 1 identity; PCS 3 as above: Z axis along machine -Y, X axis (c, s, 0), Y along Z.
    for (int i = 0; i < 3; ++i)
        Pcs().Build(1).m_axes[i][i] = 1;
    // PCS 2: Z along machine Z reversed.
    const double flipped[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    // PCS 4: Z along the machine X.
    const double zAlongX[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // One element is written per call, so Build must keep what earlier calls stored in the
            // same entry.
            Pcs().Build(2).m_axes[i][j] = flipped[i][j];
            Pcs().Build(4).m_axes[i][j] = zAlongX[i][j];
        }
    struct Case { const char* name; short a; short b; char expected; };
    // For the last case the Z axis of 3 has dot products 0.5, 0 and -0.866 with the Z, Y and X
    // axes of 4; none is near 1 in size, so '9' remains.
    const Case cases[] = {
        {"same system", 1, 1, '2'},
        {"opposite Z", 2, 1, '2'},
        {"Z along the other's X", 4, 1, '6'},
        {"Z along the other's Y (Z of 1 is Y of 3)", 1, 3, '4'},
        {"nothing parallel", 3, 4, '9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlignedPlaneCode(c.a, c.b), c.expected);
    }
}

} // namespace
