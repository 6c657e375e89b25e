/*
 * Typed lengths become controller codes by one path: the text is parsed, converted to millimetres,
 * rounded, tested against its band and only then added to its base. CheckTwoDFields goes through
 * speed, pitch, step, count and tip and stops at the first refusal; its speed goes through
 * CheckSpeedField, which can also be called alone. An empty result means accepted, and only then
 * are the output arguments written.
 */
#include "scanning/analogue_scan_codes.h"

#include "platform/text.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMmPerInch = 25.4;

std::optional<FieldRefusal> Refuse(int field, const char* name, double low, double high, const char* unit)
{
    return FieldRefusal{field, Format("%s must be a number from %g to %g %s.", name, low, high, unit)};
}

} // namespace

std::optional<double> WholeNumber(const std::string& text)
{
    const char* begin = text.c_str();
    // strtod would skip these blanks itself, but skipping them here lets text made of blanks alone
    // count as empty.
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (*begin == '\0')
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t')
        ++end;
    // strtod also reads "inf" and "nan", so reaching the end of the text is not enough.
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<FieldRefusal> CheckSpeedField(const std::string& text, bool metric, short& code, double& speedInches)
{
    const std::optional<double> typed = WholeNumber(text);
    const double mm = typed ? (metric ? *typed : *typed * kMmPerInch) : 0.0;
    const long rounded = std::lround(mm);
    // The rounded value is tested because it is what the code carries: 0.5 in/s is 12.7 mm/s,
    // rounds to 13 and gives 1013.
    if (!typed || rounded < 1 || rounded > scancode::kMaxSpeedMm)
        return metric ? Refuse(0, "The scan speed", 1, scancode::kMaxSpeedMm, "mm/s")
                      : Refuse(0, "The scan speed", 0.04, scancode::kMaxSpeedMm / kMmPerInch, "in/s");
    code = static_cast<short>(scancode::kSpeedBase + rounded);
    speedInches = mm / kMmPerInch;
    return std::nullopt;
}

std::optional<FieldRefusal> CheckTwoDFields(const AnalogueTwoDFields& f, AnalogueTwoDSetup& setup)
{
    AnalogueTwoDSetup result;
    short speedCode = 0;
    if (auto refused = CheckSpeedField(f.speed, f.metric, speedCode, result.speedInches))
        return refused;
    if (f.pitchIndex < 0 || f.pitchIndex > 2)
        return FieldRefusal{3, "Choose a pitch factor of 1, 2 or 4."};

    const std::optional<double> step = WholeNumber(f.step);
    const double stepMm = step ? (f.metric ? *step : *step * kMmPerInch) : -1.0;
    const long stepRounded = std::lround(stepMm);
    // The sign is tested before rounding, as -0.3 mm would round to 0 and pass.
    if (!step || stepMm < 0.0 || stepRounded > scancode::kMaxStepMm)
        return f.metric ? Refuse(1, "The +Z step", 0, scancode::kMaxStepMm, "mm")
                        : Refuse(1, "The +Z step", 0, scancode::kMaxStepMm / kMmPerInch, "in");
    result.stepInches = stepMm / kMmPerInch;

    const std::optional<double> count = WholeNumber(f.count);
    if (!count || *count != std::floor(*count) || *count > scancode::kMaxCount)
        return Refuse(2, "The number of steps", 1, scancode::kMaxCount, "(a whole number)");
    // A count of -4 gets past the test above and becomes 1 here; the upper limit tested there
    // keeps the cast within int.
    result.count = *count < 1.0 ? 1 : static_cast<int>(*count);

    if (f.tip < 0 || f.tip > scancode::kMaxTip)
        return FieldRefusal{4, Format("Tip %d cannot be given to the scanning probe.", f.tip)};

    result.codes = {speedCode, static_cast<short>(scancode::kPitchBase + f.pitchIndex),
                    static_cast<short>(scancode::kStepBase + stepRounded),
                    static_cast<short>(scancode::kCountBase + result.count),
                    static_cast<short>(scancode::kTipBase + f.tip)};
    setup = result;
    return std::nullopt;
}
