// Result lines of cylinders and cones: size, pierce point, true position and attitude;
// a cone also as its size at an offset, its depth at a diameter, or its apex.
#include "model/global_data.h"
#include "results/result_formatters.h"

#include "model/creation_code.h"
#include "model/report_bits.h"

#include "model/cone_services.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "results/result_format_internal.h"

namespace {

constexpr unsigned kIncludedAngleLabel = 1125;
constexpr unsigned kEffDepthLabel = 59188;
constexpr unsigned kOffsetText = 10116;
constexpr unsigned kDiameterText = 1088;

// Index into the metric and inch precision tables, so both follow the same display preset.
int PresetColumn()
{
    return g_globalData.Display().PresetColumn();
}

// The feature's size in display units as text: the metric or inch preset's decimals.
std::string PresetLength(const ent_tp& f, double inches)
{
    // Lengths arrive in inches. Only the metric path scales them, and each path takes its decimals
    // from its own table.
    if (f.m_formatFlags.IsBitSet(formatbit::kMetric))
        return FormatValue(inches * UnitScale(&f.m_formatFlags), g_metricPrecision[PresetColumn()]);
    return FormatValue(inches, g_inchPrecision[PresetColumn()]);
}

// Shared by cylinders and by cones with form code 0. It only adds lines; the caller must still
// call Emit, also after the early return for other plane codes.
void AxisBlock(FeatureFormat& ff, char sizeCode, double radius, bool cone)
{
    ent_tp& f = ff.f;
    ResultLineBuilder& b = ff.b;
    const char code = f.m_creationCode;
    ToleranceRecord size = ff.Record(Slot::R);
    b.AddSizeLine(false, sizeCode, radius, &size, f.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3), f);
    if (cone) {
        ToleranceRecord angle = ff.Record(Slot::C);
        b.AddToleranceLine(code, kIncludedAngleLabel, 0, ff.Value(charindex::kIncludedAngle), &angle, true,
                           f.m_formatFlags, false, ff.Pe(4), false, false, &f);
    }
    b.AddTextLine(0, ResultLabel::PiercePoint);

    const char plane = f.m_planeCode;
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool bilateral = f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    const AxisRow* axes[2] = {nullptr, nullptr};
    unsigned polarLabel = 0;
    // Sets the axis pair and the polar label together, so a non-null axes[0] also means that
    // polarLabel is valid.
    switch (plane) {
    case '2': axes[0] = &kAxisX, axes[1] = &kAxisY, polarLabel = ResultLabel::Axy; break;
    case '6': axes[0] = &kAxisY, axes[1] = &kAxisZ, polarLabel = ResultLabel::Ayz; break;
    case '4': axes[0] = &kAxisZ, axes[1] = &kAxisX, polarLabel = ResultLabel::Azx; break;
    default: break;
    }
    // These rows use a fixed angle label and therefore need no known plane, unlike the polar
    // position rows below.
    if (polar && bilateral) {
        ff.Line(0, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
        ff.Line(0, ResultLabel::Angle, ff.Value(charindex::kPolarAngle), Slot::W, true, kPolarAngleBit);
    } else if (polar) {
        // Without a known plane polarLabel is still 0, so both rows are left out.
        if (axes[0]) {
            ff.PositionRow(ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8, 8);
            ff.PositionRow(polarLabel, ff.Value(charindex::kPolarAngle), Slot::W, true, kPolarAngleBit, kPolarAngleBit);
        }
    } else if (axes[0]) {
        if (bilateral) {
            ff.Line(code, *axes[0]);
            ff.Line(code, *axes[1]);
        } else {
            ff.PositionRow(*axes[0]);
            ff.PositionRow(*axes[1]);
        }
    }
    // Bilateral formats show no true position, and the others only when slot A is flagged.
    if (!bilateral && ff.HasSlotFlag(Slot::A)) {
        double allowance = 0.0;
        // The polar form takes its allowance from GetGdtNominal, the others from the bonus
        // tolerance; a cone passes 0 in place of its tolerance group.
        if (polar)
            allowance = f.GetGdtNominal();
        else
            allowance = f.GetBonusTolerance(true, cone ? 0 : f.m_toleranceGroup);
        ff.TruePositionPair(allowance);
    }

    b.AddTextLine(0, ResultLabel::Attitude);
    // The angle belonging to the feature's own plane gets the small variant of its label: code 6
    // changes the second entry, code 4 the third, code 2 the first.
    unsigned labels[3] = {ResultLabel::Axy, ResultLabel::Ayz, ResultLabel::Azx};
    switch (plane) {
    case '6': labels[1] = ResultLabel::AyzSmall; break;
    case '4': labels[2] = ResultLabel::AzxSmall; break;
    case '2': labels[0] = ResultLabel::AxySmall; break;
    // For other plane codes the block ends here, with the heading but no angle rows.
    default: return;
    }
    // One index drives value, slot, bit and label, so the character indexes and slots must stay
    // consecutive. For i = 1 it reads kAngleXy + 1, slot I + 1, bit 6 and the second label.
    for (int i = 0; i < 3; ++i)
        ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kAngleXy + i), Slot::I + i, true, 5 + i, labels[i]);
}

} // namespace

// Checks the filters as for circles: a fitted cylinder passes with either the fit or the cylinder
// filter. Visible cylinders are left to AxisBlock, hidden ones get just the size line.
void FormatCylinderResult(ResultLineBuilder& builder, ent_tp& feature)
{
    if (!((CreationOf(feature) == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) ||
          FilterBit(filterbit::kCylinders)))
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const char sizeCode = feature.m_geometry.cylinder.sizeMode;
    const double radius = feature.m_geometry.cylinder.radius;
    if (ResultsHidden(feature)) {
        ToleranceRecord size = ff.Record(Slot::R);
        builder.AddSizeLine(true, sizeCode, radius, &size, feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3),
                            feature);
        ff.EmitHidden();
        return;
    }
    AxisBlock(ff, sizeCode, radius, false);
    ff.Emit();
}

// After the filter and hidden checks, the cone's form code decides which lines describe it. The
// forms other than 0 bypass AxisBlock and so show no pierce point or attitude.
void FormatConeResult(ResultLineBuilder& builder, ent_tp& feature)
{
    if (!((CreationOf(feature) == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) ||
          FilterBit(filterbit::kCones)))
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    const ConeGeometry& cone = feature.m_geometry.cone;
    const short pcs = static_cast<short>(feature.m_pcsNumber);
    const char sizeCode = cone.sizeMode;
    const char code = feature.m_creationCode;
    // Used by the hidden line and by form 1; AxisBlock fetches its own record.
    ToleranceRecord size = ff.Record(Slot::R);
    if (ResultsHidden(feature)) {
        // The hidden line takes the radius at offset zero whatever the form code is.
        builder.AddSizeLine(true, sizeCode, ConeRadiusAtOffset(cone, 0.0, pcs), &size, feature.m_formatFlags,
                            ff.Spc(3), ff.Pe(3), ff.Off(3), feature);
        ff.EmitHidden();
        return;
    }
    switch (cone.formCode) {
    case 0:
        AxisBlock(ff, sizeCode, ConeRadiusAtOffset(cone, 0.0, pcs), true);
        break;
    case 1:
        // Here gaugeValue is an offset along the cone, and the size shown is the one found at that
        // offset. The text line below names the offset.
        builder.AddSizeLine(false, sizeCode, ConeRadiusAtOffset(cone, cone.gaugeValue, pcs), &size,
                            feature.m_formatFlags, ff.Spc(3), ff.Pe(3), ff.Off(3), feature);
        builder.AddStringLine("@ " + LoadResString(kOffsetText) + "= " + PresetLength(feature, cone.gaugeValue));
        break;
    case 2:
        // The reverse of form 1: gaugeValue is a radius and the offset is looked up. The depth is
        // scaled to display units here because Line receives a finished value, whereas
        // PresetLength does its own scaling.
        ff.Line(0, kEffDepthLabel,
                UnitScale(&feature.m_formatFlags) * ConeOffsetAtRadius(cone, cone.gaugeValue, pcs), Slot::X, false,
                0);
        // The text speaks of a diameter, so the stored radius is doubled: 0.25 is shown as 0.5 in
        // an inch format.
        builder.AddStringLine("@ " + LoadResString(kDiameterText) + "= "
                              + PresetLength(feature, 2.0 * cone.gaugeValue));
        break;
    case 3:
        // The apex as a radius with three angles, or as three coordinates. Neither depends on the
        // plane code.
        if (feature.m_formatFlags.IsBitSet(formatbit::kPolar)) {
            ff.Line(code, ResultLabel::PolR, ff.Value(charindex::kPolarRadius), Slot::E, false, 8);
            ff.Line(code, ResultLabel::Axy, ff.Value(charindex::kPolarAngleXy), Slot::I, true, 5);
            ff.Line(code, ResultLabel::Ayz, ff.Value(charindex::kPolarAngleYz), Slot::J, true, 6);
            ff.Line(code, ResultLabel::Azx, ff.Value(charindex::kPolarAngleZx), Slot::K, true, 7);
        } else {
            // Rows built on the spot, because the shared axis rows would not read the apex
            // characteristics.
            ff.Line(code, {ResultLabel::X, charindex::kApexX, Slot::X, 0});
            ff.Line(code, {ResultLabel::Y, charindex::kApexY, Slot::Y, 1});
            ff.Line(code, {ResultLabel::Z, charindex::kApexZ, Slot::Z, 2});
        }
        break;
    default:
        break; // an unknown report mode shows the feature line alone
    }
    // Reached by every form code, so the feature line started above is output even when the switch
    // adds nothing.
    ff.Emit();
}
