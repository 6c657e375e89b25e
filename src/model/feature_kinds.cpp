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

// The listFilter of the rows that name no single filter bit. In two's complement -1 has every bit
// set, so it overlaps any non-zero mask.
constexpr int kAlways = -1;
// The four-point kind's block came with schema 2.
constexpr unsigned kSchemas2And3 = 1u << 2 | 1u << 3;

constexpr unsigned kPointWord = 1076;
constexpr unsigned kLineWord = 1077;
// Also the word of a thread location, whose row takes its run command and fit from the circle as
// well.
constexpr unsigned kCircleWord = 1079;
constexpr unsigned kCylinderWord = 1080;
constexpr unsigned kConeWord = 1081;
constexpr unsigned kSphereWord = 1082;
constexpr unsigned kPlaneWord = 1083;
// The cylinder and cone are the two kinds with a guidanceId; the other rows hold 0.
constexpr unsigned kCylinderCaption = 1259;
constexpr unsigned kConeCaption = 1260;
// The point cloud row's defaultHits. That row has no hitsKey, so MinimumHits returns 0 for a cloud
// before it gets to this number.
constexpr int kCloudHits = 1000;
// What each of the seven fitted shapes is taken for.
constexpr unsigned kShapeUses = u::kOwnPlaneCode | u::kLocatedShape | u::kMeasurable | u::kRecalls | u::kNumbered |
                                u::kMarksDeleted | u::kPointExport;

// The functions from here to ConeAxis fill the radius, sizeMode and axis columns of the table.
// None of them looks at m_kind: each reads one fixed geometry block, so it has to be called
// through the row found for the record's own kind. A column is null where a kind offers no such
// value, so callers must test the pointer first. The thread location has a null radius entry
// although its block holds a radius.
double CircleRadius(const ent_tp& f) { return f.m_geometry.circle.radius; }
// The cone has no function in this group: it holds two radii, radius1 and radius2, and its radius
// column is null.
double CylinderRadius(const ent_tp& f) { return f.m_geometry.cylinder.radius; }
double SphereRadius(const ent_tp& f) { return f.m_geometry.sphere.radius; }

// Serves two rows, circle and thread location. CreateCircleFeature fills the circle block for both
// kinds, so the same read is right for each.
char CircleSizeMode(const ent_tp& f) { return f.m_geometry.circle.sizeMode; }
char CylinderSizeMode(const ent_tp& f) { return f.m_geometry.cylinder.sizeMode; }
char ConeSizeMode(const ent_tp& f) { return f.m_geometry.cone.sizeMode; }
char SphereSizeMode(const ent_tp& f) { return f.m_geometry.sphere.sizeMode; }

// Gives the direction from start to end, not scaled to unit length: a line from (1, 0, 0) to (4,
// 4, 0) gives (3, 4, 0), of length 5. CreateLineOrPlaneFeature refuses lines shorter than 1e-7
// inches, so a line as it stores it has no zero direction.
bool LineAxis(const ent_tp& f, double d[3])
{
    VecSub(d, f.m_geometry.line.end, f.m_geometry.line.start, 3);
    // All four axis functions return true. A kind without an axis is marked by a null axis column,
    // not by a false result.
    return true;
}

bool PlaneAxis(const ent_tp& f, double d[3])
{
    // The normal is copied as stored, without scaling. CreateLineOrPlaneFeature writes it through
    // geometry.line.end, so the plane and line blocks have to keep these vectors at the same
    // offset; moving a member in one of them alone would make this read the wrong values.
    VecCopy(d, f.m_geometry.plane.normal, 3);
    return true;
}

bool CylinderAxis(const ent_tp& f, double d[3])
{
    // Runs from axisPoint1 to axisPoint2, so swapping the points reverses the direction. The
    // length is the distance between the two points: (0, 0, 1) and (0, 0, 3) give (0, 0, 2). Two
    // equal points give a zero vector, which callers have to expect before dividing by the length.
    VecSub(d, f.m_geometry.cylinder.axisPoint2, f.m_geometry.cylinder.axisPoint1, 3);
    return true;
}

bool ConeAxis(const ent_tp& f, double d[3])
{
    // Same order as for the cylinder. The creator stores the two points and the two radii just as
    // given, so the sign of this vector says nothing by itself about which end is wider.
    VecSub(d, f.m_geometry.cone.axisPoint2, f.m_geometry.cone.axisPoint1, 3);
    return true;
}

// In kind order; FindFeatureKind searches it by halves.
constexpr FeatureKindInfo kKinds[] = {
    {.kind = Kind::Point, .name = "point",
     .geometryBytes = 88, .geometrySchemas = 0, .geometric = true,
     .hitsKey = nullptr, .defaultHits = 1, .leastHits = 1,
     .measureCommand = cmd::kMeasurePoint, .multiCommand = 0,
     .runCommand = cmd::kMeasurePoint, .wordId = kPointWord,
     .measureLabel = L::kApproach, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kPoint, .completionFits = false, .guidanceId = 0,
     .runTakes = r::kPlaneCode | r::kProbeDirection | r::kTolerancing,
     .reportLines = PointReportLines, .result = K::kPoint, .listFilter = fb::kPoints,
     .statistics = true, .tagDefaults = "Point",
     .location = C::kLocation, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormToleratedOffAxis | u::kSpatialIn3d | u::kTruePosition | u::kPositionAngle,
     .changeHitsLeast = 1, .fitLeast = 0, .exportGroup = "Points",
     .fitCommand = 0, .operandBit = km::kPoint,
     .resultMenu = m::kClosesProfiler},
    {.kind = Kind::Line, .name = "line",
     .geometryBytes = 56, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Line", .defaultHits = 2, .leastHits = 2,
     .measureCommand = cmd::kMeasureLine, .multiCommand = cmd::kMeasureLineMulti,
     .runCommand = cmd::kMeasureLineMulti, .wordId = kLineWord,
     .measureLabel = L::kApproach, .runLabel = L::kApproach, .choosesPlane = true,
     .fit = F::kLine, .completionFits = true, .guidanceId = 0,
     .runTakes = r::kProbeDirection | r::kProjection | r::kLineAxis | r::kTolerancing,
     .reportLines = LineReportLines, .result = K::kLine, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Line",
     .location = C::kLocation, .radius = nullptr, .sizeMode = nullptr, .axis = LineAxis,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatialIn3d,
     .changeHitsLeast = 2, .fitLeast = 2, .exportGroup = "Lines",
     .fitCommand = cmd::kConstructLine, .operandBit = km::kLine,
     .resultMenu = m::kClosesProfiler | m::kChangeHits},
    {.kind = Kind::Circle, .name = "circle",
     .geometryBytes = 80, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Circle", .defaultHits = 4, .leastHits = 3,
     .measureCommand = cmd::kMeasureCircle, .multiCommand = cmd::kMeasureCircleMulti,
     .runCommand = cmd::kMeasureCircleMulti, .wordId = kCircleWord,
     .measureLabel = L::kSizeMode, .runLabel = L::kSizeMode, .choosesPlane = true,
     .fit = F::kCircle, .completionFits = true, .guidanceId = 0,
     .runTakes = r::kPlaneCode | r::kSizeMode | r::kTolerancing,
     .reportLines = CircleReportLines, .result = K::kCircle, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Circle",
     .location = C::kLocation, .radius = CircleRadius, .sizeMode = CircleSizeMode, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatialIn3d | u::kTruePosition | u::kPositionAngle,
     .changeHitsLeast = 3, .fitLeast = 3, .exportGroup = "Circles/Arcs",
     .fitCommand = cmd::kConstructCircle, .operandBit = km::kCircle,
     .resultMenu = m::kClosesProfiler | m::kChangeHits | m::kDiameterArc | m::kBuildVectors | m::kCirclePath},
    {.kind = Kind::Plane, .name = "plane",
     .geometryBytes = 56, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Plane", .defaultHits = 4, .leastHits = 3,
     .measureCommand = cmd::kMeasurePlane, .multiCommand = cmd::kMeasurePlaneMulti,
     .runCommand = cmd::kMeasurePlaneMulti, .wordId = kPlaneWord,
     .measureLabel = L::kApproach, .runLabel = L::kApproach, .choosesPlane = true,
     .fit = F::kPlane, .completionFits = true, .guidanceId = 0,
     .runTakes = r::kProbeDirection | r::kPlaneCode | r::kLineAxis | r::kTolerancing,
     .reportLines = PlaneReportLines, .result = K::kPlane, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Plane",
     .location = C::kPlanePcs, .radius = nullptr, .sizeMode = nullptr, .axis = PlaneAxis,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatial,
     .changeHitsLeast = 4, .fitLeast = 3, .exportGroup = "Planes",
     .fitCommand = cmd::kConstructPlane, .operandBit = km::kPlane,
     .resultMenu = m::kChangeHits | m::kBuildVectors},
    {.kind = Kind::Cylinder, .name = "cylinder",
     .geometryBytes = 64, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Cylinder", .defaultHits = 6, .leastHits = 6,
     .measureCommand = cmd::kMeasureCylinder, .multiCommand = cmd::kMeasureCylinderMulti,
     .runCommand = cmd::kMeasureCylinderMulti, .wordId = kCylinderWord,
     .measureLabel = L::kSizeMode, .runLabel = L::kApproach, .choosesPlane = false,
     .fit = F::kCylinder, .completionFits = true, .guidanceId = kCylinderCaption,
     .runTakes = r::kSizeMode | r::kTolerancing,
     .reportLines = CylinderReportLines, .result = K::kCylinder, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Cyl",
     .location = C::kLocation, .radius = CylinderRadius, .sizeMode = CylinderSizeMode, .axis = CylinderAxis,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatial | u::kTruePosition | u::kPositionAngle,
     .changeHitsLeast = 6, .fitLeast = 6, .exportGroup = "Cylinders",
     .fitCommand = cmd::kConstructCylinder, .operandBit = km::kCylinder,
     .resultMenu = m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {.kind = Kind::Cone, .name = "cone",
     .geometryBytes = 96, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Cone", .defaultHits = 7, .leastHits = 6,
     .measureCommand = cmd::kMeasureCone, .multiCommand = cmd::kMeasureConeMulti,
     .runCommand = cmd::kMeasureConeMulti, .wordId = kConeWord,
     .measureLabel = L::kSizeMode, .runLabel = L::kApproach, .choosesPlane = false,
     .fit = F::kCone, .completionFits = true, .guidanceId = kConeCaption,
     .runTakes = r::kSizeMode | r::kTolerancing,
     .reportLines = ConeReportLines, .result = K::kCone, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Cone",
     .location = C::kLocation, .radius = nullptr, .sizeMode = ConeSizeMode, .axis = ConeAxis,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatial | u::kTruePosition,
     .changeHitsLeast = 7, .fitLeast = 7, .exportGroup = "Cones",
     .fitCommand = cmd::kConstructCone, .operandBit = km::kCone,
     .resultMenu = m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {.kind = Kind::Sphere, .name = "sphere",
     .geometryBytes = 40, .geometrySchemas = 0, .geometric = true,
     .hitsKey = "Min. Pts Sphere", .defaultHits = 5, .leastHits = 4,
     .measureCommand = cmd::kMeasureSphere, .multiCommand = cmd::kMeasureSphereMulti,
     .runCommand = cmd::kMeasureSphereMulti, .wordId = kSphereWord,
     .measureLabel = L::kSizeMode, .runLabel = L::kApproach, .choosesPlane = false,
     .fit = F::kSphere, .completionFits = true, .guidanceId = 0,
     .runTakes = r::kSizeMode | r::kTolerancing,
     .reportLines = SphereReportLines, .result = K::kSphere, .listFilter = kAlways,
     .statistics = true, .tagDefaults = "Sphere",
     .location = C::kLocation, .radius = SphereRadius, .sizeMode = SphereSizeMode, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = kShapeUses | u::kFormTolerated | u::kSpatial,
     .changeHitsLeast = 5, .fitLeast = 4, .exportGroup = "Spheres",
     .fitCommand = cmd::kConstructSphere, .operandBit = km::kSphere,
     .resultMenu = m::kClosesProfiler | m::kChangeHits | m::kDiameterArc},
    {.kind = Kind::Angle, .name = "angle",
     .geometryBytes = 8, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = r::kTolerancing,
     .reportLines = AngleReportLines, .result = K::kAngle, .listFilter = fb::kAngles,
     .statistics = true, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = u::kNumbered | u::kMarksDeleted,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {.kind = Kind::Distance, .name = "distance",
     .geometryBytes = 24, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = r::kTolerancing,
     .reportLines = DistanceReportLines, .result = K::kDistance, .listFilter = fb::kDistances,
     .statistics = true, .tagDefaults = nullptr,
     .location = C::kLocation, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = u::kNumbered | u::kMarksDeleted,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {.kind = Kind::PointCloud, .name = "point cloud",
     .geometryBytes = 88, .geometrySchemas = 0, .geometric = true,
     .hitsKey = nullptr, .defaultHits = kCloudHits, .leastHits = 1,
     .measureCommand = cmd::kDigitizedSurfacePoints, .multiCommand = 0,
     .runCommand = cmd::kDigitizedSurfacePoints, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kCloud, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = TitleRowReportLines, .result = K::kPointCloud, .listFilter = fb::kOtherActions,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = u::kNumbered | u::kPointExport,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = "Data Clouds",
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kBuildVectors},
    {.kind = Kind::ThreadLocation, .name = "thread location",
     .geometryBytes = 80, .geometrySchemas = 0, .geometric = true,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = cmd::kMeasureCircleMulti, .wordId = kCircleWord,
     .measureLabel = L::kNone, .runLabel = L::kSizeMode, .choosesPlane = false,
     .fit = F::kCircle, .completionFits = true, .guidanceId = 0,
     .runTakes = r::kPlaneCode | r::kSizeMode | r::kTolerancing,
     .reportLines = NoReportLines, .result = K::kCircle, .listFilter = kAlways,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kLocation, .radius = nullptr, .sizeMode = CircleSizeMode, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = u::kLocatedShape | u::kMeasurable | u::kNumbered | u::kMarksDeleted | u::kSpatialIn3d | u::kTruePosition |
             u::kPositionAngle,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = km::kCircle,
     .resultMenu = 0},
    {.kind = Kind::PlanarProfileStep, .name = "planar profile step",
     .geometryBytes = 0, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = TitleRowReportLines, .result = K::kPlanarProfile, .listFilter = fb::kPlanes,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kArea, .area = A::kProfiles,
     .uses = u::kNumbered,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kProfiler},
    {.kind = Kind::CircleProfileStep, .name = "circular profile step",
     .geometryBytes = 0, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = TitleRowReportLines, .result = K::kCircularProfile, .listFilter = fb::kCircles,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kArea, .area = A::kProfiles,
     .uses = 0,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = 0},
    {.kind = Kind::CadTransformStep, .name = "CAD transform step",
     .geometryBytes = 0, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = OneLineReportLines, .result = K::kCadTransform, .listFilter = kAlways,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kArea, .area = A::kCad,
     .uses = 0,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kDataAttribute},
    {.kind = Kind::ProgramStep, .name = "program step",
     .geometryBytes = 272, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = ProgramStepReportLines, .result = K::kStep, .listFilter = kAlways,
     .statistics = true, .tagDefaults = nullptr,
     .location = C::kLocation, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kStep, .area = A::kNone,
     .uses = u::kNumbered,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kClosesProfiler},
    {.kind = Kind::StylusChange, .name = "stylus change",
     .geometryBytes = 104, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = TitleRowReportLines, .result = K::kStylusChange, .listFilter = fb::kProbes,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kStylusChange, .area = A::kProbes,
     .uses = 0,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {.kind = Kind::Intersect4, .name = "four-point intersect",
     .geometryBytes = 56, .geometrySchemas = kSchemas2And3, .geometric = true,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = Intersect4ReportLines, .result = K::kSlot, .listFilter = fb::kPoints,
     .statistics = false, .tagDefaults = "Slot Web",
     .location = C::kLocation, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kFeature, .area = A::kNone,
     .uses = u::kMeasurable | u::kRecalls | u::kNumbered | u::kMarksDeleted,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = km::kPoint,
     .resultMenu = m::kClosesProfiler | m::kCharacteristics | m::kLengthSwitch},
    {.kind = Kind::PcsState, .name = "PCS state",
     .geometryBytes = 6, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = NoReportLines, .result = K::kNone, .listFilter = kAlways,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kArea, .area = A::kNone,
     .uses = 0,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = 0},
    {.kind = Kind::Version, .name = "version",
     .geometryBytes = 36, .geometrySchemas = 0, .geometric = false,
     .hitsKey = nullptr, .defaultHits = 0, .leastHits = 0,
     .measureCommand = 0, .multiCommand = 0,
     .runCommand = 0, .wordId = 0,
     .measureLabel = L::kNone, .runLabel = L::kNone, .choosesPlane = false,
     .fit = F::kNone, .completionFits = false, .guidanceId = 0,
     .runTakes = 0,
     .reportLines = NoReportLines, .result = K::kNone, .listFilter = kAlways,
     .statistics = false, .tagDefaults = nullptr,
     .location = C::kNone, .radius = nullptr, .sizeMode = nullptr, .axis = nullptr,
     .run = R::kVersion, .area = A::kNone,
     .uses = 0,
     .changeHitsLeast = 0, .fitLeast = 0, .exportGroup = nullptr,
     .fitCommand = 0, .operandBit = 0,
     .resultMenu = 0},
};

// Runs at compile time over neighbouring rows. The comparison is strict, so two rows of the same
// kind fail as well as rows out of order. A new kind has to be put in at the place its value gives
// it, not appended at the end.
constexpr bool InKindOrder()
{
    for (std::size_t i = 1; i < std::size(kKinds); ++i)
        if (kKinds[i - 1].kind >= kKinds[i].kind)
            return false;
    return true;
}
// FindFeatureKind's binary search could miss existing rows in an unsorted table, and the look-ups
// by kind would then treat them as unknown. The assertion turns that into a build error.
static_assert(InKindOrder(), "kinds must stay in value order");

} // namespace

// Size of the geometry block that a record of this kind has in the given schema. The answer 0
// covers three cases that a caller cannot tell apart: an unknown kind, a kind with no block, such
// as the two profile steps, and a block the schema does not have.
int GeometryBytesForKind(int kind, unsigned schema)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    if (!row)
        return 0;
    // A mask of 0 means every schema; otherwise bit n stands for schema n. For the four-point kind
    // the mask is 4 | 8 = 12: schema 2 gives 12 & 4 = 4, so its 56 bytes are there, while schema 1
    // gives 12 & 2 = 0, so they are not. The schema < 32 test comes first because shifting a
    // 32-bit unsigned by 32 or more is undefined.
    const bool stored = row->geometrySchemas == 0 || (schema < 32 && (row->geometrySchemas & (1u << schema)) != 0);
    return stored ? row->geometryBytes : 0;
}

// Follows the row's flag, not whether the kind has a geometry block: angles and distances have
// blocks of 8 and 24 bytes and still answer false, while point clouds, thread locations and the
// four-point kind answer true. An unknown kind answers false.
bool IsGeometricKind(int kind)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row && row->geometric;
}

// Recognises a kind by its report function: the rows that hold NoReportLines, namely the thread
// location, the PCS state and the version, are passed over. Another function that also wrote
// nothing would not be recognised, so a new silent kind has to use NoReportLines itself.
bool ReportsPassOver(const FeatureKindInfo& kind)
{
    return kind.reportLines == NoReportLines;
}

// For callers that walk all kinds. The span refers to the constant table, so it stays valid for
// the whole run and copies no rows. They come in ascending kind order; to reach a given kind use
// FindFeatureKind and not the kind as an index.
std::span<const FeatureKindInfo> FeatureKinds()
{
    return kKinds;
}

// The look-up that the other functions taking a kind rest on. It returns a pointer into the
// constant table, which callers may keep but must not free, or null when no row has that kind, so
// its callers test the result.
const FeatureKindInfo* FindFeatureKind(int kind)
{
    // Finds the first row whose kind is not below the one asked for. The search halves the range
    // each time and relies on the order that InKindOrder checks.
    const auto* it = std::lower_bound(std::begin(kKinds), std::end(kKinds), kind,
                                      [](const FeatureKindInfo& k, int value) { return k.kind < value; });
    // lower_bound also answers for a missing kind, with the next higher row or the end of the
    // table. A value below Kind::Point lands on the point row and fails the equality test; one
    // above Kind::Version gives the end, which must be tested first because it cannot be
    // dereferenced.
    return it != std::end(kKinds) && it->kind == kind ? it : nullptr;
}

// True only if the row has all of the bits asked for, not just one of them. A point cloud has
// kNumbered but not kMarksDeleted, so asking for both gives false. With bits = 0 a known kind
// gives true and an unknown one false.
bool KindUses(int kind, unsigned bits)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row && (row->uses & bits) == bits;
}

// Decides in two stages: some kinds take a form tolerance outright, and others depending on the
// feature's plane code. Hence it needs the record and not just its kind. Kinds with neither flag,
// such as the thread location, and unknown kinds give false.
bool TakesFormTolerance(const ent_tp& feature)
{
    const FeatureKindInfo* row = FindFeatureKind(feature.m_kind);
    if (!row)
        return false;
    // Set for lines, circles, planes, cylinders, cones and spheres, whose plane code therefore
    // does not matter here.
    if (row->uses & kinduse::kFormTolerated)
        return true;
    const char code = feature.m_planeCode;
    // The point is the one row with the off-axis flag. Its plane code must be '5' or one of 'A' to
    // 'D': a point with 'B' qualifies, one with '6' or a zero code does not.
    return (row->uses & kinduse::kFormToleratedOffAxis) != 0 && (code == '5' || (code >= 'A' && code <= 'D'));
}

// Finds the kind that a measuring command belongs to, by its measureCommand or multiCommand
// column. The fitCommand and runCommand columns are not compared. That is why the multi circle
// command leads to the circle row and not to the thread location, which has it just as runCommand;
// MinimumHits depends on this.
const FeatureKindInfo* FindKindOfCommand(unsigned command)
{
    // Rows use 0 for having no command. Without this test, command 0 would match the very first
    // row, as the point's multiCommand is 0.
    if (command == 0)
        return nullptr;
    // A linear walk, since the rows are sorted by kind and not by command. The first match wins,
    // so a command should be entered as measureCommand or multiCommand in one row only.
    for (const FeatureKindInfo& k : kKinds)
        if (k.measureCommand == command || k.multiCommand == command)
            return &k;
    return nullptr;
}
