// Result lines of points: axis, plane (with inside- and outside-radius), 3-D and vector
// points, cartesian or polar, bilateral or in position format.
#include "results/result_formatters.h"

#include "model/creation_code.h"

#include "model/direction_codes.h"
#include "model/feature_subtypes.h"
#include "model/option_bits.h"
#include "results/result_format_internal.h"

namespace {

constexpr unsigned kNormalDevLabel = 274;   // "N Dev."
constexpr unsigned kParallelDevLabel = 275; // "Par. Dev."
constexpr unsigned kProbeDevLabel = 273;    // "Pr. Dev"
constexpr unsigned kMissLabel = 1461;
constexpr int kIntersection = 84;           // construction code 'T'

// Gathers what differs between the three planes, so that PlanePointRows can be written once for
// all of them.
struct PlaneRows {
    AxisRow first;
    AxisRow second;
    unsigned angleLabel;
    int angleBit;
    int radialSlot; // position-row slot of an IR or OR point's angle
};

// The axes run cyclically, so 'C' lists Z before X. The default serves 'A', the one remaining code
// for which FormatPointResult asks for plane rows.
PlaneRows RowsOfPlane(char plane)
{
    switch (plane) {
    case 'B':
        return {kAxisY, kAxisZ, ResultLabel::Ayz, 6, Slot::J};
    case 'C':
        return {kAxisZ, kAxisX, ResultLabel::Azx, 7, Slot::K};
    default:
        return {kAxisX, kAxisY, ResultLabel::Axy, 5, Slot::I};
    }
}

// Polar is decided before bilateral, and each layout returns as soon as its rows are queued. True
// position rows can follow position rows only, never bilateral ones.
void PlanePointRows(FeatureFormat& ff, char plane)
{
    const ent_tp& f = ff.f;
    const PlaneRows rows = RowsOfPlane(plane);
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool bilateral = f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    const bool radial = subtype::IsRadialPoint(f.m_subtype);
    const char code = f.m_creationCode;

    if (polar) {
        // With tolerancing off, a radial point falls back to bilateral rows in any plane, but
        // another point does so just in plane 'B'. A polar MMC point in 'A' therefore keeps its
        // position rows even then.
        const bool bilateralRows = radial ? (bilateral || !TolerancingOn())
                                          : (bilateral || (plane == 'B' && !TolerancingOn()));
        if (bilateralRows) {
            ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
            // An inside- or outside-radius point names its angle after the plane, any other
            // point reads "Angle "; the plane's name belongs to the position rows.
            ff.Line(code, radial ? rows.angleLabel : ResultLabel::Angle, ff.Value(charindex::kPolarAngle), Slot::W,
                    true, kPolarAngleBit);
            return;
        }
        ff.PositionRow(ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8, 8);
        // A radial point looks up its angle under the slot of its plane, for example J in YZ,
        // where other points use W. The tag bit is the same for both.
        ff.PositionRow(rows.angleLabel, ff.Value(charindex::kPolarAngle), radial ? rows.radialSlot : Slot::W, true,
                       kPolarAngleBit, kPolarAngleBit);
        // A radial point gets its true position line without a tolerance test, so the row appears
        // even when nothing is toleranced. Other points need a tolerance in slot A.
        if (radial)
            ff.TruePositionLine(f.GetGdtNominal());
        else if (f.HasTolerance(Slot::A))
            ff.TruePositionPair(f.GetGdtNominal());
        return;
    }
    if (bilateral) {
        ff.Line(code, rows.first);
        ff.Line(code, rows.second);
        return;
    }
    ff.PositionRow(rows.first);
    ff.PositionRow(rows.second);
    if (f.HasTolerance(Slot::A))
        ff.TruePositionPair(f.GetGdtNominal());
}

// Lays out 3-D points. Only the bilateral bit chooses between plain and position rows here; the
// tolerancing switch is not consulted, unlike for plane points.
void SpacePointRows(FeatureFormat& ff)
{
    const ent_tp& f = ff.f;
    const char code = f.m_creationCode;
    const bool bilateral = f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    if (f.m_formatFlags.IsBitSet(formatbit::kPolar)) {
        // Labels, slots and bits match those of a sphere's angles, but the values come from the
        // kPolarAngle indices, so the two tables cannot be exchanged.
        const AxisRow angles[3] = {{ResultLabel::Axy, charindex::kPolarAngleXy, Slot::I, 5},
                                   {ResultLabel::Ayz, charindex::kPolarAngleYz, Slot::J, 6},
                                   {ResultLabel::Azx, charindex::kPolarAngleZx, Slot::K, 7}};
        if (bilateral) {
            ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
            for (const AxisRow& a : angles)
                ff.Line(code, a.label, ff.Value(a.index), a.slot, true, a.bit);
        } else {
            ff.PositionRow(ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8, 8);
            for (const AxisRow& a : angles)
                ff.PositionRow(a.label, ff.Value(a.index), a.slot, true, a.bit, a.bit);
        }
        // Returning here keeps the true position line below for cartesian points: a polar 3-D
        // point gets none, even with a tolerance in slot A.
        return;
    }
    if (bilateral) {
        ff.Line(code, kAxisX);
        ff.Line(code, kAxisY);
        ff.Line(code, kAxisZ);
        return;
    }
    ff.PositionRow(kAxisX);
    ff.PositionRow(kAxisY);
    ff.PositionRow(kAxisZ);
    if (f.HasTolerance(Slot::A))
        ff.TruePositionLine(f.GetGdtNominal());
}

} // namespace

// Tests no report filter itself, unlike the plane and sphere formatters. It may also change the
// feature it is given, so callers must pass the real record and expect its format bits to move.
void FormatPointResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    const char plane = feature.m_planeCode;
    // Runs before the hidden test, so a hidden axis point has its record changed too. It also has
    // to come before the rows are built, since they depend on the format.
    if (IsAxisApproach(plane)) {
        // Axis points are always reported bilateral; the record keeps the format.
        feature.m_formatFlags.ChooseToleranceFormat(formatbit::kBilateral);
        feature.m_toleranceGroup = 0;
    }
    builder.BeginFeatureLines(feature);
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    const char code = feature.m_creationCode;
    const CreationCode creation = CreationOf(feature);
    // The creation code outranks the plane code: a vector point lists X, Y and Z whatever its
    // plane, and never reaches the switch.
    if (creation == CreationCode::kVectorPoint) {
        ff.Line(code, ResultLabel::X, ff.Value(charindex::kX), Slot::X, false, 0, 0, true);
        ff.Line(code, ResultLabel::Y, ff.Value(charindex::kY), Slot::Y, false, 1, 0, true);
        ff.Line(code, ResultLabel::Z, ff.Value(charindex::kZ), Slot::Z, false, 2, 0, true);
        // The direction code changes the label alone; the same deviation value is printed under
        // either name.
        ff.Line(code, feature.m_directionCode == '1' ? kNormalDevLabel : kParallelDevLabel,
                ff.Value(charindex::kVectorDeviation), Slot::G, false, 2);
        ff.Line(code, kProbeDevLabel, ff.Value(charindex::kLateralDeviation), Slot::R, false, 2);
        ff.DirectionLine();
    } else {
        switch (plane) {
        case '4': case '6':
            ff.Line(code, kAxisX);
            break;
        case '1': case '9':
            ff.Line(code, kAxisY);
            break;
        case '2': case '8':
            ff.Line(code, kAxisZ);
            break;
        case 'A': case 'B': case 'C':
            PlanePointRows(ff, plane);
            break;
        case '5': case 'D':
            SpacePointRows(ff);
            break;
        default:
            break; // '3', '7' and the rest report no location
        }
    }
    // Stands outside both branches, so a missed intersection gets this row after its location
    // rows, or as its sole row when the plane code reports no location. Both the construction code
    // and a non-zero mark are needed.
    if (feature.m_constructionCode == kIntersection && feature.m_geometry.point.mark != 0)
        ff.Line(0, kMissLabel, ff.Value(charindex::kMarkValue), Slot::I, false, -1);
    ff.Emit();
}
