/*
 * Turns one feature into the text and flags a recall needs, and names what a given choice would
 * produce. Both public functions turn a deleted feature away first and then branch on KindOf(), so
 * a kind that becomes recallable needs a case in each. MakeRecallPreview starts from the defaults
 * of RecallPreview and passes it by reference through the row helpers, which write labels and
 * values into numbered slots. Nothing is kept between calls, and the feature is only read.
 */
#include "editing/recall_preview.h"

#include "model/creation_code.h"
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "model/reported_value.h"
#include "model/text_format.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace {

constexpr unsigned kApproachTexts = 1447; // "[+X]", "[-X]", "[+Y]", "[-Y]", "[+Z]", "[-Z]"

// Pairs a caption with the characteristic index that Shown reads. The label is a bare pointer
// until Fill copies it into the preview, so it must outlive that call; the callers pass literals.
struct Row {
    const char* label;
    int index;
};

// The value the results list shows for the characteristic: a cone's report mode moves its
// size and location (never an angle), so those go through ReportedValue.
std::string Shown(const ent_tp& f, int index, int precision)
{
    // This is a numeric range: an index placed between kX and kRadius would go through
    // ReportedValue as well.
    const bool sizeOrLocation = (index >= charindex::kX && index <= charindex::kRadius) || index == charindex::kDiameter;
    if (sizeOrLocation)
        return Format("%5.*lf", precision, ReportedValue(f, index, false, false));
    return f.FormatCharacteristicValue(index, precision, false, true, false);
}

// Writes the rows into consecutive slots starting at `first` and leaves the other slots alone, so
// a size in slot 0 and rows from slot 1 can be set in either order.
void Fill(RecallPreview& p, const ent_tp& f, int precision, std::initializer_list<Row> rows, int first = 0)
{
    int i = first;
    for (const Row& row : rows) {
        // The preview has four slots. With first = 1, three rows end in slot 3 and a fourth would
        // be dropped here.
        if (i >= 4)
            break;
        p.labels[static_cast<std::size_t>(i)] = row.label;
        p.values[static_cast<std::size_t>(i)] = Shown(f, row.index, precision);
        ++i;
    }
}

// The two location rows of a feature in its plane (by plane code), or its three coordinates.
void PlaneRows(RecallPreview& p, const ent_tp& f, int precision, char plane, int first)
{
    // The same plane arrives as a digit or as a letter depending on the kind of feature, so both
    // spellings share a case. ZX lists Z before X. Any other code, such as '5' for 3-D, takes
    // three slots instead of two.
    switch (plane) {
    case '2': case 'A': Fill(p, f, precision, {{"X", 0}, {"Y", 1}}, first); break;
    case '6': case 'B': Fill(p, f, precision, {{"Y", 1}, {"Z", 2}}, first); break;
    case '4': case 'C': Fill(p, f, precision, {{"Z", 2}, {"X", 0}}, first); break;
    default: Fill(p, f, precision, {{"X", 0}, {"Y", 1}, {"Z", 2}}, first); break;
    }
}

// Both directions along an axis give the same option, for instance '6' (+X) and '4' (-X) give 0.
// The digits mean something else in ChoiceOfPlane, where '4' is ZX and gives 2, so the two must
// not be swapped. An unknown code gives -1, no preset.
int ChoiceOfAxis(char code)
{
    switch (code) {
    case '4': case '6': return 0;
    case '1': case '9': return 1;
    case '2': case '8': return 2;
    default: return -1;
    }
}

// The result is a position in the options XY, YZ, ZX, 3D. It never yields 3; a caller that wants
// 3D preset has to set it itself, as the cone apex does.
int ChoiceOfPlane(char code)
{
    switch (code) {
    case '2': return 0;
    case '6': return 1;
    case '4': return 2;
    default: return -1;
    }
}

std::string SizeLabel(char sizeMode)
{
    return sizeMode == '4' || sizeMode == '8' ? "Radius" : "Diameter";
}

// Pads to at least five characters, so 1.5 at two decimals becomes " 1.50". No unit conversion
// happens here; the caller passes a value already scaled.
std::string Coordinate(double value, int precision)
{
    return Format("%5.*lf", precision, value);
}

// Takes digit and letter codes alike; whatever is neither YZ nor ZX is labelled as XY.
const char* PlaneAngleLabel(char plane)
{
    return plane == '6' || plane == 'B' ? "AY/Z" : plane == '4' || plane == 'C' ? "AZ/X" : "AX/Y";
}

// A cone's rows are those of the results list in its report mode: the size at the
// reference circle and the pierce point; the size at the gauge offset; the depth at the
// gauge diameter; or the apex.
void ConeRows(RecallPreview& p, const ent_tp& f, int precision)
{
    const ConeGeometry& cone = f.m_geometry.cone;
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const std::string size = SizeLabel(cone.sizeMode);
    // The gauge value is read straight from the geometry and needs this factor; what Shown returns
    // is not multiplied again.
    const double unit = f.GetUnitScale();
    switch (cone.formCode) {
    // An apex has no size row, so the location may use every slot: four in polar form, three
    // otherwise.
    case kConeFormApex:
        if (polar)
            Fill(p, f, precision, {{"Pol-R", charindex::kPolarRadius}, {"AX/Y", charindex::kPolarAngleXy},
                                   {"AY/Z", charindex::kPolarAngleYz}, {"AZ/X", charindex::kPolarAngleZx}});
        else
            Fill(p, f, precision, {{"X", charindex::kX}, {"Y", charindex::kY}, {"Z", charindex::kZ}});
        return;
    case kConeFormGaugeOffset:
        p.labels[0] = size;
        p.values[0] = Shown(f, charindex::kDiameter, precision);
        p.labels[1] = "@ Offset";
        p.values[1] = Coordinate(unit * cone.gaugeValue, precision);
        return;
    case kConeFormGaugeRadius:
        p.labels[0] = "Eff. Depth";
        // In this form the depth is read through the X index, which ReportedValue resolves by the
        // cone's report mode.
        p.values[0] = Shown(f, charindex::kX, precision);
        p.labels[1] = "@ Diameter";
        // The gauge is held as a radius and shown as a diameter: 0.5 at a unit scale of 1 gives
        // 1.0.
        p.values[1] = Coordinate(unit * 2.0 * cone.gaugeValue, precision);
        return;
    default:
        p.labels[0] = size;
        p.values[0] = Shown(f, charindex::kDiameter, precision);
        // The size occupies slot 0, so the location starts at 1; even three coordinates then end
        // in the last slot.
        if (polar)
            Fill(p, f, precision, {{"Pol-R", charindex::kPolarRadius}, {PlaneAngleLabel(f.m_planeCode), charindex::kPolarAngle}}, 1);
        else
            PlaneRows(p, f, precision, f.m_planeCode, 1);
        return;
    }
}

} // namespace

// The caption is set before the deleted check and `recallable` after it, so a deleted feature
// keeps its description and the default of not recallable.
RecallPreview MakeRecallPreview(const ent_tp& f, const CObList* program, int precision)
{
    RecallPreview p;
    p.caption = f.GetDescription(program, false, false, 25, false, false);
    if (f.m_formatFlags.IsBitSet(formatbit::kDeleted))
        return p;
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    // Taken as true for every kind here; the cases that cannot be recalled withdraw it below.
    p.recallable = true;
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        // An axis digit means one coordinate matters and gives one row; a plane letter gives two;
        // '5' and 'D' are 3-D points, the only points that offer a choice.
        switch (f.m_planeCode) {
        case '4': case '6': Fill(p, f, precision, {{"X", 0}}); break;
        case '1': case '9': Fill(p, f, precision, {{"Y", 1}}); break;
        case '2': case '8': Fill(p, f, precision, {{"Z", 2}}); break;
        case 'A': case 'B': case 'C':
            if (polar)
                Fill(p, f, precision, {{"Radius", 13}, {f.m_planeCode == 'A' ? "AX/Y" : f.m_planeCode == 'B' ? "AY/Z" : "AZ/X", 16}});
            else
                PlaneRows(p, f, precision, f.m_planeCode, 0);
            break;
        case '5': case 'D':
            p.optionsShown = true;
            p.options = {"XY", "YZ", "ZX", "3D"};
            p.choice = 3;
            if (polar)
                Fill(p, f, precision, {{"Radius", 13}, {"AX/Y", 19}, {"AY/Z", 20}, {"AZ/X", 21}});
            else
                PlaneRows(p, f, precision, '5', 0);
            break;
        default: break;
        }
        break;
    case FeatureKind::kLine:
        p.optionsShown = true;
        p.choice = ChoiceOfAxis(f.m_directionCode);
        PlaneRows(p, f, precision, f.GetProjectionPlane(), 0);
        // The angle always sits in slot 3. A line in a plane fills slots 0 and 1 and leaves 2
        // empty, while a 3-D line uses 0 to 2. Index 5 is the YZ angle, 6 the ZX angle, and 4
        // serves XY and the rest.
        Fill(p, f, precision, {{"Angle", f.GetProjectionPlane() == 'B' ? 5 : f.GetProjectionPlane() == 'C' ? 6 : 4}}, 3);
        break;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: {
        p.optionsShown = true;
        p.optionGroup = "Plane";
        p.options = {"XY", "YZ", "ZX", "3D"};
        p.choice = ChoiceOfPlane(f.m_planeCode);
        p.labels[0] = SizeLabel(f.m_geometry.circle.sizeMode);
        p.values[0] = f.FormatDiameter();
        if (polar)
            Fill(p, f, precision, {{"Pol-R", 13}, {"Angle", 16}}, 1);
        else
            PlaneRows(p, f, precision, f.m_planeCode, 1);
        // T1..T4: v + R, u + R, v - R, u - R in the circle's plane (u, v).
        const char plane = f.m_planeCode;
        // Tangent points need a plane to lie in, so a circle with any other plane code shows none.
        if (plane == '2' || plane == '6' || plane == '4') {
            p.tangentsShown = true;
            // u is the axis with the lower index: X and Y for '2', Y and Z for '6', X and Z for
            // '4'. That is why the ZX texts are swapped when they are joined.
            const int u = plane == '6' ? charindex::kY : charindex::kX;
            const int v = plane == '2' ? charindex::kY : charindex::kZ;
            const double r = f.m_geometry.circle.radius;
            const double cu = f.GetCharacteristicValue(u, false, true);
            const double cv = f.GetCharacteristicValue(v, false, true);
            const double deltas[4][2] = {{0, r}, {r, 0}, {0, -r}, {-r, 0}};
            for (std::size_t i = 0; i < 4; ++i) {
                std::string first = Coordinate(cu + deltas[i][0], precision);
                std::string second = Coordinate(cv + deltas[i][1], precision);
                // The ZX plane names Z first.
                p.tangents[i] = plane == '4' ? second + ", " + first : first + ", " + second;
            }
        }
        break;
    }
    case FeatureKind::kPlane:
        p.optionsShown = true;
        p.optionEnabled[3] = false;
        p.choice = ChoiceOfAxis(f.m_axisCode);
        // The angles go to slots 1 to 3, leaving slot 0 for the coordinate along the plane's axis.
        // With an unknown axis code slot 0 stays empty.
        Fill(p, f, precision, {{"AX/Y", 4}, {"AY/Z", 5}, {"AZ/X", 6}}, 1);
        if (p.choice == 0)
            Fill(p, f, precision, {{"X", 0}});
        else if (p.choice == 1)
            Fill(p, f, precision, {{"Y", 1}});
        else if (p.choice == 2)
            Fill(p, f, precision, {{"Z", 2}});
        break;
    case FeatureKind::kCylinder:
    case FeatureKind::kCone:
        p.optionsShown = true;
        p.options = {"XY", "YZ", "ZX", "3D"};
        // Choice 3 stands for the apex, which a cylinder does not have.
        p.optionEnabled[3] = f.m_kind == Kind::Cone;
        // An apex cone presets 3 whatever its plane code says; the others follow their plane.
        p.choice = f.m_kind == Kind::Cone && f.m_geometry.cone.formCode == kConeFormApex ? 3 : ChoiceOfPlane(f.m_planeCode);
        if (f.m_kind == Kind::Cone) {
            ConeRows(p, f, precision);
            break;
        }
        p.labels[0] = SizeLabel(f.m_geometry.cylinder.sizeMode);
        p.values[0] = f.FormatDiameter();
        PlaneRows(p, f, precision, f.m_planeCode, 1);
        break;
    case FeatureKind::kSphere:
        p.labels[0] = SizeLabel(f.m_geometry.sphere.sizeMode);
        p.values[0] = f.FormatDiameter();
        // Size and three coordinates fill all four slots exactly.
        Fill(p, f, precision, {{"X", 0}, {"Y", 1}, {"Z", 2}}, 1);
        break;
    case FeatureKind::kAngle:
        Fill(p, f, precision, {{"Theta", 23}});
        break;
    case FeatureKind::kDistance:
        PlaneRows(p, f, precision, f.m_planeCode, 0);
        break;
    case FeatureKind::kIntersect4:
        // RecallChangesCaption makes the same test; the two must agree, or a feature offered for
        // recall would be captioned as not available.
        p.recallable = CreationOf(f) == CreationCode::kIntersect4 || CreationOf(f) == CreationCode::kOvalSlot;
        if (p.recallable)
            PlaneRows(p, f, precision, f.m_planeCode, 0);
        break;
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        p.recallable = false;
        break;
    }
    // Must follow the switch, because some cases set optionEnabled[3] themselves. The preset
    // choice stays visible.
    if (f.m_linked == 1)
        p.optionEnabled = {false, false, false, false};
    return p;
}

namespace {

// "2D XY Line [+X]": dimension, projection plane (none for a 3-D line), then the approach.
std::string LineCaption(const ent_tp& f)
{
    const char plane = f.GetProjectionPlane();
    const char* planeName = plane == 'A' ? "XY" : plane == 'B' ? "YZ" : plane == 'C' ? "ZX" : "";
    std::string caption = std::string(plane == '5' ? "3D" : "2D") + " " + planeName + " Line ";
    // The position in this table is the offset from kApproachTexts: '6' loads the first text,
    // [+X], and '2' the sixth, [-Z]. Reordering either side mislabels lines. A code not listed
    // adds no text.
    static const char kCodes[] = {'6', '4', '9', '1', '8', '2'};
    const char approach = f.GetApproachCode();
    for (unsigned i = 0; i < 6; ++i)
        if (approach == kCodes[i])
            caption += LoadString(kApproachTexts + i);
    return caption;
}

} // namespace

std::string RecallChangesCaption(const ent_tp& f, int choice)
{
    if (f.m_formatFlags.IsBitSet(formatbit::kDeleted))
        return " N/A for Recall ";
    static const char* const kPlanes[] = {"XY", "YZ", "ZX", "3D"};
    // Anything outside 0 to 3, including -1 for no choice, reads as 3D. Tangent choices 4 to 7
    // also land here, but the circle case returns before using it.
    const char* plane = choice >= 0 && choice <= 3 ? kPlanes[choice] : "3D";
    switch (f.KindOf()) {
    case FeatureKind::kPoint: return f.GetPlaneDirectionText() + " Point ";
    case FeatureKind::kLine: return LineCaption(f);
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation:
        // From a circle or thread, the 3-D option and the tangent options make a point, not
        // another circle, so they are answered before the plane name is used.
        if (choice == 3)
            return "3D Point ";
        if (choice >= 4 && choice <= 7)
            return "2D Point ";
        return std::string(plane) + (f.m_kind == Kind::Circle ? " Circle" : " Thread Location");
    case FeatureKind::kPlane: return f.GetPlaneDirectionText() + " Plane";
    case FeatureKind::kCylinder: return std::string(plane) + " Cylinder";
    case FeatureKind::kCone: return choice == 3 ? "Cone Apex" : std::string(plane) + " Cone";
    case FeatureKind::kSphere: return CircleSizeModeText(f.m_geometry.sphere.sizeMode) + " Sphere";
    case FeatureKind::kAngle: return f.GetDescription(nullptr, false, false, 25, false, false);
    case FeatureKind::kDistance: return "Distance";
    case FeatureKind::kIntersect4:
        if (CreationOf(f) == CreationCode::kIntersect4 || CreationOf(f) == CreationCode::kOvalSlot)
            return "Point ";
        return " N/A for Recall ";
    // Listed by name instead of under a default; they leave the switch and share the final return.
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return " N/A for Recall ";
}
