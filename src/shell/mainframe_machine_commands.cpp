// Machine commands of the main frame: motors, homing, single step, brakes, the
// controller's configuration and about box, automatic direction, re-qualification.
#include "shell/mainframe.h"

#include "devices/controller_table.h"

#include "geometry/fit/hit_fits.h"
#include "machine/controller/jostrel.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/record_list.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "machine/compute/compute_hooks.h"
#include "shell/probes_host.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kMotorsOffForHoming = 59211;
constexpr unsigned kHomingWarning = 1552;
constexpr unsigned kSingleStepText = 850;
constexpr unsigned kSingleStepCaption = 849;
constexpr unsigned kReQualifyPrompt = 226;

// Controller control codes.
constexpr short kConfiguration = 0;
constexpr short kSingleStepOn = 1;
constexpr short kSingleStepOff = 2;
// Each brake code is a base: the base itself goes with a cleared flag and base + 1 with a set one,
// so Y sends 20 or 21.
constexpr short kXBrake = 10;
constexpr short kYBrake = 20;
constexpr short kZBrake = 30;

} // namespace

// Maps the controller's type number to a string resource. Types 12 and 35 share a text, and
// unlisted numbers fall back to 1257, including the 0 that stands for no controller.
unsigned InterfaceTextId(short interfaceType)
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

void CMainFrame::OnMotorsOnOff()
{
    if (!m_jostrel)
        return;
    // The choice follows the state the controller reports and not a flag kept by the frame, so
    // motors switched elsewhere are still toggled the right way.
    if (m_jostrel->AreMotorsOn())
        m_jostrel->MotorsOff();
    else
        m_jostrel->MotorsOn();
}

void CMainFrame::OnStartHoming()
{
    if (!m_jostrel)
        return;
    if (!m_jostrel->AreMotorsOn()) {
        AfxMessageBox(kMotorsOffForHoming, MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(kHomingWarning, MB_OKCANCEL) == IDOK)
        m_jostrel->StartHoming();
}

void CMainFrame::OnSingleStep()
{
    // The mode flips and the box opens or closes even without a controller; only the control code
    // needs one.
    m_singleStepMode = !m_singleStepMode;
    if (m_singleStepMode) {
        m_machine->ShowGenMsgBox(kSingleStepText, kSingleStepCaption, false, false);
        if (m_jostrel)
            m_jostrel->SendControlCode(kSingleStepOn);
    } else {
        m_machine->CloseGenMsgBox();
        if (m_jostrel)
            m_jostrel->SendControlCode(kSingleStepOff);
    }
}

// The flags change whether or not a controller is there to receive the code. The result is true
// for unknown commands too, so a caller cannot use it to tell whether a brake was switched.
bool CMainFrame::OnBrakes(unsigned commandId)
{
    auto send = [this](short code) {
        if (m_jostrel)
            m_jostrel->SendControlCode(code);
    };
    switch (commandId) {
    case 854:
        m_brakeX = !m_brakeX;
        send(static_cast<short>(kXBrake + (m_brakeX ? 1 : 0)));
        break;
    case 855:
        m_brakeY = !m_brakeY;
        send(static_cast<short>(kYBrake + (m_brakeY ? 1 : 0)));
        break;
    case 856:
        m_brakeZ = !m_brakeZ;
        send(static_cast<short>(kZBrake + (m_brakeZ ? 1 : 0)));
        break;
    case 909:
        // Sets all three flags whatever they were and sends 11, 21 and 31; command 910 clears them
        // and sends 10, 20 and 30. Single toggles afterwards start from these states.
        m_brakeX = m_brakeY = m_brakeZ = true;
        for (short code : {kXBrake, kYBrake, kZBrake})
            send(static_cast<short>(code + 1));
        break;
    case 910:
        m_brakeX = m_brakeY = m_brakeZ = false;
        for (short code : {kXBrake, kYBrake, kZBrake})
            send(code);
        break;
    default:
        break;
    }
    return true;
}

void CMainFrame::OnInterfaceConfiguration()
{
    if (m_jostrel)
        m_jostrel->SendControlCode(kConfiguration);
}

void CMainFrame::OnAboutInterfaceController()
{
    m_machine->CloseGenMsgBox();
    const short type = m_jostrel ? m_jostrel->GetInterfaceType() : 0;
    // The simulated machine reports a motion controller's type, but it is none.
    const bool simulator = m_jostrel && GetProfileInt("SYSTEM SETTINGS", "Interface", 99) == kSimulatorInterface;
    // Both conditions imply a controller, because a missing one gives type 0 and a false simulator
    // flag. That is why m_jostrel is used below without a test. An empty description shows nothing
    // and does not fall back to the general text.
    if (simulator || type == 10 || type == 11 || type == 12 || type == 35) {
        // These controllers describe themselves.
        const std::string about = m_jostrel->AboutBox();
        if (!about.empty())
            AfxMessageBox(about, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_machine->ShowGenMsgBox(InterfaceTextId(type), 0, true, true);
}

// Needs both the default option and one of the listed controller types. Without a controller the
// type is 0, so the answer is false.
bool CMainFrame::CanToggleAutoDirection() const
{
    if (!g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault))
        return false;
    const short type = m_jostrel ? m_jostrel->GetInterfaceType() : 0;
    return type == 1 || type == 4 || type == 5 || type == 6 || type == 12 || type == 35;
}

// Returns the state after the call. While the default option is clear, the setting is left alone
// and merely reported.
bool CMainFrame::OnAutoDirection()
{
    if (g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault))
        g_optionFlags.SetBit(optionbit::kAutoDirection, !g_optionFlags.IsBitSet(optionbit::kAutoDirection));
    return g_optionFlags.IsBitSet(optionbit::kAutoDirection);
}

void CMainFrame::OnReQualify()
{
    if (g_stylusDb.GetCurrentTipType() != Stylus_tp::kBall)
        return;
    FreeRecordList(&g_hitList, 'H');
    m_machine->m_currentCommand = StylusDb::kRequalifyCommand;
    // In a run the number of hits comes from the feature being replayed, and the controller is
    // told it. Outside a run it comes from the profile, 5 if nothing is stored.
    if (g_runState > 0 && g_runFeature) {
        m_machine->m_requiredHits = g_runFeature->m_hitCount;
        if (m_jostrel)
            m_jostrel->SetPointCount(m_machine->m_requiredHits);
    } else {
        m_machine->m_requiredHits = static_cast<std::int16_t>(GetProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", 5));
    }
    m_machine->m_hitCount = 0;
    SetStatusText(LoadString(kReQualifyPrompt));
    // Must follow the choice above: with 5 required hits the countdown starts at 5 while the taken
    // count is 0.
    m_machine->m_hitsToGo = m_machine->m_requiredHits;
}

void CMainFrame::OnFinishReQualify()
{
    const double sphereDiameter = GetProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0);
    double centre[3] = {};
    double radius = 0.0;
    FitSphere(centre, radius);
    const double formError =
        FeatureComputations::RadialFormError(centre, g_hitList, '9', static_cast<short>(g_currentPcs));
    // The operator is asked only when the form error is over the limit, the check is not switched
    // off and hooks are present; otherwise the fit is accepted. Choosing to measure again returns
    // before the tip is touched. In a run on a machine without DCC, the request is set before the
    // advance so that it is already there when the run moves on.
    if (formError > g_multipointErrorLimit && !g_formatFlags.IsBitSet(formatbit::kSkipMultiPointCheck)) {
        const bool measureAgain = m_computeHooks && m_computeHooks->AskFormLimitExceeded(formError);
        if (measureAgain) {
            if (!m_dccMachine && g_runState > 0) {
                m_remeasureRequest = true;
                AdvanceAfterFeature();
            }
            return;
        }
    }
    AdvanceAfterFeature();

    Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    if (!tip)
        return;
    // The fit runs through the centres of the ball tip, so its radius exceeds the reference
    // sphere's by the tip's radius. With a reference of 1.0 and a fitted radius of 0.625, the tip
    // is 2 * |0.625 - 0.5| = 0.25 across.
    const double newDiameter = 2.0 * std::fabs(radius - sphereDiameter / 2.0);
    const double oldDiameter = tip->m_diameter;
    tip->m_diameter = newDiameter;
    // The former centre is saved before it is overwritten, because the record below reports the
    // shift as old minus new.
    double oldCentre[3];
    std::memcpy(oldCentre, tip->m_centre, sizeof oldCentre);
    std::memcpy(tip->m_centre, centre, sizeof centre);
    // The same tip made active again recomputes its offsets.
    g_stylusDb.SetActiveTip(tip->m_tipNumber, tip->m_probeType);
    if (m_probes)
        (void)m_probes->manager.SaveDatabase();

    ent_tp* step = m_store.CreateSpecialRecord(200, std::string(), 0, 'C', g_formatFlags);
    step->m_reportOffsets[0] = newDiameter;
    step->m_reportOffsets[1] = newDiameter - oldDiameter;
    step->m_hitCount = m_machine->m_requiredHits;
    // The record takes over the hit list. Clearing the global pointer keeps later clearing of
    // g_hitList from freeing hits that the record still holds.
    step->m_hitList = g_hitList;
    g_hitList = nullptr;
    for (int i = 0; i < 3; ++i)
        step->m_location[i] = oldCentre[i] - centre[i];
    // The form error lies in the raw geometry bytes from 248 to 255. Whatever reads it back must
    // use the same offset and type.
    std::memcpy(step->m_geometry.bytes + 248, &formError, sizeof formError);
    m_store.AddFeature(step);
    m_resultsView->ShowFeatureResult(step);
    SetStatusText(std::string());
    m_machine->ClearHits();
}
