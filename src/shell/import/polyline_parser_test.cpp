/*
 * Checks the parser on text alone, with no files or program objects. A table of small inputs runs
 * through ParsePolylines and compares the points of the kept polylines and the line numbers of the
 * errors. Separate tests cover a long file and the wording of the errors from ParsePointLine.
 */
#include "shell/import/polyline_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each polyline has two points whose x is its own index, so a lost or swapped polyline shows in
// the coordinates.
std::string Polylines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "POLYLINE\n" + std::to_string(i) + ",0,0\n" + std::to_string(i) + ",1,0\nPOLYLINE_END\n";
    return text;
}

TEST(PolylineParserTest, ReadsTheFileAsATableOfCases)
{
    struct Case {
        const char* name;
        std::string text;
        int counted;
        std::vector<std::vector<Vec3>> polylines;
        // Line numbers of the expected errors, counted from 1 with the first keyword line
        // included.
        std::vector<int> errorLines;
    };
    const Vec3 p{1.5, 2.5, 3.5};
    const Case cases[] = {
        {"comma separators", "POLYLINE\n1.5,2.5,3.5\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"blank separators", "POLYLINE\n1.5 2.5 3.5\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"comma and blank", "POLYLINE\n1.5, 2.5, 3.5\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"tabs and trailing blanks, CRLF", "POLYLINE\r\n1.5\t2.5\t3.5  \r\nPOLYLINE_END\r\n", 1, {{p}}, {}},
        {"lower case keywords", "polyline\n1,0,0\n2,0,0\n3,0,0\npolyline_end\n", 1,
         {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {}},
        {"exponent", "POLYLINE\n1.5E-3,-2e2,+.5\nPOLYLINE_END\n", 1, {{{0.0015, -200, 0.5}}}, {}},
        {"leading blank breaks its polyline", "POLYLINE\n1,2,3\n 1,2,3\nPOLYLINE_END\n", 1, {}, {3}},
        {"two numbers on a line", "POLYLINE\n1,2\nPOLYLINE_END\n", 1, {}, {2}},
        {"semicolon separators", "POLYLINE\n1.5;2.5;3.5\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"slash separators", "POLYLINE\n1.5/2.5/3.5\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"a trailing comma", "POLYLINE\n1.5,2.5,3.5,\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"a trailing semicolon and blank", "POLYLINE\n1.5; 2.5; 3.5; \nPOLYLINE_END\n", 1, {{p}}, {}},
        {"a point with its direction", "POLYLINE\n1.5,2.5,3.5,0,0,1\nPOLYLINE_END\n", 1, {{p}}, {}},
        {"a malformed direction number", "POLYLINE\n1.5,2.5,3.5,0,0,1..\nPOLYLINE_END\n", 1, {}, {2}},
        {"two separators after the last number", "POLYLINE\n1,2,3,,\nPOLYLINE_END\n", 1, {}, {2}},
        {"separators of two kinds in a row", "POLYLINE\n1;,2,3\nPOLYLINE_END\n", 1, {}, {2}},
        {"malformed number is not cut short", "POLYLINE\n1.5x,2,3\nPOLYLINE_END\n", 1, {}, {2}},
        {"double separator", "POLYLINE\n1,,3\nPOLYLINE_END\n", 1, {}, {2}},
        {"missing end line", "POLYLINE\n1,2,3\n", 1, {}, {1}},
        {"broken line in the middle keeps the next polyline clean",
         "POLYLINE\n1,1,1\nbad\n2,2,2\nPOLYLINE_END\nPOLYLINE\n5,5,5\nPOLYLINE_END\n", 2, {{{5, 5, 5}}}, {3}},
        {"end line missing before the next polyline", "POLYLINE\n1,1,1\nPOLYLINE\n2,2,2\nPOLYLINE_END\n", 2,
         {{{2, 2, 2}}}, {1}},
        {"lines outside polylines are ignored", "header\nPOLYLINE\n1.5 2.5 3.5\nPOLYLINE_END\ntrailer x\n", 1, {{p}},
         {}},
        {"no polyline at all", "1,2,3\n", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyword is passed in mixed case, so every row also checks that the caller's spelling
        // does not matter.
        const PolylineFile file = ParsePolylines(c.text, "PolyLine");
        EXPECT_EQ(file.counted, c.counted);
        // ASSERT, not EXPECT, because the loops below index both lists by the expected size.
        ASSERT_EQ(file.polylines.size(), c.polylines.size());
        for (std::size_t i = 0; i < c.polylines.size(); ++i) {
            ASSERT_EQ(file.polylines[i].points.size(), c.polylines[i].size());
            for (std::size_t k = 0; k < c.polylines[i].size(); ++k)
                for (std::size_t a = 0; a < 3; ++a)
                    EXPECT_DOUBLE_EQ(file.polylines[i].points[k][a], c.polylines[i][k][a]);
        }
        std::vector<int> errorLines;
        for (const PolylineError& e : file.errors) {
            errorLines.push_back(e.line);
            EXPECT_FALSE(e.text.empty());
        }
        // Comparing the whole list also catches a second error for the same polyline, or errors
        // out of order.
        EXPECT_EQ(errorLines, c.errorLines);
    }
}

TEST(PolylineParserTest, KeepsEveryOneOfSixHundredPolylines)
{
    const PolylineFile file = ParsePolylines(Polylines(600), "POLYLINE");
    EXPECT_EQ(file.counted, 600);
    ASSERT_EQ(file.polylines.size(), 600u);
    // The indices run from 0, so the last of 600 polylines starts at x = 599.
    EXPECT_DOUBLE_EQ(file.polylines.back().points.front().x, 599.0);
    EXPECT_TRUE(file.errors.empty());
}

TEST(PolylineParserTest, NamesWhatIsWrongWithAPointLine)
{
    // A value none of the lines contains, so that a partly written point would show.
    Vec3 point{7, 7, 7};
    std::string error;
    EXPECT_FALSE(ParsePointLine("1,2", point, error));
    EXPECT_NE(error.find("expected 3 numbers, found 2"), std::string::npos);
    // A reader that stops at the first bad character would take "2e" as 2; the whole token must be
    // refused and quoted.
    EXPECT_FALSE(ParsePointLine("1,2e,3", point, error));
    EXPECT_NE(error.find("\"2e\" is not a number"), std::string::npos);
    EXPECT_DOUBLE_EQ(point.x, 7.0); // untouched on failure
}

} // namespace
