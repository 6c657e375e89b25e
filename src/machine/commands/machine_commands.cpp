/*
 * Carries out the operator's machine commands: brakes, single step, homing, motors, the
 * controller's configuration and description, and re-qualifying a ball tip. OnUpdateCommand claims
 * a command, OnCommand hands it to its handler, and WhyDisabled words the reason for a greyed one.
 * The handlers reach the controller through the link and do without it when there is none.
 * Re-qualification takes two commands: OnReQualify opens a measuring session, and
 * OnFinishReQualify fits a sphere to its hits, corrects the active tip and stores a record of the
 * change.
 */
#include "machine/commands/machine_commands.h"

#include "devices/controller_table.h"
#include "geometry/fit/hit_fits.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/feature_computations.h"
#include "machine/controller/jostrel.h"
#include "machine/greyed_reasons.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/option_bits.h"
#include "model/record_list.h"
#include "model/services/run_progress.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMotorsOffForHoming = 59211;
constexpr unsigned kHomingWarning = 1552;
constexpr unsigned kSingleStepText = 850;
constexpr unsigned kSingleStepCaption = 849;
constexpr unsigned kReQualifyPrompt = 226;
/// The special record a re-qualification stores.
constexpr short kReQualifyRecord = 200;
constexpr char kReQualifyNeedsBall[] =
    "The active tip is not a ball tip: only a ball tip is re-qualified on the reference sphere.";

// Controller control codes.
constexpr short kConfiguration = 0;
constexpr short kSingleStepOn = 1;
constexpr short kSingleStepOff = 2;
// Each axis has a pair of codes: the number itself releases the brake and the number plus 1
// engages it, so 20 and 21 belong to Y.
constexpr short kXBrake = 10;
constexpr short kYBrake = 20;
constexpr short kZBrake = 30;

} // namespace

MachineCommands::MachineCommands(MachineLink& link) : m_link(link), m_host(link.Host()) {}

// The ids here are the same twelve that OnCommand carries out; a new command belongs in both. For
// other ids the result is false and enabled keeps the caller's value.
bool MachineCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kBrakeX:
    case cmd::kBrakeY:
    case cmd::kBrakeZ:
    case cmd::kEngageAllBrakes:
    case cmd::kDisengageAllBrakes:
    case cmd::kSingleStep:
    case cmd::kStartHoming:
    case cmd::kMotorsOnOff:
    case cmd::kInterfaceConfiguration:
    case cmd::kAboutInterfaceController:
    case cmd::kReQualify:
    case cmd::kFinishReQualify:
        enabled = true;
        return true;
    default:
        return false;
    }
}

// An empty string means that there is no reason to give. The ids include some that OnCommand does
// not carry out.
std::string MachineCommands::WhyDisabled(unsigned id) const
{
    const bool running = m_link.Run().Context().IsRunning();
    switch (id) {
    case cmd::kPauseContinue:
        if (!m_link.Motion().IsDccMachine())
            return greyed::kManualMachine;
        return running ? std::string() : greyed::kNotRunning;
    case cmd::kAutoQualificationSetup: case cmd::kContourAutoScan: case cmd::kAutoCircleEditor:
    case cmd::kAutoLine: case cmd::kAutoThread: case cmd::kEngageAllBrakes: case cmd::kDisengageAllBrakes:
    case cmd::kHomeSystem: case cmd::kDccSettings:
        if (!m_link.Motion().IsDccMachine())
            return greyed::kManualMachine;
        return running ? greyed::kRunning : std::string();
    case cmd::kBrakeX: case cmd::kBrakeY: case cmd::kBrakeZ: case cmd::kSingleStep:
        return m_link.Motion().IsDccMachine() ? std::string() : greyed::kManualMachine;
    case cmd::kAutoDirection:
        if (CanToggleAutoDirection())
            return {};
        // CanToggleAutoDirection fails for one of two causes. If the option bit is set, it was the
        // controller's type; otherwise the option itself is off.
        return g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault) ? greyed::kNoDirectionSensing
                                                                         : greyed::kAutoSensingOff;
    case cmd::kAutoIpGeneration:
        return g_optionFlags.IsBitSet(optionbit::kIpGeneration) ? std::string() : greyed::kIpGenerationOff;
    default:
        return {};
    }
}

bool MachineCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kBrakeX:
    case cmd::kBrakeY:
    case cmd::kBrakeZ:
    case cmd::kEngageAllBrakes:
    case cmd::kDisengageAllBrakes: return OnBrakes(id);
    case cmd::kSingleStep: OnSingleStep(); return true;
    case cmd::kStartHoming: OnStartHoming(); return true;
    case cmd::kMotorsOnOff: OnMotorsOnOff(); return true;
    case cmd::kInterfaceConfiguration: OnInterfaceConfiguration(); return true;
    case cmd::kAboutInterfaceController: OnAboutInterfaceController(); return true;
    case cmd::kReQualify: OnReQualify(); return true;
    case cmd::kFinishReQualify: OnFinishReQualify(); return true;
    default: return false;
    }
}

// Types with no text of their own fall to 1257, as does the 0 that OnAboutInterfaceController
// passes when there is no controller.
unsigned MachineCommands::InterfaceTextId(short interfaceType)
{
    switch (interfaceType) {
    case 1: return 337;
    case 2: return 338;
    case 3: return 339;
    case 4: return 340;
    case 5: return 341;
    case 10: return 795;
    case 11: return 796;
    case 12:
    case 35: return 797;
    case 14: return 216;
    case 15: return 228;
    case 16: return 263;
    case 17: return 218;
    default: return 1257;
    }
}

void MachineCommands::OnMotorsOnOff()
{
    CJostrel* jostrel = m_link.Motion().GetController();
    if (!jostrel)
        return;
    // The state is asked of the controller each time and not kept here, so the toggle follows the
    // motors even if something else switched them.
    if (jostrel->AreMotorsOn())
        jostrel->MotorsOff();
    else
        jostrel->MotorsOn();
}

void MachineCommands::OnStartHoming()
{
    CJostrel* jostrel = m_link.Motion().GetController();
    if (!jostrel)
        return;
    // Homing needs the motors on, so that is settled before the operator is asked to confirm.
    if (!jostrel->AreMotorsOn()) {
        AfxMessageBox(kMotorsOffForHoming, MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(kHomingWarning, MB_OKCANCEL) == IDOK)
        jostrel->StartHoming();
}

void MachineCommands::OnSingleStep()
{
    // The mode flips even with no controller; the message goes up with it and is closed on the way
    // back.
    m_singleStepMode = !m_singleStepMode;
    CJostrel* jostrel = m_link.Motion().GetController();
    if (m_singleStepMode) {
        m_link.ShowGenMsgBox(kSingleStepText, kSingleStepCaption, false, false);
        if (jostrel)
            jostrel->SendControlCode(kSingleStepOn);
    } else {
        m_link.CloseGenMsgBox();
        if (jostrel)
            jostrel->SendControlCode(kSingleStepOff);
    }
}

bool MachineCommands::OnBrakes(unsigned commandId)
{
    // The controller is looked up for each code. Without one the code is dropped, while the brake
    // flags still change.
    auto send = [this](short code) {
        if (CJostrel* jostrel = m_link.Motion().GetController())
            jostrel->SendControlCode(code);
    };
    switch (commandId) {
    case cmd::kBrakeX:
        m_brakeX = !m_brakeX;
        // The flag is flipped first and the code follows it: X going from released to engaged
        // sends 11, the next press 10.
        send(static_cast<short>(kXBrake + (m_brakeX ? 1 : 0)));
        break;
    case cmd::kBrakeY:
        m_brakeY = !m_brakeY;
        send(static_cast<short>(kYBrake + (m_brakeY ? 1 : 0)));
        break;
    case cmd::kBrakeZ:
        m_brakeZ = !m_brakeZ;
        send(static_cast<short>(kZBrake + (m_brakeZ ? 1 : 0)));
        break;
    case cmd::kEngageAllBrakes:
        // The flags are set along with the codes, so that a later single-axis command releases its
        // axis instead of engaging it again.
        m_brakeX = m_brakeY = m_brakeZ = true;
        for (short code : {kXBrake, kYBrake, kZBrake})
            send(static_cast<short>(code + 1));
        break;
    case cmd::kDisengageAllBrakes:
        m_brakeX = m_brakeY = m_brakeZ = false;
        for (short code : {kXBrake, kYBrake, kZBrake})
            send(code);
        break;
    default:
        break;
    }
    return true;
}

void MachineCommands::OnInterfaceConfiguration()
{
    if (CJostrel* jostrel = m_link.Motion().GetController())
        jostrel->SendControlCode(kConfiguration);
}

void MachineCommands::OnAboutInterfaceController()
{
    m_link.CloseGenMsgBox();
    CJostrel* jostrel = m_link.Motion().GetController();
    const short type = jostrel ? jostrel->GetInterfaceType() : 0;
    // The simulated machine reports a motion controller's type, but it is none.
    const bool simulator = jostrel && GetProfileInt("SYSTEM SETTINGS", "Interface", 99) == kSimulatorInterface;
    // Each way into this branch implies a controller: simulator is true only with one, and without
    // one type is 0. That is why the pointer is used below with no further test.
    if (simulator || type == 10 || type == 11 || type == 12 || type == 35) {
        // These controllers describe themselves.
        const std::string about = jostrel->AboutBox();
        if (!about.empty())
            AfxMessageBox(about, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_link.ShowGenMsgBox(InterfaceTextId(type), 0, true, true);
}

bool MachineCommands::CanToggleAutoDirection() const
{
    if (!g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault))
        return false;
    CJostrel* jostrel = m_link.Motion().GetController();
    const short type = jostrel ? jostrel->GetInterfaceType() : 0;
    return type == 1 || type == 4 || type == 5 || type == 6 || type == 12 || type == 35;
}

bool MachineCommands::OnAutoDirection()
{
    // The controller's type is not looked at here; CanToggleAutoDirection does that. With the
    // option bit clear nothing is toggled and the current state is returned.
    if (g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault))
        g_globalData.Options().ToggleAutoDirection();
    return g_optionFlags.IsBitSet(optionbit::kAutoDirection);
}

void BeginReQualification(IMeasuringSession& session, IMotionService& motion, IStatusLine& status,
                          const RunContext& run)
{
    // Returns without a sign to the caller and with the session untouched, so a caller that must
    // know tests the tip type itself, as ReplayStep does.
    if (g_stylusDb.GetCurrentTipType() != Stylus_tp::kBall)
        return;
    session.Begin(StylusDb::kRequalifyCommand);
    // While a program proceeds, the hit count comes from its recorded feature and the controller
    // is told it too. Otherwise the profile decides, with 5 when it has no entry.
    if (run.IsProceeding() && run.Feature()) {
        session.SetRequiredHits(run.Feature()->m_hitCount);
        if (CJostrel* jostrel = motion.GetController())
            jostrel->SetPointCount(session.RequiredHits());
    } else {
        session.SetRequiredHits(GetProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", 5));
    }
    status.SetStatusText(LoadString(kReQualifyPrompt));
    session.SetHitsToGo(session.RequiredHits());
}

void MachineCommands::OnReQualify()
{
    BeginReQualification(m_link.Session(), m_link.Motion(), m_link.Status(), m_link.Run().Context());
}

StepReplay MachineCommands::ReplayStep(const ent_tp& entry)
{
    if (entry.m_kind != Kind::ProgramStep || entry.m_geometry.step.subId != ToInt(StepId::kStylusStep))
        return StepReplay::kNotBuilt;
    // Tested here because BeginReQualification would return silently, and kWaiting would then
    // announce a session that never opened.
    if (g_stylusDb.GetCurrentTipType() != Stylus_tp::kBall) {
        AfxMessageBox(kReQualifyNeedsBall, MB_OK | MB_ICONEXCLAMATION);
        return StepReplay::kFailed;
    }
    OnReQualify();
    return StepReplay::kWaiting;
}

void MachineCommands::OnFinishReQualify()
{
    const double sphereDiameter = GetProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0);
    double centre[3] = {};
    double radius = 0.0;
    const std::span<const hit_tp> hits = m_link.Session().Hits();
    FitSphere(hits, centre, radius);
    const double formError = FeatureComputations::RadialFormError(centre, hits, '9', static_cast<short>(Pcs().Current()));
    // The operator is asked only when the error exceeds the limit and the check is not switched
    // off. With no hooks to ask through, the result is taken as it is.
    if (formError > g_multipointErrorLimit && !g_formatFlags.IsBitSet(formatbit::kSkipMultiPointCheck)) {
        CComputeHooks* hooks = m_host.GetComputations().Hooks();
        const bool measureAgain = hooks && hooks->AskFormLimitExceeded(formError);
        if (measureAgain) {
            // Measuring again leaves the tip as it was. On a manual machine with a program
            // proceeding, the repeat is requested before the run is advanced.
            if (!m_link.Motion().IsDccMachine() && m_link.Run().Context().IsProceeding()) {
                m_link.Run().RequestRemeasure();
                m_link.Run().AdvanceAfterFeature();
            }
            return;
        }
    }
    m_link.Run().AdvanceAfterFeature();

    Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    if (!tip)
        return;
    // The fitted radius is that of the reference sphere plus that of the tip. With a sphere of 1.0
    // and a fitted radius of 0.625, the tip is 2 * 0.125 = 0.25 across.
    const double newDiameter = 2.0 * std::fabs(radius - sphereDiameter / 2.0);
    const double oldDiameter = tip->m_diameter;
    tip->m_diameter = newDiameter;
    double oldCentre[3];
    // Kept before the overwrite, since the record stores the shift of the centre.
    std::memcpy(oldCentre, tip->m_centre, sizeof oldCentre);
    std::memcpy(tip->m_centre, centre, sizeof centre);
    // The same tip made active again recomputes its offsets.
    g_stylusDb.SetActiveTip(tip->m_tipNumber, tip->m_probeType);
    m_host.SaveProbeDatabase();

    FeatureStore& store = m_link.Document().GetStore();
    ent_tp* step = store.CreateSpecialRecord(kReQualifyRecord, std::string(), 0, 'C', g_formatFlags);
    step->m_reportOffsets[0] = newDiameter;
    // The signs differ: the change in diameter is new minus old, while the centre shift below is
    // old minus new.
    step->m_reportOffsets[1] = newDiameter - oldDiameter;
    // The same field from which BeginReQualification takes its count when a program proceeds.
    step->m_hitCount = m_link.Session().RequiredHits();
    // The hits come from the session, so they are taken before the command is aborted below.
    TakeHits(step, &m_link.Session());
    for (int i = 0; i < 3; ++i)
        step->m_location[i] = oldCentre[i] - centre[i];
    // The form error takes up the raw bytes 248 to 255 of the geometry; a reader must use the same
    // offset and type.
    std::memcpy(step->m_geometry.bytes + 248, &formError, sizeof formError);
    store.AddFeature(step);
    m_link.Window().ShowFeatureResult(step);
    // Clears the prompt that BeginReQualification put up.
    m_link.Status().SetStatusText(std::string());
    // Done: further touches are not taken for another re-qualification of the tip.
    m_link.AbortCommand();
}
