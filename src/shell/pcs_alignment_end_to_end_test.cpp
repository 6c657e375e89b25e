// A 3-2-1 alignment on the simulated machine: the block stands turned and shifted on the
// table; the operator measures its top face, two points on its front face and one on its
// left face, with Orient, Align and Origin between them. The part system must be the
// block's own corner frame as it was placed.

#include "machine/measure/measure_commands.h"
#include "shell/placed_block_test_fixture.h"

#include <gtest/gtest.h>

namespace {

class PcsAlignmentEndToEndTest : public testsupport::PlacedBlockTest {
protected:
    PcsAlignmentEndToEndTest() : PlacedBlockTest("pcs-321", 23.0, {0.7, -0.45, 0.0}) {}
};

} // namespace

TEST_F(PcsAlignmentEndToEndTest, ThreeTwoOneRecoversTheBlocksPlacement)
{
    // Primary: the top face (z = 2), probed from above.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    m_frame.m_measure.OnMeasureFeature(cmd::kMeasurePlane);
    for (const Vec3 p : {Vec3{8.5, 10.5, 2}, Vec3{13.5, 10.5, 2}, Vec3{13.5, 13.5, 2}, Vec3{10.5, 13.5, 2}})
        Probe(p, {0, 0, -1});
    m_pcs.OnPcsOrient();
    m_pcs.EstablishOrigin(0);

    // Secondary: two points on the front face (y = 10), probed towards +Y.
    MeasurePoint(9, {9, 10, 1}, {0, 1, 0});
    MeasurePoint(9, {13, 10, 1}, {0, 1, 0});
    m_pcs.OnPcsAlign(cmd::kAlign);
    m_pcs.EstablishOrigin(0);

    // Tertiary: one point on the left face (x = 8), probed towards +X.
    MeasurePoint(6, {8, 12, 1}, {1, 0, 0});
    m_pcs.EstablishOrigin(0);

    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();
    ASSERT_EQ(Pcs().Serial(), 1);
    const view_tp& pcs = Pcs().CurrentEntry();
    EXPECT_TRUE(pcs.IsComplete());
    EXPECT_EQ(pcs.m_serial, 1);

    const Vec3 x = PlacedDirection({1, 0, 0});
    const Vec3 y = PlacedDirection({0, 1, 0});
    const Vec3 origin = Placed({8, 10, 2});
    const Vec3 rows[3] = {x, y, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Angles: the rows are unit vectors, so a component error is the angle in radians.
        EXPECT_NEAR(pcs.m_axes[i][0], rows[i].x, 1e-9);
        EXPECT_NEAR(pcs.m_axes[i][1], rows[i].y, 1e-9);
        EXPECT_NEAR(pcs.m_axes[i][2], rows[i].z, 1e-9);
    }
    EXPECT_NEAR(pcs.m_origin[0], origin.x, 1e-9);
    EXPECT_NEAR(pcs.m_origin[1], origin.y, 1e-9);
    EXPECT_NEAR(pcs.m_origin[2], origin.z, 1e-9);
}
