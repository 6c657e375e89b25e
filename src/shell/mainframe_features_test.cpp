/*
 * Checks, on a real main frame from the test fixture, what clearing the hits resets and how a
 * feature is fitted from hits that another feature holds. The first test fills the session, the
 * direction mask and the status text, clears them through the machine link and watches an
 * observer. The second feeds computed sphere points to the results list's convert command, once
 * while the session holds a hit and twice while it is empty.
 */
#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "machine/hit_observer.h"
#include "results/results_view.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Records the keepData flag of each update, so a test can check both how many notifications came
// and what they asked for.
class FakeProfiler : public CProfiler {
public:
    void UpdateProfile(bool keepData) override { calls.push_back(keepData); }
    std::vector<bool> calls;
};

class CMainFrameFeaturesTest : public testsupport::MainFrameTest {
protected:
    CMainFrameFeaturesTest() : MainFrameTest("features") {}
};

} // namespace

TEST_F(CMainFrameFeaturesTest, ClearHitsForgetsTheCollectedHits)
{
    FakeProfiler profiler;
    m_frame->m_machine->Session().AddHit(hit_tp());
    g_hitDirectionMask.m_mask = 9;
    m_frame->SetStatusText("Take a hit");
    m_frame->m_machine->ClearHits();
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty());
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0);
    EXPECT_EQ(m_frame->GetStatusText(), "");
    // The profiler is not subscribed yet, so the first clearing must not reach it. After
    // Subscribe, the second gives exactly one call, with false.
    EXPECT_TRUE(profiler.calls.empty());
    m_frame->m_machine->Session().Subscribe(profiler);
    m_frame->m_machine->ClearHits();
    EXPECT_EQ(profiler.calls, std::vector<bool>{false});
    // The profiler is a local object that dies before the fixture's frame does, so it must leave
    // the session first.
    m_frame->m_machine->Session().Unsubscribe(profiler);
}

// The results list's convert commands: a sphere fitted through the hits another feature
// holds (here twelve points on a sphere of radius 1.5 about (2, -1, 0.5)).
TEST_F(CMainFrameFeaturesTest, ConvertFitsANewFeatureThroughAFeaturesHits)
{
    m_frame->m_files->OnStartSession();
    const double centre[3] = {2.0, -1.0, 0.5};
    const double radius = 1.5;
    ent_tp source;
    source.m_kind = Kind::Point;
    source.m_hitList = new CObList;
    for (int i = 0; i < 12; ++i) {
        const double azimuth = i * std::numbers::pi / 3.0;
        // Puts six points on each side of the equator: the angle runs from 0.6 to 1.1 for i = 0 to
        // 5 and from 2.0 to 2.5 for i = 6 to 11. The points do not share a plane, which would
        // leave the sphere undetermined.
        const double polar = (i < 6 ? 0.6 : 1.4) + 0.1 * i;
        const double point[3] = {centre[0] + radius * std::sin(polar) * std::cos(azimuth),
                                 centre[1] + radius * std::sin(polar) * std::sin(azimuth),
                                 centre[2] + radius * std::cos(polar)};
        source.m_hitList->AddTail(new hit_tp(MakeHit(point, '9', 0)));
    }
    CObList& features = *m_frame->m_store.Program()->m_featureList;

    // Hits the operator is taking are never mixed into the fit.
    m_frame->m_machine->Session().AddHit(hit_tp());
    const auto before = features.GetCount();
    m_frame->m_resultsView->FitFeatureFromHits(source, cmd::kMeasureSphere);
    EXPECT_EQ(features.GetCount(), before);
    m_frame->m_machine->ClearHits();

    m_frame->m_resultsView->FitFeatureFromHits(source, cmd::kMeasureSphere);
    ASSERT_EQ(features.GetCount(), before + 1);
    const auto* sphere = static_cast<const ent_tp*>(features.GetTail());
    EXPECT_EQ(sphere->m_kind, Kind::Sphere);
    const double tolerance = 1e-9; // exact points: only rounding of the fit
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(sphere->m_geometry.sphere.centre[axis], centre[axis], tolerance) << "axis " << axis;
    EXPECT_NEAR(sphere->m_geometry.sphere.radius, radius, tolerance);
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty()) << "no copied hit is left to the operator";
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);

    // The next convert is not taken for a measurement in progress.
    m_frame->m_resultsView->FitFeatureFromHits(source, cmd::kMeasureSphere);
    // The count includes the first successful convert, so this one adds a single feature more.
    EXPECT_EQ(features.GetCount(), before + 2);
}
