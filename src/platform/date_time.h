// A date and time value: seconds since 1970-01-01 00:00:00 UTC, shown in local time.
// The zero value is the "no date" start value of the program-wide run time.
#pragma once
#include <cstdint>
#include <string>

class CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t seconds) : m_time(seconds) {}
    /// Local date and time; fields out of range are normalised as mktime does.
    CTime(int year, int month, int day, int hour, int minute, int second);

    [[nodiscard]] static CTime GetCurrentTime();
    [[nodiscard]] std::int64_t GetTime() const { return m_time; }

    [[nodiscard]] int GetYear() const;
    [[nodiscard]] int GetMonth() const;
    [[nodiscard]] int GetDay() const;
    [[nodiscard]] int GetHour() const;
    [[nodiscard]] int GetMinute() const;
    [[nodiscard]] int GetSecond() const;
    /// 1 = Sunday ... 7 = Saturday.
    [[nodiscard]] int GetDayOfWeek() const;

    /// strftime text of the local time.
    [[nodiscard]] std::string Format(const char* pattern) const;

    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend auto operator<=>(CTime a, CTime b) { return a.m_time <=> b.m_time; }

private:
    std::int64_t m_time = 0;
};
