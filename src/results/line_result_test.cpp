// Line result lines: pierce points, angles of 3-D and planar lines, polylines.
#include "results/result_formatters.h"

#include "results/result_test_support.h"
#include "support/stored_word.h"

#include <functional>

using namespace resulttest;

namespace {

class FormatLineResultTest : public ResultsTestBase {};

// Builds a line feature for the tests and hands its ownership to the caller. The pierce argument
// goes into m_directionCode, and 0 is passed by cases that choose no pierce plane.
std::unique_ptr<ent_tp> Line(int number, char plane, char pierce, const double location[3], const double direction[3])
{
    auto f = MakeFeature(Kind::Line, number, plane, location[0], location[1], location[2]);
    f->m_directionCode = pierce;
    // The direction goes into line.end as given, without being normalised, so {1, 1, 0} keeps its
    // length of about 1.41. The location is set separately by MakeFeature.
    for (int i = 0; i < 3; ++i)
        f->m_geometry.line.end[i] = direction[i];
    return f;
}

TEST_F(FormatLineResultTest, WritesPiercePointsAndAngles)
{
    // The feature is made by a function rather than stored, so it is built inside the loop under
    // the trace of its own case.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ent_tp>()> make;
        // The whole block in order. The second member is the feature number times 10000, so
        // feature 4 gives 40000, while the closing blank line carries 0.
        std::vector<ListLine> expected;
    };
    const Case cases[] = {
        {"3-D line pierced in YZ, Z far beyond the limit",
         [] {
             // X is already 0 here, so the pierce point in YZ is the location itself: Y prints as
             // 1.5 and Z = -20000 is replaced by the limit text. Equal X and Y components give the
             // 45 degrees.
             const double at[3] = {0.0, 1.5, -20000.0};
             const double along[3] = {1.0, 1.0, 0.0};
             return Line(4, '5', 'B', at, along);
         },
         {{Row({{1, "4"}, {6, "3D  Line"}}), 40000},
          {Row({{6, " Pierce Point"}}), 40000},
          {Row({{13, " Y="}, {19, "1.5000\""}}), 40000},
          {Row({{6, "Z EXCEEDS LIMIT"}}), 40000},
          {Row({{3, " Angle  AX/Y="}, {18, "45.00"}}), 40000},
          {Row({{3, " Angle  Ay/z="}, {19, "0.00"}}), 40000},
          {Row({{3, " Angle  AZ/X="}, {19, "0.00"}}), 40000},
          {" ", 0}}},
        {"planar line in ZX",
         [] {
             // Y is 0 along the whole line, so both printed coordinates come straight from the
             // location. The two angles lie 180 apart: -45 + 180 = 135.
             const double at[3] = {1.0, 0.0, 2.0};
             const double along[3] = {1.0, 0.0, 1.0};
             return Line(5, 'C', 'C', at, along);
         },
         {{Row({{1, "5"}, {6, "2D ZX Line"}}), 50000},
          {Row({{6, " Pierce Point"}}), 50000},
          {Row({{13, " Z="}, {19, "2.0000\""}}), 50000},
          {Row({{13, " X="}, {19, "1.0000\""}}), 50000},
          {Row({{8, " Angle ="}, {17, "-45.00"}}), 50000},
          {Row({{5, " Sup. Ang.="}, {17, "135.00"}}), 50000},
          {" ", 0}}},
        {"planar line of plane code 1: only the supplementary angle",
         [] {
             // The direction lies at 45 degrees in XY, and the one angle row shows 45 - 180 =
             // -135.
             const double at[3] = {0.5, 0.0, 0.0};
             const double along[3] = {1.0, 1.0, 0.0};
             return Line(6, '1', 0, at, along);
         },
         {{Row({{1, "6"}, {6, "3D  Line"}}), 60000},
          {Row({{6, " Pierce Point"}}), 60000},
          {Row({{13, " X="}, {19, "0.5000\""}}), 60000},
          {Row({{5, " Sup. Ang.="}, {16, "-135.00"}}), 60000},
          {" ", 0}}},
        // A line along Y at X = 3 (a side edge probed in X) shows where it lies.
        {"line along the Y axis pierced in X",
         [] {
             // A positive angle has 180 taken off for its supplement: 90 - 180 = -90. The ZX case
             // above, with a negative angle, adds 180 instead.
             const double at[3] = {3.0, 0.0, 0.0};
             const double along[3] = {0.0, 1.0, 0.0};
             return Line(7, 'A', '6', at, along);
         },
         {{Row({{1, "7"}, {6, "2D XY Line"}}), 70000},
          {Row({{6, " Pierce Point"}}), 70000},
          {Row({{13, " X="}, {19, "3.0000\""}}), 70000},
          {Row({{8, " Angle ="}, {18, "90.00"}}), 70000},
          {Row({{5, " Sup. Ang.="}, {17, "-90.00"}}), 70000},
          {" ", 0}}},
        // Along X it never crosses the plane X = 0.
        {"line along the X axis pierced in X",
         [] {
             // An angle of zero sits on the adding side, so the supplement is 180 and not -180.
             // The parallel text replaces the coordinate, yet the angle rows still follow.
             const double at[3] = {0.0, 2.0, 0.0};
             const double along[3] = {1.0, 0.0, 0.0};
             return Line(11, 'A', '6', at, along);
         },
         {{Row({{1, "11"}, {6, "2D XY Line"}}), 110000},
          {Row({{6, " Pierce Point"}}), 110000},
          {Row({{6, "X ( Parallel )"}}), 110000},
          {Row({{8, " Angle ="}, {19, "0.00"}}), 110000},
          {Row({{5, " Sup. Ang.="}, {17, "180.00"}}), 110000},
          {" ", 0}}},
        {"polyline without a profile band",
         [] {
             // The zero vector is enough because subtype 521 yields just the heading and the blank
             // line, with no pierce or angle rows.
             const double zero[3] = {};
             auto f = Line(8, '5', 0, zero, zero);
             f->m_subtype = 521;
             return f;
         },
         {{Row({{1, "8"}, {6, "PolyLine"}}), 80000}, {" ", 0}}},
        {"polyline with a band but no CAD model: its feature line",
         [] {
             // The first two numbers of the triple reappear in the heading with four decimals.
             // This block has no closing blank line, unlike the polyline without a band.
             const double zero[3] = {};
             auto f = Line(9, '5', 0, zero, zero);
             f->m_subtype = 521;
             Attributes(*f).SetScalar(961, 1.0);
             Attributes(*f).SetTriple(461, 461, 0.004, -0.004, 200.0);
             return f;
         },
         {{Row({{1, "9"}, {6, "Vector Point Data Cloud (0.0040/-0.0040)"}}), 90000}}},
        {"line of creation code P", [] {
             // Creation code P suppresses the feature entirely, so even the closing blank line is
             // absent.
             const double zero[3] = {};
             auto f = Line(10, '5', 0, zero, zero);
             f->m_creationCode = 'P';
             return f;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

// Shows the same three features under one filter word after another, so a feature must stay usable
// after it has been shown.
TEST_F(FormatLineResultTest, ChoosesLinesByTheReportFilter)
{
    const double zero[3] = {};
    const double along[3] = {1.0, 0.0, 0.0};
    auto measured = Line(1, '5', 0, zero, along);
    auto fitted = Line(2, '5', 0, zero, along);
    // The creation code moves this line out of the plain line group: with 0x0002 it is not listed,
    // although its kind is still a line.
    fitted->m_creationCode = 'F';
    auto polyline = Line(3, '5', 0, zero, along);
    // The subtype does the same for the polyline, which answers to 0x1000 and not to 0x0002.
    polyline->m_subtype = 521;
    struct Case {
        const char* name;
        // At most one bit is set per case, which shows that a bit selects its own group and leaves
        // the other two out.
        std::uint32_t filter;
        bool measured, fitted, polyline;
    };
    const Case cases[] = {
        {"lines only", 0x0002, true, false, false},
        {"fit features only", 0x0080, false, true, false},
        {"polylines only", 0x1000, false, false, true},
        {"none", 0x0000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_reportFilter = testsupport::StoredWord<ReportFlags>(c.filter);
        // Empty means no list line whatsoever, so a stray heading or blank line from a filtered
        // feature would fail here.
        EXPECT_EQ(!Show(*measured).empty(), c.measured);
        EXPECT_EQ(!Show(*fitted).empty(), c.fitted);
        EXPECT_EQ(!Show(*polyline).empty(), c.polyline);
    }
}

} // namespace
