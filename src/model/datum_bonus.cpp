/*
 * Measures how far a circle's size lies from one of its tolerance limits and records that in the
 * coordinate system entry. Every check comes before the two writes, so a refusal leaves the entry
 * untouched.
 */
#include "model/datum_bonus.h"

#include "model/ent_tp.h"
#include "model/tolerance_table.h"
#include "model/view_tp.h"

namespace {

constexpr int kSizeSlot = 3;

} // namespace

bool RecordDatumBonus(view_tp& entry, const ent_tp& circle, bool x, bool y, bool z)
{
    if (circle.m_kind != Kind::Circle)
        return false;
    const char plane = circle.m_planeCode;
    const bool inPlane = ((plane == '2' || plane == 'A') && x && y) || ((plane == '4' || plane == 'C') && z && x) ||
                         ((plane == '6' || plane == 'B') && y && z);
    if (!inPlane)
        return false;
    ToleranceSlot table[kToleranceSlots] = {};
    FillToleranceTable(circle, table, false);
    const ToleranceSlot& size = table[kSizeSlot];
    if (size.flag == 0.0)
        return false;
    const double upper = size.nominal + size.plus;
    // minus is a signed deviation and is added: 1.0 with -0.01 gives a lower limit of 0.99.
    const double lower = size.nominal + size.minus;
    const double r = circle.m_geometry.circle.radius;
    double bonus = 0.0;
    switch (circle.m_geometry.circle.sizeMode) {
    case '2': bonus = 2.0 * r - lower; break;
    case '4': bonus = 2.0 * (r - lower); break;
    case '6': bonus = upper - 2.0 * r; break;
    case '8': bonus = 2.0 * (upper - r); break;
    default: return false;
    }
    // The limits are diameters for codes '2' and '6' and radii for '4' and '8', so the size is
    // compared in the same form.
    const double s = circle.m_geometry.circle.sizeMode == '2' || circle.m_geometry.circle.sizeMode == '6' ? 2.0 * r : r;
    if (!(lower <= s && s <= upper))
        return false;
    entry.m_datumPlaneCode = plane;
    entry.m_datumValues[2] = bonus;
    return true;
}
