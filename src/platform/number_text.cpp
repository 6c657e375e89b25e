#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <climits>

static std::string_view SkipSpace(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    return text;
}

static bool TakeSign(std::string_view& text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

double TextToDouble(std::string_view text)
{
    text = SkipSpace(text);
    const bool negative = TakeSign(text);
    // Only decimal forms: the old run-time library read no "inf", "nan" or hex texts.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives +-HUGE_VAL or 0.
        std::string_view digits = text.substr(0, static_cast<size_t>(result.ptr - text.data()));
        const size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && digits.size() > e + 1 && digits[e + 1] == '-';
        value = tiny ? 0.0 : __builtin_huge_val();
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

bool ParseWholeNumber(std::string_view text, double& value)
{
    text = SkipSpace(text);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
        text.remove_suffix(1);
    const bool negative = TakeSign(text);
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

int TextToInt(std::string_view text)
{
    text = SkipSpace(text);
    const bool negative = TakeSign(text);
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    // The usual short numbers are written on the stack: the text then needs no heap block
    // of the longest size, which the results list paid for every value it shows.
    std::string out;
    char small[64];
    if (const auto result = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, decimals);
        result.ec == std::errc()) {
        out.assign(small, result.ptr);
    } else {
        // 309 integer digits at most, plus sign, point and the decimals.
        out.assign(static_cast<size_t>(decimals) + 320, '\0');
        const auto large = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
        out.resize(large.ec == std::errc() ? static_cast<size_t>(large.ptr - out.data()) : 0);
    }
    // A small negative value rounded to zero is shown as zero, without the sign.
    if (!out.empty() && out[0] == '-' && out.find_first_of("123456789") == std::string::npos)
        out.erase(0, 1);
    return out;
}

void UseUserLocaleExceptNumbers()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}
