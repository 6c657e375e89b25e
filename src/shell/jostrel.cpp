/*
 * Forwards the calls of the shell to one motion-controller control, which it either made itself in
 * Create or borrowed through Attach. m_control is the pointer used for calls, and m_owned is set
 * only for a control made here. Without a control, commands do nothing and queries return a fixed
 * answer.
 */
#include "shell/jostrel.h"

#include "devices/controller_table.h"
#include "devices/jostrel_control.h"

CJostrel::CJostrel() = default;

CJostrel::~CJostrel()
{
    // A borrowed control can outlive this wrapper, so it must not keep sending events to the sink.
    if (m_control)
        m_control->SetEventSink(nullptr);
}

bool CJostrel::Create(int interfaceValue, CDeviceScheduler& scheduler, CJostrelEvents* sink)
{
    // The old control is let go before the new one is made, so a failed Create leaves no control
    // at all.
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
    // Comes before the reset below, which may destroy the very object m_control points to.
    // Attaching the same control again keeps its sink.
    if (m_control && m_control != control)
        m_control->SetEventSink(nullptr);
    m_owned.reset();
    m_control = control;
}

void CJostrel::ResetController()
{
    if (m_control)
        m_control->ResetController();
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
    if (m_control)
        m_control->SendControlCode(code);
}

bool CJostrel::AreMotorsOn() const
{
    return m_control && m_control->AreMotorsOn();
}

bool CJostrel::IsHomed() const
{
    // Without a control the answer is true, unlike AreMotorsOn, which then answers false.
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
    // 0 stands for no control.
    return m_control ? m_control->GetMode() : 0;
}

void CJostrel::ModeDCC()
{
    if (m_control)
        m_control->ModeDCC();
}

void CJostrel::ModeJOY()
{
    if (m_control)
        m_control->ModeJOY();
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
