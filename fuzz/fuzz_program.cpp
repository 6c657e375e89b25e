// Inspection files: a file that reads writes back, and that writing reads again and
// writes the same bytes (save, load, save). Damage ends in the archive's exception only.
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/exceptions.h"
#include "shell/program_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadedInspection file;
    try {
        file = ReadInspectionFile(std::span<const std::uint8_t>(data, size));
    } catch (const CArchiveException&) {
        return 0;
    }
    // What was read must save, and what was saved must load: an exception from here on
    // escapes and fails the run.
    const std::vector<std::uint8_t> saved = WriteInspectionFile(file.header, file.pcsTable, file.program.get());
    const LoadedInspection again = ReadInspectionFile(saved);
    if (WriteInspectionFile(again.header, again.pcsTable, again.program.get()) != saved)
        __builtin_trap(); // save, load, save changed the bytes
    return 0;
}
