// One motion point of a DCC path: a position in a PCS with a point type, the stylus
// tip it was taught with and an optional rotary-table angle.
#pragma once
#include "platform/object.h"

#include <cstdint>

class CPmacPt : public CObject {
    DECLARE_SERIAL(CPmacPt)

public:
    /// Point types, as SetType and GetType number them.
    enum Type { typeNone = -1, typeInterim = 0, typeMeasured = 1, typeStandOff = 2, typeGeneral = 3 };

    // Bits of the flags word.
    static constexpr std::uint32_t kInterim = 0x1;
    static constexpr std::uint32_t kMeasured = 0x2;
    static constexpr std::uint32_t kStandOff = 0x4;
    static constexpr std::uint32_t kGeneral = 0x80;
    static constexpr std::uint32_t kAbsolute = 0x8;
    static constexpr std::uint32_t kRelative = 0x10;
    static constexpr std::uint32_t kMetric = 0x20;

    /// An interim, absolute point at the origin of PCS 0, probe 0, not assigned.
    CPmacPt();
    /// As above, then SetType(type); an invalid type leaves an interim point.
    explicit CPmacPt(int type);
    CPmacPt(const CPmacPt&) = default;
    /// Copies every field, unless the points are already equal (operator==).
    CPmacPt& operator=(const CPmacPt& other);
    ~CPmacPt() override = default;

    /// Flags, position, tip vector, rotary angle, PCS, probe and rotary flag equal; the
    /// assigned flag is not compared.
    bool operator==(const CPmacPt& other) const;

    /// Sets the type bit (0 to 3) and clears the other three; false, with nothing
    /// changed, for any other value.
    bool SetType(int type);
    /// The first type bit set in the order interim, measured, stand-off, general;
    /// typeNone when none is.
    [[nodiscard]] int GetType() const;
    void SetAbsolute(bool absolute);
    [[nodiscard]] bool IsAbsolute() const { return (m_flags & kAbsolute) != 0; }
    /// The coordinates were entered in millimetres (they are held in inches).
    void SetMetric(bool metric);
    [[nodiscard]] bool IsMetric() const { return (m_flags & kMetric) != 0; }

    /// Once only: takes the active tip's offset and number.
    void AssignProbe();
    /// Probe number := the active tip's number.
    void SetCurrentProbe();
    [[nodiscard]] std::int32_t GetProbeNumber() const { return m_probe; }

    /// Re-expresses the position in another PCS (through machine coordinates) and takes
    /// that PCS number. The tip vector is not changed.
    void ConvertToPcs(int pcs);
    /// True when both positions, in machine coordinates, lie at most `tolerance`
    /// (inches) apart and rotary angle, PCS and rotary flag are equal.
    [[nodiscard]] bool IsSamePosition(const CPmacPt& other, double tolerance) const;
    /// The machine target of the point (inches) and its rotary angle (degrees). A
    /// measured point after `previous` aims beyond its surface point along the approach
    /// by tip radius plus DCC overtravel; a rotary point is turned about the rotary
    /// system by minus its angle (an inactive system is read from the profile for that
    /// turn and left inactive); the offset of the point's own tip is applied.
    void GetMachinePosition(const CPmacPt* previous, double& x, double& y, double& z, double& angle) const;

    /// X, Y, Z, tip vector, rotary angle (8 each), flags, PCS, probe, rotary flag (4
    /// each): 72 bytes. The assigned flag is not stored and reads back as 0.
    void Serialize(CArchive& ar) override;

    std::int32_t m_rotary;     ///< 1 when the point lies on the rotary table
    double m_position[3];      ///< in PCS m_pcs, inches
    double m_tipVector[3];     ///< offset of the tip the point was taught with
    double m_rotaryAngle;      ///< rotary-table angle, degrees
    std::int32_t m_probe;      ///< stylus tip number
    std::int32_t m_pcs;        ///< coordinate system of the position
    std::int32_t m_assigned;   ///< 1 once tip vector and probe were taken
    std::uint32_t m_flags;     ///< type and option bits (k... above)
};
