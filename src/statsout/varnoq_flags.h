// The flag word of a statistics header: bit 0 manual control limits, bits 2 to 9 the
// charts chosen for batch printing. Bits without a meaning are kept as read.
#pragma once
#include "platform/object.h"

#include <cstdint>

class CVarnoqFlags : public CObject {
    DECLARE_SERIAL(CVarnoqFlags)

public:
    static constexpr std::uint32_t kManualLimits = 1u << 0;
    static constexpr std::uint32_t kPrintHistogram = 1u << 2;
    static constexpr std::uint32_t kPrintMovingAverage = 1u << 3;
    static constexpr std::uint32_t kPrintMovingRange = 1u << 4;
    static constexpr std::uint32_t kPrintRange = 1u << 5;
    static constexpr std::uint32_t kPrintRawData = 1u << 6;
    static constexpr std::uint32_t kPrintXBarR = 1u << 7;
    static constexpr std::uint32_t kPrintXBarSigma = 1u << 8;
    static constexpr std::uint32_t kPrintXBarAndRange = 1u << 9;
    static constexpr std::uint32_t kBatchPrintMask = 0x3FCu;

    CVarnoqFlags() = default;
    CVarnoqFlags(const CVarnoqFlags& other) : CObject(), m_flags(other.m_flags) {}
    CVarnoqFlags& operator=(const CVarnoqFlags& other) { m_flags = other.m_flags; return *this; }

    [[nodiscard]] bool IsSet(std::uint32_t bit) const { return (m_flags & bit) != 0; }
    void Set(std::uint32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    /// The whole word as one 32-bit number.
    void Serialize(CArchive& ar) override;

    std::uint32_t m_flags = 0;
};
