// Result lines of circles and thread locations: size, location in one of four forms,
// the true-position pair in the position formats, and the direction of a circle in space.
#include "results/result_formatters.h"

#include "model/creation_code.h"
#include "model/report_bits.h"

#include "model/option_bits.h"
#include "results/result_format_internal.h"

// A fitted circle is listed when either the fit filter or the circle filter is on, any other
// circle only with the circle filter. The format bits and the plane code then choose the location
// rows, and nothing is output until Emit or EmitHidden.
void FormatCircleResult(ResultLineBuilder& builder, ent_tp& feature)
{
    const char code = feature.m_creationCode;
    const CreationCode creation = CreationOf(feature);
    if (!((creation == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) || FilterBit(filterbit::kCircles)))
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const char sizeCode = feature.m_geometry.circle.sizeMode;
    const double radius = feature.m_geometry.circle.radius;
    ToleranceRecord size = ff.Record(Slot::R);
    // A hidden feature still goes through AddSizeLine, with its first argument true, but gets no
    // location rows and ends with EmitHidden.
    if (ResultsHidden(feature)) {
        builder.AddSizeLine(true, sizeCode, radius, &size, feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3),
                            feature);
        ff.EmitHidden();
        return;
    }
    builder.AddSizeLine(false, sizeCode, radius, &size, feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3),
                        feature);

    const char plane = feature.m_planeCode;
    const bool polar = feature.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool bilateral = feature.m_formatFlags.IsBitSet(formatbit::kBilateral);
    // Both entries stay null unless the plane code is 2, 6 or 4, so testing axes[0] is enough to
    // know that a pair exists.
    const AxisRow* axes[2] = {nullptr, nullptr};
    switch (plane) {
    case '2': axes[0] = &kAxisX, axes[1] = &kAxisY; break;
    case '6': axes[0] = &kAxisY, axes[1] = &kAxisZ; break;
    // The order is Z then X, which also sets the order of the printed rows.
    case '4': axes[0] = &kAxisZ, axes[1] = &kAxisX; break;
    default: break;
    }
    if (bilateral && polar) {
        ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
        // Wider than the switch above: codes A, B and C have no axis pair but do get the angle
        // row. Other codes show the radius alone.
        const bool principal = plane == '2' || plane == '4' || plane == '6' || plane == 'A' || plane == 'B'
                               || plane == 'C';
        if (principal)
            ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kPolarAngle), Slot::W, true, kPolarAngleBit);
    } else if (bilateral) {
        if (axes[0]) {
            ff.Line(code, *axes[0]);
            ff.Line(code, *axes[1]);
        } else {
            // Without an axis pair the centre needs all three coordinates, and the direction line
            // follows them.
            ff.Line(code, kAxisX);
            ff.Line(code, kAxisY);
            ff.Line(code, kAxisZ);
            ff.DirectionLine();
        }
    } else if (polar) {
        // This branch adds the true-position pair without asking for a tolerance in slot A, unlike
        // the branch for an axis pair.
        ff.PositionRow(ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8, 8);
        ff.PositionRow(PolarAngleLabel(plane), ff.Value(charindex::kPolarAngle), Slot::W, true, kPolarAngleBit,
                       kPolarAngleBit);
        // The same total zone as the position page: the datum bonus counts when applied.
        ff.TruePositionPair(feature.GetBonusTolerance(true, feature.m_toleranceGroup));
    } else if (axes[0]) {
        ff.PositionRow(*axes[0]);
        ff.PositionRow(*axes[1]);
        if (feature.HasTolerance(Slot::A))
            ff.TruePositionPair(feature.GetBonusTolerance(true, feature.m_toleranceGroup));
    } else {
        // With code 'T' the nominal shows even where the axis carries no tolerance.
        ff.Line('T', kAxisX);
        ff.Line('T', kAxisY);
        ff.Line('T', kAxisZ);
        // Passes 0 where the other position branches pass the feature's tolerance group, and adds
        // a single line, not a pair.
        if (feature.HasTolerance(Slot::A))
            ff.TruePositionLine(feature.GetBonusTolerance(true, 0));
        ff.DirectionLine();
    }
    ff.Emit();
}
