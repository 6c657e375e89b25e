// The kind descriptors: one row per kind, found by kind and by measure command, and the
// report line counts every kind gives through its row.
#include "model/feature_kinds.h"

#include "model/command_ids.h"
#include "model/creation_code.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_references.h"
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

// GetReportLineCount tells the reports apart by the id it is given: these tests expect this one to
// yield the full block and kConcise the short one, such as 7 lines against 2 for a circle.
constexpr int kPrinted = 57607;
constexpr int kConcise = 606;
// Raw value of the format flag that hides an entry. Hiding does not always mean no lines: the full
// report still gives one line for most kinds here, and some program steps keep their whole block,
// while the concise report drops to 0.
constexpr std::uint32_t kHidden = 0x40;

// Written out by hand and not taken from FeatureKinds(), so that a row lost from or added to the
// table shows up as a difference. A new kind has to be entered here as well, once only, because
// the size checks below compare against the length of this list.
constexpr std::int16_t kEveryKind[] = {
    Kind::Point, Kind::Line, Kind::Circle, Kind::Plane, Kind::Cylinder, Kind::Cone, Kind::Sphere,
    Kind::Angle, Kind::Distance, Kind::PointCloud, Kind::ThreadLocation, Kind::PlanarProfileStep,
    Kind::CircleProfileStep, Kind::CadTransformStep, Kind::ProgramStep, Kind::StylusChange, Kind::Intersect4,
    Kind::PcsState, Kind::Version};

// Equal sizes, a row found for each listed kind and no row found twice together prove a one-to-one
// match between the list and the table.
TEST(FeatureKindsTest, EveryKindHasOneRow)
{
    EXPECT_EQ(FeatureKinds().size(), std::size(kEveryKind));
    std::set<const FeatureKindInfo*> rows;
    for (std::int16_t kind : kEveryKind) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        // The fatal form is needed because the next checks read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, kind);
        EXPECT_NE(row->reportLines, nullptr);
        // The set holds row addresses, so insert reports false when two kinds lead to the same
        // row.
        EXPECT_TRUE(rows.insert(row).second);
    }
    // Values that no row names, among them 3 and 66, must give null and not a neighbouring row.
    for (int unknown : {0, 3, 66, 1023, 32767})
        EXPECT_EQ(FindFeatureKind(unknown), nullptr) << unknown;
}

// A row can be reached through its single command and through its multi-point command, and both
// must lead to the same hit counts, as the two line cases show.
TEST(FeatureKindsTest, MeasureCommandsFindTheirKind)
{
    struct Case { const char* name; unsigned command; std::int16_t kind; int defaultHits, leastHits; };
    // defaultHits and leastHits differ where a measurement normally takes more hits than the
    // operator may go down to: a circle takes 4 but accepts 3, a cone takes 7 but accepts 6. For a
    // cylinder both are 6.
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
    // Rows without a measure command hold 0 in that field, so a lookup of 0 has to be refused and
    // must not match the first such row.
    EXPECT_EQ(FindKindOfCommand(0), nullptr);
    // A command that exists but is neither the single nor the multi-point command of a row also
    // gives null.
    EXPECT_EQ(FindKindOfCommand(cmd::kAutoLine), nullptr);
}

// The completion fits from hits exactly the kinds whose fit lay between the line and the cone
// fits when it compared the fits by their order.
TEST(FeatureKindsTest, CompletionFitsTheKindsOfTheLineToConeFits)
{
    // Thread location belongs here although it is no basic shape: its row must carry a fit from
    // the line to cone range too, or the range check below fails for it.
    const std::set<std::int16_t> fitted = {Kind::Line,   Kind::Circle, Kind::Plane,         Kind::Cylinder,
                                           Kind::Cone,   Kind::Sphere, Kind::ThreadLocation};
    for (std::int16_t kind : kEveryKind) {
        SCOPED_TRACE(kind);
        const FeatureKindInfo* row = FindFeatureKind(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->completionFits, fitted.count(kind) == 1);
        // This depends on the order of the KindFit enumerators: kLine to kCone must stay
        // contiguous, with kNone and kPoint before them and kCloud after. Moving an enumerator
        // breaks this check even when the rows are right.
        EXPECT_EQ(row->completionFits, row->fit >= KindFit::kLine && row->fit <= KindFit::kCone);
    }
}

// The counts are asked of the record, not of the row's function, so the path from m_kind through
// the row to reportLines is covered as well.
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
    // Only the sizes are compared, so a kind listed twice in place of another would go unnoticed;
    // keep one case for each kind.
    EXPECT_EQ(std::size(cases), std::size(kEveryKind));
    for (const Case& c : cases) {
        // The trace is built before anything has checked the row, so a kind without one is named
        // "no row" and no null pointer is read.
        SCOPED_TRACE(FindFeatureKind(c.kind) ? FindFeatureKind(c.kind)->name : "no row");
        auto f = std::make_unique<ent_tp>();
        f->m_kind = c.kind;
        f->m_planeCode = '2';
        f->m_creationCode = 'M';
        f->m_attributes = new CDataArray;
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.printed);
        EXPECT_EQ(f->GetReportLineCount(kConcise), c.concise);
        // The flag is set on the same record after the two visible counts, so any change in the
        // count comes from the flag alone. StoredWord turns the raw value into the field's type.
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(kHidden);
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.hiddenPrinted);
        EXPECT_EQ(f->GetReportLineCount(kConcise), 0);
    }
}

// Program steps share one row, so their line count has to come from the sub-id in the geometry
// block. The table takes samples of the different outcomes, such as 7 lines for sub-id 200 and
// none for 601.
TEST(FeatureKindsTest, ReportLinesOfProgramSteps)
{
    // The full report, the concise one, and the full one hidden.
    struct Case { const char* name; std::int16_t subId; int printed, concise, hiddenPrinted; };
    // Hiding works by step: sub-id 200 keeps its 7 full lines and 100 keeps its 2, while 301 and
    // 750 fall from 2 to 1. The sub-ids that print a concise line are 301, 304 and 326, and they
    // lose it when hidden.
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
        // The sub-id is what sets these records apart; kind and creation code are the same in each
        // case.
        f->m_geometry.step.subId = c.subId;
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.printed);
        EXPECT_EQ(f->GetReportLineCount(kConcise), c.concise);
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(kHidden);
        EXPECT_EQ(f->GetReportLineCount(kPrinted), c.hiddenPrinted);
        EXPECT_EQ(f->GetReportLineCount(kConcise), 0);
    }
}

// Each case is checked twice: first that the row has or lacks the location, radius and axis
// sources, then that a record of the kind returns values that agree with it.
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
        // Compared with kLocation alone, so a row with kPlanePcs would count as having no location
        // here. The plane is left out of the cases.
        EXPECT_EQ(row->location == KindLocation::kLocation, c.location);
        EXPECT_EQ(row->radius != nullptr, c.radius);
        EXPECT_EQ(row->axis != nullptr, c.axis);
        auto f = std::make_unique<ent_tp>();
        f->m_kind = c.kind;
        f->m_creationCode = 'M';
        // Three different coordinates, so that a mix-up of indexes shows: value 1 must be the
        // second one, 2.0.
        f->m_location[0] = 1.0, f->m_location[1] = 2.0, f->m_location[2] = 3.0;
        // Only the fields the checks below rely on are filled in, and each kind keeps them in its
        // own geometry member. The kinds under default need none, as they have neither radius nor
        // axis.
        switch (c.kind) {
        case Kind::Circle: f->m_geometry.circle.radius = 0.5; break;
        case Kind::Sphere: f->m_geometry.sphere.radius = 0.5; break;
        case Kind::Cylinder:
            f->m_geometry.cylinder.radius = 0.5;
            // With the other end of the axis left at its initial value, a second point at X = 1, Y
            // = 1 gives the direction (1, 1), whose angle in XY is 45 degrees. The line and the
            // cone are set up the same way.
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
            // The diameter is worked out from the stored radius: 0.5 gives 1.0.
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(18, false, true), 1.0);
        }
        if (c.axis) {
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(4, false, true), 45.0); // the axis runs along X = Y
        } else if (c.kind != Kind::Angle && c.kind != Kind::Sphere) { // those report angles of their own
            EXPECT_DOUBLE_EQ(f->GetCharacteristicValue(4, false, true), 0.0);
        }
    }
}

// Run mode and area have to agree: the run consults the row's area for kinds it hands over, while
// a program step keeps kNone in its row because the step table names the area by sub-id.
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
        // The step table's lookup by kind must give the same answer as the row, so callers may use
        // either.
        EXPECT_EQ(StepAreaOfKind(c.kind), c.area);
    }
    // A value without a row yields kNone and does not fail.
    EXPECT_EQ(StepAreaOfKind(3), StepArea::kNone);
}

} // namespace

// The expected field is picked by hand for each kind, and a row whose sizeMode function is present
// or absent against that choice fails.
TEST(FeatureKindsTest, SizeModeIsReadFromTheRoundKindsOwnGeometry)
{
    // Each round kind keeps its size mode in its own geometry block; every other kind has none.
    for (const FeatureKindInfo& row : FeatureKinds()) {
        SCOPED_TRACE(row.name);
        ent_tp f;
        f.m_kind = row.kind;
        // Stays null for a kind that is not round, and from then on stands for "has no size mode".
        char* field = nullptr;
        // Thread location keeps its size mode in the circle's block, so both kinds share one
        // field.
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
            // The mode is written straight into the geometry and read back through SizeModeOf,
            // which proves that the row's function looks at the same field. '4' is one of the
            // radius forms.
            EXPECT_EQ(SizeModeOf(f), '4');
            EXPECT_TRUE(IsRadiusForm(SizeModeOf(f)));
        } else {
            // Zero is the answer for kinds without a size mode, so callers need not look at the
            // row first.
            EXPECT_EQ(SizeModeOf(f), 0);
        }
    }
}

// These sizes decide how many bytes are read for a record, so a wrong one would shift everything
// after it in the archive.
TEST(FeatureKindsTest, GeometryBlockOfEachKindInTheArchive)
{
    // Bytes of the geometry block a record carries at stored schemas 1 to 4, and whether the
    // kind has fitted geometry; the four-point kind carries its block from schema 2 on only.
    struct Case { std::int16_t kind; int bytes[4]; bool geometric; };
    // The four-point kind is the one whose size depends on the schema: 56 bytes at schemas 2 and
    // 3, none at 1 and 4. Every other kind has the same size at all four.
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
        // Schemas count from 1 and the array from 0, hence the index schema - 1.
        for (unsigned schema = 1; schema <= 4; ++schema)
            EXPECT_EQ(GeometryBytesForKind(c.kind, schema), c.bytes[schema - 1]) << "schema " << schema;
        // Without a schema argument the size must equal the one at schema 3, which is bytes[2];
        // for the four-point kind that means 56, not 0.
        EXPECT_EQ(GeometryBytesForKind(c.kind), c.bytes[2]);
        EXPECT_EQ(IsGeometricKind(c.kind), c.geometric);
    }
    // A value without a row has no block and no fitted geometry.
    EXPECT_EQ(GeometryBytesForKind(3), 0); // no kind
    EXPECT_FALSE(IsGeometricKind(3));
}

namespace {

// Values that must have no row. Giving one of them to a new kind makes several tests fail, so
// another unused value has to take its place here.
constexpr int kNoKinds[] = {0, 3, 66, 1023, 32767};

namespace u = kinduse;

// What the areas took each kind for before the rows said it: the values its row must keep.
// A kind without an entry here is checked through its row alone.
struct KindExpectation {
    std::int16_t kind;
    int changeHitsLeast;
    int fitLeast;
    // kGeneral stands for a null group in the row.
    const char* exportGroup;
    unsigned fitCommand;
    // kNone for a kind without a fit command even when its row has a fit: thread location is
    // fitted from its own hits but not through other features.
    KindFit fitThroughFeatures; ///< the computation the construction host runs for a fit
    // Not unique to a kind: thread location shares bit 4 with the circle and the four-point kind
    // shares bit 1 with the point, so each is accepted wherever the other is.
    std::uint32_t operandBit;
    const char* storedHitsKey;  ///< settings entry of the hits a stored feature counts as having; "": none
    int storedHits;             ///< without that entry
    // Compared for equality, so a bit too many in the row fails just as a missing one does.
    unsigned uses;              ///< every kinduse bit
};

// The bits common to the seven shapes from point to sphere. Tolerance, extent and position bits
// differ among them and are added case by case.
constexpr unsigned kShape = u::kOwnPlaneCode | u::kLocatedShape | u::kMeasurable | u::kRecalls | u::kNumbered |
                            u::kPointExport | u::kMarksDeleted;
constexpr unsigned kTruePositionAndAngle = u::kTruePosition | u::kPositionAngle;
constexpr const char* kGeneral = "General";

// The counts in a row answer different questions and need not agree: a plane can be fitted through
// 3 features, yet Change Hits takes no fewer than 4 and a stored plane counts as having 4 hits.
const KindExpectation kExpected[] = {
    {Kind::Point, 1, 0, "Points", 0, KindFit::kNone, 1, "", 0,
     kShape | u::kFormToleratedOffAxis | u::kSpatialIn3d | kTruePositionAndAngle},
    {Kind::Line, 2, 2, "Lines", cmd::kConstructLine, KindFit::kLine, 2, "Min. Pts Line", 2,
     kShape | u::kFormTolerated | u::kSpatialIn3d},
    {Kind::Circle, 3, 3, "Circles/Arcs", cmd::kConstructCircle, KindFit::kCircle, 4, "Min. Pts Circle", 4,
     kShape | u::kFormTolerated | u::kSpatialIn3d | kTruePositionAndAngle},
    {Kind::Plane, 4, 3, "Planes", cmd::kConstructPlane, KindFit::kPlane, 8, "Min. Pts Plane", 4,
     kShape | u::kFormTolerated | u::kSpatial},
    {Kind::Cylinder, 6, 6, "Cylinders", cmd::kConstructCylinder, KindFit::kCylinder, 16, "Min. Pts Cylinder", 6,
     kShape | u::kFormTolerated | u::kSpatial | kTruePositionAndAngle},
    {Kind::Cone, 7, 7, "Cones", cmd::kConstructCone, KindFit::kCone, 32, "Min. Pts Cone", 7,
     kShape | u::kFormTolerated | u::kSpatial | u::kTruePosition},
    {Kind::Sphere, 5, 4, "Spheres", cmd::kConstructSphere, KindFit::kSphere, 64, "Min. Pts Sphere", 5,
     kShape | u::kFormTolerated | u::kSpatial},
    {Kind::Angle, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, u::kNumbered | u::kMarksDeleted},
    {Kind::Distance, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, u::kNumbered | u::kMarksDeleted},
    {Kind::PointCloud, 0, 0, "Data Clouds", 0, KindFit::kNone, 0, "", 0, u::kNumbered | u::kPointExport},
    {Kind::ThreadLocation, 0, 0, kGeneral, 0, KindFit::kNone, 4, "Min. Pts Circle", 4,
     u::kLocatedShape | u::kMeasurable | u::kNumbered | u::kSpatialIn3d | kTruePositionAndAngle | u::kMarksDeleted},
    {Kind::PlanarProfileStep, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, u::kNumbered},
    {Kind::CircleProfileStep, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, 0},
    {Kind::CadTransformStep, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, 0},
    {Kind::ProgramStep, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, u::kNumbered},
    {Kind::StylusChange, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, 0},
    {Kind::Intersect4, 0, 0, kGeneral, 0, KindFit::kNone, 1, "", 0,
     u::kMeasurable | u::kRecalls | u::kNumbered | u::kMarksDeleted},
    {Kind::PcsState, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, 0},
    {Kind::Version, 0, 0, kGeneral, 0, KindFit::kNone, 0, "", 0, 0},
};

// Must hold every kinduse bit with no gap, because the loops below walk upwards from bit 0 and
// stop at the first one missing. Today bits 0 to 12 are set; a new use has to be added here or it
// is not tested.
constexpr unsigned kEveryUse = u::kOwnPlaneCode | u::kLocatedShape | u::kMeasurable | u::kRecalls | u::kNumbered |
                               u::kPointExport | u::kFormTolerated | u::kFormToleratedOffAxis | u::kSpatial |
                               u::kSpatialIn3d | u::kTruePosition | u::kPositionAngle | u::kMarksDeleted;

// Every row's kind and the values no kind has: the record queries must follow the row for
// whatever kinds the table holds.
std::vector<int> EveryRowAndNone()
{
    // Kinds are taken from the table itself, so a new row enters the record queries without a
    // change here.
    std::vector<int> kinds;
    for (const FeatureKindInfo& row : FeatureKinds())
        kinds.push_back(row.kind);
    kinds.insert(kinds.end(), std::begin(kNoKinds), std::end(kNoKinds));
    return kinds;
}

// The record-level decisions, read from the row's bits; the line's measured and counted
// rules are its own.
bool ExpectedIsMeasured(const ent_tp& f)
{
    // A scanned polyline counts as measured whatever its creation code. Any other line needs
    // kMeasured exactly; kMeasuredOther, which is enough for the other measurable kinds, does not
    // do for a line.
    if (f.m_kind == Kind::Line)
        return f.m_subtype == subtype::kScannedPolyline || CreationOf(f) == CreationCode::kMeasured;
    return KindUses(f.m_kind, u::kMeasurable) &&
           (CreationOf(f) == CreationCode::kMeasured || CreationOf(f) == CreationCode::kMeasuredOther);
}

bool ExpectedIsMeasuredEntry(const ent_tp& f)
{
    // A wider set of creation codes than IsMeasured takes, with recalled and slot entries
    // included, but without kMeasuredOther. The line follows the common rule here.
    return KindUses(f.m_kind, u::kMeasurable) && (CreationOf(f) == CreationCode::kMeasured ||
                                                  CreationOf(f) == CreationCode::kRecalled ||
                                                  CreationOf(f) == CreationCode::kSlot);
}

bool ExpectedCountsAsFeature(const ent_tp& f)
{
    // A line counts unless it was created as a PCS origin; for the other kinds the creation code
    // plays no part.
    if (f.m_kind == Kind::Line)
        return CreationOf(f) != CreationCode::kPcsOrigin;
    return KindUses(f.m_kind, u::kMeasurable);
}

bool ExpectedTakesFormTolerance(const ent_tp& f)
{
    // The off-axis bit is asked first and decides alone. A point on plane code '2' takes no form
    // tolerance, while one on '5' or 'B' does.
    if (KindUses(f.m_kind, u::kFormToleratedOffAxis))
        return f.m_planeCode == '5' || (f.m_planeCode >= 'A' && f.m_planeCode <= 'D');
    return KindUses(f.m_kind, u::kFormTolerated);
}

} // namespace

TEST(FeatureKindsTest, EveryKindKeepsWhatTheAreasTookItFor)
{
    // The size check comes first because the loop only visits the expectations; without it a kind
    // that lacks an entry would pass unseen.
    ASSERT_EQ(std::size(kExpected), std::size(kEveryKind));
    for (const KindExpectation& e : kExpected) {
        const FeatureKindInfo* row = FindFeatureKind(e.kind);
        ASSERT_NE(row, nullptr) << e.kind;
        SCOPED_TRACE(row->name);
        EXPECT_EQ(row->changeHitsLeast, e.changeHitsLeast);
        EXPECT_EQ(row->fitLeast, e.fitLeast);
        // The null group is replaced before the string is built, since a std::string must not be
        // made from a null pointer.
        EXPECT_EQ(std::string(row->exportGroup ? row->exportGroup : kGeneral), e.exportGroup);
        EXPECT_EQ(row->fitCommand, e.fitCommand);
        EXPECT_EQ(row->operandBit, e.operandBit);
        EXPECT_EQ(row->uses, e.uses);
    }
    // The named bits are the ones the constructions' kind masks were written with.
    EXPECT_EQ(kindmask::kPoint | kindmask::kLine | kindmask::kCircle | kindmask::kPlane | kindmask::kCylinder |
                  kindmask::kCone | kindmask::kSphere,
              127u);
}

// Checks KindUses against the raw bits, one at a time, for each row and for values without a row.
TEST(FeatureKindsTest, UsesAreAskedBitByBit)
{
    for (const FeatureKindInfo& row : FeatureKinds()) {
        SCOPED_TRACE(row.name);
        // A bit outside kEveryUse means that a use was added to a row but not to the list above.
        EXPECT_EQ(row.uses & ~kEveryUse, 0u);
        for (unsigned bit = 1; bit & kEveryUse; bit <<= 1)
            EXPECT_EQ(KindUses(row.kind, bit), (row.uses & bit) != 0) << "bit " << bit;
    }
    for (int kind : kNoKinds)
        for (unsigned bit = 1; bit & kEveryUse; bit <<= 1)
            EXPECT_FALSE(KindUses(kind, bit)) << "kind " << kind << " bit " << bit;
    // Several bits in one call mean all of them, not any of them: a point has kSpatialIn3d but not
    // kSpatial, so the answer is false.
    EXPECT_FALSE(KindUses(Kind::Point, u::kSpatial | u::kSpatialIn3d)); // every bit asked
    EXPECT_TRUE(KindUses(Kind::Point, u::kNumbered | u::kSpatialIn3d));
}

// Runs through each combination, so an exception tied to a creation code, plane code or subtype
// cannot hide. With 19 rows and 5 unused values that is 24 x 12 x 13 x 2 = 7488 records.
TEST(FeatureKindsTest, RecordQueriesFollowTheRow)
{
    const char creations[] = {0, 'M', 'D', 'C', 'F', 'R', 'W', 'O', 'E', 'P', 'S', 'I'};
    const char planeCodes[] = {0, '1', '2', '3', '4', '5', '6', '8', '9', 'A', 'B', 'C', 'D'};
    const int subtypes[] = {0, subtype::kScannedPolyline};
    for (int kind : EveryRowAndNone())
        for (char creation : creations)
            for (char plane : planeCodes)
                for (int sub : subtypes) {
                    auto f = std::make_unique<ent_tp>();
                    f->m_kind = static_cast<std::int16_t>(kind);
                    f->m_creationCode = creation;
                    f->m_planeCode = plane;
                    f->m_subtype = sub;
                    // The codes are printed as numbers because 0 is among them and has no visible
                    // character; 'M' appears as 77.
                    SCOPED_TRACE(::testing::Message() << "kind " << kind << " creation " << int(creation) << " plane "
                                                      << int(plane) << " subtype " << sub);
                    EXPECT_EQ(f->IsMeasured(), ExpectedIsMeasured(*f));
                    EXPECT_EQ(CountsAsFeature(*f), ExpectedCountsAsFeature(*f));
                    EXPECT_EQ(TakesFormTolerance(*f), ExpectedTakesFormTolerance(*f));
                    // A kind without a plane code of its own answers 0 even though the record
                    // holds one.
                    EXPECT_EQ(f->GetPlaneCodeOfKind(), KindUses(kind, u::kOwnPlaneCode) ? plane : 0);
                    // The conditional case goes by GetProjectionPlane(), not by m_planeCode
                    // directly, so the expectation follows the plane the record itself reports.
                    const bool spatial = KindUses(kind, u::kSpatial) ||
                                         (KindUses(kind, u::kSpatialIn3d) && f->GetProjectionPlane() == '5');
                    EXPECT_EQ(f->IsSpatialFeature(), spatial);
                    // Program steps are left out, so the row rule is not claimed for them. For the
                    // other kinds the flag makes no difference to the answer.
                    if (kind != Kind::ProgramStep) {
                        EXPECT_EQ(f->IsMeasuredEntry(false), ExpectedIsMeasuredEntry(*f));
                        EXPECT_EQ(f->IsMeasuredEntry(true), ExpectedIsMeasuredEntry(*f));
                    }
                }
}

TEST(FeatureKindsTest, FitThroughFeaturesRunsTheRowsFit)
{
    // The construction host fits the kinds that have a fit command with the row's fit.
    for (const KindExpectation& e : kExpected) {
        const FeatureKindInfo* row = FindFeatureKind(e.kind);
        ASSERT_NE(row, nullptr) << e.kind;
        SCOPED_TRACE(row->name);
        // The row's fit also serves measurements, so it counts as a fit through features only when
        // a fit command goes with it.
        EXPECT_EQ(row->fitCommand != 0 ? row->fit : KindFit::kNone, e.fitThroughFeatures);
    }
    for (const FeatureKindInfo& row : FeatureKinds()) {
        // Command and least count go together: either both are set or both are 0, so code may test
        // either one to learn whether a kind can be fitted.
        SCOPED_TRACE(row.name);
        // A kind fitted through features takes at least as many features as its fit needs.
        EXPECT_EQ(row.fitCommand != 0, row.fitLeast > 0);
        if (row.fitCommand != 0) {
            EXPECT_NE(row.fit, KindFit::kNone);
        }
    }
}

// The settings entry is found by a detour: the row's run command leads to the kind that is
// measured, and that kind's row names the entry. A thread location has to arrive at "Min. Pts
// Circle" and 4 hits this way.
TEST(FeatureKindsTest, HitsAStoredFeatureWithoutHitsCountsAsHaving)
{
    // The entry of the measurement a run takes the kind with.
    for (const KindExpectation& e : kExpected) {
        const FeatureKindInfo* row = FindFeatureKind(e.kind);
        ASSERT_NE(row, nullptr) << e.kind;
        SCOPED_TRACE(row->name);
        // Null when the run does not measure the kind, since the command is then 0 and finds no
        // row.
        const FeatureKindInfo* measured = FindKindOfCommand(row->runCommand);
        if (std::string(e.storedHitsKey).empty()) {
            // Two ways of having no entry are accepted: no measuring command at all, or one whose
            // row takes defaultHits without a settings key.
            EXPECT_TRUE(!measured || !measured->hitsKey);
            continue;
        }
        ASSERT_NE(measured, nullptr);
        ASSERT_NE(measured->hitsKey, nullptr);
        EXPECT_EQ(std::string(measured->hitsKey), e.storedHitsKey);
        EXPECT_EQ(measured->defaultHits, e.storedHits);
    }
}

// Equal sizes, and a match checked in both directions, tie the enumerators and the rows together
// one to one.
TEST(FeatureKindsTest, TypedKindNamesEveryRowAndNoOtherValue)
{
    // The switches that decide every kind switch on the typed kind: it must name each row, and
    // only the rows, or a kind would reach no case.
    ASSERT_EQ(std::size(kFeatureKinds), FeatureKinds().size());
    for (const FeatureKindInfo& row : FeatureKinds()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(KindOf(row.kind)), row.kind);
        auto record = std::make_unique<ent_tp>();
        record->m_kind = row.kind;
        EXPECT_EQ(record->KindOf(), KindOf(row.kind));
    }
    for (const FeatureKind kind : kFeatureKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_NE(FindFeatureKind(static_cast<int>(kind)), nullptr);
    }
    // Unknown values fold into kNone, so a switch on the typed kind needs one case for them and
    // never sees a stray number.
    for (int value : kNoKinds) {
        SCOPED_TRACE(value);
        EXPECT_EQ(KindOf(value), FeatureKind::kNone);
    }
}

TEST(FeatureKindsTest, ARecordOfNoKindIsDecidedAsTheSwitchesDefaultDid)
{
    // A damaged kind value comes out of a kind switch as it did through its `default:`: no
    // size, no reference by number, nothing positional; the named kind beside it shows each
    // answer depends on the kind.
    struct Case { const char* name; int kind; double diameter; std::size_t ids; int positional; };
    // Each record gets the same radius, size mode and reference number, so only the kind can
    // explain the different answers.
    const Case cases[] = {
        {"circle", Kind::Circle, 4.0, 1, 0},
        {"angle", Kind::Angle, 0.0, 1, 2},
        {"no kind", 0, 0.0, 0, 0},
        {"value 3", 3, 0.0, 0, 0},
        {"value 66", 66, 0.0, 0, 0},
        {"value 32767", 32767, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<ent_tp>();
        record->m_kind = static_cast<std::int16_t>(c.kind);
        // The angle is given a recalled code so that it has a reference by number to report, which
        // makes its one id comparable with the circle's.
        record->m_creationCode = c.kind == Kind::Angle ? 'R' : 'M';
        record->m_referenceNumber = 5;
        // Radius 2.0 with size mode '2' gives the circle a diameter of 4.0. The angle and the
        // values without a kind must give 0 although the same radius was written.
        record->m_geometry.circle.radius = 2.0;
        record->m_geometry.circle.sizeMode = '2';
        EXPECT_DOUBLE_EQ(record->GetDiameter(true), c.diameter);
        EXPECT_EQ(ReferencedIds(*record).size(), c.ids);
        // Changed only now, because the reference ids above depend on the earlier code. As a
        // constructed record the angle has two positional references and the circle none.
        record->m_creationCode = 'C';
        EXPECT_EQ(PositionalReferenceCount(*record), c.positional);
    }
}
