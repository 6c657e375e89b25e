// The kind descriptors: one row per kind, found by kind and by measure command, and the
// report line counts every kind gives through its row.
#include "model/feature_kinds.h"

#include "model/command_ids.h"
#include "model/creation_code.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/kind_mask.h"
#include "model/size_mode.h"
#include "support/stored_word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPrinted = 57607;
constexpr int kConcise = 606;
constexpr std::uint32_t kHidden = 0x40;

constexpr std::int16_t kEveryKind[] = {
    Kind::Point, Kind::Line, Kind::Circle, Kind::Plane, Kind::Cylinder, Kind::Cone, Kind::Sphere,
    Kind::Angle, Kind::Distance, Kind::PointCloud, Kind::ThreadLocation, Kind::PlanarProfileStep,
    Kind::CircleProfileStep, Kind::CadTransformStep, Kind::ProgramStep, Kind::StylusChange, Kind::Intersect4,
    Kind::PcsState, Kind::Version};

TEST(FeatureKindsTest, EveryKindHasOneRow)
{
    EXPECT_EQ(FeatureKinds().size(), std::size(kEveryKind));
    std::set<const FeatureKindInfo*> rows;
    for (std::int16_t kind : kEveryKind) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, kind);
        EXPECT_NE(row->reportLines, nullptr);
        EXPECT_TRUE(rows.insert(row).second);
    }
    for (int unknown : {0, 3, 66, 1023, 32767})
        EXPECT_EQ(FindFeatureKind(unknown), nullptr) << unknown;
}

TEST(FeatureKindsTest, MeasureCommandsFindTheirKind)
{
    struct Case { const char* name; unsigned command; std::int16_t kind; int defaultHits, leastHits; };
    const Case cases[] = {{"point", cmd::kMeasurePoint, Kind::Point, 1, 1},
                          {"line", cmd::kMeasureLine, Kind::Line, 2, 2},
                          {"multi-point line", cmd::kMeasureLineMulti, Kind::Line, 2, 2},
                          {"circle", cmd::kMeasureCircle, Kind::Circle, 4, 3},
                          {"plane", cmd::kMeasurePlaneMulti, Kind::Plane, 4, 3},
                          {"sphere", cmd::kMeasureSphere, Kind::Sphere, 5, 4},
                          {"cylinder", cmd::kMeasureCylinderMulti, Kind::Cylinder, 6, 6},
                          {"cone", cmd::kMeasureCone, Kind::Cone, 7, 6},
                          {"digitized surface points", cmd::kDigitizedSurfacePoints, Kind::PointCloud, 1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FeatureKindInfo* row = FindKindOfCommand(c.command);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, c.kind);
        EXPECT_EQ(row->defaultHits, c.defaultHits);
        EXPECT_EQ(row->leastHits, c.leastHits);
    }
    EXPECT_EQ(FindKindOfCommand(0), nullptr);
    EXPECT_EQ(FindKindOfCommand(cmd::kAutoLine), nullptr);
}

// The completion fits from hits exactly the kinds whose fit lay between the line and the cone
// fits when it compared the fits by their order.
TEST(FeatureKindsTest, CompletionFitsTheKindsOfTheLineToConeFits)
{
    const std::set<std::int16_t> fitted = {Kind::Line,   Kind::Circle, Kind::Plane,         Kind::Cylinder,
                                           Kind::Cone,   Kind::Sphere, Kind::ThreadLocation};
    for (std::int16_t kind : kEveryKind) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->completionFits, fitted.count(kind) == 1);
        EXPECT_EQ(row->completionFits, row->fit >= KindFit::kLine && row->fit <= KindFit::kCone);
    }
}

TEST(FeatureKindsTest, ReportLinesOfEveryKind)
{
    // A plain feature on plane code 2: the full report, the concise one, and the full one hidden.
    struct Case { std::int16_t kind; int printed, concise, hiddenPrinted; };
    const Case cases[] = {{Kind::Point, 3, 1, 1},          {Kind::Line, 5, 1, 1},
                          {Kind::Circle, 7, 2, 1},         {Kind::Plane, 6, 1, 1},
                          {Kind::Cylinder, 10, 2, 1},      {Kind::Cone, 11, 3, 1},
                          {Kind::Sphere, 6, 2, 1},         {Kind::Angle, 3, 1, 1},
                          {Kind::Distance, 3, 1, 1},       {Kind::PointCloud, 2, 0, 1},
                          {Kind::ThreadLocation, 0, 0, 0}, {Kind::PlanarProfileStep, 2, 0, 1},
                          {Kind::CircleProfileStep, 2, 0, 1}, {Kind::CadTransformStep, 1, 0, 1},
                          {Kind::ProgramStep, 0, 0, 0},    {Kind::StylusChange, 2, 0, 1},
                          {Kind::Intersect4, 6, 1, 1},     {Kind::PcsState, 0, 0, 0},
                          {Kind::Version, 0, 0, 0}};
    EXPECT_EQ(std::size(cases), std::size(kEveryKind));
    for (const Case& c : cases) {
        SCOPED_TRACE(FindFeatureKind(c.kind) ? FindFeatureKind(c.kind)->name : "no row");
        auto f = std::make_unique<ent_tp>();
        f->m_kind = c.kind;
        f->m_planeCode = '2';
        f->m_creationCode = 'M';
        f->m_attributes = new CDataArray;
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.printed);
        EXPECT_EQ(f->GetReportLineCount(kConcise), c.concise);
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(kHidden);
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.hiddenPrinted);
        EXPECT_EQ(f->GetReportLineCount(kConcise), 0);
    }
}

TEST(FeatureKindsTest, ReportLinesOfProgramSteps)
{
    // The full report, the concise one, and the full one hidden.
    struct Case { const char* name; std::int16_t subId; int printed, concise, hiddenPrinted; };
    const Case cases[] = {
        {"PCS established", 100, 2, 0, 2},   {"offset alignment", 104, 0, 0, 0},
        {"axes aligned", 110, 1, 0, 1},      {"X Y Z origin", 137, 1, 0, 1},
        {"stored PCS", 143, 2, 0, 2},        {"CAD-pick PCS", 144, 0, 0, 0},
        {"stylus", 200, 7, 0, 7},            {"circularity", 301, 2, 1, 1},
        {"sphericity", 304, 2, 1, 1},        {"perpendicularity", 326, 2, 1, 1},
        {"rotary axis", 451, 2, 0, 2},       {"out-of-tolerance flash", 712, 0, 0, 0},
        {"comment", 750, 2, 0, 1},           {"bilateral", 770, 0, 0, 0},
        {"concise print", 928, 2, 0, 1},     {"CAD import", 950, 1, 0, 1},
        {"header entry", 1061, 0, 0, 0},     {"sub-id no step has", 601, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<ent_tp>();
        f->m_kind = Kind::ProgramStep;
        f->m_creationCode = 'M';
        f->m_geometry.step.subId = c.subId;
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.printed);
        EXPECT_EQ(f->GetReportLineCount(kConcise), c.concise);
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(kHidden);
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.hiddenPrinted);
        EXPECT_EQ(f->GetReportLineCount(kConcise), 0);
    }
}

TEST(FeatureKindsTest, CharacteristicsFollowTheRow)
{
    // Location (0 to 2), radius (3), diameter (18) and the axis angle in XY (4) of a
    // feature whose geometry block holds its radius or axis; kinds without them give 0.
    struct Case { std::int16_t kind; bool location, radius, axis; };
    const Case cases[] = {{Kind::Point, true, false, false},   {Kind::Line, true, false, true},
                          {Kind::Circle, true, true, false},   {Kind::Cylinder, true, true, true},
                          {Kind::Cone, true, false, true},     {Kind::Sphere, true, true, false},
                          {Kind::Angle, false, false, false},  {Kind::Distance, true, false, false},
                          {Kind::PointCloud, false, false, false}, {Kind::ProgramStep, true, false, false},
                          {Kind::Intersect4, true, false, false},  {Kind::StylusChange, false, false, false}};
    for (const Case& c : cases) {
        const FeatureKindInfo* row = FindFeatureKind(c.kind);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->name);
        EXPECT_EQ(row->location == KindLocation::kLocation, c.location);
        EXPECT_EQ(row->radius != nullptr, c.radius);
        EXPECT_EQ(row->axis != nullptr, c.axis);
        auto f = std::make_unique<ent_tp>();
        f->m_kind = c.kind;
        f->m_creationCode = 'M';
        f->m_location[0] = 1.0, f->m_location[1] = 2.0, f->m_location[2] = 3.0;
        switch (c.kind) {
        case Kind::Circle: f->m_geometry.circle.radius = 0.5; break;
        case Kind::Sphere: f->m_geometry.sphere.radius = 0.5; break;
        case Kind::Cylinder:
            f->m_geometry.cylinder.radius = 0.5;
            f->m_geometry.cylinder.axisPoint2[0] = f->m_geometry.cylinder.axisPoint2[1] = 1.0;
            break;
        case Kind::Line: f->m_geometry.line.end[0] = f->m_geometry.line.end[1] = 1.0; break;
        case Kind::Cone:
            f->m_geometry.cone.formCode = 1;
            f->m_geometry.cone.axisPoint2[0] = f->m_geometry.cone.axisPoint2[1] = 1.0;
            break;
        default: break;
        }
        EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(1, false, true), c.location ? 2.0 : 0.0);
        if (c.radius) {
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(3, false, true), 0.5);
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(18, false, true), 1.0);
        }
        if (c.axis) {
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(4, false, true), 45.0); // the axis runs along X = Y
        } else if (c.kind != Kind::Angle && c.kind != Kind::Sphere) { // those report angles of their own
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(4, false, true), 0.0);
        }
    }
}

TEST(FeatureKindsTest, HowARunCarriesOutEveryKind)
{
    using R = KindRun;
    struct Case { std::int16_t kind; KindRun run; StepArea area; };
    const Case cases[] = {{Kind::Point, R::kFeature, StepArea::kNone},
                          {Kind::Cone, R::kFeature, StepArea::kNone},
                          {Kind::Angle, R::kFeature, StepArea::kNone},
                          {Kind::PointCloud, R::kFeature, StepArea::kNone},
                          {Kind::ThreadLocation, R::kFeature, StepArea::kNone},
                          {Kind::Intersect4, R::kFeature, StepArea::kNone},
                          {Kind::PlanarProfileStep, R::kArea, StepArea::kProfiles},
                          {Kind::CircleProfileStep, R::kArea, StepArea::kProfiles},
                          {Kind::CadTransformStep, R::kArea, StepArea::kCad},
                          {Kind::ProgramStep, R::kStep, StepArea::kNone},
                          {Kind::StylusChange, R::kStylusChange, StepArea::kProbes},
                          {Kind::PcsState, R::kArea, StepArea::kNone},
                          {Kind::Version, R::kVersion, StepArea::kNone}};
    for (const Case& c : cases) {
        const FeatureKindInfo* row = FindFeatureKind(c.kind);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->name);
        EXPECT_EQ(row->run, c.run);
        EXPECT_EQ(row->area, c.area);
        EXPECT_EQ(StepAreaOfKind(c.kind), c.area);
    }
    EXPECT_EQ(StepAreaOfKind(3), StepArea::kNone);
}

} // namespace

TEST(FeatureKindsTest, SizeModeIsReadFromTheRoundKindsOwnGeometry)
{
    // Each round kind keeps its size mode in its own geometry block; every other kind has none.
    for (const FeatureKindInfo& row : FeatureKinds()) {
        SCOPED_TRACE(row.name);
        ent_tp f;
        f.m_kind = row.kind;
        char* field = nullptr;
        if (row.kind == Kind::Circle || row.kind == Kind::ThreadLocation)
            field = &f.m_geometry.circle.sizeMode;
        else if (row.kind == Kind::Cylinder)
            field = &f.m_geometry.cylinder.sizeMode;
        else if (row.kind == Kind::Cone)
            field = &f.m_geometry.cone.sizeMode;
        else if (row.kind == Kind::Sphere)
            field = &f.m_geometry.sphere.sizeMode;
        EXPECT_EQ(row.sizeMode != nullptr, field != nullptr);
        if (field) {
            *field = '4';
            EXPECT_EQ(SizeModeOf(f), '4');
            EXPECT_TRUE(IsRadiusForm(SizeModeOf(f)));
        } else {
            EXPECT_EQ(SizeModeOf(f), 0);
        }
    }
}

TEST(FeatureKindsTest, GeometryBlockOfEachKindInTheArchive)
{
    // Bytes of the geometry block a record carries at stored schemas 1 to 4, and whether the
    // kind has fitted geometry; the four-point kind carries its block from schema 2 on only.
    struct Case { std::int16_t kind; int bytes[4]; bool geometric; };
    const Case cases[] = {
        {Kind::Point, {88, 88, 88, 88}, true},           {Kind::Line, {56, 56, 56, 56}, true},
        {Kind::Circle, {80, 80, 80, 80}, true},          {Kind::Plane, {56, 56, 56, 56}, true},
        {Kind::Cylinder, {64, 64, 64, 64}, true},        {Kind::Cone, {96, 96, 96, 96}, true},
        {Kind::Sphere, {40, 40, 40, 40}, true},          {Kind::Angle, {8, 8, 8, 8}, false},
        {Kind::Distance, {24, 24, 24, 24}, false},       {Kind::PointCloud, {88, 88, 88, 88}, true},
        {Kind::ThreadLocation, {80, 80, 80, 80}, true},  {Kind::PlanarProfileStep, {0, 0, 0, 0}, false},
        {Kind::CircleProfileStep, {0, 0, 0, 0}, false},  {Kind::CadTransformStep, {0, 0, 0, 0}, false},
        {Kind::ProgramStep, {272, 272, 272, 272}, false}, {Kind::StylusChange, {104, 104, 104, 104}, false},
        {Kind::Intersect4, {0, 56, 56, 0}, true},        {Kind::PcsState, {6, 6, 6, 6}, false},
        {Kind::Version, {36, 36, 36, 36}, false},
    };
    ASSERT_EQ(std::size(cases), FeatureKinds().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(FindFeatureKind(c.kind)->name);
        for (unsigned schema = 1; schema <= 4; ++schema)
            EXPECT_EQ(GeometryBytesForKind(c.kind, schema), c.bytes[schema - 1]) << "schema " << schema;
        EXPECT_EQ(GeometryBytesForKind(c.kind), c.bytes[2]);
        EXPECT_EQ(IsGeometricKind(c.kind), c.geometric);
    }
    EXPECT_EQ(GeometryBytesForKind(3), 0); // no kind
    EXPECT_FALSE(IsGeometricKind(3));
}

namespace {

// What the areas decided by switching on the kind before the rows said it; the rows must
// decide the same for every kind and for values no kind has.
constexpr int kNoKinds[] = {0, 3, 66, 1023, 32767};

int OldChangeHitsLeast(int kind)
{
    switch (kind) {
    case Kind::Point: return 1;
    case Kind::Line: return 2;
    case Kind::Circle: return 3;
    case Kind::Plane: return 4;
    case Kind::Cylinder: return 6;
    case Kind::Cone: return 7;
    case Kind::Sphere: return 5;
    default: return 0;
    }
}

int OldFitLeast(int kind)
{
    switch (kind) {
    case Kind::Line: return 2;
    case Kind::Circle: return 3;
    case Kind::Plane: return 3;
    case Kind::Cylinder: return 6;
    case Kind::Cone: return 7;
    case Kind::Sphere: return 4;
    default: return 0;
    }
}

const char* OldExportGroup(int kind)
{
    const char* const groups[9] = {"Circles/Arcs", "Cones", "Cylinders", "Data Clouds", "Lines",
                                   "Planes",       "Points", "Spheres",  "General"};
    int group = 8;
    switch (kind) {
    case Kind::Circle: group = 0; break;
    case Kind::Cone: group = 1; break;
    case Kind::Cylinder: group = 2; break;
    case Kind::PointCloud: group = 3; break;
    case Kind::Line: group = 4; break;
    case Kind::Plane: group = 5; break;
    case Kind::Point: group = 6; break;
    case Kind::Sphere: group = 7; break;
    default: break;
    }
    return groups[group];
}

bool OldOwnPlaneCode(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere:
        return true;
    default:
        return false;
    }
}

// The library's shapes, the form evaluation's located kinds and the tolerance wizard's kinds.
bool OldLocatedShape(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::ThreadLocation:
        return true;
    default:
        return false;
    }
}

bool OldMeasurable(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::ThreadLocation: case Kind::Intersect4:
        return true;
    default:
        return false;
    }
}

bool OldRecalls(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::Intersect4:
        return true;
    default:
        return false;
    }
}

bool OldNumbered(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder:
    case Kind::Cone: case Kind::Sphere: case Kind::Angle: case Kind::Distance: case Kind::PointCloud:
    case Kind::ThreadLocation: case Kind::PlanarProfileStep: case Kind::ProgramStep: case Kind::Intersect4:
        return true;
    default:
        return false;
    }
}

bool OldPointExport(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::PointCloud:
        return true;
    default:
        return false;
    }
}

bool OldFormTolerated(int kind)
{
    switch (kind) {
    case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
        return true;
    default:
        return false;
    }
}

bool OldSpatial(int kind)
{
    switch (kind) {
    case Kind::Plane: case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
        return true;
    default:
        return false;
    }
}

bool OldSpatialIn3d(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::ThreadLocation:
        return true;
    default:
        return false;
    }
}

unsigned OldFitCommand(int kind)
{
    switch (kind) {
    case Kind::Line: return cmd::kConstructLine;
    case Kind::Circle: return cmd::kConstructCircle;
    case Kind::Plane: return cmd::kConstructPlane;
    case Kind::Cylinder: return cmd::kConstructCylinder;
    case Kind::Cone: return cmd::kConstructCone;
    case Kind::Sphere: return cmd::kConstructSphere;
    default: return 0;
    }
}

// The computation the construction host ran for a kind fitted through features.
KindFit OldFitThroughFeatures(int kind)
{
    switch (kind) {
    case Kind::Line: return KindFit::kLine;
    case Kind::Circle: return KindFit::kCircle;
    case Kind::Plane: return KindFit::kPlane;
    case Kind::Sphere: return KindFit::kSphere;
    case Kind::Cylinder: return KindFit::kCylinder;
    case Kind::Cone: return KindFit::kCone;
    default: return KindFit::kNone;
    }
}

std::uint32_t OldOperandBit(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Intersect4: return 1;
    case Kind::Line: return 2;
    case Kind::Circle: case Kind::ThreadLocation: return 4;
    case Kind::Plane: return 8;
    case Kind::Cylinder: return 16;
    case Kind::Cone: return 32;
    case Kind::Sphere: return 64;
    default: return 0;
    }
}

bool OldMarksDeleted(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::Angle: case Kind::Distance: case Kind::ThreadLocation: case Kind::Intersect4:
        return true;
    default:
        return false;
    }
}

bool OldTruePosition(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Circle: case Kind::Cylinder: case Kind::Cone: case Kind::ThreadLocation:
        return true;
    default:
        return false;
    }
}

bool OldPositionAngle(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Circle: case Kind::Cylinder: case Kind::ThreadLocation:
        return true;
    default:
        return false;
    }
}

// The settings entry and default of the hits a feature stored without hits counts as having.
struct HitsEntry { std::string key; int fallback; };
HitsEntry OldStoredHits(int kind)
{
    switch (kind) {
    case Kind::Line: return {"Min. Pts Line", 2};
    case Kind::Plane: return {"Min. Pts Plane", 4};
    case Kind::Circle:
    case Kind::ThreadLocation: return {"Min. Pts Circle", 4};
    case Kind::Sphere: return {"Min. Pts Sphere", 5};
    case Kind::Cylinder: return {"Min. Pts Cylinder", 6};
    case Kind::Cone: return {"Min. Pts Cone", 7};
    default: return {"", 0};
    }
}

// The record-level decisions as they were.
bool OldIsMeasured(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Point: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
    case Kind::ThreadLocation: case Kind::Intersect4:
        return CreationOf(f) == CreationCode::kMeasured || CreationOf(f) == CreationCode::kMeasuredOther;
    case Kind::Line:
        return f.m_subtype == subtype::kScannedPolyline || CreationOf(f) == CreationCode::kMeasured;
    default:
        return false;
    }
}

bool OldIsMeasuredEntry(const ent_tp& f)
{
    return OldMeasurable(f.m_kind) && (CreationOf(f) == CreationCode::kMeasured ||
                                       CreationOf(f) == CreationCode::kRecalled || CreationOf(f) == CreationCode::kSlot);
}

bool OldCountsAsFeature(const ent_tp& f)
{
    if (f.m_kind == Kind::Line)
        return CreationOf(f) != CreationCode::kPcsOrigin;
    return OldMeasurable(f.m_kind);
}

bool OldTakesFormTolerance(const ent_tp& f)
{
    if (f.m_kind == Kind::Point)
        return f.m_planeCode == '5' || (f.m_planeCode >= 'A' && f.m_planeCode <= 'D');
    return OldFormTolerated(f.m_kind);
}

std::vector<int> EveryKindAndNone()
{
    std::vector<int> kinds(std::begin(kEveryKind), std::end(kEveryKind));
    kinds.insert(kinds.end(), std::begin(kNoKinds), std::end(kNoKinds));
    return kinds;
}

} // namespace

TEST(FeatureKindsTest, LeastHitsAndFeaturesTheResultsWindowAsks)
{
    for (int kind : EveryKindAndNone()) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        EXPECT_EQ(row ? row->changeHitsLeast : 0, OldChangeHitsLeast(kind));
        EXPECT_EQ(row ? row->fitLeast : 0, OldFitLeast(kind));
    }
}

TEST(FeatureKindsTest, ExportSelectorGroupOfEveryKind)
{
    for (int kind : EveryKindAndNone()) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        EXPECT_EQ(std::string(row && row->exportGroup ? row->exportGroup : "General"), OldExportGroup(kind));
    }
}

TEST(FeatureKindsTest, UsesOfEveryKind)
{
    struct Case { const char* name; unsigned bit; bool (*old)(int); };
    const Case cases[] = {{"own plane code", kinduse::kOwnPlaneCode, OldOwnPlaneCode},
                          {"located shape", kinduse::kLocatedShape, OldLocatedShape},
                          {"measurable", kinduse::kMeasurable, OldMeasurable},
                          {"recalls", kinduse::kRecalls, OldRecalls},
                          {"numbered", kinduse::kNumbered, OldNumbered},
                          {"point export", kinduse::kPointExport, OldPointExport},
                          {"form tolerated", kinduse::kFormTolerated, OldFormTolerated},
                          {"spatial", kinduse::kSpatial, OldSpatial},
                          {"spatial in 3D", kinduse::kSpatialIn3d, OldSpatialIn3d},
                          {"true position", kinduse::kTruePosition, OldTruePosition},
                          {"position angle", kinduse::kPositionAngle, OldPositionAngle},
                          {"marks deleted", kinduse::kMarksDeleted, OldMarksDeleted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int kind : EveryKindAndNone())
            EXPECT_EQ(KindUses(kind, c.bit), c.old(kind)) << "kind " << kind;
    }
    for (int kind : EveryKindAndNone())
        EXPECT_EQ(KindUses(kind, kinduse::kFormToleratedOffAxis), kind == Kind::Point) << "kind " << kind;
    EXPECT_FALSE(KindUses(Kind::Point, kinduse::kSpatial | kinduse::kSpatialIn3d)); // every bit asked
    EXPECT_TRUE(KindUses(Kind::Point, kinduse::kNumbered | kinduse::kSpatialIn3d));
}

TEST(FeatureKindsTest, RecordQueriesDecideAsTheKindSwitchesDid)
{
    const char creations[] = {0, 'M', 'D', 'C', 'F', 'R', 'W', 'O', 'E', 'P', 'S', 'I'};
    const char planeCodes[] = {0, '1', '2', '3', '4', '5', '6', '8', '9', 'A', 'B', 'C', 'D'};
    const int subtypes[] = {0, subtype::kScannedPolyline};
    for (int kind : EveryKindAndNone())
        for (char creation : creations)
            for (char plane : planeCodes)
                for (int sub : subtypes) {
                    auto f = std::make_unique<ent_tp>();
                    f->m_kind = static_cast<std::int16_t>(kind);
                    f->m_creationCode = creation;
                    f->m_planeCode = plane;
                    f->m_subtype = sub;
                    SCOPED_TRACE(::testing::Message() << "kind " << kind << " creation " << int(creation) << " plane "
                                                      << int(plane) << " subtype " << sub);
                    EXPECT_EQ(f->IsMeasured(), OldIsMeasured(*f));
                    EXPECT_EQ(CountsAsFeature(*f), OldCountsAsFeature(*f));
                    EXPECT_EQ(TakesFormTolerance(*f), OldTakesFormTolerance(*f));
                    EXPECT_EQ(f->GetPlaneCodeOfKind(), OldOwnPlaneCode(kind) ? plane : 0);
                    const bool spatial =
                        OldSpatial(kind) || (OldSpatialIn3d(kind) && f->GetProjectionPlane() == '5');
                    EXPECT_EQ(f->IsSpatialFeature(), spatial);
                    if (kind != Kind::ProgramStep) {
                        EXPECT_EQ(f->IsMeasuredEntry(false), OldIsMeasuredEntry(*f));
                        EXPECT_EQ(f->IsMeasuredEntry(true), OldIsMeasuredEntry(*f));
                    }
                }
}

TEST(FeatureKindsTest, FitCommandAndOperandBitOfEveryKind)
{
    for (int kind : EveryKindAndNone()) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        EXPECT_EQ(row ? row->fitCommand : 0u, OldFitCommand(kind));
        EXPECT_EQ(row ? row->operandBit : 0u, OldOperandBit(kind));
        // The construction host fits the kinds that have a fit command with the row's fit.
        EXPECT_EQ(row && row->fitCommand != 0 ? row->fit : KindFit::kNone, OldFitThroughFeatures(kind));
    }
    // The named bits are the ones the constructions' kind masks were written with.
    EXPECT_EQ(kindmask::kPoint | kindmask::kLine | kindmask::kCircle | kindmask::kPlane | kindmask::kCylinder |
                  kindmask::kCone | kindmask::kSphere,
              127u);
}

TEST(FeatureKindsTest, HitsAStoredFeatureWithoutHitsCountsAsHaving)
{
    // The entry of the measurement a run takes the kind with.
    for (int kind : EveryKindAndNone()) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        const FeatureKindInfo* measured = row ? FindKindOfCommand(row->runCommand) : nullptr;
        const HitsEntry old = OldStoredHits(kind);
        if (old.key.empty()) {
            EXPECT_TRUE(!measured || !measured->hitsKey);
            continue;
        }
        ASSERT_NE(measured, nullptr);
        ASSERT_NE(measured->hitsKey, nullptr);
        EXPECT_EQ(measured->hitsKey, old.key);
        EXPECT_EQ(measured->defaultHits, old.fallback);
    }
}
