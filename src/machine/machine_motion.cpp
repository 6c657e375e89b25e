/*
 * Carries out motion requests by passing them to the controller, the probe head, the tip rack or
 * the link. The controller is fetched from its source for each request and may be null: plain
 * moves and settings then do nothing, and queries return 0 or false. Program motion and probing
 * sequences also require a DCC machine. A program brackets its moves with BeginProgramMotion and
 * EndProgramMotion, whereas the probing sequence switches the mode itself. Points fed in by hand
 * enter through the link's own hit event.
 */
#include "machine/machine_motion.h"

#include "machine/controller/dcc_ready.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"
#include "machine/machine_link.h"
#include "machine/scan_events.h"
#include "model/globals.h"
#include "model/services/run_progress.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

#include <algorithm>
#include <utility>

// The rack gets a lambda that captures this object, so the object must stay at its address while
// the rack lives. Asking through the lambda gives the rack the current controller instead of one
// fixed at construction.
MachineMotion::MachineMotion(MachineLink& link, ControllerSource controller)
    : m_link(link), m_controller(std::move(controller)), m_rack([this] { return GetController(); }, &link.Run())
{
}

// An empty source counts as no controller, so callers need only the one null test.
CJostrel* MachineMotion::GetController() const
{
    return m_controller ? m_controller() : nullptr;
}

CJostrel* MachineMotion::GetController()
{
    return std::as_const(*this).GetController();
}

bool MachineMotion::GetReverseHitVector()
{
    return m_reverseHitVector;
}

void MachineMotion::SetReverseHitVector(bool reverse)
{
    m_reverseHitVector = reverse;
}

bool MachineMotion::CanDrive()
{
    return IsDccMachine() && GetController();
}

// True means that a drivable controller was put in DCC mode. The two messages only inform the
// operator: the mode is switched after them whether or not the motors are on or the machine is
// homed.
bool MachineMotion::BeginProgramMotion()
{
    if (!CanDrive())
        return false;
    CJostrel& control = *GetController();
    if (!control.AreMotorsOn())
        AfxShowMessage(nullptr, "Please turn on motors! (Press MOT.ON)", "DCC Warning", MB_ICONINFORMATION);
    if (!control.IsHomed())
        AfxShowMessage(nullptr, "Please home the machine! (Press HOME)", "DCC Warning", MB_ICONINFORMATION);
    control.ModeDCC();
    return true;
}

void MachineMotion::EndProgramMotion()
{
    if (CanDrive())
        GetController()->LeaveProgramMotion();
}

void MachineMotion::MoveBlended(const double point[3])
{
    if (CJostrel* control = GetController())
        control->MoveToBlended(point[0], point[1], point[2], 0.0);
}

// For an approach height of 5 the calls go to 7, down to 5, probe the target, back to 5 and up to
// 7. The clearance is added along machine Z only, so approaches must lie where rising by 2 is
// free. An empty list still switches to DCC mode and returns true.
bool MachineMotion::RunProbingMoves(const std::vector<ProbeMove>& moves)
{
    if (!CanDrive())
        return false;
    CJostrel& control = *GetController();
    control.ModeDCC();
    // Each point from above its approach, so that no move crosses the sphere.
    constexpr double kClearance = 2.0;
    for (const ProbeMove& m : moves) {
        control.MoveTo(m.approach[0], m.approach[1], m.approach[2] + kClearance, 0.0);
        control.MoveTo(m.approach[0], m.approach[1], m.approach[2], 0.0);
        control.ProbeAt(m.target[0], m.target[1], m.target[2], 0.0);
        control.MoveTo(m.approach[0], m.approach[1], m.approach[2], 0.0);
        control.MoveTo(m.approach[0], m.approach[1], m.approach[2] + kClearance, 0.0);
    }
    return true;
}

int MachineMotion::GetMotionMode()
{
    const CJostrel* control = GetController();
    return control ? control->GetMode() : 0;
}

void MachineMotion::SetMotionMode(int mode)
{
    CJostrel* control = GetController();
    if (!control)
        return;
    // Only 1 selects DCC; any other value, including the 0 that GetMotionMode gives without a
    // controller, selects joystick motion.
    if (mode == 1)
        control->ModeDCC();
    else
        control->ModeJOY();
}

// On false both angles keep the values the caller had in them.
bool MachineMotion::GetHeadAngles(double& angleA, double& angleB)
{
    const CPivorel* head = m_link.Host().GetHead();
    if (!head)
        return false;
    angleA = head->GetAngleA();
    angleB = head->GetAngleB();
    return true;
}

void MachineMotion::MoveHeadTo(double angleA, double angleB)
{
    if (CPivorel* head = m_link.Host().GetHead())
        head->MoveHeadTo(angleA, angleB);
}

void MachineMotion::WhenHeadAt(double angleA, double angleB, std::function<void(bool arrived)> done)
{
    // Longer than the slowest index across both axes' full range.
    constexpr int kHeadArrivalLimitMs = 30000;
    // Without a head there is nothing to wait for, so the callback runs at once, before this
    // method returns. Callers must have their own state ready before calling.
    if (CPivorel* head = m_link.Host().GetHead())
        head->WhenAt(angleA, angleB, kHeadArrivalLimitMs, std::move(done));
    else if (done)
        done(true);
}

bool MachineMotion::GetHeadLamps(bool lamps[3])
{
    const CPivorel* head = m_link.Host().GetHead();
    if (!head)
        return false;
    lamps[0] = head->GetStatusC();
    lamps[1] = head->GetStatusE();
    lamps[2] = head->GetStatusM();
    return true;
}

// Uses the position before compensation, because the hit event corrects its readings itself.
void MachineMotion::FeedHeadEvent()
{
    FeedPointEvent(m_link.RawPosition());
}

void MachineMotion::FeedPointEvent(const double point[3])
{
    // Code 2 is the IP key, so the point is handled as a taught position and not as a touch. It
    // carries rotary angle 0, tag 0 and the direction (0, 0, 1), and the event's refusal is not
    // passed on.
    m_link.OnJostrelProbeHit(point[0], point[1], point[2], 0.0, 2, 0.0, 0.0, 0.0, 1.0);
}

void MachineMotion::BeginAnalogueScan(const AnalogueScanSetup& setup)
{
    m_link.BeginAnalogueScan(setup);
}

bool MachineMotion::PickUpTip(int bay)
{
    return m_rack.PickUpTip(bay);
}

bool MachineMotion::ParkTip(int bay)
{
    return m_rack.ParkTip(bay);
}

bool MachineMotion::StoreNewTipInBay(int bay, bool keepOnProbe, bool parkFirst, bool plainPrompt)
{
    return m_rack.StoreNewTipInBay(bay, keepOnProbe, parkFirst, plainPrompt);
}

bool MachineMotion::CheckReady()
{
    // A machine without DCC has no drive to make ready, so it passes without a question.
    if (!IsDccMachine())
        return true;
    return AskDccReady(GetController());
}

void MachineMotion::MoveBlendedTagged(const double point[3], double tag)
{
    if (CJostrel* control = GetController())
        control->MoveToBlended(point[0], point[1], point[2], tag);
}

void MachineMotion::ProbeAt(const double target[3], double tag)
{
    if (CJostrel* control = GetController())
        control->ProbeAt(target[0], target[1], target[2], tag);
}

void MachineMotion::MoveTo(const double point[3], double tag)
{
    if (CJostrel* control = GetController())
        control->MoveTo(point[0], point[1], point[2], tag);
}

void MachineMotion::RotateTo(double angle)
{
    if (CJostrel* control = GetController())
        control->RotateTo(angle);
}

void MachineMotion::SetTraverseSpeed(double speed)
{
    if (CJostrel* control = GetController())
        control->SetTraverseSpeed(speed);
}

bool MachineMotion::AreMotorsOn()
{
    const CJostrel* control = GetController();
    return control && control->AreMotorsOn();
}

void MachineMotion::SetProbeSpeed(double speed)
{
    if (CJostrel* control = GetController())
        control->SetProbeSpeed(speed);
}

void MachineMotion::SetPointCount(int points)
{
    // The controller takes a short: unclamped, 40000 would wrap to -25536. Here it becomes 32767,
    // and a negative count becomes 0.
    if (CJostrel* control = GetController())
        control->SetPointCount(static_cast<short>(std::clamp(points, 0, 32767)));
}

void MachineMotion::SendScanPosition(const double mm[3], double tag)
{
    // The millimetres go out unconverted through the same blended move as MoveBlendedTagged, so
    // the caller must supply the unit the scan expects.
    if (CJostrel* control = GetController())
        control->MoveToBlended(mm[0], mm[1], mm[2], tag);
}

void MachineMotion::SendScanCode(short code)
{
    if (CJostrel* control = GetController())
        control->SendScanCode(code);
}

void MachineMotion::SendProbeDiameter(double millimetres)
{
    // The diameter travels as the argument of the controller's RotateTo, so nothing in the call
    // itself tells it from a rotary angle.
    if (CJostrel* control = GetController())
        control->RotateTo(millimetres);
}

bool MachineMotion::HasScanningProbe()
{
    const CJostrel* control = GetController();
    return control && control->HasScanningProbe();
}

int MachineMotion::GetInterfaceType()
{
    const CJostrel* control = GetController();
    return control ? control->GetInterfaceType() : 0;
}

bool MachineMotion::CloseDccErrorDialog()
{
    // Read before closing, since closing changes the answer. A dialog that exists but is no longer
    // open still goes through the link's close, yet the result is false.
    const bool open = m_link.IsDccErrorDialogOpen();
    if (m_link.DccErrorDialog())
        m_link.CloseDccErrorDialog(0, 1, 0, 0);
    return open;
}
