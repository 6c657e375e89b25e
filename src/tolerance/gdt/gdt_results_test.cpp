/*
 * Checks the geometric result creators, the datum helpers and the replay of stored result steps
 * against a scripted host instead of the real program. Test features are built with Feature, put
 * into the host's store by Add, which gives them a number and an id, and handed to a creator; the
 * step that comes back is then compared with the fields, the zone and the calls the host noted
 * down. Replay tests follow a fixed order: create the step, switch the run on with that step as
 * run feature, add the feature measured again, then replay. Run state and PCS 2 are shared
 * settings that the fixture puts back after a test.
 */
#include "tolerance/gdt/gdt_results.h"

#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/tol_tp.h"
#include "model/view_tp.h"
#include "model/services/run_progress.h"
#include "support/stored_word.h"
#include "support/run_stage.h"
#include "platform/archive.h"
#include "platform/string_table.h"
#include "tolerance/gdt/form_evaluation.h"
#include "tolerance/gdt/gdt_commands.h"
#include "tolerance/gdt/gdt_record.h"
#include "tolerance/gdt/gdt_test_host.h"
#include "tolerance/gdt/gdt_test_support.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using gdttest::Feature;

namespace {

// Lays n hits in rows of four, one unit apart, in the plane z = 0. Hit 0 alone leaves that plane,
// so the z spread equals raisedBy: Grid(9, 0.002) is two full rows plus one hit, with a spread of
// 0.002, the zone the flatness test expects.
std::vector<Vec3> Grid(int n, double raisedBy = 0.0)
{
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({double(i % 4), double(i / 4), i == 0 ? raisedBy : 0.0});
    return out;
}

// Hits 0.5 apart along x that alternate between y = -e and y = +e, starting at -e. Twenty hits
// with e = 0.001 run from x = 0 to 9.5 inside a band 0.002 wide.
std::vector<Vec3> Zigzag(int n, double e)
{
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({0.5 * i, (i % 2 ? e : -e), 0.0});
    return out;
}

// The record as the inspection file stores it, read back.
std::unique_ptr<ent_tp> RoundTrip(const ent_tp& record)
{
    // The copy is built from the written bytes alone, so a field that the archive does not carry
    // shows up as a difference. The caller owns the returned record.
    CArchive out;
    out.WriteObject(&record);
    CArchive in(out.Buffer());
    return std::unique_ptr<ent_tp>(ReadObjectAs<ent_tp>(in));
}

// T may have at most 8 bytes, the size of bits, and the caller keeps offset + sizeof(T) inside the
// block. Literals need the type spelled out: Put<std::int16_t>(b, 216, 8) writes bytes 216 and
// 217, while a plain 8 would deduce int and write four.
template <typename T>
void Put(std::uint8_t* block, unsigned offset, T value)
{
    // Little-endian, as the block is stored: byte i of the value is bits 8i..8i+7.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (unsigned i = 0; i < sizeof(T); ++i)
        block[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

class GdtResultsTest : public ::testing::Test {
protected:
    // PCS 2 is reached through Pcs() and not through the host, so the origin and axes set by one
    // test would otherwise still be there for the next.
    void TearDown() override
    {
        SetRunning(m_host.run.context, false);
        SetRunFeature(m_host.run.context, nullptr);
        Pcs().Build(2) = view_tp();
    }
    // Must stay declared before m_results, which keeps references to the host and its services:
    // members are constructed in this order and destroyed in reverse, so the host outlives the
    // results.
    ScriptedGdtHost m_host;
    GdtResults m_results{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.run};
};

} // namespace

TEST_F(GdtResultsTest, FlatnessOfNineHitsNoticesAndStoresItsStep)
{
    // Nine hits are fewer than the 16 below which a notice is due outside a run.
    ent_tp* plane = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(9, 0.002)));
    ent_tp* record = m_results.CreateFlatnessResult(*plane);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(m_host.notices, std::vector<std::string>{LoadString(1256)});
    EXPECT_EQ(record->m_geometry.step.subId, 303);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // formatted value after it open.
    EXPECT_EQ(std::string(record->m_geometry.step.text).rfind("Flatness=", 0), 0u);
    EXPECT_DOUBLE_EQ(record->m_location[0], 0.002);
    // The sheet and the window must receive the very record that was returned, hence the
    // comparison of pointers.
    EXPECT_EQ(m_host.dialogs.m_toleranceSheets, std::vector<ent_tp*>{record});
    EXPECT_EQ(m_host.window.m_shown, std::vector<ent_tp*>{record});
    EXPECT_EQ(m_host.status.m_history, std::vector<std::string>{std::string()});

    // A run shows no notice.
    m_host.notices.clear();
    // The same plane with the same nine hits is evaluated again, so the run state is what makes
    // the difference to the notice.
    SetRunning(m_host.run.context, true);
    SetRunFeature(m_host.run.context, record);
    ASSERT_NE(m_results.CreateFlatnessResult(*plane), nullptr);
    EXPECT_TRUE(m_host.notices.empty());
}

TEST_F(GdtResultsTest, NoResultCreatesNothingButClearsTheCommandAndStatus)
{
    // Without hits there is nothing to evaluate. The creator must then return null before it adds
    // a step or opens a sheet, yet still clear the command and the status line once.
    ent_tp* circle = m_host.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0}));
    EXPECT_EQ(m_results.CreateCircularityResult(*circle), nullptr);
    EXPECT_TRUE(m_host.Steps().empty());
    EXPECT_TRUE(m_host.dialogs.m_toleranceSheets.empty());
    EXPECT_EQ(m_host.commandsCleared, 1);
    EXPECT_EQ(m_host.status.m_history, std::vector<std::string>{std::string()});
}

TEST_F(GdtResultsTest, RecordsKeepTheirNumbersAtTheFileOffsets)
{
    ent_tp* datum = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16)));
    ent_tp* line = m_host.Add(Feature(Kind::Line, '2', {0, 0, 0}, {2, 0, 0}, Zigzag(20, 0.001)));
    ent_tp* plane = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16, 0.003)));
    ent_tp* cone = m_host.Add(Feature(Kind::Cone, '2', {0, 0, 0}, {0.01, 0, 1}));
    ent_tp* circle = m_host.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0}));
    circle->m_location[0] = 0.5;
    // Gives the line a flag word of its own. The line case expects 0x80 in its record, which shows
    // that the flags come from the feature, whereas the cone case expects the global format flags.
    line->m_formatFlags = testsupport::StoredWord<Bitflags>(0x80);

    // The creators are held as functions so that they run inside the loop, where a failure carries
    // the name of its case.
    struct Case {
        const char* name;
        std::function<ent_tp*()> create;
        std::int16_t subId;
        const char* text;
        std::function<void(std::uint8_t*)> fields; // expected bytes from 216 on
        std::uint32_t flags;
    };
    // Layout the cases rely on: tolerated kind at 216, reference code at 220, the line's angle
    // plane at 224, angle mask at 228, the two angles at 232 and 240, length at 248, width at 256
    // and datum id at 264. The line call (1, 8, 0.0, 1.5) thus puts 1 at 220, 8 at 224, 0.0 at 232
    // and 1.5 at 248.
    const Case cases[] = {
        {"line angularity", [&] { return m_results.CreateLineAngularityResult(*line, 1, 8, 0.0, 1.5); }, 324,
         "Angularity",
         [](std::uint8_t* b) {
             Put<std::int16_t>(b, 216, 2), Put<std::int32_t>(b, 220, 1), Put<std::int32_t>(b, 224, 8);
             Put(b, 232, 0.0), Put(b, 248, 1.5);
         },
         0x80},
        {"plane angularity", [&] { return m_results.CreatePlaneAngularityResult(*plane, 8, 16, 0.0, 0.0, 2.0, 3.0); },
         324, "Angularity",
         [](std::uint8_t* b) {
             Put<std::int16_t>(b, 216, 8), Put<std::int32_t>(b, 220, 8), Put<std::int32_t>(b, 228, 16);
             Put(b, 232, 0.0), Put(b, 240, 0.0), Put(b, 248, 2.0), Put(b, 256, 3.0);
         },
         0},
        {"axis angularity of a cone keeps kind 32 and the angles as entered",
         [&] { return m_results.CreateAxisAngularityResult(*cone, 8, 48, 90.0, 90.0, 0.0); }, 324, "Angularity",
         [](std::uint8_t* b) {
             // The angles stay 90 in the record although the evaluation uses 90 - 90 = 0; storing
             // the reduced values would make a replay subtract 90 a second time.
             Put<std::int16_t>(b, 216, 32), Put<std::int32_t>(b, 220, 8), Put<std::int32_t>(b, 228, 48);
             Put(b, 232, 90.0), Put(b, 240, 90.0), Put(b, 248, 0.0);
         },
         g_formatFlags.GetWord()},
        {"parallelism against a measured plane stores its id",
         [&] { return m_results.CreateParallelismResult(*plane, datum, 0.0); }, 325, "Parallelism",
         [&](std::uint8_t* b) {
             // The datum's plane code '2' gives orientation code 8. The id beside it is what a
             // replay searches by.
             Put<std::int16_t>(b, 216, 8), Put<std::int32_t>(b, 220, 8), Put(b, 248, 0.0);
             Put<std::uint32_t>(b, 264, datum->GetId());
         },
         0},
        {"perpendicularity against the PCS YZ plane stores code 16 and id 0", [&] {
             // The datum is destroyed when this function returns while the record lives on, so the
             // record has to describe it by code and cannot refer to the object.
             auto yz = CreateDatumFeature(gdt::kRefYZ, 0);
             return m_results.CreatePerpendicularityResult(*plane, yz.get(), 0.0);
         }, 326, "Perpendicularity",
         [](std::uint8_t* b) { Put<std::int16_t>(b, 216, 8), Put<std::int32_t>(b, 220, 16), Put(b, 248, 0.0); }, 0},
        {"concentricity without a datum", [&] { return m_results.CreateConcentricityResult(*circle, nullptr); }, 323,
         "Concentricity", [](std::uint8_t* b) { Put<std::int16_t>(b, 216, 4); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp* record = c.create();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::ProgramStep);
        EXPECT_EQ(record->m_formatFlags.GetWord(), c.flags);
        auto back = RoundTrip(*record);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_geometry.step.subId, c.subId);
        EXPECT_STREQ(back->m_geometry.step.text, c.text);
        EXPECT_EQ(back->m_location[0], record->m_location[0]);
        // Starts at zero so that bytes a case does not set, padding such as 218 and 219 included,
        // must be zero in the record too. The comparison covers the 56 bytes from 216 to 271.
        std::uint8_t expected[272] = {};
        c.fields(expected);
        EXPECT_EQ(0, std::memcmp(back->m_geometry.bytes + 216, expected + 216, 272 - 216));
        EXPECT_EQ(0, std::memcmp(back->m_geometry.bytes, record->m_geometry.bytes, 272)) << "byte for byte";
    }
}

TEST_F(GdtResultsTest, DatumFeaturesStandForThePcsInMachineCoordinates)
{
    view_tp& pcs = Pcs().Build(2);
    // An origin off zero with turned axes tells machine coordinates from PCS coordinates; with an
    // identity PCS the two would agree and a missing conversion would pass.
    pcs.m_origin[0] = 1, pcs.m_origin[1] = 2, pcs.m_origin[2] = 3;
    // PCS X along machine Y, PCS Y along machine -X, Z unchanged.
    const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    std::memcpy(pcs.m_axes, axes, sizeof axes);
    struct Case { int code; std::int16_t kind; Vec3 first, second; std::int32_t orientation; };
    // Axis data is a pair of points, plane data a point and a normal. The X axis ends at (1,2,3) +
    // (0,1,0) = (1,3,3), while the YZ plane has the PCS X direction (0,1,0) itself as its normal.
    const Case cases[] = {
        {gdt::kRefXAxis, Kind::Line, {1, 2, 3}, {1, 3, 3}, gdt::kRefXAxis},
        {gdt::kRefYAxis, Kind::Line, {1, 2, 3}, {0, 2, 3}, gdt::kRefYAxis},
        {gdt::kRefZAxis, Kind::Line, {1, 2, 3}, {1, 2, 4}, gdt::kRefZAxis},
        {gdt::kRefXY, Kind::Plane, {1, 2, 3}, {0, 0, 1}, gdt::kRefXY},
        {gdt::kRefYZ, Kind::Plane, {1, 2, 3}, {0, 1, 0}, gdt::kRefYZ},
        {gdt::kRefZX, Kind::Plane, {1, 2, 3}, {-1, 0, 0}, gdt::kRefZX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto d = CreateDatumFeature(c.code, 2);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->m_kind, c.kind);
        EXPECT_EQ(d->m_pcsNumber, 2);
        EXPECT_EQ(d->GetId(), 0u);
        // Planes are read through the line members as well, which relies on their point and normal
        // lying where a line keeps its start and end.
        EXPECT_NEAR(Distance(Vec3::FromArray(d->m_geometry.line.start), c.first), 0.0, 1e-15);
        EXPECT_NEAR(Distance(Vec3::FromArray(d->m_geometry.line.end), c.second), 0.0, 1e-15);
        EXPECT_EQ(DatumOrientationCode(*d), c.orientation);
    }
    auto origin = CreateDatumFeature(gdt::kRefOrigin, 2);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->m_kind, Kind::Point);
    EXPECT_EQ(Vec3::FromArray(origin->m_geometry.point.position), (Vec3{1, 2, 3}));
    EXPECT_EQ(CreateDatumFeature(64, 2), nullptr);
}

TEST_F(GdtResultsTest, FindToleranceFeatureNeedsAMeasuredEntryOfThatNumber)
{
    ent_tp* measured = m_host.Add(Feature(Kind::Plane, '2', {}, {0, 0, 1}));
    // Differs from the first feature in its creation code and its number, so the refusal of number
    // 2 below comes from the code 'C'.
    auto constructed = Feature(Kind::Plane, '2', {}, {0, 0, 1});
    constructed->m_creationCode = 'C';
    m_host.Add(std::move(constructed));
    ent_tp* found = nullptr;
    EXPECT_EQ(FindToleranceFeature(m_host.store.Program(), 1, found), 1);
    EXPECT_EQ(found, measured);
    // found still points to the feature of the previous call here, so the null check after it
    // proves that a failed search clears the output.
    EXPECT_EQ(FindToleranceFeature(m_host.store.Program(), 2, found), 0xFFFF);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(FindToleranceFeature(m_host.store.Program(), 42, found), 0xFFFF) << "no feature bears 42";
    EXPECT_EQ(FindToleranceFeature(nullptr, 1, found), 0xFFFF);
}

TEST_F(GdtResultsTest, ReplayEvaluatesTheFeatureMeasuredAgain)
{
    ent_tp* datum = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16)));
    ent_tp* cone = m_host.Add(Feature(Kind::Cone, '2', {0, 0, 0}, {0.01, 0, 1}));
    ent_tp* stored = m_results.CreateAxisAngularityResult(*cone, 8, 48, 90.0, 90.0, 0.0);
    ASSERT_NE(stored, nullptr);
    // The limits are set after creation and on the stored step only, so the replayed record can
    // have them from nowhere else.
    SetTolerance(stored, 'G', 0.005, 0.0, 0.0, 1);
    const std::uint32_t datumId = datum->GetId();

    // The run: the cone is measured again, then the stored step is replayed.
    SetRunning(m_host.run.context, true);
    SetRunFeature(m_host.run.context, stored);
    // Added after the stored step, this cone is the last measurable feature and therefore the one
    // replayed. Its tilt of 0.02 against 0.01 separates its result from that of the first cone.
    ent_tp* again = m_host.Add(Feature(Kind::Cone, '2', {0, 0, 0}, {0.02, 0, 1}));
    GdtCommands commands(m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.run);
    ASSERT_TRUE(commands.ReplayResultStep(*stored));
    ent_tp* replayed = m_host.Steps().back();
    ASSERT_NE(replayed, stored);
    const GdtRecordFields a = ReadGdtRecord(*stored), b = ReadGdtRecord(*replayed);
    EXPECT_EQ(b.toleratedKind, 32);
    EXPECT_EQ(b.firstAngle, a.firstAngle);
    EXPECT_EQ(b.secondAngle, a.secondAngle);
    EXPECT_EQ(b.angleMask, a.angleMask);
    // The entered angles of 90 reach the evaluation as 90 - 90 = 0, so the expected zone is
    // computed with zeros.
    EXPECT_NEAR(replayed->m_location[0], ComputeAxisAngularity(*again, 8, 48, 0.0, 0.0, 0.0), 1e-15);
    EXPECT_TRUE(replayed->HasTolerance(9)) << "the stored step's limits come along";

    // A last feature of another kind skips the step silently.
    m_host.Add(Feature(Kind::Plane, '2', {}, {0, 0, 1}, Grid(16)));
    // Counted after the plane was added; Steps returns program steps only, so the plane itself
    // does not alter the number.
    const std::size_t before = m_host.Steps().size();
    EXPECT_FALSE(commands.ReplayResultStep(*stored));
    EXPECT_EQ(m_host.Steps().size(), before);
    (void)datumId;
}

TEST_F(GdtResultsTest, ReplayFindsADatumByIdAndRebuildsAPcsDatum)
{
    ent_tp* datum = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16)));
    ent_tp* plane = m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16, 0.002)));
    ent_tp* parallel = m_results.CreateParallelismResult(*plane, datum, 0.0);
    auto yz = CreateDatumFeature(gdt::kRefYZ, 0);
    ent_tp* perpendicular = m_results.CreatePerpendicularityResult(*plane, yz.get(), 0.0);
    ASSERT_TRUE(parallel && perpendicular);

    GdtCommands commands(m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.run);
    SetRunning(m_host.run.context, true);
    SetRunFeature(m_host.run.context, parallel);
    // The stored zone came from a spread of 0.002, so a result of 0.004 can only come from these
    // hits.
    m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16, 0.004)));
    datum->m_featureNumber = 40; // renumbered: found by its id
    ASSERT_TRUE(commands.ReplayResultStep(*parallel));
    EXPECT_DOUBLE_EQ(m_host.Steps().back()->m_location[0], 0.004);
    EXPECT_EQ(ReadGdtRecord(*m_host.Steps().back()).datumId, datum->GetId());

    datum->m_creationCode = 'C'; // no longer a measured entry: not a datum
    // The datum is still in the program with a matching id, so the skip below rests on its
    // creation code alone.
    const std::size_t before = m_host.Steps().size();
    EXPECT_FALSE(commands.ReplayResultStep(*parallel));
    EXPECT_EQ(m_host.Steps().size(), before);

    // PCS YZ is rebuilt in the measured feature's PCS; the z spread of the hits is the zone.
    m_host.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(16, 0.003)));
    ASSERT_TRUE(commands.ReplayResultStep(*perpendicular));
    EXPECT_NEAR(m_host.Steps().back()->m_location[0], 0.003, 1e-15);
    EXPECT_EQ(ReadGdtRecord(*m_host.Steps().back()).referenceCode, gdt::kRefYZ);
}

TEST_F(GdtResultsTest, ReplayedConcentricityWithAMissingDatumIsSkippedAndKeepsItsId)
{
    ent_tp* datum = m_host.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0}));
    datum->m_location[0] = 1.0;
    ent_tp* circle = m_host.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0}));
    circle->m_location[0] = 1.25;
    ent_tp* stored = m_results.CreateConcentricityResult(*circle, datum);
    ASSERT_NE(stored, nullptr);
    // The zone is a diameter, twice the offset of the centres: 2 * (1.25 - 1.0) = 0.5.
    EXPECT_DOUBLE_EQ(stored->m_location[0], 0.5);
    const std::uint32_t id = datum->GetId();
    // The id was saved first, because the stored step still names the old one and no feature bears
    // it any longer.
    datum->SetId(9999); // the datum is gone from the program

    SetRunning(m_host.run.context, true);
    SetRunFeature(m_host.run.context, stored);
    m_host.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0}));
    std::string message;
    const std::size_t before = m_host.Steps().size();
    // Called on the results directly to get at the message: a missing datum must be explained to
    // the operator, unlike a feature of another kind.
    EXPECT_FALSE(m_results.ReplayResultStep(*stored, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(m_host.Steps().size(), before) << "never evaluated against the PCS origin instead";
    EXPECT_EQ(ReadGdtRecord(*stored).datumId, id);
}
