/*
 * Gives a cone's size or location according to its report mode and passes everything else to
 * GetCharacteristicValue. Each special case answers only for its own indexes; the others break out
 * of the switch to the same general call. Results computed here must apply unit scale and report
 * offset themselves, because they bypass that call.
 */
#include "model/reported_value.h"

#include "model/characteristic_index.h"
#include "model/cone_services.h"
#include "model/ent_tp.h"
#include "model/pcs_transform.h"
#include "model/size_mode.h"

double ReportedValue(const ent_tp& f, int index, bool addOffset, bool raw)
{
    if (f.m_kind != Kind::Cone)
        return f.GetCharacteristicValue(index, addOffset, raw);
    const ConeGeometry& cone = f.m_geometry.cone;
    // Raw values stay unscaled, and the same factor scales the offset so that both are in one
    // unit.
    const double s = raw ? 1.0 : f.GetUnitScale();
    const auto pcs = static_cast<short>(f.m_pcsNumber);
    const bool location = index >= charindex::kX && index <= charindex::kZ;
    // The report offset of a location, as GetCharacteristicValue adds it; sizes have none.
    const double offset = location && addOffset ? s * f.m_reportOffsets[index] : 0.0;
    switch (cone.formCode) {
    case kConeFormGaugeOffset:
        if (index == charindex::kRadius || index == charindex::kDiameter) {
            const double radius = ConeRadiusAtOffset(cone, cone.gaugeValue, pcs);
            // The size mode, not the index, decides the form: a radius of 2 at scale 1 is reported
            // as 2 in a radius form and as 4 otherwise.
            return s * (IsRadiusForm(SizeModeOf(f)) ? radius : 2.0 * radius);
        }
        break;
    case kConeFormGaugeRadius:
        if (index == charindex::kX)
            return s * ConeOffsetAtRadius(cone, cone.gaugeValue, pcs) + offset;
        break;
    case kConeFormApex:
        if (location) {
            double apex[3], inPcs[3];
            ConeApex(apex, cone);
            // The apex is converted whole before one coordinate is picked, since a rotated system
            // mixes all three.
            MachineToPcs(inPcs, apex, pcs, true);
            return s * inPcs[index] + offset;
        }
        break;
    default:
        break;
    }
    return f.GetCharacteristicValue(index, addOffset, raw);
}
