// The feature-kind mask of the constructions: one 32-bit word behind a virtual
// destructor. In the model, below the constructions, because the settings object holds one.
#pragma once
#include <cstdint>

/// The bits of the operand kinds a construction takes.
namespace kindmask {
inline constexpr std::uint32_t kPoint = 1u << 0; ///< points and four-point intersects
inline constexpr std::uint32_t kLine = 1u << 1;
inline constexpr std::uint32_t kCircle = 1u << 2; ///< circles and thread locations
inline constexpr std::uint32_t kPlane = 1u << 3;
inline constexpr std::uint32_t kCylinder = 1u << 4;
inline constexpr std::uint32_t kCone = 1u << 5;
inline constexpr std::uint32_t kSphere = 1u << 6;
} // namespace kindmask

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
