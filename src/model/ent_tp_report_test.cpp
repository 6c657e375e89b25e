// Report queries: tolerance rows and process-control markers, line counts, precision,
// CAD deviation histograms and records against a model whose distances are known.
#include "model/ent_tp.h"

#include "kernel/brep.h"
#include "kernel/bspline_surface.h"
#include "kernel/context.h"
#include "model/attribute_ids.h"
#include "model/cad_model.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Gives each test fresh globals and records the control levels that GetReportTolerance counts. The
// globals refer back to the fixture through the counter and the model pointer, so both are
// withdrawn in TearDown.
class EntTpReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        ResetSettingsGlobals();
        g_globalData.Reset();
        // The lambda captures the fixture, which is why TearDown has to replace it before the
        // fixture is destroyed.
        SetControlLevelCounter([this](int level) { m_levels.push_back(level); });
    }
    void TearDown() override
    {
        SetControlLevelCounter({});
        // Must come before m_model is destroyed, since the global holds only a bare pointer to it.
        SetCadModel(nullptr);
        ResetSettingsGlobals();
    }

    // Square patches 0..10 x 0..10 at the given heights, as the loaded CAD model.
    void LoadModel(std::initializer_list<double> heights)
    {
        // This vector owns the patches and keeps them alive across CreateFromSurfaces, which is
        // given the bare pointers in raw.
        std::vector<std::unique_ptr<IwBSplineSurface>> surfaces;
        std::vector<const IwBSplineSurface*> raw;
        for (double z : heights) {
            std::unique_ptr<IwBSplineSurface> s;
            // A failed assertion here leaves only LoadModel; the calling test carries on without
            // the model.
            ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(m_context, {0, 0, z}, {10, 0, z}, {0, 10, z}, {10, 10, z}, s),
                      IW_SUCCESS);
            // The pointer is taken before the move and stays valid after it, because moving a
            // unique_ptr does not move the object.
            raw.push_back(s.get());
            surfaces.push_back(std::move(s));
        }
        ASSERT_EQ(IwBrep::CreateFromSurfaces(m_context, raw, m_model), IW_SUCCESS);
        SetCadModel(m_model.get());
    }

    // Levels in the order they were counted, including -1 for values inside their zones.
    std::vector<int> m_levels;
    // Declared before m_model so that the model, built with this context, is destroyed first.
    IwContext m_context;
    std::unique_ptr<IwBrep> m_model;
};

// The feature gets an empty attribute bag but no hit or tolerance list; the two helpers below
// create those on first use. Tests that need a missing list rely on this.
std::unique_ptr<ent_tp> MakeReportedFeature(std::int16_t kind, char planeCode = '2')
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_creationCode = 'M';
    f->m_attributes = new CDataArray;
    return f;
}

void AddReportedHit(ent_tp& f, double x, double y, double z)
{
    if (!f.m_hitList)
        f.m_hitList = new CObList;
    auto* hit = new hit_tp;
    hit->m_position[0] = x;
    hit->m_position[1] = y;
    hit->m_position[2] = z;
    // Appending keeps the hits in call order, which the head and tail checks of the removal test
    // depend on.
    f.m_hitList->AddTail(hit);
}

void AddReportedTolerance(ent_tp& f, char letter, double value, double plus, double minus)
{
    if (!f.m_tolList)
        f.m_tolList = new CObList;
    auto* t = new tol_tp;
    // The letter ties the tolerance to a slot: in these tests X answers for slot 0, F for slot 8
    // and G for slot 9.
    t->m_letter = letter;
    t->m_value = value;
    t->m_plus = plus;
    t->m_minus = minus;
    t->m_flag = 1;
    f.m_tolList->AddTail(t);
}

TEST_F(EntTpReportTest, ZoneRowsAndMarkers)
{
    // b and c say whether zones B and C are stored; zone A is present in each case. An expected
    // level of -1 means inside.
    struct Case { const char* name; bool b, c; double value; const char* marker; int level; double plus, minus; };
    // The limits follow the outermost zone violated. For 0.95 the deviation is -0.05, past -0.01,
    // -0.02 and -0.03, so C supplies both the marker and the limits.
    const Case cases[] = {{"inside A", true, true, 1.005, "", -1, 0.01, -0.01},
                          {"on A's upper limit", false, false, 1.01, "", -1, 0.01, -0.01},
                          {"outside A only", true, true, 1.015, "", 1, 0.01, -0.01},
                          {"outside B", true, true, 1.025, "*", 2, 0.02, -0.02},
                          {"outside C", true, true, 0.95, "**", 3, 0.03, -0.03},
                          {"A and C only, outside both", false, true, 1.05, "**", 3, 0.03, -0.03}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_levels.clear();
        auto f = MakeReportedFeature(Kind::Circle);
        // The slot's own limits of 0.5 are far wider than the zones, so a row that wrongly took
        // them would show.
        AddReportedTolerance(*f, 'X', 1.0, 0.5, -0.5);
        // The second argument matches the sub id 7 passed to GetReportTolerance; the last two are
        // the plus and minus offsets.
        f->m_attributes->SetTriple(591, 7, 0, 0.01, -0.01);
        if (c.b)
            f->m_attributes->SetTriple(592, 7, 0, 0.02, -0.02);
        if (c.c)
            f->m_attributes->SetTriple(593, 7, 0, 0.03, -0.03);
        double row[3];
        EXPECT_EQ(f->GetReportTolerance(c.value, 7, 0, row), c.marker);
        EXPECT_DOUBLE_EQ(row[0], 1.0);
        EXPECT_DOUBLE_EQ(row[1], c.plus);
        EXPECT_DOUBLE_EQ(row[2], c.minus);
        // Exactly one level per call, even when the value violates several zones.
        ASSERT_EQ(m_levels.size(), 1u);
        EXPECT_EQ(m_levels[0], c.level);
    }
}

TEST_F(EntTpReportTest, RowsWithoutZonesComeFromTheSlot)
{
    auto f = MakeReportedFeature(Kind::Circle);
    // F and G differ in nominal and in limits, so the row reveals which slot supplied each part.
    AddReportedTolerance(*f, 'F', 0.0, 0.02, -0.01);
    AddReportedTolerance(*f, 'G', 0.5, 0.3, -0.3);
    double row[3];
    EXPECT_EQ(f->GetReportTolerance(0.4, 7, 9, row), "");
    EXPECT_DOUBLE_EQ(row[0], 0.5);  // nominal of the asked slot
    EXPECT_DOUBLE_EQ(row[1], 0.02); // limits of slot 8 in place of 9
    EXPECT_DOUBLE_EQ(row[2], -0.01);
    // The path without zones leaves the control counts alone.
    EXPECT_TRUE(m_levels.empty());
    f->m_kind = Kind::Point;
    f->m_creationCode = 'E'; // vector points keep slot 9
    EXPECT_EQ(f->GetReportTolerance(0.4, 7, 9, row), "");
    EXPECT_DOUBLE_EQ(row[1], 0.3);
}

TEST_F(EntTpReportTest, ReportLineCounts)
{
    struct Case { const char* name; std::int16_t kind; char plane; std::uint32_t flags; int printed, concise; };
    // The hidden and deleted rows expect 0 concise lines but still some printed ones, because the
    // print command is answered before those flags are looked at.
    const Case cases[] = {{"hidden -X point", Kind::Point, '4', 0x40, 1, 0},
                          {"-X point", Kind::Point, '4', 0, 3, 1},
                          {"polar 3-D point", Kind::Point, '5', 0x2, 6, 2},
                          {"bilateral circle", Kind::Circle, '2', 0x80, 5, 1},
                          {"circle", Kind::Circle, '2', 0, 7, 2},
                          {"deleted plane", Kind::Plane, 0, 0x1000, 6, 0},
                          {"cylinder", Kind::Cylinder, '2', 0, 10, 2},
                          {"cone", Kind::Cone, '2', 0, 11, 3},
                          {"2-D line", Kind::Line, 'A', 0, 5, 1},
                          {"3-D line: two axis angles on a second concise line", Kind::Line, '5', 0, 7, 2},
                          {"transform step", Kind::CadTransformStep, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeReportedFeature(c.kind, c.plane);
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(c.flags);
        // 57607 is the print command; 606 stands for a command that gets the concise count.
        EXPECT_EQ(f->GetReportLineCount(57607), c.printed);
        EXPECT_EQ(f->GetReportLineCount(606), c.concise);
    }
    auto vectorPoint = MakeReportedFeature(Kind::Point, '4');
    vectorPoint->m_creationCode = 'E';
    vectorPoint->m_formatFlags = testsupport::StoredWord<Bitflags>(0x40);
    // The creation code alone changes the layout: the same kind, plane code and flags gave 1 line
    // in the table above.
    EXPECT_EQ(vectorPoint->GetReportLineCount(57607), 8);
    // Position rows (slot 10) add two lines to a point; blocks with a second or third
    // concise line ask for it.
    auto positioned = MakeReportedFeature(Kind::Point, '4');
    AddReportedTolerance(*positioned, 'A', 0.0, 0.01, 0.0);
    EXPECT_EQ(positioned->GetReportLineCount(57607), 5);
    EXPECT_EQ(positioned->GetReportLineCount(606), 2);
    auto cylinder = MakeReportedFeature(Kind::Cylinder, '2');
    AddReportedTolerance(*cylinder, 'A', 0.0, 0.01, 0.0);
    EXPECT_EQ(cylinder->GetReportLineCount(606), 3);
    // Cleared first because a point with flag 0x40 counted 0 concise lines in the table.
    vectorPoint->m_formatFlags = testsupport::StoredWord<Bitflags>(0);
    EXPECT_EQ(vectorPoint->GetReportLineCount(606), 3);
    auto oval = MakeReportedFeature(Kind::Intersect4, 'A');
    oval->m_creationCode = 'O';
    EXPECT_EQ(oval->GetReportLineCount(606), 2);
    // A profile line takes its title and 17 histogram lines in both reports, no more.
    auto profile = MakeReportedFeature(Kind::Line, '5');
    profile->m_subtype = 521;
    // Without the build-vectors attribute the profile has no histogram, leaving 2 printed lines
    // and no concise ones.
    EXPECT_EQ(profile->GetReportLineCount(57607), 2);
    EXPECT_EQ(profile->GetReportLineCount(606), 0);
    profile->m_attributes->SetInt(attr::kBuildVectors, 1);
    EXPECT_EQ(profile->GetReportLineCount(57607), 18);
    EXPECT_EQ(profile->GetReportLineCount(606), 18);
    auto step = MakeReportedFeature(Kind::ProgramStep);
    // A program step's line count depends on its sub id, so one record is asked twice with
    // different ids.
    step->m_geometry.step.subId = 200;
    EXPECT_EQ(step->GetReportLineCount(57607), 7);
    step->m_geometry.step.subId = 324;
    EXPECT_EQ(step->GetReportLineCount(606), 1);
}

TEST_F(EntTpReportTest, PrecisionAndFeatureNumber)
{
    auto f = MakeReportedFeature(Kind::Circle);
    // The preset is read from the chosen column. The feature's metric flag is clear, so the inch
    // table applies.
    g_globalData.Display().ChooseToleranceColumn(1);
    g_inchPrecision[1] = 0;
    f->m_attributes->SetPrecision(0);
    // With 0 in both the bag and the preset, only the final default of 4 is left; the later steps
    // show the preset replacing it and the bag's own value overriding the preset.
    EXPECT_EQ(f->GetPrecision(), 4);
    g_inchPrecision[1] = 3;
    EXPECT_EQ(f->GetPrecision(), 3);
    f->m_attributes->SetPrecision(5);
    EXPECT_EQ(f->GetPrecision(), 5);
    EXPECT_EQ(f->FormatFeatureNumber(), "");
    f->m_featureNumber = 12;
    EXPECT_EQ(f->FormatFeatureNumber(), "12");
}

TEST_F(EntTpReportTest, ReRunNeedsAMotionPath)
{
    auto f = MakeReportedFeature(Kind::Circle);
    AddReportedTolerance(*f, 'R', 1.0, 0.01, -0.01);
    // The kind qualifies and a tolerance is present, but the motion path is null. The second call
    // already ends at the false argument.
    EXPECT_FALSE(f->IsReRunCandidate(true));
    EXPECT_FALSE(f->IsReRunCandidate(false));
}

TEST_F(EntTpReportTest, RemoveHitsBelowKeepsTheLimitItself)
{
    auto f = MakeReportedFeature(Kind::Line);
    AddReportedHit(*f, 0, 0, 0.0);
    // The hit to be removed sits in the middle, so the walk has to continue correctly past a
    // deleted node.
    AddReportedHit(*f, 1, 0, -0.0001);
    AddReportedHit(*f, 2, 0, 3.0);
    f->RemoveHitsBelow(0.0);
    ASSERT_EQ(f->m_hitList->GetCount(), 2);
    EXPECT_EQ(dynamic_cast<hit_tp*>(f->m_hitList->GetHead())->m_position[2], 0.0);
    EXPECT_EQ(dynamic_cast<hit_tp*>(f->m_hitList->GetTail())->m_position[2], 3.0);
    auto none = MakeReportedFeature(Kind::Line);
    none->RemoveHitsBelow(0.0);
    // A feature without a hit list is left without one, not given an empty list.
    EXPECT_EQ(none->m_hitList, nullptr);
}

TEST_F(EntTpReportTest, HistogramBinsDeviationsFromTheModel)
{
    LoadModel({0.0});
    auto f = MakeReportedFeature(Kind::Line);
    // The band runs from 0.008 to -0.008, so one bin is 0.016 / 8 = 0.002 wide.
    f->m_attributes->SetTriple(461, 461, 0.008, -0.008, 200);
    // Hits above and below the plane z = 0 deviate by their height (no tip is active).
    const double heights[] = {0.0, 0.0119, 0.0125, -0.0025, -0.0121};
    for (int i = 0; i < 5; ++i)
        AddReportedHit(*f, 1 + i, 5, heights[i]);
    // With 14 bins, zero falls on the lower edge of bin 7, leaving seven bins on each side.
    int bins[14], counters[5];
    double edges[14], minPoint[3], maxPoint[3];
    ASSERT_EQ(f->ComputeCadDeviationHistogram(minPoint, maxPoint, 14, bins, counters, edges), 5);
    // Distances are unsigned: every hit deviates outwards.
    EXPECT_EQ(bins[7], 1);  // 0.0
    EXPECT_EQ(bins[8], 1);  // 0.0025
    EXPECT_EQ(bins[12], 1); // 0.0119
    EXPECT_EQ(bins[13], 2); // 0.0121 and 0.0125, at or past 6 w
    EXPECT_DOUBLE_EQ(edges[0], -0.012);
    EXPECT_DOUBLE_EQ(edges[1], -0.012);
    EXPECT_DOUBLE_EQ(edges[7], 0.0);
    EXPECT_DOUBLE_EQ(edges[13], 0.012);
    // 0.0119, 0.0121 and 0.0125 exceed the upper limit; 0.0025 does not.
    EXPECT_EQ(counters[3], 3); // above U = 0.008
    EXPECT_EQ(minPoint[2], 0.0);
    EXPECT_DOUBLE_EQ(maxPoint[2], 0.0125);
}

TEST_F(EntTpReportTest, HistogramBinsNegativeDeviationsByTheTipRadius)
{
    LoadModel({0.0});
    // A 0.02 inch tip: hits closer than that to the model deviate inwards.
    Stylus_tp* tip = g_stylusDb.FindTip(0);
    ASSERT_NE(tip, nullptr);
    tip->m_diameter = 0.04;
    auto f = MakeReportedFeature(Kind::Line);
    // A new record has probe number -1, so the tip must be chosen for its radius to be subtracted.
    f->m_probeNumber = 0;
    f->m_attributes->SetTriple(461, 461, 0.008, -0.008, 200);
    // The distance 0.0175 less the radius 0.02 is -0.0025, or -1.25 bins; the ceiling -1 plus 6
    // gives bin 5.
    AddReportedHit(*f, 1, 1, 0.02 - 0.0025);
    // This deviates by -0.0121, or -6.05 bins, whose ceiling of -6 falls into the open bin 0.
    AddReportedHit(*f, 2, 2, 0.02 - 0.0121);
    int bins[14], counters[5];
    double edges[14], minPoint[3], maxPoint[3];
    ASSERT_EQ(f->ComputeCadDeviationHistogram(minPoint, maxPoint, 14, bins, counters, edges), 2);
    EXPECT_EQ(bins[5], 1);
    EXPECT_EQ(bins[0], 1);
    EXPECT_EQ(counters[0], 1); // below L
    // The x coordinate identifies the second hit as the lowest deviation.
    EXPECT_DOUBLE_EQ(minPoint[0], 2.0);
}

TEST_F(EntTpReportTest, HistogramClipsFarDeviations)
{
    LoadModel({0.0});
    auto f = MakeReportedFeature(Kind::Line);
    f->m_attributes->SetTriple(461, 461, 0.01, -0.01, 200);
    // Clipping is switched on by the presence of this attribute, so its value of 0.0 does not
    // matter. The factor is the next one, 2.0.
    f->m_attributes->SetScalar(982, 0.0);
    f->m_attributes->SetScalar(980, 2.0);
    // The clip limit is 2 times 0.01, and 0.03 lies beyond it.
    AddReportedHit(*f, 5, 5, 0.03);
    int bins[14], counters[5];
    // The nines show whether the points were written; with nothing evaluated they must survive.
    double edges[14], minPoint[3] = {9, 9, 9}, maxPoint[3] = {9, 9, 9};
    EXPECT_EQ(f->ComputeCadDeviationHistogram(minPoint, maxPoint, 14, bins, counters, edges), 0);
    EXPECT_EQ(counters[4], 1);
    // A clipped deviation is not also counted as out of tolerance, although 0.03 is above the
    // upper limit.
    EXPECT_EQ(counters[2] + counters[3], 0);
    for (int b : bins)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(minPoint[0], 9.0); // nothing evaluated
}

TEST_F(EntTpReportTest, HistogramNeedsAModelAndABand)
{
    auto f = MakeReportedFeature(Kind::Line);
    int bins[14], counters[5];
    double edges[14], minPoint[3], maxPoint[3];
    EXPECT_EQ(f->ComputeCadDeviationHistogram(minPoint, maxPoint, 14, bins, counters, edges), -1);
    LoadModel({0.0});
    // The model is now loaded, so this -1 comes from the missing profile band.
    EXPECT_EQ(f->ComputeCadDeviationHistogram(minPoint, maxPoint, 14, bins, counters, edges), -1);
}

TEST_F(EntTpReportTest, CloudDeviationRecordsStayWithinTheArray)
{
    // Regression: a hit midway between two faces has two solutions, and the records were
    // written per solution into an array sized by the hits.
    LoadModel({0.0, 2.0});
    auto f = MakeReportedFeature(Kind::Line);
    f->m_subtype = 521;
    // Only the presence of this attribute counts; without it no records are computed, as the last
    // step shows.
    f->m_attributes->SetScalar(1936, 0.0);
    f->m_attributes->SetTriple(461, 461, 0.004, -0.003, 200);
    // Height 1.0 is equally far from the faces at 0 and 2, which gives one hit two solutions.
    AddReportedHit(*f, 5, 5, 1.0);
    CadDeviationRecord records[2];
    records[1].deviation = 123.0; // beyond the count passed
    double upper = 0, lower = 0;
    ASSERT_TRUE(f->ComputeCloudCadDeviations(records, 1, upper, lower));
    EXPECT_EQ(records[1].deviation, 123.0);
    EXPECT_NEAR(records[0].deviation, 1.0, 1e-7);
    // Which face comes first is not fixed, so only the size of the z component is checked.
    EXPECT_NEAR(std::fabs(records[0].direction[2]), 1.0, 1e-9);
    EXPECT_NEAR(records[0].corrected[2], 1.0, 1e-7); // the CAD point moved to the hit
    EXPECT_DOUBLE_EQ(upper, 0.004);
    EXPECT_DOUBLE_EQ(lower, -0.003);

    CadDeviationRecord both[2];
    ASSERT_TRUE(f->ComputeCloudCadDeviations(both, 2, upper, lower));
    // With room for both solutions the heights 0 and 2 add up to 2 in either order.
    EXPECT_NEAR(both[0].cadPoint[2] + both[1].cadPoint[2], 2.0, 1e-7); // one on each face

    f->m_attributes->RemoveId(1936);
    EXPECT_FALSE(f->ComputeCloudCadDeviations(records, 1, upper, lower));
}

} // namespace
