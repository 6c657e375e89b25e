// Rotate, Translate, ICS->PCS, the CAD-pick systems, the table's reset and the replay of
// the typed steps, with a scripted host and operator.
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/coordsys/pcs_frames.h"
#include "geometry/coordsys/pcs_test_features.h"
#include "geometry/coordsys/pcs_test_host.h"
#include "geometry/coordsys/pcs_translate.h"
#include "geometry/coordsys/rotate_box.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/global_resets.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Row 0 is the direction of X, row 1 of Y and row 2 of Z, in machine coordinates.
Vec3 MoveRow(int entry, int axis)
{
    return Vec3::FromArray(Pcs().Entry(entry).m_axes[axis]);
}

// Compares with a small tolerance because turned rows carry rounding: the cosine of 90 degrees
// comes out near 6e-17, not 0.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// Gives each test an empty table, whose first new system is entry 9, and a script that plays the
// operator. Answers are queued before the command that needs them, since a dialog or message box
// runs to its end inside that command.
class PcsMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        PcsCommands::ResetCoordinateSystems(false);
        pcstest::Point(m_store, {0, 0, 0}, '5');
    }
    void TearDown() override
    {
        EXPECT_TRUE(m_script.Errors().empty());
        // An answer left over means that an expected dialog or message did not appear, so this
        // also checks the boxes a test does not mention again.
        EXPECT_EQ(m_script.Remaining(), 0u);
        ResetProgramGlobals();
    }
    void Rotate(UINT edit, const char* degrees)
    {
        // Queued first; the dialog opens and closes within the OnCommand call below.
        m_script.OnDialog(CRotateBox::IDD, [edit, degrees](CDialogScript& d) {
            d.Type(edit, degrees);
            d.Click(IDOK);
        });
        m_commands.OnCommand(cmd::kRotatePcs);
    }
    // An empty text leaves that axis at 0, so a test can name just the distances it needs.
    void Translate(const char* x, const char* y, const char* z)
    {
        m_script.OnDialog(CPcsTranslate::IDD, [x, y, z](CDialogScript& d) {
            d.Type(CPcsTranslate::kX, x);
            d.Type(CPcsTranslate::kY, y);
            d.Type(CPcsTranslate::kZ, z);
            d.Click(IDOK);
        });
        m_commands.OnCommand(cmd::kTranslatePcs);
    }

    CScriptedDriver m_script;
    FeatureStore m_store;
    // The order of these members matters: the host takes the store, and the commands take the host
    // and its services, so each must be built after what it refers to.
    PcsTestHost m_host{m_store};
    PcsCommands m_commands{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
};

} // namespace

// Checks that a translation follows the turned axes and not the machine's. The turn makes entry 9,
// the shift makes entry 10 from it.
TEST_F(PcsMovesTest, RotateAboutZThenTranslateInTheTurnedSystem)
{
    Rotate(CRotateBox::kAngleZ, "90");
    ASSERT_EQ(Pcs().Current(), 9);
    // A positive angle about Z carries X onto the machine's Y, and Y onto the machine's negative
    // X.
    ExpectNear(MoveRow(9, 0), {0, 1, 0}, "X");
    ExpectNear(MoveRow(9, 1), {-1, 0, 0}, "Y");
    ExpectNear(MoveRow(9, 2), {0, 0, 1}, "Z");
    ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), {0, 0, 0}, "origin");
    EXPECT_TRUE(Pcs().Entry(9).IsComplete());
    // Serial numbers count the systems made and start at 1, while the table entries of new systems
    // start at 9.
    EXPECT_EQ(Pcs().Entry(9).m_serial, 1);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 10044);

    Translate("1", "", "");
    ASSERT_EQ(Pcs().Current(), 10);
    // The typed X of 1 lies along (0, 1, 0) after the turn, so the origin moves in the machine's
    // Y.
    ExpectNear(Vec3::FromArray(Pcs().Entry(10).m_origin), {0, 1, 0}, "origin moved along the turned X");
    ExpectNear(MoveRow(10, 0), {0, 1, 0}, "rows kept");
    EXPECT_EQ(Pcs().Entry(10).m_serial, 2);
    EXPECT_EQ(Pcs().Max(), 10);
    EXPECT_EQ(Pcs().Active(), 10);
    ASSERT_EQ(m_host.steps.size(), 2u);
    EXPECT_EQ(m_host.steps[1].code, 1360);
}

// Covers two ways a rotation ends without a system: a zero angle, refused after OK by a message
// box, and a text the dialog itself does not accept.
TEST_F(PcsMovesTest, RotateRefusesAZeroAngleAndABadEntry)
{
    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        d.Type(CRotateBox::kAngleX, "0");
        d.Click(IDOK);
    });
    m_script.AnswerMessageBox(IDOK);
    m_commands.OnCommand(cmd::kRotatePcs);
    EXPECT_EQ(m_script.LastMessage(), "No Rotation Value was entered. \nThis operation is cancelled.");
    // The number reserved before the dialog opened has been given back; otherwise this would be 9.
    EXPECT_EQ(Pcs().Max(), 8);
    EXPECT_EQ(Pcs().Serial(), 0);

    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        // A general number parser would read 1e3 as 1000. The box must refuse it and stay open
        // until it is cancelled.
        d.Type(CRotateBox::kAngleY, "1e3");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CRotateBox::kNote), "You have an invalid entry.\nPlease re-enter your value.");
        d.Click(IDCANCEL);
    });
    m_commands.OnCommand(cmd::kRotatePcs);
    EXPECT_EQ(Pcs().Max(), 8);
    EXPECT_TRUE(m_host.steps.empty());
}

// Uses the box without the command, to see the axis and the degrees just as the command receives
// them.
TEST_F(PcsMovesTest, RotateBoxTakesOneAxisAndReversesY)
{
    CRotateBox box;
    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        d.Type(CRotateBox::kAngleY, "30");
        // Typing in one angle field empties the others, so the last field typed decides the axis.
        d.Type(CRotateBox::kAngleX, "5");
        EXPECT_EQ(d.Text(CRotateBox::kAngleY), "");
        d.Type(CRotateBox::kAngleY, "30");
        EXPECT_EQ(d.Text(CRotateBox::kAngleX), "");
        d.Click(IDOK);
    });
    ASSERT_EQ(box.DoModal(), IDOK);
    int axis = -1;
    double angle = 0.0;
    box.GetRotation(axis, angle);
    EXPECT_EQ(axis, 1);
    // The box hands over a typed Y angle with its sign changed: 30 becomes -30.
    EXPECT_EQ(angle, -30.0);
}

TEST_F(PcsMovesTest, TranslateAndRotateKeepWhatIsTypedAndRefuseTextThatIsNotOneNumber)
{
    // Covers a decimal comma, a second point, letters, a number with a tail, a double sign, an
    // exponent and a sign with no digits.
    const char* const refused[] = {"1,5", "1.2.3", "abc", "1.5x", "--1", "1e3", "-"};
    const std::string invalid = "You have an invalid entry.\nPlease re-enter your value.";
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        m_script.OnDialog(CPcsTranslate::IDD, [&](CDialogScript& d) {
            // Y gets a good value first, so the refusal must come from X, and the good Y must not
            // be enough to make a system.
            d.Type(CPcsTranslate::kY, "2");
            d.Type(CPcsTranslate::kX, text);
            EXPECT_EQ(d.Text(CPcsTranslate::kX), text) << "every key the operator pressed is kept";
            EXPECT_EQ(d.Text(CPcsTranslate::kPrompt), invalid);
            d.Click(IDOK);
            // OK is refused while the text is bad: the box stays open, the focus goes to the bad
            // field and its text is still there to be corrected.
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusId(), CPcsTranslate::kX);
            EXPECT_EQ(d.Text(CPcsTranslate::kX), text);
            d.Click(IDCANCEL);
        });
        m_commands.OnCommand(cmd::kTranslatePcs);
        // The same texts go through the rotate box, which must apply the same rule and show the
        // same words.
        m_script.OnDialog(CRotateBox::IDD, [&](CDialogScript& d) {
            d.Type(CRotateBox::kAngleZ, text);
            EXPECT_EQ(d.Text(CRotateBox::kAngleZ), text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.Text(CRotateBox::kNote), invalid);
            d.Click(IDCANCEL);
        });
        m_commands.OnCommand(cmd::kRotatePcs);
        // Both cancelled dialogs must have given back their reserved number.
        EXPECT_EQ(Pcs().Max(), 8) << "no system was made from part of the text";
        EXPECT_TRUE(m_host.steps.empty());
    }

    // Typed as a whole number, the value moves the origin by all of it.
    m_script.OnDialog(CPcsTranslate::IDD, [](CDialogScript& d) {
        // Two backspaces turn "1,5" into "1", and the two typed keys make it "1.5". The usual
        // prompt must return as soon as the text is a number.
        d.Type(CPcsTranslate::kX, "1,5");
        d.PressKey(VK_BACK, CPcsTranslate::kX);
        d.PressKey(VK_BACK, CPcsTranslate::kX);
        d.TypeChar(CPcsTranslate::kX, '.');
        d.TypeChar(CPcsTranslate::kX, '5');
        EXPECT_EQ(d.Text(CPcsTranslate::kX), "1.5");
        EXPECT_EQ(d.Text(CPcsTranslate::kPrompt), "Translate the Part Coordinate System a value of XYZ.");
        // Blanks around the number are accepted, and the empty Z counts as 0.
        d.Type(CPcsTranslate::kY, " -2 ");
        d.Type(CPcsTranslate::kZ, "");
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kTranslatePcs);
    ASSERT_EQ(Pcs().Current(), 9);
    ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), {1.5, -2, 0}, "origin");
}

TEST_F(PcsMovesTest, IcsToPcsOnANewProgramMakesEntryNineOnce)
{
    m_commands.OnCommand(cmd::kIcsToPcs);
    EXPECT_EQ(Pcs().Current(), 9);
    EXPECT_EQ(Pcs().Entry(9).m_serial, 1);
    EXPECT_TRUE(Pcs().Entry(9).IsComplete());
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kPcsPending));
    ASSERT_EQ(m_host.steps.size(), 2u);
    // The step that takes over the system must come before the step that completes it.
    EXPECT_EQ(m_host.steps[0].code, 1294);
    EXPECT_EQ(m_host.steps[1].code, 1115);
    // The operator sees the serial number, 1, and not the table entry, 9.
    EXPECT_EQ(m_host.status.m_text, "PCS 1 Established");
    bool enabled = true;
    // The command is recognised, so the call returns true, but it is reported as disabled because
    // a complete system now exists.
    EXPECT_TRUE(m_commands.OnUpdateCommand(cmd::kIcsToPcs, enabled));
    EXPECT_FALSE(enabled);

    // Called directly, past the disabled menu state, to show that the handler itself also does
    // nothing the second time.
    m_commands.OnIcsToPcs();
    EXPECT_EQ(Pcs().Max(), 9);
    EXPECT_EQ(Pcs().Serial(), 1);
    EXPECT_EQ(m_host.steps.size(), 2u);
}

// Feeds stored steps to the replay. Each case starts from a reset table, so the result can be
// compared with the machine's own axes and origin.
TEST_F(PcsMovesTest, ReplayedStepsRepeatTheStoredMoves)
{
    struct Case {
        const char* name;
        // Chooses the move: 102 replays a rotation, 101 a translation.
        std::int16_t subId;
        // Radians for a rotation and distances for a translation, as the typed commands store
        // them. With pi / 2 in the second slot, X turns to (0, 0, -1).
        Vec3 location;
        Vec3 x;
        Vec3 origin;
    };
    const Case cases[] = {
        {"rotation 0 copies the current system", 102, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {"rotation about Y by 90 degrees", 102, {0, std::numbers::pi / 2, 0}, {0, 0, -1}, {0, 0, 0}},
        {"translation along the current axes", 101, {1, 2, 3}, {1, 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcsCommands::ResetCoordinateSystems(false);
        // Read after the reset, so the replay must add exactly one system to it.
        const std::int16_t serial = Pcs().Serial();
        ent_tp step;
        step.m_kind = Kind::ProgramStep;
        step.m_geometry.step.subId = c.subId;
        c.location.ToArray(step.m_location);
        EXPECT_TRUE(m_commands.ReplayProgramStep(step));
        ASSERT_EQ(Pcs().Current(), 9);
        EXPECT_EQ(Pcs().Entry(9).m_serial, serial + 1);
        ExpectNear(MoveRow(9, 0), c.x, "X");
        ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), c.origin, "origin");
    }
}

TEST_F(PcsMovesTest, CadPicksMakeASystemOrRefuseCollinearPoints)
{
    // X runs from the first point to the second. The third is not square to it, at (1, 4, 0) from
    // the origin, yet Y must come out as (0, 1, 0): it just gives the side on which Y lies.
    const double points[3][3] = {{1, 1, 1}, {3, 1, 1}, {2, 5, 1}};
    const double window[3][2] = {{10, 20}, {30, 40}, {50, 60}};
    ASSERT_TRUE(m_commands.CreatePcsFromCadPick(972, points, window));
    ASSERT_EQ(Pcs().Current(), 9);
    ExpectNear(MoveRow(9, 0), {1, 0, 0}, "X");
    ExpectNear(MoveRow(9, 1), {0, 1, 0}, "Y");
    ExpectNear(MoveRow(9, 2), {0, 0, 1}, "Z");
    ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), {1, 1, 1}, "origin");
    EXPECT_EQ(Pcs().Entry(9).m_serial, 1);

    const double collinear[3][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    m_script.AnswerMessageBox(IDOK);
    EXPECT_FALSE(m_commands.CreatePcsFromCadPick(972, collinear, window));
    // The refused picks must not have used up a table number.
    EXPECT_EQ(Pcs().Max(), 9);

    // The collinear points serve again here, since moving the origin reads the first pick and
    // ignores the other two.
    ASSERT_TRUE(m_commands.CreatePcsFromCadPick(978, collinear, window));
    EXPECT_EQ(Pcs().Current(), 10);
    ExpectNear(Vec3::FromArray(Pcs().Entry(10).m_origin), {0, 0, 0}, "origin to the pick");
    EXPECT_EQ(Pcs().Entry(10).m_serial, 2);
}

// Replays steps that hold picks instead of coordinates. The points must be looked up again in the
// model, so a missing pick has to fail without making a system.
TEST_F(PcsMovesTest, CadPickStepsAreMadeAgainFromTheirStoredPicks)
{
    // The model's points by (pick name, preview number); the steps store these pairs.
    m_host.cadPoints[{5001, 1}] = {1, 1, 1};
    // Stored under preview number 2. The failing case asks for the same name with number 1, which
    // shows that both parts of the pair must match.
    m_host.cadPoints[{20003, 2}] = {3, 1, 1};
    m_host.cadPoints[{5007, 1}] = {2, 5, 1};
    struct Case {
        const char* name;
        std::int16_t subId;
        std::vector<std::array<double, 2>> picks;
        bool made;
        Vec3 origin;
        Vec3 x;
    };
    const Case cases[] = {
        {"three points", 144, {{5001, 1}, {20003, 2}, {5007, 1}}, true, {1, 1, 1}, {1, 0, 0}},
        {"three points, X toward the second", 144, {{20003, 2}, {5001, 1}, {5007, 1}}, true, {3, 1, 1}, {-1, 0, 0}},
        {"origin to a point", 145, {{5007, 1}}, true, {2, 5, 1}, {1, 0, 0}},
        {"a pick the model does not have", 144, {{5001, 1}, {20003, 1}, {5007, 1}}, false, {}, {}},
        {"origin pick missing from the step", 145, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcsCommands::ResetCoordinateSystems(false);
        // The steps of the previous case have to go, as the first recorded code is checked below.
        m_host.steps.clear();
        ent_tp step;
        step.m_kind = Kind::ProgramStep;
        step.m_geometry.step.subId = c.subId;
        step.m_attributes = new CDataArray();
        // The three picks are stored from id 973 upwards, the single origin pick under 978. The
        // case without picks leaves that id unset.
        int id = c.subId == ToInt(StepId::kPcsCadPicks) ? 973 : 978;
        for (const auto& pick : c.picks)
            step.m_attributes->SetTripleById(id++, pick[0], pick[1], 0.0);
        // A failed replay tells the operator, so it needs an answer in the script; a successful
        // one must not ask.
        if (!c.made)
            m_script.AnswerMessageBox(IDOK);
        const int before = Pcs().Max();
        EXPECT_EQ(m_commands.ReplayStep(step), c.made ? StepReplay::kDone : StepReplay::kFailed);
        if (!c.made) {
            EXPECT_EQ(Pcs().Max(), before) << "no system made";
            continue;
        }
        ASSERT_EQ(Pcs().Current(), 9);
        ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), c.origin, "origin");
        ExpectNear(MoveRow(9, 0), c.x, "X");
        ASSERT_FALSE(m_host.steps.empty());
        // The replay records the command's code, 972 or 978, not the step's own sub id of 144 or
        // 145.
        EXPECT_EQ(m_host.steps.front().code, c.subId == ToInt(StepId::kPcsCadPicks) ? 972 : 978);
    }
}

TEST(PcsFramesTest, OffsetPointIsRefusedBeyondTheDistance)
{
    ResetProgramGlobals();
    PcsCommands::ResetCoordinateSystems(false);
    struct Case {
        const char* name;
        double offset;
        bool made;
    };
    const Case cases[] = {{"no offset", 0.0, true}, {"inside", 1.5, true}, {"negative", -1.5, true},
                          {"equal", 2.0, false}, {"beyond", 2.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 point{};
        const bool made = ComputeOffsetAlignPoint({2, 0, 0}, {0, 0, 0}, c.offset, 'A', 0, point);
        EXPECT_EQ(made, c.made);
        if (!made)
            continue;
        // The line through Q and the point passes at |offset| from P.
        const Vec3 dir = Unit(point);
        // The cross product with a unit direction has the length of P's distance from the line:
        // for 1.5 the line leaves QP at a sine of 0.75, and 2 times 0.75 is 1.5.
        EXPECT_NEAR(Norm(Cross(Vec3{2, 0, 0}, dir)), std::fabs(c.offset), 1e-12);
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
    // These tests do not use the fixture, so they have to clean up the global table themselves.
    ResetProgramGlobals();
}

TEST(PcsFramesTest, ResetGivesTheMachineAndNextEntryNine)
{
    ResetProgramGlobals();
    // Dirties an entry above the last number in use, to show that the reset clears the whole table
    // and not just the part up to the highest number.
    Pcs().Build(12).m_serial = 5;
    // Keeps the other numbers as they are and raises just the serial, so the reset has something
    // to clear.
    Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 5});
    PcsCommands::ResetCoordinateSystems(false);
    EXPECT_EQ(Pcs().Max(), 8);
    EXPECT_EQ(Pcs().Serial(), 0);
    EXPECT_EQ(Pcs().Current(), 0);
    EXPECT_EQ(Pcs().Entry(0).m_serial, 0);
    // A serial of -1 marks an entry that holds no system, whereas the machine system in entry 0
    // has serial 0.
    EXPECT_EQ(Pcs().Entry(12).m_serial, -1);
    EXPECT_EQ(Pcs().Entry(0).m_primaryAxis, 2);
    EXPECT_EQ(Pcs().Entry(0).m_secondaryAxis, 1);
    EXPECT_EQ(Pcs().Entry(1).m_axes[2][1], -1.0);  // the front view
    ResetProgramGlobals();
}

// Runs the commands that make a system against a full table. They must show the same message, add
// no step and leave the numbers as they were.
TEST_F(PcsMovesTest, EveryNewSystemRefusesAFullTable)
{
    const double points[3][3] = {{1, 1, 1}, {3, 1, 1}, {2, 5, 1}};
    const double window[3][2] = {};
    struct Case {
        const char* name;
        std::function<void(PcsCommands&)> make;
    };
    const Case cases[] = {
        // Refused before the dialog opens: nothing typed is lost.
        {"rotate", [](PcsCommands& pcs) { pcs.OnCommand(cmd::kRotatePcs); }},
        {"translate", [](PcsCommands& pcs) { pcs.OnCommand(cmd::kTranslatePcs); }},
        {"replayed rotation",
         [](PcsCommands& pcs) {
             const double v[3] = {0, 0, 0.5};
             pcs.RotateTranslatePcs(v, cmd::kRotatePcs);
         }},
        {"replayed translation",
         [](PcsCommands& pcs) {
             const double v[3] = {1, 0, 0};
             pcs.RotateTranslatePcs(v, cmd::kTranslatePcs);
         }},
        {"ICS->PCS", [](PcsCommands& pcs) { pcs.OnIcsToPcs(); }},
        {"three CAD points", [&](PcsCommands& pcs) { EXPECT_FALSE(pcs.CreatePcsFromCadPick(972, points, window)); }},
        {"origin to a CAD point",
         [&](PcsCommands& pcs) { EXPECT_FALSE(pcs.CreatePcsFromCadPick(978, points, window)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcsCommands::ResetCoordinateSystems(false);
        m_host.steps.clear();
        // Takes up the free numbers without filling their entries, which is enough to make the
        // table count as full.
        while (Pcs().Max() < kMaxPcsNumber)
            (void)Pcs().RaiseMax();
        Pcs().Build(kMaxPcsNumber) = Pcs().Entry(0);
        // Values that a fresh copy of the current system would not have, so a command that wrote
        // into the last entry after all would be noticed below.
        Pcs().Build(kMaxPcsNumber).m_serial = 77;
        Pcs().Build(kMaxPcsNumber).m_origin[0] = 5;
        const view_tp before = Pcs().Entry(kMaxPcsNumber);
        // One answer for each case: a second message would find no answer, and a missing one would
        // leave this answer unused.
        m_script.AnswerMessageBox(IDOK);
        c.make(m_commands);
        EXPECT_EQ(m_script.LastMessage(),
                  "The coordinate system table is full.\nNo further coordinate system can be made in this program.");
        EXPECT_EQ(Pcs().Max(), kMaxPcsNumber);
        EXPECT_EQ(Pcs().Current(), 0);
        EXPECT_EQ(Pcs().Serial(), 0);
        EXPECT_TRUE(m_host.steps.empty());
        // The last entry, which features may refer to, is left as it was.
        EXPECT_EQ(Pcs().Entry(kMaxPcsNumber).m_serial, before.m_serial);
        EXPECT_EQ(Pcs().Entry(kMaxPcsNumber).m_origin[0], before.m_origin[0]);
    }
}
