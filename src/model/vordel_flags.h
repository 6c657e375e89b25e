// The result word of the tolerance wizard's checks: one 32-bit word, not archived.
#pragma once
#include <cstdint>

class CVordelFlags {
public:
    CVordelFlags() = default;
    explicit CVordelFlags(std::uint32_t word) : m_word(word) {}
    CVordelFlags(const CVordelFlags&) = default;
    CVordelFlags& operator=(const CVordelFlags&) = default;
    virtual ~CVordelFlags() = default;
    bool operator==(const CVordelFlags& other) const { return m_word == other.m_word; }

    std::uint32_t m_word = 0;
};
