// Helpers for writing archive bytes by hand in tests: little-endian numbers from
// literal values, class records and concatenation. Doubles are given as their bit
// patterns (written out in the test), so the expected bytes never come from the code
// under test.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes LeN(std::uint64_t v, int width)
{
    Bytes b;
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}

inline Bytes Le16(std::int32_t v) { return LeN(static_cast<std::uint16_t>(v), 2); }
inline Bytes Le32(std::int64_t v) { return LeN(static_cast<std::uint32_t>(v), 4); }
/// A double from its IEEE 754 bit pattern, e.g. 0x3FF0000000000000 for 1.0.
inline Bytes Bits64(std::uint64_t bits) { return LeN(bits, 8); }
inline Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

/// A new-class record: 0xFFFF, schema, name length, name.
inline Bytes ClassRecord(std::uint16_t schema, const std::string& name)
{
    Bytes b = Concat({{0xFF, 0xFF}, Le16(schema), Le16(static_cast<std::int32_t>(name.size()))});
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

/// A reference to the class that took archive index `index`.
inline Bytes ClassRef(std::uint16_t index) { return Le16(0x8000 | index); }

/// Text with the one-byte length prefix (below 255 characters).
inline Bytes ShortText(const std::string& text)
{
    Bytes b{static_cast<std::uint8_t>(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

} // namespace testsupport
