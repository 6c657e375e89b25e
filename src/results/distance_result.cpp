// Result lines of distances, angles, slots and webs, oval slots and four-point intersects.
#include "results/result_formatters.h"

#include "model/creation_code.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/option_bits.h"
#include "results/result_format_internal.h"

namespace {

// Turns one measured feature at a time into result rows for five feature types that share the same
// frame. Each formatter makes a FeatureFormat over the caller's builder, clears the result columns
// and starts the feature's lines before it adds a row. It then picks rows from the plane code,
// creation code, format flags or attributes, and closes with Emit. Slots, webs, oval slots and
// four-point intersects first check ResultsHidden and close with EmitHidden instead. Row order in
// the code is the order on the list.
constexpr unsigned kThetaLabel = 685;
constexpr unsigned kWidthLabel = 438;       // "W"
constexpr unsigned kExtLengthLabel = 288;   // "Ext. Len."
constexpr unsigned kDistanceLabel = 1097;
constexpr int kProjectionAngles = 684;

// The two axes of a plane code ('2'/'A' XY, '6'/'B' YZ, '4'/'C' ZX), false for others.
bool PlaneAxes(char plane, AxisRow& first, AxisRow& second)
{
    // The order within a pair matters to callers that print first and then second: ZX gives Z
    // before X. For other codes both outputs keep the values the caller put there.
    switch (plane) {
    case '2': case 'A': first = kAxisX, second = kAxisY; return true;
    case '6': case 'B': first = kAxisY, second = kAxisZ; return true;
    case '4': case 'C': first = kAxisZ, second = kAxisX; return true;
    default: return false;
    }
}

} // namespace

void FormatDistanceResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const char plane = feature.m_planeCode;
    const char code = feature.m_creationCode;
    // Both conditions are needed: the test with plane '4' and the polar bit set still gets a plain
    // X row, because the second one fails.
    if (feature.m_formatFlags.IsBitSet(formatbit::kPolar) && feature.IsPlanarDistance()) {
        ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
        if (plane == '5' || plane == 'D') {
            ff.Line(code, ResultLabel::Axy, ff.Value(charindex::kPolarAngleXy, false), Slot::I, true, 5);
            ff.Line(code, ResultLabel::Ayz, ff.Value(charindex::kPolarAngleYz, false), Slot::J, true, 6);
            ff.Line(code, ResultLabel::Azx, ff.Value(charindex::kPolarAngleZx, false), Slot::K, true, 7);
        } else {
            // One index picks the characteristic and the slot together, so XY, YZ and ZX must stay
            // consecutive in both enumerations. For plane 'B', i is 1: the YZ polar angle goes to
            // Slot::J, and a distance of (0, 3, 4) reads 5.0000 at 53.13 degrees. Whatever is
            // neither 'A' nor 'B' counts as ZX here.
            const int i = plane == 'A' ? 0 : plane == 'B' ? 1 : 2;
            ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kPolarAngleXy + i, false), Slot::I + i, true, 9);
        }
    } else {
        // Digits name a single axis here, unlike in PlaneAxes: '2' gives Z alone, where PlaneAxes
        // reads it as the XY pair. The letters give two components, and the remaining codes, such
        // as '5', give all three.
        switch (plane) {
        case '4': case '6': ff.Line(0, kAxisX); break;
        case '1': case '9': ff.Line(0, kAxisY); break;
        case '2': case '8': ff.Line(0, kAxisZ); break;
        case 'A': ff.Line(0, kAxisX), ff.Line(0, kAxisY); break;
        case 'B': ff.Line(0, kAxisY), ff.Line(0, kAxisZ); break;
        case 'C': ff.Line(0, kAxisZ), ff.Line(0, kAxisX); break;
        default: ff.Line(0, kAxisX), ff.Line(0, kAxisY), ff.Line(0, kAxisZ); break;
        }
    }
    ff.Emit();
}

void FormatAngleResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const char code = feature.m_creationCode;
    const AxisRow rows[3] = {{ResultLabel::Axy, charindex::kAngleXy, Slot::I, 5},
                             {ResultLabel::Ayz, charindex::kAngleYz, Slot::J, 6},
                             {ResultLabel::Azx, charindex::kAngleZx, Slot::K, 7}};
    const auto angleLine = [&](const AxisRow& r) {
        ff.Line(code, ResultLabel::Angle, ff.Value(r.index), r.slot, true, r.bit, r.label);
    };
    switch (feature.m_planeCode) {
    case 'A': angleLine(rows[0]); break;
    case 'B': angleLine(rows[1]); break;
    case 'C': angleLine(rows[2]); break;
    default:
        // Outside planes 'A', 'B' and 'C' the construction choice decides between three projected
        // angles and one theta row. Theta can reuse bit 5 of the XY row because the two are never
        // written for the same feature.
        if (feature.m_constructionChoice == kProjectionAngles) {
            for (const AxisRow& r : rows)
                angleLine(r);
        } else {
            angleLine({kThetaLabel, 23, Slot::W, 5});
        }
        break;
    }
    ff.Emit();
}

void FormatSlotWebResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    // The check comes after BeginFeatureLines, so a hidden feature still keeps its heading line;
    // only the value rows are left out.
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    const char code = feature.m_creationCode;
    // The first approach direction picks the one position row, with X for codes outside the four
    // listed. Approach '9' therefore reports Y, followed by the width.
    switch (feature.m_geometry.slot.approach1) {
    case '1': case '9': ff.Line(code, kAxisY, false); break;
    case '2': case '8': ff.Line(code, kAxisZ, false); break;
    default: ff.Line(code, kAxisX, false); break;
    }
    ff.Line(code, kWidthLabel, ff.Value(charindex::kWidth, false), Slot::U, false, 3);
    ff.Emit();
}

void FormatOvalSlotResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    const char code = feature.m_creationCode;
    ff.Line(code, kWidthLabel, ff.Value(charindex::kWidth, false), Slot::U, false, 3);
    // The presence of the attribute decides, not its value: a stored 0.0 still selects "Distance".
    // A feature without an attribute bag gets "Ext. Len.". Only the label is chosen here, as both
    // cases read kLength.
    const bool centreDistance = feature.m_attributes && feature.m_attributes->HasId(attr::kExtendedLength);
    ff.Line(code, centreDistance ? kDistanceLabel : kExtLengthLabel, ff.Value(charindex::kLength, false), Slot::V,
            false, 8);
    AxisRow first = kAxisX;
    AxisRow second = kAxisY;
    // A projection plane outside the three coordinate planes falls back to X and Y, so there are
    // two position rows in either case.
    if (!PlaneAxes(feature.GetProjectionPlane(), first, second))
        first = kAxisX, second = kAxisY;
    ff.Line(code, first, false);
    ff.Line(code, second, false);
    ff.Emit();
}

void FormatFourPointIntersectResult(ResultLineBuilder& builder, ent_tp& feature)
{
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    const char code = feature.m_creationCode;
    const char plane = feature.m_planeCode;
    // The index field stays 0 because the angle comes from GetHitLinesAngle and not from a
    // characteristic.
    AxisRow angle{0, 0, Slot::None, -1};
    int supplementary = -1;
    switch (plane) {
    case '2': angle = {ResultLabel::Axy, 0, Slot::I, 5}, supplementary = charindex::kOppositeAngleXy; break;
    case '6': angle = {ResultLabel::Ayz, 0, Slot::J, 6}, supplementary = charindex::kOppositeAngleYz; break;
    case '4': angle = {ResultLabel::Azx, 0, Slot::K, 7}, supplementary = charindex::kOppositeAngleZx; break;
    default: break;
    }
    // The supplementary index doubles as the flag for a principal plane. Both lambdas below may
    // run only when it is set, or they would use an empty label and index -1.
    const bool principal = supplementary >= 0;
    const auto hitLinesLine = [&]() {
        ff.Line(code, angle.label, feature.GetHitLinesAngle(), angle.slot, true, angle.bit);
    };
    const auto supplementaryLine = [&]() {
        ff.Line(code, ResultLabel::SupAngle, ff.Value(supplementary, false), Slot::None, true, -1);
    };
    if (feature.m_formatFlags.IsBitSet(formatbit::kPolar)) {
        ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
        ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kPolarAngle), Slot::W, true, 9);
        // Outside the three principal planes there is no angle of the hit lines to name.
        if (principal) {
            hitLinesLine();
            supplementaryLine();
        }
    } else if (principal) {
        AxisRow first = kAxisX;
        AxisRow second = kAxisY;
        PlaneAxes(plane, first, second);
        // Bilateral format lists plain coordinates with both angles. The other formats use
        // position rows and leave out the supplementary angle.
        if (feature.m_formatFlags.IsBitSet(formatbit::kBilateral)) {
            ff.Line(code, first);
            ff.Line(code, second);
            hitLinesLine();
            supplementaryLine();
        } else {
            ff.PositionRow(first);
            ff.PositionRow(second);
            hitLinesLine();
            // The true position rows need a tolerance in Slot::A; without one the list ends with
            // the angle of the hit lines.
            if (feature.HasTolerance(Slot::A))
                ff.TruePositionPair(feature.GetGdtNominal());
        }
    }
    ff.Emit();
}
