// OLE dates against calendar dates worked out by hand: days since 30 December 1899, the
// fraction the time of day, counted forwards from the day for negative dates too.
#include "platform/ole_date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The calendar constructor and the getters are tested as two separate directions, so an error in
// one cannot be cancelled by the same error in the other.
TEST(COleDateTimeTest, CalendarDatesHaveTheirDayNumbers)
{
    struct Case { const char* name; int y, mo, d, h, mi, s; double expected; };
    // The case before the zero date shows the sign rule: 29 December is day -1 and 06:00 is a
    // quarter of a day, whose size is added away from zero, giving -1.25 and not -0.75.
    const Case cases[] = {
        {"the zero date", 1899, 12, 30, 0, 0, 0, 0.0},
        {"1 January 1900", 1900, 1, 1, 0, 0, 0, 2.0},
        {"1 January 2000", 2000, 1, 1, 0, 0, 0, 36526.0},
        {"noon, 29 February 2024", 2024, 2, 29, 12, 0, 0, 45351.5},
        {"06:00 the day before the zero date", 1899, 12, 29, 6, 0, 0, -1.25},
        {"first day of the range", 100, 1, 1, 0, 0, 0, -657434.0},
        {"last day of the range", 9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.m_status, COleDateTime::valid);
        EXPECT_NEAR(t.m_dt, c.expected, 1e-9);
        // Built from the expected number rather than from t, so the getters are tested even if the
        // constructor above is wrong.
        const COleDateTime back(c.expected);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
    }
}

TEST(COleDateTimeTest, OutOfRangeIsInvalidAndFormatsEmpty)
{
    // 2023 is not a leap year, so its February ends on the 28th.
    EXPECT_EQ(COleDateTime(2023, 2, 29, 0, 0, 0).m_status, COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2023, 13, 1, 0, 0, 0).m_status, COleDateTime::invalid);
    // The last two values are finite: -1e7 lies below -657434, the first day of the range, and
    // 1e300 far above 2958465, the last.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                       -1e7}) {
        // The status defaults to valid here, so the refusal has to come from the number itself.
        const COleDateTime t(bad);
        EXPECT_FALSE(t.IsValidDate());
        EXPECT_EQ(t.Format("%m/%d/%Y"), "");
        EXPECT_EQ(t.GetYear(), -1);
    }
    // 36526.0 is 1 January 2000, a good date, so only the null status can make the text empty.
    EXPECT_EQ(COleDateTime(36526.0, COleDateTime::null).Format("%Y"), "");
}

TEST(COleDateTimeTest, FormatsAndParsesMonthFirstTexts)
{
    const COleDateTime t(2025, 12, 9, 14, 5, 7);
    EXPECT_EQ(t.Format("%m/%d/%Y, %H:%M:%S"), "12/09/2025, 14:05:07");
    // 334 days come before December in a year of 365, and 334 + 9 = 343.
    EXPECT_EQ(t.GetDayOfYear(), 343);

    COleDateTime date;
    ASSERT_TRUE(date.ParseDate("12/9/2025"));
    EXPECT_EQ(date.m_dt, COleDateTime(2025, 12, 9, 0, 0, 0).m_dt);
    ASSERT_TRUE(date.ParseDate("1/2/03"));
    EXPECT_EQ(date.GetYear(), 2003);
    COleDateTime time;
    ASSERT_TRUE(time.ParseTime("14:05:07"));
    // 14:05:07 is 50707 seconds, about 0.587 of a day.
    EXPECT_NEAR(time.m_dt, (14 * 3600 + 5 * 60 + 7) / 86400.0, 1e-12);
    for (const char* bad : {"", "13/01/2025", "2/30/2025", "12-9-2025", "12/9/2025x"}) {
        SCOPED_TRACE(bad);
        // Starting from 5.0 instead of the default 0.0 makes a stray reset to zero visible.
        COleDateTime kept(5.0);
        EXPECT_FALSE(kept.ParseDate(bad));
        EXPECT_EQ(kept.m_dt, 5.0);
    }
    for (const char* bad : {"", "24:00", "12:60", "1:2:3:4", "noon"}) {
        SCOPED_TRACE(bad);
        COleDateTime kept(5.0);
        EXPECT_FALSE(kept.ParseTime(bad));
    }
}

} // namespace
