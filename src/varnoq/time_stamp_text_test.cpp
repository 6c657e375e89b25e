// Time stamp texts in their modes, month or day first, and the short date range.
#include "varnoq/time_stamp_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeStampTextTest, ModesAndOrders)
{
    // Month, day, hour, minute and second are all single digits, so the expected texts also prove
    // the zero padding, and 3 against 7 shows at once when day and month are swapped.
    const COleDateTime t(2025, 3, 7, 9, 5, 4);
    struct Case { const char* name; int mode; bool dayFirst; const char* expected; };
    const Case cases[] = {
        {"date, month first", 0, false, "03/07/2025"},
        {"date, day first", 0, true, "07/03/2025"},
        {"time", 1, false, "09:05:04"},
        {"date and time, month first", 2, false, "03/07/2025, 09:05:04"},
        {"date and time, day first", 2, true, "07/03/2025, 09:05:04"},
        {"no such mode", 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTimeStamp(t, c.mode, c.dayFirst), c.expected);
    }
    // The value 1.0 alone would be a real date; the invalid status is what must empty the text.
    EXPECT_EQ(FormatTimeStamp(COleDateTime(1.0, COleDateTime::invalid), 2, false), "");
    // The two dates lie in different years, yet only the end carries one, in two digits.
    EXPECT_EQ(FormatDateRange(COleDateTime(2025, 3, 7, 0, 0, 0), COleDateTime(2026, 1, 2, 0, 0, 0)), "3/7 to 1/2/26");
}

} // namespace
