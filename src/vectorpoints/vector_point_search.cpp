// How the normal is found when it is not typed with the target: one touch along a typed
// IJK, the hand-touched plane, the DCC search pattern around a captured target, or the
// picked face of the CAD model.
#include "vectorpoints/vector_point_commands.h"

#include "cad/cad_entities.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "vectorpoints/cad_nominal.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_frame.h"
#include "vectorpoints/vector_point_texts.h"
#include "vectorpoints/vector_pt_drive.h"

#include <array>

namespace {

// String table ids of status line texts, loaded when the CAD inspection or the manual plane
// measurement starts.
constexpr unsigned kCadCommandText = 938;
constexpr unsigned kIjkApproximationText = 264;

} // namespace

using vectorpoint::Display;
using vectorpoint::kBadIjk;
using vectorpoint::kMeasureText;
using vectorpoint::kVectorPointWord;
using vectorpoint::ToController;
using vectorpoint::ToMachine;
using vectorpoint::ToPcs;

// Takes the typed IJK as the normal, so a single touch is enough. The vector is in the part
// system: it is converted to machine coordinates for the host, while the approach code is worked
// out from the part system values.
void VectorPointCommands::StartIjkOnly()
{
    const Vec3 n = Unit(m_defaults.ijk);
    if (Norm(n) == 0.0) {
        SetHelp(kBadIjk);
        return;
    }
    // A target or CAD nominal left from an earlier point must not be attached to this one.
    m_target.reset();
    m_cadNominal.reset();
    // The false marks a direction; positions are converted with true throughout these methods.
    const Vec3 machine = Unit(ToMachine(n, false));
    m_ctx.host.SetVectorPointNormal(machine);
    m_ctx.session.Begin(cmd::kVectorPointKnownNormal);
    m_ctx.session.SetRequiredHits(1);
    m_ctx.session.Measuring().SetApproach(ApproachDirectionKey(n));
    m_ctx.host.CompleteFeature();
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->ShowWindow(SW_HIDE);
}

// Starts the search for an unknown normal. A manual machine goes through
// kVectorPointIjkApproximation, and OnVectorPointPlane takes over once the plane is known. A DCC
// machine waits for the target's touch, unless targetPcs supplies the target, then for the IP key;
// RunSearchPattern and MeasureAfterSearch do the rest.
void VectorPointCommands::StartSearch(std::optional<Vec3> targetPcs)
{
    m_target.reset();
    m_cadNominal.reset();
    m_searchFrame.reset();
    if (!IsDcc()) {
        // A manual machine: touches on the surface for the plane that gives the normal.
        m_ctx.session.Begin(cmd::kVectorPointIjkApproximation);
        m_ctx.session.SetRequiredHits(SearchHitCount(m_defaults.hitCount));
        m_ctx.session.Measuring().BeginNewFeature();
        m_ctx.host.CompleteFeature();
        m_ctx.status.SetStatusText(LoadString(kIjkApproximationText));
        return;
    }
    // This has to come first: m_driveDlg is used without a check from here on.
    EnsurePositioning();
    m_driveDlg->m_probeDeviation = m_defaults.probeDev * Display();
    // MeasureAfterSearch takes a tip radius off a touched target, so a flag left true would shift
    // a typed one.
    m_targetTouched = false;
    // The IJK texts wait for the IP key's direction, the axis texts for the target's touch.
    m_driveDlg->ClearTexts();
    if (targetPcs) {
        // m_searchTarget is held in machine coordinates, whether typed or touched, because
        // RunSearchPattern compares it with the captured machine point.
        m_searchTarget = ToMachine(*targetPcs, true);
        m_driveDlg->ShowTarget(*targetPcs * Display());
        m_ctx.session.Begin(cmd::kVectorPointIpWait);
    } else {
        m_ctx.session.Begin(cmd::kVectorPointCaptureTarget);
    }
    m_ctx.session.SetRequiredHits(1);
    // No direction is known yet, so the code is one that ApproachDirectionKey never returns.
    m_ctx.session.Measuring().SetApproach('5');
    UpdatePrompt();
    m_driveDlg->ShowWindow(SW_SHOWNOACTIVATE);
    m_ctx.status.SetStatusText(m_ctx.session.Command() == cmd::kVectorPointCaptureTarget
                                   ? "Move CMM to Capture the expected XYZ Target Point."
                                   : "Move CMM to a point above the XYZ and press <IP>");
}

// Moves the waiting commands on by one signal, where code 1 is a touch and code 2 the IP key. True
// means the signal was used up here; false leaves it to the caller, as for a CAD touch whose
// nominal has been found.
bool VectorPointCommands::OnVectorPointSignal(int command, int code, const double point[3])
{
    const Vec3 p = Vec3::FromArray(point);
    switch (command) {
    case cmd::kVectorPointCaptureTarget:
        if (code != 1)
            return false;
        // The point is the ball centre, not the surface. It cannot be corrected before the normal
        // is known, so MeasureAfterSearch does that.
        m_searchTarget = p;
        m_targetTouched = true;
        if (m_driveDlg)
            m_driveDlg->ShowTarget(ToPcs(p, true) * Display());
        m_ctx.session.Begin(cmd::kVectorPointIpWait);
        m_ctx.session.SetRequiredHits(1);
        UpdatePrompt();
        m_ctx.status.SetStatusText("Move CMM to a point above the XYZ and press <IP>");
        return true;
    case cmd::kVectorPointIpWait:
        // The result can be ignored: a refused pattern returns before the command changes, so the
        // wait goes on and the operator can press IP again.
        if (code == 2)
            (void)RunSearchPattern(p);
        return true; // a touch here is no vector point
    case cmd::kInspectAgainstCad: {
        if (code != 1)
            return false;
        // The nominal: the picked face's point nearest the ball centre, and its normal.
        const IwBrep* model = GetCadModel();
        const std::vector<std::uint32_t> picks = m_ctx.host.SelectedPickIds();
        // This check must come before picks.front() and before the pick id is turned into a face
        // index by subtracting kFaceFirst.
        if (!model || !IsCadFaceSelected(picks)) {
            AfxMessageBox("Pick one face of the CAD model in the graphic window before taking the point.",
                          MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        const auto nominal = NominalOnCadFace(*model, static_cast<int>(picks.front() - cadpick::kFaceFirst), p);
        if (!nominal) {
            AfxMessageBox("The picked face gives no nominal for this point.", MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        m_target.reset();
        m_cadNominal = ToPcs(nominal->point, true);
        m_ctx.host.SetVectorPointNormal(nominal->normal);
        m_ctx.host.SetCadNominal(*m_cadNominal);
        // The normal and nominal are now set, and returning false lets the touch itself still be
        // handled as a hit.
        return false;
    }
    default:
        return false;
    }
}

// Builds the frame around the captured point and queues the touches of the pattern. Checks that
// can refuse come before any change to the session, so false leaves the command at
// kVectorPointIpWait.
bool VectorPointCommands::RunSearchPattern(Vec3 captured)
{
    // The part system's axes as machine directions; they are made unit length because
    // BuildSearchFrame refuses rows that are off by more than 1e-6.
    std::array<Vec3, 3> saved{Unit(ToMachine({1, 0, 0}, false)), Unit(ToMachine({0, 1, 0}, false)),
                              Unit(ToMachine({0, 0, 1}, false))};
    const SearchFrameResult frame = BuildSearchFrame(captured, m_searchTarget, saved);
    if (!frame.frame) {
        // Refused before any move: the operator captures another point above the target.
        AfxMessageBox(frame.error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_ctx.motion.CanDrive() || !m_ctx.motion.CheckReady())
        return false;
    // Kept until the touches have given a plane: OnVectorPointPlane needs its direction to choose
    // the side of the normal.
    m_searchFrame = frame.frame;
    g_globalData.Motion().SetVectorPointStandOff(frame.frame->distance);
    if (m_driveDlg)
        m_driveDlg->SetApproachVector(ToPcs(frame.frame->direction, false));
    // SearchTouches applies the same rule to the count, so the hits required, the point count and
    // the touches queued agree.
    const int count = SearchHitCount(m_defaults.hitCount);
    m_ctx.session.Begin(cmd::kVectorPointSearch);
    m_ctx.session.SetRequiredHits(count);
    m_ctx.session.Measuring().BeginNewFeature();
    UpdatePrompt();
    m_ctx.host.CompleteFeature();
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    m_ctx.motion.SetProbeSpeed(g_globalData.Motion().ProbingSpeed());
    m_ctx.motion.SetPointCount(count);
    for (const SearchTouch& t : SearchTouches(*frame.frame, count, m_defaults.searchDiameter, Overtravel())) {
        double s[3], e[3];
        ToController(t.start).ToArray(s);
        ToController(t.end).ToArray(e);
        // Each touch goes to its start, probes, and returns to the start, so travel between
        // touches stays in the plane of the captured point, clear of the target by the search
        // distance.
        m_ctx.motion.MoveBlendedTagged(s, 0.0);
        m_ctx.motion.ProbeAt(e, 0.0);
        m_ctx.motion.MoveBlendedTagged(s, 0.0);
    }
    return true;
}

// Takes the normal of the measured plane and starts the step that measures the point itself. True
// means the plane was used here; a zero normal or another command gives false.
bool VectorPointCommands::OnVectorPointPlane(int command, const double normal[3])
{
    Vec3 n = Unit(Vec3::FromArray(normal));
    if (Norm(n) == 0.0)
        return false;
    if (command == cmd::kVectorPointSearch && m_searchFrame) {
        // A plane has two opposite normals, and the one towards the captured point is wanted: with
        // direction (0, 0, 1), a normal of (0, 0, -1) is turned to (0, 0, 1).
        if (Dot(n, m_searchFrame->direction) < 0.0)
            n = -n;
        MeasureAfterSearch(n);
        return true;
    }
    if (command == cmd::kVectorPointIjkApproximation) {
        m_ctx.host.SetVectorPointNormal(n);
        m_ctx.session.SetCommand(cmd::kVectorPointAfterPlane);
        m_ctx.session.SetRequiredHits(1);
        // The approach code belongs to the part system, so the machine normal is converted back
        // first.
        m_ctx.session.Measuring().SetApproach(ApproachDirectionKey(ToPcs(n, false)));
        m_ctx.session.SetHitsToGo(1);
        m_ctx.status.SetStatusText(LoadString(kMeasureText) + " " + LoadString(kVectorPointWord));
        return true;
    }
    return false;
}

// Measures the target point along the normal the search found, as one touch between two stand-off
// moves. The normal must already point away from the surface, since both the radius correction and
// the stand-off follow its sign.
void VectorPointCommands::MeasureAfterSearch(Vec3 normal)
{
    Target t;
    t.surface = m_searchTarget;
    // A target captured by a touch is where the ball's centre stood: the surface lies one
    // tip radius behind it along the normal the search found.
    if (m_targetTouched) {
        // With a tip radius of 0.04 and a normal along +Z, a centre touched at Z 3.04 gives a
        // surface at Z 3.
        t.surface = m_searchTarget - g_stylusDb.GetCurrentTipRadius() * normal;
        if (m_driveDlg)
            m_driveDlg->ShowTarget(ToPcs(t.surface, true) * Display());
    }
    t.normal = normal;
    const auto moves = PointAfterSearchMoves(t.surface, normal, g_stylusDb.GetCurrentTipRadius(), m_defaults.standOff,
                                             Overtravel());
    // Without moves the method stops before m_target, the session or the motion queue is changed.
    if (!moves)
        return;
    t.standOff = moves->standOff;
    t.hasStandOff = true;
    m_target = t;
    // The search is over; without its frame OnVectorPointPlane no longer takes a plane as a search
    // result.
    m_searchFrame.reset();
    m_ctx.host.SetVectorPointNormal(normal);
    if (m_driveDlg)
        m_driveDlg->SetApproachVector(ToPcs(normal, false));
    m_ctx.session.Begin(cmd::kVectorPointAfterSearch);
    m_ctx.session.SetRequiredHits(1);
    double a[3], e[3];
    ToController(moves->standOff).ToArray(a);
    ToController(moves->end).ToArray(e);
    m_ctx.motion.SetPointCount(1);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    m_ctx.motion.ProbeAt(e, 0.0);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
}

// Prepares a touch against the CAD model. The face and its normal are looked up in
// OnVectorPointSignal when the touch arrives, so the operator can still pick the face after this
// call.
void VectorPointCommands::StartCadModel()
{
    if (!GetCadModel()) {
        AfxMessageBox("No CAD model is loaded: import one before inspecting to it.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_target.reset();
    m_ctx.session.Begin(cmd::kInspectAgainstCad);
    m_ctx.session.SetRequiredHits(1);
    // The normal comes from the picked face at the touch, so no direction can be given yet.
    m_ctx.session.Measuring().SetApproach('5');
    m_ctx.session.SetHitsToGo(1);
    m_ctx.status.SetStatusText(LoadString(kCadCommandText));
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->ShowWindow(SW_HIDE);
}
