// The SPC file's first line, which decides the layout of everything appended to it: any
// text gives a layout or none and never a crash; a study run is accepted only by a study
// file, production records go into it as M01 lines; and the header each layout writes
// reads back as that layout with the same options.
#include "statsout/spc_file_header.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool SameOptions(const SpcOptions& a, const SpcOptions& b)
{
    return a.programName == b.programName && a.date == b.date && a.serial == b.serial && a.fixtures == b.fixtures &&
           a.valuesOnly == b.valuesOnly;
}

void Check(std::string_view firstLine, const SpcOptions& profile)
{
    const std::optional<SpcFileLayout> parsed = ParseSpcFileHeader(firstLine, profile);
    for (const bool study : {false, true}) {
        const SpcExistingFile existing = CheckExistingSpcFile(firstLine, profile, study);
        if ((existing.check == SpcFileCheck::kNoLayout) != !parsed)
            __builtin_trap(); // the check and the reader disagree on whether the line names a layout
        if (!parsed)
            continue;
        if (existing.file.layout != parsed->layout)
            __builtin_trap();
        if (study && (existing.check == SpcFileCheck::kAccepted) != (parsed->layout == SpcLayout::kM03))
            __builtin_trap(); // a study run went into a production file, or a study file refused it
        // Accepted records take the file's layout, except that production records go into a
        // study file as M01 lines.
        const bool productionIntoStudy = !study && parsed->layout == SpcLayout::kM03;
        if (existing.check == SpcFileCheck::kAccepted && existing.records != parsed->layout &&
            !(productionIntoStudy && existing.records == SpcLayout::kM01))
            __builtin_trap(); // accepted records in a layout other than the file's
    }
    if (!parsed)
        return;
    const std::string header = SpcFileHeader(parsed->layout, parsed->options, SpcStudy{}, "PART.PDX");
    const std::optional<SpcFileLayout> again = ParseSpcFileHeader(header.substr(0, header.find('\n')), profile);
    if (!again || again->layout != parsed->layout)
        __builtin_trap(); // a written header does not read back as its layout
    if (parsed->layout == SpcLayout::kM02 && !SameOptions(again->options, parsed->options))
        __builtin_trap(); // the M02 tokens do not read back as written
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the profile's layout for new files; the rest is the file.
    SpcOptions profile;
    profile.format = data[0] % 3;
    profile.fixtures = (data[0] & 0x10) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    Check(text.substr(0, text.find('\n')), profile);
    return 0;
}
