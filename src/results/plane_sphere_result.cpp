// Result lines of planes (pierce point and attitude) and spheres (size and location).
#include "results/result_formatters.h"

#include "model/creation_code.h"
#include "model/report_bits.h"

#include "model/option_bits.h"
#include "model/unit_scale.h"
#include "results/result_format_internal.h"

namespace {

// Multiplied by the unit scale before the comparison, so limit and displayed value are in the same
// unit. A scale of 25.4, for instance, makes it 254000.
constexpr double kPierceLimit = 10000.0; // inches, in either display unit

} // namespace

// Queues the rows in report order, the pierce point before the attitude, and sends them with one
// Emit at the end. A filtered plane returns before the builder is touched.
void FormatPlaneResult(ResultLineBuilder& builder, ent_tp& feature)
{
    const char code = feature.m_creationCode;
    const CreationCode creation = CreationOf(feature);
    // A fitted plane passes with either filter bit, while any other plane needs kPlanes.
    if (!((creation == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) || FilterBit(filterbit::kPlanes)))
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    builder.AddTextLine(0, ResultLabel::PiercePoint);
    const AxisRow* row = nullptr;
    // The direction code picks the one coordinate to print. Any other code leaves row null, and
    // the pierce heading then stands without a value.
    switch (feature.m_directionCode) {
    case '4': case '6': row = &kAxisX; break;
    case '1': case '9': row = &kAxisY; break;
    case '2': case '8': row = &kAxisZ; break;
    default: break;
    }
    if (row) {
        const double value = ff.Value(row->index);
        if (value > kPierceLimit * UnitScale(&feature.m_formatFlags))
            builder.AddTextLine(row->label, ResultLabel::ExceedsLimit);
        else
            ff.Line(code, *row);
    }
    builder.AddTextLine(0, ResultLabel::Attitude);
    const char plane = feature.GetProjectionPlane();
    // Planes '1' and '9' exchange the label style of the first and third angle; the middle label
    // stays the same.
    unsigned labels[3] = {ResultLabel::AxySmall, ResultLabel::Ayz, ResultLabel::Azx};
    if (plane == '1' || plane == '9')
        labels[0] = ResultLabel::Axy, labels[2] = ResultLabel::AzxSmall;
    for (int i = 0; i < 3; ++i)
        ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kAngleXy + i), Slot::I + i, true, 5 + i, labels[i]);
    ff.Emit();
}

// Follows the plane's sequence of filter, heading and hidden test, but puts a size line ahead of
// the location in both the hidden and the visible case.
void FormatSphereResult(ResultLineBuilder& builder, ent_tp& feature)
{
    const char code = feature.m_creationCode;
    const CreationCode creation = CreationOf(feature);
    if (!((creation == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) || FilterBit(filterbit::kSpheres)))
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const char sizeCode = feature.m_geometry.sphere.sizeMode;
    const double radius = feature.m_geometry.sphere.radius;
    // Fetched before the hidden test because both paths pass its address to AddSizeLine.
    ToleranceRecord size = ff.Record(Slot::R);
    if (ResultsHidden(feature)) {
        // A hidden sphere still queues its size line, with the first argument true, and this has
        // to happen before EmitHidden ends the block.
        builder.AddSizeLine(true, sizeCode, radius, &size, feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3),
                            feature);
        ff.EmitHidden();
        return;
    }
    builder.AddSizeLine(false, sizeCode, radius, &size, feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3),
                        feature);
    const AxisRow angles[3] = {{ResultLabel::Axy, charindex::kAngleXy, Slot::I, 5},
                               {ResultLabel::Ayz, charindex::kAngleYz, Slot::J, 6},
                               {ResultLabel::Azx, charindex::kAngleZx, Slot::K, 7}};
    // Cartesian spheres take the same three rows whatever the tolerance format; the format matters
    // for polar ones alone.
    if (!feature.m_formatFlags.IsBitSet(formatbit::kPolar)) {
        ff.Line(code, kAxisX);
        ff.Line(code, kAxisY);
        ff.Line(code, kAxisZ);
    } else if (feature.m_formatFlags.IsBitSet(formatbit::kBilateral) || !TolerancingOn()) {
        // Plain polar rows serve the bilateral format and also any other format while tolerancing
        // is off. The position rows below therefore need tolerancing on.
        ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
        for (const AxisRow& a : angles)
            ff.Line(code, a.label, ff.Value(a.index), a.slot, true, a.bit);
    } else {
        ff.PositionRow(ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8, 8);
        for (const AxisRow& a : angles)
            ff.PositionRow(a.label, ff.Value(a.index), a.slot, true, a.bit, a.bit);
    }
    ff.Emit();
}
