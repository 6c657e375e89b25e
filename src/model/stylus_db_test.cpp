// The stylus database's tips, active tip, tip offsets and approach vectors.
#include "model/stylus_db.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_tp.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the returned tip until it hands it to ReplaceTip.
Stylus_tp* MakeTip(int number, int type, double cx, double cy, double cz, double diameter = 0.1)
{
    auto* tip = new Stylus_tp(number, type);
    tip->m_centre[0] = cx;
    tip->m_centre[1] = cy;
    tip->m_centre[2] = cz;
    tip->m_diameter = diameter;
    return tip;
}

// Resetting the program globals on both sides keeps one test's changes to them from reaching the
// next.
class StylusDbTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }

    // Master tip 1 at (1, 2, 3); ball tip 2 at (1.5, 2, 2) made active.
    void AddMasterAndBall(StylusDb& db)
    {
        // Tip 1 becomes master because the new database holds only tip 0 and has no master yet.
        db.ReplaceTip(MakeTip(1, Stylus_tp::kBall, 1, 2, 3));
        db.ReplaceTip(MakeTip(2, Stylus_tp::kBall, 1.5, 2, 2, 0.25));
        // Tip 2 exists, so the probe type passed is ignored. The call also fills m_tipOffset,
        // which the offset test reads directly.
        db.SetActiveTip(2, 0);
    }
};

TEST_F(StylusDbTest, NewDatabaseHoldsTheDefaultTipOnly)
{
    StylusDb db;
    ASSERT_EQ(db.GetCount(), 1);
    const Stylus_tp* tip0 = db.FindTip(0);
    ASSERT_NE(tip0, nullptr);
    EXPECT_EQ(tip0->m_probeType, -1);
    EXPECT_EQ(tip0->m_angleA, -999.0);
    EXPECT_EQ(tip0->m_bay, -1);
    EXPECT_EQ(db.FindTip(5), nullptr);
    EXPECT_FALSE(db.HasTip(-1));
    EXPECT_TRUE(db.HasTip(0));
    EXPECT_EQ(db.GetCurrentTip(), nullptr);
    // Number 0 and type -1 are also what the default tip itself carries, so only a null
    // GetCurrentTip tells that no tip is active.
    EXPECT_EQ(db.GetCurrentTipNumber(), 0);
    EXPECT_EQ(db.GetCurrentTipType(), -1);
    EXPECT_EQ(db.GetCurrentTipDiameter(), 0.0);
    EXPECT_EQ(db.GetCurrentTipRadius(), 0.0);
    EXPECT_EQ(db.GetTipRadius(5), 0.0);
    EXPECT_EQ(db.m_headControl, nullptr);
    EXPECT_EQ(db.m_machineControl, nullptr);
    // Starting from 9 shows that the offset is overwritten with zeros, not left as it was.
    double offset[3] = {9, 9, 9};
    db.GetCurrentTipOffset(offset);
    EXPECT_EQ(offset[0], 0.0);
    EXPECT_EQ(offset[2], 0.0);
}

TEST_F(StylusDbTest, FirstStoredTipBecomesMasterAndSetsTheSphereCentre)
{
    StylusDb db;
    Stylus_tp* first = MakeTip(1, Stylus_tp::kBall, 1, 2, 3);
    db.ReplaceTip(first);
    EXPECT_EQ(db.m_masterTip, first);
    double centre[3];
    db.GetRefSphereCentre(centre);
    EXPECT_EQ(centre[0], 1);
    EXPECT_EQ(centre[2], 3);
    // The second tip must leave the master alone, since the first is already qualified. The count
    // of 3 includes default tip 0.
    db.ReplaceTip(MakeTip(2, Stylus_tp::kBall, 0, 0, 0));
    EXPECT_EQ(db.m_masterTip, first);
    EXPECT_EQ(db.GetCount(), 3);
}

// A tip made active before any was qualified, or a program's pre-qualified tip, has no
// probed centre: it was the master, and a ball qualified next got the sphere's position as
// its offset. The first qualified tip takes the master over; a placeholder never does.
TEST_F(StylusDbTest, OnlyAQualifiedTipIsTheReferenceOfTheOffsets)
{
    struct Case {
        const char* what;
        void (*before)(StylusDb&);
        int master; // expected master after ball tip 2 is qualified at (5, 6, 7)
    };
    // The first row leaves no master at all. The next two leave an unqualified master, because any
    // first tip stored beside tip 0 is taken. Only the last row starts with a qualified master,
    // which has to stay.
    const Case cases[] = {
        {"a placeholder made active", [](StylusDb& db) { db.SetActiveTip(1, Stylus_tp::kBall); }, 2},
        {"a program's pre-qualified tip", [](StylusDb& db) { db.ReplaceTip(MakeTip(1, 20, 0, 0, 0, 0)); }, 2},
        {"an entered diameter", [](StylusDb& db) { db.ReplaceTip(MakeTip(1, 3, 0, 0, 0, 0.125)); }, 2},
        {"a qualified ball", [](StylusDb& db) { db.ReplaceTip(MakeTip(1, Stylus_tp::kBall, 5.5, 6, 7)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StylusDb db;
        c.before(db);
        if (c.master == 2) {
            EXPECT_TRUE(db.m_masterTip == nullptr || !db.m_masterTip->IsQualified());
        }
        // After the placeholder row the list already holds tips 0 and 1, so the rule for the first
        // stored tip no longer applies; tip 2 becomes master only because it is qualified.
        db.ReplaceTip(MakeTip(2, Stylus_tp::kBall, 5, 6, 7, 0.118));
        db.SetActiveTip(2, Stylus_tp::kBall);
        ASSERT_NE(db.m_masterTip, nullptr);
        EXPECT_EQ(db.m_masterTip->m_tipNumber, c.master);
        double centre[3];
        db.GetRefSphereCentre(centre);
        EXPECT_EQ(centre[0], c.master == 2 ? 5.0 : 5.5);
        double offset[3];
        db.GetCurrentTipOffset(offset);
        // When tip 1 stays master, the offset in X is 5.5 - 5 = 0.5. When tip 2 takes over, it is
        // the reference itself and its offset is zero.
        EXPECT_EQ(offset[0], c.master == 2 ? 0.0 : 0.5);
        EXPECT_EQ(offset[1], 0.0);
        EXPECT_EQ(offset[2], 0.0);
        // A placeholder made active later does not take the master back.
        db.SetActiveTip(3, Stylus_tp::kBall);
        EXPECT_EQ(db.m_masterTip->m_tipNumber, c.master);
    }
}

TEST_F(StylusDbTest, ReplacingATipOfTheSameNumberMovesThePointers)
{
    StylusDb db;
    AddMasterAndBall(db);
    Stylus_tp* newer = MakeTip(2, Stylus_tp::kBall, 0, 0, 0, 0.5);
    // The old tip 2 is active and gets deleted here, so the active pointer must follow to the new
    // object. One tip leaves and one arrives, which keeps the count at 3.
    db.ReplaceTip(newer);
    EXPECT_EQ(db.GetCount(), 3);
    EXPECT_EQ(db.FindTip(2), newer);
    EXPECT_EQ(db.GetCurrentTip(), newer);
    EXPECT_EQ(db.GetCurrentTipDiameter(), 0.5);
    db.ReplaceTip(newer); // the same object again changes nothing
    EXPECT_EQ(db.GetCount(), 3);
}

TEST_F(StylusDbTest, ActiveTipAccessors)
{
    StylusDb db;
    AddMasterAndBall(db);
    EXPECT_EQ(db.GetCurrentTipNumber(), 2);
    EXPECT_EQ(db.GetCurrentTipType(), 0);
    EXPECT_EQ(db.GetCurrentTipDiameter(), 0.25);
    EXPECT_EQ(db.GetCurrentTipRadius(), 0.125);
    // Halving a double is exact here, so 0.1 / 2 equals the literal 0.05 and needs no tolerance.
    EXPECT_EQ(db.GetTipRadius(1), 0.05);
}

TEST_F(StylusDbTest, TipOffsetIsMasterCentreMinusTipCentre)
{
    StylusDb db;
    AddMasterAndBall(db);
    // Master (1, 2, 3) minus tip (1.5, 2, 2) gives (-0.5, 0, 1). SetActiveTip computed it, so no
    // separate ComputeTipOffset call is needed.
    EXPECT_DOUBLE_EQ(db.m_tipOffset[0], -0.5);
    EXPECT_DOUBLE_EQ(db.m_tipOffset[1], 0.0);
    EXPECT_DOUBLE_EQ(db.m_tipOffset[2], 1.0);
    double offset[3];
    db.GetCurrentTipOffset(offset);
    EXPECT_DOUBLE_EQ(offset[0], -0.5);
    EXPECT_DOUBLE_EQ(offset[2], 1.0);

    const double hit[3] = {10, 10, 10};
    double toMaster[3];
    // Towards the master the offset is added: (10, 10, 10) becomes (9.5, 10, 11).
    EXPECT_TRUE(db.ApplyTipOffset(hit, toMaster, 2, false, true));
    EXPECT_DOUBLE_EQ(toMaster[0], 9.5);
    EXPECT_DOUBLE_EQ(toMaster[1], 10);
    EXPECT_DOUBLE_EQ(toMaster[2], 11);

    double back[3];
    // The other direction subtracts the same offset, so the round trip returns the original point.
    EXPECT_TRUE(db.ApplyTipOffset(toMaster, back, 2, false, false));
    EXPECT_DOUBLE_EQ(back[0], 10);
    EXPECT_DOUBLE_EQ(back[2], 10);

    // In place.
    double p[3] = {10, 10, 10};
    db.ApplyTipOffset(p, p, 2, false, true);
    EXPECT_DOUBLE_EQ(p[0], 9.5);
}

TEST_F(StylusDbTest, WithoutMasterTheOffsetRefersToTheSphereCentre)
{
    StylusDb db;
    db.ReplaceTip(MakeTip(1, Stylus_tp::kBall, 1, 1, 1));
    // ReplaceTip made tip 1 the master, so the pointer is cleared by hand to reach the sphere
    // centre as reference; the list still owns the tip.
    db.m_masterTip = nullptr;
    const double centre[3] = {0, 0, 5};
    // This must follow ReplaceTip, which copied the tip's centre (1, 1, 1) into the sphere. The
    // offset is then (0, 0, 5) - (1, 1, 1) = (-1, -1, 4).
    db.SetRefSphereCentre(centre);
    db.SetActiveTip(1, 0);
    double offset[3];
    db.GetCurrentTipOffset(offset);
    EXPECT_DOUBLE_EQ(offset[0], -1);
    EXPECT_DOUBLE_EQ(offset[1], -1);
    EXPECT_DOUBLE_EQ(offset[2], 4);
}

TEST_F(StylusDbTest, MasterTipHasNoOffset)
{
    StylusDb db;
    AddMasterAndBall(db);
    db.SetActiveTip(1, 0);
    double offset[3] = {9, 9, 9};
    db.GetCurrentTipOffset(offset);
    EXPECT_EQ(offset[0], 0.0);
    EXPECT_EQ(offset[2], 0.0);
}

TEST_F(StylusDbTest, ApplyTipOffsetCopiesWhereNoOffsetApplies)
{
    struct Case { const char* name; int tip; int type; bool suppress; std::int32_t command; bool hardProbe; };
    // Each row brings in one reason for a plain copy. If the offset of tip 3 were applied, (1, 2,
    // 3) - (4, 4, 4) = (-3, -2, -1) would be subtracted and the output would be (13, 22, 31).
    const Case cases[] = {
        {"tip 0", 0, Stylus_tp::kBall, false, 0, false},
        {"taper", 3, 1, false, 0, false},
        {"cylinder", 3, 2, false, 0, false},
        {"video", 3, 4, false, 0, false},
        {"edge finder", 3, 5, false, 0, false},
        {"laser", 3, 7, false, 0, false},
        {"suppressed", 3, Stylus_tp::kBall, true, 0, false},
        {"re-qualification", 3, Stylus_tp::kBall, false, 278, false},
        {"hard probe support", 3, Stylus_tp::kBall, false, 0, true},
        {"missing tip", 42, Stylus_tp::kBall, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StylusDb db;
        db.ReplaceTip(MakeTip(1, Stylus_tp::kBall, 1, 2, 3));
        db.ReplaceTip(MakeTip(3, c.type, 4, 4, 4));
        std::int32_t command = c.command;
        // The database keeps the address and reads the value on each ApplyTipOffset call, so the
        // variable must still exist then.
        db.SetCommandSource(&command);
        // Set in every row, so the true of the hard-probe row does not carry over into the next
        // one.
        g_hardProbeSupport = c.hardProbe;
        const double in[3] = {10, 20, 30};
        double out[3] = {0, 0, 0};
        // With toMaster false the tip number passed is used as it is, although no tip is active
        // here.
        EXPECT_TRUE(db.ApplyTipOffset(in, out, c.tip, c.suppress, false));
        EXPECT_EQ(out[0], 10);
        EXPECT_EQ(out[1], 20);
        EXPECT_EQ(out[2], 30);
    }
}

TEST_F(StylusDbTest, TowardsMasterOutsideARunUsesTheActiveTip)
{
    StylusDb db;
    AddMasterAndBall(db);
    // Tip 3 sits at the machine origin, so its offset equals the master centre (1, 2, 3), clearly
    // different from tip 2's (-0.5, 0, 1).
    db.ReplaceTip(MakeTip(3, Stylus_tp::kBall, 0, 0, 0));
    const double in[3] = {10, 10, 10};
    double out[3];
    db.ApplyTipOffset(in, out, 3, false, true); // tip 2 is active: its offset applies
    EXPECT_DOUBLE_EQ(out[0], 9.5);
    EXPECT_DOUBLE_EQ(out[2], 11);

    db.ApplyTipOffset(in, out, 3, false, true, true); // during a run the tip passed counts
    EXPECT_DOUBLE_EQ(out[0], 11);
    EXPECT_DOUBLE_EQ(out[1], 12);
    EXPECT_DOUBLE_EQ(out[2], 13);
}

TEST_F(StylusDbTest, SetActiveTipFindsCreatesOrIgnores)
{
    StylusDb db;
    AddMasterAndBall(db);
    // A negative number returns before the active pointer is cleared, so tip 2 stays active.
    db.SetActiveTip(-1, 0);
    EXPECT_EQ(db.GetCurrentTipNumber(), 2);

    db.SetActiveTip(7, 2);
    ASSERT_NE(db.GetCurrentTip(), nullptr);
    EXPECT_EQ(db.GetCurrentTipNumber(), 7);
    EXPECT_EQ(db.GetCurrentTipType(), 2);
    EXPECT_EQ(db.FindTip(7), db.GetCurrentTip());
    // Tips 0, 1 and 2 plus the new placeholder 7.
    EXPECT_EQ(db.GetCount(), 4);

    db.SetActiveTip(1, 5); // an existing tip keeps its own type
    EXPECT_EQ(db.GetCurrentTipType(), 0);

    // Emptying the list through the base class bypasses DeleteAllTips, so the active and master
    // pointers have to be cleared by hand afterwards.
    while (!db.IsEmpty())
        delete db.RemoveHead();
    db.m_activeTip = db.m_masterTip = nullptr;
    db.SetActiveTip(3, 0); // an empty list creates nothing
    EXPECT_EQ(db.GetCurrentTip(), nullptr);
    EXPECT_TRUE(db.IsEmpty());
}

TEST_F(StylusDbTest, ApproachVectors)
{
    struct Case { char code; double x; double y; double z; };
    const Case cases[] = {{'1', 0, -1, 0}, {'2', 0, 0, -1}, {'4', -1, 0, 0}, {'6', 1, 0, 0}, {'B', 1, 0, 0},
                          {'8', 0, 0, 1},  {'A', 0, 0, 1},  {'9', 0, 1, 0},  {'C', 0, 1, 0}, {'3', 0, 0, 0},
                          {'5', 0, 0, 0},  {'7', 0, 0, 0},  {'D', 0, 0, 0},  {'x', 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The 7s prove that all three components are written, also for codes that yield the zero
        // vector.
        double v[3] = {7, 7, 7};
        StylusDb::GetApproachVector(v, c.code);
        EXPECT_EQ(v[0], c.x);
        EXPECT_EQ(v[1], c.y);
        EXPECT_EQ(v[2], c.z);
    }
}

TEST_F(StylusDbTest, ClearKeepsOnlyANewDefaultTip)
{
    StylusDb db;
    AddMasterAndBall(db);
    // This tip is in the list, so Clear must null the pointer as well as delete the tip.
    db.m_qualifyTip = db.FindTip(2);
    db.Clear();
    EXPECT_EQ(db.GetCount(), 1);
    EXPECT_NE(db.FindTip(0), nullptr);
    EXPECT_EQ(db.m_activeTip, nullptr);
    EXPECT_EQ(db.m_masterTip, nullptr);
    EXPECT_EQ(db.m_qualifyTip, nullptr); // it was deleted with the list
    double centre[3];
    db.GetRefSphereCentre(centre);
    EXPECT_EQ(centre[0], 0.0);

    // A tip on the stack must never enter the list, which would delete it.
    Stylus_tp outside(9, 0);
    db.m_qualifyTip = &outside;
    db.Clear();
    EXPECT_EQ(db.m_qualifyTip, &outside); // a tip outside the list is not the list's to drop
    // The local tip is destroyed before db, being declared later, so its address is dropped first.
    db.m_qualifyTip = nullptr;
}

TEST_F(StylusDbTest, ProgramDatabaseResetsWithTheGlobals)
{
    // The global names refer to the members themselves, so a write through g_jostrel changes the
    // database's m_machineControl.
    EXPECT_EQ(&g_stylusDb, &g_globalData.m_stylusDb);
    EXPECT_EQ(&g_jostrel, &g_stylusDb.m_machineControl);
    EXPECT_EQ(&g_pivorel, &g_stylusDb.m_headControl);
    AddMasterAndBall(g_stylusDb);
    // Any non-null address will do, as the pointer is only compared and never followed.
    g_jostrel = reinterpret_cast<CJostrel*>(&g_stylusDb);
    ResetProgramGlobals();
    EXPECT_EQ(g_stylusDb.GetCount(), 1);
    EXPECT_EQ(g_stylusDb.GetCurrentTip(), nullptr);
    EXPECT_EQ(g_jostrel, nullptr);
    EXPECT_EQ(g_pivorel, nullptr);
}

} // namespace
