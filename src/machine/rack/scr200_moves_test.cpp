// The rack's move sequences against the simulated machine and its rack: the calls each
// sequence makes, in order, and the module that ends up on the probe.
#include "machine/rack/scr200_moves.h"

#include "devices/motion_tag.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_test_support.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/view_tp.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The rack stands turned a quarter turn about Z, so that a move computed without the
// frame would go elsewhere.
const SSimVector kOrigin{6.0, 3.0, 6.0};
// Rows are the rack axes in machine coordinates: rack x runs along machine +Y, rack y along
// machine -X, and z stays as it is.
const SSimVector kRows[3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
// Already in machine coordinates, so the tests compare it as it stands and never turn it through
// kRows.
const SSimVector kStaging{10.0, 4.0, 12.0};
// Differs from the 2 that the rack sequences set, so the log tells the slowing call from the one
// that restores the speed.
constexpr double kTraverse = 5.0;

// Records what the simulated machine reports and answers each path code with ContinuePath, so that
// a sequence can run on past its coded point. It changes no rack state of the program; a test that
// needs such a change makes it itself.
class PathCodeSink : public CJostrelEvents {
public:
    bool OnJostrelProbeHit(double, double, double z, double, short, double, double, double, double) override
    {
        hitHeights.push_back(z);
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short code, double) override
    {
        errors.push_back(code);
        return true;
    }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double code) override
    {
        // The code arrives as a double; the rack's codes are whole numbers such as -3 and -4, so
        // the cast loses nothing.
        codes.push_back(static_cast<int>(code));
        if (jostrel)
            jostrel->ContinuePath();
        return true;
    }
    // Not owned. SetUp points it at the fixture's controller; while it is null, codes are recorded
    // but the path is not continued.
    CJostrel* jostrel = nullptr;
    std::vector<double> hitHeights;
    std::vector<short> errors;
    std::vector<int> codes;
};

// Joins the program's motion service to a simulated machine with a rack, on a clock that the test
// advances. A sequence is therefore checked twice: the call log shows what was sent at once, and
// the rack's contents show the result after RunUntilIdle. The machine is declared after the clock
// and the sink it uses, so it is destroyed before them.
class Scr200MovesTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        // Comes first, because every profile write below goes into this folder.
        SetProfileFolder(testsupport::MakeTempDir("rack"));
        g_optionFlags.SetOption(optionbit::kFirstRackType);
        g_globalData.Motion().SetTraverseSpeed(kTraverse);
        WriteFrame();
        ASSERT_TRUE(WriteProfileInt("SCR200", "Is Available", 1));
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 X Staging", kStaging.x, 8));
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Y Staging", kStaging.y, 8));
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Z Staging", kStaging.z, 8));

        SSimulatedMachineSettings s;
        s.tipRadius = 0.1;
        s.startHomed = true;
        s.startMotorsOn = true;
        s.startPosition = kStaging;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        // The layout brings the bay points and the origin; its rows are then replaced by the
        // turned ones, so that the simulated rack stands where the profile's frame says it does.
        SSimulatedRackSettings rack = CSimulatedRack::StandardLayout(kOrigin);
        for (int i = 0; i < 3; ++i)
            rack.rows[i] = kRows[i];
        m_machine->SetRack(rack);
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        // The sink needs the controller before any coded move runs, or the path would stay at the
        // code.
        m_sink.jostrel = &m_jostrel;
        m_machineHost.m_jostrel = &m_jostrel;
        m_link.Motion().SetDccMachine(1);
    }
    void TearDown() override
    {
        // Detaches the controller while the machine still exists, then resets the profile folder,
        // which is global and would otherwise carry over into the next test.
        m_jostrel.Attach(nullptr);
        SetProfileFolder("");
    }
    // Writes the same frame as kOrigin and kRows under the keys the program reads: Orient0 to
    // Orient2 for the origin and m<row><column> for the axes, so "Rack 0 m10" holds -1. It returns
    // void because the ASSERT macros need that.
    static void WriteFrame()
    {
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Orient0", kOrigin.x, 8));
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Orient1", kOrigin.y, 8));
        ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Orient2", kOrigin.z, 8));
        const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 m" + std::to_string(r) + std::to_string(c),
                                               rows[r][c], 8));
    }
    // A bay point of the standard layout in machine coordinates.
    static SMachineCall At(const char* call, SSimVector rackPoint, double code = 0.0)
    {
        // Rack point (4.921259, -0.875, 0) becomes x = 6 + 0.875 = 6.875, y = 3 + 4.921259 =
        // 7.921259 and z = 6.
        const SSimVector p = kOrigin + rackPoint.x * kRows[0] + rackPoint.y * kRows[1] + rackPoint.z * kRows[2];
        return {call, p.x, p.y, p.z, code};
    }
    static SMachineCall Staging(const char* call = "MoveTo") { return {call, kStaging.x, kStaging.y, kStaging.z}; }
    // The log keeps the speed in the x field, so ExpectLog compares it like a coordinate.
    static SMachineCall Speed(double speed) { return {"SetTraverseSpeed", speed, 0.0, 0.0}; }
    static SMachineCall Mode(const char* mode) { return {mode}; }
    std::vector<SMachineCall> Log() const
    {
        // A copy, so that clearing the machine's log later leaves it intact.
        return {m_machine->GetCallLog().begin(), m_machine->GetCallLog().end()};
    }
    // Gives a standard bay point in rack coordinates, since the layout is built with a zero
    // origin; At() then applies the frame. Bays count from 1, and point is one of the enum values
    // below.
    static SSimVector Bay(int bay, int point)
    {
        const SSimulatedRackSettings s = CSimulatedRack::StandardLayout({});
        const std::array<SSimVector, 6>* sets[] = {&s.bayNominal, &s.pickUpStaging, &s.pickUpPosition, &s.loadStaging};
        return (*sets[point])[bay - 1];
    }
    static void ExpectLog(const std::vector<SMachineCall>& actual, const std::vector<SMachineCall>& expected)
    {
        // Stops here when the lengths differ, because the loop indexes both lists by the expected
        // length.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i) + " " + expected[i].name);
            EXPECT_EQ(actual[i].name, expected[i].name);
            // The program's standard bay positions are given to a millionth of an inch;
            // the simulated rack's are exact.
            constexpr double kRounding = 2e-6;
            EXPECT_NEAR(actual[i].x, expected[i].x, kRounding);
            EXPECT_NEAR(actual[i].y, expected[i].y, kRounding);
            EXPECT_NEAR(actual[i].z, expected[i].z, kRounding);
            // Codes are compared exactly: a wrong one would make the rack act differently at that
            // point.
            EXPECT_EQ(actual[i].code, expected[i].code);
        }
    }

    // The order must match the sets array in Bay(), which these values index.
    enum { kNominal, kPickUpStaging, kPickUpPosition, kLoadStaging };
    // Time passes only when a test runs the clock; until then a sent sequence is logged and
    // queued, but nothing has moved.
    CManualScheduler m_clock;
    PathCodeSink m_sink;
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
    // Gives direct access to the rack moves, for their hooks and for calls that bypass the motion
    // service.
    CScr200Moves& m_rack = static_cast<MachineMotion&>(m_link.Motion()).Rack();
};

// Identity 2, radius 0.05, tip one inch below the reference point. The identity is the module's
// own and not a bay number: the tests put this module into bays 1, 2, 4 and 5.
const SSimStylus kLongStylus{2, 0.05, {0.0, 0.0, -1.0}};

} // namespace

// Picks up from bay 2 and follows the tip through to a measurement. The bay is entered from its
// pick-up staging point, the tip is taken with code -4 at the pick-up position, and the probe
// leaves by way of the nominal and load staging points.
TEST_F(Scr200MovesTest, PickUpSendsTheBaysPathInTheRackFrameAndTheSimulatorMeasuresWithTheNewTip)
{
    // Two separate records: the program's occupancy bit, without which the pick-up is refused as
    // empty, and the module that actually lies in the simulated rack.
    CScr200Moves::SetBayOccupied(2, true);
    m_machine->GetRack()->PutStylus(2, kLongStylus);
    // With the identity left in entry 401 the moves would go to bare rack coordinates, so the
    // pick-up has to load the frame from the profile again.
    Pcs().InternalFrame(CScr200Moves::kRackPcs) = view_tp(); // a reset left the identity there
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK); // the safe-location prompt

    ASSERT_TRUE(m_link.Motion().PickUpTip(2));
    ExpectLog(Log(), {Mode("ModeDCC"), Staging(), Speed(2), At("MoveTo", Bay(2, kPickUpStaging)),
                      At("MoveToWithCode", Bay(2, kPickUpPosition), -4), At("MoveTo", Bay(2, kNominal)),
                      At("MoveTo", Bay(2, kLoadStaging)), Staging(), Speed(kTraverse), Mode("ModeJOY")});
    // The request is noted in memory and in the profile as soon as the sequence is sent, before
    // the tip is on the probe.
    EXPECT_EQ(g_globalData.RackTip().RequestedBay(), 2);
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", 0), 2);

    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    EXPECT_EQ(m_sink.codes, std::vector<int>{-4});
    EXPECT_TRUE(m_sink.errors.empty());
    ASSERT_TRUE(m_machine->GetStylus());
    EXPECT_EQ(*m_machine->GetStylus(), kLongStylus);
    EXPECT_FALSE(m_machine->GetRack()->GetStylus(2));

    // A plane at z 1 is now touched by the long stylus: the reference point stops its
    // length plus its radius above it.
    SPartParseResult part = CSimulatedPart::Parse("plane at 15 15 1 normal 0 0 1 size 4 4 udir 1 0 0");
    ASSERT_TRUE(part.part);
    m_machine->SetPart(std::move(*part.part));
    m_jostrel.ModeDCC();
    m_jostrel.MoveTo(15, 15, 4, 0);
    m_jostrel.ProbeAt(15, 15, 1, 0);
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    ASSERT_EQ(m_sink.hitHeights.size(), 1u);
    // 1.0 for the plane, 0.05 for the radius and 1.0 for the length give 2.05.
    EXPECT_NEAR(m_sink.hitHeights[0], 1.0 + 0.05 + 1.0, 1e-9);
}

// Parking runs the pick-up route backwards: in by the load staging point, release with code -3 at
// the nominal point, out by the pick-up staging point. Called alone, it neither changes the mode
// nor returns to the rack staging point.
TEST_F(Scr200MovesTest, ParkLeavesTheModuleInItsBay)
{
    m_machine->FitStylus(kLongStylus);
    ASSERT_TRUE(m_link.Motion().ParkTip(5));
    ExpectLog(Log(), {Staging(), Speed(2), At("MoveTo", Bay(5, kLoadStaging)),
                      At("MoveToWithCode", Bay(5, kNominal), -3), At("MoveTo", Bay(5, kPickUpPosition)),
                      At("MoveTo", Bay(5, kPickUpStaging)), Speed(kTraverse)});
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    EXPECT_EQ(m_sink.codes, std::vector<int>{-3});
    EXPECT_FALSE(m_machine->GetStylus());
    EXPECT_EQ(m_machine->GetRack()->GetStylus(5), kLongStylus);
}

TEST_F(Scr200MovesTest, PickingUpWithTheLoadedTipParksItFirst)
{
    CScr200Moves::SetBayOccupied(1, true);
    CScr200Moves::SetBayOccupied(3, true);
    m_machine->GetRack()->PutStylus(1, kLongStylus);
    m_machine->GetRack()->PutStylus(3, SSimStylus{3, 0.02, {0.5, 0.0, 0.0}});
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_link.Motion().PickUpTip(1));
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    // The sink only records the -4, so the test itself names bay 1 as the home of the loaded tip;
    // the next pick-up needs that to know where to park it.
    g_globalData.RackTip().KeepTipOnProbe(1);
    m_machine->ClearCallLog();

    script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_link.Motion().PickUpTip(3));
    // The park restores the traverse speed and the pick-up slows down again at once. Between the
    // two the probe goes straight from bay 1's pick-up staging point to bay 3's, without a stop at
    // the rack staging point.
    ExpectLog(Log(), {Mode("ModeDCC"), Staging(), Speed(2), At("MoveTo", Bay(1, kLoadStaging)),
                      At("MoveToWithCode", Bay(1, kNominal), -3), At("MoveTo", Bay(1, kPickUpPosition)),
                      At("MoveTo", Bay(1, kPickUpStaging)), Speed(kTraverse), Speed(2),
                      At("MoveTo", Bay(3, kPickUpStaging)), At("MoveToWithCode", Bay(3, kPickUpPosition), -4),
                      At("MoveTo", Bay(3, kNominal)), At("MoveTo", Bay(3, kLoadStaging)), Staging(),
                      Speed(kTraverse), Mode("ModeJOY")});
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_EQ(m_machine->GetStylus()->id, 3);
    EXPECT_EQ(m_machine->GetRack()->GetStylus(1), kLongStylus);
}

TEST_F(Scr200MovesTest, StoringANewTipParksItInTheBayAndMarksTheBay)
{
    m_machine->FitStylus(kLongStylus); // fitted by hand
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK); // "attach the new probe"
    ASSERT_TRUE(m_link.Motion().StoreNewTipInBay(4, false, false, true));
    EXPECT_NE(script.LastMessage().find("installed in the SCR200 Rack"), std::string::npos);
    // The store sets the rack speed and restores the traverse speed around a park that does the
    // same, hence each speed appears twice.
    ExpectLog(Log(), {Speed(2), Mode("ModeDCC"), Staging(), Speed(2), At("MoveTo", Bay(4, kLoadStaging)),
                      At("MoveToWithCode", Bay(4, kNominal), -3), At("MoveTo", Bay(4, kPickUpPosition)),
                      At("MoveTo", Bay(4, kPickUpStaging)), Speed(kTraverse), Staging(), Mode("ModeJOY"),
                      Speed(kTraverse)});
    // The sequence is only queued here and the tip is still on the probe, so an occupied mark
    // would be premature.
    EXPECT_FALSE(IsBayOccupied(4)) << "not before its park ended";
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    EXPECT_EQ(m_machine->GetRack()->GetStylus(4), kLongStylus);
    // The rack reports the tip released (-3); the program's path-code handler passes it on.
    ASSERT_EQ(m_sink.codes, std::vector<int>{PathCode::kRackTipUnloaded});
    CScr200Moves::RackTipParked();
    EXPECT_TRUE(IsBayOccupied(4));
    // Bay n is bit n - 1 of the stored word, so bay 4 alone gives 8.
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "SCR200", 0), 1 << 3);
}

TEST_F(Scr200MovesTest, ARackThatWasNeverSetUpIsRefusedAndNothingMoves)
{
    ASSERT_TRUE(WriteProfileInt("SCR200", "Is Available", 0));
    // Marked occupied so that the pick-up is not refused for an empty bay, which would show
    // another message.
    CScr200Moves::SetBayOccupied(2, true);
    struct Case {
        const char* name;
        bool (*run)(IMotionService&);
    };
    const Case cases[] = {
        {"pick-up", [](IMotionService& m) { return m.PickUpTip(2); }},
        {"park", [](IMotionService& m) { return m.ParkTip(2); }},
        {"store", [](IMotionService& m) { return m.StoreNewTipInBay(3, false, false, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.AnswerMessageBox(IDOK);
        EXPECT_FALSE(c.run(m_link.Motion()));
        EXPECT_NE(script.LastMessage().find("has not been set up"), std::string::npos);
        // Not even a mode or speed call may be logged: the refusal comes before anything is sent.
        EXPECT_TRUE(m_machine->GetCallLog().empty());
        EXPECT_EQ(g_globalData.RackTip().RequestedBay(), 0);
    }
    EXPECT_FALSE(IsBayOccupied(3));
}

TEST_F(Scr200MovesTest, EmptyOrLoadedBaysAndBaysOutOfRangeSendNothing)
{
    CScriptedDriver script;
    EXPECT_FALSE(m_rack.PickUpTip(6));
    EXPECT_EQ(script.LastMessage(), "This bay is empty, operation will be aborted.");
    CScr200Moves::SetBayOccupied(6, true);
    // Makes bay 6 the loaded tip's bay, so the same request now meets the second refusal.
    g_globalData.RackTip().Restore(6, 0);
    EXPECT_FALSE(m_rack.PickUpTip(6));
    EXPECT_EQ(script.LastMessage(), "You are requesting to pickup a tip that is already on the probe bar.");
    EXPECT_FALSE(m_rack.ParkTip(0));
    EXPECT_TRUE(m_machine->GetCallLog().empty());

    // Bays 0 and 7 lie just outside the range; in the one-bit-per-bay word, bay 7 would otherwise
    // set bit 6.
    const std::uint32_t before = g_scrFlagsWord.GetWord();
    CScr200Moves::SetBayOccupied(0, true);
    CScr200Moves::SetBayOccupied(7, true);
    EXPECT_EQ(g_scrFlagsWord.GetWord(), before);
}

// The same empty bay as without a run, but now the abort hook must fire, and exactly once.
TEST_F(Scr200MovesTest, AnEmptyBayDuringARunAbortsIt)
{
    int aborts = 0;
    m_rack.m_abortRun = [&aborts] { ++aborts; };
    SetRunning(m_link.Run().Context(), true);
    CScriptedDriver script;
    EXPECT_FALSE(m_rack.PickUpTip(2));
    EXPECT_EQ(aborts, 1);
}

// Runs without the fixture, so it sets and resets the profile folder itself. Bays with no keys in
// the profile must read as the standard positions of the configured rack type.
TEST(RackSettingsTest, MissingBayKeysReadAsTheStandardPosition)
{
    SetProfileFolder(testsupport::MakeTempDir("rack-defaults"));
    struct Case {
        const char* name;
        optionbit::Bit optionBit;
        int bay;
        BayPoints expected;
    };
    const Case cases[] = {
        {"SCR200 bay 4", optionbit::kFirstRackType, 4,
         {{4.921259, 0, -0.175}, {4.921259, -0.875, 0}, {4.921259, 0, 0}, {4.921259, -0.875, -0.175}}},
        {"MCR20 bay 2", optionbit::kSecondRackType, 2,
         {{30 / 25.4, 0, 0}, {30 / 25.4, -0.68, 0.13}, {30 / 25.4, 0, 0.13}, {30 / 25.4, -0.68, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the options of the previous case, so that just one rack type is configured.
        g_globalData.Options().Take(0);
        g_optionFlags.SetOption(c.optionBit);
        EXPECT_EQ(ReadBayPoints(c.bay, 1.0), c.expected);
        const bool noFlip[3] = {};
        EXPECT_EQ(PresetBayPoints(ConfiguredRackType(), kFirstRackPreset, noFlip)[c.bay - 1], c.expected)
            << "the defaults are what the default geometry page writes for its first position";
        // The second argument scales inches to the wanted unit: -0.875 becomes -22.225 with 25.4.
        const BayPoints mm = ReadBayPoints(c.bay, 25.4);
        EXPECT_NEAR(mm.pickUpStaging.y, c.expected.pickUpStaging.y * 25.4, 1e-12);
    }
    SetProfileFolder("");
}

TEST_F(Scr200MovesTest, WithAMotorisedHeadTheNewTipPromptOffersStage)
{
    g_optionFlags.SetOption(optionbit::kIndexingHead);
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 9));
    using Answer = CScr200Moves::NewTipAnswer;
    struct Case {
        const char* name;
        Answer answer;
        bool stored;
        bool staged;
    };
    const Case cases[] = {{"Stage moves to the staging point with the tip on", Answer::kStage, true, true},
                          {"OK leaves the probe where it is", Answer::kOk, true, false},
                          {"Cancel records nothing", Answer::kCancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty probe, an empty bay 2 and an empty log, since the case
        // before may have stored a tip.
        g_globalData.RackTip().TipRemoved();
        CScr200Moves::SetBayOccupied(2, false);
        m_machine->ClearCallLog();
        std::string asked;
        m_rack.m_askNewTipWithStage = [&](const std::string& text) {
            asked = text;
            return c.answer;
        };
        EXPECT_EQ(m_link.Motion().StoreNewTipInBay(2, true, false, false), c.stored);
        EXPECT_NE(asked.find("installed in the SCR200 Rack"), std::string::npos) << asked;
        // A tip kept on the probe has no park to wait for, so its bay is marked at once, unlike in
        // the parking test.
        EXPECT_EQ(IsBayOccupied(2), c.stored);
        EXPECT_EQ(g_globalData.RackTip().LoadedBay(), c.stored ? 2 : 0);
        const std::vector<SMachineCall> log = Log();
        // Exact comparison works because the staging coordinates are whole numbers that pass
        // through the profile unchanged.
        const auto staging = std::find_if(log.begin(), log.end(), [](const SMachineCall& m) {
            return m.name == "MoveToWithCode" && m.x == kStaging.x && m.y == kStaging.y && m.z == kStaging.z;
        });
        EXPECT_EQ(staging != log.end(), c.staged);
        if (staging != log.end()) {
            EXPECT_EQ(staging->code, 0.0) << "no head action";
            // Guards the next line, which reads the entry after the staging move.
            ASSERT_NE(staging + 1, log.end());
            EXPECT_EQ((staging + 1)->name, "ModeJOY");
        }
    }
    // The plain prompt of the bay page's load never offers Stage.
    bool offered = false;
    // Replaces the hook of the last case, which refers to variables of the loop that no longer
    // exist.
    m_rack.m_askNewTipWithStage = [&offered](const std::string&) {
        offered = true;
        return Answer::kStage;
    };
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    CScr200Moves::SetBayOccupied(3, false);
    EXPECT_TRUE(m_link.Motion().StoreNewTipInBay(3, true, false, true));
    EXPECT_FALSE(offered);
    // The option flags are global and outlive the fixture, so the motorised head is taken away
    // again for later tests.
    g_optionFlags.ClearOption(optionbit::kIndexingHead);
}
