// The run's hooks in front of the window's: a stored feature takes the program feature's
// settings and the averaged sizes before the window shows it, and a size average that
// wants another cycle asks the run to measure the feature again, with no window involved.
#include "machine/run/run_compute_hooks.h"

#include "controls/actual_list.h"
#include "machine/compute/compute_test_support.h"
#include "machine/compute/size_averaging_test_support.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/tol_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "platform/ob_list.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/run_stage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A program circle of diameter 1.000 +/-0.001 measured with one probe, averaging on over
// five cycles with an evaluation band of 0.002.
std::unique_ptr<ent_tp> AveragedCircle()
{
    return computetest::AveragedCircle(5, 1, "BORE_A");
}

class RunComputeHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        m_motion.dccMachine = 1;
    }
    void TearDown() override
    {
        ShowActualList(false);
        ResetProgramGlobals();
    }

    computetest::ScriptedHooks m_window;
    testsupport::FakeRunProgress m_run;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeOperatorDialogs m_dialogs;
    RunComputeHooks m_hooks{m_window, m_run, m_motion, m_dialogs};
};

} // namespace

TEST_F(RunComputeHooksTest, AStoredFeatureTakesTheRunsSettingsBeforeTheWindowShowsIt)
{
    struct Case {
        const char* name;
        bool running;
        const char* label;
    };
    const Case cases[] = {{"during a run", true, "BORE_A"}, {"outside a run", false, "NEW"}};
    auto program = AveragedCircle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_run.context, c.running);
        SetRunFeature(m_run.context, program.get());
        ent_tp stored;
        stored.m_kind = Kind::Circle;
        stored.m_label = "NEW";
        m_window.stored.clear();
        m_hooks.FeatureStored(&stored);
        ASSERT_EQ(m_window.stored.size(), 1u) << "the window shows the record";
        EXPECT_EQ(m_window.stored[0], &stored);
        EXPECT_EQ(stored.m_label, c.label);
    }
    m_run.context = RunContext();
}

TEST_F(RunComputeHooksTest, AnAverageThatWantsAnotherCycleMeasuresAgainThenStoresTheSizes)
{
    auto program = AveragedCircle();
    SetRunning(m_run.context, true);
    SetRunFeature(m_run.context, program.get());

    // Inside the tolerance: no averaging, nothing measured again.
    double radius = 1.0005 / 2;
    EXPECT_EQ(m_hooks.EvaluateSizeAveraging(radius), -1);
    EXPECT_FALSE(m_run.remeasureRequest);

    // Out of tolerance but inside the band: the run measures the feature again.
    radius = 1.0015 / 2;
    EXPECT_EQ(m_hooks.EvaluateSizeAveraging(radius), 0);
    EXPECT_TRUE(m_run.remeasureRequest);
    EXPECT_TRUE(m_hooks.Averaging().IsActive());

    // The mean of the two is inside: the stored record keeps both sizes.
    m_run.remeasureRequest = false;
    radius = 0.9995 / 2;
    EXPECT_EQ(m_hooks.EvaluateSizeAveraging(radius), 1);
    EXPECT_FALSE(m_run.remeasureRequest);
    ent_tp stored;
    stored.m_kind = Kind::Circle;
    m_hooks.FeatureStored(&stored);
    ASSERT_NE(stored.m_attributes, nullptr);
    EXPECT_EQ(stored.m_attributes->CountId(attr::kDiameter), 2);
    EXPECT_FALSE(m_hooks.Averaging().IsActive());
    EXPECT_EQ(m_window.stored.size(), 1u);
    m_run.context = RunContext();
}
