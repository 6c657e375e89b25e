// "Lerror.DAT", the compensation tables: every axis reads as finite points or as a
// refusal; what was read writes back to the same texts and leaves the other axes alone.
// Tables are capped at kPoints instead of the file's 10,000: a count is a few bytes of
// input, and a full table made of it (written back as 20,000 entries and read again) cost
// about half a second under the sanitizers, so such inputs crowded out everything else.
// The cap is the same code with a smaller limit; the full one has unit tests.
#include "machine/probing/linear_comp_file.h"
#include "platform/ini_document.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr int kPoints = 64;

bool SameAxis(const SCompAxisRead& a, const SCompAxisRead& b)
{
    return a.error == b.error && a.points == b.points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CIniDocument file = CIniDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    SCompAxisRead read[3];
    for (int axis = 0; axis < 3; ++axis) {
        read[axis] = ReadCompAxis(file, axis, kPoints);
        if (!read[axis].error.empty() && !read[axis].points.empty())
            __builtin_trap(); // a refused axis still gave points
        if (read[axis].points.size() > static_cast<std::size_t>(kPoints))
            __builtin_trap();
        for (const SCompPoint& p : read[axis].points)
            if (!std::isfinite(p.nominal) || !std::isfinite(p.actual))
                __builtin_trap(); // a value that is not finite got through
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!read[axis].error.empty())
            continue;
        CIniDocument copy = file;
        if (!WriteCompAxis(copy, axis, read[axis].points))
            __builtin_trap(); // finite points must write
        const SCompAxisRead again = ReadCompAxis(copy, axis, kPoints);
        if (!again.error.empty() || again.points.size() != read[axis].points.size())
            __builtin_trap();
        for (std::size_t i = 0; i < again.points.size(); ++i)
            if (CompValueText(again.points[i].nominal) != CompValueText(read[axis].points[i].nominal)
                || CompValueText(again.points[i].actual) != CompValueText(read[axis].points[i].actual))
                __builtin_trap(); // the value written is not the value read back
        for (int other = 0; other < 3; ++other)
            if (other != axis && !SameAxis(ReadCompAxis(copy, other, kPoints), read[other]))
                __builtin_trap(); // writing one axis changed another
    }
    return 0;
}
