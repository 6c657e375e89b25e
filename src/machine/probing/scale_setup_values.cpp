/*
 * Converts between lengths and scale factors and moves both between a plain struct, the global
 * factors and the profile. Loading takes the lengths from the profile but the factors from the
 * globals, so a factor changed only in the profile is not seen here. Storing sets the globals
 * first and then writes everything, so the new factors apply even when the write fails.
 */
#include "machine/probing/scale_setup_values.h"

#include "model/settings_globals.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace {

constexpr const char* kComp = "COMP SETTINGS";
constexpr const char* kAxisNames[kScaleAxes] = {"X", "Y", "Z", "A"};

// Indexed by the same axis number as kAxisNames and the struct's arrays, so the order of all of
// them has to change together.
double* const kFactors[kScaleAxes] = {&g_axisScaleX, &g_axisScaleY, &g_axisScaleZ, &g_axisScaleA};

std::string ReferenceKey(int axis)
{
    return Format("%s Axis Reference Length", kAxisNames[axis]);
}

std::string MeasuredKey(int axis)
{
    return Format("%s Axis Measured Length", kAxisNames[axis]);
}

std::string FactorKey(int axis)
{
    return Format("%s Axis Liner Error Comp", kAxisNames[axis]);
}

double ReadDouble(const std::string& key, double defaultValue)
{
    const std::string text = GetProfileString(kComp, key);
    // Only an empty text takes the default; a stored "0" is parsed and stays 0.
    return text.empty() ? defaultValue : TextToDouble(text);
}

bool WriteDouble(const std::string& key, double value)
{
    return WriteProfileString(kComp, key, FormatFixed(value, 10));
}

} // namespace

SScaleSetupValues LoadScaleSetupValues()
{
    SScaleSetupValues values;
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        values.reference[axis] = ReadDouble(ReferenceKey(axis), 1.0);
        values.measured[axis] = ReadDouble(MeasuredKey(axis), 1.0);
        values.factor[axis] = *kFactors[axis];
    }
    values.useCompEntry = GetProfileInt(kComp, "Use Comp Entry", 0) != 0;
    return values;
}

bool StoreScaleSetupValues(const SScaleSetupValues& values)
{
    for (int axis = 0; axis < kScaleAxes; ++axis)
        *kFactors[axis] = values.factor[axis];
    CProfileWriteBatch batch;
    bool ok = true;
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        // The write stands left of && so that an earlier failure does not skip the remaining
        // entries.
        ok = WriteDouble(ReferenceKey(axis), values.reference[axis]) && ok;
        ok = WriteDouble(MeasuredKey(axis), values.measured[axis]) && ok;
        ok = WriteDouble(FactorKey(axis), values.factor[axis]) && ok;
    }
    ok = WriteProfileInt(kComp, "Use Comp Entry", values.useCompEntry ? 1 : 0) && ok;
    return batch.Commit() && ok;
}

std::optional<double> FactorFromLengths(double reference, double measured)
{
    if (measured == 0.0)
        return std::nullopt;
    return reference / measured;
}

std::optional<double> MeasuredFromFactor(double reference, double factor)
{
    if (factor == 0.0)
        return std::nullopt;
    return reference / factor;
}

std::string ScaleValueText(double value)
{
    // "%+.8lf" in the C locale, whatever locale the toolkit chose.
    std::string text = FormatFixed(value, 8);
    // FormatFixed gives a sign only to negatives: 0.8 becomes "+0.80000000", while "-0.25000000"
    // stays as it is.
    if (text.empty() || text[0] != '-')
        text.insert(0, 1, '+');
    return text;
}
