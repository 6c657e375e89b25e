// Inspection files: a file that reads writes back, and that writing reads again and
// writes the same bytes (save, load, save). Damage ends in the archive's exception only.
// Read a few bytes at a time, as from a file, the input gives the same program or error.
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "shell/program_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// The bytes given a few at a time through a small window, as a file is read.
std::string ReadInPieces(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& saved)
{
    std::size_t at = 0;
    CArchive ar(
        size,
        [&](std::uint8_t* buffer, std::size_t wanted) {
            const std::size_t n = std::min({wanted, size - at, std::size_t{5}});
            std::memcpy(buffer, data + at, n);
            at += n;
            return n;
        },
        16);
    try {
        const LoadedInspection file = ReadInspectionFile(ar);
        saved = WriteInspectionFile(file.header, file.pcsTable, file.program.get());
        return {};
    } catch (const CArchiveException& e) {
        return e.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadedInspection file;
    std::vector<std::uint8_t> inPieces;
    const std::string pieceError = ReadInPieces(data, size, inPieces);
    try {
        file = ReadInspectionFile(std::span<const std::uint8_t>(data, size));
    } catch (const CArchiveException& e) {
        if (pieceError != e.what())
            __builtin_trap(); // read in pieces, the input failed otherwise or not at all
        return 0;
    }
    if (!pieceError.empty())
        __builtin_trap();
    // What was read must save, and what was saved must load: an exception from here on
    // escapes and fails the run.
    const std::vector<std::uint8_t> saved = WriteInspectionFile(file.header, file.pcsTable, file.program.get());
    if (saved != inPieces)
        __builtin_trap(); // read in pieces, the input gave another program
    const LoadedInspection again = ReadInspectionFile(saved);
    if (WriteInspectionFile(again.header, again.pcsTable, again.program.get()) != saved)
        __builtin_trap(); // save, load, save changed the bytes
    return 0;
}
