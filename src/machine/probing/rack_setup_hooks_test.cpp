// The controller's events reach the open rack set-up page: the IP key gives its staging
// point, and a set-up measurement whose hits are in goes to it instead of a feature.
#include "machine/machine_test_support.h"
#include "model/global_data.h"
#include "model/rack_setup_page.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingRackPage : public IRackSetupPage {
public:
    bool IsWaitingForStaging() const override { return waiting; }
    void StoreStagingPoint(double x, double y, double z) override { staging.push_back({x, y, z}); }
    void CompleteRackStep(int command) override { completed.push_back(command); }
    bool waiting = true;
    std::vector<std::vector<double>> staging;
    std::vector<int> completed;
};

class RackSetupHooksTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        g_rackSetupPage = &m_page;
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
    }
    void TearDown() override { g_rackSetupPage = nullptr; }
    RecordingRackPage m_page;
};

} // namespace

TEST_F(RackSetupHooksTest, TheIpKeyGivesTheStagingPointWhileThePageWaitsForIt)
{
    // The active tip sees the reference sphere 0.5 in lower than the master: the staging
    // point is the master's position, as every other reading.
    auto* master = new Stylus_tp(1, Stylus_tp::kBall);
    master->m_centre[2] = 1.5;
    auto* active = new Stylus_tp(2, Stylus_tp::kBall);
    active->m_centre[2] = 1.0;
    g_stylusDb.ReplaceTip(master);
    g_stylusDb.ReplaceTip(active);
    g_stylusDb.m_masterTip = master;
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    EXPECT_TRUE(m_link.OnJostrelProbeHit(3.0, 4.0, 5.0, 0.0, 2, 0.0, 0, 0, -1));
    ASSERT_EQ(m_page.staging.size(), 1u);
    EXPECT_EQ(m_page.staging[0], (std::vector<double>{3.0, 4.0, 5.5}));
    EXPECT_TRUE(m_link.Session().Hits().empty()) << "the staging point is no hit";

    m_page.waiting = false;
    (void)m_link.OnJostrelProbeHit(3.0, 4.0, 5.0, 0.0, 2, 0.0, 0, 0, -1);
    EXPECT_EQ(m_page.staging.size(), 1u);
}

TEST_F(RackSetupHooksTest, ASetUpMeasurementCompletesOnThePageOnceItsHitsAreIn)
{
    m_link.Session().SetCommand(170);
    m_link.Session().SetRequiredHits(2);
    m_link.Session().AddHit(hit_tp());
    m_link.OnCompleteFeature();
    EXPECT_TRUE(m_page.completed.empty()) << "one hit of two";
    m_link.Session().AddHit(hit_tp());
    m_link.OnCompleteFeature();
    EXPECT_EQ(m_page.completed, std::vector<int>{170});
    EXPECT_EQ(m_run.advances, 0) << "no feature was stored";
}
