// Builds expected archive bytes in tests by hand, field by field, from the format rules,
// so golden fixtures never come from the code under test. A fluent companion of the
// helpers in archive_bytes.h, whose class records and references it reuses.
#pragma once
#include "support/archive_bytes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    ByteWriter& Ch(char c) { return U8(static_cast<std::uint8_t>(c)); }
    ByteWriter& I16(std::int16_t v) { return Raw(&v, 2); }
    ByteWriter& U16(std::uint16_t v) { return Raw(&v, 2); }
    ByteWriter& I32(std::int32_t v) { return Raw(&v, 4); }
    ByteWriter& U32(std::uint32_t v) { return Raw(&v, 4); }
    ByteWriter& F64(double v) { return Raw(&v, 8); }
    ByteWriter& Zeros(std::size_t n) { m_bytes.insert(m_bytes.end(), n, 0); return *this; }
    ByteWriter& Fill(std::size_t n, std::uint8_t v) { m_bytes.insert(m_bytes.end(), n, v); return *this; }
    ByteWriter& Chars(const std::string& s) { for (char c : s) Ch(c); return *this; }
    /// A text with its length prefix (1, 3 or 7 bytes).
    ByteWriter& Text(const std::string& s)
    {
        if (s.size() < 255) U8(static_cast<std::uint8_t>(s.size()));
        else if (s.size() < 0xFFFE) U8(0xFF).U16(static_cast<std::uint16_t>(s.size()));
        else U8(0xFF).U16(0xFFFF).U32(static_cast<std::uint32_t>(s.size()));
        return Chars(s);
    }
    /// A new class record: 0xFFFF, schema, name length, name.
    ByteWriter& NewClass(std::uint16_t schema, const std::string& name) { return Append(ClassRecord(schema, name)); }
    /// A reference to the class with the given index.
    ByteWriter& ClassRef(std::uint16_t index) { return Append(testsupport::ClassRef(index)); }
    ByteWriter& Null() { return U16(0); }
    ByteWriter& Append(const std::vector<std::uint8_t>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    [[nodiscard]] std::size_t Size() const { return m_bytes.size(); }

private:
    ByteWriter& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i)
            m_bytes.push_back(b[i]);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

} // namespace testsupport
