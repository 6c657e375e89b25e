// A date and time as the framework's OLE date keeps it: days since 30 December 1899
// 00:00 as a double, the fraction being the time of day (local wall time, no time zone),
// and a status word. Files store it as a 32-bit status and the 8-byte date.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class COleDateTime {
public:
    enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

    /// The zero date (30 December 1899 00:00), status valid.
    COleDateTime() = default;
    explicit COleDateTime(double date, std::int32_t status = valid) : m_dt(date), m_status(status) {}
    /// A calendar date and time; status invalid when a field is out of range (years 100
    /// to 9999, months 1 to 12, days of the month, hours 0 to 23, minutes and seconds 0 to 59).
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    /// The local date and time now, to the second.
    [[nodiscard]] static COleDateTime GetCurrentTime();

    /// Status valid and a date inside years 100 to 9999 (NaN and infinities are not).
    [[nodiscard]] bool IsValidDate() const;
    [[nodiscard]] int GetYear() const;
    [[nodiscard]] int GetMonth() const;
    [[nodiscard]] int GetDay() const;
    [[nodiscard]] int GetHour() const;
    [[nodiscard]] int GetMinute() const;
    [[nodiscard]] int GetSecond() const;
    /// 1 for 1 January.
    [[nodiscard]] int GetDayOfYear() const;
    /// The whole days of the date (the day it falls on, as a date value).
    [[nodiscard]] double GetDayValue() const;

    /// strftime text of the date; empty when the date is not valid.
    [[nodiscard]] std::string Format(const char* pattern) const;

    /// Reads a month-first date "m/d/yyyy" (two-digit years are 1930 to 2029) and keeps
    /// the time of day at midnight; false (value unchanged) when it is not one.
    bool ParseDate(std::string_view text);
    /// Reads a time of day "h:mm" or "h:mm:ss" as the date value 0 plus the time; false
    /// (value unchanged) when it is not one.
    bool ParseTime(std::string_view text);

    friend bool operator==(const COleDateTime& a, const COleDateTime& b)
    {
        return a.m_status == b.m_status && a.m_dt == b.m_dt;
    }

    double m_dt = 0.0;
    std::int32_t m_status = valid;
};
