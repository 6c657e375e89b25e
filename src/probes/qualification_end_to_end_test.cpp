// Qualification on the simulated machine: a 2.998 mm ball qualified on the 1-inch
// reference sphere, a bore then measured with it, and a second, offset tip qualified and
// measuring the same bore. The hits are the simulator's ball centres, noise-free, so the
// tolerances stand for rounding only.
#include "probes/qualification.h"

#include "machine/paths/auto_sphere_moves.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"
#include "geometry/fit/circle_fit.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kMm = 1.0 / 25.4;
constexpr double kSphere[3] = {6.0, 7.0, 3.0};       // reference sphere, diameter 25.4 mm
constexpr double kBore[3] = {14.0, 14.0, 0.0};       // bore axis foot, diameter 1.5 in
constexpr double kBoreDiameter = 1.5;
constexpr double kRounding = 1e-9;                   // inches: double rounding of the fits

// Collects the machine's hits into the measuring session, as the main window does.
class HitCollector : public CJostrelEvents {
public:
    explicit HitCollector(IMeasuringSession& session) : m_session(session) {}
    bool OnJostrelProbeHit(double x, double y, double z, double, short, double, double, double, double) override
    {
        hit_tp hit;
        hit.m_position[0] = x;
        hit.m_position[1] = y;
        hit.m_position[2] = z;
        m_session.AddHit(hit);
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short code, double) override
    {
        ++errors;
        lastError = code;
        return true;
    }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double) override { return true; }
    int errors = 0;
    short lastError = 0;

private:
    IMeasuringSession& m_session;
};

// The motion service's program moves sent straight to the simulated machine.
class SimulatorMotion : public testsupport::FakeMotionService {
public:
    explicit SimulatorMotion(CSimulatedMachine& machine) : m_machine(machine) { canDrive = true; }
    bool BeginProgramMotion() override
    {
        m_machine.ModeDCC();
        return FakeMotionService::BeginProgramMotion();
    }
    void EndProgramMotion() override { m_machine.ModeJOY(); }
    void MoveBlendedTagged(const double p[3], double tag) override { m_machine.MoveToBlended(p[0], p[1], p[2], tag); }
    void ProbeAt(const double p[3], double tag) override { m_machine.ProbeAt(p[0], p[1], p[2], tag); }
    void SetProbeSpeed(double speed) override { m_machine.SetProbeSpeed(speed); }
    void SetPointCount(int points) override { m_machine.SetPointCount(static_cast<short>(points)); }

private:
    CSimulatedMachine& m_machine;
};

class QualificationEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("qualify-e2e"));
        ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Ref Sphere", "1.00000"));
        SSimulatedMachineSettings settings;
        settings.startHomed = true;
        settings.startMotorsOn = true;
        settings.startPosition = {10, 10, 10};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, settings);
        m_machine->SetEventSink(&m_hits);
        m_machine->ModeDCC();
        // The host's probing moves go to the machine, over the part from above.
        m_motion.onProbingMoves = [this](const std::vector<ProbeMove>& moves) { Probe(moves); };
    }
    void TearDown() override
    {
        SetProfileFolder("");
    }

    // The tip on the probe: its ball radius and where its ball sits from the master's.
    // The machine reports the master's position, so the part seems moved by -offset.
    void MountTip(double ballDiameter, const double offset[3])
    {
        // Tips are changed clear of the part.
        m_machine->MoveTo(10, 10, 10, 0.0);
        ASSERT_TRUE(m_clock.RunUntilIdle(6000000));
        m_machine->SetTipRadius(ballDiameter / 2.0);
        const std::string text =
            Format("sphere at %.12f %.12f %.12f radius 0.5\ncylinder at %.12f %.12f %.12f axis 0 0 1 radius %.12f "
                   "length 2 inside\n",
                   kSphere[0] - offset[0], kSphere[1] - offset[1], kSphere[2] - offset[2], kBore[0] - offset[0],
                   kBore[1] - offset[1], kBore[2] - offset[2], kBoreDiameter / 2.0);
        SPartParseResult parsed = CSimulatedPart::Parse(text);
        ASSERT_TRUE(parsed.part) << parsed.error;
        m_machine->SetPart(std::move(*parsed.part));
        for (int i = 0; i < 3; ++i)
            m_offset[i] = offset[i];
    }

    void Probe(const std::vector<ProbeMove>& moves)
    {
        for (const ProbeMove& m : moves) {
            m_machine->MoveTo(m.approach[0], m.approach[1], m.approach[2] + 2.0, 0.0);
            m_machine->MoveTo(m.approach[0], m.approach[1], m.approach[2], 0.0);
            m_machine->ProbeAt(m.target[0], m.target[1], m.target[2], 0.0);
            m_machine->MoveTo(m.approach[0], m.approach[1], m.approach[2], 0.0);
            m_machine->MoveTo(m.approach[0], m.approach[1], m.approach[2] + 2.0, 0.0);
        }
        ASSERT_TRUE(m_clock.RunUntilIdle(6000000));
    }

    // Points about the sphere's (nominal, as the machine sees it) upper half.
    std::vector<ProbeMove> SphereMoves() const
    {
        const double centre[3] = {kSphere[0] - m_offset[0], kSphere[1] - m_offset[1], kSphere[2] - m_offset[2]};
        double above[3] = {centre[0], centre[1], centre[2] + 0.5 + 0.3};
        const double down[3] = {0, 0, -1};
        // The automatic plan from the pole, as the capture page would send it.
        return AutoSpherePlan(0.5, down, above, 4, 0.3);
    }

    // Eight hits around the bore at mid-depth; the circle of the ball centres compensated
    // outward by the tip radius, after the tip offset.
    void MeasureBore(StylusDb& db, double centre[2], double& diameter)
    {
        m_session.Complete();
        std::vector<ProbeMove> moves;
        const double c[3] = {kBore[0] - m_offset[0], kBore[1] - m_offset[1], kBore[2] - m_offset[2] + 1.0};
        for (int k = 0; k < 8; ++k) {
            const double a = 2.0 * std::numbers::pi * k / 8 + 0.1;
            ProbeMove m{};
            m.approach[0] = c[0] + 0.3 * std::cos(a);
            m.approach[1] = c[1] + 0.3 * std::sin(a);
            m.approach[2] = c[2];
            m.target[0] = c[0] + 1.0 * std::cos(a);
            m.target[1] = c[1] + 1.0 * std::sin(a);
            m.target[2] = c[2];
            moves.push_back(m);
        }
        for (const ProbeMove& m : moves) {
            m_machine->MoveTo(c[0], c[1], c[2], 0.0);
            m_machine->MoveTo(m.approach[0], m.approach[1], m.approach[2], 0.0);
            m_machine->ProbeAt(m.target[0], m.target[1], m.target[2], 0.0);
            m_machine->MoveTo(c[0], c[1], c[2], 0.0);
        }
        ASSERT_TRUE(m_clock.RunUntilIdle(6000000));
        ASSERT_EQ(m_session.Hits().size(), 8u);
        std::vector<Vec3> points;
        for (const hit_tp& hit : m_session.Hits()) {
            double p[3];
            db.ApplyTipOffset(hit.m_position, p, db.GetCurrentTipNumber(), false, true);
            points.push_back({p[0], p[1], p[2]});
        }
        CircleFitResult fit;
        ASSERT_EQ(FitCirclePoints(points, fit), FitStatus::Fitted);
        centre[0] = fit.centre[0];
        centre[1] = fit.centre[1];
        diameter = 2.0 * (fit.radius + db.GetCurrentTipRadius());
    }

    // Qualifies a new ball tip on the sphere through the qualification completion.
    Stylus_tp* Qualify(StylusDb& db)
    {
        db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
        Stylus_tp* tip = db.m_qualifyTip;
        m_session.Complete();
        Probe(SphereMoves());
        EXPECT_EQ(m_session.Hits().size(), 13u);
        ProbesContext ctx{db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
        EXPECT_TRUE(CompleteQualification(ctx, 10016, true));
        return tip;
    }

    CManualScheduler m_clock;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    HitCollector m_hits{m_session};
    std::unique_ptr<CSimulatedMachine> m_machine;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    double m_offset[3] = {0, 0, 0};
};

TEST_F(QualificationEndToEndTest, QualifiedBallMeasuresTheBoreAndAnOffsetTipMeasuresTheSame)
{
    StylusDb db;
    const double none[3] = {0, 0, 0};
    MountTip(2.998 * kMm, none);

    Stylus_tp* first = Qualify(db);
    ASSERT_EQ(db.FindTip(1), first);
    EXPECT_NEAR(first->m_diameter, 2.998 * kMm, 1e-6);
    EXPECT_EQ(db.m_masterTip, first) << "the first tip stored becomes the master";
    EXPECT_EQ(db.GetCurrentTipNumber(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(first->m_centre[i], kSphere[i], kRounding);

    double centre1[2];
    double diameter1 = 0.0;
    MeasureBore(db, centre1, diameter1);
    EXPECT_NEAR(diameter1, kBoreDiameter, 1e-6);

    const double offset[3] = {0.4, -0.3, -1.2};
    MountTip(2.0 * kMm, offset);
    Stylus_tp* second = Qualify(db);
    ASSERT_EQ(db.FindTip(2), second);
    EXPECT_NEAR(second->m_diameter, 2.0 * kMm, 1e-6);
    EXPECT_EQ(db.m_masterTip, first);
    db.ComputeTipOffset(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(db.m_tipOffset[i], offset[i], kRounding);

    double centre2[2];
    double diameter2 = 0.0;
    MeasureBore(db, centre2, diameter2);
    EXPECT_NEAR(diameter2, kBoreDiameter, 1e-6);
    EXPECT_NEAR(centre2[0], centre1[0], 1e-6);
    EXPECT_NEAR(centre2[1], centre1[1], 1e-6);
    EXPECT_EQ(m_hits.errors, 0);
}

TEST_F(QualificationEndToEndTest, TipsQualifiedAtTwoHeadAnglesMeasureTheSameBore)
{
    // The same stylus on a motorised head: turned, its ball stands elsewhere from the
    // reference point, and the offset qualified at each orientation brings it back.
    CSimulatedHead head(m_clock);
    m_machine->SetHead(&head);
    StylusDb db;
    const double none[3] = {0, 0, 0};
    MountTip(2.0 * kMm, none);

    struct Orientation {
        double a;
        double b;
    };
    const Orientation orientations[] = {{0.0, 0.0}, {45.0, 90.0}};
    double centres[2][2] = {};
    double diameters[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        m_machine->MoveTo(10, 10, 10, 0.0);
        ASSERT_TRUE(head.MoveHeadTo(orientations[i].a, orientations[i].b));
        ASSERT_TRUE(m_clock.RunUntilIdle(6000000));
        ASSERT_EQ(head.GetAngleA(), orientations[i].a);
        const SSimVector ball = m_machine->ProbeOffset();
        const double offset[3] = {ball.x, ball.y, ball.z};
        for (int k = 0; k < 3; ++k)
            m_offset[k] = offset[k];
        Stylus_tp* tip = Qualify(db);
        ASSERT_NE(tip, nullptr);
        tip->m_angleA = orientations[i].a;
        tip->m_angleB = orientations[i].b;
        db.ComputeTipOffset(tip->m_tipNumber);
        MeasureBore(db, centres[i], diameters[i]);
    }
    EXPECT_GT(std::abs(m_offset[0]) + std::abs(m_offset[1]), 1.0) << "the turned head moved the ball";
    EXPECT_NEAR(diameters[0], kBoreDiameter, 1e-6);
    EXPECT_NEAR(diameters[1], diameters[0], 1e-6);
    EXPECT_NEAR(centres[1][0], centres[0][0], 1e-6);
    EXPECT_NEAR(centres[1][1], centres[0][1], 1e-6);
    EXPECT_EQ(m_hits.errors, 0);
}

} // namespace

TEST_F(QualificationEndToEndTest, AutomaticSphereMovesQualifyTheBallOnTheReferenceSphere)
{
    StylusDb db;
    const double none[3] = {0, 0, 0};
    MountTip(2.998 * kMm, none);
    // The operator's first hit on the pole, probing down: the ball centre a tip radius up.
    const double tip = 2.998 * kMm / 2.0;
    const Vec3 firstHit{kSphere[0], kSphere[1], kSphere[2] + 0.5 + tip};
    CAutoSphereMoves moves;
    ASSERT_TRUE(moves.SetParameters(0.5, {0, 0, -1}, firstHit, 4));
    moves.OffsetStartPoint();
    // The centre estimate is the ball radius short of the sphere's centre: the rings still
    // touch the sphere, as the approach sphere clears it.
    EXPECT_NEAR(moves.GetCentre().z, kSphere[2] + tip, 1e-12);

    db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
    Stylus_tp* qualified = db.m_qualifyTip;
    m_session.Complete();
    SimulatorMotion motion(*m_machine);
    ASSERT_TRUE(moves.Run(motion));
    ASSERT_TRUE(m_clock.RunUntilIdle(6000000));
    EXPECT_EQ(m_hits.errors, 0) << "no missed point, no trip";
    ASSERT_EQ(m_session.Hits().size(), 13u);
    for (const hit_tp& hit : m_session.Hits()) {
        const double d = std::hypot(hit.m_position[0] - kSphere[0], hit.m_position[1] - kSphere[1],
                                    hit.m_position[2] - kSphere[2]);
        EXPECT_NEAR(d, 0.5 + tip, kRounding) << "every hit a ball centre on the sphere";
    }
    ProbesContext ctx{db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
    ASSERT_TRUE(CompleteQualification(ctx, 10016, true));
    EXPECT_NEAR(qualified->m_diameter, 2.998 * kMm, 1e-6);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(qualified->m_centre[i], kSphere[i], kRounding);
}
