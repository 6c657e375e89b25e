// The rows of every feature kind, in kind order, and their look-ups by kind and by command.
#include "model/feature_kinds.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/kind_mask.h"
#include "model/kind_report_lines.h"
#include "model/report_bits.h"
#include "model/vector_math.h"

#include <algorithm>

namespace {

using L = KindLabel;
using F = KindFit;
using C = KindLocation;
using R = KindRun;
using A = StepArea;
using K = KindResult;
namespace r = kindrun;
namespace u = kinduse;
namespace km = kindmask;
namespace m = kindmenu;
namespace fb = filterbit;

constexpr int kAlways = -1;
// The four-point kind's block came with schema 2.
constexpr unsigned kSchemas2And3 = 1u << 2 | 1u << 3;

constexpr unsigned kPointWord = 1076;
constexpr unsigned kLineWord = 1077;
constexpr unsigned kCircleWord = 1079;
constexpr unsigned kCylinderWord = 1080;
constexpr unsigned kConeWord = 1081;
constexpr unsigned kSphereWord = 1082;
constexpr unsigned kPlaneWord = 1083;
constexpr unsigned kCylinderCaption = 1259;
constexpr unsigned kConeCaption = 1260;
constexpr int kCloudHits = 1000;
// What each of the seven fitted shapes is taken for.
constexpr unsigned kShapeUses = u::kOwnPlaneCode | u::kLocatedShape | u::kMeasurable | u::kRecalls | u::kNumbered |
                                u::kMarksDeleted | u::kPointExport;

double CircleRadius(const ent_tp& f) { return f.m_geometry.circle.radius; }
double CylinderRadius(const ent_tp& f) { return f.m_geometry.cylinder.radius; }
double SphereRadius(const ent_tp& f) { return f.m_geometry.sphere.radius; }

char CircleSizeMode(const ent_tp& f) { return f.m_geometry.circle.sizeMode; }
char CylinderSizeMode(const ent_tp& f) { return f.m_geometry.cylinder.sizeMode; }
char ConeSizeMode(const ent_tp& f) { return f.m_geometry.cone.sizeMode; }
char SphereSizeMode(const ent_tp& f) { return f.m_geometry.sphere.sizeMode; }

bool LineAxis(const ent_tp& f, double d[3])
{
    VecSub(d, f.m_geometry.line.end, f.m_geometry.line.start, 3);
    return true;
}

bool PlaneAxis(const ent_tp& f, double d[3])
{
    VecCopy(d, f.m_geometry.plane.normal, 3);
    return true;
}

bool CylinderAxis(const ent_tp& f, double d[3])
{
    VecSub(d, f.m_geometry.cylinder.axisPoint2, f.m_geometry.cylinder.axisPoint1, 3);
    return true;
}

bool ConeAxis(const ent_tp& f, double d[3])
{
    VecSub(d, f.m_geometry.cone.axisPoint2, f.m_geometry.cone.axisPoint1, 3);
    return true;
}

// In kind order; FindFeatureKind searches it by halves.
// kind, name, geometry bytes, schemas, geometric,
//   hits key, default, least,
//   measure, multi, run command, word, measure label, run label, chooses plane, fit, guidance, run takes,
//   report lines, result, list filter, statistics, tag defaults, location, radius, size mode, axis, run,
//   replaying area,
//   uses, change-hits least, fit least, export group, fit command, operand bit,
//   result menu
constexpr FeatureKindInfo kKinds[] = {
    {Kind::Point, "point", 88, 0, true,
     nullptr, 1, 1,
     cmd::kMeasurePoint, 0, cmd::kMeasurePoint, kPointWord, L::kApproach, L::kNone, false, F::kPoint, 0,
     r::kPlaneCode | r::kProbeDirection | r::kTolerancing,
     PointReportLines, K::kPoint, fb::kPoints, true, "Point", C::kLocation, nullptr, nullptr, nullptr, R::kFeature,
     A::kNone,
     kShapeUses | u::kFormToleratedOffAxis | u::kSpatialIn3d | u::kTruePosition | u::kPositionAngle,
     1, 0, "Points", 0, km::kPoint,
     m::kClosesProfiler},
    {Kind::Line, "line", 56, 0, true,
     "Min. Pts Line", 2, 2,
     cmd::kMeasureLine, cmd::kMeasureLineMulti, cmd::kMeasureLineMulti, kLineWord, L::kApproach, L::kApproach, true,
     F::kLine, 0, r::kProbeDirection | r::kProjection | r::kLineAxis | r::kTolerancing,
     LineReportLines, K::kLine, kAlways, true, "Line", C::kLocation, nullptr, nullptr, LineAxis, R::kFeature, A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatialIn3d,
     2, 2, "Lines", cmd::kConstructLine, km::kLine,
     m::kClosesProfiler | m::kChangeHits},
    {Kind::Circle, "circle", 80, 0, true,
     "Min. Pts Circle", 4, 3,
     cmd::kMeasureCircle, cmd::kMeasureCircleMulti, cmd::kMeasureCircleMulti, kCircleWord, L::kSizeMode,
     L::kSizeMode, true, F::kCircle, 0, r::kPlaneCode | r::kSizeMode | r::kTolerancing,
     CircleReportLines, K::kCircle, kAlways, true, "Circle", C::kLocation, CircleRadius, CircleSizeMode, nullptr,
     R::kFeature, A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatialIn3d | u::kTruePosition | u::kPositionAngle,
     3, 3, "Circles/Arcs", cmd::kConstructCircle, km::kCircle,
     m::kClosesProfiler | m::kChangeHits | m::kDiameterArc | m::kBuildVectors | m::kCirclePath},
    {Kind::Plane, "plane", 56, 0, true,
     "Min. Pts Plane", 4, 3,
     cmd::kMeasurePlane, cmd::kMeasurePlaneMulti, cmd::kMeasurePlaneMulti, kPlaneWord, L::kApproach, L::kApproach,
     true, F::kPlane, 0, r::kProbeDirection | r::kPlaneCode | r::kLineAxis | r::kTolerancing,
     PlaneReportLines, K::kPlane, kAlways, true, "Plane", C::kPlanePcs, nullptr, nullptr, PlaneAxis, R::kFeature,
     A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatial,
     4, 3, "Planes", cmd::kConstructPlane, km::kPlane,
     m::kChangeHits | m::kBuildVectors},
    {Kind::Cylinder, "cylinder", 64, 0, true,
     "Min. Pts Cylinder", 6, 6,
     cmd::kMeasureCylinder, cmd::kMeasureCylinderMulti, cmd::kMeasureCylinderMulti, kCylinderWord, L::kSizeMode,
     L::kApproach, false, F::kCylinder, kCylinderCaption, r::kSizeMode | r::kTolerancing,
     CylinderReportLines, K::kCylinder, kAlways, true, "Cyl", C::kLocation, CylinderRadius, CylinderSizeMode,
     CylinderAxis, R::kFeature, A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatial | u::kTruePosition | u::kPositionAngle,
     6, 6, "Cylinders", cmd::kConstructCylinder, km::kCylinder,
     m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {Kind::Cone, "cone", 96, 0, true,
     "Min. Pts Cone", 7, 6,
     cmd::kMeasureCone, cmd::kMeasureConeMulti, cmd::kMeasureConeMulti, kConeWord, L::kSizeMode, L::kApproach, false,
     F::kCone, kConeCaption, r::kSizeMode | r::kTolerancing,
     ConeReportLines, K::kCone, kAlways, true, "Cone", C::kLocation, nullptr, ConeSizeMode, ConeAxis, R::kFeature,
     A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatial | u::kTruePosition,
     7, 7, "Cones", cmd::kConstructCone, km::kCone,
     m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {Kind::Sphere, "sphere", 40, 0, true,
     "Min. Pts Sphere", 5, 4,
     cmd::kMeasureSphere, cmd::kMeasureSphereMulti, cmd::kMeasureSphereMulti, kSphereWord, L::kSizeMode,
     L::kApproach, false, F::kSphere, 0, r::kSizeMode | r::kTolerancing,
     SphereReportLines, K::kSphere, kAlways, true, "Sphere", C::kLocation, SphereRadius, SphereSizeMode, nullptr,
     R::kFeature, A::kNone,
     kShapeUses | u::kFormTolerated | u::kSpatial,
     5, 4, "Spheres", cmd::kConstructSphere, km::kSphere,
     m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {Kind::Angle, "angle", 8, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, r::kTolerancing,
     AngleReportLines, K::kAngle, fb::kAngles, true, nullptr, C::kNone, nullptr, nullptr, nullptr, R::kFeature,
     A::kNone,
     u::kNumbered | u::kMarksDeleted,
     0, 0, nullptr, 0, 0,
     m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {Kind::Distance, "distance", 24, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, r::kTolerancing,
     DistanceReportLines, K::kDistance, fb::kDistances, true, nullptr, C::kLocation, nullptr, nullptr, nullptr,
     R::kFeature, A::kNone,
     u::kNumbered | u::kMarksDeleted,
     0, 0, nullptr, 0, 0,
     m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {Kind::PointCloud, "point cloud", 88, 0, true,
     nullptr, kCloudHits, 1,
     cmd::kDigitizedSurfacePoints, 0, cmd::kDigitizedSurfacePoints, 0, L::kNone, L::kNone, false, F::kCloud, 0, 0,
     TitleRowReportLines, K::kPointCloud, fb::kOtherActions, false, nullptr, C::kNone, nullptr, nullptr, nullptr,
     R::kFeature, A::kNone,
     u::kNumbered | u::kPointExport,
     0, 0, "Data Clouds", 0, 0,
     m::kBuildVectors},
    {Kind::ThreadLocation, "thread location", 80, 0, true,
     nullptr, 0, 0,
     0, 0, cmd::kMeasureCircleMulti, kCircleWord, L::kNone, L::kSizeMode, false, F::kCircle, 0,
     r::kPlaneCode | r::kSizeMode | r::kTolerancing,
     NoReportLines, K::kCircle, kAlways, false, nullptr, C::kLocation, nullptr, CircleSizeMode, nullptr, R::kFeature,
     A::kNone,
     u::kLocatedShape | u::kMeasurable | u::kNumbered | u::kMarksDeleted | u::kSpatialIn3d | u::kTruePosition |
         u::kPositionAngle,
     0, 0, nullptr, 0, km::kCircle,
     0},
    {Kind::PlanarProfileStep, "planar profile step", 0, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     TitleRowReportLines, K::kPlanarProfile, fb::kPlanes, false, nullptr, C::kNone, nullptr, nullptr, nullptr,
     R::kArea, A::kProfiles,
     u::kNumbered,
     0, 0, nullptr, 0, 0,
     m::kProfiler},
    {Kind::CircleProfileStep, "circular profile step", 0, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     TitleRowReportLines, K::kCircularProfile, fb::kCircles, false, nullptr, C::kNone, nullptr, nullptr, nullptr,
     R::kArea, A::kProfiles,
     0,
     0, 0, nullptr, 0, 0,
     0},
    {Kind::CadTransformStep, "CAD transform step", 0, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     OneLineReportLines, K::kCadTransform, kAlways, false, nullptr, C::kNone, nullptr, nullptr, nullptr, R::kArea,
     A::kCad,
     0,
     0, 0, nullptr, 0, 0,
     m::kDataAttribute},
    {Kind::ProgramStep, "program step", 272, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     ProgramStepReportLines, K::kStep, kAlways, true, nullptr, C::kLocation, nullptr, nullptr, nullptr, R::kStep,
     A::kNone,
     u::kNumbered,
     0, 0, nullptr, 0, 0,
     m::kClosesProfiler},
    {Kind::StylusChange, "stylus change", 104, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     TitleRowReportLines, K::kStylusChange, fb::kProbes, false, nullptr, C::kNone, nullptr, nullptr, nullptr,
     R::kStylusChange, A::kProbes,
     0,
     0, 0, nullptr, 0, 0,
     m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {Kind::Intersect4, "four-point intersect", 56, kSchemas2And3, true,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     Intersect4ReportLines, K::kSlot, fb::kPoints, false, "Slot Web", C::kLocation, nullptr, nullptr, nullptr,
     R::kFeature, A::kNone,
     u::kMeasurable | u::kRecalls | u::kNumbered | u::kMarksDeleted,
     0, 0, nullptr, 0, km::kPoint,
     m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {Kind::PcsState, "PCS state", 6, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     NoReportLines, K::kNone, kAlways, false, nullptr, C::kNone, nullptr, nullptr, nullptr, R::kArea, A::kNone,
     0,
     0, 0, nullptr, 0, 0,
     0},
    {Kind::Version, "version", 36, 0, false,
     nullptr, 0, 0,
     0, 0, 0, 0, L::kNone, L::kNone, false, F::kNone, 0, 0,
     NoReportLines, K::kNone, kAlways, false, nullptr, C::kNone, nullptr, nullptr, nullptr, R::kVersion, A::kNone,
     0,
     0, 0, nullptr, 0, 0,
     0},
};

constexpr bool InKindOrder()
{
    for (std::size_t i = 1; i < std::size(kKinds); ++i)
        if (kKinds[i - 1].kind >= kKinds[i].kind)
            return false;
    return true;
}
static_assert(InKindOrder(), "kinds must stay in value order");

} // namespace

int GeometryBytesForKind(int kind, unsigned schema)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    if (!row)
        return 0;
    const bool stored = row->geometrySchemas == 0 || (schema < 32 && (row->geometrySchemas & (1u << schema)) != 0);
    return stored ? row->geometryBytes : 0;
}

bool IsGeometricKind(int kind)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row && row->geometric;
}

bool ReportsPassOver(const FeatureKindInfo& kind)
{
    return kind.reportLines == NoReportLines;
}

std::span<const FeatureKindInfo> FeatureKinds()
{
    return kKinds;
}

const FeatureKindInfo* FindFeatureKind(int kind)
{
    const auto* it = std::lower_bound(std::begin(kKinds), std::end(kKinds), kind,
                                      [](const FeatureKindInfo& k, int value) { return k.kind < value; });
    return it != std::end(kKinds) && it->kind == kind ? it : nullptr;
}

bool KindUses(int kind, unsigned bits)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row && (row->uses & bits) == bits;
}

bool TakesFormTolerance(const ent_tp& feature)
{
    const FeatureKindInfo* row = FindFeatureKind(feature.m_kind);
    if (!row)
        return false;
    if (row->uses & kinduse::kFormTolerated)
        return true;
    const char code = feature.m_planeCode;
    return (row->uses & kinduse::kFormToleratedOffAxis) != 0 && (code == '5' || (code >= 'A' && code <= 'D'));
}

const FeatureKindInfo* FindKindOfCommand(unsigned command)
{
    if (command == 0)
        return nullptr;
    for (const FeatureKindInfo& k : kKinds)
        if (k.measureCommand == command || k.multiCommand == command)
            return &k;
    return nullptr;
}
