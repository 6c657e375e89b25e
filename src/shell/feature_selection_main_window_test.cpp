// The Feature Selection dialog and the motion point editor reached as the operator reaches
// them in the running program: the backquote key and the Construct menu, Modify > Edit
// Motion Points, and probe hits of the simulated machine taught into a path.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "editing/edit_point_dialog.h"
#include "editing/feature_selection.h"
#include "editing/motion_point_commands.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/run/dcc_target.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "model/option_bits.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "platform/ui/command_text.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kSelectionTipRadius = 0.0625;
// Turns the plate's millimetres into the inches the machine and the geometry use: 100 mm become
// about 3.937.
constexpr double kSelectionMm = 1.0 / 25.4;

// Starts the frame on the simulator with a ball tip and a plate to probe. The helpers measure
// circles by playing the operator, so the features, their paths and the hit count arise as they do
// in use.
class FeatureSelectionMainWindowTest : public testsupport::MainFrameTest {
protected:
    FeatureSelectionMainWindowTest() : MainFrameTest("selection-window") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        m_machine = ReadyQuickHands("example:plate_with_boss", kSelectionTipRadius, Stylus_tp::kBall);
        ASSERT_NE(m_machine, nullptr);
    }
    // Places the probe at the first point and probes towards the second, both in inches. Each step
    // waits for the machine to come to rest, or the next order would meet one still moving. A
    // failed assertion leaves only this helper, not the calling test.
    void Probe(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// A circle of the plate (mm) probed from inside or outside at height z (mm).
    void MeasureCircle(double cx, double cy, double r, double z, bool inside)
    {
        // Queued before the key press below, which opens the number pad. Key index 1 chooses an
        // inside circle and 5 an outside one.
        m_script.OnDialog(CNumberPad::IDD, [inside](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[inside ? 1 : 5]);
        });
        CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
        AfxPumpMessages();
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
            // Start and target lie on opposite sides of the wall, so the probe must meet it on the
            // way. Inside with r = 5 it goes from 1.5 to 7 mm from the centre; outside with r =
            // 20, from 25 to 17 mm.
            const double from = inside ? 0.3 * r : r + 5;
            const double to = inside ? r + 2 : r - 3;
            Probe((cx + from * dx) * kSelectionMm, (cy + from * dy) * kSelectionMm, z * kSelectionMm, (cx + to * dx) * kSelectionMm, (cy + to * dy) * kSelectionMm,
                  z * kSelectionMm);
        }
        // Ends the measurement, which makes a circle of the four hits.
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
        AfxPumpMessages();
    }
    // Collects the numbered features in list order, so the newest comes last. Records without a
    // positive number, such as the header's, are left out.
    std::vector<const ent_tp*> Features() const
    {
        std::vector<const ent_tp*> out;
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_featureNumber > 0)
                out.push_back(f);
        }
        return out;
    }
    // Searches the frame's command areas for the first of the given type; null if there is none.
    template <class Area>
    Area* FindArea() const
    {
        for (ICommandArea* a : m_frame->CommandAreas())
            if (auto* area = dynamic_cast<Area*>(a))
                return area;
        return nullptr;
    }

    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

TEST_F(FeatureSelectionMainWindowTest, BackquoteOpensTheDialogWhoseDistanceButtonConstructs)
{
    // The boss is probed from outside at a height of 35 mm, the hole from inside at 5 mm. Both
    // centres have y = 300, so they differ along X by 350 - 250 = 100 mm.
    MeasureCircle(250, 300, 20, 35, false);
    MeasureCircle(350, 300, 5, 5, true);
    const std::vector<const ent_tp*> circles = Features();
    ASSERT_EQ(circles.size(), 2u);

    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) {
        auto& list = static_cast<CFeatureSelection&>(d.Window()).List();
        ASSERT_EQ(list.GetItemCount(), 2);
        // The state and the mask are both LVIS_SELECTED, so only the selection bit changes and the
        // second call adds to the first.
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        d.Click(CFeatureSelection::kDistance);
    });
    CScriptedDriver::TypeCharIn(*m_frame, '`');
    AfxPumpMessages();
    // The streamed text is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();

    const std::vector<const ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 3u);
    const ent_tp& distance = *features[2];
    ASSERT_EQ(distance.m_kind, Kind::Distance);
    const CDataArray& refs = CDataArray::OrEmpty(distance.m_attributes);
    // The references count from 1, and -1 is returned for a missing one, which matches no circle's
    // id.
    const std::vector<double> operands = {refs.GetNthScalar(attr::kReferencedFeature, 1, -1),
                                          refs.GetNthScalar(attr::kReferencedFeature, 2, -1)};
    // The order matters: the circle measured last is the first operand. The sign of the vector
    // follows from it, which is why the distance below is compared by absolute value.
    EXPECT_EQ(operands, (std::vector<double>{static_cast<double>(circles[1]->GetId()),
                                             static_cast<double>(circles[0]->GetId())}));
    // The centres lie 100 mm apart along X.
    EXPECT_NEAR(std::abs(distance.m_geometry.distance.vector[0]), 100 * kSelectionMm, 1e-4);
    EXPECT_TRUE(m_frame->m_selectedIds.empty()) << "the construction used up the selection";

    // The Construct menu reaches the same dialog.
    m_script.OnDialog(CFeatureSelection::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kViewFeatureSelection));
    AfxPumpMessages();
}

// Goes through a table of machine kind and option. The command must be enabled on a DCC machine or
// with IP generation, and the status text must name IP generation exactly when it is disabled.
TEST_F(FeatureSelectionMainWindowTest, EditMotionPointsIsOfferedWhereItCanActAndSaysWhyElsewhere)
{
    struct Case {
        const char* name;
        int dcc;
        bool ipGeneration;
        bool enabled;
    };
    const Case cases[] = {{"DCC machine", 1, false, true},
                          {"manual machine with IP generation", 0, true, true},
                          {"manual machine without IP generation", 0, false, false}};
    MeasureCircle(350, 300, 5, 5, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written in every round, so no case inherits a value from the one
        // before.
        m_frame->m_machine->Motion().SetDccMachine(c.dcc);
        g_optionFlags.SetOption(optionbit::kIpGeneration, c.ipGeneration);
        EXPECT_EQ(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kEditMotionPoints), c.enabled);
        const std::string status = CommandStatusText(cmd::kEditMotionPoints, "Edit Motion &Points...");
        EXPECT_EQ(status.find("IP generation") != std::string::npos, !c.enabled) << status;
    }
    // From the results list's menu on a manual machine with IP generation: the editor opens.
    m_frame->m_machine->Motion().SetDccMachine(0);
    g_optionFlags.SetOption(optionbit::kIpGeneration, true);
    CResultWin* list = m_frame->m_resultsView->m_resultWin;
    ASSERT_NE(list, nullptr);
    // Names the feature directly, as a choice in the list would, so no data entry dialog has to
    // ask for it.
    list->m_chosenFeature = const_cast<ent_tp*>(Features().at(0));
    list->OnEditMotionPoints();
    AfxPumpMessages();
    auto* commands = FindArea<MotionPointCommands>();
    ASSERT_NE(commands, nullptr);
    // The null check comes first: the area exists from the start, while its editor may not.
    ASSERT_TRUE(commands->GetEditor() && commands->GetEditor()->IsOpen());
    // The editor does not block the test, so it has to be closed here, before the frame is torn
    // down.
    commands->GetEditor()->OnCancel();
}

// Replaces a circle's path by probing: the hits must land in the editor's working path and must
// not count as a new measurement. The path starts with one point, so the four at the end can only
// come from the teaching.
TEST_F(FeatureSelectionMainWindowTest, EditMotionPointsTeachesProbeHitsIntoThePath)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    // Set before the teaching, since each touch adds a point at this distance before and after the
    // measured one.
    g_globalData.Motion().SetStandOff(0.2);
    MeasureCircle(350, 300, 5, 5, true);
    ent_tp* circle = const_cast<ent_tp*>(Features().at(0));
    // The path taught with the circle gives way to one of a single interim point.
    if (circle->m_motionPath)
        circle->m_motionPath->DeleteAll();
    else
        circle->m_motionPath = new CPmacArray;
    auto* start = new CPmacPt(CPmacPt::typeInterim);
    start->m_position[0] = 350 * kSelectionMm;
    start->m_position[1] = 300 * kSelectionMm;
    start->m_position[2] = 30 * kSelectionMm;
    circle->m_motionPath->Add(start);
    // Counted after the circle is measured, so its four hits are already included and any later
    // rise would come from the teaching.
    const int hitsBefore = m_frame->m_machine->Session().HitCount();

    m_script.OnDialog(CDataEntry::IDD, [](CDialogScript& d) { d.Click(IDOK); }); // the last feature, 1
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kEditMotionPoints));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kEditMotionPoints));
    AfxPumpMessages();
    auto* commands = FindArea<MotionPointCommands>();
    ASSERT_NE(commands, nullptr);
    CEditPointDialog* editor = commands->GetEditor();
    ASSERT_TRUE(editor && editor->IsOpen());

    // Re-teach the whole path: the operator confirms the entry, then touches the hole's wall.
    editor->OnReTeach();
    ASSERT_NE(editor->GetTarget(), nullptr);
    editor->GetTarget()->OnContinue();
    AfxPumpMessages();
    ASSERT_TRUE(editor->IsTeaching());
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(350 * kSelectionMm, 300 * kSelectionMm, 5 * kSelectionMm));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    m_machine->OperatorSignal(2); // the IP key: an interim point at the hole's centre
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    // The wall is at 350 + 5 = 355 mm, so a target of 358 lies 3 mm behind it and the probe
    // touches on the way.
    ASSERT_TRUE(m_machine->OperatorProbeAt(358 * kSelectionMm, 300 * kSelectionMm, 5 * kSelectionMm));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    const CPmacArray& path = editor->WorkingPath();
    // One interim point plus three for the touch makes four. Index 2 is therefore the measured
    // point, near 355 / 25.4 - 0.0625 = 13.914 inches in X.
    ASSERT_EQ(path.GetSize(), 4) << "the interim point, then stand-off, measured, stand-off";
    EXPECT_EQ(static_cast<const CPmacPt*>(path.GetAt(0))->GetType(), CPmacPt::typeInterim);
    EXPECT_EQ(static_cast<const CPmacPt*>(path.GetAt(2))->GetType(), CPmacPt::typeMeasured);
    // The tip's centre stops one tip radius before the wall at 355 mm.
    EXPECT_NEAR(static_cast<const CPmacPt*>(path.GetAt(2))->m_position[0], 355 * kSelectionMm - kSelectionTipRadius, 0.005);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), hitsBefore) << "the hits went to the editor";

    // The taught points are in the editor's working path; accepting hands them to the circle.
    editor->OnOK();
    EXPECT_EQ(circle->m_motionPath->GetSize(), 4);
}
