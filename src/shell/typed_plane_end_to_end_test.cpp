// A typed-in plane under a rotated part coordinate system matches the same face measured
// on the simulated machine: the typed points are taken into machine coordinates before the
// plane computation reads them as hits.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "geometry/nominal/nominal_builder.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/probing/probing_globals.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "shell/construction_link.h"
#include "shell/services/frame_services.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Used for the stylus in the database and for the simulated ball. The two must agree, or the
// radius taken off the hits would not be the one the ball touched with.
constexpr double kPlaneTipRadius = 0.125;

// Joins a simulated machine to a real main frame, so that a probed plane and a typed one end up in
// the same program's feature list and can be compared.
class TypedPlaneEndToEndTest : public testsupport::MainFrameTest {
protected:
    TypedPlaneEndToEndTest() : MainFrameTest("typed-plane-e2e") {}
    void SetUp() override
    {
        g_inspectionDir = testsupport::MakeTempDir("typed-plane-parts");
        ResetProbingGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        g_multipointErrorLimit = 0.01;
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        // The database holds the diameter: 2 * 0.125 = 0.25.
        tip->m_diameter = 2 * kPlaneTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        // The program gets its header record before any feature is added.
        m_frame->m_store.AddFeature(m_frame->m_store.CreateHeaderRecord());
        SSimulatedMachineSettings s;
        s.interfaceType = 1;
        s.tipRadius = kPlaneTipRadius;
        s.startHomed = true;
        s.startPosition = {11, 12, 6};
        s.partFile = "example:block_with_bore";  // top face at z = 2
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        // From here on the simulator's events reach the frame's machine link through the sink.
        m_machine->SetEventSink(&m_sink);
    }
    void TearDown() override
    {
        // The test framework calls TearDown even when SetUp stopped early, so the machine may not
        // exist yet. The sink refers to the frame's machine link and is therefore detached before
        // the base class cleans up.
        if (m_machine)
            m_machine->SetEventSink(nullptr);
        m_frame->m_machine->CloseGenMsgBox();
        ResetProbingGlobals();
        MainFrameTest::TearDown();
    }
    // Takes one hit on the top face at z = 2: the probe is placed at z = 3, clear of the face,
    // then driven towards z = 1.5, below it, so it must touch on the way.
    void Probe(double x, double y)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, 3.0));
        // The simulator moves only as the manual clock runs, so each action is run to its end
        // before the next begins.
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
        ASSERT_TRUE(m_machine->OperatorProbeAt(x, y, 1.5));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    }
    // Returns the plane latest in the feature list, or null if there is none. The list keeps
    // ownership.
    const ent_tp* LastPlane() const
    {
        const ent_tp* plane = nullptr;
        // GetNext returns the current entry and moves pos on. The loop doesn't stop at the first
        // plane, so a later one replaces it.
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Plane)
                plane = f;
        }
        return plane;
    }

    // Clock and sink are declared before m_machine, so they are destroyed after the machine that
    // uses them.
    CManualScheduler m_clock;
    CJostrelEventSink m_sink{*m_frame->m_machine};
    std::unique_ptr<CSimulatedMachine> m_machine;
};

} // namespace

TEST_F(TypedPlaneEndToEndTest, TypedPlaneUnderARotatedPcsMatchesTheMeasuredFace)
{
    // PCS 1: turned 30 degrees about X, origin (10, 10, 0).
    const double c = std::cos(0.5235987755982988);
    // The angle is pi / 6, so c is about 0.866 and s is 0.5.
    const double s = std::sin(0.5235987755982988);
    // The rows have unit length and are perpendicular to each other, so the system turns points
    // without scaling them.
    const double rows[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Pcs().Build(1).m_axes[i][j] = rows[i][j];
    Pcs().Build(1).m_origin[0] = 10;
    Pcs().Build(1).m_origin[1] = 10;
    Pcs().Select(1);

    // The top face measured from above (pad key 2: -Z).
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    m_frame->m_measure.OnMeasureFeature(10056);
    // Four corners of a 3 by 3 square on the face, one more than a plane needs.
    for (const auto& [x, y] : {std::pair{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}})
        Probe(x, y);
    const ent_tp* measured = LastPlane();
    ASSERT_NE(measured, nullptr);

    // The same face typed as three points in PCS 1.
    NominalEntry e;
    e.kind = Kind::Plane;
    // Three of the same corners in machine coordinates. They don't lie on one line, so they fix a
    // plane.
    const double machinePoints[3][3] = {{10.5, 10.5, 2}, {13.5, 10.5, 2}, {13.5, 13.5, 2}};
    // The entry holds what an operator would type, so the corners are expressed in PCS 1 first.
    for (int r = 0; r < 3; ++r)
        MachineToPcs(e.rows[r], machinePoints[r], 1, true);
    CConstructionHost host(*m_frame, m_frame->m_services->dialogs);
    ASSERT_TRUE(BuildNominalFeatures(e, host, m_frame->m_services->document, m_frame->m_services->window,
                                     m_frame->m_services->dialogs, m_frame->m_machine->Session()));
    const ent_tp* typed = LastPlane();
    // Had no plane been added, LastPlane would return the measured one again and the comparison
    // below would pass against itself.
    ASSERT_NE(typed, measured);
    ASSERT_EQ(typed->m_creationCode, 'C');

    // Same plane: parallel normals, and each plane's point lies on the other.
    const double* nm = measured->m_geometry.plane.normal;
    const double* nt = typed->m_geometry.plane.normal;
    const double dot = nm[0] * nt[0] + nm[1] * nt[1] + nm[2] * nt[2];
    // The absolute value accepts normals pointing opposite ways. Typed points used without
    // conversion would tilt the plane by 30 degrees and give about 0.866 instead of 1.
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-9);
    // With the normal along Z, every point of the plane has the same z, so this one coordinate is
    // enough.
    EXPECT_NEAR(typed->m_geometry.plane.point[2], 2.0, 1e-6);
    // The ball's centre stops near 2.125, so reading 2.0 shows that the tip radius was taken off.
    EXPECT_NEAR(measured->m_geometry.plane.point[2], 2.0, 1e-6);
}
