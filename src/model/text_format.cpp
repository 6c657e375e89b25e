/*
 * Turns numbers, angles, codes, dates and string-table ids into display text. The functions build
 * on each other: trimmed values start from FormatValue, and signed angles end in either FormatDms
 * or FormatValue. That choice comes from DmsMode, which reads the caller's flags or the
 * program-wide word. The circle-size functions instead translate between a code character and two
 * booleans of the measuring context. Apart from SetCircleSizeMode, nothing here changes state.
 */
#include "model/text_format.h"

#include "model/direction_codes.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/services/measuring_context.h"
#include "model/settings_globals.h"
#include "platform/date_time.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cmath>

std::string LoadResString(unsigned id)
{
    return id == 0 ? std::string() : LoadString(id);
}

std::string LoadResStringLead(unsigned id)
{
    if (id == 0)
        return std::string();
    // Appending to a prepared string keeps g++ 12 from a false -Wrestrict on `" " + text`.
    std::string text(1, ' ');
    text += LoadString(id);
    return text;
}

std::string LoadResStringPadded(unsigned id)
{
    // Id 0 has to be caught here as well, or the trailing blank would turn the empty text into "
    // ".
    if (id == 0)
        return std::string();
    std::string text = LoadResStringLead(id);
    text += ' ';
    return text;
}

std::string FormatValue(double value, int decimals)
{
    return FormatFixed(value, decimals <= 0 ? 4 : decimals);
}

// FormatValue turns 0 or fewer decimals into 4, so zeros of the whole part are never reached: 10
// with 0 decimals becomes "10.0000" and then "10.".
std::string FormatValueTrimmed(double value, int decimals)
{
    std::string text = FormatValue(value, decimals);
    // There is always a decimal point, so the removal stops there at the latest.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

// A given flags object decides alone; the program-wide word is read only when the pointer is null.
static bool DmsMode(const Bitflags* flags)
{
    const std::uint32_t word = flags ? flags->GetWord() : g_formatFlags.GetWord();
    return (word & Bitflags::kDms) != 0;
}

std::string FormatDms(double degrees)
{
    char sign = '+';
    if (degrees < 0) {
        sign = '-';
        degrees = -degrees;
    }
    // Far beyond any angle of the system (or not a number): no seconds to split off.
    if (!(degrees < 1e12))
        return Format("%c%.0f\xB0 0' 0\"", sign, degrees);
    // The angle is rounded to the nearest second once, and degrees, minutes and seconds
    // are split from that count, so a carried half second can never show as -1 or 60.
    const long long total = static_cast<long long>(std::floor(degrees * 3600.0 + 0.5));
    // For 12.5125 degrees the total is 45045 seconds, which splits into 12 degrees, 30 minutes and
    // 45 seconds.
    const long long d = total / 3600;
    const int minutes = static_cast<int>(total % 3600 / 60);
    const int seconds = static_cast<int>(total % 60);
    return Format("%c%lld\xB0 %d' %d\"", sign, d, minutes, seconds);
}

std::string FormatSignedAngle(double degrees, int decimals, const Bitflags* flags)
{
    if (DmsMode(flags))
        return FormatDms(degrees);
    std::string text = FormatValue(degrees, decimals);
    if (text.empty() || text.front() != '-')
        text.insert(text.begin(), '+');
    return text;
}

// The sign is taken off first and put back on the packed result, so the split works on a
// magnitude. 12.51 gives 12 degrees and 30.6 minutes; 30 / 100 puts the minutes in the first two
// decimals, and 0.6 * 0.006 = 0.0036 puts 36 seconds in the next two.
std::string DegreesTextToDms(const std::string& text, const Bitflags* flags)
{
    if (!DmsMode(flags))
        return text;
    double v = TextToDouble(text);
    double sign = 1.0;
    if (v < 0) {
        sign = -1.0;
        v = -v;
    }
    const double d = std::trunc(v);
    const double m = (v - d) * 60.0;
    const double wholeMinutes = std::trunc(m);
    return FormatValue(sign * (d + wholeMinutes / 100.0 + (m - wholeMinutes) * 0.006), 5);
}

std::string ApproachDirText(char code)
{
    if (code == ToChar(ApproachCode::AutoDirection))
        return ApproachCodeText(code);
    return PlaneOrApproachText(code);
}

char GetCircleSizeMode(const MeasuringContext& measuring)
{
    if (measuring.inside)
        return measuring.radius ? '4' : '2';
    return measuring.radius ? '8' : '6';
}

char SetCircleSizeMode(MeasuringContext& measuring, char code)
{
    switch (code) {
    case '2':
    case '4': measuring.inside = true; break;
    case '6':
    case '8': measuring.inside = false; break;
    // Leaving here skips the radius assignment below, so an unknown code leaves both members as
    // they were.
    default: return code;
    }
    measuring.radius = code == '4' || code == '8';
    return code;
}

std::string CircleSizeModeText(char code)
{
    switch (code) {
    case '2': return "ID";
    case '4': return "IR";
    case '6': return "OD";
    case '8': return "OR";
    default: return "D";
    }
}

// The string table supplies the pattern for CTime::Format. Any date format other than 1 puts the
// month first, and the time alone uses the same pattern for both orders.
std::string FormatDateTime(const CTime& time, int kind)
{
    const bool dayFirst = g_dateFormat == 1;
    unsigned id;
    switch (kind) {
    case 0: id = dayFirst ? 667 : 668; break;
    case 1: id = 669; break;
    default: id = dayFirst ? 670 : 671; break;
    }
    return time.Format(LoadString(id).c_str());
}

std::string FormatCurrentDateTime(int kind)
{
    return FormatDateTime(CTime::GetCurrentTime(), kind);
}
