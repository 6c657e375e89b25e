/*
 * Keeps the auto-qualification parameters in the profile and turns the stand-off into dialog text
 * and back. The stored stand-off is in inches even when metric is set; that flag changes only what
 * is shown and typed. Loading parses the stored text with the same function that reads a typed
 * decimal, and storing goes through the same formatter as the display, with metric off.
 */
#include "brevolt/auto_qual_values.h"

#include "platform/profile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using autoqual::kSection;
constexpr double kMillimetresPerInch = 25.4;
// The reciprocal of the constant above: 0.25 in becomes 6.35 mm and comes back as 0.25, up to
// rounding.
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
    // from_chars accepts a leading minus but not a plus, so one plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text such as "0.25in"; the finite test refuses "inf" and
    // "nan", which from_chars reads as numbers.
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
    // "4.5" stops at the point and is refused; a number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string FormatStandoff(double inches, bool metric)
{
    const double shown = metric ? inches * kMillimetresPerInch : inches;
    // Tested after the conversion, because a huge finite stand-off can overflow to infinity when
    // multiplied by 25.4.
    if (!std::isfinite(shown))
        return {};
    // Room for the largest double in fixed notation: a sign, its integer digits, the point
    // and the decimals.
    char buffer[std::numeric_limits<double>::max_exponent10 + 16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, 4);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

double ConvertShownStandoff(double shown, bool nowMetric)
{
    return nowMetric ? shown * kMillimetresPerInch : shown * kInchesPerMillimetre;
}

LoadedAutoQualValues LoadAutoQualValues()
{
    LoadedAutoQualValues loaded;
    AutoQualValues& values = loaded.values;
    const long long hits = GetProfileInt(kSection, autoqual::kHitsPerRingKey, values.hitsPerRing);
    // An empty or unreadable text keeps the default, as an absent one does.
    const std::string standoffText = GetProfileString(kSection, autoqual::kStandoffKey);
    const double standoff = ParseDecimal(standoffText).value_or(values.standoffInches);
    // Takes the values as read, before the range tests below leave the defaults in place of
    // refused ones.
    loaded.refused = autoqual::OutOfRangeText(hits, standoffText, standoff);
    // The count stays a long long until it is accepted, so the range test sees the full number and
    // not a narrowed one.
    if (autoqual::HitsPerRingAccepted(hits))
        values.hitsPerRing = static_cast<int>(hits);
    if (autoqual::StandoffAccepted(standoff))
        values.standoffInches = standoff;
    values.metric = GetProfileInt(kSection, autoqual::kMetricKey, 0) != 0;
    return loaded;
}

bool StoreAutoQualValues(const AutoQualValues& values)
{
    CProfileWriteBatch batch;
    const bool written = WriteProfileInt(kSection, autoqual::kHitsPerRingKey, values.hitsPerRing) &&
                         WriteProfileInt(kSection, autoqual::kMetricKey, values.metric ? 1 : 0) &&
                         WriteProfileString(kSection, autoqual::kStandoffKey, FormatStandoff(values.standoffInches, false));
    // Commit stands on the left so that it runs even when a write failed; the writes themselves
    // stop at the first failure.
    return batch.Commit() && written;
}
