// The SPC file's first line: any text gives a layout or none, never a crash, and the
// header a layout writes reads back as that layout with the same options.
#include "statsout/spc_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SpcOptions profile;
    const std::optional<SpcFileLayout> layout = ParseSpcFileHeader(text.substr(0, text.find('\n')), profile);
    if (!layout)
        return 0;
    const std::string header = SpcFileHeader(layout->layout, layout->options, SpcStudy{}, "PART.PDX");
    const std::optional<SpcFileLayout> again = ParseSpcFileHeader(header.substr(0, header.find('\n')), profile);
    if (!again || again->layout != layout->layout)
        __builtin_trap(); // a header that does not read back as its own layout
    if (layout->layout == SpcLayout::kM02) {
        const SpcOptions& a = layout->options;
        const SpcOptions& b = again->options;
        if (a.programName != b.programName || a.date != b.date || a.serial != b.serial || a.fixtures != b.fixtures ||
            a.valuesOnly != b.valuesOnly)
            __builtin_trap(); // the options of a run-line file changed on the way
    }
    return 0;
}
