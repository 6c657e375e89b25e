/*
 * Decides from the kinds and plane codes of two features which constructions they allow. Each
 * feature is reduced to a bit for its kind or its orientation, the two bits are ORed, and the
 * result is looked up in a list of accepted values; some intersections also compare planes or
 * directions. Because of the OR, operand order does not matter and two features of one kind leave
 * a single bit. DistancePlaneCode turns an orientation mask into the reported code.
 */
#include "geometry/construct/construct_operands.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/vector_math.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Compares the whole mask, not its bits: 10 in a list accepts a line with a plane and says nothing
// about 2 or 8 alone.
bool OneOf(std::uint32_t value, std::initializer_list<std::uint32_t> accepted)
{
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

std::uint32_t AxisBitOfDirectionCode(char code)
{
    switch (code) {
    case '4': case '6': return CAxisMask::kLineX;
    case '1': case '9': return CAxisMask::kLineY;
    case '2': case '8': return CAxisMask::kLineZ;
    default: return 0;
    }
}

/// The axis direction of a line-like feature (line, cylinder, cone), machine axes.
bool AxisDirection(const ent_tp& f, double* direction)
{
    const double* p0 = nullptr;
    const double* p1 = nullptr;
    switch (f.m_kind) {
    case Kind::Line: p0 = f.m_geometry.line.start; p1 = f.m_geometry.line.end; break;
    case Kind::Cylinder: p0 = f.m_geometry.cylinder.axisPoint1; p1 = f.m_geometry.cylinder.axisPoint2; break;
    case Kind::Cone: p0 = f.m_geometry.cone.axisPoint1; p1 = f.m_geometry.cone.axisPoint2; break;
    default: return false;
    }
    VecSub(direction, p1, p0, 3);
    return true;
}

} // namespace

void AddFeatureKind(CKindMask& mask, const ent_tp& feature)
{
    if (const FeatureKindInfo* row = FindFeatureKind(feature.m_kind))
        mask.m_mask |= row->operandBit;
}

void SetAxisMaskFromFeature(CAxisMask& mask, const ent_tp& feature)
{
    mask.m_mask = 0;
    const char code = feature.m_planeCode;
    switch (feature.m_kind) {
    case Kind::Line:
        mask.m_mask = AxisBitOfDirectionCode(feature.m_directionCode);
        return;
    // Digits mean something else here than for a point: '6' is the YZ plane of a circle but the X
    // axis of a point. An unlisted code leaves the mask 0, where the kinds further down fall back
    // to kSpatial.
    case Kind::Circle: case Kind::Cylinder: case Kind::Cone: case Kind::Intersect4:
        if (code == '2' || code == 'A')
            mask.m_mask = CAxisMask::kPlaneXY;
        else if (code == '6' || code == 'B')
            mask.m_mask = CAxisMask::kPlaneYZ;
        else if (code == '4' || code == 'C')
            mask.m_mask = CAxisMask::kPlaneZX;
        return;
    default:
        break;
    }
    // Single axes are tried first, then planes; what is left, such as '5', is spatial.
    if (const std::uint32_t bit = AxisBitOfDirectionCode(code))
        mask.m_mask = bit;
    else if (code == '3' || code == '7' || code == 'A')
        mask.m_mask = CAxisMask::kPlaneXY;
    else if (code == 'B')
        mask.m_mask = CAxisMask::kPlaneYZ;
    else if (code == 'C')
        mask.m_mask = CAxisMask::kPlaneZX;
    else
        mask.m_mask = CAxisMask::kSpatial;
}

void SetAngleMaskFromFeature(CAxisMask& mask, const ent_tp& feature)
{
    mask.m_mask = 0;
    if (feature.m_kind == Kind::Line || feature.m_kind == Kind::Intersect4) {
        // A projection plane other than A, B or C leaves the mask 0; there is no spatial fallback.
        switch (feature.GetProjectionPlane()) {
        case 'A': mask.m_mask = 8; break;
        case 'B': mask.m_mask = 16; break;
        case 'C': mask.m_mask = 32; break;
        default: break;
        }
    } else if (feature.m_kind == Kind::Plane || feature.m_kind == Kind::Cylinder || feature.m_kind == Kind::Cone) {
        mask.m_mask = 64;
    }
}

bool IsShapeFeature(const ent_tp& feature)
{
    return IsGeometricKind(feature.m_kind);
}

std::uint32_t PairKindMask(const ent_tp& a, const ent_tp& b)
{
    CKindMask mask;
    AddFeatureKind(mask, a);
    AddFeatureKind(mask, b);
    return mask.m_mask;
}

std::uint32_t PairAxisMask(const ent_tp& a, const ent_tp& b)
{
    CAxisMask ma;
    CAxisMask mb;
    SetAxisMaskFromFeature(ma, a);
    SetAxisMaskFromFeature(mb, b);
    return ma.m_mask | mb.m_mask;
}

bool CanConstructDistance(const ent_tp* a, const ent_tp* b, std::int16_t currentPcs)
{
    // Both operands must belong to the current part system; agreeing with each other on another
    // one is not enough.
    if (!a || !b || a->m_pcsNumber != currentPcs || b->m_pcsNumber != currentPcs)
        return false;
    const std::uint32_t mask = PairAxisMask(*a, *b);
    // An axis may pair with a plane that contains it: 9 is X with XY, while 17, X with YZ, is
    // absent. GetPlaneCode adds pairs of different planes, such as 24. The listed values are the
    // same ones DistancePlaneCode maps by its own lists, so change both together.
    return OneOf(mask, {1, 2, 4, 8, 9, 10, 16, 18, 20, 32, 33, 36, 64, 65, 66, 68, 72, 80, 96})
        || CAxisMask(mask).GetPlaneCode() != 0;
}

bool CanConstructIntersect(const ent_tp* a, const ent_tp* b)
{
    if (!a || !b)
        return false;
    const std::uint32_t mask = PairKindMask(*a, *b);
    double da[3];
    double db[3];
    switch (mask) {
    case 2:
        // AxisDirection has to run before VecIsParallel, because it fills da and db, and when it
        // returns false they stay unset.
        return a->GetProjectionPlane() == b->GetProjectionPlane() && AxisDirection(*a, da) && AxisDirection(*b, db)
            && !VecIsParallel(da, db, 3);
    case 16:
        return AxisDirection(*a, da) && AxisDirection(*b, db) && !VecIsParallel(da, db, 3);
    case 4: case 6:
        return a->GetProjectionPlane() == b->GetProjectionPlane();
    default:
        // Accepted on kind alone. 8 is plane with plane, so parallel planes pass here;
        // PlanePlaneLine is what refuses them.
        return OneOf(mask, {8, 10, 24, 40, 66, 72, 80, 96});
    }
}

bool CanConstructBisector(const ent_tp* a, const ent_tp* b)
{
    // 8 is listed only by itself, so a plane pairs only with a plane. 34 is line with cone; 3,
    // line with point, is refused.
    return a && b
        && OneOf(PairKindMask(*a, *b), {1, 2, 4, 5, 8, 16, 17, 18, 20, 32, 33, 34, 36, 48, 64, 65, 68, 80, 96});
}

bool CanConstructAngle(const ent_tp* a, const ent_tp* b)
{
    return a && b && OneOf(PairKindMask(*a, *b), {2, 8, 10, 16, 18, 24, 32, 34, 40, 48});
}

char DistancePlaneCode(std::uint32_t axisMask)
{
    if (const char code = CAxisMask(axisMask).GetPlaneCode())
        return code;
    // An axis bit outranks the plane or spatial bit beside it: 9, 33 and 65 report '6' just as 1
    // alone does.
    if (OneOf(axisMask, {1, 9, 33, 65}))
        return '6';
    if (OneOf(axisMask, {2, 10, 18, 66}))
        return '9';
    if (OneOf(axisMask, {4, 20, 36, 68}))
        return '8';
    if (OneOf(axisMask, {8, 72}))
        return 'A';
    if (OneOf(axisMask, {16, 80}))
        return 'B';
    if (OneOf(axisMask, {32, 96}))
        return 'C';
    if (axisMask == 64)
        return '5';
    return 0;
}

bool IsAxialDistanceCode(char code)
{
    return code == '6' || code == '8' || code == '9';
}

bool HasFiniteGeometry(const ent_tp& f)
{
    // Each array is read as three doubles, so shorter ones must not be passed. An empty list
    // passes.
    const auto finite = [](std::initializer_list<const double*> arrays, std::initializer_list<double> values) {
        for (const double* a : arrays)
            if (!std::isfinite(a[0]) || !std::isfinite(a[1]) || !std::isfinite(a[2]))
                return false;
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (!finite({f.m_location}, {}))
        return false;
    const GeometryBlock& g = f.m_geometry;
    switch (f.KindOf()) {
    case FeatureKind::kPoint: return finite({g.point.direction, g.point.position}, {});
    case FeatureKind::kLine: return finite({g.line.start, g.line.end}, {});
    case FeatureKind::kPlane: return finite({g.plane.point, g.plane.normal}, {});
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: return finite({g.circle.normal, g.circle.centre}, {g.circle.radius});
    case FeatureKind::kCylinder: return finite({g.cylinder.axisPoint1, g.cylinder.axisPoint2}, {g.cylinder.radius});
    case FeatureKind::kCone:
        return finite({g.cone.axisPoint1, g.cone.axisPoint2}, {g.cone.radius1, g.cone.radius2, g.cone.includedAngle});
    case FeatureKind::kSphere: return finite({g.sphere.centre}, {g.sphere.radius});
    case FeatureKind::kAngle: return finite({}, {g.angle.angle});
    case FeatureKind::kDistance: return finite({g.distance.vector}, {});
    case FeatureKind::kIntersect4: return finite({g.slot.span, g.slot.point}, {});
    // These kinds are judged by their location alone. With no default label, a compiler that
    // checks enum switches can point out a kind added later.
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return true;
}
