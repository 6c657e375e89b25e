// CAD alignment against a measured part: the block stands turned and shifted on the
// simulated machine; the operator sets its part system up 3-2-1, then CAD Orient, Align
// and Origin on the model's faces. The model, drawn in its own frame, must then lie where
// the block stands.
#include "cad/cad_align_selector.h"
#include "cad/cad_commands.h"
#include "cad/cad_entities.h"
#include "cad/cad_test_support.h"
#include "controls/number_pad.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "geometry/coordsys/pcs_commands.h"
#include "kernel/topology_solver.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/measure/measure_commands.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/pcs_link.h"
#include "shell/program_compute_hooks.h"
#include "shell/placed_block_test_fixture.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The part file's block (x 8..14, y 10..14, z 0..2, bore of radius 0.5 at (9.5, 12)) as
// its CAD model, drawn from its own corner.
std::string WriteModel(const std::string& folder)
{
    std::unique_ptr<IwBrep> block, bore;
    EXPECT_EQ(IwBrep::CreateBlock({0, 0, 0}, {6, 4, 2}, block), IW_SUCCESS);
    IwAxis2Placement axis;
    EXPECT_EQ(axis.SetCanonical({1.5, 2, -1}, {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 0.5, 4, bore), IW_SUCCESS);
    EXPECT_EQ(block->Subtract(*bore), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    const std::string path = folder + "/block.igs";
    EXPECT_EQ(writer.Write(path), IW_SUCCESS);
    return path;
}

class CadAlignmentEndToEndTest : public testsupport::PlacedBlockTest {
protected:
    CadAlignmentEndToEndTest() : PlacedBlockTest("cad-321", -17.0, {-0.6, 0.35, 0.0}) {}

    // The model's plane face whose outward normal lies nearest the PCS axis (sign -1 for
    // its negative direction).
    std::uint32_t PlaneFacingPcs(int axis, double sign) const
    {
        const double* row = Pcs().CurrentEntry().m_axes[axis];
        const IwVector3d normal = IwVector3d(row[0], row[1], row[2]) * sign;
        const IwBrep* model = m_cad.GetModel();
        std::uint32_t best = 0;
        double bestDot = 0.5;
        for (int i = 0; i < model->GetFaceCount(); ++i) {
            IwCanonicalSurface s;
            if (model->GetFaceCanonical(i, s) == IW_SUCCESS && s.kind == IwSurfaceKind::Plane &&
                s.placement.GetZAxis().Dot(normal) > bestDot) {
                bestDot = s.placement.GetZAxis().Dot(normal);
                best = cadpick::kFaceFirst + static_cast<std::uint32_t>(i);
            }
        }
        EXPECT_NE(best, 0u) << "no plane faces that way";
        return best;
    }

    double DistanceToModel(Vec3 p) const
    {
        std::vector<IwSolution> solutions;
        EXPECT_EQ(IwTopologySolver::BrepPointSolve(*m_cad.GetModel(), IwVector3d(p.x, p.y, p.z), IW_SO_MINIMIZE,
                                                   IW_SR_ALL, 1e-9, 1e20, nullptr, solutions),
                  IW_SUCCESS);
        return solutions.empty() ? 1e9 : solutions[0].distance;
    }

    ScriptedCadHost m_cadHost;
    CadCommands m_cad{m_cadHost, m_cadHost.document, m_cadHost.window, m_cadHost.dialogs, m_cadHost.run,
                      m_cadHost.measured, testsupport::MakeTempDir("cad-321-backup")};
};

} // namespace

TEST_F(CadAlignmentEndToEndTest, OrientAlignAndOriginPutTheModelOnTheMeasuredBlock)
{
    // 3-2-1 on the placed block: top face, two points on the front face, one on the left.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    m_frame.m_measure.OnMeasureFeature(cmd::kMeasurePlane);
    for (const Vec3 p : {Vec3{8.5, 10.5, 2}, Vec3{13.5, 10.5, 2}, Vec3{13.5, 13.5, 2}, Vec3{10.5, 13.5, 2}})
        Probe(p, {0, 0, -1});
    m_pcs.OnPcsOrient();
    m_pcs.EstablishOrigin(0);
    MeasurePoint(9, {9, 10, 1}, {0, 1, 0});
    MeasurePoint(9, {13, 10, 1}, {0, 1, 0});
    m_pcs.OnPcsAlign(cmd::kAlign);
    m_pcs.EstablishOrigin(0);
    MeasurePoint(6, {8, 12, 1}, {1, 0, 0});
    m_pcs.EstablishOrigin(0);
    ASSERT_TRUE(Pcs().CurrentEntry().IsComplete());

    m_cadHost.dialogs.m_files = {WriteModel(m_folder)};
    m_cad.OnImportIges();
    ASSERT_TRUE(m_cad.GetStore().HasModel());
    // Drawn from its own corner, the model is nowhere near the block yet.
    EXPECT_GT(DistanceToModel(Placed({14, 14, 0})), 0.5);

    m_cadHost.picks = {PlaneFacingPcs(2, 1)};
    m_cad.OnCommand(cmd::kCadOrient);
    m_cadHost.picks = {PlaneFacingPcs(1, -1)};
    m_script.OnDialog(CCadAlignSelector::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_cad.OnCommand(cmd::kCadAlign);
    for (const auto& [axis, sign] : {std::pair{2, 1.0}, std::pair{1, -1.0}, std::pair{0, -1.0}}) {
        m_cadHost.picks = {PlaneFacingPcs(axis, sign)};
        m_cad.OnCommand(cmd::kCadOrigin);
    }
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(m_script.Remaining(), 0u);

    // The measured PCS is exact to about 1e-9 (simulated hits); the model follows it.
    for (double x : {8.0, 14.0})
        for (double y : {10.0, 14.0})
            for (double z : {0.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                EXPECT_LT(DistanceToModel(Placed({x, y, z})), 1e-6);
            }
    // The bore's wall, where the part file has it.
    EXPECT_LT(DistanceToModel(Placed({10.0, 12, 1})), 1e-6);
    EXPECT_LT(DistanceToModel(Placed({9.5, 11.5, 1.5})), 1e-6);
}
