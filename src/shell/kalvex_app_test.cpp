/*
 * Checks how typed values turn into profile text and back, through the helpers that theApp
 * inherits. The reading test stores raw text and compares what the boolean, flag, double and float
 * readers make of it; the writing tests go the other way and compare the stored text. The last
 * test joins both directions. The fixture points the profile at a temporary folder, which has to
 * happen before an entry is read or written.
 */
#include "shell/kalvex_app.h"

#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

class CInspectionAppTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("app-profile")); }
    void TearDown() override { SetProfileFolder(""); }

    // Puts the entry into the profile as text, or removes it.
    static void Store(const std::optional<std::string>& text)
    {
        // Deleting first lets a case without text find no entry, rather than the text the previous
        // case left.
        DeleteProfileEntry("SYSTEM SETTINGS", "Entry");
        if (text) {
            ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Entry", *text));
        }
    }
};

} // namespace

TEST_F(CInspectionAppTest, ReadsEachHelperFromStoredTexts)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool boolDefaultFalse;  // GetProfileBool with default false
        bool boolDefaultTrue;   // ... with default true
        int flag;               // GetProfileFlag with default 4
        double number;          // GetProfileDouble with default 7.5
    };
    // The readers differ on bad text: "abc" gives the default for boolean and flag, but 0.0 and
    // not 7.5 for the double, and "0.25abc" still reads as 0.25. An empty entry counts as absent.
    // "-1" is a valid number, yet boolean and flag answer it with their default.
    const Case cases[] = {
        {"absent", std::nullopt, false, true, 4, 7.5},
        {"empty", std::string(""), false, true, 4, 7.5},
        {"minus one", std::string("-1"), false, true, 4, -1.0},
        {"zero", std::string("0"), false, false, 0, 0.0},
        {"two", std::string("2"), true, true, 1, 2.0},
        {"letters", std::string("abc"), false, true, 4, 0.0},
        {"number then letters", std::string("0.25abc"), false, true, 4, 0.25},
    };
    CInspectionApp& app = theApp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        EXPECT_EQ(app.GetProfileBool("SYSTEM SETTINGS", "Entry", false), c.boolDefaultFalse);
        EXPECT_EQ(app.GetProfileBool("SYSTEM SETTINGS", "Entry", true), c.boolDefaultTrue);
        EXPECT_EQ(app.GetProfileFlag("SYSTEM SETTINGS", "Entry", 4), c.flag);
        EXPECT_EQ(app.GetProfileDouble("SYSTEM SETTINGS", "Entry", 7.5), c.number);
        // Exact comparison works because 7.5, -1, 0, 2 and 0.25 all have exact float forms.
        EXPECT_EQ(app.GetProfileFloat("SYSTEM SETTINGS", "Entry", 7.5f), static_cast<float>(c.number));
    }
}

TEST_F(CInspectionAppTest, WritesTheTextsOfTheFormat)
{
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"option word", 4098.0, 1, "4098.0"},
        {"eight decimals", 0.2, 8, "0.20000000"},
        {"no decimals", 12.0, 0, "12"},
        {"negative", -0.005, 8, "-0.00500000"},
    };
    CInspectionApp& app = theApp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.WriteProfileDouble("SYSTEM SETTINGS", "Entry", c.value, c.decimals);
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Entry"), c.text);
        // 0.2f is about 0.200000003, which still rounds to 0.20000000 at eight decimals, so both
        // writers can share one expected text.
        app.WriteProfileFloat("SYSTEM SETTINGS", "Entry", static_cast<float>(c.value), c.decimals);
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Entry"), c.text);
    }
}

TEST_F(CInspectionAppTest, WritesBooleansAndFlagsAsZeroOrOne)
{
    CInspectionApp& app = theApp;
    app.WriteProfileBool("S", "b", true);
    EXPECT_EQ(GetProfileString("S", "b"), "1");
    app.WriteProfileBool("S", "b", false);
    EXPECT_EQ(GetProfileString("S", "b"), "0");
    // -1 has to be stored as 1: the flag reader answers a stored "-1" with its default.
    app.WriteProfileFlag("S", "f", -1);
    EXPECT_EQ(GetProfileString("S", "f"), "1");
    app.WriteProfileFlag("S", "f", 0);
    EXPECT_EQ(GetProfileString("S", "f"), "0");
}

TEST_F(CInspectionAppTest, EightDecimalsRoundTripWithinHalfTheLastDigit)
{
    CInspectionApp& app = theApp;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> values(-1000.0, 1000.0);
    for (int i = 0; i < 200; ++i) {
        const double value = values(random);
        // Eight decimals fix the bound below; its extra 1e-12 covers double rounding, as doubles
        // near 1000 lie about 1.1e-13 apart.
        app.WriteProfileDouble("S", "d", value, 8);
        // Rounding to 8 decimals moves a value by at most half of 1e-8.
        EXPECT_LE(std::fabs(app.GetProfileDouble("S", "d", 0.0) - value), 5e-9 + 1e-12);
    }
}
