// The axis mask that constructions use to find a working plane: bits 1, 2, 4 for a
// line along X, Y, Z; 8, 16, 32 for a circle-like feature in XY, YZ, ZX; 64 for 3-D.
#pragma once
#include <cstdint>

class CAxisMask {
public:
    static constexpr std::uint32_t kLineX = 1;
    static constexpr std::uint32_t kLineY = 2;
    static constexpr std::uint32_t kLineZ = 4;
    static constexpr std::uint32_t kPlaneXY = 8;
    static constexpr std::uint32_t kPlaneYZ = 16;
    static constexpr std::uint32_t kPlaneZX = 32;
    static constexpr std::uint32_t kSpatial = 64;

    CAxisMask() = default;
    explicit CAxisMask(std::uint32_t mask) : m_mask(mask) {}
    CAxisMask(const CAxisMask&) = default;
    CAxisMask& operator=(const CAxisMask&) = default;
    virtual ~CAxisMask() = default;
    bool operator==(const CAxisMask& other) const { return m_mask == other.m_mask; }

    /// The plane/direction code the mask stands for ('5', '6', '8', '9', 'A', 'B', 'C'),
    /// or 0 when it names no plane.
    [[nodiscard]] char GetPlaneCode() const;

    std::uint32_t m_mask = 0;
};
