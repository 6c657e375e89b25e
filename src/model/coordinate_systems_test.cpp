// The coordinate systems' numbers: what each operation keeps consistent.
#include "model/coordinate_systems.h"

#include "model/globals.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

// The document hands the systems out for reading; only the coordinate-system commands get
// the table itself.
template <typename Document>
concept HandsOutTheTable = requires(Document& d) { d.EditPcs(); };
static_assert(!HandsOutTheTable<IProgramDocument>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<IProgramDocument&>().Pcs())>>);

class CoordinateSystemsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
    CoordinateSystems m_systems;
};

TEST_F(CoordinateSystemsTest, EstablishingGivesTheEntryTheNextSerial)
{
    m_systems.BeginNewProgram();
    const std::int16_t n = m_systems.RaiseMax();
    ASSERT_EQ(n, 9);
    EXPECT_EQ(m_systems.Establish(n), 1);
    EXPECT_EQ(m_systems.Numbers(), (PcsNumbers{.current = 9, .active = 9, .max = 9, .serial = 1}));
    EXPECT_EQ(m_systems.Entry(9).m_serial, 1);
}

TEST_F(CoordinateSystemsTest, ClearingTheCurrentEntryLeavesAnUnusedSystem)
{
    m_systems.Select(9);
    view_tp& entry = m_systems.Build(9);
    entry.m_serial = 3;
    entry.m_origin[1] = 4.0;
    entry.m_axes[0][0] = 0.0;
    entry.m_axes[0][1] = 1.0;
    entry.m_axisFlags[2] = 1;
    entry.m_originFlags[0] = 1;
    m_systems.Build(0).m_primaryAxis = 0;
    m_systems.ClearCurrentEntry();
    const view_tp& cleared = m_systems.Entry(9);
    EXPECT_EQ(cleared.m_serial, -1);
    EXPECT_EQ(cleared.m_origin[1], 0.0);
    EXPECT_EQ(cleared.m_axes[0][0], 1.0);
    EXPECT_EQ(cleared.m_axes[0][1], 0.0);
    EXPECT_EQ(cleared.m_axisFlags[2], 0);
    EXPECT_EQ(cleared.m_originFlags[0], 0);
    EXPECT_EQ(cleared.m_secondaryAxis, 1);
    EXPECT_EQ(cleared.m_thirdAxis, 2);
    EXPECT_EQ(m_systems.Entry(0).m_primaryAxis, 2);
}

TEST_F(CoordinateSystemsTest, ActiveStaysAmongTheEntriesInUse)
{
    struct Case {
        const char* name;
        PcsNumbers start;
        void (*change)(CoordinateSystems&);
        PcsNumbers after;
    };
    const Case cases[] = {
        {"recall within the entries in use", {0, 0, 10, 2}, [](CoordinateSystems& s) { s.Recall(9); }, {9, 9, 10, 2}},
        {"recall of the newest entry: active one below", {0, 0, 10, 2}, [](CoordinateSystems& s) { s.Recall(10); },
         {10, 9, 10, 2}},
        {"recall of the radius scan's entry", {0, 0, 10, 2}, [](CoordinateSystems& s) { s.Recall(404); },
         {404, 9, 10, 2}},
        {"recall with no entry in use", {0, 0, 0, 0}, [](CoordinateSystems& s) { s.Recall(3); }, {3, 0, 0, 0}},
        {"undo of an established system", {10, 10, 10, 2}, [](CoordinateSystems& s) { s.UndoSystem(9, true); },
         {9, 8, 9, 1}},
        {"undo of a step that turned the system: serial stays", {10, 10, 10, 2},
         [](CoordinateSystems& s) { s.UndoSystem(9, false); }, {9, 8, 9, 2}},
        {"undo back to an earlier system", {12, 12, 12, 3}, [](CoordinateSystems& s) { s.UndoSystem(9, true); },
         {9, 9, 11, 2}},
        {"undo back to the machine", {1, 1, 1, 1}, [](CoordinateSystems& s) { s.UndoSystem(0, true); },
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_systems.RestoreNumbers(c.start);
        c.change(m_systems);
        EXPECT_EQ(m_systems.Numbers(), c.after);
    }
}

TEST_F(CoordinateSystemsTest, AnInsertionReturnsToThePcsCurrentBeforeIt)
{
    m_systems.Select(9);
    m_systems.FollowInsertion(3);
    m_systems.FollowInsertion(5); // a further insertion point keeps the first PCS
    EXPECT_EQ(m_systems.Current(), 5);
    EXPECT_EQ(m_systems.KeptForInsertion(), 9);
    m_systems.EndInsertion();
    EXPECT_EQ(m_systems.Current(), 9);
    EXPECT_EQ(m_systems.KeptForInsertion(), -1);
    m_systems.Select(4);
    m_systems.EndInsertion(); // none kept: the PCS chosen since stays
    EXPECT_EQ(m_systems.Current(), 4);
}

// What the status line, the step texts and the commands' enabling read of the current
// system: a current number outside the table (a damaged program) reads as the machine.
TEST_F(CoordinateSystemsTest, TheCurrentSystemReadsAsTheMachineOutsideTheTable)
{
    struct Case {
        int current;
        int entry;
        int serial;
        bool complete;
    };
    // The machine entry complete and without a serial, so that the fallback's serial and
    // completeness are told apart from the machine's own.
    const Case cases[] = {{9, 9, 3, true}, {10, 10, 4, false}, {0, 0, -1, true}, {-1, 0, 0, false}, {kPcsTableSize, 0, 0, false}};
    view_tp& machine = m_systems.Build(0);
    machine.m_origin[0] = 1.0;
    for (int i = 0; i < 3; ++i)
        machine.m_axisFlags[i] = machine.m_originFlags[i] = 1;
    view_tp& nine = m_systems.Build(9);
    nine.m_serial = 3;
    nine.m_origin[0] = 9.0;
    for (int i = 0; i < 3; ++i)
        nine.m_axisFlags[i] = nine.m_originFlags[i] = 1;
    view_tp& ten = m_systems.Build(10);
    ten = nine;
    ten.m_serial = 4;
    ten.m_origin[0] = 10.0;
    ten.m_originFlags[2] = 0;
    for (const Case& c : cases) {
        m_systems.Select(c.current);
        EXPECT_EQ(m_systems.CurrentEntry().m_origin[0], m_systems.Entry(c.entry).m_origin[0]) << c.current;
        EXPECT_EQ(m_systems.CurrentSerial(), c.serial) << c.current;
        EXPECT_EQ(m_systems.CurrentIsComplete(), c.complete) << c.current;
    }
}

// A step names its system by serial ("PCS n"); an entry copied from another (a recall
// making a new one) carries the same serial, and entries beyond the highest in use are
// left-overs that never answer.
TEST_F(CoordinateSystemsTest, ASerialNamesTheEntriesInUseThatCarryIt)
{
    struct Case {
        int max;
        int serial;
        int first;
        int last;
    };
    const Case cases[] = {{11, 1, 9, 11}, {11, 2, 10, 10}, {11, 3, -1, -1}, {11, 7, -1, -1},
                          {10, 1, 9, 9},  {12, 3, 12, 12}, {500, 3, 12, 12}, {-1, 1, -1, -1}};
    m_systems.Build(9).m_serial = 1;
    m_systems.Build(10).m_serial = 2;
    m_systems.Build(11).m_serial = 1;
    m_systems.Build(12).m_serial = 3;
    for (const Case& c : cases) {
        m_systems.RestoreNumbers({.current = 0, .active = 0, .max = static_cast<std::int16_t>(c.max), .serial = 3});
        EXPECT_EQ(m_systems.EntryOfSerial(c.serial), c.first) << "highest " << c.max << ", serial " << c.serial;
        EXPECT_EQ(m_systems.LastEntryOfSerial(c.serial), c.last) << "highest " << c.max << ", serial " << c.serial;
    }
}

// The internal frames live above the part systems: a part system's number (a slip) never
// lets an area overwrite a system the program measures in.
TEST_F(CoordinateSystemsTest, InternalFramesStayAboveThePartSystems)
{
    struct Case {
        int asked;
        int given;
    };
    const Case cases[] = {{kMaxPcsNumber + 1, kMaxPcsNumber + 1}, {kPcsTableSize - 1, kPcsTableSize - 1},
                          {kMaxPcsNumber, kPcsTableSize - 1},     {0, kPcsTableSize - 1},
                          {9, kPcsTableSize - 1},                 {kPcsTableSize, kPcsTableSize - 1}};
    for (const Case& c : cases) {
        m_systems.Reset();
        m_systems.InternalFrame(c.asked).m_origin[0] = 6.5;
        for (int n = 0; n < kPcsTableSize; ++n)
            EXPECT_EQ(m_systems.Entry(n).m_origin[0], n == c.given ? 6.5 : 0.0) << "asked " << c.asked << ", entry " << n;
    }
}

TEST_F(CoordinateSystemsTest, DamagedCountsComeBackWithinTheTable)
{
    m_systems.RestoreNumbers({.current = 0, .active = 0, .max = -3, .serial = -1});
    m_systems.MendCounts();
    EXPECT_EQ(m_systems.Max(), 1);
    EXPECT_EQ(m_systems.Serial(), 0);
    m_systems.RestoreNumbers({.current = 0, .active = 0, .max = 500, .serial = 0});
    m_systems.HoldMaxWithinTable();
    EXPECT_EQ(m_systems.Max(), kPcsTableSize - 1);
}

} // namespace

// A refused library insertion puts back what it changed: the table, the numbers, and the
// rotary system on or off without reading it again.
TEST(CoordinateSystemsSnapshotTest, PutsBackTheTableTheNumbersAndTheRotarySwitch)
{
    CoordinateSystems systems;
    wcs_tp rotary;
    rotary.m_origin[0] = 2.0;
    rotary.m_active = 1;
    systems.UseRotary(rotary);
    systems.RestoreNumbers({.current = 9, .active = 9, .max = 9, .serial = 1});
    systems.Build(9).m_origin[1] = 1.5;
    const CoordinateSystems::Snapshot before = systems.TakeSnapshot();
    const std::int16_t made = systems.RaiseMax();
    systems.Build(made).m_origin[0] = 3.0;
    systems.Establish(made);
    systems.Build(9).m_origin[1] = -2.0;
    systems.SwitchRotaryOff();
    systems.RestoreSnapshot(before);
    EXPECT_EQ(systems.Numbers(), (PcsNumbers{.current = 9, .active = 9, .max = 9, .serial = 1}));
    EXPECT_EQ(systems.Entry(9).m_origin[1], 1.5);
    EXPECT_EQ(systems.Entry(made).m_origin[0], 0.0);
    EXPECT_EQ(systems.Entry(made).m_serial, view_tp().m_serial);
    EXPECT_TRUE(systems.Rotary().IsActive());
    EXPECT_EQ(systems.Rotary().m_origin[0], 2.0) << "not read from the profile again";
    ResetProgramGlobals();
}

namespace {

// A program read in, a made system's step removed and a refused change put back, through
// the document's named operations, change the program's systems as the table's own do.
TEST(ProgramDocumentPcsTest, NamedOperationsChangeTheProgramsSystems)
{
    ResetProgramGlobals();
    testsupport::FakeProgramDocument document;
    std::array<view_tp, 12> entries{};
    entries[10].m_serial = 2;
    entries[10].m_origin[0] = 5.0;
    document.LoadPcs({.current = 10, .active = 10, .max = 10, .serial = 2}, entries);
    EXPECT_EQ(document.Pcs().Numbers(), (PcsNumbers{.current = 10, .active = 10, .max = 10, .serial = 2}));
    EXPECT_EQ(document.Pcs().Entry(10).m_origin[0], 5.0);
    EXPECT_EQ(&document.Pcs(), &Pcs());

    const CoordinateSystems::Snapshot before = document.Pcs().TakeSnapshot();
    document.UndoPcsStep(9, true);
    EXPECT_EQ(document.Pcs().Numbers(), (PcsNumbers{.current = 9, .active = 8, .max = 9, .serial = 1}));
    EXPECT_EQ(document.Pcs().Entry(10).m_serial, -1);
    EXPECT_EQ(document.Pcs().Entry(10).m_origin[0], 0.0);

    document.RestorePcs(before);
    EXPECT_EQ(document.Pcs().Numbers(), (PcsNumbers{.current = 10, .active = 10, .max = 10, .serial = 2}));
    EXPECT_EQ(document.Pcs().Entry(10).m_origin[0], 5.0);

    document.FollowInsertion(9);
    EXPECT_EQ(document.Pcs().Current(), 9);
    document.EndInsertion();
    EXPECT_EQ(document.Pcs().Current(), 10);
    ResetProgramGlobals();
}

} // namespace
