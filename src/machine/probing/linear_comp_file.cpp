#include "machine/probing/linear_comp_file.h"

#include "platform/ini_document.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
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

// The index a key names when it is "value <index>" as ValueKey writes it (letters in any
// case, blanks around), below `count`; -1 for any other key. Reading the keys the file has
// costs what the file holds, not what its count claims.
int ValueIndex(std::string_view key, int count)
{
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t'))
        key.remove_prefix(1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.remove_suffix(1);
    constexpr std::string_view kPrefix = "value ";
    if (key.size() <= kPrefix.size() || !CIniDocument::NamesEqual(key.substr(0, kPrefix.size() - 1), "value") ||
        key[kPrefix.size() - 1] != ' ')
        return -1;
    const std::string_view digits = key.substr(kPrefix.size());
    // Only the digits %d writes: no sign, no leading zero, no more than an index can have.
    if (digits.size() > 5 || (digits.size() > 1 && digits.front() == '0'))
        return -1;
    int index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + (c - '0');
    }
    return index < count ? index : -1;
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

SCompAxisRead ReadCompAxis(const CIniDocument& file, int axis, int maxPoints)
{
    SCompAxisRead read;
    if (!IsAxis(axis))
        return read;
    const std::optional<std::string> countText = file.Get(kCountSection, CountKey(axis));
    const int count = std::min(TextToInt(countText.value_or("0")), std::min(maxPoints, kMaxCompPoints));
    if (count <= 0)
        return read;
    const std::string sections[2] = {Format("Nominal Data %d", axis), Format("Actual Data %d", axis)};
    // The values the file holds for this axis, by index and side; a key given twice keeps
    // its first value, as the profile's single reads do.
    struct Found {
        int index;
        int side;
        std::string_view text;
    };
    const std::vector<std::pair<std::string, std::string>> entries[2] = {file.Entries(sections[0]),
                                                                          file.Entries(sections[1])};
    std::vector<Found> found;
    for (int side = 0; side < 2; ++side)
        for (const auto& [key, value] : entries[side])
            if (const int index = ValueIndex(key, count); index >= 0)
                found.push_back({index, side, value});
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.index != b.index ? a.index < b.index : a.side < b.side;
    });
    read.points.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        if (i > 0 && found[i - 1].index == f.index && found[i - 1].side == f.side)
            continue;
        const double value = TextToDouble(f.text);
        if (!std::isfinite(value) || NamesNonFinite(f.text)) {
            read.points.clear();
            read.error = Format("%s [%s] %s: \"%s\" is not a finite number", kLinearErrorFile,
                                sections[f.side].c_str(), ValueKey(f.index).c_str(),
                                std::string(f.text.substr(0, 40)).c_str());
            return read;
        }
        SCompPoint& point = read.points[static_cast<std::size_t>(f.index)];
        (f.side == 0 ? point.nominal : point.actual) = value;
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
