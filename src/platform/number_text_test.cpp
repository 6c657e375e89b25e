/*
 * Runs the conversions over tables of texts and numbers, comparing doubles exactly and without a
 * tolerance. One test switches the numeric locale of the process and puts it back; the others
 * share no state.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

TEST(TextToDoubleTest, ReadsTheLeadingNumber)
{
    struct Case {
        const char* name;
        const char* text;
        double expected;
    };
    // An exponent without digits is not part of the number, so "2e" is 2. "0x10" stops at the x
    // after reading 0, while "inf" is turned away by its first character.
    const Case cases[] = {
        {"plain", "0.25", 0.25},           {"trailing letters", "0.25abc", 0.25}, {"letters only", "abc", 0.0},
        {"empty", "", 0.0},                {"leading blanks", "  \t-1.5", -1.5},  {"plus sign", "+2", 2.0},
        {"bare fraction", ".5", 0.5},       {"exponent", "1e3x", 1000.0},          {"dangling exponent", "2e", 2.0},
        {"sign only", "-", 0.0},            {"word inf", "inf", 0.0},              {"hex is not read", "0x10", 0.0},
        {"one decimal", "4294967295.0", 4294967295.0}, {"comma stops", "1,5", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToDouble(c.text), c.expected);
    }
    // from_chars reports both texts as out of range; TextToDouble tells them apart by the minus
    // sign after the e.
    EXPECT_TRUE(std::isinf(TextToDouble("1e999")));
    EXPECT_EQ(TextToDouble("1e-999"), 0.0);
}

TEST(TextToDoubleTest, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied, as a later setlocale call may overwrite the string that old points to.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale installed";
    EXPECT_EQ(TextToDouble("0.125"), 0.125);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseWholeNumberTest, TakesOnlyANumberAsAWhole)
{
    struct Case {
        const char* name;
        const char* text;
        bool number;
        double value; // when a number
    };
    // "0.25abc", "2e" and "1,5" give a number in TextToDouble but are refused here, because the
    // parse must end where the text ends. "+-1" fails since only one sign is taken.
    const Case cases[] = {
        {"plain", "0.25", true, 0.25},         {"blanks around", " \t-1.5 ", true, -1.5},
        {"plus sign", "+2", true, 2.0},        {"bare fraction", ".5", true, 0.5},
        {"exponent", "2.5E+03", true, 2500.0}, {"trailing letters", "0.25abc", false, 0},
        {"letters only", "abc", false, 0},     {"empty", "", false, 0},
        {"blanks only", "  ", false, 0},       {"sign only", "-", false, 0},
        {"dangling exponent", "2e", false, 0}, {"word inf", "inf", false, 0},
        {"overflow", "1e999", false, 0},       {"comma", "1,5", false, 0},
        {"two signs", "+-1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -7, so a write on a refused text would show.
        double value = -7.0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.number);
        EXPECT_EQ(value, c.number ? c.value : -7.0) << "a refused text leaves the value alone";
    }
}

TEST(TextToIntTest, ReadsTheLeadingDigits)
{
    struct Case {
        const char* name;
        const char* text;
        int expected;
    };
    // While reading digits the value is held at INT_MAX + 1, so long input can't overflow it.
    // Negated, that is exactly INT_MIN; without a sign it is cut to INT_MAX.
    const Case cases[] = {
        {"plain", "12", 12},          {"trailing", "12ab", 12},       {"none", "ab", 0},
        {"negative", " -7", -7},      {"decimal", "3.9", 3},          {"clamped high", "99999999999", INT_MAX},
        {"clamped low", "-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToInt(c.text), c.expected);
    }
}

TEST(FormatFixedTest, MatchesPrintfInTheCLocaleButShowsNoNegativeZero)
{
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* expected;
    };
    // 0.125 is exact in binary, a true tie, and goes to the even digit: 0.12. 2.675 is stored
    // slightly below its decimal value and gives 2.67. With four decimals -0.00004 has only zeros
    // left and loses its sign, while -0.00005001 rounds to -0.0001 and keeps it.
    const Case cases[] = {
        {"one decimal", 4098.0, 1, "4098.0"},     {"eight decimals", 0.2, 8, "0.20000000"},
        {"no decimals", 12.0, 0, "12"},           {"negative", -0.005, 8, "-0.00500000"},
        {"negative count", 1.5, -2, "1.500000"},  {"half to even as printf", 0.125, 2, "0.12"},
        {"binary value below the half", 2.675, 2, "2.67"},          {"large", 4294967295.0, 1, "4294967295.0"},
        {"small negative rounds to zero without a sign", -0.00004, 4, "0.0000"},
        {"negative zero", -0.0, 2, "0.00"},     {"small negative that stays", -0.00005001, 4, "-0.0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
    }
}
