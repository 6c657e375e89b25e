// One entry of the coordinate-system table: the origin and axes of a part coordinate
// system (PCS) in machine coordinates, with the state of its alignment.
#pragma once
#include "platform/object.h"

#include <cstdint>

class view_tp : public CObject {
    DECLARE_SERIAL(view_tp)

public:
    /// A new entry: numbers and axis indices -1, origin, axes, flags and datum 0, type 'P'.
    view_tp();
    view_tp(const view_tp&) = default;
    view_tp& operator=(const view_tp&) = default;
    ~view_tp() override = default;

    /// 162 bytes, the fields in declaration order, little-endian, no tags of its own.
    /// The inspection file calls it directly for each stored entry (no class record).
    void Serialize(CArchive& ar) override;

    /// True when all six axis and origin flags are 1.
    [[nodiscard]] bool IsComplete() const;

    std::int16_t m_firstNumber;  ///< reserved number, set by the coordinate-system commands
    std::int16_t m_serial;       ///< the "PCS %d" shown for the system; 0 for the machine
    double m_origin[3];          ///< machine coordinates, inches
    double m_axes[3][3];         ///< rows: the X, Y, Z axis as unit vectors in machine coordinates
    std::int32_t m_axisFlags[3];   ///< 1 when that axis direction was fixed by an alignment step
    std::int32_t m_originFlags[3]; ///< 1 when that origin coordinate was fixed
    std::int32_t m_primaryAxis;    ///< 0 X, 1 Y, 2 Z: the axis fixed first; -1 none
    std::int32_t m_secondaryAxis;  ///< the axis fixed second; -1 none
    std::int32_t m_thirdAxis;      ///< axis index recorded by the align step; -1 none
    char m_datumPlaneCode;         ///< plane code of the circle the origin was set from, or 0
    double m_datumValues[3];       ///< the third is the datum's material-condition bonus, inches
    char m_type;                   ///< 'P' part coordinate system, 'F' fixture coordinate system
};
