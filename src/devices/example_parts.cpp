/*
 * Offers the part texts compiled in as byte arrays and finds them by exact name. The views point
 * straight into those arrays, so nothing is copied and they stay valid for the whole program.
 */
#include "devices/example_parts.h"

#include <cstddef>

extern const unsigned char kPart_block_with_bore[];
extern const std::size_t kPart_block_with_boreSize;
extern const unsigned char kPart_plate_with_boss[];
extern const std::size_t kPart_plate_with_bossSize;
extern const unsigned char kPart_gauge_set[];
extern const std::size_t kPart_gauge_setSize;

namespace {

// The explicit size means the bytes need no terminating zero.
std::string_view View(const unsigned char* bytes, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

} // namespace

std::span<const SExamplePart> ExampleParts()
{
    // Static because the returned span still refers to this array after the call.
    static const SExamplePart parts[] = {
        {"block_with_bore", View(kPart_block_with_bore, kPart_block_with_boreSize)},
        {"plate_with_boss", View(kPart_plate_with_boss, kPart_plate_with_bossSize)},
        {"gauge_set", View(kPart_gauge_set, kPart_gauge_setSize)},
    };
    return parts;
}

std::string_view FindExamplePart(std::string_view name)
{
    for (const SExamplePart& part : ExampleParts()) {
        if (part.name == name)
            return part.text;
    }
    return {};
}
