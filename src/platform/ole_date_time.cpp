/*
 * Converts between calendar fields and a double that counts days from 30 December 1899, with the
 * time of day as its fraction. Fields go in through the validating constructor and DateValue; they
 * come out through ToTm, which splits the number with SplitDate and turns the day into a date with
 * CivilFromDays. Both directions pass through days since 1970, shifted by kEpochOffset. Parsing
 * reads numbers and separators with a moving position and assigns to the object only after its
 * checks have passed.
 */
#include "platform/ole_date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The date values of 1 January 100 and of the last second of 31 December 9999.
constexpr double kMinDate = -657434.0;
// The fraction .99999 is 86399.136 seconds, which rounds to 23:59:59, so a valid date cannot round
// up into the year 10000.
constexpr double kMaxDate = 2958465.99999;
// Days from 1970-01-01 to 1899-12-30.
constexpr std::int64_t kEpochOffset = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant, "chrono-compatible
// low-level date algorithms").
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as months of the previous year, which puts the leap day at the
    // end of the counted year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era is 4 and doe is 135080, so 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The terms take out the leap days so that dividing by 365 gives the year: doe 135080 becomes
    // 134991 and yields 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, because it indexes the table; the constructor tests it
    // before it calls this.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// A negative date counts its fraction forwards from its day: -1.25 is 29 December 1899 06:00.
struct Split {
    std::int64_t day = 0;
    int seconds = 0; // of the day, rounded to the second
};

Split SplitDate(double dt)
{
    double day = std::trunc(dt);
    const double fraction = std::fabs(dt - day);
    // Most times have no exact binary fraction, so the product can fall just below a whole second;
    // truncating would then lose that second.
    const long seconds = std::lround(fraction * 86400.0);
    Split s{static_cast<std::int64_t>(day), static_cast<int>(seconds)};
    if (s.seconds >= 86400) { // rounding carried into the next day
        s.seconds -= 86400;
        s.day += dt >= 0 ? 1 : -1;
    }
    return s;
}

bool ToTm(const COleDateTime& t, std::tm& tm)
{
    if (!t.IsValidDate())
        return false;
    const Split s = SplitDate(t.m_dt);
    int y = 0, m = 0, d = 0;
    CivilFromDays(s.day + kEpochOffset, y, m, d);
    tm = {};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = s.seconds / 3600;
    tm.tm_min = s.seconds / 60 % 60;
    tm.tm_sec = s.seconds % 60;
    const std::int64_t days = s.day + kEpochOffset;
    // The remainder is -6 to 6, so adding 11 keeps it positive: day 0 gives 4, a Thursday, and day
    // -1 gives 3.
    tm.tm_wday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(y, 1, 1));
    tm.tm_isdst = -1;
    return true;
}

double DateValue(int year, int month, int day, int hour, int minute, int second)
{
    const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                                          static_cast<unsigned>(day)) - kEpochOffset);
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before day zero the time is subtracted, to match SplitDate: 29 December 1899 06:00 is -1 -
    // 0.25 = -1.25.
    return days >= 0 ? days + time : days - time;
}

// Leading unsigned decimal number of at most maxDigits digits; advances the position.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    int digits = 0;
    value = 0;
    // Stopping at maxDigits leaves further digits for the caller's next check, so "123/" read with
    // two digits fails at the separator.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool OnlyBlanksLeft(std::string_view text, std::size_t pos)
{
    for (; pos < text.size(); ++pos)
        if (text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r' && text[pos] != '\n')
            return false;
    return true;
}

} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_status = invalid;
        return;
    }
    m_dt = DateValue(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The C library may report second 60 for a leap second, which the constructor would refuse, so
    // it becomes 59.
    return COleDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

bool COleDateTime::IsValidDate() const
{
    return m_status == valid && std::isfinite(m_dt) && m_dt >= kMinDate && m_dt <= kMaxDate;
}

int COleDateTime::GetYear() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_year + 1900 : -1; }
int COleDateTime::GetMonth() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_mon + 1 : -1; }
int COleDateTime::GetDay() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_mday : -1; }
int COleDateTime::GetHour() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_hour : -1; }
int COleDateTime::GetMinute() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_min : -1; }
int COleDateTime::GetSecond() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_sec : -1; }
int COleDateTime::GetDayOfYear() const { std::tm tm; return ToTm(*this, tm) ? tm.tm_yday + 1 : -1; }

double COleDateTime::GetDayValue() const
{
    return IsValidDate() ? static_cast<double>(SplitDate(m_dt).day) : 0.0;
}

std::string COleDateTime::Format(const char* pattern) const
{
    std::tm tm{};
    if (!ToTm(*this, tm))
        return {};
    char buffer[256];
    // strftime returns 0 when the text does not fit, which gives an empty string rather than
    // unspecified buffer contents.
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
    return std::string(buffer, n);
}

bool COleDateTime::ParseDate(std::string_view text)
{
    std::size_t pos = 0;
    int month = 0, day = 0, year = 0;
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, day) ||
        !Expect(text, pos, '/'))
        return false;
    const std::size_t yearStart = pos;
    if (!ReadNumber(text, pos, 4, year) || !OnlyBlanksLeft(text, pos))
        return false;
    // Short years get a century: "29" becomes 2029 and "30" becomes 1930, while "0029" stays 29
    // and is refused by the constructor.
    if (pos - yearStart <= 2)
        year += year < 30 ? 2000 : 1900;
    const COleDateTime parsed(year, month, day, 0, 0, 0);
    if (parsed.m_status != valid)
        return false;
    *this = parsed;
    return true;
}

bool COleDateTime::ParseTime(std::string_view text)
{
    std::size_t pos = 0;
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute))
        return false;
    // The seconds may be left out together with their colon, but a colon without digits fails:
    // "10:20" is accepted, "10:20:" is not.
    if (Expect(text, pos, ':') && !ReadNumber(text, pos, 2, second))
        return false;
    if (!OnlyBlanksLeft(text, pos) || hour > 23 || minute > 59 || second > 59)
        return false;
    *this = COleDateTime((hour * 3600 + minute * 60 + second) / 86400.0);
    // A time alone lies on day zero, 30 December 1899; 06:00 is stored as 0.25.
    return true;
}
