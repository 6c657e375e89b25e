/*
 * Checks the display texts against literal expected strings, mostly in tables whose rows are named
 * through SCOPED_TRACE. Angle texts are tested with flag words built by Flags and with the
 * program-wide word, and date texts with the program-wide date format. The fixture saves both
 * globals before each test and puts them back afterwards, so a test may change them freely. The
 * string-table and date tests also depend on the entries behind the ids used.
 */
#include "model/text_format.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/services/measuring_context.h"
#include "model/settings_globals.h"
#include "platform/date_time.h"
#include "support/stored_word.h"

#include <gtest/gtest.h>

namespace {

// Restores the program-wide values these functions read.
class TextFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_format = g_formatFlags.GetWord();
        m_dateFormat = g_dateFormat;
    }
    void TearDown() override
    {
        // The word goes back through g_globalData.Format(), the same route the tests use to change
        // what g_formatFlags reports.
        g_globalData.Format().Take(m_format);
        g_dateFormat = m_dateFormat;
    }
    std::uint32_t m_format = 0;
    int m_dateFormat = 0;
};

Bitflags Flags(std::uint32_t word)
{
    return testsupport::StoredWord<Bitflags>(word);
}

} // namespace

// Id 0 must give an empty text in all three forms, without the blanks that the other ids receive.
TEST_F(TextFormatTest, StringTableTexts)
{
    EXPECT_EQ(LoadResString(0), "");
    EXPECT_EQ(LoadResStringLead(0), "");
    EXPECT_EQ(LoadResStringPadded(0), "");
    EXPECT_EQ(LoadResString(1064), "IN");
    EXPECT_EQ(LoadResStringLead(1064), " IN");
    EXPECT_EQ(LoadResStringPadded(1067), " Polar ");
}

TEST_F(TextFormatTest, ValueTexts)
{
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    // The texts are computed while the table is built, so the loop only compares them.
    const Case cases[] = {
        {"no decimals mean four", FormatValue(2.5, 0), "2.5000"},
        {"negative decimals mean four", FormatValue(2.5, -3), "2.5000"},
        {"two decimals", FormatValue(2.5, 2), "2.50"},
        {"trimmed", FormatValueTrimmed(2.5, 3), "2.5"},
        {"trimmed whole keeps the point", FormatValueTrimmed(3.0, 2), "3."},
        {"trimmed default decimals", FormatValueTrimmed(3.0, 0), "3."},
        {"trimmed zero", FormatValueTrimmed(0.0, 0), "0."},
        {"trimmed keeps inner zeros", FormatValueTrimmed(10.05, 4), "10.05"},
        {"trimmed negative", FormatValueTrimmed(-1.2500, 4), "-1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// 5.25 degrees is 18900 seconds, hence 5 degrees 15 minutes 0 seconds. Both modes carry an
// explicit plus sign.
TEST_F(TextFormatTest, AngleTextsFollowTheDmsBit)
{
    const Bitflags decimal = Flags(0);
    const Bitflags dms = Flags(Bitflags::kDms);
    EXPECT_EQ(FormatSignedAngle(5.25, 2, &decimal), "+5.25");
    EXPECT_EQ(FormatSignedAngle(-5.25, 0, &decimal), "-5.2500");
    EXPECT_EQ(FormatSignedAngle(5.25, 2, &dms), "+5\xB0 15' 0\"");

    // Without a feature the program-wide word decides.
    g_globalData.Format().Take(0);
    EXPECT_EQ(FormatSignedAngle(5.25, 2, nullptr), "+5.25");
    g_globalData.Format().Take(Bitflags::kDms);
    EXPECT_EQ(FormatSignedAngle(5.25, 2, nullptr), "+5\xB0 15' 0\"");
    // The program-wide word still has the DMS bit here, so a decimal result proves that the
    // feature's own flags take precedence.
    EXPECT_EQ(FormatSignedAngle(5.25, 2, &decimal), "+5.25");
}

TEST_F(TextFormatTest, DmsTextRoundsToTheNearestSecond)
{
    struct Case {
        const char* name;
        double degrees;
        const char* expected;
    };
    // The rows sit on both sides of the rounding limit. 29.99999 degrees is 107999.964 seconds and
    // rounds to 108000, a full 30 degrees. The 1e-6 added to 59.5 seconds keeps that row above the
    // half after the division by 3600, while the last row stays just under half a second and gives
    // zero. The negative rows check that rounding works on the magnitude and that the sign
    // survives when the degrees are 0.
    const Case cases[] = {
        {"minutes and seconds", 12.5125, "+12\xB0 30' 45\""},
        {"negative below one degree", -0.25, "-0\xB0 15' 0\""},
        {"rounds up into the degree", 29.99999, "+30\xB0 0' 0\""},
        {"zero", 0.0, "+0\xB0 0' 0\""},
        // Regression: splitting before rounding once showed this as +2° 0' -1".
        {"half second carried into the degree", 1.0 + 59.0 / 60 + 59.5 / 3600, "+2\xB0 0' 0\""},
        {"half second carried into the minute", (59.5 + 1e-6) / 3600, "+0\xB0 1' 0\""},
        {"negative half second carried", -(1.0 + 59.0 / 60 + 59.5 / 3600), "-2\xB0 0' 0\""},
        {"just below half a second", 0.5 / 3600 - 1e-9, "+0\xB0 0' 0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatDms(c.degrees), c.expected);
    }
}

// 12.5 has exactly 30 minutes and no seconds, so it becomes 12.30000. Text that is no number is
// read as 0 in DMS mode, while decimal mode hands the text back without parsing it.
TEST_F(TextFormatTest, DegreesTextToDmsTruncates)
{
    const Bitflags dms = Flags(Bitflags::kDms);
    const Bitflags decimal = Flags(0);
    EXPECT_EQ(DegreesTextToDms("12.51", &dms), "12.30360");
    EXPECT_EQ(DegreesTextToDms("12.5", &dms), "12.30000");
    EXPECT_EQ(DegreesTextToDms("-12.5", &dms), "-12.30000");
    EXPECT_EQ(DegreesTextToDms("abc", &dms), "0.00000");
    EXPECT_EQ(DegreesTextToDms("12.51", &decimal), "12.51");
}

TEST_F(TextFormatTest, ApproachDirectionLabels)
{
    // 'E' takes the separate automatic-direction branch, and the other codes go through the shared
    // plane and approach lookup. '5', 'D' and the null character all end at "3D".
    const std::pair<char, const char*> cases[] = {
        {'1', "-Y"}, {'2', "-Z"}, {'3', "IR"}, {'4', "-X"}, {'5', "3D"}, {'6', "+X"}, {'7', "OR"}, {'8', "+Z"},
        {'9', "+Y"}, {'A', "XY"}, {'B', "YZ"}, {'C', "ZX"}, {'D', "3D"}, {'E', "Auto-Dir"}, {'\0', "3D"}};
    for (const auto& [code, label] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ApproachDirText(code), label);
    }
}

TEST_F(TextFormatTest, CircleSizeMode)
{
    MeasuringContext measuring;
    // Each valid code sets both members, so the one context can be reused without a reset between
    // rounds.
    for (char code : {'2', '4', '6', '8'}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(SetCircleSizeMode(measuring, code), code);
        EXPECT_EQ(GetCircleSizeMode(measuring), code);
    }
    // Code '4' makes both members true, so the rejected 'X' would be noticed if it cleared either
    // of them.
    SetCircleSizeMode(measuring, '4');
    EXPECT_EQ(SetCircleSizeMode(measuring, 'X'), 'X');
    EXPECT_TRUE(measuring.inside);
    EXPECT_TRUE(measuring.radius);
    EXPECT_EQ(GetCircleSizeMode(measuring), '4');
    EXPECT_EQ(CircleSizeModeText('2'), "ID");
    EXPECT_EQ(CircleSizeModeText('4'), "IR");
    EXPECT_EQ(CircleSizeModeText('6'), "OD");
    EXPECT_EQ(CircleSizeModeText('8'), "OR");
    EXPECT_EQ(CircleSizeModeText('5'), "D");
}

TEST_F(TextFormatTest, DateTextsFollowTheDateFormat)
{
    // The seventh of March has different day and month numbers, so swapped fields show up in the
    // text.
    const CTime time(2024, 3, 7, 14, 5, 9);
    struct Case {
        const char* name;
        int dateFormat, kind;
        const char* expected;
    };
    // Formats 0, 2 and 3 stand for "anything but 1", and kinds 2 and 5 both reach the default case
    // that prints date and time.
    const Case cases[] = {
        {"date, day first", 1, 0, "07/03/2024"},      {"date, month first", 0, 0, "03/07/2024"},
        {"time", 1, 1, "14:05:09"},                   {"time, other format", 2, 1, "14:05:09"},
        {"both, day first", 1, 5, "07/03/2024, 14:05:09"}, {"both, month first", 3, 2, "03/07/2024, 14:05:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_dateFormat = c.dateFormat;
        EXPECT_EQ(FormatDateTime(time, c.kind), c.expected);
    }
}
