// The targeted point: the positioning dialog, the DCC moves from the stand-off through the
// nominal, the dialog's prompt by measuring state, and the pendant.
#include "vectorpoints/vector_point_commands.h"

#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/services/operator_dialogs.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "model/services/run_progress.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_frame.h"
#include "vectorpoints/vector_point_texts.h"
#include "vectorpoints/vector_pt_drive.h"

#include <array>

namespace {

const char* const kNotUnit = "The IJK values that are entered do not represent a unit vector of 1.00.\nDo you wish to "
                             "continue <Ok>\nor return to re-enter IJK values < Cancel>";

} // namespace

using vectorpoint::Display;
using vectorpoint::kBadIjk;
using vectorpoint::kMeasureText;
using vectorpoint::kVectorPointWord;
using vectorpoint::ToController;
using vectorpoint::ToMachine;

// The dialog object and its window are made separately, since the object can exist without a
// window. Create runs OnInitDialog, which decides whether a saved position was found, so centring
// can only be settled afterwards.
void VectorPointCommands::EnsurePositioning()
{
    if (!m_driveDlg)
        m_driveDlg = std::make_unique<CVectorPtDrive>(*this, m_ctx.dialogs.GetMainWindow());
    if (!m_driveDlg->GetSafeHwnd()) {
        m_driveDlg->Create(CVectorPtDrive::IDD, m_ctx.dialogs.GetMainWindow());
        if (!m_driveDlg->RestoredWindowPos())
            m_driveDlg->CenterWindow();
    }
}

void VectorPointCommands::ClosePositioning()
{
    if (m_driveDlg && m_driveDlg->GetSafeHwnd()) {
        // The position can only be read while the window still exists, so it is saved before the
        // destroy.
        m_driveDlg->SaveWindowPos();
        m_driveDlg->DestroyWindow();
    }
    m_driveDlg.reset();
}

// Sets up one point from PCS values but sends no move; RunTargetedProbe does that. Each failure
// returns before m_target is assigned, so an earlier target survives a refused one.
bool VectorPointCommands::MeasureTargetedPoint(Vec3 surfacePcs, Vec3 normalPcs, bool fromFile)
{
    const double length = Norm(normalPcs);
    // Typed vectors only: a length of 1.005 passes, 1.02 asks the operator first. Zero skips the
    // question because it is refused below, and file vectors are normalised without asking.
    if (!fromFile && length > 0.0 && (length > 1.01 || length < 0.99) &&
        AfxMessageBox(kNotUnit, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        SetHelp(kBadIjk);
        return false;
    }
    const Vec3 n = Unit(normalPcs);
    if (Norm(n) == 0.0) {
        SetHelp(kBadIjk);
        return false;
    }
    const bool dcc = IsDcc();
    Target t;
    t.surface = ToMachine(surfacePcs, true);
    t.normal = Unit(ToMachine(n, false));
    const double standOff = fromFile ? m_fileStandOff : m_defaults.standOff;
    const auto moves = TargetedPointMoves(t.surface, t.normal, g_stylusDb.GetCurrentTipRadius(), standOff, Overtravel());
    if (!moves) {
        SetHelp(kBadIjk);
        return false;
    }
    t.standOff = moves->standOff;
    // A point taken by hand has no drivable stand-off. RunTargetedProbe then refuses it, and the
    // deviation is shown from the tip centre at contact instead.
    t.hasStandOff = dcc;
    m_target = t;
    m_cadNominal.reset();
    m_ctx.host.SetVectorPointNormal(t.normal);

    EnsurePositioning();
    // ShowDeviation does nothing while the dialog is frozen, as ShowTarget and ClearTexts leave
    // it.
    m_driveDlg->m_frozen = false;
    m_driveDlg->m_probeDeviation = m_defaults.probeDev * Display();
    // The dialog gets the PCS normal, not the machine one. This and the session's Begin come
    // before UpdatePrompt, which reads both the approach axis and the command.
    m_driveDlg->SetApproachVector(n);
    m_ctx.session.Begin(dcc ? cmd::kVectorPointTargeted : cmd::kVectorPointTargetedByHand);
    m_ctx.session.SetRequiredHits(1);
    m_ctx.session.Measuring().SetApproach('5');
    UpdatePrompt();
    // Shown before the position call below, which ignores a hidden dialog. The window is not
    // activated, so the keyboard focus stays where it was.
    if (!m_autorun)
        m_driveDlg->ShowWindow(SW_SHOWNOACTIVATE);
    // Where the probe stands now against the target, before the machine reports a move: the
    // position fields stood empty until then.
    OnVectorPointPosition(g_machinePosition);
    m_ctx.session.SetHitsToGo(1);
    m_ctx.status.SetStatusText(LoadString(kMeasureText) + " " + LoadString(kVectorPointWord));
    if (!m_autorun && dcc)
        m_ctx.motion.SetMotionMode(0);
    return true;
}

// Sends the target's moves to the controller. False means nothing was queued: no target, a point
// taken by hand, a machine that cannot drive or is not ready, or moves that cannot be worked out.
bool VectorPointCommands::RunTargetedProbe()
{
    if (!m_target || !m_target->hasStandOff || !m_ctx.motion.CanDrive())
        return false;
    if (!m_ctx.motion.CheckReady())
        return false;
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    // The stored stand-off is a tip-centre position, so the tip radius comes off its distance to
    // the surface: 0.3125 away with a 0.0625 radius gives 0.25. Tip radius and overtravel are read
    // afresh here.
    const auto moves = TargetedPointMoves(m_target->surface, m_target->normal, g_stylusDb.GetCurrentTipRadius(),
                                          Norm(m_target->standOff - m_target->surface) -
                                              g_stylusDb.GetCurrentTipRadius(),
                                          Overtravel());
    if (!moves)
        return false;
    double a[3], e[3];
    ToController(moves->standOff).ToArray(a);
    ToController(moves->end).ToArray(e);
    m_ctx.motion.SetProbeSpeed(g_globalData.Motion().ProbingSpeed());
    m_ctx.motion.SetPointCount(1);
    // The order matters: go to the stand-off, probe towards the end point, then return to the
    // stand-off so the tip leaves the surface the way it came.
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    m_ctx.motion.ProbeAt(e, 0.0);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    return true;
}

// True from the set-up of an automatic DCC point until its first hit is counted.
bool VectorPointCommands::IsDrivingPoint() const
{
    return m_autorun && m_target && m_target->hasStandOff && m_ctx.session.Command() == cmd::kVectorPointTargeted &&
           m_ctx.session.HitCount() == 0;
}

void VectorPointCommands::ResumeAfterDccError()
{
    // The drive error emptied the controller's queue: the point goes again from its
    // stand-off, or the operator is told why it cannot.
    if (!RunTargetedProbe())
        m_ctx.status.SetStatusText("The vector point could not be driven again after the drive error: take it with "
                                   "AutoRun.");
}

// Chooses the text by the session's command. It is called again when the operator picks another
// approach axis, because the by-hand prompt names axes. Other commands clear the prompt.
void VectorPointCommands::UpdatePrompt()
{
    if (!m_driveDlg)
        return;
    std::string prompt;
    switch (m_ctx.session.Command()) {
    case cmd::kVectorPointTargeted: prompt = "Move CMM to Standoff Target Position and Press AutoRun."; break;
    case cmd::kVectorPointTargetedByHand: {
        const std::array<char, 3> l = PromptAxisLetters(m_driveDlg->m_approachAxis);
        prompt = Format("Move CMM to\nTarget Axis %c / %c.\nCapture Point in %c.", l[0], l[1], l[2]);
        break;
    }
    case cmd::kVectorPointCaptureTarget: prompt = "Move CMM to Capture the expected XYZ Target Point."; break;
    case cmd::kVectorPointIpWait: prompt = "Move CMM to a point above the XYZ and press <IP>"; break;
    case cmd::kVectorPointSearch:
        prompt = "Capturing Data Points to Calculate the IJK component for the Vector Point.";
        break;
    default: break;
    }
    m_driveDlg->SetPrompt(prompt);
}

// Gives both points in machine coordinates, without the controller conversion RunTargetedProbe
// applies. On false the arrays are left untouched.
bool VectorPointCommands::TargetedPathPoints(double standOff[3], double nominal[3])
{
    if (!m_target || !m_target->hasStandOff)
        return false;
    m_target->standOff.ToArray(standOff);
    m_target->surface.ToArray(nominal);
    return true;
}

void VectorPointCommands::OnVectorPointPosition(const double point[3])
{
    if (!m_driveDlg || !m_driveDlg->GetSafeHwnd() || !m_driveDlg->IsWindowVisible() || !m_target)
        return;
    const double r = g_stylusDb.GetCurrentTipRadius();
    // By hand the reference is the tip centre at contact: for a surface at Z 2, normal +Z and
    // radius 0.0625 it is Z 2.0625, so a probe at 2.1 is 0.0375 off before display scaling.
    const Vec3 reference = m_target->hasStandOff ? m_target->standOff : m_target->surface + r * m_target->normal;
    m_driveDlg->ShowDeviation((Vec3::FromArray(point) - reference) * Display());
}

// True means the press was used up here. A visible defaults dialog comes before the positioning
// dialog, and its press counts as used even when its fields fail to validate.
bool VectorPointCommands::OnVectorPointPendant()
{
    if (m_ctx.run.Context().IsRunning())
        return false;
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd() && m_defaultsDlg->IsWindowVisible()) {
        if (IsDcc() && (m_defaults.method == VpMethod::kIjkXyz || m_defaults.method == VpMethod::kImportFile))
            RunSelectedMethod();
        else if (m_defaultsDlg->UpdateData(TRUE))
            OnDefaultsOk();
        return true;
    }
    // For a point taken by hand this returns false, so the caller sees the press as unused.
    if (m_driveDlg && m_target)
        return RunTargetedProbe();
    return false;
}
