// Geometric questions asked of one feature record: planes and axes it works in, where it
// cuts a PCS axis, its reference point, the 2-D form of a line, and the completions of
// the four-point intersection and slot features from their hits.
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/creation_code.h"

#include "model/angle_math.h"
#include "model/characteristic_index.h"
#include "model/cone_services.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/line_plane.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"

#include <cmath>

namespace {

// Absolute tolerance used both for PCS coordinates and for the components of a normalised
// direction, so it does not scale with the size of the part.
constexpr double kClose = 1e-7;
constexpr double kHalfPi = 1.5707963267948966;

// The terminator ends the loop before it can be compared, so a zero code belongs to no set, the
// empty one included.
bool IsOneOf(char c, const char* set)
{
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// The n-th hit (0-based) of the record, or null.
const hit_tp* HitAt(const ent_tp& feature, int n)
{
    // Null covers a record without a list, an index past the end and a list entry that is not a
    // hit_tp. Callers that dereference the result check HitCount first.
    if (!feature.m_hitList)
        return nullptr;
    const POSITION pos = feature.m_hitList->FindIndex(n);
    return pos ? dynamic_cast<const hit_tp*>(feature.m_hitList->GetAt(pos)) : nullptr;
}

int HitCount(const ent_tp& feature)
{
    return feature.m_hitList ? feature.m_hitList->GetCount() : 0;
}

// Narrows the stored number to the short that the transform calls are given here.
short PcsOf(const ent_tp& feature)
{
    return static_cast<short>(feature.m_pcsNumber);
}

// Moves a ball-centre hit onto the surface by the active tip's radius, in the current
// PCS. The slot and web command is no radial point command, so no point kind is passed.
void CompensateHit(double* point, char approachCode)
{
    // Works in place on the caller's array. The tip and the PCS are read from the globals at the
    // moment of the call, so both have to be selected beforehand.
    g_stylusDb.CompensateTipRadius(point, Pcs().Current(), g_stylusDb.GetCurrentTipNumber(), approachCode, 0);
}

} // namespace

// Folds digit and letter spellings into one code: '2' and 'A' give 'A' (axes 0 and 1), '6' and 'B'
// give 'B' (1 and 2), '4' and 'C' give 'C' (0 and 2), '5' and 'D' give '5'. Other codes, zero
// among them, come back unchanged, so callers must be ready for values outside these four.
char ent_tp::GetProjectionPlane() const
{
    switch (m_planeCode) {
    case '2':
    case 'A':
        return 'A';
    case '4':
    case 'C':
        return 'C';
    case '6':
    case 'B':
        return 'B';
    case '5':
    case 'D':
        return '5';
    default:
        return m_planeCode;
    }
}

// Zero is returned for a kind without the flag, but also for a flagged kind whose stored code is
// zero; the two cases look alike to the caller.
char ent_tp::GetPlaneCodeOfKind() const
{
    return KindUses(m_kind, kinduse::kOwnPlaneCode) ? m_planeCode : 0;
}

// On false the caller's code keeps its old value, so the result must be tested before the code is
// used.
bool ent_tp::GetPointAxisCode(char& code) const
{
    if (m_kind != Kind::Point || !IsOneOf(m_planeCode, "24689"))
        return false;
    code = m_planeCode;
    return true;
}

// Tests the raw code, not the folded one: 'D' passes while 'A', 'B' and 'C' do not.
bool ent_tp::HasAxisCode() const
{
    return m_planeCode != 0 && IsOneOf(m_planeCode, "1245689D");
}

// Some kinds are spatial whatever their plane code; others become so through '5' or 'D', which
// GetProjectionPlane folds together.
bool ent_tp::IsSpatialFeature() const
{
    if (KindUses(m_kind, kinduse::kSpatial))
        return true;
    return KindUses(m_kind, kinduse::kSpatialIn3d) && GetProjectionPlane() == '5';
}

// The raw code is tested here as well, so '2', '4' and '6' are refused although GetProjectionPlane
// would turn them into letters that are in this set.
bool ent_tp::IsPlanarDistance() const
{
    return m_kind == Kind::Distance && m_planeCode != 0 && IsOneOf(m_planeCode, "5ABCD");
}

// The argument matters to program steps alone. Other kinds need both the measurable flag and one
// of three creation codes.
bool ent_tp::IsMeasuredEntry(bool includeProgramEntries) const
{
    if (m_kind == Kind::ProgramStep) {
        // The step table is searched by sub-id; an id it does not hold gives a null step, which
        // counts as not measured.
        const StepInfo* step = FindStep(m_geometry.step.subId);
        return includeProgramEntries && step && step->measuredEntry;
    }
    return KindUses(m_kind, kinduse::kMeasurable) &&
           (CreationOf(*this) == CreationCode::kMeasured || CreationOf(*this) == CreationCode::kRecalled ||
            CreationOf(*this) == CreationCode::kSlot);
}

void ent_tp::GetFixedAxes(bool& x, bool& y, bool& z) const
{
    // Cleared first because the branches below assign nothing for kinds that fix no axis.
    x = y = z = false;
    const char code = m_planeCode;
    auto in = [code](const char* set) { return code != 0 && IsOneOf(code, set); };
    switch (KindOf()) {
    case FeatureKind::kPoint:
        // Each string lists the codes that fix that axis, so a code is read down the three lines:
        // '2' occurs only under z, 'A' under x and y, '5' and 'D' under all three. A new code has
        // to be added to each axis it fixes.
        x = in("34567ACD");
        y = in("13579ABD");
        z = in("258BCD");
        break;
    case FeatureKind::kLine:
        // A line created from the PCS origin fixes the two axes of its projection plane. Other
        // lines fix at most one, chosen by the direction code.
        if (CreationOf(*this) == CreationCode::kPcsOrigin) {
            const char p = GetProjectionPlane();
            x = p == 'A' || p == 'C';
            y = p == 'A' || p == 'B';
            z = p == 'B' || p == 'C';
        } else {
            x = m_directionCode == '6';
            y = m_directionCode == '9';
            z = m_directionCode == '8';
        }
        break;
    case FeatureKind::kCircle:
    case FeatureKind::kCylinder:
    case FeatureKind::kCone:
    case FeatureKind::kThreadLocation:
        // For these kinds '2' means the two in-plane axes x and y, whereas for a point the same
        // code fixes z. '5' and '9' fix all three.
        x = in("2459");
        y = in("2569");
        z = in("4569");
        break;
    case FeatureKind::kPlane: {
        double n[3];
        MachineToPcsVector(n, m_geometry.plane.normal, PcsOf(*this));
        // The largest component by magnitude decides, so a normal of (0, -1, 0) fixes y just as
        // (0, 1, 0) does.
        const short k = VecMaxAbsIndex(n, 3);
        x = k == 0;
        y = k == 1;
        z = k == 2;
        break;
    }
    case FeatureKind::kSphere:
        x = y = z = true;
        break;
    case FeatureKind::kIntersect4:
        if (CreationOf(*this) == CreationCode::kIntersect4) {
            x = in("24");
            y = in("26");
            z = in("46");
        } else if (CreationOf(*this) == CreationCode::kOvalSlot) {
            const char p = GetProjectionPlane();
            x = p == 'A' || p == 'C';
            y = p == 'A' || p == 'B';
            z = p == 'B' || p == 'C';
        } else {
            // The remaining slots are judged by their first approach code alone; a code that
            // selects neither x nor y falls through to z.
            const char first = m_geometry.slot.approach1;
            x = first == '4' || first == '6';
            y = first == '1' || first == '9';
            z = !x && !y;
        }
        break;
    // These kinds keep the three false values set at the top.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
}

// Cuts one axis of the given PCS with the feature's plane and returns the crossing's coordinate
// along that axis. With axis -1 it takes the axis nearest the normal: a normal of (1, 0, 0.1)
// selects axis 0, while passing 2 forces Z.
double ent_tp::GetValueInPcs(short pcs, bool addOffset, bool displayUnits, int axis) const
{
    // The number indexes the PCS table below, so it must be in range before Entry is reached.
    KX_ASSERT(pcs >= 0 && pcs < kPcsTableSize, return 0.0);
    double n[3];
    MachineToPcsVector(n, m_geometry.plane.normal, pcs);
    int k = VecMaxAbsIndex(n, 3);
    if (axis != -1)
        k = axis;
    KX_ASSERT(k >= 0 && k <= 2, return 0.0);
    // The axis line of the PCS; PCS 0 is the machine itself, whatever its entry holds.
    double origin[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
    // Only two points on the line are needed, so a unit step along the axis is enough; the
    // crossing may lie far beyond it.
    end[k] = 1.0;
    if (pcs != 0) {
        const view_tp& entry = Pcs().Entry(pcs);
        VecCopy(origin, entry.m_origin, 3);
        VecAdd(end, entry.m_origin, entry.m_axes[k], 3);
    }
    double hit[3];
    char planeCode = 0;
    double value = 0.0;
    // A non-zero result means there is no usable crossing, for instance when the axis runs
    // parallel to the plane. The value then stays 0, and the offset below is still added to it.
    if (LinePlaneIntersectFeature(hit, planeCode, origin, end, *this) == 0) {
        double inPcs[3];
        MachineToPcs(inPcs, hit, pcs, true);
        value = inPcs[k];
    }
    // The offset is selected by the direction code and not by k, so forcing another axis does not
    // change which offset is added. An unlisted code adds none.
    if (addOffset) {
        if (m_directionCode == '4' || m_directionCode == '6')
            value += m_reportOffsets[0];
        else if (m_directionCode == '1' || m_directionCode == '9')
            value += m_reportOffsets[1];
        else if (m_directionCode == '2' || m_directionCode == '8')
            value += m_reportOffsets[2];
    }
    // Scaling comes last so that the offset is converted too: (3 + 0.5) * 25.4 gives 88.9.
    return displayUnits ? value * GetUnitScale() : value;
}

// Positions kept in machine coordinates are copied as they are, while m_location is held in the
// feature's own PCS and has to be converted. The pcs argument plays a part for planes only.
void ent_tp::GetMachineReferencePoint(double* point, short pcs) const
{
    switch (KindOf()) {
    case FeatureKind::kPoint:
        if (CreationOf(*this) == CreationCode::kVectorPoint)
            PcsToMachine(point, m_location, PcsOf(*this), true);
        else
            VecCopy(point, m_geometry.point.position, 3);
        break;
    case FeatureKind::kLine:
        VecCopy(point, m_geometry.line.start, 3);
        break;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation:
        VecCopy(point, m_geometry.circle.centre, 3);
        break;
    case FeatureKind::kSphere:
        VecCopy(point, m_geometry.sphere.centre, 3);
        break;
    case FeatureKind::kIntersect4:
        VecCopy(point, m_geometry.slot.point, 3);
        break;
    case FeatureKind::kCylinder:
        PcsToMachine(point, m_location, PcsOf(*this), true);
        break;
    case FeatureKind::kCone:
        // Form code 3 takes the point from ConeApex instead of the stored location.
        if (m_geometry.cone.formCode == 3)
            ConeApex(point, m_geometry.cone);
        else
            PcsToMachine(point, m_location, PcsOf(*this), true);
        break;
    case FeatureKind::kPlane: {
        double n[3];
        MachineToPcsVector(n, m_geometry.plane.normal, pcs);
        const short k = VecMaxAbsIndex(n, 3);
        double a[3] = {0.0, 0.0, 0.0};
        double b[3] = {0.0, 0.0, 0.0};
        b[k] = 100.0;
        MachineToPcsVector(a, a, pcs);
        MachineToPcsVector(b, b, pcs);
        char planeCode = 0;
        (void)LinePlaneIntersectFeature(point, planeCode, a, b, *this);
        break;
    }
    // Nothing is written for these kinds, so the caller's point keeps whatever it held.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
}

// Names the coordinate plane most nearly perpendicular to the normal: axis 0 gives '6', axis 1 '4'
// and axis 2 '2'. The sign of the normal has no influence.
char ent_tp::GetNormalPlaneCode() const
{
    double n[3];
    MachineToPcsVector(n, m_geometry.plane.normal, PcsOf(*this));
    VecNormalize(n, n, 3);
    switch (VecMaxAbsIndex(n, 3)) {
    case 0:
        return '6';
    case 1:
        return '4';
    default:
        return '2';
    }
}

// Direction alone is not enough: the plane must also pass through the origin of the feature's PCS,
// so z = 1 is refused and z = 0 accepted.
bool ent_tp::IsAxisAligned() const
{
    double p[3], n[3];
    MachineToPcs(p, m_geometry.plane.point, PcsOf(*this), true);
    MachineToPcsVector(n, m_geometry.plane.normal, PcsOf(*this));
    VecNormalize(n, n, 3);
    // For a unit normal, length minus |n[i]| is one minus the cosine of the tilt, so 1e-7 lets
    // through a tilt of about 4.5e-4 radians.
    const double length = VecNorm(n, 3);
    for (int i = 0; i < 3; ++i) {
        if (length == 0.0) {
            if (std::fabs(p[i]) < kClose)
                return true;
        } else if (length - std::fabs(n[i]) < kClose && std::fabs(p[i]) < kClose) {
            // A coordinate plane of the PCS: the normal along axis i through p[i] = 0.
            return true;
        }
    }
    return false;
}

// Without the size, s is 0 and plus makes no difference. For a value of 2 and a radius of 0.25 the
// two edges are 2.25 and 1.75.
double ent_tp::GetEdgeValue(int index, bool withSize, bool plus) const
{
    const double v = GetCharacteristicValue(index, false, true);
    const double s = withSize ? GetCharacteristicValue(charindex::kRadius, false, true) : 0.0;
    return plus ? v + s : v - s;
}

// Reduces a line to its crossing with an axis or coordinate plane, an axis index and an angle in
// radians, all in the feature's PCS. For a planar line, axisIndex names the axis on which the
// intercept lies. Kinds other than line, cylinder and cone return the zeros set first.
void ent_tp::GetProjectedLine(double* point, short& axisIndex, double& angle, bool forceAxis, int axis) const
{
    VecZero(point, 3);
    axisIndex = 0;
    angle = 0.0;
    const short pcs = PcsOf(*this);
    if (m_kind == Kind::Line) {
        double p0[3], p1[3], d[3];
        MachineToPcs(p0, m_geometry.line.start, pcs, true);
        MachineToPcs(p1, m_geometry.line.end, pcs, true);
        VecSub(d, p1, p0, 3);
        // Abscissa a and ordinate o of the projection plane.
        int a = -1, o = -1;
        switch (GetProjectionPlane()) {
        case 'A':
            a = 0, o = 1;
            break;
        case 'B':
            a = 1, o = 2;
            break;
        case 'C':
            a = 0, o = 2;
            break;
        default:
            break;
        }
        if (a >= 0) {
            // Tested before the vertical case, so a line whose two ends coincide counts as
            // horizontal. The two tests together keep the slope below from dividing by a vanishing
            // d[a]. Both special cases give the same angle whichever way the line runs.
            if (std::fabs(d[o]) < kClose) {
                point[o] = p0[o];
                axisIndex = static_cast<short>(o);
            } else if (std::fabs(d[a]) < kClose) {
                point[a] = p0[a];
                axisIndex = static_cast<short>(a);
                angle = kHalfPi;
            } else {
                const double m = d[o] / d[a];
                const double b = p0[o] - m * p0[a];
                // Shallow lines report the intercept on the ordinate axis, steep ones that on the
                // abscissa, which keeps the intercept from running far away. From (1, 0) to (2,
                // 4), m is 4 and b is -4, so the abscissa intercept is 1.
                if (std::fabs(m) <= 1.0) {
                    point[o] = b;
                    axisIndex = static_cast<short>(o);
                } else {
                    point[a] = -b / m;
                    axisIndex = static_cast<short>(a);
                }
                // The direction angle: against the abscissa when the line runs backwards.
                angle = std::atan(m) - (d[a] <= 0.0 ? kPi : 0.0);
            }
            return;
        }
        // A 3-D line: where it meets the coordinate plane normal to its main direction.
        axisIndex = VecMaxAbsIndex(d, 3);
        const double origin[3] = {0.0, 0.0, 0.0};
        double normal[3] = {0.0, 0.0, 0.0};
        normal[axisIndex] = 1.0;
        (void)IntersectLinePlane(point, p0, p1, origin, normal);
        const double dx = d[0], dy = d[1], dz = d[2];
        // The divisor is the largest component, so the ratio stays within -1 to 1. The numerator
        // is the larger of the other two components; for d = (4, 2, 1) the angle is atan(2 / 4).
        switch (axisIndex) {
        case 0:
            angle = std::fabs(dy) >= std::fabs(dz) ? std::atan(dy / dx) : std::atan(dz / dx);
            break;
        case 1:
            angle = std::fabs(dx) >= std::fabs(dz) ? std::atan(dx / dy) + kHalfPi : std::atan(dz / dy);
            break;
        default:
            angle = std::fabs(dx) >= std::fabs(dy) ? std::atan(dx / dz) + kHalfPi : std::atan(dy / dz) + kHalfPi;
            break;
        }
        return;
    }
    // The angle stays 0 in this branch; only the crossing point and its axis index are worked out.
    if (m_kind == Kind::Cylinder || m_kind == Kind::Cone) {
        const double* first = m_kind == Kind::Cylinder ? m_geometry.cylinder.axisPoint1 : m_geometry.cone.axisPoint1;
        const double* second = m_kind == Kind::Cylinder ? m_geometry.cylinder.axisPoint2 : m_geometry.cone.axisPoint2;
        double p0[3], p1[3], d[3];
        MachineToPcs(p0, first, pcs, true);
        MachineToPcs(p1, second, pcs, true);
        VecSub(d, p1, p0, 3);
        int normalAxis = VecMaxAbsIndex(d, 3);
        // A cone can be cut with a plane of the caller's choice: axis 0 selects z = 0, axis 1
        // selects x = 0 and anything else y = 0. A cylinder ignores the request.
        if (m_kind == Kind::Cone && forceAxis)
            normalAxis = axis == 0 ? 2 : axis == 1 ? 0 : 1;
        const double origin[3] = {0.0, 0.0, 0.0};
        double normal[3] = {0.0, 0.0, 0.0};
        normal[normalAxis] = 1.0;
        (void)IntersectLinePlane(point, p0, p1, origin, normal);
        // Here the index refers to the crossing point, not to the direction of the axis: a
        // crossing at (2, 3, 0) gives 1.
        axisIndex = VecMaxAbsIndex(point, 3);
    }
}

// Angle in degrees between the line through hits 0 and 1 and the line through hits 2 and 3. Fewer
// than four hits give 0, which callers cannot tell from parallel lines.
double ent_tp::GetHitLinesAngle() const
{
    if (HitCount(*this) < 4)
        return 0.0;
    const int normalAxis = m_planeCode == '4' ? 1 : m_planeCode == '6' ? 0 : 2;
    double h[4][3];
    for (int i = 0; i < 4; ++i) {
        MachineToPcs(h[i], HitAt(*this, i)->m_position, PcsOf(*this), true);
        // The hits are flattened into the working plane, so differences in probing depth do not
        // tilt the lines. Code '9' keeps all three coordinates.
        if (m_planeCode != '9')
            h[i][normalAxis] = 0.0;
    }
    double u[3], v[3];
    VecSub(u, h[1], h[0], 3);
    VecSub(v, h[3], h[2], 3);
    VecNormalize(u, u, 3);
    VecNormalize(v, v, 3);
    // For flattened hits the smallest component is already 0 and this changes nothing; it has an
    // effect for code '9'.
    u[VecMinAbsIndex(u, 3)] = 0.0;
    v[VecMinAbsIndex(v, 3)] = 0.0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    double a = std::acos(std::fmax(-1.0, std::fmin(1.0, VecDot(u, v, 3))));
    double c[3];
    VecCross(c, u, v, 3);
    const short i = VecMaxAbsIndex(c, 3);
    // The cross product supplies the sense of rotation that acos loses. A line at -45 degrees to
    // the first gets -45 here and 135 after the addition below.
    if (i != 1 && c[i] < 0.0)
        a = -a;
    if (a < 0.0)
        a += kPi;
    WrapAngle(-kPi, kPi, a);
    return a * kDegreesPerRadian;
}

// Hits 0 and 1 give the first line, hits 2 and 3 the second. The record is written only once a
// crossing has been found, so a false return leaves it as it was.
bool ent_tp::ComputeFourPointIntersect(char firstApproach, char secondApproach)
{
    if (HitCount(*this) < 4)
        return false;
    const short pcs = PcsOf(*this);
    // The default is the XY plane; first and second are the two in-plane axes, and normalAxis is
    // the one dropped.
    int normalAxis = 2, first = 0, second = 1;
    if (m_planeCode == '4') {
        normalAxis = 1, first = 0, second = 2;
    } else if (m_planeCode == '6') {
        normalAxis = 0, first = 1, second = 2;
    }
    const double radius = g_stylusDb.GetCurrentTipRadius();
    GeomLine lines[2];
    const char codes[2] = {firstApproach, secondApproach};
    for (int l = 0; l < 2; ++l) {
        double p[3], q[3];
        MachineToPcs(p, HitAt(*this, 2 * l)->m_position, pcs, true);
        MachineToPcs(q, HitAt(*this, 2 * l + 1)->m_position, pcs, true);
        if (m_planeCode != '9')
            p[normalAxis] = q[normalAxis] = 0.0;
        // Shift the hit line by the tip radius towards the surface, in the hits' plane.
        double a[3], t[3], w[3], s[3];
        StylusDb::GetApproachVector(a, codes[l]);
        VecSub(t, q, p, 3);
        // The double cross product keeps the part of the approach vector that is perpendicular to
        // the hit line. With t = (2, 0, 0) and a = (0, -1, 0), w is (0, 0, 2) and s is (0, -4, 0),
        // which normalises back to a.
        VecCross(w, a, t, 3);
        VecCross(s, t, w, 3);
        VecNormalize(s, s, 3);
        VecScale(s, radius, s, 3);
        VecAdd(p, p, s, 3);
        VecAdd(q, q, s, 3);
        PcsToMachine(lines[l].p0, p, pcs, true);
        PcsToMachine(lines[l].p1, q, pcs, true);
        lines[l].planeCode = m_planeCode;
    }
    double a[3], b[3];
    // Parallel lines end here, before any member has been touched.
    if (LineLineClosestPoint(a, b, lines[0], lines[1]) != 0)
        return false;
    double aPcs[3], bPcs[3];
    MachineToPcs(aPcs, a, pcs, true);
    MachineToPcs(bPcs, b, pcs, true);
    double r[3] = {0.0, 0.0, 0.0};
    // One coordinate comes from the closest point on each line; where the lines really meet, both
    // points agree. The normal coordinate is set to 0, so the result lies in the coordinate plane
    // of the PCS whatever the height of the hits.
    r[first] = aPcs[first];
    r[second] = bPcs[second];
    r[normalAxis] = 0.0;
    // The same point is stored twice, in PCS coordinates here and in machine coordinates in
    // slot.point; the two have to be changed together.
    VecCopy(m_location, r, 3);
    PcsToMachine(m_geometry.slot.point, r, pcs, true);
    m_geometry.slot.approach1 = firstApproach;
    m_geometry.slot.approach2 = secondApproach;
    return true;
}

// Uses the first two hits and ignores later ones. With fewer than two it returns before changing
// the hits or the record.
bool ent_tp::ComputeSlotFromHits(char firstApproach, char secondApproach)
{
    if (HitCount(*this) < 2)
        return false;
    auto* hit1 = const_cast<hit_tp*>(HitAt(*this, 0));
    auto* hit2 = const_cast<hit_tp*>(HitAt(*this, 1));
    // The approach codes are written into the hits themselves, which is why the const returned by
    // HitAt is cast away.
    hit1->m_approachCode = firstApproach;
    hit2->m_approachCode = secondApproach;
    double a[3], b[3];
    // Compensation runs on copies, so the hits keep their measured centres and a second call does
    // not shift them twice.
    VecCopy(a, hit1->m_position, 3);
    VecCopy(b, hit2->m_position, 3);
    CompensateHit(a, hit1->m_approachCode);
    CompensateHit(b, hit2->m_approachCode);
    const short pcs = PcsOf(*this);
    double aPcs[3], bPcs[3];
    MachineToPcs(aPcs, a, pcs, true);
    MachineToPcs(bPcs, b, pcs, true);
    // The span is first minus second in PCS axes, so its sign depends on probing order: hits at x
    // = 1 and x = 5 give -4.
    VecSub(m_geometry.slot.span, aPcs, bPcs, 3);
    double m[3];
    VecLinComb(m, 0.5, a, 0.5, b, 3);
    VecCopy(m_geometry.slot.point, m, 3);
    MachineToPcs(m_location, m, pcs, true);
    return true;
}

// Points are matched by letter and other kinds by digit; -1 means no polar offset applies. Folding
// the codes first would be wrong for points, since '2' on a point fixes z alone and must give -1.
int ent_tp::GetPolarOffsetIndex() const
{
    const char code = m_planeCode;
    if (m_kind == Kind::Point)
        return code == 'A' ? 6 : code == 'B' ? 7 : code == 'C' ? 8 : -1;
    return code == '2' ? 6 : code == '6' ? 7 : code == '4' ? 8 : -1;
}
