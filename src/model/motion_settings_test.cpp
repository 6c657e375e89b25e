// The motion settings follow a path's motion attributes and give a new attribute their values.
#include "model/motion_settings.h"

#include "model/pmac_attrib.h"

#include <gtest/gtest.h>

namespace {

// Each recorded value differs from the setting it could overwrite, so a stand-off or speed copied
// by mistake would show.
TEST(MotionSettingsTest, APathAttributeSetsOverTravelAndBlendingOnly)
{
    MotionSettings motion;
    motion.SetStandOff(0.2);
    motion.SetTraverseSpeed(10.0);
    motion.SetProbingSpeed(0.25);
    CPmacAttrib recorded;
    recorded.m_overTravel = 0.05;
    recorded.m_standOff = 0.7;
    recorded.m_traverseSpeed = 3.0;
    recorded.m_probeSpeed = 0.5;
    recorded.m_blend = 2; // any non-zero blend is on

    motion.FollowAttributes(recorded);
    EXPECT_DOUBLE_EQ(motion.OverTravel(), 0.05);
    EXPECT_TRUE(motion.Blending());
    EXPECT_DOUBLE_EQ(motion.StandOff(), 0.2);
    EXPECT_DOUBLE_EQ(motion.TraverseSpeed(), 10.0);
    EXPECT_DOUBLE_EQ(motion.ProbingSpeed(), 0.25);

    // The new attribute takes its values from the settings, not from the recorded one: stand-off
    // 0.2 rather than 0.7, and blend 1 where 2 was followed.
    CPmacAttrib made;
    motion.FillAttributes(made);
    EXPECT_DOUBLE_EQ(made.m_overTravel, 0.05);
    EXPECT_DOUBLE_EQ(made.m_standOff, 0.2);
    EXPECT_DOUBLE_EQ(made.m_traverseSpeed, 10.0);
    EXPECT_DOUBLE_EQ(made.m_probeSpeed, 0.25);
    EXPECT_EQ(made.m_blend, 1);

    // A zero blend must switch blending off again, not merely leave it as it was.
    recorded.m_blend = 0;
    motion.FollowAttributes(recorded);
    EXPECT_FALSE(motion.Blending());
}

} // namespace
