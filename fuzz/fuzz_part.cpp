// Simulated part files: a part reads as sane primitives or as an error with its line,
// and a probe driven at each primitive gives a contact of finite numbers, if any.
#include "devices/simulated_part.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool Finite(const SSimVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Unit(const SSimVector& v)
{
    return std::abs(v.x * v.x + v.y * v.y + v.z * v.z - 1.0) < 1e-9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SPartParseResult result = CSimulatedPart::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.part) {
        if (result.error.empty())
            __builtin_trap(); // refused without saying why
        return 0;
    }
    const auto& primitives = result.part->Primitives();
    for (std::size_t i = 0; i < primitives.size() && i < 16; ++i) {
        SPartPrimitive p = primitives[i];
        if (p.kind == EPartPrimitive::Sphere)
            p.direction = {0, 0, 1}; // a sphere has no direction of its own: probe it from above
        if (!Finite(p.at) || !Unit(p.direction) || p.line <= 0)
            __builtin_trap();
        if (p.kind == EPartPrimitive::Cone && !(p.halfAngle > 0 && std::isnormal(std::sin(p.halfAngle))))
            __builtin_trap(); // a cone no probe can touch
        // From a little way out along the axis or normal, straight back in.
        const SSimVector start{p.at.x + 2 * p.direction.x, p.at.y + 2 * p.direction.y, p.at.z + 2 * p.direction.z};
        const SSimVector back{-p.direction.x, -p.direction.y, -p.direction.z};
        if (const auto contact = result.part->FirstContact(start, back, 10.0, 0.1)) {
            if (!(contact->distance >= 0.0 && contact->distance <= 10.0) || !Finite(contact->centre)
                || !Finite(contact->surfacePoint) || !Finite(contact->normal))
                __builtin_trap();
        }
    }
    return 0;
}
