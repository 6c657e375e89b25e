// The controller's path codes during a run: rack tip changes, the motorised head turned to
// the active tip, a manual head change, and the path held until the head is there.
#include "machine/run/run_engine.h"

#include "devices/motion_tag.h"
#include "machine/controller/jostrel.h"
#include "machine/rack/scr200_moves.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/size_mode.h"
#include "model/services/main_window_service.h"
#include "model/global_data.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kManualHeadChange = 559;

// The rack reports the requested tip on the probe: the bay it came from is the loaded one,
// kept for the next start.
void RecordRackTipLoaded()
{
    RackTipState& rack = g_globalData.RackTip();
    rack.RequestedTipArrived();
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", rack.LoadedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", rack.RequestedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 1);
}

// The rack reports the probe empty: a new tip parked by the move is now in its bay.
void RecordRackTipUnloaded()
{
    CScr200Moves::RackTipParked();
    g_globalData.RackTip().TipRemoved();
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", 0);
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", g_globalData.RackTip().RequestedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 0);
}

} // namespace

void RunEngine::OnPathCode(int code)
{
    CJostrel* controller = m_motion.GetController();
    std::optional<HeadAngles> turn;
    int turnTip = g_stylusDb.GetCurrentTipNumber();
    switch (code) {
    case PathCode::kNothing:
        break;
    case PathCode::kZeroScannerWindow:
        m_window.PostCommand(cmd::kZeroScanner);
        if (controller)
            controller->ModeJOY();
        break;
    case PathCode::kLaserLineReady:
        m_window.PostCommand(cmd::kCollectScanLine);
        break;
    case PathCode::kManualHeadChange:
        AskManualHeadChange();
        break;
    case PathCode::kLastPoint:
    case PathCode::kHeadToTip:
        turn = TurnHeadToActiveTip(code == PathCode::kLastPoint);
        break;
    case PathCode::kRackTipLoaded:
        RecordRackTipLoaded();
        // A run waiting for the rack to load the tip goes on.
        if (m_context.IsProceeding() && m_context.m_feature && m_context.m_feature->m_kind == Kind::StylusChange &&
            m_context.m_feature->m_subtype == subtype::kTipChange && m_tipChangeWait) {
            m_tipChangeWait = false;
            AdvanceAfterFeature();
        }
        break;
    case PathCode::kRackTipUnloaded:
        RecordRackTipUnloaded();
        break;
    case PathCode::kNoAction:
        if (PathSender::IsMotorisedHead()) {
            turn = HeadAngles{GetProfileDouble("SCR200", "PH9 Home A", 0.0), GetProfileDouble("SCR200", "PH9 Home B", 0.0)};
            m_motion.MoveHeadTo(turn->a, turn->b);
        } else if (g_stylusDb.FindTip(-1)) {
            ActivateTipForPath(-1);
        }
        break;
    default:
        turn = ChangeToTip(code, controller);
        turnTip = code;
        break;
    }
    if (!controller)
        return;
    // The head indexes in its own time: measured on the way, every touch would be wrong.
    if (turn)
        ContinuePathWhenHeadAt(*turn, turnTip);
    else
        controller->ContinuePath();
}

void RunEngine::ContinuePathWhenHeadAt(const HeadAngles& angles, int tip)
{
    m_headWait = std::make_shared<int>(0);
    const std::weak_ptr<int> wait = m_headWait;
    m_motion.WhenHeadAt(angles.a, angles.b, [this, wait, angles, tip](bool arrived) {
        if (!wait.lock())
            return; // the run stopped meanwhile
        m_headWait.reset();
        if (arrived) {
            if (CJostrel* controller = m_motion.GetController())
                controller->ContinuePath();
            return;
        }
        const std::string what = RunFeatureName() + Format(" cannot be measured: the probe head did not turn to "
                                                           "A %.1f, B %.1f for tip %d. The run stops.",
                                                           angles.a, angles.b, tip);
        AfxMessageBox(what, MB_OK | MB_ICONEXCLAMATION);
        AbortRun(what);
    });
}

std::string RunEngine::RunFeatureName() const
{
    const ent_tp* feature = m_context.m_feature;
    if (!feature)
        return "The next feature";
    const FeatureKindInfo* kind = FindFeatureKind(feature->m_kind);
    const std::string name = !feature->m_label.empty() ? feature->m_label
                             : kind && kind->name      ? std::string(kind->name)
                                                       : std::string("feature");
    return Format("Feature %d (%s)", feature->m_featureNumber, name.c_str());
}

void RunEngine::ActivateTipForPath(int tip)
{
    m_pathTipActivation = true;
    m_host.ActivateTip(tip);
    m_pathTipActivation = false;
}

void RunEngine::AskManualHeadChange()
{
    // The sender put the tip to change to in m_state.stylusChangeTip.
    const int tip = m_state.stylusChangeTip;
    const Stylus_tp* stylus = g_stylusDb.FindTip(tip);
    const std::string description = stylus ? Format("%.4f", stylus->m_diameter) : std::string("?");
    AfxMessageBox(Format(LoadString(kManualHeadChange).c_str(), tip, description.c_str()), MB_ICONEXCLAMATION);
    if (stylus)
        ActivateTipForPath(tip);
    m_window.RedrawMainWindow();
}

std::optional<RunEngine::HeadAngles> RunEngine::TurnHeadToActiveTip(bool lastPoint)
{
    const Stylus_tp* active = g_stylusDb.GetCurrentTip();
    if (!PathSender::IsMotorisedHead() || !active)
        return std::nullopt;
    std::optional<HeadAngles> turn;
    // At the path's last point the head turns only when no rack holds another tip.
    double a = 0.0, b = 0.0;
    if (m_motion.GetHeadAngles(a, b) && (a != active->m_angleA || b != active->m_angleB) &&
        (!lastPoint || !PathSender::IsRackPresent() || active->m_bay == g_globalData.RackTip().LoadedBay())) {
        turn = HeadAngles{active->m_angleA, active->m_angleB};
        m_motion.MoveHeadTo(turn->a, turn->b);
    }
    if (lastPoint)
        ActivateTipForPath(g_stylusDb.GetCurrentTipNumber());
    return turn;
}

std::optional<RunEngine::HeadAngles> RunEngine::ChangeToTip(int tip, CJostrel* controller)
{
    const Stylus_tp* stylus = g_stylusDb.FindTip(tip);
    if (!stylus)
        return std::nullopt;
    std::optional<HeadAngles> turn;
    if (PathSender::IsRackPresent() && m_context.IsProceeding() && stylus->m_bay != g_globalData.RackTip().LoadedBay() && controller) {
        // During a run the rack changes to a tip in another bay.
        controller->BeginRackChange();
        m_motion.PickUpTip(stylus->m_bay);
        controller->EndRackChange();
    } else {
        const HeadAngles angles{stylus->m_angleA, stylus->m_angleB};
        ActivateTipForPath(tip);
        if (PathSender::IsMotorisedHead()) {
            m_motion.MoveHeadTo(angles.a, angles.b);
            turn = angles;
        }
    }
    m_window.RedrawMainWindow();
    return turn;
}
