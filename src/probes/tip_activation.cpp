/*
 * Makes a tip active and carries out what follows from that on the machine, in the run and in the
 * program. ActivateTip first switches the database through SetActiveTip, then takes a snapshot
 * with ReadActivationState, so the snapshot describes the new tip. DecideActivation turns the
 * snapshot into an ordered list of steps without touching the machine, and ActivateTip performs
 * them one by one. New rules therefore belong in DecideActivation, and new effects in the switch
 * of ActivateTip.
 */
#include "probes/tip_activation.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/ent_tp.h"
#include "model/services/run_progress.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "probes/probes_context.h"
#include "probes/probes_host.h"
#include "probes/stylus_db_store.h"
#include "probes/stylus_texts.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"

namespace {

constexpr unsigned kRackNotRegistered = 208;
constexpr unsigned kMoveBeforeMotorisedHead = 212;
constexpr unsigned kSafeLocationForRotation = 27;
constexpr unsigned kHardProbeChange = 49;
constexpr unsigned kManualIndexChange = 559;
constexpr int kLaserParameter = 32;

bool IsMotorisedHeadModel(int model)
{
    return (model >= 8 && model <= 11) || model == 15;
}

// "%1", "%2", ... replaced by the arguments, as the framework's message formatting does.
std::string FormatNumbered(std::string text, const std::vector<std::string>& args)
{
    // Runs from the highest number down so that "%1" does not match the start of "%10". The search
    // goes on after the inserted text, so an argument containing its own mark cannot loop forever.
    for (std::size_t i = args.size(); i-- > 0;) {
        const std::string mark = "%" + std::to_string(i + 1);
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

} // namespace

std::vector<ActivationStep> DecideActivation(const ActivationState& s)
{
    using A = ActivationAction;
    std::vector<ActivationStep> steps;
    // Set when a branch has queued AdvanceRun itself or a pick-up that replaces it; it keeps the
    // closing AdvanceRun from being added.
    bool handled = false;
    const bool runs = s.runStage != RunStage::kIdle;

    // A rack option takes the whole decision: the branch for a motorised head alone is not
    // reached, even if the tip has no bay.
    if (s.scr200 || s.mcr20) {
        if (!s.rackOnline && s.tipBay != -1) {
            steps.push_back({A::Message, static_cast<int>(kRackNotRegistered)});
        } else if (s.rackOnline && s.tipBay >= 1 && s.tipBay <= 6) {
            // With tipBay 3 and loadedBay 1 this queues PickUp 3 and no AdvanceRun. With both at 3
            // the tip is already on the head, and only the head angles remain to be dealt with.
            if (s.tipBay != s.loadedBay) {
                steps.push_back({A::PickUp, s.tipBay});
                handled = true;
            } else if (s.headMotorised && !runs) {
                steps.push_back({A::Message, static_cast<int>(kMoveBeforeMotorisedHead)});
                steps.push_back({A::TurnHead});
            } else if (s.headMotorised && !s.dccAligned) {
                // The message comes before the turn so that the operator can clear the head first.
                // The run advances even if no turn is needed.
                steps.push_back({A::Message, static_cast<int>(kSafeLocationForRotation)});
                if (s.headNeedsTurn)
                    steps.push_back({A::TurnHead});
                steps.push_back({A::AdvanceRun});
                handled = true;
            } else if (s.headMotorised && s.runFeatureNumber == 1) {
                if (s.headNeedsTurn)
                    steps.push_back({A::TurnHead});
                steps.push_back({A::AdvanceRun});
                handled = true;
            }
        }
    } else if (s.headMotorised) {
        // Reports whether a turn was queued, so that the caller adds a wait only after a real
        // turn.
        const auto conditionalTurn = [&] {
            if (!s.headNeedsTurn || !s.headIndexed)
                return false;
            steps.push_back({A::Message, static_cast<int>(kSafeLocationForRotation)});
            steps.push_back({A::TurnHead});
            return true;
        };
        if (!s.dccMode) {
            conditionalTurn();
        } else if (runs && !s.dccAligned) {
            if (conditionalTurn())
                steps.push_back({A::Wait, 1500});
        } else if (runs) {
            // At the first feature, or with none, the head is turned. At a later feature without a
            // path only the message is given, and with a path nothing is queued here.
            if (!s.runHasFeature || s.runFeatureNumber == 1) {
                if (!s.showMode)
                    steps.push_back({A::Message, static_cast<int>(kSafeLocationForRotation)});
                steps.push_back({A::TurnHead});
            } else if (!s.runFeatureHasPath) {
                steps.push_back({A::Message, static_cast<int>(kSafeLocationForRotation)});
            }
        } else {
            steps.push_back({A::TurnHead});
        }
    }

    if (runs && s.manualHead)
        steps.push_back({A::ManualIndexPrompt});
    // The program step is added when idle with no command under way, or when the run is in its
    // running stage at a feature.
    if ((!runs && s.noCurrentCommand) || (s.runStage == RunStage::kRunning && s.runHasFeature))
        steps.push_back({A::StylusStep});
    steps.push_back({A::RecoveryCopy});
    if (runs && s.hardProbe)
        steps.push_back({A::HardProbeNotice});
    if (!handled)
        steps.push_back({A::AdvanceRun});
    return steps;
}

void SetActiveTip(StylusDb& db, IProbesHost& host, int tipNumber, int probeType)
{
    if (tipNumber < 0)
        return;
    // Must be read before the switch, since db.SetActiveTip can add a missing tip. It decides
    // below whether the database has to be saved.
    const bool existed = db.HasTip(tipNumber);
    db.SetActiveTip(tipNumber, probeType);
    Stylus_tp* tip = db.GetCurrentTip();
    host.ProbeTypeActivated(tip ? tip->m_probeType : probeType);
    // Only a tip that was already stored has laser settings worth taking over. Sensor 2 is passed
    // to the host as -1.
    if (existed && tip && tip->m_probeType == Stylus_tp::kLaser) {
        LaserSettings& laser = g_globalData.Laser();
        laser.TakeFromTip(*tip);
        host.LaserSet(kLaserParameter, laser.Sensor() == 2 ? -1 : laser.Sensor(), laser.LineMode());
    }
    if (!existed)
        (void)SaveStylusDb(db);
}

// Needs both a motorised model (8 to 11, or 15) and the option bit. With no model in the profile
// the default of -1 gives false.
bool IsHeadMotorised()
{
    return IsMotorisedHeadModel(GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1)) && g_optionFlags.HasAny(0x20);
}

bool IsRackOnline(bool mcr20)
{
    return GetProfileInt(mcr20 ? "MCR20" : "SCR200", "Rack 0 OnLine", 0) != 0;
}

ActivationState ReadActivationState(ProbesContext& ctx)
{
    const StylusDb& db = ctx.db;
    IProbesHost& host = ctx.host;
    ActivationState s;
    s.scr200 = g_optionFlags.HasAny(0x40);
    s.mcr20 = g_optionFlags.HasAny(0x40000);
    // With both rack options on, the argument is false and the SCR200 entry is read.
    if (s.scr200 || s.mcr20)
        s.rackOnline = IsRackOnline(!s.scr200);
    const int headModel = GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1);
    s.headMotorised = IsHeadMotorised();
    s.manualHead = headModel >= 17 && headModel <= 19;
    s.loadedBay = g_globalData.RackTip().LoadedBay();
    if (const Stylus_tp* tip = db.GetCurrentTip()) {
        s.tipBay = tip->m_bay;
        s.headIndexed = tip->m_headIndexed == 1;
        double a = 0.0;
        double b = 0.0;
        // Angles are compared exactly. If they cannot be read, headNeedsTurn keeps its default.
        if (s.headMotorised && ctx.motion.GetHeadAngles(a, b))
            s.headNeedsTurn = a != tip->m_angleA || b != tip->m_angleB;
    }
    const RunContext& run = ctx.run.Context();
    s.runStage = run.Stage();
    s.runHasFeature = run.Feature() != nullptr;
    // Without a feature the number is 0, so it cannot pass for the first feature, number 1.
    s.runFeatureNumber = run.Feature() ? run.Feature()->m_featureNumber : 0;
    s.runFeatureHasPath = run.Feature() && run.Feature()->m_motionPath;
    s.dccMode = ctx.motion.IsDccMachine();
    s.dccAligned = host.IsDccAligned();
    s.showMode = GetProfileInt("Showcode", "Showmode", 0) != 0;
    s.noCurrentCommand = ctx.session.Command() == 0;
    s.hardProbe = g_hardProbeSupport;
    return s;
}

// Returns false for a negative number, for a tip already active without force, and when the host
// refuses the program step. In the last case the new tip stays active and the steps already done
// are not undone.
bool ActivateTip(ProbesContext& ctx, int tipNumber, bool force)
{
    StylusDb& db = ctx.db;
    IProbesHost& host = ctx.host;
    IMotionService& motion = ctx.motion;
    if (tipNumber < 0)
        return false;
    if (db.GetCurrentTip() && db.GetCurrentTipNumber() == tipNumber && !force)
        return false;
    SetActiveTip(db, host, tipNumber, 0);
    Stylus_tp* tip = db.GetCurrentTip();
    // The list is built once, before the first step runs, so what a step changes does not alter
    // the later ones.
    for (const ActivationStep& step : DecideActivation(ReadActivationState(ctx))) {
        switch (step.action) {
        case ActivationAction::Message:
            AfxMessageBox(static_cast<UINT>(step.value), MB_OK | MB_ICONEXCLAMATION);
            break;
        case ActivationAction::PickUp:
            motion.PickUpTip(step.value);
            break;
        case ActivationAction::TurnHead:
            if (tip)
                motion.MoveHeadTo(tip->m_angleA, tip->m_angleB);
            break;
        case ActivationAction::Wait:
            motion.Wait(step.value);
            break;
        case ActivationAction::AdvanceRun:
            ctx.run.AdvanceAfterFeature();
            break;
        case ActivationAction::ManualIndexPrompt: {
            // Motion mode 1 is switched to 0 while the operator changes the index by hand. It is
            // set to 1 afterwards if it was 1 before or if the DCC alignment exists.
            const int mode = motion.GetMotionMode();
            if (mode == 1)
                motion.SetMotionMode(0);
            host.SetPromptOpen(true);
            ctx.window.RedrawMainWindow();
            AfxMessageBox(Format(LoadString(kManualIndexChange).c_str(), tipNumber,
                                 TipLabelText(tip).c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
            if (mode == 1 || host.IsDccAligned())
                motion.SetMotionMode(1);
            host.SetPromptOpen(false);
            break;
        }
        case ActivationAction::StylusStep:
            // A refusal ends the activation at once, so the recovery redraw and the run's advance
            // queued behind it do not happen.
            if (tip && !host.AddStylusChangeStep(*tip))
                return false;
            ctx.dialogs.CloseGenMsgBox();
            ctx.status.SetStatusText(std::string());
            break;
        case ActivationAction::RecoveryCopy:
            // The program copies the change itself; the window shows it.
            ctx.window.RedrawMainWindow();
            break;
        case ActivationAction::HardProbeNotice:
            if (tip)
                AfxMessageBox(FormatNumbered(LoadString(kHardProbeChange),
                                             {Format("%d", tip->m_tipNumber), TipTypeText(tip),
                                              Format("%.*lf", g_globalData.Display().Precision(), tip->m_diameter)}),
                              MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
            break;
        }
    }
    return true;
}
