// The simulated laser line scanner over the example block: the line's points lie on the
// surface below the machine within the noise, the window's edges, the line modes, the
// exposure and the failures a real scanner has.
#include "devices/simulated_laser.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SimulatedLaserTest : public ::testing::Test {
protected:
    // Builds a new machine and laser, so a test that calls it for several cases starts each one
    // with the default line mode, exposure and orientation.
    void Make(SSimVector start, double noise = 0.0)
    {
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.startHomed = true;
        s.startMotorsOn = true;
        s.startPosition = start;
        s.noise = noise;
        s.seed = 7;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_laser = std::make_unique<CSimulatedLaser>(*m_machine);
        ASSERT_EQ(m_laser->Init("laser.cfg"), 0);
    }
    std::vector<SLaserPoint> Line(short sensor = 0)
    {
        SLaserPoint points[kLaserLinePoints];
        int count = 0;
        EXPECT_EQ(m_laser->Read(sensor, count, points), 0);
        return std::vector<SLaserPoint>(points, points + count);
    }
    // Read marks a point without a surface by a hugely negative x, so validity is judged from x
    // and not from the depth.
    static int Valid(const std::vector<SLaserPoint>& line)
    {
        int n = 0;
        for (const SLaserPoint& p : line)
            n += p.x > kLaserValidAbove ? 1 : 0;
        return n;
    }

    // The order matters: members are destroyed in reverse, so the laser goes before the machine it
    // refers to, and the machine before its clock.
    CManualScheduler m_clock;
    std::unique_ptr<CSimulatedMachine> m_machine;
    std::unique_ptr<CSimulatedLaser> m_laser;
};

} // namespace

TEST_F(SimulatedLaserTest, ALineOverTheTopFaceLiesOnItWithinTheNoise)
{
    constexpr double kNoise = 0.0005;
    Make({10.0, 13.5, 2.2}, kNoise);
    const std::vector<SLaserPoint> line = Line();
    ASSERT_EQ(line.size(), 240u);
    EXPECT_EQ(Valid(line), 240);
    EXPECT_DOUBLE_EQ(line.front().x, -1.0);
    EXPECT_DOUBLE_EQ(line.back().x, 1.0);
    // Depths count from the scanner at Z 2.2, so the face at Z 2 reads about -0.2 and the sum
    // gives its height back.
    for (const SLaserPoint& p : line)
        EXPECT_NEAR(2.2 + p.z, 2.0, 5 * kNoise);
}

TEST_F(SimulatedLaserTest, TheWindowSeesOnlyWhatIsWithinItsDepthAndWidth)
{
    struct Case {
        const char* name;
        SSimVector at;
        int valid;
    };
    // The window reaches 0.5 either side of the scanner. From Z 2.8 it ends at 2.3, above the face
    // at 2; from 0.3 it spans -0.2 to 0.8 and takes in the table.
    const Case cases[] = {
        // The block ends at X 8: the left half of the line falls to the table, out of view.
        {"over the block's left edge", {8.0, 13.5, 2.2}, 120},
        {"too high above the face", {10.0, 13.5, 2.8}, 0},
        {"beside the block over the table", {5.0, 13.5, 0.3}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.at);
        // No point falls on the edge itself: the two middle ones lie 1/239 inch either side of it.
        // One point of slack is allowed.
        EXPECT_NEAR(Valid(Line()), c.valid, 1);
    }
}

TEST_F(SimulatedLaserTest, LineModeExposureAndFailures)
{
    Make({10.0, 13.5, 2.2});
    m_laser->Set(0, laserparam::kLineMode, 3);
    EXPECT_EQ(Line().size(), 480u);
    // Below the least exposure of 1000 the read still succeeds and delivers a full line, with each
    // point marked as unseen.
    m_laser->Set(kLaserAllSensors, laserparam::kExposureA, 500); // too dark
    EXPECT_EQ(Valid(Line()), 0);
    m_laser->Set(kLaserAllSensors, laserparam::kExposureA, 5000);
    EXPECT_EQ(Valid(Line()), 480);

    SLaserPoint points[kLaserLinePoints];
    int count = 0;
    m_laser->SetReadFailure(true);
    EXPECT_NE(m_laser->Read(0, count, points), 0);
    // An empty configuration path makes Init fail, and Read then returns before it writes to count
    // or points.
    CSimulatedLaser uninitialised(*m_machine);
    EXPECT_NE(uninitialised.Init(""), 0);
    EXPECT_NE(uninitialised.Read(0, count, points), 0);
}

TEST_F(SimulatedLaserTest, AScannerMountedTowardMinusXDeliversItsLineFromPlusXToMinusX)
{
    Make({10.0, 13.5, 2.2});
    EXPECT_FALSE(m_laser->RunsTowardMinusX());
    m_laser->Set(kLaserAllSensors, laserparam::kHorizontal, 2);
    ASSERT_TRUE(m_laser->RunsTowardMinusX());
    const std::vector<SLaserPoint> line = Line();
    ASSERT_EQ(line.size(), 240u);
    EXPECT_DOUBLE_EQ(line.front().x, 1.0);
    EXPECT_DOUBLE_EQ(line.back().x, -1.0);
    // A value other than 2 clears the orientation flag, which restores the order from -X to +X.
    m_laser->Set(kLaserAllSensors, laserparam::kHorizontal, 1);
    EXPECT_DOUBLE_EQ(Line().front().x, -1.0);
}
