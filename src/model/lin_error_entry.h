// One calibration point of an axis's non-linear compensation table.
#pragma once
#include "platform/object.h"

/// Owned by the axis table (`CCompTable`) that holds it; not archived.
class CLinErrorEntry : public CObject {
public:
    CLinErrorEntry() = default;
    ~CLinErrorEntry() override = default;

    double m_nominal = 0.0; ///< the position the machine's scale reports, inches
    double m_actual = 0.0;  ///< the true position at that point, inches
    double m_slope = 0.0;   ///< actual over nominal change on the segment ending here
};
