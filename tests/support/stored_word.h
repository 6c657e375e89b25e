// A flag word as a feature record stores it: tests whose tables give whole words read them
// the way a program file's record is read, through the word's own archive reader.
#pragma once
#include "platform/archive.h"

#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

template <class Word>
Word StoredWord(std::uint32_t word)
{
    const std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                             static_cast<std::uint8_t>(word >> 16),
                                             static_cast<std::uint8_t>(word >> 24)};
    CArchive ar{std::span<const std::uint8_t>(bytes)};
    Word stored;
    stored.ReadRaw(ar);
    return stored;
}

} // namespace testsupport
