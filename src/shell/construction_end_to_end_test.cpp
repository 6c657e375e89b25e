// End to end through the real main window: a plane and two circles measured by hand on
// the simulated machine, an intersection and a distance constructed from the Construct
// menu, the program saved and opened again; the constructions come back unchanged and are
// rebuilt from their recorded operands.
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/vec3.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/command_text.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_win.h"
#include "geometry/construct/construction_commands.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kTipRadius = 0.0625;
constexpr double kMm = 1.0 / 25.4;
// The intersection dialog's third candidate button (the midpoint).
constexpr UINT kMidpointButton = 5002;

class ConstructionEndToEndTest : public testsupport::MainFrameTest {
protected:
    ConstructionEndToEndTest() : MainFrameTest("construct-e2e") {}

    void Probe(CSimulatedMachine& machine, double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(machine.OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(machine));
        ASSERT_TRUE(machine.OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(machine));
    }
    void PressMeasureKey(CMainFrame& frame, UINT key, int padKey)
    {
        m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
        });
        CScriptedDriver::PressKeyIn(frame, key, false);
        AfxPumpMessages();
    }
    /// A circle of the plate (mm) probed from inside or outside at height z (mm).
    void MeasureCircle(CMainFrame& frame, CSimulatedMachine& machine, double cx, double cy, double r, double z,
                       bool inside)
    {
        PressMeasureKey(frame, 'Z', inside ? 2 : 6);
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
            const double from = inside ? 0.3 * r : r + 5;
            const double to = inside ? r + 2 : r - 3;
            Probe(machine, (cx + from * dx) * kMm, (cy + from * dy) * kMm, z * kMm, (cx + to * dx) * kMm,
                  (cy + to * dy) * kMm, z * kMm);
        }
    }
    static std::vector<const ent_tp*> Features(const CMainFrame& frame)
    {
        std::vector<const ent_tp*> out;
        for (POSITION pos = frame.m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(frame.m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_featureNumber > 0)
                out.push_back(f);
        }
        return out;
    }
    static std::vector<std::string> ResultTexts(const CMainFrame& frame)
    {
        std::vector<std::string> texts;
        const CResultWin* list = frame.m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            texts.push_back(list->GetText(i));
        return texts;
    }
};

} // namespace

TEST_F(ConstructionEndToEndTest, IntersectionAndDistanceFromTheMenuSurviveSaveAndOpen)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = ReadyQuickHands("example:plate_with_boss", kTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);

    // The plate's top face (z = 20 mm), probed from above.
    PressMeasureKey(*frame, 'B', 2);
    for (const auto& [x, y] : {std::pair{320.0, 240.0}, {390.0, 240.0}, {390.0, 360.0}, {320.0, 360.0}})
        Probe(*machine, x * kMm, y * kMm, 25 * kMm, x * kMm, y * kMm, 15 * kMm);
    // The boss (outside diameter 40 at (250, 300)) and the hole (inside diameter 10 at (350, 300)).
    MeasureCircle(*frame, *machine, 250, 300, 20, 35, false);
    // Esc ends the circle command that waits for the next circle's hits.
    CScriptedDriver::PressKeyIn(*frame, VK_ESCAPE);
    AfxPumpMessages();
    MeasureCircle(*frame, *machine, 350, 300, 5, 5, true);
    std::vector<const ent_tp*> measured = Features(*frame);
    ASSERT_EQ(measured.size(), 3u);
    ASSERT_EQ(measured[1]->m_kind, Kind::Circle);
    ASSERT_EQ(measured[2]->m_kind, Kind::Circle);

    // Construct > Intersect: the circles lie apart, so the operator picks the midpoint.
    m_script.OnDialog(136, [](CDialogScript& d) { d.Click(kMidpointButton); });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kIntersect));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kIntersect));
    AfxPumpMessages();
    // Construct > Distance: from the hole to the intersection point, in the XY plane.
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kDistance));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kDistance));
    AfxPumpMessages();
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();

    std::vector<const ent_tp*> features = Features(*frame);
    ASSERT_EQ(features.size(), 5u);
    const ent_tp& point = *features[3];
    const ent_tp& distance = *features[4];
    ASSERT_EQ(point.m_kind, Kind::Point);
    EXPECT_EQ(point.m_constructionChoice, 2);
    // The boss's edge at x = 270 mm and the hole's at 345 mm: midpoint 307.5 mm.
    EXPECT_NEAR(point.m_geometry.point.position[0], 307.5 * kMm, 1e-5);
    EXPECT_NEAR(point.m_geometry.point.position[1], 300 * kMm, 1e-5);
    ASSERT_EQ(distance.m_kind, Kind::Distance);
    EXPECT_EQ(distance.m_planeCode, 'A');
    EXPECT_NEAR(distance.m_geometry.distance.vector[0], (350 - 307.5) * kMm, 1e-5);
    const CDataArray& refs = CDataArray::OrEmpty(distance.m_attributes);
    EXPECT_EQ(refs.GetNthScalar(attr::kReferencedFeature, 1, -1), measured[2]->GetId());
    EXPECT_EQ(refs.GetNthScalar(attr::kReferencedFeature, 2, -1), point.GetId());
    const std::vector<std::string> before = ResultTexts(*frame);
    ASSERT_FALSE(before.empty());
    // Opening the file frees this program's features: keep what is compared afterwards.
    const Vec3 pointBefore = Vec3::FromArray(point.m_geometry.point.position);

    // Save, open again: the same features, the same result lines.
    const std::string path = testsupport::MakeTempDir("construct-e2e-parts") + "/CONSTRUCT.PDX";
    m_script.ChooseFile(path);
    ASSERT_TRUE(frame->m_files->SaveProgram(true));
    ASSERT_TRUE(frame->m_files->LoadProgram(path, true));
    AfxPumpMessages();
    const std::vector<const ent_tp*> reopened = Features(*frame);
    ASSERT_EQ(reopened.size(), 5u);
    EXPECT_EQ(Vec3::FromArray(reopened[3]->m_geometry.point.position), pointBefore);
    EXPECT_EQ(reopened[4]->m_constructionCode, 68);
    EXPECT_EQ(ResultTexts(*frame), before);

    // The distance rebuilds from its recorded operands, asking nothing.
    ConstructionCommands* area = nullptr;
    for (ICommandArea* a : frame->CommandAreas())
        if (auto* c = dynamic_cast<ConstructionCommands*>(a))
            area = c;
    ASSERT_NE(area, nullptr);
    ent_tp stored(*reopened[4]);
    ASSERT_TRUE(area->ReplayFeature(stored));
    const std::vector<const ent_tp*> rebuilt = Features(*frame);
    ASSERT_EQ(rebuilt.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rebuilt[5]->m_geometry.distance.vector[i], stored.m_geometry.distance.vector[i], 1e-12);

    // Once another part system is current, Distance is greyed and the status line says why.
    Pcs().Select(1);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kDistance));
    const std::string why = CommandStatusText(cmd::kDistance, "&Distance");
    EXPECT_NE(why.find("not measured in the current part system"), std::string::npos) << why;
    Pcs().Select(0);
}
