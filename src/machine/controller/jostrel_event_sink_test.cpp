// The simulated machine driving the machine link: its events, run from the device
// clock, reach the link through the sink and leave corrected hits and positions.
#include "machine/controller/jostrel_event_sink.h"

#include "devices/manual_scheduler.h"
#include "devices/motion_tag.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"
#include "machine/probing/probing_globals.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "machine/machine_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

constexpr double kTipRadius = 0.125;

class CJostrelEventSinkTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("sink"));
        ResetProgramGlobals();
        ResetProbingGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        m_link.Session().Measuring().SetApproach('5');
        // A plane measurement in progress: its hits stay in the list.
        m_link.Session().SetCommand(10056);
        m_link.Session().SetRequiredHits(100);
    }
    void TearDown() override
    {
        if (m_machine)
            m_machine->SetEventSink(nullptr);
        ResetProgramGlobals();
        ResetProbingGlobals();
        SetProfileFolder("");
    }

    void Make(short interfaceType = 4, double noise = 0.0, std::uint32_t seed = 1)
    {
        SSimulatedMachineSettings s;
        s.interfaceType = interfaceType;
        s.startHomed = true;
        s.startMotorsOn = true;
        s.tipRadius = kTipRadius;
        s.noise = noise;
        s.seed = seed;
        s.startPosition = {11, 13, 6};
        s.partFile = "example:block_with_bore";  // its top face lies at z = 2
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        m_machine->SetEventSink(&m_sink);
        m_machine->ModeDCC();
    }
    void Run() { ASSERT_TRUE(m_clock.RunUntilIdle(600000)); }

    std::vector<P3> Hits() const
    {
        std::vector<P3> out;
        for (const hit_tp& hit : m_link.Session().Hits())
            out.push_back({hit.m_position[0], hit.m_position[1], hit.m_position[2]});
        return out;
    }
    static void ExpectNear(const double* actual, const P3& expected, double tolerance)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }

    CManualScheduler m_clock;
    CJostrelEventSink m_sink{m_link};
    std::unique_ptr<CSimulatedMachine> m_machine;
};

} // namespace

TEST_F(CJostrelEventSinkTest, ProbingThePlaneOfThePartLandsACorrectedHit)
{
    Make();
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 1});
    g_axisScaleZ = 1.001;
    m_machine->SetPointCount(1);
    m_machine->ProbeAt(11, 13, 1.5, EncodeTag(0, 0, 0));
    EXPECT_TRUE(m_link.Session().Hits().empty());  // nothing arrives inside the call
    Run();

    const std::vector<P3> hits = Hits();
    ASSERT_EQ(hits.size(), 1u);
    // The ball touches the top face one tip radius above it; the Z scale applies after.
    ExpectNear(hits[0].data(), {11, 13, (2 + kTipRadius) * 1.001}, 1e-9);
    EXPECT_EQ(m_link.Session().HitCount(), 1);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '2');  // probed downwards
    ASSERT_NE(m_machineHost.m_store.FindTaughtPath(), nullptr);
    // The touch and its stand-off before and after it, back up the way the probe came down.
    EXPECT_EQ(m_machineHost.m_store.FindTaughtPath()->GetSize(), 3);
    // The last reported position is where the probe stopped.
    ExpectNear(m_link.RawPosition(), {11, 13, 2 + kTipRadius}, 1e-9);
    ExpectNear(g_machinePosition, {11, 13, (2 + kTipRadius) * 1.001}, 1e-9);
}

TEST_F(CJostrelEventSinkTest, PositionsFollowTheMoveInOrder)
{
    Make();
    std::vector<double> heights;
    m_link.OnJostrelPosition(0.0, 0.0, 6.0, 0.0);  // where the machine starts
    m_machine->MoveTo(11, 13, 3, 0.0);
    while (m_clock.RunNext())
        heights.push_back(m_link.RawPosition()[2]);
    ASSERT_GE(heights.size(), 2u);
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1]) << i;
    EXPECT_NEAR(heights.back(), 3.0, 1e-12);
    EXPECT_TRUE(m_link.Session().Hits().empty());
}

TEST_F(CJostrelEventSinkTest, MillimetreControllerHitsArriveInInches)
{
    Make(35);
    m_link.SetMmController(true);
    m_machine->ProbeAt(11, 13, 1.5, 0.0);
    Run();
    const std::vector<P3> hits = Hits();
    ASSERT_EQ(hits.size(), 1u);
    ExpectNear(hits[0].data(), {11, 13, 2 + kTipRadius}, 1e-9);
}

TEST_F(CJostrelEventSinkTest, TheSameSeedGivesTheSameHitList)
{
    std::vector<std::vector<P3>> runs;
    for (int run = 0; run < 2; ++run) {
        ResetProgramGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        m_link.Session().Complete();
        Make(4, 0.0005, 77);
        for (int n = 0; n < 3; ++n) {
            m_machine->MoveTo(10.5 + n, 13, 3, 0.0);
            m_machine->ProbeAt(10.5 + n, 13, 1.5, 0.0);
        }
        Run();
        runs.push_back(Hits());
        m_machine->SetEventSink(nullptr);
    }
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[0], runs[1]);
    // The noise is there: the hits do not all lie on the face.
    EXPECT_NE(runs[0][0][2], runs[0][1][2]);
}
