// One probe tip (stylus) of the stylus database: its type, diameter, the reference
// sphere centre measured with it, head angles, rack bay and label. Inches, degrees.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class Stylus_tp : public CObject {
    DECLARE_DYNAMIC(Stylus_tp)

public:
    static constexpr double kAngleNotSet = -999.0;

    /// Probe types: -1 undefined, 0 ball, 1 taper, 2 cylinder, 3 entered diameter,
    /// 4 video cross hair, 5 edge finder, 6 SP600, 7 laser; 20 and above pre-qualified.
    enum ProbeType { kUndefined = -1, kBall = 0, kSp600 = 6, kLaser = 7 };

    /// A new tip: no number, undefined type, diameter and centre 0, angles not set, no rack.
    Stylus_tp() = default;
    Stylus_tp(std::int32_t tipNumber, std::int32_t probeType) : m_tipNumber(tipNumber), m_probeType(probeType) {}
    /// Copies every field.
    Stylus_tp(const Stylus_tp&) = default;
    Stylus_tp& operator=(const Stylus_tp&) = default;
    ~Stylus_tp() override = default;

    [[nodiscard]] double GetRadius() const { return m_diameter / 2.0; }
    /// True for the ball and SP600 tips, whose offset from the master tip applies.
    [[nodiscard]] bool HasTipOffset() const { return m_probeType == kBall || m_probeType == kSp600; }
    /// True for a ball or SP600 tip qualified on the sphere (it has a diameter): only such
    /// a tip's centre can be the reference of the other tips' offsets.
    [[nodiscard]] bool IsQualified() const { return HasTipOffset() && m_diameter > 0.0; }

    double m_diameter = 0.0;
    std::int32_t m_reserved1 = -1;
    double m_centre[3] = {0.0, 0.0, 0.0}; ///< reference-sphere centre seen with this tip, machine coordinates
    double m_angleA = kAngleNotSet;       ///< probe-head angle A, degrees
    double m_angleB = kAngleNotSet;       ///< probe-head angle B, degrees
    std::int32_t m_rack = -1;             ///< 0 a rack tip, -1 none; a laser tip's sensor mode
    std::int32_t m_bay = -1;              ///< rack bay 1..6, -1 none; a laser tip's points per line
    std::int32_t m_reserved2 = -1;
    std::uint8_t m_headIndexed = 0;       ///< 1 when defined at a motorised-head orientation
    std::uint8_t m_reserved3 = 0;
    std::int32_t m_reserved4 = -1;
    std::uint8_t m_reserved5 = 0;
    double m_reserved6[4] = {0.0, 0.0, 0.0, 0.0};
    std::string m_label;                  ///< the operator's name for the tip
    std::int32_t m_tipNumber = -1;        ///< key in the database; 0 the default tip, -1 none yet
    std::int32_t m_probeType = kUndefined;
    std::int32_t m_reserved7 = -1;
};
