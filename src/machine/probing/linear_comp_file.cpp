#include "machine/probing/linear_comp_file.h"

#include "platform/ini_document.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kCountSection = "Number of Entries";

bool IsAxis(int axis)
{
    return axis >= 0 && axis <= 2;
}

std::string CountKey(int axis)
{
    return Format("Number of Entries %d", axis);
}

std::string ValueKey(int index)
{
    return Format("value %d", index);
}

// A section's values by folded key, the first of duplicates winning as the profile's
// single reads do: one pass over the section instead of one scan per key.
std::unordered_map<std::string, std::string> ValuesByKey(const CIniDocument& file, const std::string& section)
{
    std::unordered_map<std::string, std::string> values;
    for (auto& [key, value] : file.Entries(section))
        values.emplace(CIniDocument::FoldName(key), std::move(value));
    return values;
}

// "inf" and "nan" read as 0 by the number rules; here they are refused as the
// non-finite values they stand for.
bool NamesNonFinite(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return CIniDocument::NamesEqual(text.substr(0, 3), "inf") || CIniDocument::NamesEqual(text.substr(0, 3), "nan");
}

} // namespace

std::string CompValueText(double value)
{
    return FormatFixed(value, 8);
}

SCompAxisRead ReadCompAxis(const CIniDocument& file, int axis)
{
    SCompAxisRead read;
    if (!IsAxis(axis))
        return read;
    const std::optional<std::string> countText = file.Get(kCountSection, CountKey(axis));
    const int count = std::min(TextToInt(countText.value_or("0")), kMaxCompPoints);
    if (count <= 0)
        return read;
    const std::string sections[2] = {Format("Nominal Data %d", axis), Format("Actual Data %d", axis)};
    const std::unordered_map<std::string, std::string> values[2] = {ValuesByKey(file, sections[0]),
                                                                     ValuesByKey(file, sections[1])};
    read.points.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string key = ValueKey(i);
        double* targets[2] = {&read.points[static_cast<std::size_t>(i)].nominal,
                              &read.points[static_cast<std::size_t>(i)].actual};
        for (int side = 0; side < 2; ++side) {
            const auto found = values[side].find(CIniDocument::FoldName(key));
            if (found == values[side].end())
                continue;
            const double value = TextToDouble(found->second);
            if (!std::isfinite(value) || NamesNonFinite(found->second)) {
                read.points.clear();
                read.error = Format("%s [%s] %s: \"%s\" is not a finite number", kLinearErrorFile,
                                    sections[side].c_str(), key.c_str(), found->second.substr(0, 40).c_str());
                return read;
            }
            *targets[side] = value;
        }
    }
    return read;
}

bool WriteCompAxis(CIniDocument& file, int axis, std::span<const SCompPoint> points)
{
    if (!IsAxis(axis) || points.size() > static_cast<std::size_t>(kMaxCompPoints))
        return false;
    std::vector<std::pair<std::string, std::string>> nominal, actual;
    nominal.reserve(points.size());
    actual.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Written as "inf" a value would read back as 0: refuse it.
        if (!std::isfinite(points[i].nominal) || !std::isfinite(points[i].actual))
            return false;
        const std::string key = ValueKey(static_cast<int>(i));
        nominal.emplace_back(key, CompValueText(points[i].nominal));
        actual.emplace_back(key, CompValueText(points[i].actual));
    }
    CIniDocument changed = file;
    if (!changed.Set(kCountSection, CountKey(axis), Format("%d", static_cast<int>(points.size())))
        || !changed.SetEntries(Format("Nominal Data %d", axis), nominal)
        || !changed.SetEntries(Format("Actual Data %d", axis), actual))
        return false;
    file = std::move(changed);
    return true;
}

std::vector<SCompPoint> ReadCompAxis(int axis, std::string* error)
{
    SCompAxisRead read = ReadCompAxis(GetPrivateProfileDocument(kLinearErrorFile), axis);
    if (error)
        *error = read.error;
    return std::move(read.points);
}

bool WriteCompAxis(int axis, std::span<const SCompPoint> points)
{
    return ModifyPrivateProfile(kLinearErrorFile,
                                [&](CIniDocument& file) { return WriteCompAxis(file, axis, points); });
}
