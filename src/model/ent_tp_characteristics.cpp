// The numbered characteristic values of a feature (0 to 42), its tolerance slots, true
// position, material-condition bonus and size: one place that turns an index into a number.
#include "model/ent_tp.h"
#include "model/size_mode.h"
#include "model/creation_code.h"
#include "model/feature_kinds.h"

#include "model/angle_math.h"
#include "model/attribute_ids.h"
#include "model/characteristic_index.h"
#include "model/cone_services.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/tolerance_table.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Narrows the stored number to the short that the coordinate conversions here are called with, so
// the cast sits in one place.
short PcsOf(const ent_tp& f) { return static_cast<short>(f.m_pcsNumber); }

// Converts to radians, lets WrapAngle adjust the value in place, and converts back. An input of
// 270 comes out as -90, which keeps sums such as 90 - a or a + 180 inside the displayed range.
double WrapDegrees(double degrees)
{
    double radians = degrees / kDegreesPerRadian;
    WrapAngle(-kPi, kPi, radians);
    return radians * kDegreesPerRadian;
}

// PlaneAngle of v, wrapped into -180..180 degrees.
double PlaneAngleDegrees(const double* v, char code)
{
    double a = PlaneAngle(v, code);
    WrapAngle(-kPi, kPi, a);
    return a * kDegreesPerRadian;
}

// Reads eight bytes of the geometry block at a byte position, not at an element index. The copy
// through memcpy is valid whatever the alignment or the member last written, which a cast pointer
// would not be. The caller must keep position + 8 inside the block.
double BlockDouble(const ent_tp& f, int position)
{
    double v;
    std::memcpy(&v, f.m_geometry.bytes + position, sizeof v);
    return v;
}

// A record without an attribute list reads as 0, so callers can add the result without a check of
// their own.
double FirstAttribute(const ent_tp& f, int id)
{
    return f.m_attributes ? f.m_attributes->GetScalar(id) : 0.0;
}

// The direction whose plane angles indexes 4 to 6 report, in the feature's PCS.
bool DirectionInPcs(const ent_tp& f, const FeatureKindInfo* kind, double* out)
{
    // On a false return, out is left unwritten, so callers must test the result first. A kind with
    // no row, a row without an axis function and an axis function that declines all end the same
    // way.
    double d[3];
    if (!kind || !kind->axis || !kind->axis(f, d))
        return false;
    // A direction goes through the vector conversion, whereas ApexInPcs converts a position.
    // Mixing the two would let the PCS origin leak into the angles.
    MachineToPcsVector(out, d, PcsOf(f));
    return true;
}

// Works out the apex from the cone's geometry and converts it as a point. The result is still in
// stored units, so each caller applies the unit scale, or none where it needs only an angle.
void ApexInPcs(const ent_tp& f, double* out)
{
    double apex[3];
    ConeApex(apex, f.m_geometry.cone);
    MachineToPcs(out, apex, PcsOf(f), true);
}

// Whether a direction stands normal to the coordinate plane of its components a and b
// within half the last decimal the angles are shown with: its tilt from the plane's normal,
// asin of its projection's length, in degrees.
bool NormalToPlaneAsShown(const double d[3], int a, int b)
{
    // A zero vector has no tilt. It counts as normal, which also avoids dividing by zero below.
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length == 0.0)
        return true;
    // For d = (0.0001, 0, 1) in XY the projection is 0.0001 and the tilt about 0.0057 degrees. The
    // min keeps a quotient that rounding pushed just above 1 inside the domain of asin.
    const double tilt = std::asin(std::min(1.0, std::hypot(d[a], d[b]) / length)) * 180.0 / kPi;
    const int decimals = std::clamp(g_anglePrecision[g_globalData.Display().PresetColumn()], 0, 10);
    // Two decimals give a limit of 0.005 degrees, so a tilt of 0.0057 still counts as a direction.
    // With one decimal the limit is 0.05 and the same tilt counts as normal.
    return tilt < 0.5 * std::pow(10.0, -decimals);
}

// A value as the operator sees it: formatted with the display precision and read back.
double Rounded(double value)
{
    // With three decimals 1.0004 reads back as 1.0. Two values that print alike therefore have a
    // difference of exactly 0.
    return std::strtod(Format("%+5.*lf", g_globalData.Display().Precision(), value).c_str(), nullptr);
}

// The axes (slots X, Y, Z) of a plane code for the true position; count 0 for none.
int PositionAxes(char code, int axes[3], bool allowSpatial)
{
    using namespace charindex;
    // Digit and letter codes come in pairs that mean the same axes here. The order of the slots
    // matters: for a polar nominal the callers put the cosine part on axes[0] and the sine part on
    // axes[1].
    switch (code) {
    case '2':
    case 'A':
        axes[0] = kX, axes[1] = kY;
        return 2;
    case '4':
    case 'C':
        axes[0] = kX, axes[1] = kZ;
        return 2;
    case '6':
    case 'B':
        axes[0] = kY, axes[1] = kZ;
        return 2;
    case '5':
    case 'D':
        // Three axes have no single angle in a plane, so GetTruePositionAngle passes false and
        // gets 0 for these codes, while GetTruePosition passes true.
        if (!allowSpatial)
            return 0;
        axes[0] = kX, axes[1] = kY, axes[2] = kZ;
        return 3;
    default:
        return 0;
    }
}

// Decides which indexes may print in degrees, minutes and seconds. The included, second and
// opposite angles are not listed and print as decimals.
bool IsAngleIndex(int index)
{
    using namespace charindex;
    switch (index) {
    case kAngleXy: case kAngleYz: case kAngleZx: case kPolarAngle: case kPolarAngleXy: case kPolarAngleYz:
    case kPolarAngleZx: case kAngle:
        return true;
    default:
        return false;
    }
}

// Tolerance slots share the numbers of the characteristic indexes for these angles. The number of
// kAngle is taken out, so a tolerance in that slot prints as a plain decimal.
bool IsAngleSlot(int n)
{
    return IsAngleIndex(n) && n != charindex::kAngle;
}

} // namespace

// Lengths are stored in inches, and this factor turns them into display units. It must be applied
// once to a length and not at all to an angle.
double ent_tp::GetUnitScale() const
{
    return m_formatFlags.IsBitSet(formatbit::kMetric) ? 25.4 : 1.0;
}

namespace {

/// What every characteristic of one record reads: the index asked for, the units, the
/// record's PCS and kind row, and its location as polar coordinates.
struct CharacteristicSource {
    // Held by reference, so the source is only good while the record lives. It is built on the
    // stack for a single call.
    const ent_tp& e;
    // Helpers that serve a run of indexes subtract the first index of the run to reach the
    // matching component or offset slot.
    int index;
    bool raw;
    double s;                     ///< display units per inch, 1 for raw values
    short pcs;
    // May be null when no row exists for the kind, so the helpers test it before use.
    const FeatureKindInfo* kind;
    bool isCone;
    bool isApex;                  ///< a cone reported at its apex
    double r = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0; ///< the location as polar radius and angles
};

/// 0 to 2: the location along X, Y, Z.
double LocationValue(const CharacteristicSource& c, double& offset)
{
    const ent_tp& e = c.e;
    double value = 0.0;
    // A missing kind row is handled like a row that says kNone, giving a value of 0.
    switch (c.kind ? c.kind->location : KindLocation::kNone) {
    case KindLocation::kLocation:
        value = c.s * e.m_location[c.index];
        break;
    case KindLocation::kPlanePcs:
        // GetValueInPcs is told whether to give millimetres, so the result is not multiplied by s.
        // A plane at Z 2 reads 50.8 when metric, and a second scaling would make it 1290.32.
        value = e.GetValueInPcs(c.pcs, false, e.m_formatFlags.IsBitSet(formatbit::kMetric) && !c.raw, c.index);
        break;
    case KindLocation::kNone:
        break;
    }
    // Set whatever the kind, so with the offset requested a kind without a location yields the
    // scaled offset alone.
    offset = c.s * e.m_reportOffsets[c.index];
    return value;
}

/// 3 the radius, 18 the diameter (factor 2); a cone's diameter either way.
double SizeValue(const CharacteristicSource& c, double factor)
{
    // A radius function in the kind row has priority, and the factor turns its radius into a
    // diameter: 0.5 inch becomes 25.4 mm with factor 2 in metric.
    if (c.kind && c.kind->radius)
        return c.s * factor * c.kind->radius(c.e);
    // GetDiameter applies the units itself and lets the size mode choose between radius and
    // diameter, so neither s nor the factor is multiplied in here.
    if (c.isCone)
        return c.e.GetDiameter(c.raw);
    return 0.0;
}

/// 4 to 6: the direction's angles in the XY, YZ and ZX planes.
double DirectionAngle(const CharacteristicSource& c, double& offset)
{
    const ent_tp& e = c.e;
    const int index = c.index;
    double value = 0.0;
    double d[3];
    if (DirectionInPcs(e, c.kind, d)) {
        // The plane of this angle: a direction normal to it within the angle's shown
        // decimals has no direction in it worth the name, so it counts as exactly normal.
        const int a = index == charindex::kAngleXy ? 0 : index == charindex::kAngleYz ? 1 : 2;
        // The next axis in cyclic order: XY is (0, 1), YZ is (1, 2) and ZX is (2, 0).
        const int b = (a + 1) % 3;
        // Without this, components that are mere noise, say (1e-9, -1e-9, 1) in XY, would report
        // an arbitrary-looking -45 degrees.
        if (NormalToPlaneAsShown(d, a, b))
            d[a] = d[b] = 0.0;
        // The ZX angle is measured from Z towards X and then turned, with opposite signs for lines
        // and other kinds. A line along +X gives 90 - 90 = 0. Along +Z a line gives -90 and
        // another kind gives 90.
        if (index == charindex::kAngleXy)
            value = VecAngleDeg2D(d[0], d[1]);
        else if (index == charindex::kAngleYz)
            value = VecAngleDeg2D(d[1], d[2]);
        else if (e.m_kind == Kind::Line)
            value = WrapDegrees(VecAngleDeg2D(d[2], d[0]) - 90.0);
        else
            value = WrapDegrees(90.0 - VecAngleDeg2D(d[2], d[0]));
    } else if (e.m_kind == Kind::Sphere) {
        // A sphere reached here has no direction, so the polar angles of its location stand in,
        // with the ZX one turned by 90 - a3 as for other non-line kinds.
        value = index == charindex::kAngleXy ? c.a1 : index == charindex::kAngleYz ? c.a2 : WrapDegrees(90.0 - c.a3);
    } else if (e.m_kind == Kind::Angle) {
        // An angle record keeps its three plane angles in m_location, so index 4 reads component
        // 0. They are degrees and are not scaled.
        value = e.m_location[index - charindex::kAngleXy];
    } else if (e.m_kind == Kind::Intersect4 && CreationOf(e) == CreationCode::kIntersect4) {
        // All three indexes give this same value, since the angle does not depend on the plane
        // asked for.
        value = e.GetHitLinesAngle();
    }
    // Indexes 4 to 6 use offset slots 3 to 5. The offset is an angle and is therefore not
    // multiplied by s.
    offset = e.m_reportOffsets[index - 1];
    return value;
}

/// 13: the polar radius of the location (a cone's apex when it is reported there).
double PolarRadius(const CharacteristicSource& c, double& offset)
{
    const ent_tp& e = c.e;
    const double s = c.s;
    double value = 0.0;
    switch (e.KindOf()) {
    case FeatureKind::kPoint: case FeatureKind::kCylinder: case FeatureKind::kSphere: case FeatureKind::kIntersect4:
        // The radius that ComputePolarPoint derived from the location and the plane code before
        // the dispatch.
        value = s * c.r;
        break;
    case FeatureKind::kCircle:
        value = s * VecNorm(e.m_location, 3);
        break;
    case FeatureKind::kDistance:
        value = s * VecNorm(e.m_geometry.distance.vector, 3);
        break;
    case FeatureKind::kCone:
        if (c.isApex) {
            double apex[3];
            ApexInPcs(e, apex);
            // The component normal to the working plane is dropped, so an apex at (3, 4, 7) with
            // code '2' gives 5. Any code other than these three digits leaves the apex whole and
            // gives the length in space.
            const int normal = e.m_planeCode == '2' ? 2 : e.m_planeCode == '6' ? 0 : e.m_planeCode == '4' ? 1 : -1;
            if (normal >= 0)
                apex[normal] = 0.0;
            value = s * VecNorm(apex, 3);
        } else {
            value = s * VecNorm(e.m_location, 3);
        }
        break;
    // The kinds without a polar radius are spelled out instead of using a default, so that a
    // compiler can warn when a new kind is not handled here.
    case FeatureKind::kLine: case FeatureKind::kPlane: case FeatureKind::kAngle:
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    // Slot 9 holds a length, hence the scale. It is set for kinds without a radius too.
    offset = s * e.m_reportOffsets[9];
    return value;
}

/// 14: the value of a form or orientation result step whose value goes to the statistics.
double FormResultValue(const CharacteristicSource& c)
{
    const ent_tp& e = c.e;
    if (e.m_kind != Kind::ProgramStep)
        return 0.0;
    // The lookup may find no row for the stored step number, which then counts as no value. Both
    // flags must be set on the row; the result itself is kept in m_location[0].
    const StepInfo* step = FindStep(e.m_geometry.step.subId);
    return step && step->formResult && step->recordsStatistics ? c.s * e.m_location[0] : 0.0;
}

/// 16: the polar angle in the working plane of the plane code.
double PlanePolarAngle(const CharacteristicSource& c, double& offset)
{
    const ent_tp& e = c.e;
    const char code = e.m_planeCode;
    double value = 0.0;
    if (e.m_kind == Kind::Point) {
        // Points are matched by letter codes and Intersect4 records by digit codes in the next
        // branch. A code outside the expected set gives 0.
        value = code == 'A' ? c.a1 : code == 'B' ? c.a2 : code == 'C' ? WrapDegrees(90.0 - c.a3) : 0.0;
    } else if (e.m_kind == Kind::Intersect4) {
        value = code == '2' ? c.a1 : code == '6' ? c.a2 : code == '4' ? WrapDegrees(90.0 - c.a3) : 0.0;
    } else if (e.m_kind == Kind::Cylinder || e.m_kind == Kind::Circle || c.isCone) {
        double p[3];
        if (e.m_kind == Kind::Cylinder) {
            // GetProjectedLine also fills an axis index and an angle, but only the point p is used
            // here.
            short axisIndex = 0;
            double angle = 0.0;
            e.GetProjectedLine(p, axisIndex, angle, false, 0);
        } else {
            VecCopy(p, e.m_location, 3);
        }
        value = PlaneAngleDegrees(p, code);
        if (code == '4')
            value = WrapDegrees(90.0 - value);
    }
    // A negative index means that no offset slot applies, and it must be tested before it is used
    // as a subscript.
    const int polar = e.GetPolarOffsetIndex();
    offset = polar >= 0 ? e.m_reportOffsets[polar] : 0.0;
    return value;
}

/// 19 to 21: the polar angle in the plane A, B or C.
double PolarAngle(const CharacteristicSource& c, double& offset)
{
    const ent_tp& e = c.e;
    const int index = c.index;
    // The plane follows from the index asked for, not from the record's own plane code as in
    // PlanePolarAngle.
    const char code = index == charindex::kPolarAngleXy ? 'A' : index == charindex::kPolarAngleYz ? 'B' : 'C';
    const double polar = index == charindex::kPolarAngleXy ? c.a1 : index == charindex::kPolarAngleYz ? c.a2 : c.a3;
    double value = 0.0;
    if (e.m_kind == Kind::Distance) {
        // A distance takes its angle straight from m_location, with the ZX plane turned by 90 - a
        // as for points, cylinders and spheres.
        const double a = PlaneAngleDegrees(e.m_location, code);
        value = index == charindex::kPolarAngleZx ? WrapDegrees(90.0 - a) : a;
    } else if (e.m_kind == Kind::Point || e.m_kind == Kind::Cylinder || e.m_kind == Kind::Sphere) {
        value = index == charindex::kPolarAngleZx ? WrapDegrees(90.0 - polar) : polar;
    } else if (c.isApex) {
        // The precomputed polar angles belong to the location, so a cone reported at its apex
        // needs the angle worked out afresh from the apex.
        double apex[3];
        ApexInPcs(e, apex);
        value = PlaneAngleDegrees(apex, code);
    } else if (c.isCone) {
        value = polar;
    }
    // Indexes 19 to 21 use offset slots 6 to 8, unscaled because they are angles.
    offset = e.m_reportOffsets[6 + (index - charindex::kPolarAngleXy)];
    return value;
}

/// 22: the length of a slot (an oval slot's from its centres), else the block's length.
double SlotLength(const CharacteristicSource& c)
{
    const ent_tp& e = c.e;
    if (CreationOf(e) == CreationCode::kOvalSlot) {
        const IwVector3d c1 = e.m_attributes ? e.m_attributes->GetVector(attr::kSlotCentre1) : IwVector3d();
        const IwVector3d c2 = e.m_attributes ? e.m_attributes->GetVector(attr::kSlotCentre2) : IwVector3d();
        double length = (c2 - c1).Length();
        // Attributes 923 and 924 are the pair whose sum SlotWidth gives as the width. Centres 3
        // apart with 0.5 in each give a length of 4, or 3 when kExtendedLength is present and
        // nothing is added.
        if (!(e.m_attributes && e.m_attributes->HasId(attr::kExtendedLength)))
            length += FirstAttribute(e, 923) + FirstAttribute(e, 924);
        return c.s * length;
    }
    return c.s * BlockDouble(e, 248);
}

/// 25: the width of a slot, else the block's width.
double SlotWidth(const CharacteristicSource& c)
{
    const ent_tp& e = c.e;
    if (e.m_kind != Kind::Intersect4)
        return c.s * BlockDouble(e, 256);
    if (CreationOf(e) == CreationCode::kSlot || CreationOf(e) == CreationCode::kRecalled) {
        const char a = e.m_geometry.slot.approach1;
        // The first approach code picks the span component: '1' or '9' takes Y, '2' or '8' takes
        // Z, and anything else takes X. The span is signed, hence the absolute value.
        const int component = (a == '1' || a == '9') ? 1 : (a == '2' || a == '8') ? 2 : 0;
        return c.s * std::fabs(e.m_geometry.slot.span[component]);
    }
    if (CreationOf(e) == CreationCode::kOvalSlot)
        return c.s * (FirstAttribute(e, 923) + FirstAttribute(e, 924));
    return 0.0;
}

} // namespace

// Sorts the index to a helper that returns the value and, where one applies, fills in the report
// offset, which is added only on request. With raw set, lengths stay in inches; the tolerance
// calculations below ask for that and scale the finished result. An index out of range or not
// meant for the kind gives 0 as its value.
double ent_tp::GetCharacteristicValue(int index, bool addOffset, bool raw) const
{
    if (index < 0 || index > charindex::kLast)
        return 0.0;
    const bool isCone = m_kind == Kind::Cone;
    // The form code is read from the cone member only after isCone holds, since for other kinds
    // those bytes belong to something else.
    CharacteristicSource c{*this, index, raw, raw ? 1.0 : GetUnitScale(), PcsOf(*this), FindFeatureKind(m_kind),
                           isCone, isCone && m_geometry.cone.formCode == 3};
    // Must run before the dispatch, because the polar radius and several angle helpers read r and
    // a1 to a3 from the source.
    ComputePolarPoint(m_location, m_planeCode, c.r, c.a1, c.a2, c.a3);
    const double s = c.s;
    double value = 0.0;
    double offset = 0.0;

    using namespace charindex;
    switch (index) {
    case kX:
    case kY:
    case kZ:
        value = LocationValue(c, offset);
        break;
    case kRadius:
        value = SizeValue(c, 1.0);
        break;
    case kAngleXy:
    case kAngleYz:
    case kAngleZx:
        value = DirectionAngle(c, offset);
        break;
    case kIncludedAngle:
        if (isCone)
            value = m_geometry.cone.includedAngle;
        break;
    case kPolarRadius:
        value = PolarRadius(c, offset);
        break;
    case kFormResult:
        value = FormResultValue(c);
        break;
    case kPolarAngle:
        value = PlanePolarAngle(c, offset);
        break;
    case kDiameter:
        value = SizeValue(c, 2.0);
        break;
    case kPolarAngleXy:
    case kPolarAngleYz:
    case kPolarAngleZx:
        value = PolarAngle(c, offset);
        break;
    case kLength:
        value = SlotLength(c);
        break;
    case kAngle:
        if (m_kind == Kind::Angle) {
            // For an angle record both the value and its offset in slot 3 are degrees, so neither
            // is scaled.
            value = m_geometry.angle.angle;
            offset = m_reportOffsets[3];
        } else {
            value = BlockDouble(*this, 232);
            offset = s * m_reportOffsets[0];
        }
        break;
    case kSecondAngle:
        value = BlockDouble(*this, 240);
        break;
    case kWidth:
        value = SlotWidth(c);
        break;
    case kVectorI:
    case kVectorJ:
    case kVectorK:
        value = BlockDouble(*this, 8 * (index - kVectorI));
        break;
    case kOppositeAngleXy:
    case kOppositeAngleYz:
    case kOppositeAngleZx:
        // The opposite direction; no offset whatever is asked.
        return WrapDegrees(GetCharacteristicValue(index - kOppositeAngleXy + kAngleXy, false, raw) + 180.0);
    case kMarkValue:
        if (m_kind == Kind::Point)
            value = m_geometry.point.markValue;
        break;
    case kVectorDeviation:
        // The argument 274 asks for the deviation along the vector, and 273 below for the distance
        // across it.
        value = s * GetVectorPointDeviation(274);
        break;
    case kLateralDeviation:
        value = s * GetVectorPointDeviation(273);
        break;
    case kApexX:
    case kApexY:
    case kApexZ: {
        // Only the kind matters here, not the form code: any cone can report its apex through
        // these indexes.
        if (!isCone)
            return 0.0;
        double apex[3];
        ApexInPcs(*this, apex);
        value = s * apex[index - kApexX];
        break;
    }
    default:
        break;
    }
    // Cases that set no offset leave it at 0, so asking for one does not change them.
    return addOffset ? value + offset : value;
}

// Formats the value without its report offset. Degrees, minutes and seconds need the caller's
// consent, the record's format flag and an angle index together. In that form the precision and
// the sign request are not used.
std::string ent_tp::FormatCharacteristicValue(int index, int precision, bool isSigned, bool anglesAsDms,
                                              bool raw) const
{
    const double value = GetCharacteristicValue(index, false, raw);
    if (anglesAsDms && m_formatFlags.IsBitSet(formatbit::kDms) && IsAngleIndex(index))
        return FormatDms(value);
    return Format(isSigned ? "%+5.*lf" : "%5.*lf", precision, value);
}

// Builds the whole table for each call, so a loop over many slots is cheaper with one
// FillToleranceTable of its own. The false argument keeps stored units, and the nominal already
// contains the report offset: 0.5 with an offset of 10 reads 10.5.
double ent_tp::GetTolNominal(int n) const
{
    if (n < 0 || n >= kToleranceSlots)
        return 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    return table[n].nominal;
}

// A signed departure from the nominal: the upper limit is nominal + plus.
double ent_tp::GetTolPlus(int n) const
{
    if (n < 0 || n >= kToleranceSlots)
        return 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    return table[n].plus;
}

// Also signed, normally negative. The lower limit is nominal + minus, so subtracting it would land
// on the wrong side.
double ent_tp::GetTolMinus(int n) const
{
    if (n < 0 || n >= kToleranceSlots)
        return 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    return table[n].minus;
}

bool ent_tp::HasTolerance(int n) const
{
    return n >= 0 && HasTolFlag(n);
}

// A tolerance that is present but switched off gives false here, yet its nominal can still be read
// through GetTolNominal.
bool ent_tp::HasTolFlag(int n) const
{
    if (n < 0 || n >= kToleranceSlots)
        return false;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    return table[n].flag != 0.0;
}

// Slot 9 is read like any other, so 0 is returned only by what the table holds there.
double ent_tp::GetGdtNominal() const
{
    return GetTolNominal(9);
}

std::string ent_tp::FormatTolNominal(int n) const
{
    const double v = GetTolNominal(n);
    if (m_formatFlags.IsBitSet(formatbit::kDms) && IsAngleSlot(n))
        return FormatDms(v);
    return Format("%5.*lf", g_globalData.Display().Precision(), v);
}

// No plus sign is forced in the format, so a positive limit prints bare.
std::string ent_tp::FormatTolPlus(int n) const
{
    const double v = GetTolPlus(n);
    if (m_formatFlags.IsBitSet(formatbit::kDms) && IsAngleSlot(n))
        return FormatDms(v);
    return Format("%5.*lf", g_globalData.Display().Precision(), v);
}

std::string ent_tp::FormatTolMinus(int n) const
{
    const double v = GetTolMinus(n);
    if (m_formatFlags.IsBitSet(formatbit::kDms) && IsAngleSlot(n))
        return FormatDms(v);
    return Format("%5.*lf", g_globalData.Display().Precision(), v);
}

// Twice the distance between nominal and actual, because the zone is a diameter. Deviations of
// -0.003 and 0.004 give a root of 0.005 and a position of 0.01. Kinds without a true position and
// plane codes without axes give 0.
double ent_tp::GetTruePosition() const
{
    int axes[3] = {0, 0, 0};
    const int count = PositionAxes(m_planeCode, axes, true);
    if (!KindUses(m_kind, kinduse::kTruePosition))
        return 0.0;
    if (count == 0)
        return 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    double sum = 0.0;
    if (m_formatFlags.IsBitSet(formatbit::kPolar)) {
        // Polar nominal: only the two in-plane deviations.
        const double e = table[13].nominal;
        const double w = table[16].nominal / kDegreesPerRadian;
        // A radius of 2 at 90 degrees becomes (0, 2). The actual values compared with it are read
        // without the report offset.
        const double nominal[2] = {e * std::cos(w), e * std::sin(w)};
        for (int i = 0; i < 2; ++i) {
            const double d = nominal[i] - GetCharacteristicValue(axes[i], false, true);
            sum += d * d;
        }
    } else {
        const bool rounded = g_optionFlags.IsBitSet(optionbit::kGdtReducedPrecision);
        for (int i = 0; i < count; ++i) {
            // The table's nominal includes the report offset; so must the actual.
            const double nominal = table[axes[i]].nominal;
            const double actual = GetCharacteristicValue(axes[i], true, true);
            // Rounding both sides makes the result agree with the printed figures: 1.0004 against
            // 1.0 at three decimals counts as no deviation.
            const double d = rounded ? Rounded(nominal) - Rounded(actual) : nominal - actual;
            sum += d * d;
        }
    }
    // The sum is built from raw inches, so the unit scale is applied once, here.
    return 2.0 * std::sqrt(sum) * GetUnitScale();
}

std::string ent_tp::FormatTruePosition() const
{
    return Format("%5.*lf", g_globalData.Display().Precision(), GetTruePosition());
}

double ent_tp::GetTruePositionAngle() const
{
    int axes[3] = {0, 0, 0};
    if (PositionAxes(m_planeCode, axes, false) == 0 || !KindUses(m_kind, kinduse::kPositionAngle))
        return 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    double nominal[2] = {table[axes[0]].nominal, table[axes[1]].nominal};
    if (m_formatFlags.IsBitSet(formatbit::kPolar)) {
        const double e = table[13].nominal;
        const double w = table[16].nominal / kDegreesPerRadian;
        nominal[0] = e * std::cos(w);
        nominal[1] = e * std::sin(w);
    }
    // Cartesian nominals include the report offset, polar ones are taken without it.
    const bool withOffset = !m_formatFlags.IsBitSet(formatbit::kPolar);
    const double d0 = nominal[0] - GetCharacteristicValue(axes[0], withOffset, true);
    const double d1 = nominal[1] - GetCharacteristicValue(axes[1], withOffset, true);
    const double angle = VecAngleDeg2D(d0, d1);
    // Choosing the sign of the half turn by the sign of the angle keeps the result within -180 to
    // 180. An angle of exactly 0 returns 180.
    return angle > 0.0 ? angle - 180.0 : angle + 180.0;
}

std::string ent_tp::FormatTruePositionAngle() const
{
    const double angle = GetTruePositionAngle();
    return m_formatFlags.IsBitSet(formatbit::kDms) ? FormatDms(angle)
                                                     : Format("%5.*lf", g_globalData.Display().Precision(), angle);
}

// Grows the position tolerance by how far the size has departed from its material limit. The
// position tolerance itself and a datum value of the PCS are added on request, also when the bonus
// is 0.
double ent_tp::GetBonusTolerance(bool addPositionTolerance, int group) const
{
    const char mode = SizeModeOf(*this);
    // The actual must be in the same form as the nominal in slot 3, a radius for radius modes and
    // a diameter otherwise.
    const double actual = IsRadiusForm(mode) ? GetCharacteristicValue(charindex::kRadius, false, true)
                                             : GetCharacteristicValue(charindex::kDiameter, false, true);
    double bonus = 0.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    // Without a size tolerance there is no material condition to depart from: a bonus
    // against an empty nominal would be the whole size.
    const bool sized = table[3].flag != 0.0;
    if (sized && (m_kind == Kind::Circle || m_kind == Kind::Cylinder || m_kind == Kind::Cone
                  || m_kind == Kind::ThreadLocation)) {
        const double upper = table[3].nominal + table[3].plus;
        // The minus value carries its own sign and is added, so 1.0 with -0.002 gives 0.998.
        const double lower = table[3].nominal + table[3].minus;
        const bool inside = mode == '2' || mode == '4';
        // For limits 0.998 and 1.002 and an actual of 0.999, maximum material gives an inside size
        // 0.001 and an outside size 0.003; least material swaps the two. If both flags are set,
        // least material wins.
        if (m_formatFlags.IsBitSet(formatbit::kLmc))
            bonus = inside ? upper - actual : actual - lower;
        else if (m_formatFlags.IsBitSet(formatbit::kMmc))
            bonus = inside ? actual - lower : upper - actual;
        // The position zone is diametral: a departure in radius counts twice.
        if (IsRadiusForm(mode))
            bonus *= 2.0;
    }
    // A size beyond its material limit would give a negative bonus and shrink the position
    // tolerance, so it counts as none.
    if (bonus < 0.0)
        bonus = 0.0;
    if (addPositionTolerance)
        bonus += table[8].nominal;
    // The range check protects the PCS table from a number that is no valid entry.
    if (group != 0 && m_pcsNumber >= 0 && m_pcsNumber < kPcsTableSize)
        bonus += Pcs().Entry(m_pcsNumber).m_datumValues[2];
    return bonus;
}

// Returns the size in the form of the size mode, so a radius mode yields the radius despite the
// name. Kinds without a size return 0 before the mode is read.
double ent_tp::GetDiameter(bool raw) const
{
    double radius = 0.0;
    switch (KindOf()) {
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation:
        radius = m_geometry.circle.radius;
        break;
    case FeatureKind::kCylinder:
        radius = m_geometry.cylinder.radius;
        break;
    case FeatureKind::kSphere:
        radius = m_geometry.sphere.radius;
        break;
    case FeatureKind::kCone:
        // A cone's radius changes along its axis, so it is taken at offset 0.
        radius = ConeRadiusAtOffset(m_geometry.cone, 0.0, PcsOf(*this));
        break;
    case FeatureKind::kPoint: case FeatureKind::kLine: case FeatureKind::kPlane: case FeatureKind::kAngle:
    case FeatureKind::kDistance: case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kIntersect4: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        return 0.0;
    }
    const double size = IsRadiusForm(SizeModeOf(*this)) ? radius : 2.0 * radius;
    return raw ? size : size * GetUnitScale();
}

std::string ent_tp::FormatDiameter() const
{
    return Format("%5.*lf", g_globalData.Display().Precision(), GetDiameter(false));
}

// Measures the first hit against the nominal point and vector, with 273 giving the distance across
// the vector and any other number the deviation along it. The nominal point and the vector are
// brought into machine coordinates first, where the hit is used. The result is in stored units.
double ent_tp::GetVectorPointDeviation(int which) const
{
    // Without a hit there is nothing to measure, and -1.0 is returned as a marker rather than a
    // deviation.
    if (!m_hitList || m_hitList->IsEmpty())
        return -1.0;
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*this, table, false);
    const short pcs = PcsOf(*this);
    const double nominalPcs[3] = {table[0].nominal, table[1].nominal, table[2].nominal};
    double n[3];
    PcsToMachine(n, nominalPcs, pcs, true);
    double v[3] = {GetCharacteristicValue(charindex::kVectorI, false, true),
                   GetCharacteristicValue(charindex::kVectorJ, false, true),
                   GetCharacteristicValue(charindex::kVectorK, false, true)};
    VecNormalize(v, v, 3);
    // The vector is converted with the last argument false, unlike the nominal point above,
    // because a direction must not be shifted by the PCS origin.
    PcsToMachine(v, v, pcs, false);
    // Only the head of the list is used, and an element of another type gives the same -1.0 as an
    // empty list.
    const auto* first = dynamic_cast<const hit_tp*>(m_hitList->GetHead());
    if (!first)
        return -1.0;
    const double* h = first->m_position;
    // Done on the uncorrected hit, because moving it along v by the tip radius leaves its distance
    // from a line along v unchanged.
    if (which == 273)
        return PointLineDistance(h, n, v);
    double c[3];
    // Steps back from the hit along the vector by the current tip radius, so c = h - r * v.
    VecLinComb(c, 1.0, h, -g_stylusDb.GetCurrentTipRadius(), v, 3);
    // With this code the sign is actual minus nominal along v: a hit 0.02 beyond the nominal gives
    // 0.02. The other path gives nominal minus actual, so the same hit on a +Z vector gives -0.02.
    if (m_directionCode == '1') {
        double d[3];
        VecSub(d, c, n, 3);
        return VecDot(d, v, 3);
    }
    // The deviation is read on one axis only, the one where the vector has its largest component.
    const short i = VecMaxAbsIndex(v, 3);
    double nPcs[3], cPcs[3];
    MachineToPcs(nPcs, n, pcs, true);
    MachineToPcs(cPcs, c, pcs, true);
    return nPcs[i] - cPcs[i];
}
