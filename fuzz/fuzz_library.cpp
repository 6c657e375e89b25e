// The feature library file: a file that reads writes back, and that writing reads again to
// the same bytes (load, save, load, save). Damage ends in the archive's exception only.
#include "library/library_file.h"
#include "platform/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<LibraryTab> tabs;
    try {
        tabs = GroupLibrary(ReadLibraryRecords(std::span<const std::uint8_t>(data, size)));
    } catch (const CArchiveException&) {
        return 0;
    }
    // What was read must save, and what was saved must read: an exception from here on
    // escapes and fails the run.
    const std::vector<std::uint8_t> saved = WriteLibraryBytes(tabs);
    if (WriteLibraryBytes(GroupLibrary(ReadLibraryRecords(saved))) != saved)
        __builtin_trap(); // save, load, save changed the bytes
    return 0;
}
