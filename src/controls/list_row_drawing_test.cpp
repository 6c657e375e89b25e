/*
 * Checks ShortenToFit with a fixed-width measuring function in place of a DC, so no window is
 * needed. One test walks a table of widths and allowances, the other feeds in a text longer than
 * the list buffer.
 */
#include "controls/list_row_drawing.h"

#include <gtest/gtest.h>

namespace {

// Every character 7 pixels wide ("..." is 21), so widths are easy to reckon.
int Fixed(const std::string& s)
{
    return static_cast<int>(s.size()) * 7;
}

TEST(ShortenToFitTest, KeepsWhatFitsAndCutsTheRest)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        int allowance;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", "Circle", 60, 4, "Circle"},                 // 42 + 4 <= 60
        {"fits exactly", "Circle", 46, 4, "Circle"},         // 42 + 4 == 46
        {"one pixel short", "Circle", 45, 4, "Ci..."},       // 14 + 4 + 21 <= 45 < 21 + 4 + 21
        {"empty", "", 0, 12, ""},
        {"one-character column", "Cylinder", 8, 12, "C..."}, // the first character always stays
        {"column allowance", "Sphere 12", 70, 12, "Spher..."}, // 35 + 12 + 21 <= 70 < 42 + 12 + 21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortenToFit(c.text, c.width, c.allowance, Fixed), c.expected);
    }
}

TEST(ShortenToFitTest, CutsTextsToTheBufferLength)
{
    const std::string longText(400, 'x');
    // 259 characters need 1817 pixels, far below this width, so the length limit alone does the
    // cutting.
    EXPECT_EQ(ShortenToFit(longText, 1 << 20, 4, Fixed).size(), 259u);
    const std::string shortened = ShortenToFit(longText, 100, 4, Fixed);
    // Ten characters take 70 + 4 + 21 = 95 of the 100 pixels; an eleventh would make 102.
    EXPECT_EQ(shortened, std::string(10, 'x') + "...");
}

} // namespace
