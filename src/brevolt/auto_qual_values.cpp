#include "brevolt/auto_qual_values.h"

#include "platform/profile.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kSection[] = "PROBE SYSTEM";
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<double> ParseDecimal(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseWholeNumber(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string FormatStandoff(double inches, bool metric)
{
    char buffer[64];
    const double shown = metric ? inches * kMillimetresPerInch : inches;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

double ConvertShownStandoff(double shown, bool nowMetric)
{
    return nowMetric ? shown * kMillimetresPerInch : shown * kInchesPerMillimetre;
}

AutoQualValues LoadAutoQualValues()
{
    AutoQualValues values;
    values.hitsPerRing = GetProfileInt(kSection, "Hits per Ring", values.hitsPerRing);
    // An empty or unreadable text keeps the default, as an absent one does.
    if (const auto standoff = ParseDecimal(GetProfileString(kSection, "Standoff")))
        values.standoffInches = *standoff;
    values.metric = GetProfileInt(kSection, "mm tag", 0) != 0;
    return values;
}

bool StoreAutoQualValues(const AutoQualValues& values)
{
    CProfileWriteBatch batch;
    const bool written = WriteProfileInt(kSection, "Hits per Ring", values.hitsPerRing) &&
                         WriteProfileInt(kSection, "mm tag", values.metric ? 1 : 0) &&
                         WriteProfileString(kSection, "Standoff", FormatStandoff(values.standoffInches, false));
    return batch.Commit() && written;
}
