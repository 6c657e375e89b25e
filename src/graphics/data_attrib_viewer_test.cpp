/*
 * Checks the lines of CadSummaryLines and AnalyzeLines by position and exact text. The entities
 * are built by hand, so neither a dialog nor a kernel model is needed; a change of wording, tabs
 * or line order in those functions shows up here.
 */
#include "graphics/data_attrib_viewer.h"

#include <gtest/gtest.h>

namespace {

// Sets only pick and kind; the circle test fills the remaining members itself.
CadEntityInfo Entity(PickName pick, unsigned kind)
{
    CadEntityInfo e;
    e.pick = pick;
    e.kind = kind;
    return e;
}

// Faces come before curves, giving pick names 5000 to 5002 and then 20000 and 20001.
std::vector<CadEntityInfo> ThreePlanesTwoLines()
{
    std::vector<CadEntityInfo> e;
    for (std::uint32_t i = 0; i < 3; ++i)
        e.push_back(Entity(CadFacePick(i), 915));
    for (std::uint32_t j = 0; j < 2; ++j)
        e.push_back(Entity(CadCurvePick(j), 953));
    return e;
}

TEST(CadSummaryLinesTest, ListsEntitiesAndCounts)
{
    const auto lines = CadSummaryLines(ThreePlanesTwoLines(), "", 0);
    // Stops the test before the indexing below could read past a short vector. Five entities, a
    // blank, the total and ten counts make 17.
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(lines[0].text, "5000 - Plane from CAD");
    EXPECT_EQ(lines[0].data, 5000u);
    EXPECT_EQ(lines[2].text, "5002 - Plane from CAD");
    EXPECT_EQ(lines[3].text, "20000 - Line from CAD");
    EXPECT_EQ(lines[4].text, "20001 - Line from CAD");
    EXPECT_EQ(lines[4].pick.kind, PickKind::CadCurve);
    EXPECT_EQ(lines[6].text, "Total Entities 5");
    EXPECT_EQ(lines[6].data, 0u) << "a count line names no entity";
    EXPECT_EQ(lines[7].text, "Lines 2");
    EXPECT_EQ(lines[9].text, "Planes 3");
    EXPECT_EQ(lines[16].text, "Undefined 0");
    EXPECT_EQ(lines.size(), 17u) << "no header section without a file";
}

TEST(CadSummaryLinesTest, UnitsOfTheIgesFile)
{
    struct Case { int code; const char* text; };
    // Codes 0 and 9 lie just outside the metric codes 1 and 8 and must fall back to inch.
    const Case cases[] = {{2, "\tUnits:\t\tInch"}, {3, "\tUnits:\t\tInch"}, {0, "\tUnits:\t\tInch"},
                          {1, "\tUnit:\t\tMetric"}, {8, "\tUnit:\t\tMetric"}, {9, "\tUnits:\t\tInch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto lines = CadSummaryLines(ThreePlanesTwoLines(), "part.igs", c.code);
        EXPECT_EQ(lines[lines.size() - 2].text, "Header Information from Iges File");
        EXPECT_EQ(lines.back().text, c.text);
    }
}

TEST(AnalyzeLinesTest, OnlyHighlightedEntitiesWithTheirKind)
{
    std::vector<CadEntityInfo> e = {Entity(CadFacePick(0), 977), Entity(CadFacePick(1), 986), Entity(CadFacePick(2), 915)};
    CadEntityInfo circle{CadCurvePick(0), 954, true, 0.5, {0, 0, 0}};
    e.push_back(circle);
    const auto lines = AnalyzeLines(e, {CadFacePick(0), CadFacePick(1), CadCurvePick(0)});
    // The plane is not highlighted, so three entities remain, each with heading, detail and blank
    // line.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0].text, "5000 - Surface of Revolution");
    EXPECT_EQ(lines[1].text, "\tDefines as a Surface of Revolution");
    EXPECT_EQ(lines[4].text, "\tDefines as a B-spline Curve");
    EXPECT_EQ(lines[6].text, "20000 - Arc/Circle from CAD");
    EXPECT_EQ(lines[7].text, "\tRadius :0.50000\tX :0.0000  Y :0.0000  Z:0.0000");
}

TEST(AnalyzeLinesTest, NothingWithoutAModel)
{
    // A highlight or a file name alone must not produce lines.
    EXPECT_TRUE(AnalyzeLines({}, {CadFacePick(0)}).empty());
    EXPECT_TRUE(CadSummaryLines({}, "part.igs", 1).empty());
}

} // namespace
