// The program edited instead of taught again, on the simulated machine: a circle inserted
// between two features, one deleted, the last undone, one moved, saved, opened and run by
// hand. The run asks for exactly the features of the edited program, in its order.
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "editing/feat_recall.h"
#include "editing/feature_selection.h"
#include "geometry/coordsys/pcs_translate.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "results/results_view.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_pages.h"
#include "support/stored_word.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <numbers>
#include <vector>

namespace {

// The tight checks below are multiples of the noise, so a larger value here also loosens what the
// tests accept.
constexpr double kEditingTipRadius = 0.04;
constexpr double kEditingNoise = 0.0001;

// Plays the operator on the simulated machine. SetUp starts the program and readies the example
// block, the touch helpers take hits by hand, and the shape helpers read the feature list back as
// plain values for the checks. The tests teach features first, then edit, save or run them, so
// that a run can be compared with what was taught.
class EditingEndToEndTest : public testsupport::MainFrameTest {
protected:
    EditingEndToEndTest() : MainFrameTest("editing-e2e") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kEditingTipRadius, kEditingNoise, 11));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        // The tests supply the hits of a run themselves, so the machine is set as one without DCC
        // before anything is taught.
        m_frame->m_machine->Motion().SetDccMachine(0);
    }

    // One hit: the probe goes to the first point, then probes towards the second, which must lie
    // beyond the surface so that contact happens on the way. Each move runs until the machine is
    // idle, so the next one starts from rest. A failed ASSERT leaves this helper but not the test
    // that called it.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    // The top face lies at z 2.0, so probing from 2.3 towards 1.9 meets it. The four points go
    // round the outside of the bore and the ball: the moves at z 2.3 run along y 10.5, x 13.5 and
    // y 13.5, while the ball reaches from x 11.75 to 13.25 and from y 11.25 to 12.75.
    void TouchTopPlane()
    {
        MoveTo(8.5, 10.5, 4.0);
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
            Touch(x, y, 2.3, x, y, 1.9);
        MoveTo(8.5, 13.5, 4.0);
    }
    void MoveTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// The bore (centre 9.5, 12, radius 0.5) at the height given, entered and left from
    /// above the part.
    void TouchBore(double z)
    {
        // The probe is centred above the bore before it goes down, and it returns to the centre
        // before it rises, so it does not run into the wall.
        MoveTo(9.5, 12.0, 4.0);
        MoveTo(9.5, 12.0, z);
        // The first hit starts at x 9.7 and aims at 10.2, with the wall at 9.5 + 0.5 = 10.0 in
        // between. The other three do the same in +Y, -X and -Y.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, z, 9.5 + 0.7 * dx, 12.0 + 0.7 * dy, z);
        MoveTo(9.5, 12.0, z);
        MoveTo(9.5, 12.0, 4.0);
    }
    /// The ball's equator (centre 12.5, 12, radius 0.75).
    void TouchBall()
    {
        // The ball's centre is at z 2.75, so its top is at 3.5 and travel at z 4.0 clears it. The
        // first hit comes down at x 13.8 and probes towards 12.9, meeting the surface near 13.25.
        // The probe then backs out and up before it goes to the next side; a straight move at z
        // 2.75 would cut across the ball.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
            ASSERT_TRUE(m_machine->OperatorPlaceProbe(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            Touch(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 2.75, 12.5 + 0.4 * dx, 12.0 + 0.4 * dy, 2.75);
            ASSERT_TRUE(m_machine->OperatorPlaceProbe(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
    }
    /// Esc: the measuring command that repeats after a feature stops waiting for hits.
    void EndWaitingCommand()
    {
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
        AfxPumpMessages();
    }
    /// A Modify command that asks for feature numbers, answered in turn.
    void EditWithNumbers(UINT id, const std::vector<int>& numbers)
    {
        // The answers are queued before the menu item is chosen, because the dialogs open while
        // the command runs. Each lambda copies its number, as the loop variable is gone by then.
        // Zero remaining at the end shows that the command asked for as many numbers as were
        // given.
        for (int number : numbers)
            m_script.OnDialog(CDataEntry::IDD, [number](CDialogScript& d) {
                d.Type(CDataEntry::kEntry, std::to_string(number));
                d.Click(IDOK);
            });
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id)) << id;
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, id));
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }

    /// The circles and planes of a list: kind, deleted mark and height (the plane's point,
    /// the circle's centre).
    struct Shape {
        // The entries are copies, so a list taken earlier does not follow later edits; the tests
        // fetch it again after each group of changes.
        std::int16_t kind;
        bool deleted;
        double z;
    };
    /// The mean height of a record's hits (a circle's own centre lies in its plane).
    static double HitHeight(const ent_tp& f)
    {
        double sum = 0.0;
        int count = 0;
        // The count goes up in the loop header, once for each hit. A record without a hit list, or
        // with an empty one, gives 0.0 instead of a division by zero.
        for (POSITION pos = f.m_hitList ? f.m_hitList->GetHeadPosition() : nullptr; pos; ++count)
            sum += static_cast<const hit_tp*>(f.m_hitList->GetNext(pos))->m_position[2];
        return count ? sum / count : 0.0;
    }
    static std::vector<Shape> Shapes(const CObList* list)
    {
        std::vector<Shape> shapes;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            // Records of other kinds, such as program steps, are left out, so an index into the
            // result is not a position in the feature list. Records marked as deleted stay in and
            // keep their index.
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Plane)
                shapes.push_back({f->m_kind, f->m_formatFlags.IsBitSet(formatbit::kDeleted), f->m_geometry.plane.point[2]});
            else if (f && f->m_kind == Kind::Circle)
                shapes.push_back({f->m_kind, f->m_formatFlags.IsBitSet(formatbit::kDeleted), HitHeight(*f)});
        }
        return shapes;
    }
    // Uses the same filter as Shapes, so that both agree on the index. The counter comes last in
    // the condition and moves on for planes and circles alone: with plane, bore, ball and index 1,
    // the plane is compared as 0 and the bore as 1, which matches. Returns 0 when the index is
    // past the last shape.
    std::int32_t NumberOfShape(std::size_t index) const
    {
        std::size_t seen = 0;
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && (f->m_kind == Kind::Plane || f->m_kind == Kind::Circle) && seen++ == index)
                return f->m_featureNumber;
        }
        return 0;
    }

    // Waits until the run is really ready for hits: it asks for a feature of this kind, a
    // measuring command is active, no hit has been counted yet and the machine stands still.
    // Touching earlier could give a hit to the feature before. The result is false when that state
    // is not reached, so callers must check it.
    bool WaitForRunFeature(std::int16_t kind)
    {
        return PumpUntil([&] {
            return TheRun().Feature() && TheRun().Feature()->m_kind == kind && m_frame->m_machine->Session().Command() != 0 &&
                   m_frame->m_machine->Session().HitCount() == 0 && m_machine->IsSettled();
        });
    }

    // Both are set in SetUp and not deleted here.
    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

} // namespace

TEST_F(EditingEndToEndTest, TheRunMeasuresTheEditedProgram)
{
    // Taught: the top plane, the bore at z 1.5 and the ball.
    PressMeasureKey('B', 2); // -Z
    TouchTopPlane();
    EndWaitingCommand();
    PressMeasureKey('Z', 2); // ID
    TouchBore(1.5);
    EndWaitingCommand();
    PressMeasureKey('Z', 6); // OD
    TouchBall();
    // The ball counts as a circle here, since OD was measured round its equator.
    ASSERT_EQ(Shapes(m_frame->m_store.Program()->m_featureList).size(), 3u) << m_frame->GetStatusText();

    // A second bore circle, lower down, inserted after the plane.
    EditWithNumbers(cmd::kInsertFeatures, {NumberOfShape(0)});
    ASSERT_TRUE(m_frame->m_store.IsInserting());
    PressMeasureKey('Z', 2);
    TouchBore(1.0);
    std::vector<Shape> shapes = Shapes(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[1].kind, Kind::Circle);
    EXPECT_NEAR(shapes[1].z, 1.0, 0.01) << "inserted between the plane and the first bore";
    EXPECT_NEAR(shapes[2].z, 1.5, 0.01);

    // The first bore deleted, the ball undone, the new bore moved after the deleted one.
    EditWithNumbers(cmd::kUndeleteFeature, {NumberOfShape(2)});
    // Undo takes away the last feature of the program, which is the ball, and not the deletion
    // made just before.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kUndo));
    AfxPumpMessages();
    // The first number is the feature to move, the second the one it goes behind. Both are looked
    // up before the command starts, while the indices still describe the old order.
    EditWithNumbers(cmd::kMoveFeature, {NumberOfShape(1), NumberOfShape(2)});
    shapes = Shapes(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(shapes.size(), 3u) << "the ball is gone";
    EXPECT_TRUE(shapes[1].deleted);
    EXPECT_NEAR(shapes[1].z, 1.5, 0.01);
    EXPECT_FALSE(shapes[2].deleted);
    EXPECT_NEAR(shapes[2].z, 1.0, 0.01);
    // Kept to check that loading also restores the number counter, which the ball had already
    // moved past the highest number still in the list.
    const std::int32_t lastNumber = m_frame->m_store.LastFeatureNumber();

    // Saved, opened again: the file holds the edited program.
    const std::string path = m_dir + "/parts/edited.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // NewProgram opens the program head dialog, so its answer is queued first. Emptying the
    // program before loading makes sure that the shapes checked next come from the file.
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    shapes = Shapes(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_TRUE(shapes[1].deleted);
    EXPECT_NEAR(shapes[2].z, 1.0, 0.01);
    EXPECT_EQ(m_frame->m_store.LastFeatureNumber(), lastNumber);

    // Run by hand: the plane, then the lower bore; the deleted one is passed over.
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(WaitForRunFeature(Kind::Plane)) << m_frame->GetStatusText();
    TouchTopPlane();
    ASSERT_TRUE(WaitForRunFeature(Kind::Circle)) << m_frame->GetStatusText();
    // No hit has been taken for this circle yet, so the height comes from the hits stored when it
    // was taught. A value of 1.5 would mean that the run asks for the deleted bore.
    EXPECT_NEAR(HitHeight(*TheRun().Feature()), 1.0, 0.01) << "the run asks for the moved bore";
    TouchBore(1.0);
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    // A run that was broken off would also stop running; the phase tells that it got to its end.
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);

    // The run has built the list again from its own measurements, so these values are new. The
    // tolerance of 6 * 0.0001 = 0.0006 is much tighter than the 0.01 used above, which only had to
    // tell 1.0 from 1.5.
    shapes = Shapes(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_NEAR(shapes[0].z, 2.0, 6 * kEditingNoise) << "the top face";
    EXPECT_TRUE(shapes[1].deleted) << "the deleted bore is carried over, not measured";
    EXPECT_FALSE(shapes[2].deleted);
    EXPECT_NEAR(shapes[2].z, 1.0, 6 * kEditingNoise) << "the lower bore, measured in this run";
}

// A feature's position is stored in the part system that was current when it was measured. Moving
// it ahead of the step that set up this system would change what its numbers mean, so the move
// must be refused and leave the order, the numbers and the modified flag as they were.
TEST_F(EditingEndToEndTest, ABoreIsNotMovedAheadOfThePartSystemItWasMeasuredIn)
{
    // Taught: the top plane in the machine system, then the origin moved to (10, 10) and
    // the bore measured in that part system.
    PressMeasureKey('B', 2); // -Z
    TouchTopPlane();
    EndWaitingCommand();
    m_script.OnDialog(CPcsTranslate::IDD, [](CDialogScript& d) {
        d.Type(CPcsTranslate::kX, "10");
        d.Type(CPcsTranslate::kY, "10");
        d.Type(CPcsTranslate::kZ, "");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kTranslatePcs));
    AfxPumpMessages();
    PressMeasureKey('Z', 2); // ID
    TouchBore(1.5);
    EndWaitingCommand();
    const CObList* list = m_frame->m_store.Program()->m_featureList;
    const ent_tp* plane = nullptr;
    const ent_tp* step = nullptr;
    const ent_tp* bore = nullptr;
    // Each pointer ends on the last record of its kind. That matters for the steps, because the
    // report header adds some of its own ahead of the translation.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
        if (f->m_kind == Kind::Plane)
            plane = f;
        else if (f->m_kind == Kind::Circle)
            bore = f;
        else if (f->m_kind == Kind::ProgramStep)
            step = f; // the last step: the translation's
    }
    ASSERT_TRUE(plane && step && bore);
    ASSERT_STREQ(step->m_geometry.step.text, "PCS 1 Established");
    const std::int32_t boreNumber = bore->m_featureNumber;
    // The bore's centre at (9.5, 12) less the new origin (10, 10) gives (-0.5, 2).
    EXPECT_NEAR(bore->m_location[0], -0.5, 0.01) << "taught in the part system";
    EXPECT_NEAR(bore->m_location[1], 2.0, 0.01);

    // Moved ahead of the translation it was measured after: refused, naming the step.
    m_frame->m_store.Program()->m_modified = 0;
    for (int number : {boreNumber, plane->m_featureNumber})
        m_script.OnDialog(CDataEntry::IDD, [number](CDialogScript& d) {
            d.Type(CDataEntry::kEntry, std::to_string(number));
            d.Click(IDOK);
        });
    // The refusal appears after both numbers have been entered, so its answer is queued behind
    // theirs.
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMoveFeature));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_script.LastMessage(),
              Format("You can not move feature %d there !!!\nIt would pass step %d \"PCS 1 Established\", which "
                     "changes the part coordinate system: a run would measure and report it in another system than "
                     "the one it was taught in.",
                     boreNumber, step->m_featureNumber));
    // Comparing pointers shows that the very same records are still in place, which a comparison
    // of kinds or positions would not.
    std::vector<const ent_tp*> order; // after the report header's steps
    for (POSITION pos = list->GetHeadPosition(); pos;)
        if (const auto* f = static_cast<const ent_tp*>(list->GetNext(pos)); f == plane || f == step || f == bore)
            order.push_back(f);
    EXPECT_EQ(order, (std::vector<const ent_tp*>{plane, step, bore})) << "the program keeps its order";
    EXPECT_EQ(bore->m_featureNumber, boreNumber);
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 0);
    EXPECT_NEAR(bore->m_location[0], -0.5, 0.01);
}

// A recalled point has no hits of its own. The run must therefore work it out again from the bore
// it has just measured, using the choice stored in the record, and must do so without a dialog or
// a touch.
TEST_F(EditingEndToEndTest, ARecalledCircleCentreIsRecalledAgainByTheRun)
{
    PressMeasureKey('B', 2); // -Z
    TouchTopPlane();
    EndWaitingCommand();
    PressMeasureKey('Z', 2); // ID
    TouchBore(1.5);
    EndWaitingCommand();
    // Index 0 is the plane and index 1 the bore; a result of 0 would mean that the bore was not
    // recorded.
    const std::int32_t bore = NumberOfShape(1);
    ASSERT_GT(bore, 0);
    // The circle's centre as stored: an XY circle keeps it in its plane.
    const double centreZ = m_frame->GetFeatureByNumber(bore)->m_geometry.circle.centre[2];

    // Construct > Recall Feature: the bore, as its centre in 3-D.
    m_script.OnDialog(CFeatRecall::IDD, [bore](CDialogScript& d) {
        d.Type(CFeatRecall::kNumber, std::to_string(bore));
        d.Click(CFeatRecall::kChoices[3]);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRecallFeature));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRecallFeature));
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    const auto* recalled = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    ASSERT_EQ(recalled->m_kind, Kind::Point);
    EXPECT_EQ(recalled->m_creationCode, 'R');
    // The plane code holds the choice made in the dialog. It has to survive saving and loading, as
    // the run has nothing else to tell it which point of the circle was wanted.
    EXPECT_EQ(recalled->m_planeCode, '5');
    EXPECT_NEAR(recalled->m_location[0], 9.5, 0.001);
    EXPECT_NEAR(recalled->m_location[1], 12.0, 0.001);
    EXPECT_NEAR(recalled->m_location[2], centreZ, 0.001);

    const std::string path = m_dir + "/parts/recalled.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));

    // The run measures the plane and the bore, then recalls the bore's centre itself.
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(WaitForRunFeature(Kind::Plane)) << m_frame->GetStatusText();
    TouchTopPlane();
    ASSERT_TRUE(WaitForRunFeature(Kind::Circle)) << m_frame->GetStatusText();
    TouchBore(1.5);
    // No touches follow the bore: the recall takes none, so the run has to finish by itself.
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    // Read from the list again, since the earlier pointer belongs to the program that was
    // replaced.
    const auto* again = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    ASSERT_EQ(again->m_kind, Kind::Point);
    EXPECT_EQ(again->m_creationCode, 'R');
    EXPECT_EQ(again->m_planeCode, '5') << "the stored choice, without asking";
    EXPECT_NEAR(again->m_location[0], 9.5, 0.001);
    EXPECT_NEAR(again->m_location[2], centreZ, 0.001);
}

// Flatness is worked out from the hits of a plane, and a recalled plane has none. The first half
// checks that the wizard explains this and adds nothing. The second half selects the measured
// plane, which has its hits, and expects one new result.
TEST_F(EditingEndToEndTest, FlatnessOfARecalledPlaneSaysWhyAndTheSelectedPlaneIsToleranced)
{
    PressMeasureKey('B', 2); // -Z
    TouchTopPlane();
    EndWaitingCommand();
    const std::int32_t measured = NumberOfShape(0);
    ASSERT_GT(measured, 0);
    const ent_tp* top = m_frame->GetFeatureByNumber(measured);
    ASSERT_NE(top, nullptr);
    ASSERT_GT(top->m_hitList->GetCount(), 0);

    // Construct > Recall Feature: the top plane again.
    m_script.OnDialog(CFeatRecall::IDD, [measured](CDialogScript& d) {
        d.Type(CFeatRecall::kNumber, std::to_string(measured));
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRecallFeature));
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    const auto* recalled = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    ASSERT_EQ(recalled->m_kind, Kind::Plane);
    ASSERT_EQ(recalled->m_creationCode, 'R');
    const int records = m_frame->m_store.Program()->m_featureList->GetCount();
    // The characteristics count from 1 and their controls from kFirstCharacteristic, hence the
    // minus one.
    const UINT flatness = vordel::kFirstCharacteristic + static_cast<UINT>(gdt::kFlatness - 1);

    // t on the recalled plane: Flatness is refused with the reason, and the wizard stays open.
    std::string first;
    bool stayedOpen = false;
    // The lambda works on the test's own variables, which is fine because the dialog runs while
    // messages are pumped below. Whether the wizard is open must be read between Finish and
    // Cancel, since Cancel closes it in either case.
    m_script.OnDialog([&](CDialogScript& d) {
        first = d.Text(vordel::kFeatureLabel);
        d.Click(flatness);
        d.Click(ID_WIZFINISH);
        stayedOpen = d.IsOpen();
        d.Click(IDCANCEL);
    });
    CScriptedDriver::TypeCharIn(*m_frame, 't');
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    // With nothing selected, the wizard opens on the last feature, which is the recalled plane.
    EXPECT_EQ(first, "Feature " + std::to_string(recalled->m_featureNumber));
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(m_script.LastMessage().find("Flatness"), std::string::npos) << m_script.LastMessage();
    EXPECT_NE(m_script.LastMessage().find("no hits"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), records) << "nothing added";

    // The measured plane selected in the results list: t opens on it and Flatness is added.
    m_frame->m_resultsView->m_pickNames = {top->GetId() * 10000};
    m_script.OnDialog([&](CDialogScript& d) {
        first = d.Text(vordel::kFeatureLabel);
        EXPECT_TRUE(d.IsEnabled(flatness));
        d.Click(flatness);
        d.Click(ID_WIZFINISH);
    });
    CScriptedDriver::TypeCharIn(*m_frame, 't');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(first, "Feature " + std::to_string(measured));
    ASSERT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), records + 1);
    const auto* result = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(result->m_kind, Kind::ProgramStep);
    // The result step carries the flatness in the first location value. With noise of 0.0001 on
    // the hits, up to 0.0004 is accepted for a flat face.
    EXPECT_NEAR(result->m_location[0], 0.0, 4 * kEditingNoise) << "the flatness of the top face";
}

// Jumping back during a run must undo what the run has measured from that feature on, or the plane
// would be in the program twice. The test goes back to the plane while the run waits for the bore,
// then finishes and counts the shapes.
TEST_F(EditingEndToEndTest, AManualRunRestartsFromAFeatureChosenInTheJumpDialog)
{
    PressMeasureKey('B', 2); // -Z
    TouchTopPlane();
    EndWaitingCommand();
    PressMeasureKey('Z', 2); // ID
    TouchBore(1.5);
    EndWaitingCommand();
    ASSERT_EQ(Shapes(m_frame->m_store.Program()->m_featureList).size(), 2u);

    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(WaitForRunFeature(Kind::Plane)) << m_frame->GetStatusText();
    TouchTopPlane();
    ASSERT_TRUE(WaitForRunFeature(Kind::Circle)) << m_frame->GetStatusText();
    ASSERT_EQ(Shapes(m_frame->m_store.Program()->m_featureList).size(), 1u) << "the plane is measured again";

    // Ctrl+G while the run waits for the bore: the operator goes back to the plane.
    std::uint32_t planeId = 0;
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::Plane)
            planeId = f->GetId();
    }
    ASSERT_NE(planeId, 0u);
    m_script.OnDialog(CFeatureSelection::IDD, [planeId](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CFeatureSelection::kDistance)) << "jump mode";
        CFeatureSortListCtrl& list = static_cast<CFeatureSelection&>(d.Window()).List();
        // The row is found by id and not by position, because the list can be sorted.
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemData(i) == planeId)
                list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        d.Click(IDOK);
    });
    CScriptedDriver::PressKeyIn(*m_frame, 'G', false, true);
    // Zero remaining shows that the jump dialog has opened and been answered; only then does it
    // make sense to wait for the plane.
    ASSERT_TRUE(PumpUntil([this] { return m_script.Remaining() == 0; }));
    ASSERT_TRUE(WaitForRunFeature(Kind::Plane)) << "the run asks for the plane again";
    EXPECT_TRUE(Shapes(m_frame->m_store.Program()->m_featureList).empty()) << "the plane measured in this run is undone";
    TouchTopPlane();
    ASSERT_TRUE(WaitForRunFeature(Kind::Circle)) << m_frame->GetStatusText();
    // Queued this late because answers are used in order and the jump dialog had to come first.
    // With this one already waiting, the check for zero remaining above would not be met either.
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    TouchBore(1.5);
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    const std::vector<Shape> shapes = Shapes(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(shapes.size(), 2u) << "each feature once";
    EXPECT_EQ(shapes[0].kind, Kind::Plane);
    EXPECT_NEAR(shapes[1].z, 1.5, 0.01);
}

// Builds the cone directly instead of measuring it, so that the apex is known exactly. The radius
// grows by 0.5 over a height of 2, or 0.25 per unit, and so reaches 0 at 0.5 / 0.25 = 2 below the
// first axis point: z = -2.
TEST_F(EditingEndToEndTest, AConeRecalledAtItsApexReachesTheRealTimeRecordWithEveryTaggedCoordinate)
{
    // A cone as measured: radius 0.5 at (3, 4, 0) growing to 1.0 at (3, 4, 2), so its apex
    // lies at (3, 4, -2).
    FeatureStore& store = m_frame->m_store;
    auto* cone = new ent_tp;
    cone->m_kind = Kind::Cone;
    cone->m_creationCode = 'M';
    cone->m_planeCode = '2';
    ConeGeometry& g = cone->m_geometry.cone;
    const double p1[3] = {3.0, 4.0, 0.0};
    const double p2[3] = {3.0, 4.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        g.axisPoint1[i] = p1[i];
        g.axisPoint2[i] = p2[i];
        // The cone's own location is put at z 0, away from the apex, so a record that used it by
        // mistake would fail the check for -2.
        cone->m_location[i] = p1[i];
    }
    g.radius1 = 0.5;
    g.radius2 = 1.0;
    g.sizeMode = '6';
    // Half the angle has the tangent 0.25, the growth of the radius per unit of height; the full
    // angle is about 28.07 degrees.
    g.includedAngle = 2.0 * std::atan(0.25) * 180.0 / std::numbers::pi;
    // The number and the id are set before the cone joins the program, as the recall dialog finds
    // it by its number.
    cone->m_featureNumber = store.TakeNextFeatureNumber();
    store.AssignFeatureId(*cone);
    store.AddFeature(cone);
    const int number = cone->m_featureNumber;

    // Construct > Recall Feature: the cone, at its apex (3D).
    m_script.OnDialog(CFeatRecall::IDD, [number](CDialogScript& d) {
        d.Type(CFeatRecall::kNumber, std::to_string(number));
        d.Click(CFeatRecall::kChoices[3]);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRecallFeature));
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    auto* apex = static_cast<ent_tp*>(store.Program()->m_featureList->GetTail());
    ASSERT_EQ(apex->m_kind, Kind::Cone);
    ASSERT_EQ(apex->m_creationCode, 'R');
    // Its X, Y and Z tagged for SPC, as the Feature Tags rows of an apex set them.
    apex->m_spcFlags = testsupport::StoredWord<SPCflags>((1u << 0) | (1u << 1) | (1u << 2));

    const std::string spcFolder = m_dir + "/spc";
    std::filesystem::create_directories(spcFolder);
    // Folder and switch are stored in the profile before the outputs are written, so that the
    // record is turned on and goes to the test's own folder.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", spcFolder + "/"));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "SPC RealTime Record", 1));
    m_frame->m_files->m_programPath = m_dir + "/parts/apex.PDX";
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_frame->m_files->m_titlePath = m_frame->m_files->m_programPath;

    // What the end of a run writes.
    m_frame->m_run->host.WriteRunOutputs("apex");
    ASSERT_TRUE(std::filesystem::exists(spcFolder + "/apex.RTS")) << "the record holds no item";
    const std::vector<std::uint8_t> bytes = ReadFileBytes(spcFolder + "/apex.RTS");
    const std::string record(bytes.begin(), bytes.end());
    const int precision = g_globalData.Display().Precision();
    for (const auto& [name, value] : {std::pair{"X", 3.0}, {"Y", 4.0}, {"Z", -2.0}}) {
        SCOPED_TRACE(name);
        // The feature number stands directly before "3D", so feature 2 with 4 decimals gives
        // "23D_CONE_X" and 3.0000, with a tab before each. The decimals must follow the display
        // setting, or the text would not match.
        const std::string item = Format("\t\"%d3D_CONE_%s\"\t%.*lf", apex->m_featureNumber, name, precision, value);
        EXPECT_NE(record.find(item), std::string::npos) << record;
    }
}
