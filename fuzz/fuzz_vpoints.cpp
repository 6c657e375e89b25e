// Vector-point files: a file reads as blocks of finite, in-range entries or as an error
// naming its line; never a crash.
#include "vectorpoints/vector_point_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const VpParseResult result = ParseVectorPointFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.file) {
        if (result.error.empty())
            __builtin_trap(); // refused without saying why
        return 0;
    }
    for (const VpBlock& block : result.file->blocks) {
        for (const VpEntry& e : block.entries) {
            if (e.line <= 0 || !Finite(e.xyz) || !Finite(e.ijk) || !std::isfinite(e.value))
                __builtin_trap();
            if (e.kind == VpEntryKind::kPoint && !(Norm(e.ijk) > 0.0))
                __builtin_trap(); // a point with no direction to probe along
            if (std::abs(e.xyz.x) > 32767 || std::abs(e.xyz.y) > 32767 || std::abs(e.xyz.z) > 32767)
                __builtin_trap();
        }
    }
    const VpHeader& h = result.file->header;
    for (const auto* v : {&h.probeDev, &h.standOff, &h.overtravel})
        if (*v && !(**v >= 0.0))
            __builtin_trap(); // a negative limit or distance
    return 0;
}
