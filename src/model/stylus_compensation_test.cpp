// Tip-radius compensation: the move of a ball centre by code and point kind.
#include "model/stylus_db.h"

#include "model/globals.h"
#include "model/stylus_tp.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a database whose tip 3 is a ball of diameter 0.2, so every expected move has
// length 0.1.
class StylusCompensationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        auto* tip = new Stylus_tp(3, Stylus_tp::kBall);
        tip->m_diameter = 0.2;
        // The database takes ownership here, so no test deletes the tip.
        m_db.ReplaceTip(tip);
    }
    void TearDown() override { ResetProgramGlobals(); }

    StylusDb m_db;
};

} // namespace

TEST_F(StylusCompensationTest, MovesByTheRadiusAlongTheCodeOrRadially)
{
    struct Case {
        const char* name;
        char code;
        int kind;
        double expected[3];
    };
    // Every row starts from (2, 3, 4). Code 'B' zeroes X and leaves (0, 3, 4), of length 5, so the
    // step towards the origin is 0.1 * (0, -0.6, -0.8), giving (0, 2.94, 3.92). The long divisors
    // are the lengths sqrt(13) for (2, 3, 0) and sqrt(29) for the full point.
    const Case cases[] = {
        {"-Y", '1', 0, {2, 2.9, 4}},
        {"-Z", '2', 0, {2, 3, 3.9}},
        {"-X", '4', 0, {1.9, 3, 4}},
        {"+X", '6', 0, {2.1, 3, 4}},
        {"+Z", '8', 0, {2, 3, 4.1}},
        {"+Y", '9', 0, {2, 3.1, 4}},
        {"YZ plane, OR point towards the origin", 'B', 212, {0, 2.94, 3.92}},
        {"XY plane, IR point away from the origin", 'A', 211, {2 + 0.1 * 2 / 3.605551275463989, 3 + 0.1 * 3 / 3.605551275463989, 0}},
        {"ZX plane, other kind: only zeroed", 'C', 0, {2, 0, 4}},
        {"3-D, IR point away from the origin", '5', 211,
         {2 + 0.1 * 2 / 5.385164807134504, 3 + 0.1 * 3 / 5.385164807134504, 4 + 0.1 * 4 / 5.385164807134504}},
        {"IR code never moves", '3', 211, {2, 3, 4}},
        {"OR code never moves", '7', 212, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double p[3] = {2, 3, 4};
        m_db.CompensateTipRadius(p, 0, 3, c.code, c.kind);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.expected[i], 1e-15);
    }
}

TEST_F(StylusCompensationTest, WorksInThePartCoordinateSystem)
{
    // PCS 1: origin (10, 0, 0), axes turned a quarter about Z (PCS X along machine Y).
    view_tp& pcs = Pcs().Build(1);
    // Each row is one PCS axis in machine coordinates. The point (10, 5, 0) lies (0, 5, 0) from
    // the origin, so its PCS X is 5; adding the radius gives 5.1, which maps back to machine Y.
    const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            pcs.m_axes[i][j] = rows[i][j];
    pcs.m_origin[0] = 10.0;
    pcs.m_origin[1] = 0.0;
    pcs.m_origin[2] = 0.0;
    double p[3] = {10, 5, 0};
    m_db.CompensateTipRadius(p, 1, 3, '6', 0); // +X of the PCS is +Y of the machine
    EXPECT_NEAR(p[0], 10.0, 1e-15);
    EXPECT_NEAR(p[1], 5.1, 1e-15);
    EXPECT_NEAR(p[2], 0.0, 1e-15);
}

TEST_F(StylusCompensationTest, AMissingTipHasNoRadius)
{
    double p[3] = {2, 3, 4};
    // No tip 77 is stored, so the radius is 0 and code '6' adds nothing.
    m_db.CompensateTipRadius(p, 0, 77, '6', 0);
    EXPECT_EQ(p[0], 2.0);
}
