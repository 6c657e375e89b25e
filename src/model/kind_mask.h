// The feature-kind mask of the constructions: one 32-bit word behind a virtual
// destructor. In the model, below the constructions, because the settings object holds one.
#pragma once
#include <cstdint>

class CKindMask {
public:
    CKindMask() = default;
    explicit CKindMask(std::uint32_t mask) : m_mask(mask) {}
    CKindMask(const CKindMask&) = default;
    CKindMask& operator=(const CKindMask&) = default;
    virtual ~CKindMask() = default;
    bool operator==(const CKindMask& other) const { return m_mask == other.m_mask; }

    std::uint32_t m_mask = 0;
};
