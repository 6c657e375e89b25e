// CPmacPt: point types and option bits, equality, and its archive against hand-written bytes.
#include "model/pmac_pt.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/wcs_tp.h"
#include "platform/archive.h"
#include "platform/profile.h"
#include "support/test_paths.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

TEST(CPmacPtTest, NewPointIsAnAbsoluteInterimPoint)
{
    const CPmacPt p;
    // 0x9 is kInterim (0x1) with kAbsolute (0x8).
    EXPECT_EQ(p.m_flags, 0x9u);
    EXPECT_EQ(p.GetType(), CPmacPt::typeInterim);
    EXPECT_TRUE(p.IsAbsolute());
    EXPECT_FALSE(p.IsMetric());
    EXPECT_EQ(p.m_probe, 0);
    EXPECT_EQ(p.m_pcs, 0);
    EXPECT_EQ(p.m_assigned, 0);
    EXPECT_EQ(p.m_rotary, 0);
}

TEST(CPmacPtTest, SetTypeKeepsExactlyOneTypeBit)
{
    struct Case {
        const char* name;
        int type;
        bool ok;
        std::uint32_t flags;
    };
    // Each case starts from the default 0x09. Measured clears the interim bit and sets 0x02,
    // giving 0x0A with the absolute bit kept; the two refused numbers leave 0x09 as it was.
    const Case cases[] = {
        {"interim", 0, true, 0x09},     {"measured", 1, true, 0x0A}, {"stand-off", 2, true, 0x0C},
        {"general", 3, true, 0x88},     {"four", 4, false, 0x09},    {"minus one", -1, false, 0x09},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPmacPt p;
        EXPECT_EQ(p.SetType(c.type), c.ok);
        EXPECT_EQ(p.m_flags, c.flags);
        EXPECT_EQ(p.GetType(), c.ok ? c.type : CPmacPt::typeInterim);
        // The constructor drops the result of SetType, so a refused type shows only as an interim
        // point.
        EXPECT_EQ(CPmacPt(c.type).GetType(), c.ok ? c.type : CPmacPt::typeInterim);
    }
}

TEST(CPmacPtTest, TypeIsReadInBitOrder)
{
    struct Case {
        std::uint32_t flags;
        int type;
    };
    // 0x86 carries the measured, stand-off and general bits, and the first in test order wins.
    // 0x38 carries only absolute, relative and metric, so there is no type to report.
    for (const Case& c : {Case{0x86, CPmacPt::typeMeasured}, Case{0x84, CPmacPt::typeStandOff},
                          Case{0x80, CPmacPt::typeGeneral}, Case{0x83, CPmacPt::typeInterim},
                          Case{0x38, CPmacPt::typeNone}}) {
        SCOPED_TRACE(c.flags);
        CPmacPt p;
        // The word is written directly because SetType cannot produce several type bits at once.
        p.m_flags = c.flags;
        EXPECT_EQ(p.GetType(), c.type);
    }
}

TEST(CPmacPtTest, AbsoluteRelativeAndMetricBits)
{
    // The word goes from 0x0A to 0x12 when relative replaces absolute, to 0x32 with metric added,
    // and back to 0x0A; the measured bit 0x02 stays throughout.
    CPmacPt p(CPmacPt::typeMeasured);
    p.SetAbsolute(false);
    EXPECT_EQ(p.m_flags, 0x12u);
    EXPECT_FALSE(p.IsAbsolute());
    p.SetMetric(true);
    EXPECT_EQ(p.m_flags, 0x32u);
    EXPECT_TRUE(p.IsMetric());
    p.SetAbsolute(true);
    p.SetMetric(false);
    EXPECT_EQ(p.m_flags, 0x0Au);
}

TEST(CPmacPtTest, EqualityIgnoresTheAssignedFlag)
{
    CPmacPt a, b;
    a.m_position[1] = 2.0;
    b.m_position[1] = 2.0;
    b.m_assigned = 1;
    EXPECT_TRUE(a == b);
    // Equal points: assignment leaves the target as it was, assigned flag included.
    a = b;
    EXPECT_EQ(a.m_assigned, 0);

    struct Case {
        const char* name;
        void (*change)(CPmacPt&);
    };
    // Each entry changes one member that operator== reads, so dropping any one comparison there
    // would fail the case of that name.
    const Case cases[] = {
        {"flags", [](CPmacPt& p) { p.SetType(2); }},
        {"position", [](CPmacPt& p) { p.m_position[2] = 1.0; }},
        {"tip vector", [](CPmacPt& p) { p.m_tipVector[0] = 0.1; }},
        {"rotary angle", [](CPmacPt& p) { p.m_rotaryAngle = 0.5; }},
        {"PCS", [](CPmacPt& p) { p.m_pcs = 3; }},
        {"probe", [](CPmacPt& p) { p.m_probe = 4; }},
        {"rotary flag", [](CPmacPt& p) { p.m_rotary = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy constructor copies every member, so the copy starts with the assigned flag of
        // b, which is 1.
        CPmacPt changed = b;
        c.change(changed);
        EXPECT_FALSE(changed == b);
        CPmacPt target;
        target = changed;
        EXPECT_TRUE(target == changed);
        // The target differed from its source, so the assignment ran in full and brought the flag
        // along with the compared members.
        EXPECT_EQ(target.m_assigned, 1);
    }
}

TEST(CPmacPtTest, StoresSeventyTwoBytesAndForgetsTheAssignedFlag)
{
    // Zero and non-zero values are mixed across the doubles, so that most swaps of two fields
    // would change the bytes. The negative probe number checks that the sign is kept.
    CPmacPt p(CPmacPt::typeStandOff);
    p.m_position[0] = 1.0;
    p.m_position[2] = -2.5;
    p.m_tipVector[1] = 0.5;
    p.m_rotaryAngle = 2.0;
    p.m_pcs = 3;
    p.m_probe = -1;
    p.m_rotary = 1;
    p.m_assigned = 1;
    CArchive out;
    out.WriteObject(&p);
    const Bytes body = Concat({Bits64(0x3FF0000000000000), Zeros(8), Bits64(0xC004000000000000), Zeros(8),
                               Bits64(0x3FE0000000000000), Zeros(8), Bits64(0x4000000000000000), Le32(0x0C),
                               Le32(3), Le32(-1), Le32(1)});
    // Seven doubles of 8 bytes and four 4-byte integers: 56 + 16 = 72.
    ASSERT_EQ(body.size(), 72u);
    const Bytes expected = Concat({ClassRecord(0, "CPmacPt"), body});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<CPmacPt> back(ReadObjectAs<CPmacPt>(in));
    ASSERT_TRUE(back);
    // Equality holds although p has its assigned flag set and the loaded point does not, hence the
    // separate check that follows.
    EXPECT_TRUE(*back == p);
    EXPECT_EQ(back->m_assigned, 0);
    EXPECT_EQ(back->GetType(), CPmacPt::typeStandOff);
}

TEST(CPmacPtTest, ClassRecordWithAnotherSchemaIsAFormatError)
{
    // The body has its full length, which leaves the schema number 1 as the only reason to refuse
    // the record.
    const Bytes bytes = Concat({ClassRecord(1, "CPmacPt"), Zeros(72)});
    CArchive in(bytes);
    // The exception is caught by hand because its cause is checked as well as its type.
    try {
        std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(CPmacPtTest, EveryTruncationRaisesTheArchiveException)
{
    const Bytes full = Concat({ClassRecord(0, "CPmacPt"), Zeros(72)});
    // The loop stops one byte short of the full record, so every length is a truncation. It starts
    // with an empty archive and cuts through the class record as well as the body.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}

namespace {

// A known machine: PCS 3 with origin (1, 2, 3), turned a quarter about Z; master tip 1
// at (1, 2, 3) and ball tip 2 at (1.5, 2, 2), so tip 2's offset is (-0.5, 0, 1); tip 1
// (diameter 0.125) active; DCC overtravel 0.1.
class CPmacPtMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tips, coordinate systems and motion settings are program-wide, so each test starts from
        // a reset state and TearDown resets it again.
        ResetProgramGlobals();
        view_tp& e = Pcs().Build(3);
        // Each row is one PCS axis in machine coordinates: the PCS X axis points along machine Y,
        // and the PCS Y axis along machine minus X.
        const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            e.m_origin[i] = i + 1.0;
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = axes[i][j];
        }
        g_stylusDb.ReplaceTip(MakeTip(1, 1, 2, 3, 0.125));
        g_stylusDb.ReplaceTip(MakeTip(2, 1.5, 2, 2, 0.25));
        // The master tip is looked up by number, so tip 1 must already be in the database.
        g_stylusDb.m_masterTip = g_stylusDb.FindTip(1);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        g_globalData.Motion().SetOverTravel(0.1);
    }
    void TearDown() override { ResetProgramGlobals(); }

    static Stylus_tp* MakeTip(int number, double x, double y, double z, double diameter)
    {
        auto* tip = new Stylus_tp(number, Stylus_tp::kBall);
        tip->m_centre[0] = x;
        tip->m_centre[1] = y;
        tip->m_centre[2] = z;
        tip->m_diameter = diameter;
        return tip;
    }

    // Probe 0 is the default because the fixture builds no such tip; targets expected for these
    // points contain no tip offset.
    static CPmacPt At(int type, double x, double y, double z, int probe = 0, int pcs = 0)
    {
        CPmacPt p(type);
        p.m_position[0] = x;
        p.m_position[1] = y;
        p.m_position[2] = z;
        p.m_probe = probe;
        p.m_pcs = pcs;
        return p;
    }
};

void ExpectNear3(const double got[3], std::initializer_list<double> want)
{
    // The array must hold at least as many values as the list, since the list alone sets how many
    // are compared.
    int k = 0;
    for (double w : want)
        EXPECT_NEAR(got[k++], w, 1e-12);
}

} // namespace

TEST_F(CPmacPtMachineTest, AssignProbeTakesTheActiveTipOnce)
{
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    CPmacPt p;
    p.AssignProbe();
    EXPECT_EQ(p.m_assigned, 1);
    EXPECT_EQ(p.GetProbeNumber(), 2);
    // The offset is master centre minus tip centre: (1, 2, 3) - (1.5, 2, 2) = (-0.5, 0, 1).
    ExpectNear3(p.m_tipVector, {-0.5, 0, 1});

    g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    // The assigned flag is already 1, so this call returns at once, although tip 1 is now active.
    // SetCurrentProbe then changes the number alone and leaves the vector of tip 2.
    p.AssignProbe();
    EXPECT_EQ(p.GetProbeNumber(), 2);
    p.SetCurrentProbe();
    EXPECT_EQ(p.GetProbeNumber(), 1);
    ExpectNear3(p.m_tipVector, {-0.5, 0, 1});
}

TEST_F(CPmacPtMachineTest, ConvertToPcsGoesThroughMachineCoordinates)
{
    // Machine (1, 3, 3) less the origin (1, 2, 3) is (0, 1, 0), which lies one unit along the PCS
    // X axis, so PCS 3 holds it as (1, 0, 0).
    CPmacPt p = At(CPmacPt::typeStandOff, 1, 3, 3);
    p.m_tipVector[2] = 0.7;
    p.ConvertToPcs(3);
    EXPECT_EQ(p.m_pcs, 3);
    ExpectNear3(p.m_position, {1, 0, 0});
    EXPECT_EQ(p.m_tipVector[2], 0.7);
    p.ConvertToPcs(0);
    EXPECT_EQ(p.m_pcs, 0);
    ExpectNear3(p.m_position, {1, 3, 3});

    // A PCS number from a damaged file names no entry: the position is kept as it stands.
    CPmacPt odd = At(CPmacPt::typeInterim, 4, 5, 6, 0, 70000);
    odd.ConvertToPcs(0);
    ExpectNear3(odd.m_position, {4, 5, 6});
}

TEST_F(CPmacPtMachineTest, SamePositionComparesMachinePositions)
{
    const CPmacPt a = At(CPmacPt::typeInterim, 1, 0, 0, 0, 3); // machine (1, 3, 3)
    // The points lie 0.0005 apart, between the two tolerances tried below.
    CPmacPt b = At(CPmacPt::typeInterim, 1, 0, 0.0005, 0, 3);
    EXPECT_TRUE(a.IsSamePosition(b, 0.001));
    EXPECT_FALSE(a.IsSamePosition(b, 0.0001));
    // The angle is compared exactly; the position tolerance does not extend to it.
    b.m_rotaryAngle = 0.1;
    EXPECT_FALSE(a.IsSamePosition(b, 0.001));
    // The same machine point given in another PCS is not the same motion point.
    const CPmacPt c = At(CPmacPt::typeInterim, 1, 3, 3);
    EXPECT_FALSE(a.IsSamePosition(c, 0.001));
    CPmacPt d = a;
    d.m_rotary = 1;
    EXPECT_FALSE(a.IsSamePosition(d, 0.001));
}

TEST_F(CPmacPtMachineTest, MeasuredPointAimsBeyondTheSurfaceByTipRadiusAndOvertravel)
{
    struct Case {
        const char* name;
        CPmacPt previous, point;
        bool withPrevious;
        std::initializer_list<double> target;
    };
    // Tip 1 is active with radius 0.0625 and overtravel is 0.1. The long approach reaches 0.0625 +
    // 0.1 + 1 = 1.1625 from the previous point. Coincident points have no direction, so the reach
    // adds nothing and the target stays at (5, 5, 5).
    const Case cases[] = {
        // 0.01 is below the shortest approach 0.025: 0.0625 + 0.1 + 0.025.
        {"short approach", At(1, 0, 0, 0), At(CPmacPt::typeMeasured, 0.01, 0, 0), true, {0.1875, 0, 0}},
        {"long approach", At(0, 0, 0, 0), At(CPmacPt::typeMeasured, 0, 0, -1), true, {0, 0, -1.1625}},
        {"no previous point", At(0, 0, 0, 0), At(CPmacPt::typeMeasured, 0.01, 0, 0), false, {0.01, 0, 0}},
        {"not a measured point", At(0, 0, 0, 0), At(CPmacPt::typeStandOff, 0.01, 0, 0), true, {0.01, 0, 0}},
        {"coincident points", At(0, 5, 5, 5), At(CPmacPt::typeMeasured, 5, 5, 5), true, {5, 5, 5}},
        {"in PCS 3", At(0, 0, 0, 0, 0, 3), At(CPmacPt::typeInterim, 1, 0, 0, 0, 3), true, {1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The angle starts at -1, so the 0.0 expected below must have been written by the call.
        double xyz[3], angle = -1;
        c.point.GetMachinePosition(c.withPrevious ? &c.previous : nullptr, xyz[0], xyz[1], xyz[2], angle);
        ExpectNear3(xyz, c.target);
        EXPECT_EQ(angle, 0.0);
        EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1); // the active tip is back
    }
}

TEST_F(CPmacPtMachineTest, TheOffsetOfThePointsOwnTipIsApplied)
{
    CPmacPt p = At(CPmacPt::typeInterim, 10, 20, 30, 2);
    p.m_rotaryAngle = 0.25;
    double xyz[3], angle = 0;
    p.GetMachinePosition(nullptr, xyz[0], xyz[1], xyz[2], angle);
    // The offset (-0.5, 0, 1) is subtracted: (10, 20, 30) becomes (10.5, 20, 29). The table angle
    // is passed out but turns nothing, as the rotary flag is 0.
    ExpectNear3(xyz, {10.5, 20, 29});
    EXPECT_EQ(angle, 0.25);
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);

    // With no tip active before, none is active after.
    g_stylusDb.m_activeTip = nullptr;
    p.GetMachinePosition(nullptr, xyz[0], xyz[1], xyz[2], angle);
    ExpectNear3(xyz, {10.5, 20, 29});
    EXPECT_EQ(g_stylusDb.GetCurrentTip(), nullptr);
}

TEST_F(CPmacPtMachineTest, RotaryPointIsTurnedBackByItsTableAngle)
{
    // Active system: axis Z through (1, 0, 0). (2, 0, 0) turned by -90 degrees.
    wcs_tp rotary;
    rotary.m_rows[2][2] = 1.0;
    rotary.m_axis = 2;
    rotary.m_origin[0] = 1.0;
    rotary.m_active = 1;
    Pcs().UseRotary(rotary);
    CPmacPt p = At(CPmacPt::typeInterim, 2, 0, 0);
    p.m_rotary = 1;
    p.m_rotaryAngle = 90.0;
    double xyz[3], angle = 0;
    p.GetMachinePosition(nullptr, xyz[0], xyz[1], xyz[2], angle);
    // The point lies 1 along X from the axis. Turned by -90 degrees that arm becomes (0, -1), and
    // adding the axis position gives (1, -1, 0).
    ExpectNear3(xyz, {1, -1, 0});
    EXPECT_EQ(angle, 90.0);
    EXPECT_TRUE(Pcs().Rotary().IsActive());

    // Without the rotary flag the angle only travels along.
    p.m_rotary = 0;
    p.GetMachinePosition(nullptr, xyz[0], xyz[1], xyz[2], angle);
    ExpectNear3(xyz, {2, 0, 0});
}

TEST_F(CPmacPtMachineTest, InactiveRotarySystemIsReadForTheTurnAndLeftInactive)
{
    // The profile names axis Z through (1, 0, 0); the inactive system in memory axis X.
    SetProfileFolder(testsupport::MakeTempDir("pmac-wcs"));
    // Cached values are dropped after the folder changes and before the entries are written, so
    // the turn reads this test's profile.
    ResetProfileCache();
    ASSERT_TRUE(WriteProfileInt("WCS", "Rot. Axis", 2));
    ASSERT_TRUE(WriteProfileString("WCS", "Rot. Origin X", "1.0"));
    Pcs().UseRotary(wcs_tp());
    ASSERT_FALSE(Pcs().Rotary().IsActive());

    CPmacPt p = At(CPmacPt::typeInterim, 2, 0, 0);
    p.m_rotary = 1;
    p.m_rotaryAngle = 90.0;
    double xyz[3], angle = 0;
    p.GetMachinePosition(nullptr, xyz[0], xyz[1], xyz[2], angle);
    // A turn about an X axis through the origin would leave (2, 0, 0) where it is, so this result
    // shows that the axis came from the profile.
    ExpectNear3(xyz, {1, -1, 0});
    EXPECT_FALSE(Pcs().Rotary().IsActive());

    // Folder and cache are shared by the whole process, so the temporary profile is let go before
    // other tests run.
    SetProfileFolder("");
    ResetProfileCache();
}
