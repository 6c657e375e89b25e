#include "machine/probing/linear_comp_file.h"

#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>

namespace {

constexpr const char* kCountSection = "Number of Entries";

// A crafted count must not make the reader loop for ever; real tables hold a few hundred points.
constexpr int kMaxCompPoints = 10000;

bool IsAxis(int axis)
{
    return axis >= 0 && axis <= 2;
}

} // namespace

std::string CompValueText(double value)
{
    return FormatFixed(value, 8);
}

std::vector<SCompPoint> ReadCompAxis(int axis)
{
    std::vector<SCompPoint> points;
    if (!IsAxis(axis))
        return points;
    const int count = std::min(
        TextToInt(GetPrivateProfileString(kCountSection, Format("Number of Entries %d", axis), "0", 10,
                                          kLinearErrorFile)),
        kMaxCompPoints);
    const std::string nominalSection = Format("Nominal Data %d", axis);
    const std::string actualSection = Format("Actual Data %d", axis);
    for (int i = 0; i < count; ++i) {
        const std::string key = Format("value %d", i);
        points.push_back({TextToDouble(GetPrivateProfileString(nominalSection, key, "0", 255, kLinearErrorFile)),
                          TextToDouble(GetPrivateProfileString(actualSection, key, "0", 255, kLinearErrorFile))});
    }
    return points;
}

bool WriteCompAxis(int axis, std::span<const SCompPoint> points)
{
    if (!IsAxis(axis))
        return false;
    CProfileWriteBatch batch;
    bool ok = WritePrivateProfileString(kCountSection, Format("Number of Entries %d", axis),
                                        Format("%d", static_cast<int>(points.size())), kLinearErrorFile);
    const std::string nominalSection = Format("Nominal Data %d", axis);
    const std::string actualSection = Format("Actual Data %d", axis);
    for (std::size_t i = 0; i < points.size() && ok; ++i) {
        const std::string key = Format("value %d", static_cast<int>(i));
        ok = WritePrivateProfileString(nominalSection, key, CompValueText(points[i].nominal), kLinearErrorFile) &&
             WritePrivateProfileString(actualSection, key, CompValueText(points[i].actual), kLinearErrorFile);
    }
    return batch.Commit() && ok;
}
