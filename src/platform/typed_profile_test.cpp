/*
 * Checks the typed profile readers and writers against the text held in the profile. The fixture
 * gives each test a new temporary profile folder, so entries don't carry over between tests.
 * Reader tests store raw text and compare the parsed values, while writer tests write a value and
 * look at the resulting text or read the number back. The last test swaps in a folder where
 * writing must fail.
 */
#include "platform/typed_profile.h"

#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <random>

namespace {

class TypedProfileTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("typed-profile")); }
    // The folder setting outlives a test, so it is reset here. This also covers the last test,
    // which sets a folder of its own.
    void TearDown() override { SetProfileFolder(""); }

    // Puts the entry into the profile as text, or removes it.
    static void Store(const std::optional<std::string>& text)
    {
        // Deleting first keeps "absent" apart from "empty": nullopt leaves no entry at all, while
        // an empty string is written as an entry without text. It also clears what the previous
        // case stored.
        DeleteProfileEntry("SYSTEM SETTINGS", "Entry");
        if (text) {
            ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Entry", *text));
        }
    }
};

} // namespace

TEST_F(TypedProfileTest, ReadsEachHelperFromStoredTexts)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool boolDefaultFalse;  // GetProfileBool with default false
        bool boolDefaultTrue;   // ... with default true
        int flag;               // GetProfileFlag with default 4
        double number;          // GetProfileDouble with default 7.5
    };
    // The readers differ on odd text. "-1" gives the default for bool and flag but -1.0 as a
    // number. "abc" also gives their default, yet the number is 0.0 and not the default 7.5, which
    // is kept for absent or empty entries. A number with letters after it yields its leading part,
    // 0.25.
    const Case cases[] = {
        {"absent", std::nullopt, false, true, 4, 7.5},
        {"empty", std::string(""), false, true, 4, 7.5},
        {"minus one", std::string("-1"), false, true, 4, -1.0},
        {"zero", std::string("0"), false, false, 0, 0.0},
        {"two", std::string("2"), true, true, 1, 2.0},
        {"letters", std::string("abc"), false, true, 4, 0.0},
        {"number then letters", std::string("0.25abc"), false, true, 4, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        EXPECT_EQ(GetProfileBool("SYSTEM SETTINGS", "Entry", false), c.boolDefaultFalse);
        EXPECT_EQ(GetProfileBool("SYSTEM SETTINGS", "Entry", true), c.boolDefaultTrue);
        EXPECT_EQ(GetProfileFlag("SYSTEM SETTINGS", "Entry", 4), c.flag);
        EXPECT_EQ(GetProfileDouble("SYSTEM SETTINGS", "Entry", 7.5), c.number);
        // Exact comparison works because 7.5, -1, 0, 2 and 0.25 are all exact in both float and
        // double.
        EXPECT_EQ(GetProfileFloat("SYSTEM SETTINGS", "Entry", 7.5f), static_cast<float>(c.number));
    }
}

TEST_F(TypedProfileTest, WritesTheTextsOfTheFormat)
{
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    // The texts must also hold for the float writer. 0.2f is about 0.200000003, which still rounds
    // to 0.20000000 at 8 decimals.
    const Case cases[] = {
        {"option word", 4098.0, 1, "4098.0"},
        {"eight decimals", 0.2, 8, "0.20000000"},
        {"no decimals", 12.0, 0, "12"},
        {"negative", -0.005, 8, "-0.00500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WriteProfileDouble("SYSTEM SETTINGS", "Entry", c.value, c.decimals));
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Entry"), c.text);
        EXPECT_TRUE(WriteProfileFloat("SYSTEM SETTINGS", "Entry", static_cast<float>(c.value), c.decimals));
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Entry"), c.text);
    }
}

TEST_F(TypedProfileTest, WritesBooleansAndFlagsAsZeroOrOne)
{
    EXPECT_TRUE(WriteProfileBool("S", "b", true));
    EXPECT_EQ(GetProfileString("S", "b"), "1");
    EXPECT_TRUE(WriteProfileBool("S", "b", false));
    EXPECT_EQ(GetProfileString("S", "b"), "0");
    // A flag of -1 must be stored as "1": the text "-1" would read back as the caller's default,
    // as the reader table shows.
    EXPECT_TRUE(WriteProfileFlag("S", "f", -1));
    EXPECT_EQ(GetProfileString("S", "f"), "1");
    EXPECT_TRUE(WriteProfileFlag("S", "f", 0));
    EXPECT_EQ(GetProfileString("S", "f"), "0");
}

TEST_F(TypedProfileTest, EightDecimalsRoundTripWithinHalfTheLastDigit)
{
    // The fixed seed gives the same 200 values on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> values(-1000.0, 1000.0);
    for (int i = 0; i < 200; ++i) {
        const double value = values(random);
        EXPECT_TRUE(WriteProfileDouble("S", "d", value, 8));
        // Rounding to 8 decimals moves a value by at most half of 1e-8.
        EXPECT_LE(std::fabs(GetProfileDouble("S", "d", 0.0) - value), 5e-9 + 1e-12);
    }
}

TEST_F(TypedProfileTest, WritersReportAProfileThatCannotBeWritten)
{
    // A folder where the profile file should be: every write fails and changes nothing.
    const std::string dir = testsupport::MakeTempDir("typed-profile-blocked");
    std::filesystem::create_directories(dir + "/Kalvex.ini");
    SetProfileFolder(dir);
    EXPECT_FALSE(WriteProfileBool("S", "b", true));
    EXPECT_FALSE(WriteProfileFlag("S", "f", 1));
    EXPECT_FALSE(WriteProfileDouble("S", "d", 1.5, 2));
    EXPECT_FALSE(WriteProfileFloat("S", "d", 1.5f, 2));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/Kalvex.ini"));
    // Reading the blocked profile falls back to the default, which also shows that neither 1.5
    // written above was kept.
    EXPECT_EQ(GetProfileDouble("S", "d", 7.0), 7.0);
}
