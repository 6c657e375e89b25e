// Line and plane computations: tip compensation, exchanged ends, the report axis.
#include "machine/compute/compute_test_support.h"

#include "model/data_array.h"
#include "model/flag_words.h"

#include <cmath>

using namespace computetest;

// Drives ComputeLine and ComputePlane through the shared fixture and reads back what they stored,
// asked and reported. A test sets up the session first (working plane, approach, tip), then the
// hits, then runs the computation, because the approach decides which way the result moves by the
// tip radius. Scripted answers in m_hooks stand in for the operator, and LastRecord() is null when
// a computation refused or was cancelled. Some tests also check what a computation leaves in the
// session, such as the approach and the line axis.
TEST_F(ComputeTest, MeasuredLineMovesTowardsTheApproach)
{
    struct Case {
        const char* name;
        FitMode mode;
        char probe;
        Point expectedStart;
        Point expectedEnd;
        bool compensated;
    };
    // Ball centres along X at y = 1; tip radius 0.1; the line crosses the Y axis at 90
    // degrees, so the Y pierce point is reported without asking.
    const Case cases[] = {
        {"probed -Y", FitMode::kMeasured, '1', {0, 0.9, 0}, {4, 0.9, 0}, true},
        {"probed +Y", FitMode::kMeasured, '9', {0, 1.1, 0}, {4, 1.1, 0}, true},
        {"fitted through features: ends exchanged, not moved", FitMode::kFitted, '1', {4, 1, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a rebuilt fixture, so the record and the pierce labels checked below
        // come from this case alone.
        TearDown();
        SetUp();
        // UseTip takes the diameter: 0.2 gives the tip radius 0.1 by which the measured lines
        // move, 1 - 0.1 = 0.9 or 1 + 0.1 = 1.1.
        UseTip(0.2);
        m_measuring.SetWorkingPlane('2');
        m_measuring.SetApproach(c.probe);
        SetHits({{0, 1, 0}, {2, 1, 0}, {4, 1, 0}});
        m_computations.ComputeLine(c.mode, false);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::Line);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(record->m_geometry.line.start[i], c.expectedStart[static_cast<size_t>(i)], 1e-12);
            EXPECT_NEAR(record->m_geometry.line.end[i], c.expectedEnd[static_cast<size_t>(i)], 1e-12);
        }
        EXPECT_EQ(g_formatFlags.IsBitSet(4), c.compensated);
        EXPECT_TRUE(m_hooks.pierceLabels.empty());
        EXPECT_EQ(m_measuring.LineAxis(), '9');
        EXPECT_EQ(record->m_directionCode, '9');
    }
}

TEST_F(ComputeTest, SlantedLineAsksForThePierceAxis)
{
    m_measuring.SetWorkingPlane('2');
    m_measuring.SetApproach('1');
    // The line rises at 45 degrees and crosses both in-plane axes, at (-1, 0) and (0, 1), so the
    // computation has to ask. It stays at z = 0 and has no single Z pierce point, hence the n/a
    // caption.
    SetHits({{0, 1, 0}, {1, 2, 0}, {2, 3, 0}});
    m_hooks.pierceAnswer = '6';
    m_computations.ComputeLine(FitMode::kMeasured, false);
    ASSERT_EQ(m_hooks.pierceLabels.size(), 1u);
    EXPECT_EQ(m_hooks.piercePrompt, "Select which axis pierce point to report.");
    EXPECT_EQ(m_hooks.pierceLabels[0].captions[2], "&Z = n/a");
    EXPECT_EQ(m_measuring.LineAxis(), '6');
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_directionCode, '6');
}

TEST_F(ComputeTest, CancelInThePierceAxisDialogStoresNothing)
{
    m_measuring.SetWorkingPlane('2');
    SetHits({{0, 1, 0}, {1, 2, 0}, {2, 3, 0}});
    // An answer of -1 is the cancelled dialog; the hits must survive it so that the line can be
    // computed again.
    m_hooks.pierceAnswer = -1;
    m_computations.ComputeLine(FitMode::kMeasured, false);
    EXPECT_EQ(LastRecord(), nullptr);
    EXPECT_FALSE(m_host.hits.Hits().empty());
}

TEST_F(ComputeTest, LineWithoutLengthShowsItsMessage)
{
    m_measuring.SetWorkingPlane('2');
    // The hits differ in Z alone. In the XY working plane both fall on (1, 1), which leaves a line
    // of no length.
    SetHits({{1, 1, 0}, {1, 1, 5}});
    m_computations.ComputeLine(FitMode::kMeasured, false);
    EXPECT_EQ(LastRecord(), nullptr);
    ASSERT_EQ(m_hooks.messages.size(), 1u);
    EXPECT_EQ(m_hooks.messages[0], "Unable to produce a well defined line from gathered points.");
}

TEST_F(ComputeTest, PlaneProbedDownwardsLiesOneTipRadiusBelowTheCentres)
{
    UseTip(0.2);
    m_measuring.SetApproach('2');
    SetHits({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {1, 1, 5}});
    m_computations.ComputePlane(FitMode::kMeasured, false);
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_kind, Kind::Plane);
    EXPECT_NEAR(record->m_geometry.plane.normal[2], 1.0, 1e-15);
    // The ball centres lie one tip radius outside the material, so the surface is at 5 - 0.1 = 4.9
    // and its normal points back up against the probing.
    EXPECT_NEAR(record->m_geometry.plane.point[2], 4.9, 1e-12);
    EXPECT_EQ(m_measuring.Plane(), '2');
    EXPECT_EQ(m_measuring.LineAxis(), '2');
    EXPECT_EQ(record->m_directionCode, '2');
    // The computation ends with the graphics refresh and the recovery copy.
    EXPECT_EQ(m_hooks.refreshes, 1);
}

TEST_F(ComputeTest, PlaneProbedUpwardsFacesDown)
{
    UseTip(0.2);
    m_measuring.SetApproach('8');
    SetHits({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {1, 1, 5}});
    m_computations.ComputePlane(FitMode::kMeasured, false);
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->m_geometry.plane.normal[2], -1.0, 1e-15);
    // Probed from below, the surface lies above the ball centres: 5 + 0.1 = 5.1.
    EXPECT_NEAR(record->m_geometry.plane.point[2], 5.1, 1e-12);
}

TEST_F(ComputeTest, PlaneFormTestUsesFlatness)
{
    // Flatness 0.002 (above the 0.001 limit) while the sum of squares, 4e-6, is far below it.
    m_measuring.SetApproach('2');
    // The raised hit sits in the middle of a symmetric square, so the fitted plane stays level and
    // the flatness is the full height difference, 0.002.
    SetHits({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0.002}});
    m_hooks.remeasure = true;
    m_computations.ComputePlane(FitMode::kMeasured, false);
    ASSERT_EQ(m_hooks.formQuestions.size(), 1u);
    EXPECT_NEAR(m_hooks.formQuestions[0], 0.002, 1e-15);
    EXPECT_EQ(LastRecord(), nullptr);

    // The refused computation kept its hits, so the same five serve the fitted pass. Clearing the
    // list makes its emptiness below prove that no form question was asked.
    m_hooks.formQuestions.clear();
    m_computations.ComputePlane(FitMode::kFitted, false);
    EXPECT_TRUE(m_hooks.formQuestions.empty());
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_planeCode, '5');
}

TEST_F(ComputeTest, FitThroughFeaturesRefersToItsSources)
{
    // Two stored point features are the sources of a line fitted through them.
    std::vector<ent_tp*> sources;
    for (std::uint32_t id : {41u, 42u}) {
        auto* source = new ent_tp;
        source->m_kind = Kind::Point;
        source->SetId(id);
        m_host.store.AddFeature(source);
        sources.push_back(source);
    }
    // The selection must name the ids given to the sources above; it is how the fit finds the
    // features to refer to. The construct count comes back as the record's step parameter.
    m_computeDocument.m_selectedIds = {41, 42};
    m_measuring.constructCount = 2;
    m_measuring.SetWorkingPlane('2');
    SetHits({{0, 1, 0}, {4, 1, 0}});
    m_computations.ComputeLine(FitMode::kFitted, true);
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->m_attributes, nullptr);
    EXPECT_EQ(record->m_attributes->CountId(1268), 2);
    // The entries count from 1, so the second one is the id 42.
    EXPECT_EQ(record->m_attributes->GetNthScalar(1268, 2, 0.0), 42.0);
    EXPECT_EQ(record->m_stepParameter, 2);
    EXPECT_EQ(sources[0]->m_referenceCount, 1);
    EXPECT_EQ(sources[1]->m_referenceCount, 1);

    // Without references asked for, the sources stay free.
    SetHits({{0, 2, 0}, {4, 2, 0}});
    // The counts of 1 stem from the first fit; a reference taken here would raise them to 2.
    m_computations.ComputeLine(FitMode::kFitted, false);
    EXPECT_EQ(sources[0]->m_referenceCount, 1);
}

TEST_F(ComputeTest, AutomaticDirectionTakesTheProbingSideFromTheHits)
{
    UseTip(0.2);
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    m_measuring.SetWorkingPlane('2');
    // Deliberately the opposite side: if the approach were not replaced from the hits, the line
    // would land at 1.1 instead of 0.9.
    m_measuring.SetApproach('9');
    // The hits were probed moving -Y.
    m_host.directionSum[1] = -3.0;
    SetHits({{0, 1, 0}, {2, 1, 0}, {4, 1, 0}});
    m_computations.ComputeLine(FitMode::kMeasured, false);
    EXPECT_EQ(m_measuring.Approach(), '1');
    // The sum is used up by the computation, so that these hits do not influence the direction of
    // the next feature.
    EXPECT_EQ(m_host.directionSum[1], 0.0);
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_NEAR(LastRecord()->m_geometry.line.start[1], 0.9, 1e-12);
}
