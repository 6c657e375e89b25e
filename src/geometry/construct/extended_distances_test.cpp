/*
 * Checks the distance dialog first by its calculations alone, then through its window under a
 * script. The calculation tests hand two circles to SetFeatures, call ComputeNodes, pick nodes by
 * number and read the result or the picked node. The two window tests call only SetFeatures and
 * leave the node work to DoModal. The usual pair is radius 1 at (0, 0) and radius 2 at (10, 0), so
 * each expected number can be worked out by hand.
 */
#include "geometry/construct/extended_distances.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"

#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDistanceTol = 1e-12;

// Fills just the fields these tests need. The radius goes in unchanged whatever the size code, and
// circles share plane code '2' unless a test passes another.
ent_tp Circle(double x, double y, double radius, char sizeCode, char planeCode = '2')
{
    ent_tp f;
    f.m_kind = Kind::Circle;
    f.m_planeCode = planeCode;
    f.m_geometry.circle.centre[0] = x;
    f.m_geometry.circle.centre[1] = y;
    f.m_geometry.circle.radius = radius;
    f.m_geometry.circle.sizeMode = sizeCode;
    return f;
}

// Display settings live in program globals, so they are reset on both sides of a test and then set
// to 3 decimals for lengths and 1 for angles. That is why the tests expect "-7.000" but "180.0".
class ExtendedDistancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        g_globalData.Display().SetPrecision(3);
        g_anglePrecision[g_globalData.Display().ToleranceColumn()] = 1;
    }
    void TearDown() override { ResetProgramGlobals(); }

    void Expect(int node, double x, double y)
    {
        // Adds the node number to a failure message, since one loop checks many nodes through
        // these same two lines.
        SCOPED_TRACE(node);
        EXPECT_NEAR(dialog.Node(node).model.x, x, kDistanceTol);
        EXPECT_NEAR(dialog.Node(node).model.y, y, kDistanceTol);
    }

    // GoogleTest builds a new fixture for each test, so node picks start unset there; within a
    // test they outlast another SetFeatures call.
    CExtendedDistances dialog;
};

TEST_F(ExtendedDistancesTest, NodesAlignedWithThePcsAndWithTheFeatures)
{
    const ent_tp a = Circle(0, 0, 1, '2');
    const ent_tp b = Circle(10, 0, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    ASSERT_TRUE(dialog.ComputeNodes());
    struct Case { int node; double x; double y; };
    // Nodes 1 to 11 follow the PCS axes and 12 to 22 the line between the centres. Here both
    // directions coincide, so the sets hold the same points but run round the circles in opposite
    // senses: node 3 is (0, -1), node 14 is (0, 1). Nodes 6 and 17 lie midway between the centres,
    // at 5, not midway between the outer edges, at 5.5.
    const Case cases[] = {
        {1, 0, 0},  {2, 1, 0},  {3, 0, -1},  {4, -1, 0}, {5, 0, 1},   {6, 5, 0},   {7, 10, 0},  {8, 12, 0},
        {9, 10, -2}, {10, 8, 0}, {11, 10, 2}, {12, 0, 0}, {13, 1, 0},  {14, 0, 1},  {15, -1, 0}, {16, 0, -1},
        {17, 5, 0}, {18, 10, 0}, {19, 12, 0}, {20, 10, 2}, {21, 8, 0}, {22, 10, -2},
    };
    for (const Case& c : cases)
        Expect(c.node, c.x, c.y);
    // The picture: 80 % of 442 units over the 13-unit width, centred.
    const double scale = 0.8 * 442 / 13.0;
    // The drawing runs from x = -1 to 12, so the first centre lies 1 unit from its left edge. The
    // scale is 353.6 / 13 = 27.2, which puts node 1 at 27.2 + (459 - 353.6) / 2 = 79.9.
    EXPECT_NEAR(dialog.Node(1).pictureX, scale * 1 + (459 - scale * 13) / 2, 1e-9);
    EXPECT_NEAR(dialog.Node(7).pictureRadius, scale * 2, 1e-9);
}

TEST_F(ExtendedDistancesTest, CartesianAndPolarTexts)
{
    const ent_tp a = Circle(0, 0, 1, '2');
    const ent_tp b = Circle(10, 0, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    ASSERT_TRUE(dialog.ComputeNodes());
    EXPECT_FALSE(dialog.ComputeResult()) << "no nodes chosen yet";
    dialog.m_anchor = 2;
    dialog.m_terminus = 10;
    ASSERT_TRUE(dialog.ComputeResult());
    // The vector runs from terminus to anchor: node 2 at x = 1 minus node 10 at x = 8 gives -7. In
    // polar form that becomes length 7 at 180 degrees.
    EXPECT_NEAR(dialog.m_result.x, -7.0, kDistanceTol);
    EXPECT_EQ(dialog.m_resultLabels[0], "X");
    EXPECT_EQ(dialog.m_resultLabels[1], "Y");
    EXPECT_EQ(dialog.m_resultTexts[0], "-7.000");
    EXPECT_EQ(dialog.m_resultTexts[1], "0.000");
    dialog.m_format = 1;
    ASSERT_TRUE(dialog.ComputeResult());
    EXPECT_EQ(dialog.m_resultTexts[0], "7.000");
    EXPECT_EQ(dialog.m_resultTexts[1], "180.0");
    EXPECT_EQ(dialog.m_resultLabels[0], "Pol-R");
    EXPECT_EQ(dialog.m_resultLabels[1], "AX/Y");

    // Millimetre display scales the texts, not the stored vector.
    dialog.m_format = 0;
    dialog.SetFeatures(&a, &b, 25.4);
    ASSERT_TRUE(dialog.ComputeNodes());
    // The picks made earlier still hold after the new SetFeatures, so a result is available at
    // once: -7 * 25.4 = -177.8.
    ASSERT_TRUE(dialog.ComputeResult());
    EXPECT_EQ(dialog.m_resultTexts[0], "-177.800");
    EXPECT_NEAR(dialog.m_result.x, -7.0, kDistanceTol);
}

TEST_F(ExtendedDistancesTest, RadiusCodedCirclesUseTheStoredRadius)
{
    // The record holds the radius whatever the size code: halving it would put the edge
    // nodes inside the circle.
    for (char code : {'2', '4', '6', '8'}) {
        SCOPED_TRACE(code);
        const ent_tp a = Circle(0, 0, 1, code);
        const ent_tp b = Circle(10, 0, 2, code);
        dialog.SetFeatures(&a, &b, 1.0);
        ASSERT_TRUE(dialog.ComputeNodes());
        // With halved radii node 2 would land at 0.5 and node 10 at 9 instead of 1 and 8.
        Expect(2, 1, 0);
        Expect(10, 8, 0);
    }
}

TEST_F(ExtendedDistancesTest, EdgeCases)
{
    const ent_tp a = Circle(3, 3, 1, '2');
    const ent_tp b = Circle(3, 3, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    ASSERT_TRUE(dialog.ComputeNodes());
    Expect(13, 3, 3);  // concentric: no direction, the feature nodes sit at the centres
    Expect(21, 3, 3);

    // The plane codes now differ, '5' against '2'. The second label turns into "AX/Y" although the
    // format was never switched to polar.
    const ent_tp other = Circle(0, 0, 1, '2', '5');
    dialog.SetFeatures(&other, &b, 1.0);
    ASSERT_TRUE(dialog.ComputeNodes());
    dialog.m_anchor = 1;
    dialog.m_terminus = 7;
    ASSERT_TRUE(dialog.ComputeResult());
    EXPECT_EQ(dialog.m_resultLabels[0], "X");
    EXPECT_EQ(dialog.m_resultLabels[1], "AX/Y");

    // A missing second feature makes ComputeNodes report failure; the nodes of the earlier pair
    // don't count as success.
    dialog.SetFeatures(&a, nullptr, 1.0);
    EXPECT_FALSE(dialog.ComputeNodes());
}

TEST_F(ExtendedDistancesTest, NodesArePickedWithinTenUnitsInTheCurrentAlignment)
{
    const ent_tp a = Circle(0, 0, 1, '2');
    const ent_tp b = Circle(10, 0, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    ASSERT_TRUE(dialog.ComputeNodes());
    // Node 7 sits at 27.2 * 11 + 52.7 = 351.9, rounded to 352. A pick at 362 must hit and one at
    // 363 must miss.
    const int x = static_cast<int>(std::lround(dialog.Node(7).pictureX));
    const int y = static_cast<int>(std::lround(dialog.Node(7).pictureY));
    // Ten units off on both axes is about 14 units away diagonally and still hits, so the reach is
    // a square and not a circle.
    EXPECT_EQ(dialog.NodeAt(x + 10, y - 10), 7);
    EXPECT_EQ(dialog.NodeAt(x + 11, y), -1);
    dialog.m_alignment = 1;
    // Nodes 7 and 18 share the point (10, 0); the alignment alone decides which number is
    // returned.
    EXPECT_EQ(dialog.NodeAt(x, y), 18);
}

} // namespace

namespace {

// The operator's side: a left click on node 2 anchors the distance, the polar format shows
// the length and angle, OK closes only with two distinct nodes.
TEST_F(ExtendedDistancesTest, OperatorAnchorsANodeOnThePicture)
{
    const ent_tp a = Circle(0, 0, 1, '2');
    const ent_tp b = Circle(10, 0, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    CScriptedDriver script;
    // DoModal blocks until the dialog closes, so the handler has to be registered before that
    // call.
    script.OnDialog(CExtendedDistances::IDD, [this](CDialogScript& d) {
        const DistanceNode& n = dialog.Node(2);
        // Picture units back to pixels of the picture frame.
        const int px = static_cast<int>(std::lround((n.pictureX + 4.0) / 1.03378));
        // Picture y grows upward while pixel rows grow downward, hence the subtraction from 442.
        const int py = static_cast<int>(std::lround(442.0 - (n.pictureY + 4.0) / 1.0424));
        CWnd* picture = d.Item(CExtendedDistances::kPicture);
        // A fatal assertion returns from this lambda only, not from the test body.
        ASSERT_NE(picture, nullptr);
        CScriptedDriver::ClickAt(*picture, CPoint(px, py));
        d.Pump();
        EXPECT_EQ(dialog.m_anchor, 2);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "no terminus yet";
        // The terminus is set directly, so the click on the polar button is what brings the texts
        // up to date.
        dialog.m_terminus = 10;
        d.Click(5036);  // polar
        EXPECT_EQ(d.Text(5022), "7.000");
        EXPECT_EQ(d.Text(5023), "180.0");
        const std::string path = testsupport::OutputDir() + "/extended_distances.png";
        EXPECT_TRUE(d.SaveImage(path));
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_format, 1);
    EXPECT_NEAR(dialog.m_result.x, -7.0, kDistanceTol);
    // GoogleTest evaluates the streamed front() only when the expectation fails, so an empty list
    // is never read.
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
}

// Passing over a node with no button held shows its model coordinates and number; passing
// on to an empty spot clears them.
TEST_F(ExtendedDistancesTest, HoveringOverANodeShowsWhereItIs)
{
    const ent_tp a = Circle(0, 0, 1, '2');
    const ent_tp b = Circle(10, 0, 2, '2');
    dialog.SetFeatures(&a, &b, 1.0);
    CScriptedDriver script;
    script.OnDialog(CExtendedDistances::IDD, [this](CDialogScript& d) {
        const DistanceNode& n = dialog.Node(7);
        const int px = static_cast<int>(std::lround((n.pictureX + 4.0) / 1.03378));
        const int py = static_cast<int>(std::lround(442.0 - (n.pictureY + 4.0) / 1.0424));
        CWnd* picture = d.Item(CExtendedDistances::kPicture);
        ASSERT_NE(picture, nullptr);
        // Node 7 at 351.9 picture units comes to (351.9 + 4) / 1.03378, or pixel column 344.
        CScriptedDriver::MoveMouseTo(*picture, CPoint(px, py));
        d.Pump();
        EXPECT_EQ(dialog.m_hover, 7);
        EXPECT_EQ(d.Text(2040), Format("%.4lf", n.model.x));
        EXPECT_EQ(d.Text(2041), Format("%.4lf", n.model.y));
        EXPECT_EQ(d.Text(2042), Format("%.4lf", n.model.z));
        EXPECT_EQ(d.Text(2043), "7");
        // This corner has no node near it, so the hover number must fall back to -1, the value for
        // none.
        CScriptedDriver::MoveMouseTo(*picture, CPoint(2, 2));
        d.Pump();
        EXPECT_EQ(dialog.m_hover, -1);
        EXPECT_EQ(d.Text(2043), "");
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.m_anchor, -1) << "hovering anchors nothing";
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
