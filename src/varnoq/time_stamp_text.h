// Time stamps as Varnoq shows them: date, time or both, month first or day first, and
// the short "from to to" text of a date range.
#pragma once
#include "platform/ole_date_time.h"

#include <string>

/// Mode 0 the date, 1 the time, 2 date and time; day first when asked. Empty for a date
/// that is not valid or a mode out of range.
[[nodiscard]] std::string FormatTimeStamp(const COleDateTime& stamp, int mode, bool dayFirst);
[[nodiscard]] std::string FormatCurrentTimeStamp(int mode, bool dayFirst);
/// "m/d to m/d/yy", month and day without leading zeros.
[[nodiscard]] std::string FormatDateRange(const COleDateTime& from, const COleDateTime& to);
