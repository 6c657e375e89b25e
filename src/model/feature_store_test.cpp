/*
 * Checks which measurements the feature store accepts as records, what numbers and unique ids they
 * get, where they land in the program, and how hits and taught motion points change hands.
 * Builders fill the field structs with simple geometry, a creator turns them into a record, and
 * the test holds that record itself or passes it to AddFeature, which puts it into the store's
 * program. Program globals are shared between tests, so both fixtures reset them before and after
 * each one. The second fixture fills the feature list by hand, so counting and renumbering are
 * tested apart from the creators.
 */
#include "model/feature_store.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/services/run_context.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "support/stored_word.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const double kZero[3] = {0, 0, 0};
const double kUnitZ[3] = {0, 0, 1};

HitBuffer MakeHits(int count)
{
    HitBuffer hits;
    for (int i = 0; i < count; ++i) {
        hit_tp hit;
        // Each hit has its own position, (0, 0), (1, 2), (2, 4) and so on, so the order of the
        // hits can be read from the written file.
        hit.m_position[0] = i;
        hit.m_position[1] = 2.0 * i;
        hits.Add(hit);
    }
    return hits;
}

// The measured hits the creators take from.
HitBuffer measuredHits;

// Builds the flags from a raw word, so a test can compare the record's GetWord() with the same
// number.
Bitflags FormatFlags(std::uint32_t word)
{
    return testsupport::StoredWord<Bitflags>(word);
}

// Reads a value straight from the geometry block. T must have the width that was stored there, and
// copying the bytes avoids any demand on the alignment of the position.
template <typename T>
T At(const ent_tp& record, std::size_t position)
{
    T value;
    std::memcpy(&value, record.m_geometry.bytes + position, sizeof value);
    return value;
}

// The path the scripted prompt answers with; while it is empty the prompt acts as if the operator
// had cancelled.
std::string g_promptAnswer;
// SaveFilePrompt is a plain function pointer that cannot carry state, which is why the answer sits
// in a global.
bool ScriptedPrompt(std::string& path)
{
    path = g_promptAnswer;
    return !path.empty();
}

// The default format lacks kFromHits. A test that wants hits taken passes that flag together with
// a buffer.
PointFields PointAtOrigin(std::uint32_t format = 0, IHitSource* hits = nullptr, std::int32_t subtype = 0)
{
    PointFields f;
    f.second = kZero;
    f.location = kZero;
    f.first = kZero;
    f.direction = kUnitZ;
    f.axisCode = '5';
    f.creationCode = 'M';
    f.format = FormatFlags(format);
    f.hits = hits;
    f.planeCode = '8';
    f.subtype = subtype;
    return f;
}

// A line (or plane) from a to b at a, in the working plane.
LineFields LineThrough(const double a[3], const double b[3], char code, IHitSource* hits = nullptr)
{
    LineFields f;
    f.kind = Kind::Line;
    f.first = a;
    f.second = b;
    f.location = a;
    f.creationCode = code;
    f.format = FormatFlags(0);
    f.hits = hits;
    return f;
}

PlaneFields PlaneAt(const double point[3], const double normal[3])
{
    PlaneFields f;
    f.point = point;
    f.normal = normal;
    f.location = point;
    f.creationCode = 'M';
    f.format = FormatFlags(0);
    return f;
}

// The centre also serves as the location. A test that needs other codes, angles or another kind
// changes the returned fields before calling the creator.
CircleFields CircleAt(const double centre[3], double radius, std::uint32_t format = 0, char code = 'M',
                      IHitSource* hits = nullptr)
{
    CircleFields f;
    f.kind = Kind::Circle;
    f.location = centre;
    f.centre = centre;
    f.normal = kUnitZ;
    f.radius = radius;
    f.sizeCode = '2';
    f.creationCode = code;
    f.planeCode = '8';
    f.axisCode = '8';
    f.format = FormatFlags(format);
    f.hits = hits;
    return f;
}

// No hits are set, so with kFromHits in the format a sphere shows what happens to the taught path
// alone.
SphereFields SphereAt(const double centre[3], double radius, std::uint32_t format = 0)
{
    SphereFields f;
    f.centre = centre;
    f.location = centre;
    f.radius = radius;
    f.sizeCode = '2';
    f.creationCode = 'M';
    f.format = FormatFlags(format);
    f.planeCode = '5';
    return f;
}

// The axis runs from a to the origin.
CylinderFields CylinderAt(const double a[3], double radius)
{
    CylinderFields f;
    f.axisPoint1 = a;
    f.axisPoint2 = kZero;
    f.location = a;
    f.radius = radius;
    f.creationCode = 'M';
    f.sizeCode = '2';
    f.format = FormatFlags(0);
    f.planeCode = '8';
    return f;
}

// The two radii are separate so that one of them can be too small while the other is not.
ConeFields ConeAt(const double a[3], double radius1, double radius2)
{
    ConeFields f;
    f.axisPoint1 = a;
    f.axisPoint2 = kZero;
    f.location = a;
    f.radius1 = radius1;
    f.radius2 = radius2;
    f.sizeCode = '2';
    f.creationCode = 'M';
    f.format = FormatFlags(0);
    f.planeCode = '8';
    f.includedAngle = 30.0;
    return f;
}

DigitizedPointsFields CloudAt(const double vector[3])
{
    DigitizedPointsFields f;
    f.location = kZero;
    f.vector = vector;
    f.axisCode = '5';
    f.creationCode = 'D';
    f.format = FormatFlags(Bitflags::kFromHits);
    // Clouds take their hits from the shared buffer, so a test fills measuredHits anew before each
    // call.
    f.hits = &measuredHits;
    f.planeCode = '8';
    return f;
}

// Gives each test a store with fake window services, a profile folder of its own and a scripted
// file prompt. TearDown undoes what reaches beyond the store: the prompt, the profile folder and
// the program globals.
class FeatureStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        SetProfileFolder(testsupport::MakeTempDir("store"));
        // The prompt is static and so shared by all stores; the one replaced is kept for TearDown
        // to put back.
        m_previousPrompt = FeatureStore::SetSaveFilePrompt(&ScriptedPrompt);
        g_promptAnswer.clear();
    }
    void TearDown() override
    {
        FeatureStore::SetSaveFilePrompt(m_previousPrompt);
        SetProfileFolder("");
        ResetProgramGlobals();
    }

    // Stores `count` points through AddFeature, numbered 1 ... count.
    void StorePoints(int count)
    {
        for (int i = 0; i < count; ++i)
            m_store.AddFeature(m_store.CreatePointFeature(PointAtOrigin()));
    }
    // Lists the feature numbers in list order, unnumbered entries as 0. The store must already
    // have a program with a list.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        const CObList* list = m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            numbers.push_back(static_cast<ent_tp*>(list->GetNext(pos))->m_featureNumber);
        return numbers;
    }

    testsupport::FakeMainWindowService m_window;
    testsupport::FakeStatusLine m_status;
    // Declared after the fakes because it is built with their addresses, and so destroyed before
    // them.
    FeatureStore m_store{&m_window, &m_status};
    FeatureStore::SaveFilePrompt m_previousPrompt = nullptr;
};

} // namespace

// A creator that refuses a shape returns null and must leave no trace: neither the feature count
// nor the last id may move.
TEST_F(FeatureStoreTest, RefusesTooSmallFeatures)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this function pointer; the unique_ptr
        // frees each record, as none is added to a program.
        std::unique_ptr<ent_tp> (*create)(FeatureStore&);
        bool stored;
    };
    // Static, because lambdas without captures can use these arrays only if they have static
    // storage.
    static const double a[3] = {1, 2, 3};
    // Only 5e-8 away from a in Z, which is too short for a line. The plane case takes the same two
    // arrays and is stored, since there b is the normal and not a second point.
    static const double b[3] = {1, 2, 3 + 5e-8};
    const Case cases[] = {
        {"line of coinciding points",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateLineOrPlaneFeature(LineThrough(a, b, 'M'))); },
         false},
        {"plane with the same points",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreatePlaneFeature(PlaneAt(a, b))); },
         true},
        {"circle of radius -0.5",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateCircleFeature(CircleAt(a, -0.5))); },
         false},
        {"circle of radius 0.5",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateCircleFeature(CircleAt(a, 0.5))); },
         true},
        {"sphere below the minimum",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateSphereFeature(SphereAt(a, 5e-8))); },
         false},
        {"cylinder of radius 0",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateCylinderFeature(CylinderAt(a, 0.0))); },
         false},
        {"cone with both radii too small",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateConeFeature(ConeAt(a, 0.0, 5e-8))); },
         false},
        {"cone with one radius",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateConeFeature(ConeAt(a, 0.0, 0.5))); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, so an accepted record must give exactly count 1 and id 1.
        FeatureStore frame;
        const std::unique_ptr<ent_tp> record = c.create(frame);
        EXPECT_EQ(record != nullptr, c.stored);
        EXPECT_EQ(frame.FeatureCount(), c.stored ? 1 : 0);
        EXPECT_EQ(frame.LastFeatureId(), c.stored ? 1u : 0u);
        ResetProgramGlobals();
    }
}

TEST_F(FeatureStoreTest, IdsOutsideARun)
{
    ent_tp a, b, c;
    EXPECT_EQ(m_store.AssignFeatureId(a), 1u);
    EXPECT_EQ(m_store.AssignFeatureId(b), 2u);
    EXPECT_EQ(m_store.AssignFeatureId(c), 3u);
    // The record already has an id, so it keeps 1 and the counter stays at 3.
    EXPECT_EQ(m_store.AssignFeatureId(a), 1u);
    EXPECT_EQ(m_store.LastFeatureId(), 3u);
    // Asking for an id directly uses one up, even without a record to carry it.
    EXPECT_EQ(m_store.NextFeatureId(), 4u);

    // Results read back: later ids follow the largest read; a new program starts again.
    m_store.ContinueFeatureIdsAfter(20);
    ent_tp d;
    EXPECT_EQ(m_store.AssignFeatureId(d), 21u);
    m_store.RestartFeatureIds();
    EXPECT_EQ(m_store.NextFeatureId(), 1u);
}

TEST_F(FeatureStoreTest, IdsDuringARunFollowTheStoredFeature)
{
    ent_tp stored;
    stored.m_uniqueId = 40;
    // Starts below the stored id, so the next call has to raise the counter from 12 to 40.
    m_store.ContinueFeatureIdsAfter(12);
    RunContext run;
    SetRunning(run, true);
    SetRunFeature(run, &stored);
    ent_tp measured;
    EXPECT_EQ(m_store.AssignFeatureId(measured, run), 40u);
    EXPECT_EQ(m_store.LastFeatureId(), 40u);

    stored.m_uniqueId = 5;  // an earlier feature: the counter stays
    ent_tp again;
    EXPECT_EQ(m_store.AssignFeatureId(again, run), 5u);
    EXPECT_EQ(m_store.LastFeatureId(), 40u);

    // A run without a stored feature is a programmer error: numbered as outside a run.
    SetRunFeature(run, nullptr);
    ent_tp orphan;
    // The soft assert does not end the call. Without a run feature the record has id 0 and takes
    // the next one, 40 + 1.
    EXPECT_EQ(m_store.AssignFeatureId(orphan, run), 41u);
}

// Follows the circle fields into the record and its geometry block, with another kind and with
// values that differ from the builder's.
TEST_F(FeatureStoreTest, CircleBlock)
{
    const double centre[3] = {1, 2, 3};
    CircleFields fields = CircleAt(centre, 0.5);
    fields.kind = Kind::ThreadLocation;
    // Negative on purpose: the stored angle is -1 plus 2 pi, about 5.283, while the second angle
    // is already in range and must come through unchanged.
    fields.startAngle = -1.0;
    fields.secondAngle = 0.25;
    fields.count = 7;
    fields.pcs = 2;
    // The size code differs from the builder's '2', and the axis code below from the plane code
    // '8', so a dropped or swapped copy would show.
    fields.sizeCode = '4';
    fields.axisCode = '9';
    std::unique_ptr<ent_tp> circle(m_store.CreateCircleFeature(fields));
    ASSERT_NE(circle, nullptr);
    const CircleGeometry& g = circle->m_geometry.circle;
    EXPECT_DOUBLE_EQ(g.startAngle, 5.283185307179585);  // -1 rad brought into 0 to 2 pi
    EXPECT_EQ(g.secondAngle, 0.25);
    EXPECT_EQ(g.radius, 0.5);
    EXPECT_EQ(g.count, 7);
    EXPECT_EQ(g.sizeMode, '4');
    EXPECT_EQ(g.centre[2], 3.0);
    EXPECT_EQ(circle->m_kind, Kind::ThreadLocation);
    EXPECT_EQ(circle->m_pcsNumber, 2);
    EXPECT_EQ(circle->m_axisCode, '9');
    EXPECT_EQ(circle->m_planeCode, '8');
    EXPECT_EQ(circle->m_featureNumber, 1);
    EXPECT_EQ(circle->m_uniqueId, 1u);
    EXPECT_EQ(circle->m_tolList, nullptr);
}

// The number on the record, the feature count and the last number are three separate results. The
// cases cover the ways in which they part.
TEST_F(FeatureStoreTest, NumberingOfStepsAndStylusChanges)
{
    struct Case {
        const char* name;
        std::unique_ptr<ent_tp> (*create)(FeatureStore&);
        // Expected number on the record, then the store's count and last number afterwards.
        int number, featureCount, lastNumber;
    };
    const Case cases[] = {
        {"step with sub-id -1",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateSpecialRecord(-1, "text", 0, 'X', FormatFlags(0))); }, 0,
         0, 0},
        {"numbered step",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateSpecialRecord(10208, "prompt", 2, 'X', FormatFlags(0))); },
         1, 1, 1},
        {"stylus change 1455",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateStylusRecord(1455, Stylus_tp(3, 0))); }, 0, 1, 0},
        {"stylus change",
         [](FeatureStore& f) { return std::unique_ptr<ent_tp>(f.CreateStylusRecord(1454, Stylus_tp(3, 0))); }, 1, 1, 1},
        {"projected line",
         [](FeatureStore& f) {
             static const double p[3] = {1, 0, 0};
             return std::unique_ptr<ent_tp>(f.CreateLineOrPlaneFeature(LineThrough(kZero, p, 'P')));
         },
         0, 1, 0},
        {"caller's number", [](FeatureStore& f) {
             AngleFields fields;
             fields.angle = 0.5;
             fields.location = kZero;
             fields.planeCode = '8';
             // The caller's 9 goes onto the record, yet the last number only moves from 0 to 1: it
             // advances by one and does not jump to the number given.
             fields.number = 9;
             fields.format = FormatFlags(0);
             return std::unique_ptr<ent_tp>(f.CreateAngleFeature(fields));
         },
         9, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureStore frame;
        const std::unique_ptr<ent_tp> record = c.create(frame);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_featureNumber, c.number);
        EXPECT_EQ(frame.FeatureCount(), c.featureCount);
        EXPECT_EQ(frame.LastFeatureNumber(), c.lastNumber);
        ResetProgramGlobals();
    }
}

// A line with creation code 'P' is counted but gets no unique id. The plane made next receives id
// 1, which shows that the line used none up.
TEST_F(FeatureStoreTest, ProjectedLinesTakeNoId)
{
    const double p[3] = {1, 0, 0};
    std::unique_ptr<ent_tp> line(m_store.CreateLineOrPlaneFeature(LineThrough(kZero, p, 'P')));
    EXPECT_EQ(line->m_uniqueId, 0u);
    PlaneFields fields = PlaneAt(kZero, kUnitZ);
    fields.planeCode = '3';
    fields.directionCode = 'B';
    // The approach ends up in the record's axis code, so it is checked there.
    fields.approach = '5';
    std::unique_ptr<ent_tp> plane(m_store.CreatePlaneFeature(fields));
    EXPECT_EQ(plane->m_uniqueId, 1u);
    EXPECT_EQ(plane->m_planeCode, '3');
    EXPECT_EQ(plane->m_axisCode, '5');
    EXPECT_EQ(plane->m_directionCode, 'B');
    EXPECT_EQ(plane->m_hitCount, 4);  // "Min. Pts Plane" default
}

TEST_F(FeatureStoreTest, StepsAndTheVersionRecord)
{
    std::unique_ptr<ent_tp> version(m_store.CreateHeaderRecord());
    EXPECT_EQ(version->m_kind, Kind::Version);
    EXPECT_STREQ(version->m_geometry.version.marker, "583027");
    EXPECT_STREQ(version->m_geometry.version.lock, "~");
    EXPECT_EQ(version->m_uniqueId, 0u);
    // The header is made without touching the counters; AddFeature is not involved.
    EXPECT_EQ(m_store.FeatureCount(), 0);

    // Longer than a step's text may be: of 300 characters 263 are kept, followed by the
    // terminating zero.
    const std::string longText(300, 'a');
    // The format word is the caller's and must arrive unchanged, independent of the program's own
    // format.
    std::unique_ptr<ent_tp> step(m_store.CreateSpecialRecord(10108, longText, 4, 'T', FormatFlags(0x11)));
    EXPECT_EQ(step->m_kind, Kind::ProgramStep);
    EXPECT_EQ(step->m_geometry.step.subId, 10108);
    EXPECT_EQ(step->m_geometry.step.value, 4);
    EXPECT_EQ(std::strlen(step->m_geometry.step.text), 263u);
    EXPECT_EQ(step->m_formatFlags.GetWord(), 0x11u);
    EXPECT_EQ(step->m_creationCode, 'T');

    // Tip number 4 and probe type 6. The tip number is stored twice, in the stylus block and as
    // the probe number, and the probe type goes into the construction code.
    Stylus_tp stylus(4, 6);
    stylus.m_diameter = 0.1;
    stylus.m_angleA = 90.0;
    stylus.m_angleB = -45.0;
    stylus.m_rack = 0;
    stylus.m_bay = 3;
    std::unique_ptr<ent_tp> change(m_store.CreateStylusRecord(1454, stylus));
    const StylusChangeGeometry& g = change->m_geometry.stylus;
    EXPECT_EQ(g.tipNumber, 4);
    EXPECT_EQ(change->m_probeNumber, 4);
    EXPECT_EQ(g.tipDiameter, 0.1);
    EXPECT_EQ(g.headAngleA, 90.0);
    EXPECT_EQ(g.headAngleB, -45.0);
    EXPECT_EQ(g.rack1, 0);
    EXPECT_EQ(g.rack2, 3);
    EXPECT_EQ(change->m_constructionCode, 6);
    EXPECT_EQ(change->m_subtype, 1454);
}

// Tolerance results are program steps whose operands sit at fixed byte positions in the geometry
// block. The positions are checked directly, since moving one would change what a reader finds
// there.
TEST_F(FeatureStoreTest, ToleranceResultsKeepTheirNumbersInTheBlock)
{
    // The program's format, which results stored with a null format must take over.
    g_globalData.Format().Take(0x90);
    std::unique_ptr<ent_tp> angularity(m_store.StoreAngularityPlaneRecord(0.01, 7, 8, 1.5, 2.5, 3.5, 4.5, nullptr));
    EXPECT_EQ(angularity->m_geometry.step.subId, 324);
    EXPECT_STREQ(angularity->m_geometry.step.text, "Angularity");
    EXPECT_EQ(angularity->m_location[0], 0.01);
    // The second operand is stored twice, as 16 bits at 216 and as 32 bits at 228; the first is at
    // 220.
    EXPECT_EQ(At<std::int16_t>(*angularity, 216), 8);
    EXPECT_EQ(At<std::int32_t>(*angularity, 220), 7);
    EXPECT_EQ(At<std::int32_t>(*angularity, 228), 8);
    EXPECT_EQ(At<double>(*angularity, 232), 1.5);
    EXPECT_EQ(At<double>(*angularity, 240), 2.5);
    EXPECT_EQ(At<double>(*angularity, 248), 3.5);
    EXPECT_EQ(At<double>(*angularity, 256), 4.5);
    EXPECT_EQ(angularity->m_formatFlags.GetWord(), 0x90u);
    EXPECT_EQ(angularity->m_featureNumber, 1);

    std::unique_ptr<ent_tp> line(m_store.StoreAngularityRecord(0.02, 1, 2, 3.0, 4.0, nullptr));
    EXPECT_EQ(At<std::int16_t>(*line, 216), 2);
    // Here the 32-bit copy of the second operand is at 224, not at 228 as in the plane variant.
    EXPECT_EQ(At<std::int32_t>(*line, 224), 2);
    EXPECT_EQ(At<double>(*line, 248), 4.0);

    // Differs from the program's 0x90, so the check below shows that a format passed in wins.
    const Bitflags own = FormatFlags(0x1);
    std::unique_ptr<ent_tp> parallel(m_store.StoreParallelismRecord(0.03, 8, 32, 0.05, &own, 41));
    EXPECT_EQ(parallel->m_geometry.step.subId, 325);
    EXPECT_STREQ(parallel->m_geometry.step.text, "Parallelism");
    EXPECT_EQ(At<std::int16_t>(*parallel, 216), 8);
    EXPECT_EQ(At<std::int32_t>(*parallel, 220), 32);
    EXPECT_EQ(At<double>(*parallel, 248), 0.05);
    EXPECT_EQ(At<std::int32_t>(*parallel, 264), 41);
    EXPECT_EQ(parallel->m_formatFlags.GetWord(), 0x1u);

    std::unique_ptr<ent_tp> perpendicular(m_store.StorePerpendicularityRecord(0.04, 2, 4, 0.06, nullptr, 42));
    EXPECT_EQ(perpendicular->m_geometry.step.subId, 326);
    EXPECT_STREQ(perpendicular->m_geometry.step.text, "Perpendicularity");

    std::unique_ptr<ent_tp> concentric(m_store.StoreConcentricityRecord(0.05, 4, nullptr, 43));
    EXPECT_EQ(concentric->m_geometry.step.subId, 323);
    EXPECT_STREQ(concentric->m_geometry.step.text, "Concentricity");
    EXPECT_EQ(At<std::int32_t>(*concentric, 264), 43);
    // The program's 0x90 is 0x80 plus 0x10, and the concentricity result drops the 0x10.
    EXPECT_EQ(concentric->m_formatFlags.GetWord(), 0x80u);  // bit 4 cleared
    // All five results come from the same store and each took a number, so the last one is 5.
    EXPECT_EQ(concentric->m_featureNumber, 5);
}

TEST_F(FeatureStoreTest, HitsMoveInOnlyWhenStoredFromHits)
{
    // Differs from the five hits in the buffer, so the hit count tells its source: 5 from the hits
    // taken, 9 from this setting.
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Min. Pts Circle", 9));
    const double centre[3] = {0, 0, 0};
    struct Case {
        const char* name;
        std::uint32_t format;
        char code;
        bool moved;
        int hitCount;
    };
    const Case cases[] = {
        {"stored from hits", Bitflags::kFromHits, 'M', true, 5},
        {"typed in", 0, 'M', false, 9},
        {"reference feature", 0, 'R', true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, because a case that takes the hits leaves the buffer empty.
        measuredHits = MakeHits(5);
        std::unique_ptr<ent_tp> circle(
            m_store.CreateCircleFeature(CircleAt(centre, 1.0, c.format, c.code, &measuredHits)));
        EXPECT_EQ(circle->m_hitCount, c.hitCount);
        EXPECT_EQ(circle->m_hitList != nullptr, c.moved);
        EXPECT_EQ(measuredHits.Hits().empty(), c.moved);
        ResetProgramGlobals();
    }

    // Lines and planes also move them for creation code 'F'.
    measuredHits = MakeHits(3);
    const double p[3] = {1, 0, 0};
    std::unique_ptr<ent_tp> line(m_store.CreateLineOrPlaneFeature(LineThrough(kZero, p, 'F', &measuredHits)));
    EXPECT_EQ(line->m_hitCount, 3);
    EXPECT_TRUE(measuredHits.Hits().empty());

    // A point always counts one hit.
    measuredHits = MakeHits(3);
    std::unique_ptr<ent_tp> point(m_store.CreatePointFeature(PointAtOrigin(Bitflags::kFromHits, &measuredHits, 10050)));
    // The count stays 1 although all three hits move into the record's list.
    EXPECT_EQ(point->m_hitCount, 1);
    EXPECT_EQ(point->m_hitList->GetCount(), 3);
    EXPECT_EQ(point->m_subtype, 10050);
}

// AddFeature finds its place by number and renumbers afterwards, so the final numbers follow the
// list order, not the order of creation.
TEST_F(FeatureStoreTest, InsertionAfterFeatureThree)
{
    StorePoints(5);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The neighbouring features can be null here, as AddFeature uses only the number.
    m_store.BeginInsertion(3, nullptr, nullptr, nullptr, nullptr);
    ent_tp* inserted =
        m_store.AddFeature(m_store.CreatePointFeature(PointAtOrigin()));
    // Created as 6, the next free number, then renumbered to 4 because it stands behind feature 3.
    EXPECT_EQ(inserted->m_featureNumber, 4);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_store.Program()->FindByNumber(4), inserted);
    EXPECT_EQ(m_store.InsertAfterNumber(), 3);  // only a library insertion moves on

    // Without a feature of that number the record goes to the end.
    m_store.BeginInsertion(30, nullptr, nullptr, nullptr, nullptr);
    ent_tp* last =
        m_store.AddFeature(m_store.CreatePointFeature(PointAtOrigin()));
    EXPECT_EQ(m_store.Program()->m_featureList->GetTail(), last);
    EXPECT_EQ(last->m_featureNumber, 7);

    // Must come before BeginLibraryInsert, since it sets the insertion number back to 0.
    m_store.EndInsertion();
    m_store.BeginLibraryInsert(1, true);
    StorePoints(2);
    // The first record goes behind 1 and moves the point to 2, the second goes behind 2 and moves
    // it to 3.
    EXPECT_EQ(m_store.InsertAfterNumber(), 3);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(FeatureStoreTest, AddFeatureRecordsTheViewAndTheProgramState)
{
    EXPECT_EQ(m_store.AddFeature(nullptr), nullptr);
    // A null record returns before a program is made.
    EXPECT_EQ(m_store.Program(), nullptr);
    g_graphicDisplayMode = 3;
    // The middle row is all zeros: the store copies the vectors as they are and does not check
    // their length.
    const double view[3][3] = {{1, 0, 0}, {0, 0, 0}, {0, 0, -1}};
    m_store.SetViewVectors(view);
    g_linkedInsert = true;
    // The tip has to be active before the point is added, because AddFeature reads the current tip
    // at that moment.
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    StorePoints(1);
    ASSERT_NE(m_store.Program(), nullptr);
    EXPECT_EQ(m_store.Program()->m_modified, 1);
    auto* point = static_cast<ent_tp*>(m_store.Program()->m_featureList->GetHead());
    EXPECT_EQ(point->m_linked, 1);
    EXPECT_EQ(point->m_probeNumber, 2);
    ASSERT_NE(point->m_attributes, nullptr);
    double first[3], second[3], third[3];
    point->m_attributes->GetMeasureVectors(first, second, third);
    EXPECT_EQ(first[0], 1.0);
    EXPECT_EQ(third[2], -1.0);
    EXPECT_EQ(point->m_attributes->HasPair(10000, 3), 3);

    // Unnumbered records carry no view.
    ent_tp* step = m_store.AddFeature(m_store.CreateSpecialRecord(-1, "", 0, 0, FormatFlags(0)));
    EXPECT_EQ(step->m_attributes, nullptr);
}

// A feature measured again takes its id and path in the creator and its print and SPC flags in
// AddFeature, so the record has to pass through both.
TEST_F(FeatureStoreTest, DuringARunTheStoredFeatureLendsIdFlagsAndPath)
{
    ent_tp stored;
    stored.m_uniqueId = 40;
    stored.m_printFlags = testsupport::StoredWord<PEflags>(5u);
    stored.m_spcFlags = testsupport::StoredWord<SPCflags>(6u);
    stored.m_motionPath = new CPmacArray;
    stored.m_motionPath->Add(new CPmacPt(CPmacPt::typeMeasured));
    // Below the stored id of 40, so the check on the last id also shows the counter being raised.
    m_store.ContinueFeatureIdsAfter(12);
    RunContext run;
    SetRunning(run, true);
    SetRunFeature(run, &stored);
    // The creators take no run argument; they see only the run the store follows.
    m_store.FollowRun(&run);
    const double centre[3] = {0, 0, 0};
    ent_tp* circle = m_store.AddFeature(m_store.CreateCircleFeature(CircleAt(centre, 1.0)));
    EXPECT_EQ(circle->m_uniqueId, 40u);
    EXPECT_EQ(m_store.LastFeatureId(), 40u);
    EXPECT_EQ(circle->m_printFlags.GetWord(), 5u);
    EXPECT_EQ(circle->m_spcFlags.GetWord(), 6u);
    ASSERT_NE(circle->m_motionPath, nullptr);
    // The path must be a copy in an array of its own, as both records hold one.
    EXPECT_NE(circle->m_motionPath, stored.m_motionPath);
    EXPECT_EQ(circle->m_motionPath->GetSize(), 1);
    // The context is a local variable and ends before the fixture's store does, so the store has
    // to let go of it.
    m_store.FollowRun(nullptr);
}

TEST_F(FeatureStoreTest, TaughtPointsBecomeThePathOfAFeatureStoredFromHits)
{
    // The first round stores a sphere from hits, the second a typed-in one; only the first may
    // take the taught path.
    for (int i = 0; i < 2; ++i) {
        CPmacArray* taught = &m_store.RestartTaughtPath();
        taught->Add(new CPmacPt(CPmacPt::typeMeasured));
        const double centre[3] = {0, 0, 0};
        const std::uint32_t format = i == 0 ? Bitflags::kFromHits : 0u;
        std::unique_ptr<ent_tp> sphere(m_store.CreateSphereFeature(SphereAt(centre, 1.0, format)));
        if (i == 0) {
            // The very same array moves into the record without being copied, and the store
            // remembers it as the target for further points.
            EXPECT_EQ(sphere->m_motionPath, taught);
            EXPECT_EQ(m_store.TaughtPathTarget(), taught);
            EXPECT_EQ(m_store.FindTaughtPath(), nullptr);
            // The sphere is freed at the end of this round, so the store must not go on pointing
            // at its path.
            m_store.SetTaughtPathTarget(nullptr);
        } else {
            EXPECT_EQ(sphere->m_motionPath, nullptr);
            // A typed-in feature leaves the taught points waiting in the store for the next one.
            EXPECT_EQ(m_store.FindTaughtPath(), taught);
        }
    }
    m_store.DiscardTaughtPath();
}

TEST_F(FeatureStoreTest, DigitizedPointsGoToTheChosenFile)
{
    const std::string dir = testsupport::MakeTempDir("digitized");
    measuredHits = MakeHits(2);
    g_promptAnswer = dir + "/cloud.txt";
    const double vector[3] = {0, 0, 1};
    std::unique_ptr<ent_tp> cloud(m_store.CreateDigitizedPointsFeature(CloudAt(vector)));
    EXPECT_EQ(cloud->m_kind, Kind::PointCloud);
    EXPECT_EQ(cloud->m_hitCount, 2);
    // The location is all zeros, so the 1 can only come from the vector: that is what a cloud's
    // position field holds.
    EXPECT_EQ(cloud->m_geometry.point.position[2], 1.0);
    std::ifstream in(g_promptAnswer);
    std::stringstream text;
    text << in.rdbuf();
    // One line for each hit in the order of the buffer, with six decimals; the coordinates are
    // those set by MakeHits.
    EXPECT_EQ(text.str(), "0.000000, 0.000000, 0.000000\n1.000000, 2.000000, 0.000000\n");
    EXPECT_EQ(m_store.GetLastFileError(), "");

    // Cancelled: nothing written, the record still made.
    g_promptAnswer.clear();
    measuredHits = MakeHits(1);
    std::unique_ptr<ent_tp> cancelled(m_store.CreateDigitizedPointsFeature(CloudAt(vector)));
    EXPECT_NE(cancelled, nullptr);

    // A file that cannot be written is reported.
    g_promptAnswer = dir + "/no-such-folder/cloud.txt";
    measuredHits = MakeHits(1);
    std::unique_ptr<ent_tp> failed(m_store.CreateDigitizedPointsFeature(CloudAt(vector)));
    EXPECT_NE(failed, nullptr);
    EXPECT_NE(m_store.GetLastFileError(), "");
    EXPECT_EQ(m_status.m_text, m_store.GetLastFileError());
    EXPECT_FALSE(std::filesystem::exists(dir + "/no-such-folder"));
}

namespace {

// Works on a feature list filled by hand. The store has no window or status line here.
class FeatureStoreNumberingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // The program has to exist beforehand, because Add puts records straight into its list.
        m_store.ReplaceProgram(new MainObject);
    }
    void TearDown() override { ResetProgramGlobals(); }

    // Goes round AddFeature: the number stays as given, even with gaps, and the store's counters
    // do not move. The program owns the record; the returned pointer is only for comparing.
    ent_tp* Add(std::int16_t kind, std::int32_t number, char code = 'M')
    {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_featureNumber = number;
        f->m_creationCode = code;
        m_store.Program()->m_featureList->AddTail(f);
        return f;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        const CObList* list = m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            numbers.push_back(static_cast<ent_tp*>(list->GetNext(pos))->m_featureNumber);
        return numbers;
    }

    FeatureStore m_store;
};

} // namespace

TEST_F(FeatureStoreNumberingTest, NthFeatureCountsMeasurableKinds)
{
    // An element of the list that is not measurable, so the list holds three entries but only two
    // that count.
    Add(Kind::Version, 0);
    ent_tp* circle = Add(Kind::Circle, 1);
    ent_tp* plane = Add(Kind::Plane, 2);
    EXPECT_EQ(m_store.GetNthFeature(1, false), circle);
    EXPECT_EQ(m_store.GetNthFeature(2, false), plane);
    // Within the size of the list, so the search does run, but it finds only two measurable
    // features.
    EXPECT_EQ(m_store.GetNthFeature(3, false), nullptr);
    EXPECT_EQ(m_store.GetNthFeature(0, false), nullptr);
    EXPECT_EQ(m_store.GetNthFeature(-2, false), circle);
    // More than the three elements in the list, so it is turned down before the search.
    EXPECT_EQ(m_store.GetNthFeature(-4, false), nullptr);

    // A report step at the end is passed over.
    Add(Kind::ProgramStep, 0);
    EXPECT_EQ(m_store.GetNthFeature(-1, true), plane);
    // Without an insertion the element count is the whole list, header and step included.
    EXPECT_EQ(m_store.ElementCount(), 4);
}

TEST_F(FeatureStoreNumberingTest, NthFeatureSkipsDeletedOnlyWhenAsked)
{
    ent_tp* plane = Add(Kind::Plane, 1);
    ent_tp* circle = Add(Kind::Circle, 2);
    // The last feature is marked as deleted. Counting back from the end then gives the plane when
    // deleted ones are skipped, and otherwise the circle itself.
    circle->m_formatFlags.SetFormat(formatbit::kDeleted);
    EXPECT_EQ(m_store.GetNthFeature(-1, true), plane);
    EXPECT_EQ(m_store.GetNthFeature(-1, false), circle);
}

TEST_F(FeatureStoreNumberingTest, ProjectedLinesNeverCount)
{
    struct Case {
        const char* name;
        char code;
        bool counts;
    };
    const Case cases[] = {{"projected", 'P', false}, {"measured", 'M', true}, {"constructed", 'C', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh list, so the line is its only element and the search
        // returns either that line or null.
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList;
        ent_tp* line = Add(Kind::Line, 1, c.code);
        EXPECT_EQ(m_store.GetNthFeature(1, true), c.counts ? line : nullptr);
    }
}

TEST_F(FeatureStoreNumberingTest, NthFeatureCountsFromTheInsertionPoint)
{
    Add(Kind::Version, 0);
    ent_tp* f1 = Add(Kind::Circle, 1);
    ent_tp* f2 = Add(Kind::Plane, 2);
    ent_tp* f3 = Add(Kind::Sphere, 3);
    // The fifth element; it makes the forward limit 5 - 2 = 3.
    Add(Kind::Line, 4);
    m_store.BeginInsertion(2, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_store.GetNthFeature(-1, true), f2);  // the insertion feature counts first
    EXPECT_EQ(m_store.GetNthFeature(-2, true), f1);
    EXPECT_EQ(m_store.GetNthFeature(-3, true), nullptr);  // the limit is the insertion number
    // Counting forwards also begins with the insertion feature: f2 is the first and f3 the second.
    EXPECT_EQ(m_store.GetNthFeature(2, true), f3);
    EXPECT_EQ(m_store.ElementCount(), 3);  // 5 elements minus the insertion number
    m_store.EndInsertion();
    // EndInsertion has set the insertion number back to 0. A library insertion sets it to 3 and
    // counts by the same rule, starting with f3.
    m_store.BeginLibraryInsert(3, true);
    EXPECT_EQ(m_store.GetNthFeature(-1, true), f3);
}

TEST_F(FeatureStoreNumberingTest, RenumberingKeepsUnnumberedEntries)
{
    // Numbers with gaps, mixed with unnumbered steps. The steps keep 0 and the others close up in
    // list order.
    for (int n : {0, 5, 0, 9, 12})
        Add(n == 0 ? Kind::ProgramStep : Kind::Point, n);
    m_store.RenumberFeatures();
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 0, 2, 3}));
    EXPECT_EQ(m_store.LastFeatureNumber(), 3);
    // Only the three numbered entries are counted, while the element count covers all five.
    EXPECT_EQ(m_store.FeatureCount(), 3);
    EXPECT_EQ(m_store.ElementCount(), 5);
}

// Follows a feature list as it leaves one program and enters another, with exactly one owner at
// each step.
TEST_F(FeatureStoreTest, TheRunTakesTheFeaturesAndTheProgramIsReplaced)
{
    EXPECT_EQ(m_store.TakeFeatureList(), nullptr) << "no program";
    StorePoints(2);
    MainObject* first = m_store.Program();
    CObList* features = m_store.TakeFeatureList();
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->GetCount(), 2);
    EXPECT_EQ(m_store.Program(), first) << "the program stays, without features";
    EXPECT_EQ(first->m_featureList, nullptr);
    // The list has already gone, so a second call has nothing to give.
    EXPECT_EQ(m_store.TakeFeatureList(), nullptr);

    auto* next = new MainObject;
    // Freed by hand, because the assignment below overwrites the only pointer to it.
    delete next->m_featureList; // the empty list a new program starts with
    next->m_featureList = features;
    // Frees the first program. Its list pointer is null by now, so the two features live on in the
    // new one.
    m_store.ReplaceProgram(next);
    EXPECT_EQ(m_store.Program(), next);
    m_store.ReplaceProgram(next); // the same program again is kept, not freed
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
    m_store.ReplaceProgram(nullptr);
    EXPECT_EQ(m_store.Program(), nullptr);
}
