/*
 * Measures how far a feature's hits or its axis stray from a reference line, plane, centre or
 * axis, and returns the width of that zone. An evaluator first turns unusable input away with
 * kNoResult, then builds a unit reference, and most feed one distance per hit into Extremes and
 * return its Spread. Line and circle work is done in PCS coordinates with one coordinate zeroed,
 * while plane and cylinder work stays in machine coordinates. Perpendicularity and parallelism
 * share OrientationZone, which dispatches on the feature's kind, and OrientationReference, which
 * supplies the reference. Axis angularity and axis orientation use the axis vector alone and read
 * no hits.
 */
#include "tolerance/gdt/form_evaluation.h"

#include "geometry/fit/hit_points.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/globals.h"
#include "model/pcs_transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr double kDegreesToRadians = 0.01745329251994329;
// Compared with references that are not yet normalised, so the lengths of the geometry vectors
// count as well as the angle between them.
constexpr double kMinimumReference = 1e-7;
// Stands in for a hit extent of exactly zero area, so that scaling to length x width does not
// divide by zero.
constexpr double kAreaFloor = 1e-7;

// Largest and smallest of a stream of values; the spread is their distance.
struct Extremes {
    // The start values are reversed so that the first Add replaces both. Without an Add the spread
    // overflows to infinity, which is why callers reject empty hit lists first. A NaN value
    // changes neither bound, because std::max and std::min keep their first argument when the
    // comparison is false.
    double maximum = -DBL_MAX;
    double minimum = DBL_MAX;
    void Add(double v)
    {
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    }
    [[nodiscard]] double Spread() const { return std::fabs(maximum - minimum); }
};

// Has to hold before a PCS number is used for a table lookup.
bool ValidPcs(int pcs) { return pcs >= 0 && pcs < kPcsTableSize; }

// The final true marks the vector as a point; ToPcsDirection passes false, because a difference of
// two points must not take up the PCS origin.
Vec3 ToPcsPoint(Vec3 p, short pcs)
{
    double in[3], out[3];
    p.ToArray(in);
    MachineToPcs(out, in, pcs, true);
    return Vec3::FromArray(out);
}

Vec3 ToPcsDirection(Vec3 d, short pcs)
{
    double in[3], out[3];
    d.ToArray(in);
    MachineToPcs(out, in, pcs, false);
    return Vec3::FromArray(out);
}

Vec3 FromPcs(Vec3 v, short pcs, bool isPoint)
{
    double in[3], out[3];
    v.ToArray(in);
    PcsToMachine(out, in, pcs, isPoint);
    return Vec3::FromArray(out);
}

short PcsOf(const ent_tp& f) { return static_cast<short>(f.m_pcsNumber); }

std::vector<Vec3> MachineHits(const ent_tp& f) { return HitPoints(f.m_hitList, 0); }

// The PCS coordinate a projection plane drops: Z for XY, Y for ZX, X for YZ.
int DroppedAxis(char code, bool withLetters, int otherwise)
{
    // Letter codes count only when withLetters is set. The otherwise value lets the caller choose
    // the fallback: line evaluations pass 0 and drop X, while circularity and concentricity pass
    // -1, meaning that no axis is dropped.
    switch (code) {
    case '2': return 2;
    case '4': return 1;
    case '6': return 0;
    case 'A': return withLetters ? 2 : otherwise;
    case 'C': return withLetters ? 1 : otherwise;
    case 'B': return withLetters ? 0 : otherwise;
    default: return otherwise;
    }
}

// Distance of q from the line through the origin along unit d, negative on the side
// where d x w points against the dropped axis: the two sides of the line stay apart.
double SignedOffset(Vec3 q, Vec3 d, int k)
{
    // w is the part of q at right angles to d. With d = (1, 0, 0) and k = 2, q = (5, 0.0015, 0)
    // gives +0.0015 and q = (5, -0.0015, 0) gives -0.0015. Their spread is 0.003, where unsigned
    // distances would give 0.
    const Vec3 w = q - Dot(q, d) * d;
    const double s = Norm(w);
    return Cross(d, w)[static_cast<std::size_t>(k)] < 0.0 ? -s : s;
}

// Spread of the signed distances of points (machine coordinates, taken into pcs with axis
// k zeroed) from the line through origin along d (PCS, unit).
double PlanarLineZone(const std::vector<Vec3>& points, Vec3 origin, Vec3 d, short pcs, int k)
{
    Extremes e;
    for (const Vec3& h : points) {
        Vec3 q = ToPcsPoint(h, pcs);
        // Zeroed after the transformation, because the dropped axis belongs to the PCS and not to
        // the machine. The caller has to zero the same coordinate of origin.
        q[static_cast<std::size_t>(k)] = 0.0;
        e.Add(SignedOffset(q - origin, d, k));
    }
    return e.Spread();
}

Vec3 First(const ent_tp& f) { return Vec3::FromArray(f.m_geometry.line.start); }
Vec3 Second(const ent_tp& f) { return Vec3::FromArray(f.m_geometry.line.end); }
// Line, cylinder and cone: second minus first geometry vector (same offsets in each layout).
Vec3 DirectionOf(const ent_tp& f) { return Second(f) - First(f); }
Vec3 NormalOf(const ent_tp& f) { return Vec3::FromArray(f.m_geometry.plane.normal); }

// False for a zero vector and for one with a component that is not a number.
bool HasLength(Vec3 v) { return Norm(v) > 0.0; }

bool IsAxisKind(int kind) { return kind == Kind::Cylinder || kind == Kind::Cone; }
bool IsDirectedKind(int kind) { return kind == Kind::Line || IsAxisKind(kind); }

bool HasLocationKind(int kind)
{
    return KindUses(kind, kinduse::kLocatedShape);
}

// Reference direction of an orientation tolerance (machine coordinates, not normalised),
// or false when the pair or the step has none.
bool OrientationReference(int step, const ent_tp& f, const ent_tp& datum, Vec3& r)
{
    if (step != gdt::kPerpendicularityCommand && step != gdt::kParallelismCommand)
        return false;
    // Features of different PCS numbers are not compared, although the vectors used below are in
    // machine coordinates.
    if (f.m_pcsNumber != datum.m_pcsNumber)
        return false;
    const bool perpendicular = step == gdt::kPerpendicularityCommand;
    const bool datumPlane = datum.m_kind == Kind::Plane;
    if (!datumPlane && !IsDirectedKind(datum.m_kind))
        return false;
    // Both are unpacked whatever the datum's kind, but the branches below use nD only for a plane
    // and dD only for a line, cylinder or cone.
    const Vec3 dD = DirectionOf(datum), nD = NormalOf(datum);
    if (IsDirectedKind(f.m_kind)) {
        const Vec3 dF = DirectionOf(f);
        // Chooses between two triple products that differ only in sign. Each is dF projected into
        // the datum plane, scaled by the squared length of nD, and the sign of a reference
        // direction does not change the width of the zone.
        const bool line = f.m_kind == Kind::Line;
        // Against a datum line, (dF x dD) x dD is the reversed part of dF at right angles to dD:
        // dF = (1, 1, 0) and dD = (1, 0, 0) give (0, -1, 0). It vanishes when the two run
        // parallel, and callers answer that with kDegenerateZone.
        if (perpendicular)
            r = datumPlane ? nD : Cross(Cross(dF, dD), dD);
        else if (!datumPlane)
            r = dD;
        else
            r = line ? Cross(Cross(nD, dF), nD) : Cross(Cross(dF, nD), nD);
        return true;
    }
    if (f.m_kind == Kind::Plane) {
        const Vec3 nF = NormalOf(f);
        // The reference is the normal an ideal plane would have. With nD of unit length,
        // perpendicular to a datum plane means nF without its share along nD; parallel to a datum
        // line means nF without its share along dD, reversed and scaled.
        if (perpendicular)
            r = datumPlane ? nF - Dot(nF, nD) * nD : dD;
        else
            r = datumPlane ? nD : Cross(Cross(nF, dD), dD);
        return true;
    }
    return false;
}

} // namespace

double ComputeStraightness(std::span<const Vec3> points, Vec3 first, Vec3 second, short pcs, char planeCode)
{
    // A line of no length (or not a number) has no direction to be straight along.
    if (points.empty() || !HasLength(second - first))
        return gdt::kNoResult;
    // Two points count as straight without being measured against first and second. The length
    // check comes earlier, so two points about a line of no length still give kNoResult.
    if (points.size() == 2)
        return 0.0;
    // Normalised again after the transformation, since SignedOffset needs a unit vector.
    const Vec3 d = Unit(ToPcsDirection(Unit(second - first), pcs));
    const int k = DroppedAxis(planeCode, true, 0);
    Vec3 o = ToPcsPoint(first, pcs);
    // The base point is flattened like the hits, or its dropped coordinate would add to every
    // distance.
    o[static_cast<std::size_t>(k)] = 0.0;
    return PlanarLineZone(std::vector<Vec3>(points.begin(), points.end()), o, d, pcs, k);
}

double ComputeFeatureStraightness(const ent_tp& line)
{
    // Unlike ComputeStraightness, there is no shortcut for two hits: they get their real spread
    // about the line.
    const std::vector<Vec3> hits = MachineHits(line);
    if (hits.empty() || !HasLength(DirectionOf(line)))
        return gdt::kNoResult;
    const short pcs = PcsOf(line);
    const Vec3 d = Unit(ToPcsDirection(Unit(DirectionOf(line)), pcs));
    const int k = DroppedAxis(line.m_planeCode, false, 0);
    Vec3 o = ToPcsPoint(First(line), pcs);
    o[static_cast<std::size_t>(k)] = 0.0;
    return PlanarLineZone(hits, o, d, pcs, k);
}

double ComputeFlatness(const ent_tp& plane, double& minimum, double& maximum)
{
    const std::vector<Vec3> hits = MachineHits(plane);
    if (hits.empty() || !HasLength(NormalOf(plane)))
        return gdt::kNoResult;
    const Vec3 n = Unit(NormalOf(plane));
    const Vec3 p = Vec3::FromArray(plane.m_geometry.plane.point);
    Extremes e;
    // Subtracting p shifts all distances alike. That leaves the spread unchanged but makes minimum
    // and maximum relative to the plane.
    for (const Vec3& h : hits)
        e.Add(Dot(h - p, n));
    minimum = e.minimum;
    maximum = e.maximum;
    return e.Spread();
}

double ComputeCircularity(const ent_tp& feature)
{
    Vec3 centre;
    char code = 0;
    switch (feature.m_kind) {
    case Kind::Circle:
    case Kind::ThreadLocation:
        centre = Vec3::FromArray(feature.m_geometry.circle.centre);
        code = feature.m_planeCode;
        break;
    case Kind::Sphere:
        centre = Vec3::FromArray(feature.m_geometry.sphere.centre);
        // A local mark for distances in three dimensions; the sphere's own plane code is not
        // looked at.
        code = '9';
        break;
    default:
        return gdt::kNoResult;
    }
    const std::vector<Vec3> hits = MachineHits(feature);
    if (hits.empty())
        return gdt::kNoResult; // no hits is no roundness, never a perfect 0
    Extremes e;
    if (code == '9') {
        for (const Vec3& h : hits)
            e.Add(Distance(h, centre));
        return e.Spread();
    }
    const short pcs = PcsOf(feature);
    // A circle with another plane code keeps all three coordinates, so its distances are spatial
    // ones.
    const int k = (code == '2' || code == '4' || code == '6') ? DroppedAxis(code, false, -1) : -1;
    Vec3 c = ToPcsPoint(centre, pcs);
    if (k >= 0)
        c[static_cast<std::size_t>(k)] = 0.0;
    for (const Vec3& h : hits) {
        Vec3 q = ToPcsPoint(h, pcs);
        if (k >= 0)
            q[static_cast<std::size_t>(k)] = 0.0;
        e.Add(Distance(q, c));
    }
    return e.Spread();
}

double ComputeCylindricity(const ent_tp& cylinder)
{
    const std::vector<Vec3> hits = MachineHits(cylinder);
    if (hits.empty() || !HasLength(DirectionOf(cylinder)))
        return gdt::kNoResult;
    const Vec3 a = Unit(DirectionOf(cylinder));
    const Vec3 second = Second(cylinder);
    // b is the point of the axis nearest the origin. Any other point of the axis would give the
    // same radial distances, because the part along a is removed again for each hit.
    const Vec3 b = second - Dot(second, a) * a;
    Extremes e;
    for (const Vec3& h : hits) {
        const Vec3 v = h - b;
        e.Add(Norm(v - Dot(v, a) * a));
    }
    return e.Spread();
}

bool LineReferenceDirection(Vec3& direction, int axisCode, int anglePlane, double angle, short pcs)
{
    // The angle counts from the first axis of its plane, X for XY and ZX and Y for YZ. Starting
    // from the other axis adds 90 degrees: 30 degrees from Y in XY becomes 120, the direction
    // (-0.5, 0.866, 0).
    if ((axisCode == gdt::kRefYAxis && anglePlane == gdt::kRefXY) ||
        (axisCode == gdt::kRefZAxis && (anglePlane == gdt::kRefYZ || anglePlane == gdt::kRefZX)))
        angle += 90.0;
    const double t = angle * kDegreesToRadians;
    Vec3 d;
    switch (anglePlane) {
    case gdt::kRefXY: d = {std::cos(t), std::sin(t), 0.0}; break;
    case gdt::kRefYZ: d = {0.0, std::cos(t), std::sin(t)}; break;
    case gdt::kRefZX: d = {std::cos(t), 0.0, std::sin(t)}; break;
    default: return false;
    }
    direction = FromPcs(Unit(d), pcs, false);
    return true;
}

double ComputeLineAngularity(const ent_tp& line, int axisCode, int anglePlane, double angle, double length)
{
    if (line.m_kind != Kind::Line)
        return gdt::kNoResult;
    const std::vector<Vec3> hits = MachineHits(line);
    const char code = line.m_planeCode;
    // Only lines projected along a PCS axis have an angle in a plane; letter codes are refused as
    // well.
    if (hits.empty() || (code != '2' && code != '4' && code != '6'))
        return gdt::kNoResult;
    const short pcs = PcsOf(line);
    Vec3 nominal;
    if (!LineReferenceDirection(nominal, axisCode, anglePlane, angle, pcs))
        return gdt::kNoResult;
    // LineReferenceDirection answers in machine coordinates, so the nominal is brought back into
    // the PCS in which the hits are compared.
    const Vec3 d = Unit(ToPcsDirection(nominal, pcs));
    // The reference runs through the PCS origin and not through the line. With d in the projection
    // plane, moving it shifts all signed offsets alike and leaves the spread as it is.
    double zone = PlanarLineZone(hits, Vec3{}, d, pcs, DroppedAxis(code, false, 0));
    const double measured = Norm(DirectionOf(line));
    // Converts the zone to the wanted length: 0.003 over a measured length of 4 becomes 0.0015 for
    // a length of 2. Without a positive length the raw zone is returned.
    if (length > 0.0 && measured > 0.0)
        zone *= length / measured;
    return zone;
}

bool PlaneReferenceNormal(Vec3& normal, int pcsPlane, int angleMask, double first, double second, short pcs)
{
    const double t1 = first * kDegreesToRadians, t2 = second * kDegreesToRadians;
    Vec3 a, b;
    int bitA = 0, bitB = 0;
    std::size_t along = 0; // the axis each vector is made to point along
    // bitA goes with the first angle and bitB with the second. A vector whose bit is missing from
    // the mask stays zero and adds nothing to the sum.
    switch (pcsPlane) {
    case gdt::kRefXY:
        bitA = gdt::kRefYZ, bitB = gdt::kRefZX, along = 2;
        if (angleMask & bitA) a = {0.0, -std::sin(t1), std::cos(t1)};
        if (angleMask & bitB) b = {-std::sin(t2), 0.0, std::cos(t2)};
        break;
    case gdt::kRefYZ:
        bitA = gdt::kRefXY, bitB = gdt::kRefZX, along = 0;
        if (angleMask & bitA) a = {std::cos(t1), std::sin(t1), 0.0};
        if (angleMask & bitB) b = {std::cos(t2), 0.0, std::sin(t2)};
        break;
    case gdt::kRefZX:
        bitA = gdt::kRefXY, bitB = gdt::kRefYZ, along = 1;
        if (angleMask & bitA) a = {-std::sin(t1), std::cos(t1), 0.0};
        if (angleMask & bitB) b = {0.0, std::cos(t2), -std::sin(t2)};
        break;
    default:
        return false;
    }
    // An angle beyond 90 degrees turns the vector over, as cos 120 is -0.5. Both are made to point
    // to the positive side so that they do not cancel when added.
    if (a[along] < 0.0) a = -a;
    if (b[along] < 0.0) b = -b;
    Vec3 n = a + b;
    // Each vector brings its own cosine along this axis, so the sum holds two and is halved to
    // their mean. Angles of 10 and 20 degrees on XY give (-0.342, -0.174, 0.962) before
    // normalising.
    if ((angleMask & bitA) && (angleMask & bitB))
        n[along] *= 0.5;
    normal = FromPcs(Unit(n), pcs, false);
    return true;
}

double ComputePlaneAngularity(const ent_tp& plane, int pcsPlane, int angleMask, double first, double second,
                              double length, double width)
{
    if (plane.m_kind != Kind::Plane)
        return gdt::kNoResult;
    const std::vector<Vec3> hits = MachineHits(plane);
    if (hits.empty())
        return gdt::kNoResult;
    Vec3 n;
    if (!PlaneReferenceNormal(n, pcsPlane, angleMask, first, second, PcsOf(plane)) || Norm(n) == 0.0)
        return gdt::kNoResult;
    // The two extent axes follow the PCS plane: XY takes 0 and 1, YZ takes 1 and 2, and ZX takes 2
    // and, through the modulo, 0.
    const std::size_t i = pcsPlane == gdt::kRefXY ? 0 : (pcsPlane == gdt::kRefYZ ? 1 : 2);
    const std::size_t j = (i + 1) % 3;
    Extremes zone, extentI, extentJ;
    for (const Vec3& h : hits) {
        // No point of the plane is subtracted, since a common shift drops out of the spread.
        zone.Add(Dot(h, n));
        extentI.Add(h[i]);
        extentJ.Add(h[j]);
    }
    double result = zone.Spread();
    if (length != 0.0 && width != 0.0) {
        double area = (extentI.maximum - extentI.minimum) * (extentJ.maximum - extentJ.minimum);
        if (area == 0.0)
            area = kAreaFloor;
        // Scales by area: a wanted 2 x 2 over hits covering 4 x 4 gives a quarter of the measured
        // zone.
        result = length * width / area * result;
    }
    return result;
}

double ComputeAxisAngularity(const ent_tp& feature, int pcsPlane, int angleMask, double first, double second,
                             double length)
{
    if (!IsAxisKind(feature.m_kind))
        return gdt::kNoResult;
    Vec3 n;
    if (!PlaneReferenceNormal(n, pcsPlane, angleMask, first, second, PcsOf(feature)) || Norm(n) == 0.0)
        return gdt::kNoResult;
    const Vec3 a = DirectionOf(feature);
    if (!HasLength(a))
        return gdt::kNoResult;
    // The part of the axis at right angles to the nominal is how far one end leans away over the
    // axis length: (0.01, 0, 1) against Z gives 0.01.
    double zone = Norm(a - Dot(a, n) * n);
    const double axisLength = Norm(a);
    if (length > 0.0 && axisLength > 0.0)
        zone *= length / axisLength;
    return zone;
}

double LineOrientationZone(int step, const ent_tp& line, const ent_tp& datum, double length)
{
    Vec3 r;
    if (!OrientationReference(step, line, datum, r))
        return gdt::kNoResult;
    const std::vector<Vec3> hits = MachineHits(line);
    if (hits.empty())
        return gdt::kNoResult;
    // Checked after the hits, so a line without hits gives kNoResult even when its reference
    // vanishes.
    if (Norm(r) < kMinimumReference)
        return gdt::kDegenerateZone;
    const short pcs = PcsOf(line);
    const Vec3 d = Unit(ToPcsDirection(Unit(r), pcs));
    double zone = PlanarLineZone(hits, Vec3{}, d, pcs, DroppedAxis(line.m_planeCode, false, 0));
    const double measured = Norm(DirectionOf(line));
    if (length > 0.0 && measured > 0.0)
        zone *= length / measured;
    return zone;
}

double PlaneOrientationZone(int step, const ent_tp& plane, const ent_tp& datum)
{
    Vec3 r;
    if (!OrientationReference(step, plane, datum, r))
        return gdt::kNoResult;
    const std::vector<Vec3> hits = MachineHits(plane);
    if (hits.empty())
        return gdt::kNoResult;
    // A vanishing reference (a plane parallel to its datum plane, asked for
    // perpendicularity) has no zone: never report it as perfect.
    if (Norm(r) < kMinimumReference)
        return gdt::kDegenerateZone;
    const Vec3 n = Unit(r);
    Extremes e;
    // The datum's position plays no part; only its direction does, so a plane far from its datum
    // can still have a narrow zone.
    for (const Vec3& h : hits)
        e.Add(Dot(h, n));
    return e.Spread();
}

double AxisOrientationZone(int step, const ent_tp& feature, const ent_tp& datum, double length)
{
    Vec3 r;
    if (!OrientationReference(step, feature, datum, r))
        return gdt::kNoResult;
    if (Norm(r) < kMinimumReference)
        return gdt::kDegenerateZone;
    const Vec3 n = Unit(r);
    const Vec3 a = DirectionOf(feature);
    // An axis of no length gets here only when the reference does not depend on it, as with
    // perpendicularity to a datum plane. Against a datum line, perpendicularity has already
    // returned kDegenerateZone.
    if (!HasLength(a))
        return gdt::kNoResult;
    double zone = Norm(a - Dot(a, n) * n);
    const double axisLength = Norm(a);
    if (length > 0.0 && axisLength > 0.0)
        zone *= length / axisLength;
    return zone;
}

namespace {

// The length applies to lines and axes only; a plane's zone is returned unscaled.
double OrientationZone(int step, const ent_tp* feature, const ent_tp* datum, double length)
{
    if (!feature || !datum)
        return gdt::kNoResult;
    switch (feature->m_kind) {
    case Kind::Line: return LineOrientationZone(step, *feature, *datum, length);
    case Kind::Plane: return PlaneOrientationZone(step, *feature, *datum);
    case Kind::Cylinder:
    case Kind::Cone: return AxisOrientationZone(step, *feature, *datum, length);
    default: return gdt::kNoResult;
    }
}

} // namespace

double ComputePerpendicularity(const ent_tp* feature, const ent_tp* datum, double length)
{
    return OrientationZone(gdt::kPerpendicularityCommand, feature, datum, length);
}

double ComputeParallelism(const ent_tp* feature, const ent_tp* datum, double length)
{
    return OrientationZone(gdt::kParallelismCommand, feature, datum, length);
}

double ComputeConcentricity(const ent_tp* feature, const ent_tp* datum)
{
    if (!feature || !HasLocationKind(feature->m_kind) || (datum && !HasLocationKind(datum->m_kind)))
        return gdt::kNoResult;
    const short pcs = PcsOf(*feature);
    // Both numbers are checked before either is used, and the datum's is checked before it is
    // narrowed to short.
    if (!ValidPcs(pcs) || (datum && !ValidPcs(datum->m_pcsNumber)))
        return gdt::kNoResult;
    Vec3 f = Vec3::FromArray(feature->m_location);
    Vec3 g;
    if (datum) {
        // Both locations in the feature's PCS: a datum located in another PCS is moved
        // through machine coordinates, not compared number for number.
        g = Vec3::FromArray(datum->m_location);
        // Skipped for a shared PCS, which leaves the datum's numbers free of rounding from the
        // trip through machine coordinates.
        if (datum->m_pcsNumber != pcs)
            g = ToPcsPoint(FromPcs(g, static_cast<short>(datum->m_pcsNumber), true), pcs);
    }
    // An unknown plane code drops nothing, so the distance is then spatial.
    const int k = DroppedAxis(feature->m_planeCode, true, -1);
    if (k >= 0) {
        f[static_cast<std::size_t>(k)] = 0.0;
        g[static_cast<std::size_t>(k)] = 0.0;
    }
    // The zone is a diameter around the datum, hence twice the offset: (3, 4, 7) with Z dropped is
    // 5 away from the origin and gives 10.
    return 2.0 * Distance(f, g);
}
