/*
 * Turns a feature and a page kind into the row definitions the page shows and stores.
 * BuildToleranceRows makes one RowMaker, which reads the current precisions once, and hands it to
 * the builder of that page kind. The builder picks characteristics from the feature's codes,
 * appends rows in display order and sets the flags of the set. A code that fits no row clears
 * `supported`, sometimes after rows were already appended, so a caller must test that flag and not
 * whether `rows` is empty. The feature is only read through a const reference.
 */
#include "tolerance/tolerance_rows.h"

#include "model/creation_code.h"

#include "model/angle_math.h"
#include "model/cone_services.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "platform/text.h"

#include <cmath>

namespace {

// Label string ids.
constexpr unsigned kLabelX = 1039, kLabelY = 1040, kLabelZ = 1041, kLabelAngle = 1093, kLabelPolarRadius = 1316;
constexpr unsigned kLabelIR = 1312, kLabelOR = 1313, kLabelID = 1314, kLabelOD = 1315;
constexpr unsigned kLabelAxy = 1202, kLabelAzx = 1203, kLabelAyz = 1204, kLabelWidth = 438;
constexpr unsigned kLabelDepth = 59188, kLabelPolarAngle = 349, kLabelIncluded = 1125;
constexpr unsigned kLabelLowerAxy = 1049, kLabelLowerAzx = 1050, kLabelLowerAyz = 1051;
constexpr unsigned kLabelSlotWidth = 531, kLabelExtLength = 288, kLabelDistance = 1097;

// Each preset holds pointers to the global limit values, not copies, so a row sees later changes
// of the presets without being rebuilt.
const TolerancePreset kPresetX{g_tolPlusX, g_tolMinusX};
const TolerancePreset kPresetY{g_tolPlusY, g_tolMinusY};
const TolerancePreset kPresetZ{g_tolPlusZ, g_tolMinusZ};
const TolerancePreset kPresetDiameter{g_tolPlusDiameter, g_tolMinusDiameter};
const TolerancePreset kPresetRadial{g_tolPlusRadial, g_tolMinusRadial};
const TolerancePreset kPresetAngle{g_tolPlusAngle, g_tolMinusAngle};
// A form zone has one value and no lower limit, hence the null minus pointer; code that reads
// presets has to test for it.
const TolerancePreset kPresetForm{g_vordelTol, nullptr};

// Index of the current preset page, used below to pick from the precision tables. It is asked for
// at each call, so a change of the page shows in the next build.
int Column()
{
    return g_globalData.Display().PresetColumn();
}

// Keeps what belongs to one coordinate together. The index serves both as position in a location
// array and as characteristic number for GetCharacteristicValue.
struct Axis {
    int index;
    char letter;
    unsigned label;
    TolerancePreset preset;
};
// The presets are copied in here, so this table has to stay below their definitions. AxisOfCode
// gives indexes into it, but its -1 must be caught first.
const Axis kAxes[3] = {{0, 'X', kLabelX, kPresetX}, {1, 'Y', kLabelY, kPresetY}, {2, 'Z', kLabelZ, kPresetZ}};

// Axis of a keypad or pierce code: '4'/'6' X, '1'/'9' Y, '2'/'8' Z; -1 for others.
int AxisOfCode(char code)
{
    switch (code) {
    case '4': case '6': return 0;
    case '1': case '9': return 1;
    case '2': case '8': return 2;
    default: return -1;
    }
}

// The two axes of a working plane: XY, YZ, ZX; false for other codes.
bool PlaneAxes(char code, int& first, int& second)
{
    // The order of the two axes is the order of the rows: '4' or 'C' gives first = 2, second = 0,
    // so Z stands above X. On false both outputs keep the values the caller gave them.
    switch (code) {
    case '2': case 'A': first = 0; second = 1; return true;
    case '6': case 'B': first = 1; second = 2; return true;
    case '4': case 'C': first = 2; second = 0; return true;
    default: return false;
    }
}

// Makes single rows for one feature, so the builders only choose label, letter and characteristic.
// It keeps a reference to the feature and must not outlive it; the rows it returns hold their own
// texts.
class RowMaker {
public:
    explicit RowMaker(const ent_tp& f) : m_f(f), m_linear(TolLinearPrecision(f)), m_angle(TolAnglePrecision()) {}

    // A length row showing characteristic index in the frame of the report offsets.
    ToleranceRowDef Length(unsigned label, char letter, int index, TolerancePreset preset, int precision = -1) const
    {
        return LengthValue(label, letter, m_f.GetCharacteristicValue(index, true, false), preset, precision);
    }
    // The value must already be in display units; callers that start from raw geometry multiply by
    // GetUnitScale first. A negative precision means the feature's own, while 0 is a real request
    // for no decimals. With two decimals 1.5 becomes " 1.50", padded to five characters.
    ToleranceRowDef LengthValue(unsigned label, char letter, double value, TolerancePreset preset,
                                 int precision = -1) const
    {
        ToleranceRowDef row;
        row.labelId = label;
        row.letter = letter;
        row.actualValue = value;
        row.actual = Format("%5.*lf", precision >= 0 ? precision : m_linear, value);
        row.preset = preset;
        return row;
    }
    ToleranceRowDef Coordinate(int axis) const
    {
        const Axis& a = kAxes[axis];
        return Length(a.label, a.letter, a.index, a.preset);
    }
    // An angle row; the value in degrees, shown signed (deg-min-sec by the feature's bit).
    ToleranceRowDef AngleValue(unsigned label, char letter, double degrees) const
    {
        // No unit scale is applied here, since degrees are the same for metric and inch features.
        ToleranceRowDef row;
        row.labelId = label;
        row.letter = letter;
        row.angle = true;
        row.actualValue = degrees;
        row.actual = FormatSignedAngle(degrees, m_angle, &m_f.m_formatFlags);
        row.preset = kPresetAngle;
        return row;
    }
    ToleranceRowDef Angle(unsigned label, char letter, int index) const
    {
        return AngleValue(label, letter, m_f.GetCharacteristicValue(index, true, false));
    }
    // All four size forms store under 'R'; only the label tells diameter from radius and inside
    // from outside. The sign rule is switched off because a size does not follow the sign of a
    // coordinate.
    ToleranceRowDef Size(char sizeCode) const
    {
        ToleranceRowDef row = LengthValue(SizeLabel(sizeCode), 'R', m_f.GetDiameter(false), kPresetDiameter);
        row.autoSign = false;
        return row;
    }
    // Returns 0 for a code that is no size form. OneD uses that 0 to reject a cone, which is why
    // this is reachable without a RowMaker.
    static unsigned SizeLabel(char code)
    {
        switch (code) {
        case '2': return kLabelID;
        case '4': return kLabelIR;
        case '6': return kLabelOD;
        case '8': return kLabelOR;
        default: return 0;
        }
    }
    int Linear() const { return m_linear; }

private:
    const ent_tp& m_f;
    int m_linear;
    int m_angle;
};

bool IsPolar(const ent_tp& f)
{
    return f.m_formatFlags.IsBitSet(formatbit::kPolar);
}

// The polar angle of a location in the plane, measured so that the ZX plane counts from X
// towards Z; -180..180 degrees.
double PolarAngleInPlane(const ent_tp& f, char plane)
{
    double r = 0, xy = 0, yz = 0, zx = 0;
    // Works on a copy because ComputePolarPoint gets a plain array, and the feature must stay as
    // it is.
    double location[3] = {f.m_location[0], f.m_location[1], f.m_location[2]};
    ComputePolarPoint(location, '5', r, xy, yz, zx);
    switch (plane) {
    case '2': case 'A': return xy;
    case '6': case 'B': return yz;
    case '4': case 'C': {
        // Turns the angle round so that it starts at X, then brings it back into range: zx = 30
        // gives 60, and zx = -170 gives 260, which wraps to -100.
        double t = 90.0 - zx;
        while (t > 180.0)
            t -= 360.0;
        while (t < -180.0)
            t += 360.0;
        return t;
    }
    default: return 0.0;
    }
}

// Accepts the same plane codes as PolarAngleInPlane, and the two have to stay in step. That
// function returns 0.0 for a foreign code, which is also a valid angle, so only the label 0 from
// here reveals the mismatch.
unsigned PolarAngleLabel(char plane)
{
    switch (plane) {
    case '2': case 'A': return kLabelAxy;
    case '6': case 'B': return kLabelAyz;
    case '4': case 'C': return kLabelAzx;
    default: return 0;
    }
}

double PlanarRadius(const ent_tp& f, char plane)
{
    int a = 0, b = 1;
    if (!PlaneAxes(plane, a, b))
        return 0.0;
    // The coordinate normal to the plane is left out: a location of (3, 4, 12) in the XY plane
    // gives 5 times the unit scale.
    return std::hypot(f.m_location[a], f.m_location[b]) * f.GetUnitScale();
}

// Gives at most one row and leaves the leave and format flags at false. The switch names the kinds
// without a default, so a compiler that checks enum switches can point out a newly added kind.
void OneD(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
    case FeatureKind::kIntersect4: {
        const int axis = AxisOfCode(f.m_planeCode);
        // Must come before Coordinate, which would index kAxes with -1.
        if (axis < 0) {
            set.supported = false;
            return;
        }
        set.rows.push_back(make.Coordinate(axis));
        return;
    }
    case FeatureKind::kDistance: {
        const int axis = AxisOfCode(f.m_planeCode);
        const double unit = f.GetUnitScale();
        // With an axis code the row shows the signed component along that axis, otherwise the full
        // length. A vector of (3, 4, 0) shows 3 under 'X' for code '4', but 5 under 'E' when the
        // code names no axis.
        if (axis >= 0) {
            const Axis& a = kAxes[axis];
            set.rows.push_back(make.LengthValue(a.label, a.letter, f.m_geometry.distance.vector[axis] * unit, a.preset));
        } else {
            const double* v = f.m_geometry.distance.vector;
            const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * unit;
            set.rows.push_back(make.LengthValue(kLabelPolarRadius, 'E', length, kPresetRadial));
        }
        return;
    }
    case FeatureKind::kAngle: {
        const bool projection = f.m_constructionChoice == 684 || f.m_constructionChoice == 1093;
        if (projection && (f.m_planeCode == 'A' || f.m_planeCode == 'B' || f.m_planeCode == 'C')) {
            // Letter and characteristic advance together with the plane: 'B' gives which = 1, so
            // letter 'J' and characteristic 5. These are the same pairs as in AttitudeRows; the
            // unprojected angle has its own letter 'W'.
            const int which = f.m_planeCode - 'A';
            set.rows.push_back(make.Angle(kLabelAngle, static_cast<char>('I' + which), 4 + which));
        } else {
            set.rows.push_back(make.Angle(kLabelAngle, 'W', 23));
        }
        return;
    }
    case FeatureKind::kCone: {
        const ConeGeometry& cone = f.m_geometry.cone;
        const double unit = f.GetUnitScale();
        // The form code decides how the gauge value is read: as an offset at which the size is
        // wanted, or as a radius whose offset is wanted. The unit scale is applied to the result,
        // so the gauge value goes in unscaled.
        if (cone.formCode == 1) {
            const char code = cone.sizeMode;
            const double radius = ConeRadiusAtOffset(cone, cone.gaugeValue, static_cast<short>(f.m_pcsNumber)) * unit;
            // ConeRadiusAtOffset gives a radius, so the ID and OD forms double it: a radius of 0.5
            // shows as 1.0 under those labels and as 0.5 under IR or OR.
            const bool diameter = code == '2' || code == '6';
            ToleranceRowDef row =
                make.LengthValue(RowMaker::SizeLabel(code), 'R', diameter ? 2 * radius : radius, kPresetDiameter);
            row.autoSign = false;
            if (row.labelId == 0)
                set.supported = false;
            else
                set.rows.push_back(row);
        } else if (cone.formCode == 2) {
            const double offset = ConeOffsetAtRadius(cone, cone.gaugeValue, static_cast<short>(f.m_pcsNumber)) * unit;
            set.rows.push_back(make.LengthValue(kLabelDepth, 'X', offset, kPresetX));
        } else {
            set.supported = false;
        }
        return;
    }
    case FeatureKind::kLine: case FeatureKind::kCircle: case FeatureKind::kPlane: case FeatureKind::kCylinder:
    case FeatureKind::kSphere: case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        set.supported = false;
    }
}

void TwoD(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    // Set before the feature is looked at, so the flags hold for each outcome below, including the
    // unsupported ones.
    set.applyOnLeave = set.featureBilateral = true;
    if (f.m_kind == Kind::Intersect4 && CreationOf(f) == CreationCode::kSlot) {
        const int axis = AxisOfCode(f.m_geometry.slot.approach1);
        // Any code other than those of Y and Z falls back to X, including the -1 for an unknown
        // code, so the index is always valid.
        const Axis& a = kAxes[axis == 1 || axis == 2 ? axis : 0];
        ToleranceRowDef first = make.Coordinate(a.index);
        // A slot takes its presets by row position and not by axis: the location row uses the X
        // preset even when it shows Y or Z, and the width row uses the Y preset.
        first.preset = kPresetX;
        set.rows.push_back(first);
        set.rows.push_back(make.Length(kLabelWidth, 'U', 25, kPresetY));
        return;
    }
    const char plane = f.GetProjectionPlane();
    if (IsPolar(f)) {
        set.rows.push_back(make.LengthValue(kLabelPolarRadius, 'E', PlanarRadius(f, plane), kPresetRadial));
        set.rows.push_back(make.AngleValue(PolarAngleLabel(plane), 'W', PolarAngleInPlane(f, plane)));
        // The label is tested after the row was appended, so an unsupported set still contains it.
        if (set.rows.back().labelId == 0)
            set.supported = false;
        return;
    }
    int a = 0, b = 1;
    if (!PlaneAxes(plane, a, b)) {
        set.supported = false;
        return;
    }
    set.rows.push_back(make.Coordinate(a));
    set.rows.push_back(make.Coordinate(b));
}

void ThreeD(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.applyOnLeave = set.featureBilateral = set.programBilateral = true;
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
    case FeatureKind::kDistance:
        for (int axis = 0; axis < 3; ++axis)
            set.rows.push_back(make.Coordinate(axis));
        return;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: {
        // The size comes first for both the polar and the Cartesian form, and stays in the set if
        // the plane code is rejected further down.
        set.rows.push_back(make.Size(f.m_geometry.circle.sizeMode));
        if (IsPolar(f)) {
            double location[3] = {f.m_location[0], f.m_location[1], f.m_location[2]};
            // Unlike PlanarRadius this takes all three coordinates: (3, 4, 12) gives 13 here,
            // against 5 in the XY plane on the 2-D page.
            const double radius = std::sqrt(location[0] * location[0] + location[1] * location[1] +
                                            location[2] * location[2]) * f.GetUnitScale();
            set.rows.push_back(make.LengthValue(kLabelPolarRadius, 'E', radius, kPresetRadial));
            set.rows.push_back(
                make.AngleValue(PolarAngleLabel(f.m_planeCode), 'W', PolarAngleInPlane(f, f.m_planeCode)));
            return;
        }
        int a = 0, b = 1;
        // Narrower than PlaneAxes, which would also take 'A' to 'C'. As only codes it knows get
        // past this test, its result can be ignored below.
        if (f.m_planeCode != '2' && f.m_planeCode != '4' && f.m_planeCode != '6') {
            set.supported = false;
            return;
        }
        (void)PlaneAxes(f.m_planeCode, a, b);
        set.rows.push_back(make.Coordinate(a));
        set.rows.push_back(make.Coordinate(b));
        return;
    }
    case FeatureKind::kAngle:
        set.rows.push_back(make.Angle(kLabelAxy, 'I', 4));
        set.rows.push_back(make.Angle(kLabelAyz, 'J', 5));
        set.rows.push_back(make.Angle(kLabelAzx, 'K', 6));
        return;
    case FeatureKind::kLine: case FeatureKind::kPlane: case FeatureKind::kCylinder: case FeatureKind::kCone:
    case FeatureKind::kSphere: case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kIntersect4: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        set.supported = false;
    }
}

// Appends the three angles in the fixed order XY, YZ, ZX. Plane relabels one of them by its
// position, so a change of order here must be matched there.
void AttitudeRows(const RowMaker& make, ToleranceRowSet& set)
{
    set.rows.push_back(make.Angle(kLabelAxy, 'I', 4));
    set.rows.push_back(make.Angle(kLabelAyz, 'J', 5));
    set.rows.push_back(make.Angle(kLabelAzx, 'K', 6));
}

void Line2D(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    const char plane = f.GetProjectionPlane();
    // The direction code has priority; the axis code is used only when the direction code is zero.
    const int axis = AxisOfCode(f.m_directionCode != 0 ? f.m_directionCode : f.m_axisCode);
    if ((plane != 'A' && plane != 'B' && plane != 'C') || axis < 0) {
        set.supported = false; // no row may store under a letter the line does not name
        return;
    }
    set.rows.push_back(make.Coordinate(axis));
    // Label, letter and characteristic all follow from the plane: 'C' gives which = 2, so the ZX
    // label, letter 'K' and characteristic 6. The check above keeps the index within 0 to 2.
    const int which = plane - 'A';
    const unsigned labels[3] = {kLabelAxy, kLabelAyz, kLabelAzx};
    set.rows.push_back(make.Angle(labels[which], static_cast<char>('I' + which), 4 + which));
}

// Two coordinates of the plane named by the direction code, then the three angles. The code is
// checked before anything is appended, so a rejected line leaves the set empty.
void Line3D(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    int a = 0, b = 1;
    if (!PlaneAxes(f.m_directionCode, a, b)) {
        set.supported = false;
        return;
    }
    set.rows.push_back(make.Coordinate(a));
    set.rows.push_back(make.Coordinate(b));
    AttitudeRows(make, set);
}

void Plane(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    const int axis = AxisOfCode(f.m_directionCode);
    if (axis < 0) {
        set.supported = false;
        return;
    }
    set.rows.push_back(make.Coordinate(axis));
    AttitudeRows(make, set);
    // The angle in the coordinate plane normal to the pierced axis is labelled in lower case.
    const unsigned lower[3] = {kLabelLowerAyz, kLabelLowerAzx, kLabelLowerAxy};
    // Row 0 is the coordinate and rows 1 to 3 are XY, YZ, ZX. A plane pierced by X (axis 0)
    // therefore relabels row 2, the YZ angle; Y relabels row 3 and Z row 1. Only the label
    // changes, so the angle is still stored under its usual letter.
    const int lowerRow[3] = {2, 3, 1};
    set.rows[static_cast<std::size_t>(lowerRow[axis])].labelId = lower[axis];
}

void Cylinder(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.applyOnLeave = set.featureBilateral = set.programBilateral = true;
    set.rows.push_back(make.Size(f.m_geometry.cylinder.sizeMode));
    if (IsPolar(f)) {
        // The polar values are read as characteristics 13 and 16, not computed from the location
        // as TwoD and ThreeD do. No plane code is needed on this path.
        set.rows.push_back(make.Length(kLabelPolarRadius, 'E', 13, kPresetRadial));
        set.rows.push_back(make.Angle(kLabelPolarAngle, 'W', 16));
    } else {
        int a = 0, b = 1;
        // Rejecting the code here also skips the attitude rows, leaving only the size row in the
        // set.
        if (f.m_planeCode != '2' && f.m_planeCode != '4' && f.m_planeCode != '6') {
            set.supported = false;
            return;
        }
        (void)PlaneAxes(f.m_planeCode, a, b);
        set.rows.push_back(make.Coordinate(a));
        set.rows.push_back(make.Coordinate(b));
    }
    AttitudeRows(make, set);
}

// Makes up to seven rows, the longest set in these builders, which matters to a page with a fixed
// number of row controls. Unlike Cylinder it leaves the program's format alone.
void Cone(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.applyOnLeave = set.featureBilateral = true;
    ToleranceRowDef size = make.Size(f.m_geometry.cone.sizeMode);
    // Size switches the sign rule off; a cone on this page turns it on again.
    size.autoSign = true;
    set.rows.push_back(size);
    set.rows.push_back(make.Angle(kLabelIncluded, 'C', 7));
    int a = 0, b = 1;
    // A plane code that fits no pair only drops the two coordinate rows. The page stays supported
    // with size, included angle and attitude.
    if (f.m_planeCode == '2' || f.m_planeCode == '4' || f.m_planeCode == '6') {
        (void)PlaneAxes(f.m_planeCode, a, b);
        set.rows.push_back(make.Coordinate(a));
        set.rows.push_back(make.Coordinate(b));
    }
    AttitudeRows(make, set);
}

void Sphere(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.rows.push_back(make.Size(f.m_geometry.sphere.sizeMode));
    for (int axis = 0; axis < 3; ++axis)
        set.rows.push_back(make.Coordinate(axis));
}

// Same size row as Sphere, but the centre is given as a radius and three angles in place of X, Y
// and Z.
void SpherePolar(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.rows.push_back(make.Size(f.m_geometry.sphere.sizeMode));
    set.rows.push_back(make.Length(kLabelPolarRadius, 'E', 13, kPresetRadial));
    AttitudeRows(make, set);
}

void PointPolar3D(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    if (f.m_kind == Kind::Intersect4) {
        // The attributes can be null, so they are tested before HasId. The result changes only the
        // label of the second row; letter 'V' and characteristic 22 stay the same.
        const bool distance = f.m_attributes && f.m_attributes->HasId(288);
        set.rows.push_back(make.Length(kLabelSlotWidth, 'U', 25, kPresetY));
        set.rows.push_back(make.Length(distance ? kLabelDistance : kLabelExtLength, 'V', 22, kPresetY));
        int a = 0, b = 1;
        // Without a usable projection plane the two size rows stand alone, and the set remains
        // supported.
        if (PlaneAxes(f.GetProjectionPlane(), a, b)) {
            set.rows.push_back(make.Coordinate(a));
            set.rows.push_back(make.Coordinate(b));
        }
        return;
    }
    if (f.m_kind != Kind::Point || !IsPolar(f)) {
        set.supported = false;
        return;
    }
    double r = 0, xy = 0, yz = 0, zx = 0;
    double location[3] = {f.m_location[0], f.m_location[1], f.m_location[2]};
    ComputePolarPoint(location, '5', r, xy, yz, zx);
    // The same turn and wrap as in PolarAngleInPlane, repeated because this page needs the radius
    // and all three angles from a single ComputePolarPoint call.
    double t = 90.0 - zx;
    while (t > 180.0)
        t -= 360.0;
    while (t < -180.0)
        t += 360.0;
    set.rows.push_back(make.LengthValue(kLabelPolarRadius, 'E', r * f.GetUnitScale(), kPresetRadial));
    set.rows.push_back(make.AngleValue(kLabelAxy, 'I', xy));
    set.rows.push_back(make.AngleValue(kLabelAyz, 'J', yz));
    set.rows.push_back(make.AngleValue(kLabelAzx, 'K', t));
}

void Form(const ent_tp& f, const RowMaker& make, ToleranceRowSet& set)
{
    set.valueOnly = true;
    // The step id is read only for a program step, as the other kinds keep different geometry.
    // Both a foreign kind and an id that FindStep does not know end as null and are rejected
    // below.
    const StepInfo* step = f.m_kind == Kind::ProgramStep ? FindStep(f.m_geometry.step.subId) : nullptr;
    if (!step || !step->formResult) {
        set.supported = false;
        return;
    }
    const unsigned label = step->nameId;
    // The result of a form step is taken from the first location value, so it is stored under 'X'
    // although it is no coordinate. The label is the name of the step.
    ToleranceRowDef row = make.LengthValue(label, 'X', f.m_location[0] * f.GetUnitScale(), kPresetForm);
    row.autoSign = false;
    set.rows.push_back(row);
}

} // namespace

// Picks the table by the feature's metric bit and the entry by the preset page, so two features on
// one page can show different numbers of decimals.
int TolLinearPrecision(const ent_tp& feature)
{
    const int column = Column();
    return feature.m_formatFlags.IsBitSet(formatbit::kMetric) ? g_metricPrecision[column] : g_inchPrecision[column];
}

int TolAnglePrecision()
{
    return g_anglePrecision[Column()];
}

// The maker lives only for this call. The returned set owns its texts and points only to the
// global presets, so it can outlive both the maker and the feature.
ToleranceRowSet BuildToleranceRows(TolerancePageKind page, const ent_tp& f)
{
    const RowMaker make(f);
    ToleranceRowSet set;
    switch (page) {
    case TolerancePageKind::BiLat1D: OneD(f, make, set); break;
    case TolerancePageKind::BiLat2D: TwoD(f, make, set); break;
    case TolerancePageKind::BiLat3D: ThreeD(f, make, set); break;
    case TolerancePageKind::Form: Form(f, make, set); break;
    case TolerancePageKind::Line2D: Line2D(f, make, set); break;
    case TolerancePageKind::Line3D: Line3D(f, make, set); break;
    case TolerancePageKind::Plane: Plane(f, make, set); break;
    case TolerancePageKind::Cylinder: Cylinder(f, make, set); break;
    case TolerancePageKind::Cone: Cone(f, make, set); break;
    case TolerancePageKind::Sphere: Sphere(f, make, set); break;
    case TolerancePageKind::SpherePolar: SpherePolar(f, make, set); break;
    case TolerancePageKind::PointPolar3D: PointPolar3D(f, make, set); break;
    // Page kinds without a builder end here, with no rows and `supported` false.
    default: set.supported = false; break;
    }
    return set;
}
