/*
 * Turns time stamps into text, choosing a format string by mode and day order, and builds date
 * ranges directly from their numbers.
 */
#include "varnoq/time_stamp_text.h"

#include "platform/text.h"
#include "varnoq/varnoq_strings.h"

std::string FormatTimeStamp(const COleDateTime& stamp, int mode, bool dayFirst)
{
    unsigned id = 0;
    switch (mode) {
    case 0: id = dayFirst ? 127 : 128; break;
    // A time has no day order, so dayFirst plays no part.
    case 1: id = 129; break;
    case 2: id = dayFirst ? 130 : 131; break;
    default: return {};
    }
    return stamp.Format(VarnoqString(id).c_str());
}

std::string FormatCurrentTimeStamp(int mode, bool dayFirst)
{
    return FormatTimeStamp(COleDateTime::GetCurrentTime(), mode, dayFirst);
}

std::string FormatDateRange(const COleDateTime& from, const COleDateTime& to)
{
    if (!from.IsValidDate() || !to.IsValidDate())
        return {};
    // The remainder keeps two year digits: 2005 gives "05".
    return Format("%d/%d to %d/%d/%02d", from.GetMonth(), from.GetDay(), to.GetMonth(), to.GetDay(),
                  to.GetYear() % 100);
}
