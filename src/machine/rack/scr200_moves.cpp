/*
 * Drives the tip changes at the rack: picking up, parking and registering a new tip. Each
 * operation first loads the rack frame into an internal coordinate system, then the bay points,
 * and sends moves converted from that frame to machine coordinates. A parked new tip is not
 * entered as occupying its bay when the moves are sent, but when RackTipParked is called.
 * Operations hand over at the staging position and put the traverse speed back when they finish.
 */
#include "machine/rack/scr200_moves.h"

#include "devices/motion_tag.h"
#include "machine/controller/jostrel.h"
#include "machine/run/path_sender.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "model/view_tp.h"
#include "platform/soft_assert.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr char kSafeLocation[] = "Move your probe to a safe location before probe changes can take place.\n"
                                 "Make sure there is a direct path to the staging area!";
constexpr char kNotSetUp[] = "The stylus-change rack has not been set up, so its position is not known.\n"
                             "Set it up in the Probes / Sensor Manager before changing tips.";

} // namespace

bool CScr200Moves::Running() const
{
    // Without a run object this counts as not running, so the operator prompts for manual use
    // apply.
    return m_run && m_run->Context().IsRunning();
}

bool CScr200Moves::LoadRackOrientation()
{
    const RackType type = ConfiguredRackType();
    // The frame is replaced even when the rack turns out not to be available; callers must heed
    // the result before moving.
    UseRackFrame(ReadRackFrame(type));
    return IsRackAvailable(type);
}

void CScr200Moves::UseRackFrame(const RackFrame& frame)
{
    // SendBayMove converts through this same slot, so the frame has to be in place before a bay
    // move is sent.
    view_tp& e = Pcs().InternalFrame(kRackPcs);
    frame.origin.ToArray(e.m_origin);
    for (int r = 0; r < 3; ++r)
        frame.rows[r].ToArray(e.m_axes[r]);
}

void CScr200Moves::LoadBayPoints(bool machineUnits)
{
    // The moves ask for machine units and get inches unchanged; otherwise the points are scaled by
    // UnitScale. Both forms share m_bays, so the points are loaded again before each use.
    const double factor = machineUnits ? 1.0 : UnitScale();
    for (int bay = 1; bay <= 6; ++bay)
        m_bays[bay - 1] = ReadBayPoints(bay, factor);
}

bool CScr200Moves::MoveToStaging(int code)
{
    CJostrel* control = m_controller ? m_controller() : nullptr;
    if (!control)
        return false;
    const char* section = RackSection(ConfiguredRackType());
    // Read from the profile at each call and sent as it stands, without the rack frame that bay
    // points go through.
    m_staging = {GetProfileDouble(section, "Rack 0 X Staging", 0.0), GetProfileDouble(section, "Rack 0 Y Staging", 0.0),
                 GetProfileDouble(section, "Rack 0 Z Staging", 0.0)};
    // The code travels only with a motorised head; otherwise the move is the same but carries no
    // code.
    if (PathSender::IsMotorisedHead())
        control->MoveToWithCode(m_staging.x, m_staging.y, m_staging.z, 0.0, code);
    else
        control->MoveTo(m_staging.x, m_staging.y, m_staging.z, 0.0);
    return true;
}

bool CScr200Moves::EnsureMotorsOn()
{
    CJostrel* control = m_controller ? m_controller() : nullptr;
    if (!control)
        return false;
    if (!control->AreMotorsOn() &&
        AfxMessageBox("Press < OK > to start the motors.", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        return false;
    // Only mode 0 is switched to DCC; another mode is left alone.
    if (control->GetMode() == 0)
        control->ModeDCC();
    return true;
}

bool CScr200Moves::PrepareFrame()
{
    if (LoadRackOrientation())
        return true;
    AfxMessageBox(kNotSetUp, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CScr200Moves::SetRackSpeed(CJostrel& control)
{
    const int speed = GetProfileInt("PROBE SYSTEM", "SCR200 Speed", 2);
    // A stored speed below 1 selects the normal traverse speed; a missing entry gives 2.
    control.SetTraverseSpeed(speed >= 1 ? speed : g_globalData.Motion().TraverseSpeed());
}

void CScr200Moves::SendBayMove(CJostrel& control, const Vec3& rackPoint, bool blend, int code)
{
    double in[3];
    double p[3];
    rackPoint.ToArray(in);
    PcsToMachine(p, in, kRackPcs, true);
    // Code 0 means a move without a code and uses the calls that take none.
    if (code == 0)
        blend ? control.MoveToBlended(p[0], p[1], p[2], 0.0) : control.MoveTo(p[0], p[1], p[2], 0.0);
    else if (blend)
        control.MoveToBlendedWithCode(p[0], p[1], p[2], 0.0, code);
    else
        control.MoveToWithCode(p[0], p[1], p[2], 0.0, code);
}

bool CScr200Moves::PickUpTip(int bay)
{
    DebugTrace(Format("Start Pick-up This Tip bay %d\n", bay));
    CJostrel* control = m_controller ? m_controller() : nullptr;
    if (!control)
        return false;
    // The bay checks come before anything is moved or recorded. An empty bay also ends a running
    // program, since its next steps would lack the tip.
    if (!IsBayOccupied(bay)) {
        AfxMessageBox("This bay is empty, operation will be aborted.", MB_OK | MB_ICONEXCLAMATION);
        if (Running() && m_abortRun)
            m_abortRun();
        return false;
    }
    // Asking for the loaded tip sends no moves, and during a run it does so without a message.
    if (bay == g_globalData.RackTip().LoadedBay()) {
        if (!Running())
            AfxMessageBox("You are requesting to pickup a tip that is already on the probe bar.",
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!PrepareFrame())
        return false;
    const bool aligned = m_isProgramAligned && m_isProgramAligned();
    const bool head = PathSender::IsMotorisedHead();
    const bool scr = g_optionFlags.IsBitSet(optionbit::kFirstRackType);
    const bool mcr = g_optionFlags.IsBitSet(optionbit::kSecondRackType);
    const char* prompt = nullptr;
    // A running program whose part is aligned gets no prompt for either rack type. Outside a run
    // the first rack type takes precedence, then a motorised head with its own text, then the
    // second rack type without such a head.
    if (!Running() && scr)
        prompt = kSafeLocation;
    else if (!Running() && head)
        prompt = "Move your probe to a safe location before the motorized probe can proceed!";
    else if ((Running() && !aligned && scr) || (!Running() && mcr && !head) || (Running() && !aligned && mcr))
        prompt = kSafeLocation;
    if (prompt && AfxMessageBox(prompt, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        return false;
    // The last point at which the operation can be refused; the request is recorded only after it.
    if (!EnsureMotorsOn())
        return false;

    // Old parks must be cleared before ParkTip below, because that call registers a new one
    // through ParkSent.
    g_globalData.RackTip().ForgetParks();
    g_globalData.RackTip().RequestBay(bay);
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", bay);
    if (g_optionFlags.IsBitSet(optionbit::kRackTipLoaded))
        ParkTip(g_globalData.RackTip().LoadedBay()); // its staging move replaces the one below
    else if (!mcr)
        MoveToStaging(-1);
    // Has to follow the parking, which ends by restoring the traverse speed.
    SetRackSpeed(*control);
    LoadBayPoints(true);
    const bool blend = GetProfileInt("SCR200", "SCR200 Blend", 0) != 0;
    const BayPoints& b = m_bays[bay - 1];
    // Goes in at the pick-up level, changes to the bay level inside the bay and leaves there. With
    // the SCR200 defaults the level goes from 0 to -0.175. ParkTip visits the same four points in
    // reverse.
    SendBayMove(*control, b.pickUpStaging, blend, 0);
    SendBayMove(*control, b.pickUpPosition, blend, -4);
    SendBayMove(*control, b.nominal, blend, 0);
    SendBayMove(*control, b.loadStaging, blend, 0);
    MoveToStaging(-2);
    control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    // During a run the controller stays in its mode so that the program can go on.
    if (!Running())
        control->ModeJOY();
    DebugTrace(Format("End Pick-up This Tip bay %d\n", bay));
    return true;
}

bool CScr200Moves::ParkTip(int bay, bool newTip)
{
    DebugTrace(Format("Start Park This Tip bay %d\n", bay));
    CJostrel* control = m_controller ? m_controller() : nullptr;
    // The range check also covers a loaded bay of 0 passed on by PickUpTip, which would index
    // before the start of m_bays.
    if (!control || bay < 1 || bay > 6)
        return false;
    if (!PrepareFrame())
        return false;
    MoveToStaging(-1);
    SetRackSpeed(*control);
    LoadBayPoints(true);
    const bool blend = GetProfileInt("SCR200", "SCR200 Blend", 0) != 0;
    const BayPoints& b = m_bays[bay - 1];
    SendBayMove(*control, b.loadStaging, blend, 0);
    // Recorded before the move tagged kRackTipUnloaded is sent, so that RackTipParked finds the
    // entry when that move is reported.
    g_globalData.RackTip().ParkSent(bay, newTip);
    SendBayMove(*control, b.nominal, blend, PathCode::kRackTipUnloaded);
    SendBayMove(*control, b.pickUpPosition, blend, 0);
    SendBayMove(*control, b.pickUpStaging, blend, 0);
    control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    DebugTrace(Format("End Park This Tip bay %d\n", bay));
    return true;
}

bool CScr200Moves::StoreNewTipInBay(int bay, bool keepOnProbe, bool parkFirst, bool plainPrompt)
{
    CJostrel* control = m_controller ? m_controller() : nullptr;
    if (!control || bay < 1 || bay > 6)
        return false;
    if (!PrepareFrame())
        return false;
    const bool mcr = g_optionFlags.IsBitSet(optionbit::kSecondRackType);
    // Shared exit for cancelling up to the attach prompt: it restores the speed set below and
    // enables the controller again, even where it was not yet disabled.
    const auto giveUp = [&] {
        control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
        control->SetEnabled(true);
        return false;
    };
    SetRackSpeed(*control);
    g_globalData.RackTip().ForgetParks();
    if (g_optionFlags.IsBitSet(optionbit::kRackTipLoaded) && parkFirst) {
        if (AfxMessageBox(kSafeLocation, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) == IDCANCEL)
            return giveUp();
        control->ModeDCC();
        // The old tip goes to the bay stored with it, not to the bay given for the new one.
        if (const Stylus_tp* active = g_stylusDb.GetCurrentTip())
            ParkTip(active->m_bay);
        if (!mcr)
            MoveToStaging(-1);
        control->ModeJOY();
    }
    // Kept disabled while the operator attaches the tip by hand; both outcomes of the prompt
    // enable it again.
    control->SetEnabled(false);
    const std::string text = Format("Wait for motion to stop, then attach the new probe that is to be installed in the "
                                    "%s Rack.    Press < OK > when ready to proceed.",
                                    RackSection(ConfiguredRackType()));
    bool stage = false;
    // The question that offers staging needs a motorised head and a callback, and plainPrompt
    // suppresses it. In the other cases the ordinary box appears and stage stays false.
    if (!plainPrompt && PathSender::IsMotorisedHead() && m_askNewTipWithStage) {
        const NewTipAnswer answer = m_askNewTipWithStage(text);
        if (answer == NewTipAnswer::kCancel)
            return giveUp();
        stage = answer == NewTipAnswer::kStage;
    } else if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) == IDCANCEL) {
        return giveUp();
    }
    control->SetEnabled(true);
    if (IsBayOccupied(bay) &&
        AfxMessageBox("There already exists a tip pre-loaded at that Rack / Position.\nPress < OK > to replace it ( "
                      "make sure the position is empty before proceeding )",
                      MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) == IDCANCEL) {
        // The controller is already enabled here, so only the speed needs restoring.
        control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
        return false;
    }
    if (!keepOnProbe) {
        control->ModeDCC();
        // The bay holds the tip once the rack reports it released there (RackTipParked),
        // not when the moves are sent: a move that trips is dropped with the rest.
        ParkTip(bay, true);
        if (!mcr)
            MoveToStaging(-1);
        control->ModeJOY();
        control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    } else {
        if (stage) {
            // Staging needs DCC; joystick mode is given back right after the move is sent.
            if (control->GetMode() == 0)
                control->ModeDCC();
            MoveToStaging(0);
            control->ModeJOY();
        }
        control->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
        g_globalData.RackTip().KeepTipOnProbe(bay);
        // No park move will report this tip, so its bay is marked at once.
        SetBayOccupied(bay, true);
    }
    return true;
}

void CScr200Moves::RackTipParked()
{
    // A result of 0 means that there is no bay to mark, and the occupancy stays as it is.
    if (const int bay = g_globalData.RackTip().ParkEnded())
        SetBayOccupied(bay, true);
}

void CScr200Moves::SetBayOccupied(int bay, bool occupied)
{
    // A bay out of range changes no bit and therefore writes nothing; otherwise the complete word
    // is saved at once.
    if (SetBayBit(bay, occupied))
        (void)WriteProfileInt("PROBE SYSTEM", "SCR200", static_cast<int>(g_scrFlagsWord.GetWord()));
}
