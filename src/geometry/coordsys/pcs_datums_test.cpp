// Orient, Align, Offset Align, Pivot Align and Origin on synthetic features, with a
// scripted host and operator.
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/construct/axis_dialog_template.h"
#include "geometry/coordsys/pcs_frames.h"
#include "geometry/coordsys/pcs_test_features.h"
#include "geometry/coordsys/pcs_test_host.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/datum_step.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/global_resets.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using pcstest::Circle;
using pcstest::Line;
using pcstest::Plane;
using pcstest::Point;
using pcstest::Sphere;

// An absolute bound on each component. The expected rows and origins are exact values or come from
// the same cosines, sines and square roots the inputs are made of, so only rounding may separate
// them.
constexpr double kDatumTol = 1e-12;

// A row of m_axes is one axis of the entry as a direction: after an Orient on the normal (0, -0.5,
// 0.866), row 2 holds that same vector.
Vec3 Row(int entry, int axis)
{
    return Vec3::FromArray(Pcs().Entry(entry).m_axes[axis]);
}

// The triple product (X x Y) . Z gives +1 for right-handed unit axes and -1 for mirrored ones: the
// rows (1,0,0), (0,1,0), (0,0,-1) give -1. A value of 1 alone does not prove the rows
// perpendicular, so tests that need this check the dot products as well.
double Determinant(int entry)
{
    return Dot(Cross(Row(entry, 0), Row(entry, 1)), Row(entry, 2));
}

void ExpectNear(Vec3 actual, Vec3 expected, double tol, const char* what)
{
    // The trace puts the name of the vector into the failure text, since the three checks below
    // report only x, y or z. They are EXPECTs, so one wrong component does not hide the others.
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Fixture for the datum commands. Its members are public because the case tables hold lambdas that
// reach into them through a PcsDatumTest reference. SetUp and TearDown reset the program's globals
// and the coordinate systems only; the script, store and host live as long as the test, so a loop
// over cases has to clear the host's records itself.
class PcsDatumTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The tests count on the state this leaves: entry 0 is current and 8 is the highest
        // number, so the first entry a command makes is 9.
        ResetProgramGlobals();
        PcsCommands::ResetCoordinateSystems(false);
    }
    void TearDown() override
    {
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        // Each scripted answer has to be used up. A command that asks fewer questions than the
        // test queued answers for fails here, even if its result is right.
        EXPECT_EQ(m_script.Remaining(), 0u);
        ResetProgramGlobals();
    }
    /// Runs a command as the operator does: the previous command is the last one shown.
    void Run(unsigned id)
    {
        m_commands.OnCommand(id);
    }
    // Codes of the recorded steps in the order the host received them, so a comparison checks the
    // order and the number of steps as well as their kind.
    std::vector<int> StepCodes() const
    {
        std::vector<int> codes;
        for (const auto& s : m_host.steps)
            codes.push_back(s.code);
        return codes;
    }

    // The order of these members matters: C++ initialises them as declared, m_host is built on
    // m_store, and m_commands is built on m_host and its parts. Moving one up would hand over an
    // object that does not exist yet.
    CScriptedDriver m_script;
    FeatureStore m_store;
    PcsTestHost m_host{m_store};
    PcsCommands m_commands{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
};

// One row of the sequence table: run measures features and gives commands, and the other fields
// are the state expected after the last command.
struct DatumCase {
    const char* name;
    std::function<void(PcsDatumTest&, FeatureStore&, CScriptedDriver&)> run;
    int entry;          ///< the entry the sequence leaves current
    Vec3 x, y, z;       ///< its rows
    Vec3 origin;
    int serial;         ///< its serial (-1 unused; a copied entry keeps the copied one until complete)
    // Expected step codes in order. A sequence that completes its entry has one code more than it
    // has commands, the closing 1115.
    std::vector<int> steps;
};

} // namespace

// Each case starts from a reset table and each command that succeeds makes the next entry, so one
// command ends on 9 and Orient, Align and Origin in a row end on 11.
TEST_F(PcsDatumTest, DatumSequencesOnSyntheticFeatures)
{
    // Static, so that the lambdas below can use the two values with an empty capture list.
    static const double c30 = std::cos(std::numbers::pi / 6);
    static const double s30 = std::sin(std::numbers::pi / 6);
    const DatumCase cases[] = {
        {"orient on a plane whose normal points to -Z",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver&) {
             // The normal points down, yet the expected Z row is (0,0,1): Orient takes the line of
             // the normal and keeps the side of the old axis. Without that the system would turn
             // over with the probing side.
             Plane(s, {1, 2, 3}, {0, 0, -1});
             t.Run(cmd::kOrient);
         },
         9, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, -1, {1116}},
        {"orient on a tilted plane keeps X nearest the old X",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver&) {
             // The normal is Z tilted by 30 degrees about X. The old X is already perpendicular to
             // it and stays, and Y follows as Z x X = (0, 0.866, 0.5).
             Plane(s, {0, 0, 0}, {0, -s30, c30});
             t.Run(cmd::kOrient);
         },
         9, {1, 0, 0}, {0, c30, s30}, {0, -s30, c30}, {0, 0, 0}, -1, {1116}},
        {"origin on a point probed in +X sets only X without asking",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver&) {
             // Of the point (2,3,4) only the 2 reaches the origin, which becomes (2,0,0). No
             // answer is queued, so the command has to do without a question.
             Point(s, {2, 3, 4}, '6');
             t.Run(cmd::kOrigin);
         },
         9, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, 0, {1118}},
        {"orient, align on two circles, origin on a sphere complete the entry",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Plane(s, {0, 0, 0}, {0, 0, 1});
             t.Run(cmd::kOrient);
             Circle(s, {1, 1, 0}, 'A');
             // The second centre lies 4 units from the first at 30 degrees, so the direction from
             // first to second is (0.866, 0.5, 0), the expected X row. Swapping the two circles
             // would reverse it.
             Circle(s, {1 + 4 * c30, 1 + 4 * s30, 0}, 'A');
             t.Run(cmd::kAlign);
             Sphere(s, {5, 6, 7});
             // A sphere could set all three coordinates, and the command asks about each one. Yes
             // three times gives the full origin (5,6,7), which completes the entry. The answers
             // must be queued before the command runs, because it asks while it is running.
             script.AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDYES);
             t.Run(cmd::kOrigin);
         },
         11, {c30, s30, 0}, {-s30, c30, 0}, {0, 0, 1}, {5, 6, 7}, 1, {1116, 1117, 1118, 1115}},
        {"a 3-D line asks for the base plane",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             // The line climbs in Z, so its direction (3,3,1) lies in no base plane. Choosing Z
             // drops that component, and (3,3,0) divided by its length gives (0.707, 0.707, 0) as
             // X.
             Line(s, {0, 0, 0}, {3, 3, 1}, '5');
             script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.Click(kAxisButtonZ); });
             t.Run(cmd::kAlign);
         },
         9, {std::sqrt(0.5), std::sqrt(0.5), 0}, {-std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 0, 1}, {0, 0, 0}, 0,
         {1117}},
    };
    for (const DatumCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each case starts with fresh globals and the script of the case
        // before is checked for leftovers. The pairs stay balanced, as the framework calls SetUp
        // before the body and TearDown after it.
        TearDown();
        SetUp();
        // The host outlives SetUp, so its steps would otherwise still hold the codes of the case
        // before and the comparison with c.steps would fail.
        m_host.steps.clear();
        m_host.previousCommand = 0;
        const std::int16_t serialBefore = Pcs().Serial();
        c.run(*this, m_store, m_script);
        // An ASSERT, because the checks below read the entry by its expected number and mean
        // nothing if the command ended on another one.
        ASSERT_EQ(Pcs().Current(), c.entry);
        ExpectNear(Row(c.entry, 0), c.x, kDatumTol, "X");
        ExpectNear(Row(c.entry, 1), c.y, kDatumTol, "Y");
        ExpectNear(Row(c.entry, 2), c.z, kDatumTol, "Z");
        ExpectNear(Vec3::FromArray(Pcs().Entry(c.entry).m_origin), c.origin, kDatumTol, "origin");
        EXPECT_EQ(Pcs().Entry(c.entry).m_serial, c.serial);
        // A positive serial marks a case that completes its entry: the serial count goes up by
        // one, the pending flag is cleared and the status line announces the system. The announced
        // number is fixed at 1, so a new case here may complete only one system.
        if (c.serial > 0) {
            EXPECT_EQ(Pcs().Serial(), serialBefore + 1);
            EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kPcsPending));
            EXPECT_EQ(m_host.status.m_text, "PCS 1 Established");
        }
        EXPECT_EQ(StepCodes(), c.steps);
        // A finished command leaves no command number behind. Orient is refused as a repeat when
        // its own number is still there, so a leftover would block the next use.
        EXPECT_EQ(m_host.measured.command, 0);
    }
}

// Completing the first system, when the serial goes from 0 to 1, rebuilds the window once. A
// second system adds no rebuild, and a run in progress does not suppress the first.
TEST_F(PcsDatumTest, TheFirstPartSystemWritesTheResultsAgain)
{
    struct Case {
        const char* name;
        int runState;
        int systems;  ///< complete systems made one after the other
        int rebuilds;
    };
    const Case cases[] = {
        {"the first system", 0, 1, 1},
        {"a second system changes no earlier label", 0, 2, 1},
        {"during a run", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The list of rebuilds belongs to the host's window and survives SetUp, so it is emptied
        // for the count to cover this case alone.
        m_host.window.m_rebuilds.clear();
        SetRunning(m_host.run.context, c.runState != 0);
        // Each pass makes one complete system out of Orient, Align and Origin, so the serial at
        // the end equals the number of passes.
        for (int i = 0; i < c.systems; ++i) {
            Plane(m_store, {0, 0, 0}, {0, 0, 1});
            Run(cmd::kOrient);
            Circle(m_store, {1, 1, 0}, 'A');
            Circle(m_store, {5, 1, 0}, 'A');
            Run(cmd::kAlign);
            Sphere(m_store, {5, 6, 7});
            m_script.AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDYES);
            Run(cmd::kOrigin);
        }
        EXPECT_EQ(Pcs().Serial(), c.systems);
        EXPECT_EQ(m_host.window.m_rebuilds.size(), static_cast<std::size_t>(c.rebuilds));
        // The run context belongs to the host and would carry the running state into the next
        // case. The checks above are EXPECTs, so this line is reached even when one of them fails.
        SetRunning(m_host.run.context, false);
    }
}

// Orient and Align must give right-handed, perpendicular unit axes whatever system they start
// from, even a mirrored one. Each case writes its starting system straight into entry 9, which the
// commands could not be relied on to produce.
TEST_F(PcsDatumTest, RightHandedWhateverTheCurrentSystem)
{
    struct Case {
        const char* name;
        double rows[3][3];
        Vec3 normal;
    };
    // An angle of 2 radians is about 115 degrees. Past 90 degrees the cosine is negative (-0.416),
    // so two axes of the turned system point away from the base axes they started on, and a choice
    // of sign made against the base axes would differ from one made against the current system.
    const double c = std::cos(2.0);
    const double s = std::sin(2.0);
    const Case cases[] = {
        {"left-handed current system", {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0, 0, 1}},
        {"turned 115 degrees about X", {{1, 0, 0}, {0, c, s}, {0, -s, c}}, {0, 0.3, -1}},
        {"turned 115 degrees about Z", {{c, s, 0}, {-s, c, 0}, {0, 0, 1}}, {0.2, 0.1, 1}},
        {"turned 115 degrees about Y", {{c, 0, -s}, {0, 1, 0}, {s, 0, c}}, {1, 0.2, 0.3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // Copying entry 0 first gives the other fields of the entry valid values; only the axes
        // and the primary axis are then replaced.
        Pcs().Build(9) = Pcs().Entry(0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                Pcs().Build(9).m_axes[i][j] = k.rows[i][j];
        Pcs().Build(9).m_primaryAxis = 2;
        // Writing the entry does not select it. This makes 9 both the current and the highest
        // number, so that Orient starts from it and builds 10, while the active number and the
        // serial stay as they are.
        Pcs().RestoreNumbers({.current = 9, .active = Pcs().Active(), .max = 9, .serial = Pcs().Serial()});
        Plane(m_store, {0, 0, 0}, k.normal);
        Run(cmd::kOrient);
        ASSERT_EQ(Pcs().Current(), 10);
        EXPECT_NEAR(Determinant(10), 1.0, 1e-12);
        // The dot product of a row with itself must be 1 and with another row 0, which together
        // with the determinant proves a proper rotation.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(Dot(Row(10, i), Row(10, j)), i == j ? 1.0 : 0.0, 1e-12);
        // The oriented axis is the measured plane's normal, on the old axis's side.
        const int k2 = Pcs().Entry(10).m_primaryAxis;
        // The absolute value accepts either direction along the normal; the next check settles the
        // sign by requiring the new axis to lie on the same side as the old one. Both use the axis
        // the entry names as primary, so the test does not fix which axis Orient picks.
        EXPECT_NEAR(std::fabs(Dot(Row(10, k2), Unit(k.normal))), 1.0, 1e-12);
        EXPECT_GT(Dot(Row(10, k2), Row(9, k2)), 0.0);

        Circle(m_store, {0, 0, 0}, '5');
        // The two points differ by (-3, 0.3, 0.2), a direction outside every base plane, so Align
        // needs the axis prompt scripted below.
        Point(m_store, {1, 0.2, 0.1}, '5');
        Point(m_store, {-2, 0.5, 0.3}, '5');
        m_script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.Click(kAxisButtonZ); });
        Run(cmd::kAlign);
        ASSERT_EQ(Pcs().Current(), 11);
        EXPECT_NEAR(Determinant(11), 1.0, 1e-12);
    }
}

// Whatever the reason for a refusal, the numbers stay put, no step is recorded and the last
// message is the expected one. The cases share the checks at the end of the loop, so a case that
// changes the table on purpose has to bring it back to the common state.
TEST_F(PcsDatumTest, RefusalsLeaveTheTableAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(PcsDatumTest&, FeatureStore&, CScriptedDriver&)> run;
        const char* message;  ///< empty: none
    };
    const Case cases[] = {
        {"orient twice in a row",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Plane(s, {0, 0, 0}, {0, 0, 1});
             t.Run(cmd::kOrient);
             t.m_host.steps.clear();
             // The first Orient succeeded and made entry 9. Its numbers are taken back to 0 and 8
             // so that the common checks below measure the second, refused Orient only.
             Pcs().RestoreNumbers({.current = 0, .active = Pcs().Active(), .max = 8, .serial = Pcs().Serial()});
             // A command that finishes leaves 0 here, so the number of the earlier Orient is put
             // back by hand to bring about the repeat.
             t.m_host.measured.command = cmd::kOrient;
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kOrient);
         },
         "You can not repeat the previous action!"},
        {"orient on a point probed along an axis",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Point(s, {0, 0, 0}, '5');
             Point(s, {1, 0, 0}, '2');
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kOrient);
         },
         "Warning! There are no features compatible with your request!"},
        {"align on two points closer than 0.01 inch",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Circle(s, {1, 1, 0}, 'A');
             // The centres are 0.005 apart, half the limit of 0.01.
             Circle(s, {1.005, 1, 0}, 'A');
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kAlign);
         },
         "These features are too close together to ensure an accurate Alignment.\n Please review the features used "
         "for this operation."},
        {"offset larger than the distance between the features",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Circle(s, {0, 0, 0}, 'A');
             Circle(s, {2, 0, 0}, 'A');
             // Dialog 844 asks for the offset and 5022 is its input field. The offset is the side
             // opposite the angle of turn in a right triangle whose hypotenuse is the distance
             // between the features: 2.5 over 2 would be a sine of 1.25, which no angle has.
             script.OnDialog(844, [](CDialogScript& d) {
                 d.Type(5022, "2.5");
                 d.Click(IDOK);
             });
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kOffsetAlign);
         },
         "These features are too close together to ensure an accurate Alignment.\n Please review the features used "
         "for this operation."},
        {"offset equal to the distance between the features",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Circle(s, {0, 0, 0}, 'A');
             Circle(s, {2, 0, 0}, 'A');
             script.OnDialog(844, [](CDialogScript& d) {
                 // The sign of the offset gives the side, so its size is what counts. At exactly
                 // the distance, 2 over 2, the sine reaches 1 and the other leg of the triangle
                 // shrinks to 0; this is refused like a larger offset.
                 d.Type(5022, "-2");
                 d.Click(IDOK);
             });
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kOffsetAlign);
         },
         "These features are too close together to ensure an accurate Alignment.\n Please review the features used "
         "for this operation."},
        {"pivot align without a complete system",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Point(s, {1, 1, 1}, '5');
             script.AnswerMessageBox(IDOK);
             t.m_commands.OnPcsAlign(cmd::kPivotAlign);
         },
         "You must have a complete PCS to use this feature !"},
        {"origin on a sphere answered No three times",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Sphere(s, {1, 2, 3});
             // With no coordinate accepted there is no origin to set and no entry is made. No
             // warning follows either: the last text shown is the question for Z itself.
             script.AnswerMessageBox(IDNO).AnswerMessageBox(IDNO).AnswerMessageBox(IDNO);
             t.Run(cmd::kOrigin);
         },
         "Set Origin to Z"},
        {"a 3-D line whose base plane prompt is cancelled",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Line(s, {0, 0, 0}, {3, 3, 1}, '5');
             // Escape is the operator's own choice, so the command ends without any message.
             script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
             t.Run(cmd::kAlign);
         },
         ""},
        {"a full table refuses instead of overwriting entry 399",
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Plane(s, {0, 0, 0}, {0, 0, 1});
             // Raises the highest number to the limit, leaving Orient no entry to reserve.
             while (Pcs().Max() < kMaxPcsNumber)
                 (void)Pcs().RaiseMax();
             // A mark in the last entry. If the refused command wrote there after all, the serial
             // would no longer be 77 at the end.
             Pcs().Build(kMaxPcsNumber).m_serial = 77;
             script.AnswerMessageBox(IDOK);
             t.Run(cmd::kOrient);
         },
         "The coordinate system table is full.\nNo further coordinate system can be made in this program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_host.steps.clear();
        m_host.previousCommand = 0;
        m_host.measured.command = 0;
        // The script keeps the messages of all earlier cases. Comparing the count before and after
        // tells a case that showed nothing from one that would otherwise be credited with its
        // predecessor's message.
        const size_t shownBefore = m_script.MessageBoxes().size();
        c.run(*this, m_store, m_script);
        // The case with the full table is recognised by its name, an 'a' first and an 'f' third.
        // Renaming it, or adding another name of that pattern, changes which highest number is
        // expected.
        const std::int16_t maxBefore = c.name[0] == 'a' && c.name[2] == 'f' ? kMaxPcsNumber : 8;
        EXPECT_EQ(Pcs().Max(), maxBefore);
        EXPECT_EQ(Pcs().Current(), 0);
        EXPECT_TRUE(m_host.steps.empty());
        EXPECT_EQ(m_script.MessageBoxes().size() > shownBefore ? m_script.LastMessage() : std::string(), c.message);
        // Entry 9 is the one a refused command would have been working on. Finite values there
        // show that an impossible offset did not leave the result of an invalid sine or a division
        // by zero behind.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_TRUE(std::isfinite(Pcs().Entry(9).m_axes[i][j]));
        if (maxBefore == kMaxPcsNumber) {
            EXPECT_EQ(Pcs().Entry(kMaxPcsNumber).m_serial, 77);
        }
    }
}

// The offset turns the new X away from the line between the features: with 4 between the centres
// and an offset of 1, the sine of the angle is 0.25, about 14.5 degrees.
TEST_F(PcsDatumTest, OffsetAlignLaysTheLineAtTheOffsetFromTheLastFeature)
{
    Circle(m_store, {0, 0, 0}, 'A');
    Circle(m_store, {4, 0, 0}, 'A');
    m_script.OnDialog(844, [](CDialogScript& d) {
        d.Type(5022, "1");
        d.Click(IDOK);
    });
    Run(cmd::kOffsetAlign);
    ASSERT_EQ(Pcs().Current(), 9);
    // The new X axis runs through the first circle's centre and passes 1 inch from the second's.
    const Vec3 x = Row(9, 0);
    const Vec3 toLast = Vec3{4, 0, 0} - Vec3{0, 0, 0};
    // With X of unit length, the length of the cross product is the distance of the last centre
    // from the line along X: 4 * 0.25 = 1. It is the same on either side, so this does not check
    // which way X turned.
    EXPECT_NEAR(Norm(Cross(toLast, x)), 1.0, 1e-12);
    EXPECT_NEAR(Determinant(9), 1.0, 1e-12);
    ASSERT_EQ(StepCodes(), (std::vector<int>{40212}));
}

// A replayed step carries its own choice of coordinates, so the sphere that makes the operator's
// command ask three questions is taken here with no answer queued.
TEST_F(PcsDatumTest, ReplayedOriginUsesTheStoredMaskWithoutAsking)
{
    Sphere(m_store, {1, 2, 3});
    ent_tp step;
    step.m_kind = Kind::ProgramStep;
    step.m_geometry.step.subId = 135;
    EXPECT_TRUE(m_commands.ReplayProgramStep(step));
    ASSERT_EQ(Pcs().Current(), 9);
    // Y stays 0 although the sphere's centre has 2 there: the step takes X and Z only, and the
    // flag checked next records that Y was not set.
    ExpectNear(Vec3::FromArray(Pcs().Entry(9).m_origin), {1, 0, 3}, kDatumTol, "origin");
    EXPECT_EQ(Pcs().Entry(9).m_originFlags[1], 0);
    ASSERT_EQ(StepCodes(), (std::vector<int>{1118}));
    // The value 5 is 1 + 4, the bits for the first and third coordinates, in line with the origin
    // (1, 0, 3).
    EXPECT_EQ(m_host.steps[0].value, 5.0);
}

// The enabling queries are asked again after each new feature, with nothing selected. They depend
// on the last feature, on whether a complete system exists and on the edit lock.
TEST_F(PcsDatumTest, EnablingFollowsTheLastFeature)
{
    EXPECT_FALSE(m_commands.CanOrient());
    Point(m_store, {0, 0, 0}, '2');
    EXPECT_FALSE(m_commands.CanOrient());
    EXPECT_TRUE(m_commands.CanSetOrigin());
    // Pivot Align turns an existing complete system, and none has been made here, so the feature
    // does not matter.
    EXPECT_FALSE(m_commands.CanPivotAlign());
    Plane(m_store, {0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(m_commands.CanOrient());
    EXPECT_TRUE(m_commands.CanAlign());
    // The plane is still the last feature, so the lock alone turns the answers to false.
    g_optionFlags.SetOption(optionbit::kEditLock);
    EXPECT_FALSE(m_commands.CanOrient());
    EXPECT_FALSE(m_commands.CanAlign());
}

// Orient, Align and Origin take what the operator selected, not the program's last
// features; a replay of the steps takes the same features again.
TEST_F(PcsDatumTest, DatumsTakeTheSelectedFeaturesAndTheirStepsNameThem)
{
    static const double c30 = std::cos(std::numbers::pi / 6);
    static const double s30 = std::sin(std::numbers::pi / 6);
    ent_tp* plane = Plane(m_store, {0, 0, 2}, {0, 0, 1});
    ent_tp* line = Line(m_store, {1, 1, 0}, {1 + 4 * c30, 1 + 4 * s30, 0}, 'A');
    ent_tp* ball = Sphere(m_store, {5, 6, 7});
    Point(m_store, {9, 9, 9}, '6'); // measured last, selected never
    // The three features get their ids before any command runs, so that the recorded steps have
    // something to name them by. The point is left out, as no step should refer to it.
    for (ent_tp* f : {plane, line, ball})
        m_store.AssignFeatureId(*f);

    EXPECT_FALSE(m_commands.CanAlign()) << "the last point and the ball before it make no pair";
    // One line is enough for Align, since it has a direction of its own; two centres are needed
    // otherwise.
    m_host.selected = {line};
    EXPECT_TRUE(m_commands.CanAlign());
    m_host.selected = {plane};
    ASSERT_TRUE(m_commands.CanOrient());
    Run(cmd::kOrient);
    ExpectNear(Row(Pcs().Current(), 2), {0, 0, 1}, kDatumTol, "Z from the selected plane");
    m_host.selected = {line};
    Run(cmd::kAlign);
    ExpectNear(Row(Pcs().Current(), 0), {c30, s30, 0}, kDatumTol, "X along the selected line");
    m_host.selected = {ball};
    m_script.AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDYES);
    Run(cmd::kOrigin);
    ExpectNear(Vec3::FromArray(Pcs().CurrentEntry().m_origin), {5, 6, 7}, kDatumTol, "origin on the selected ball");
    ASSERT_EQ(StepCodes(), (std::vector<int>{1116, 1117, 1118, 1115}));

    // The recorded steps, replayed with nothing selected, take the same features.
    std::vector<ent_tp> steps;
    // GetNext returns the element at pos and moves pos on, so the loop ends when pos becomes null.
    // The steps are collected as copies before any replay, which keeps them independent of later
    // changes to the list.
    for (POSITION pos = m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(m_store.Program()->m_featureList->GetNext(pos));
        if (f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId >= 110 && f->m_geometry.step.subId <= 137)
            steps.push_back(*f);
    }
    // The host reported four codes, but only three program steps have a subId in the range above:
    // one each for Orient, Align and Origin.
    ASSERT_EQ(steps.size(), 3u);
    m_host.selected.clear();
    // Without this reset the taught system would still be current and the checks below would pass
    // even if the replay did nothing. Clearing the selection just before leaves the steps
    // themselves as the only way to the right features.
    PcsCommands::ResetCoordinateSystems(false);
    for (const ent_tp& step : steps)
        EXPECT_TRUE(m_commands.ReplayProgramStep(step));
    ExpectNear(Row(Pcs().Current(), 0), {c30, s30, 0}, kDatumTol, "replayed X");
    ExpectNear(Row(Pcs().Current(), 2), {0, 0, 1}, kDatumTol, "replayed Z");
    ExpectNear(Vec3::FromArray(Pcs().CurrentEntry().m_origin), {5, 6, 7}, kDatumTol, "replayed origin");
}

// A datum step taught on the program's last features names them, so that a feature inserted
// or moved between them and the step later leaves the datum where it was; a step without
// names (older programs) takes the last features as it always did.
TEST_F(PcsDatumTest, ReplayedDatumStepsTakeTheFeaturesTheyWereTaughtOn)
{
    static const double c30 = std::cos(std::numbers::pi / 6);
    static const double s30 = std::sin(std::numbers::pi / 6);
    // A separate store, host and command object for each case, so that the last feature is one
    // this case measured. The members are initialised in this order, and each needs the one before
    // it.
    struct Bench {
        FeatureStore store;
        PcsTestHost host{store};
        PcsCommands commands{host, host.status, host.document, host.window, host.dialogs, host.measured, host.run};
    };
    struct Case {
        const char* name;
        std::function<void(Bench&, CScriptedDriver&)> teach;
        std::function<void(FeatureStore&)> between; ///< a feature that comes after the datums
        std::function<void()> check;                ///< what the replay must give
    };
    const Case cases[] = {
        {"origin X and Y on the bore",
         [](Bench& b, CScriptedDriver&) {
             // The id is assigned before Origin runs, so the step it records can name this circle.
             b.store.AssignFeatureId(*Circle(b.store, {9.5, 12, 1}, '2'));
             b.commands.OnCommand(cmd::kOrigin); // a circle in XY sets X and Y
         },
         [](FeatureStore& s) { s.AssignFeatureId(*Circle(s, {11, 11, 1}, '2', 0.25)); },
         [] {
             const Vec3 origin = Vec3::FromArray(Pcs().CurrentEntry().m_origin);
             EXPECT_NEAR(origin.x, 9.5, kDatumTol);
             EXPECT_NEAR(origin.y, 12.0, kDatumTol);
         }},
        {"orient on the top face",
         [](Bench& b, CScriptedDriver&) {
             // The face is tilted by 30 degrees while the plane added later is level. If the
             // replay took the last plane, Z would be (0,0,1) and the check would fail.
             b.store.AssignFeatureId(*Plane(b.store, {0, 0, 2}, {0, -s30, c30}));
             b.commands.OnCommand(cmd::kOrient);
         },
         [](FeatureStore& s) { s.AssignFeatureId(*Plane(s, {0, 0, 0}, {0, 0, 1})); },
         [] { ExpectNear(Row(Pcs().Current(), 2), {0, -s30, c30}, kDatumTol, "Z along the face's normal"); }},
        {"align on the edge",
         [](Bench& b, CScriptedDriver&) {
             // This case teaches two steps, and Align builds on the system Orient leaves, so they
             // are replayed in the order they were recorded.
             b.store.AssignFeatureId(*Plane(b.store, {0, 0, 2}, {0, 0, 1}));
             b.commands.OnCommand(cmd::kOrient);
             b.store.AssignFeatureId(*Line(b.store, {1, 1, 0}, {1 + 4 * c30, 1 + 4 * s30, 0}, 'A'));
             b.commands.OnCommand(cmd::kAlign);
         },
         [](FeatureStore& s) { s.AssignFeatureId(*Line(s, {0, 0, 0}, {4, 0, 0}, 'A')); },
         [] { ExpectNear(Row(Pcs().Current(), 0), {c30, s30, 0}, kDatumTol, "X along the edge"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramGlobals();
        PcsCommands::ResetCoordinateSystems(false);
        Bench bench;
        c.teach(bench, m_script);
        ASSERT_EQ(m_script.Remaining(), 0u);
        std::vector<ent_tp> steps;
        for (POSITION pos = bench.store.Program()->m_featureList->GetHeadPosition(); pos;) {
            auto* f = static_cast<ent_tp*>(bench.store.Program()->m_featureList->GetNext(pos));
            if (IsDatumStep(*f))
                steps.push_back(*f);
        }
        // An empty list would make the replay loop below pass without doing anything, so the
        // failure is caught here where its cause is plain.
        ASSERT_FALSE(steps.empty());
        // The extra feature goes in after teaching and before the replay, which makes it the
        // program's last one: a step that ignored its names would pick it up.
        c.between(bench.store);
        PcsCommands::ResetCoordinateSystems(false);
        for (const ent_tp& step : steps)
            EXPECT_TRUE(bench.commands.ReplayProgramStep(step));
        c.check();
    }
}

// A greyed datum command tells the status line why; one that can run says nothing.
TEST_F(PcsDatumTest, GreyedDatumCommandsSayWhy)
{
    // An empty text demands an empty reason, which means the command can run. It needs its own
    // branch, because a search for an empty string succeeds in any reason.
    const auto says = [this](unsigned id, const char* text) {
        const std::string why = m_commands.WhyDisabled(id);
        if (*text == 0)
            EXPECT_EQ(why, "") << id;
        else
            EXPECT_NE(why.find(text), std::string::npos) << id << ": " << why;
    };
    says(cmd::kOrient, "Orient: measure a feature first");
    ent_tp* point = Point(m_store, {0, 0, 0}, '2');
    says(cmd::kOrient, "the last feature is not one");
    says(cmd::kOrigin, "");
    ent_tp* plane = Plane(m_store, {0, 0, 0}, {0, 0, 1});
    says(cmd::kOrient, "");
    // The plane is still the last feature, but a selection takes precedence over it, so selecting
    // the point greys Orient again and the reason speaks of the selection instead of the last
    // feature.
    m_host.selected = {point};
    says(cmd::kOrient, "the selection is not one");
    m_host.selected = {plane};
    says(cmd::kOrient, "");
    says(cmd::kRotatePcs, "");
    g_optionFlags.SetOption(optionbit::kEditLock);
    says(cmd::kAlign, "locked for editing");
}

// ReplayInsertedStep hands its refusal back as text in place of a message box, and an empty text
// means the datum was made. A refusal also leaves no step and no reserved entry behind.
TEST_F(PcsDatumTest, InsertedStepRefusesWithoutAMessageAndSaysWhy)
{
    struct Case { const char* name; int subId; std::function<void(FeatureStore&)> features; const char* reason; };
    const Case cases[] = {
        // Orient on a circle alone: no axis to take.
        {"orient on an unfit feature", 110, [](FeatureStore& s) { Circle(s, {0, 0, 0}, 'A'); },
         "Warning! There are no features compatible with your request!"},
        {"origin without any feature", 137, [](FeatureStore&) {},
         "Warning! There are no features compatible with your request!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureStore store;
        PcsTestHost host{store};
        PcsCommands commands{host, host.status, host.document, host.window, host.dialogs, host.measured, host.run};
        c.features(store);
        ent_tp step;
        step.m_kind = Kind::ProgramStep;
        step.m_geometry.step.subId = static_cast<std::int16_t>(c.subId);
        // Taken just before the replay, so the check at the end compares with the real starting
        // number and not with a fixed one.
        const std::int16_t maxPcs = Pcs().Max();
        EXPECT_EQ(commands.ReplayInsertedStep(step), c.reason);
        EXPECT_TRUE(m_script.MessageBoxes().empty());
        EXPECT_TRUE(host.steps.empty());
        EXPECT_EQ(Pcs().Max(), maxPcs) << "the reserved entry is given back";
    }
    // Made: nothing to say.
    Sphere(m_store, {1, 2, 3});
    ent_tp origin;
    origin.m_kind = Kind::ProgramStep;
    origin.m_geometry.step.subId = 135;
    EXPECT_EQ(m_commands.ReplayInsertedStep(origin), "");
    EXPECT_EQ(StepCodes(), (std::vector<int>{1118}));
}

// Pivot Align turns the complete current system about one of its axes towards the feature
// (its coordinate along that axis dropped); the entry is established at once.
TEST_F(PcsDatumTest, PivotAlignTurnsTheCompleteSystemAboutTheFeaturesAxis)
{
    struct Case {
        const char* name;
        std::function<void(FeatureStore&, CScriptedDriver&)> feature;
        int pivotAxis;  ///< the step's value; -1: refused, nothing made
        Vec3 x, y, z;   ///< the new rows
    };
    // The feature's direction from the origin, without its part along the pivot axis, becomes one
    // of the other two axes. For (3,4,2) about Z that is (3,4), of length 5, so Y becomes (0.6,
    // 0.8, 0) and X follows as (0.8, -0.6, 0).
    const Case cases[] = {
        {"a circle in the XY plane turns about Z",
         [](FeatureStore& s, CScriptedDriver&) { Circle(s, {3, 4, 2}, 'A'); }, 2, {0.8, -0.6, 0}, {0.6, 0.8, 0},
         {0, 0, 1}},
        {"a sphere asks which axis to turn about",
         [](FeatureStore& s, CScriptedDriver& script) {
             Sphere(s, {3, 0, 4});
             // Turning about Y drops the sphere's y coordinate. What is left, (3,0,4) over 5,
             // becomes Z = (0.6, 0, 0.8), and X is Y x Z = (0.8, 0, -0.6).
             script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.Click(kAxisButtonY); });
         },
         1, {0.8, 0, -0.6}, {0, 1, 0}, {0.6, 0, 0.8}},
        {"a point probed along no axis asks which one",
         [](FeatureStore& s, CScriptedDriver& script) {
             Point(s, {0, 3, 4}, '5');
             script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.Click(kAxisButtonX); });
         },
         0, {1, 0, 0}, {0, 0.8, -0.6}, {0, 0.6, 0.8}},
        {"the axis prompt cancelled makes nothing",
         [](FeatureStore& s, CScriptedDriver& script) {
             Point(s, {0, 3, 4}, '5');
             script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
         },
         -1, {}, {}, {}},
        {"a line gives no point to pivot on",
         [](FeatureStore& s, CScriptedDriver& script) {
             Line(s, {0, 0, 0}, {3, 4, 0}, 'A');
             script.AnswerMessageBox(IDOK);
         },
         -1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Pivot Align needs a complete system to turn, and this makes one as entry 9 with serial
        // 1. The steps are cleared afterwards, so that the one found at the end can only be that
        // of Pivot Align.
        m_commands.OnIcsToPcs();
        ASSERT_EQ(Pcs().Current(), 9);
        m_host.steps.clear();
        m_host.previousCommand = 0;
        c.feature(m_store, m_script);
        // True is expected for the refused cases too, so the return value does not tell whether a
        // system was made; the numbers checked below do.
        EXPECT_TRUE(m_commands.OnPcsAlign(cmd::kPivotAlign));
        EXPECT_EQ(m_host.measured.command, 0);
        // A refusal leaves entry 9 current and highest and the serial at 1, so the number 10 is
        // free for the next command. The checks further down apply only to a new entry.
        if (c.pivotAxis < 0) {
            EXPECT_EQ(Pcs().Current(), 9);
            EXPECT_EQ(Pcs().Max(), 9);
            EXPECT_EQ(Pcs().Serial(), 1);
            EXPECT_TRUE(m_host.steps.empty());
            continue;
        }
        ASSERT_EQ(Pcs().Current(), 10);
        // The active number moves along with the current one and the serial goes up, since a
        // turned complete system is itself complete and needs no Origin to finish it.
        EXPECT_EQ(Pcs().Active(), 10);
        EXPECT_EQ(Pcs().Max(), 10);
        EXPECT_EQ(Pcs().Serial(), 2);
        EXPECT_EQ(Pcs().Entry(10).m_serial, 2);
        EXPECT_TRUE(Pcs().Entry(10).IsComplete());
        ASSERT_EQ(StepCodes(), (std::vector<int>{cmd::kPivotAlign}));
        EXPECT_EQ(m_host.steps[0].value, c.pivotAxis);
        // The axis in the plane of the turn points from the origin towards the feature.
        ExpectNear(Row(10, 0), c.x, kDatumTol, "X");
        ExpectNear(Row(10, 1), c.y, kDatumTol, "Y");
        ExpectNear(Row(10, 2), c.z, kDatumTol, "Z");
    }
}

// A step the program refuses to take leaves the table, the numbers and the serial as
// they were before the command; so does an offset prompt that is cancelled.
TEST_F(PcsDatumTest, AnAlignmentWithoutItsStepLeavesTheSystemsAsTheyWere)
{
    struct Case {
        const char* name;
        bool complete;  ///< start from a complete system (ICS->PCS)
        std::function<void(PcsDatumTest&, FeatureStore&, CScriptedDriver&)> run;
    };
    const Case cases[] = {
        {"align with its step refused", false,
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver&) {
             Circle(s, {1, 1, 0}, 'A');
             Circle(s, {5, 1, 0}, 'A');
             // From here the host turns down each step offered to it. The alignment itself is
             // possible, so whatever the command had already changed has to be taken back.
             t.m_host.refuseSteps = true;
             t.Run(cmd::kAlign);
         }},
        {"pivot align with its step refused", true,
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver&) {
             Circle(s, {3, 4, 2}, 'A');
             t.m_host.refuseSteps = true;
             t.m_commands.OnPcsAlign(cmd::kPivotAlign);
         }},
        {"offset align whose offset prompt is cancelled", false,
         [](PcsDatumTest& t, FeatureStore& s, CScriptedDriver& script) {
             Circle(s, {0, 0, 0}, 'A');
             Circle(s, {4, 0, 0}, 'A');
             script.OnDialog(844, [](CDialogScript& d) { d.Click(IDCANCEL); });
             t.Run(cmd::kOffsetAlign);
             EXPECT_EQ(t.m_host.measured.clears, 1) << "the hits are let go";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.complete)
            m_commands.OnIcsToPcs();
        m_host.steps.clear();
        m_host.previousCommand = 0;
        m_host.measured.clears = 0;
        // Read after the optional starting system is made, because the cases begin at different
        // points: entry 9 with serial 1 for Pivot Align, entry 0 for the others.
        const std::int16_t current = Pcs().Current();
        const std::int16_t serial = Pcs().Serial();
        const std::int16_t maxPcs = Pcs().Max();
        c.run(*this, m_store, m_script);
        // The host is shared by all cases, so the refusal is lifted again before the next one,
        // whose starting system may need its step accepted.
        m_host.refuseSteps = false;
        EXPECT_EQ(Pcs().Current(), current);
        // Compared with the earlier current number, as both start out equal: on a reset table and
        // after a system has just been completed.
        EXPECT_EQ(Pcs().Active(), current);
        EXPECT_EQ(Pcs().Serial(), serial);
        EXPECT_EQ(Pcs().Max(), maxPcs);
        EXPECT_EQ(m_host.measured.command, 0);
        EXPECT_TRUE(m_host.steps.empty());
        // The script's list covers the whole test, so this also demands that no earlier case
        // showed a message. A new case that does show one would need a count taken beforehand.
        EXPECT_TRUE(m_script.MessageBoxes().empty());
    }
}
