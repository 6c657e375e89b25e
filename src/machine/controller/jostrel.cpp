/*
 * Forwards motion commands and queries to a controller control that may be absent, so callers need
 * no null check of their own. m_control is the pointer all calls use; m_owned is set as well only
 * when Create built the control, and an attached one stays with its caller. Replacing or
 * destroying either kind first takes the event sink off it. The wrapper's one piece of controller
 * state is the single-step wish, which ResetController sends again.
 */
#include "machine/controller/jostrel.h"

#include "devices/controller_table.h"
#include "devices/jostrel_control.h"
#include "platform/soft_assert.h"

// Defined here, not in the header, because the unique_ptr member needs the complete
// CJostrelControl type, which the header only forward-declares.
CJostrel::CJostrel() = default;

CJostrel::~CJostrel()
{
    // An attached control can outlive this wrapper, so it must not keep a pointer to the sink. An
    // owned control is still alive here, since members are destroyed after this body.
    if (m_control)
        m_control->SetEventSink(nullptr);
}

bool CJostrel::Create(int interfaceValue, CDeviceScheduler& scheduler, CJostrelEvents* sink)
{
    // Lets go of the previous control before a new one is built, so after a failed Create the
    // wrapper has no control rather than the old one.
    Attach(nullptr);
    m_owned = CreateControllerControl(interfaceValue, scheduler);
    m_control = m_owned.get();
    if (!m_control)
        return false;
    m_control->SetEventSink(sink);
    return true;
}

void CJostrel::Attach(CJostrelControl* control)
{
    // Must come before the reset below: m_control may point to the owned object, which is gone
    // afterwards.
    if (m_control && m_control != control)
        m_control->SetEventSink(nullptr);
    m_owned.reset();
    m_control = control;
}

void CJostrel::ResetController()
{
    if (!m_control)
        return;
    m_control->ResetController();
    // Sent after the reset, since the reset would clear the mode again if the order were reversed.
    if (m_singleStep)
        m_control->SendControlCode(JostrelControlCode::kSingleStepOn);
}

void CJostrel::StopMotion()
{
    if (m_control)
        m_control->StopMotion();
}

void CJostrel::AbortMotion()
{
    if (m_control)
        m_control->AbortMotion();
}

void CJostrel::SendControlCode(short code)
{
    // Remembered even without a control, so a control attached later gets single step at its next
    // ResetController. Other codes leave the wish alone: after 1 then 3 it is still on, and only 2
    // clears it.
    if (code == JostrelControlCode::kSingleStepOn || code == JostrelControlCode::kSingleStepOff)
        m_singleStep = code == JostrelControlCode::kSingleStepOn;
    if (m_control)
        m_control->SendControlCode(code);
}

bool CJostrel::AreMotorsOn() const
{
    return m_control && m_control->AreMotorsOn();
}

// With no control this answers true while AreMotorsOn answers false, so the two cannot be read
// together as a sign that a controller is present.
bool CJostrel::IsHomed() const
{
    return !m_control || m_control->IsHomed();
}

void CJostrel::MotorsOn()
{
    if (m_control)
        m_control->MotorsOn();
}

void CJostrel::MotorsOff()
{
    if (m_control)
        m_control->MotorsOff();
}

void CJostrel::StartHoming()
{
    if (m_control)
        m_control->StartHoming();
}

short CJostrel::GetMode() const
{
    // The 0 also ends the wait in LeaveProgramMotion at its first poll when there is no control.
    return m_control ? m_control->GetMode() : 0;
}

void CJostrel::ModeDCC()
{
    DebugTrace("ModeDCC");
    if (m_control)
        m_control->ModeDCC();
}

void CJostrel::ModeJOY()
{
    DebugTrace("ModeJOY");
    if (m_control)
        m_control->ModeJOY();
}

// Polls without a pause, blocking the caller until the mode changes or the limit is reached.
int CJostrel::LeaveProgramMotion()
{
    constexpr int kMaxPolls = 10000;
    ModeJOY();
    // Counts the read made by the loop condition, so a controller that has already left mode 1
    // gives 1. If the first two reads give 1 and the third 0, the result is 3.
    int polls = 1;
    while (GetMode() == 1) {
        // Checked before counting on: when the 10000th read still gives 1, the condition fails and
        // 10000 is returned. That value alone does not show failure, as a change seen on the
        // 10000th read returns it too.
        KX_ASSERT(polls < kMaxPolls, return polls);
        ++polls;
    }
    return polls;
}

void CJostrel::SetPointCount(short count)
{
    if (m_control)
        m_control->SetPointCount(count);
}

void CJostrel::SetTraverseSpeed(double speed)
{
    if (m_control)
        m_control->SetTraverseSpeed(speed);
}

void CJostrel::SetProbeSpeed(double speed)
{
    if (m_control)
        m_control->SetProbeSpeed(speed);
}

// The array parameter is really a pointer, so the size is not checked; the caller must supply nine
// values.
void CJostrel::SetJoystickMatrix(const double rows[9])
{
    if (m_control)
        m_control->SetJoystickMatrix(rows);
}

std::string CJostrel::AboutBox() const
{
    return m_control ? m_control->GetAboutText() : std::string();
}

short CJostrel::GetInterfaceType() const
{
    return m_control ? m_control->GetInterfaceType() : 0;
}

bool CJostrel::HasScanningProbe() const
{
    return m_control && m_control->HasScanningProbe();
}

// Passes the target and tag on unchanged. Like the other move calls it returns nothing, so a move
// dropped for want of a control is not reported to the caller.
void CJostrel::MoveTo(double x, double y, double z, double tag)
{
    if (m_control)
        m_control->MoveTo(x, y, z, tag);
}

void CJostrel::MoveToBlended(double x, double y, double z, double tag)
{
    if (m_control)
        m_control->MoveToBlended(x, y, z, tag);
}

void CJostrel::ProbeAt(double x, double y, double z, double tag)
{
    if (m_control)
        m_control->ProbeAt(x, y, z, tag);
}

void CJostrel::MoveToWithCode(double x, double y, double z, double tag, double pathCode)
{
    if (m_control)
        m_control->MoveToWithCode(x, y, z, tag, pathCode);
}

void CJostrel::MoveToBlendedWithCode(double x, double y, double z, double tag, double pathCode)
{
    if (m_control)
        m_control->MoveToBlendedWithCode(x, y, z, tag, pathCode);
}

void CJostrel::ContinuePath()
{
    if (m_control)
        m_control->ContinuePath();
}

void CJostrel::BeginRackChange()
{
    if (m_control)
        m_control->BeginRackChange();
}

void CJostrel::EndRackChange()
{
    if (m_control)
        m_control->EndRackChange();
}

void CJostrel::SendScanCode(short code)
{
    if (m_control)
        m_control->SendScanCode(code);
}

void CJostrel::RotateTo(double angle)
{
    if (m_control)
        m_control->RotateTo(angle);
}

void CJostrel::CallId2()
{
    if (m_control)
        m_control->CallId2();
}

void CJostrel::CallId10()
{
    if (m_control)
        m_control->CallId10();
}

void CJostrel::CallId13(double value1, double value2, double value3)
{
    if (m_control)
        m_control->CallId13(value1, value2, value3);
}

double CJostrel::GetValueId18() const
{
    return m_control ? m_control->GetValueId18() : 0.0;
}

double CJostrel::GetValueId19() const
{
    return m_control ? m_control->GetValueId19() : 0.0;
}

void CJostrel::CallId29()
{
    if (m_control)
        m_control->CallId29();
}

void CJostrel::SetValueId33(double value)
{
    if (m_control)
        m_control->SetValueId33(value);
}

std::uint32_t CJostrel::GetBackColor() const
{
    return m_control ? m_control->GetBackColor() : 0;
}

void CJostrel::SetBackColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetBackColor(colour);
}

std::uint32_t CJostrel::GetForeColor() const
{
    return m_control ? m_control->GetForeColor() : 0;
}

void CJostrel::SetForeColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetForeColor(colour);
}

SControlFont CJostrel::GetFont() const
{
    return m_control ? m_control->GetFont() : SControlFont();
}

void CJostrel::SetFont(const SControlFont& font)
{
    if (m_control)
        m_control->SetFont(font);
}

bool CJostrel::GetEnabled() const
{
    return m_control && m_control->GetEnabled();
}

void CJostrel::SetEnabled(bool enabled)
{
    if (m_control)
        m_control->SetEnabled(enabled);
}
