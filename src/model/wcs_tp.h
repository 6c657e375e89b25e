// The rotary work coordinate system: the axis of the rotary table (a point on it and
// a direction, one row of a PCS rotation) about which hits and positions are turned
// by the table angle while it is active. The program's is CoordinateSystems' (Pcs().Rotary()),
// kept in the profile section "WCS".
#pragma once
#include "platform/object.h"

#include <cstdint>

class wcs_tp : public CObject {
    DECLARE_SERIAL(wcs_tp)

public:
    /// Identity rows, zero origin and angle offset, inactive, PCS index 0, axis 0 (X).
    wcs_tp();
    wcs_tp(const wcs_tp&) = default;
    wcs_tp& operator=(const wcs_tp&) = default;
    ~wcs_tp() override = default;

    /// The nine row elements, the origin (doubles), then active, PCS index and axis
    /// (32-bit): 108 bytes, no tags. The angle offset is not archived.
    void Serialize(CArchive& ar) override;

    /// Takes the rows and origin of that table entry (Pcs().Entry) (the first row made unit
    /// length), the axis choice 0..2, activates, and writes section "WCS". The second
    /// argument is not used. An index outside the table changes nothing.
    void SaveFromPcs(int pcsIndex, int unused, int axis);
    /// Reads section "WCS" (missing keys: identity rows, zero origin and offset, axis
    /// 0); PCS index -1; active.
    void LoadFromProfile();
    /// While active: writes the point (inches, machine coordinates) turned right-handed
    /// by the angle (degrees) about the line through the origin along the axis row, and
    /// returns 1. Inactive, or with a zero-length axis row: copies the point, returns 0.
    int RotatePoint(double x, double y, double z, double angleDegrees, double& outX, double& outY,
                    double& outZ) const;

    [[nodiscard]] bool IsActive() const { return m_active != 0; }

    double m_rows[3][3];       ///< rotation rows of the source PCS, machine coordinates
    double m_origin[3];        ///< a point on the rotary axis, machine coordinates, inches
    double m_angleOffset;      ///< kept in the profile only
    std::int32_t m_active;     ///< 1 while hits, positions and motion targets are turned
    std::int32_t m_pcsIndex;   ///< table index of the source PCS; -1 after a profile read
    std::int32_t m_axis;       ///< which row is the rotary axis: 0 X, 1 Y, 2 Z
};

