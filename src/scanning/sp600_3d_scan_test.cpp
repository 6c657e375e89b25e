// Where the 3-D scan's captured positions are sent: the hit corrections of the capture
// (tip offset to the master, the rotary work system) undone for the tip and table angle.
#include "scanning/sp600_3d_scan.h"

#include "machine/probing/reading_correction.h"
#include "model/global_data.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/wcs_tp.h"

#include <gtest/gtest.h>

namespace {

class ControllerScanPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_stylusDb.Clear();
        // Tip 1 is the master; tip 2 sees the reference sphere 0.5 in lower, so its
        // readings move up by 0.5 to the master's.
        auto* master = new Stylus_tp(1, Stylus_tp::kSp600);
        master->m_centre[2] = 1.5;
        auto* second = new Stylus_tp(2, Stylus_tp::kSp600);
        second->m_centre[2] = 1.0;
        g_stylusDb.ReplaceTip(master);
        g_stylusDb.ReplaceTip(second);
        g_stylusDb.m_masterTip = master;
    }
    void TearDown() override
    {
        g_stylusDb.Clear();
        Pcs().UseRotary(wcs_tp());
    }
    // The rotary axis: vertical through the table centre (12, 14).
    static void TableAxisActive()
    {
        wcs_tp rotary;
        rotary.m_axis = 2;
        rotary.m_origin[0] = 12.0;
        rotary.m_origin[1] = 14.0;
        rotary.m_active = 1;
        Pcs().UseRotary(rotary);
    }
};

} // namespace

TEST_F(ControllerScanPositionTest, UndoesTheTipOffsetAndTheTableTurnOfTheCapture)
{
    struct Case {
        const char* name;
        int tip;
        bool wcs;
        double angle;
        Vec3 captured;
        Vec3 controller;
    };
    const Case cases[] = {
        {"master tip, no rotary system", 1, false, 30.0, {1, 2, 3}, {1, 2, 3}},
        {"second tip: its reading 0.5 lower", 2, false, 0.0, {1, 2, 3.5}, {1, 2, 3.0}},
        {"table at 90: a quarter turn back", 1, true, 90.0, {12, 15, 1}, {13, 14, 1}},
        {"table at 0: nothing turns", 1, true, 0.0, {12, 15, 1}, {12, 15, 1}},
        {"second tip with the table at 180", 2, true, 180.0, {11, 14, 1.5}, {13, 14, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wcs)
            TableAxisActive();
        else
            Pcs().UseRotary(wcs_tp());
        const Vec3 p = ControllerScanPosition(c.captured, c.tip, c.angle);
        EXPECT_NEAR(Distance(p, c.controller), 0.0, 1e-12) << p.x << " " << p.y << " " << p.z;
    }
}

// A reading taken through the hit corrections and back lands where it was read.
TEST_F(ControllerScanPositionTest, ReadingAndSendingAreInverse)
{
    TableAxisActive();
    g_stylusDb.SetActiveTip(2, Stylus_tp::kSp600);
    for (double angle : {0.0, 37.5, 90.0, 250.0}) {
        double p[3] = {9.25, 10.4, 2.06};
        g_stylusDb.ApplyTipOffset(p, p, 2, false, true);
        ApplyRotaryWorkSystem(p, angle);
        const Vec3 back = ControllerScanPosition(Vec3::FromArray(p), 2, angle);
        EXPECT_NEAR(Distance(back, Vec3{9.25, 10.4, 2.06}), 0.0, 1e-12) << angle;
    }
}
