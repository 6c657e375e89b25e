/*
 * Passes head mode, angles, moves and status queries on to a head control, either made and owned
 * here or attached from outside. Calls go through m_control; m_owned only keeps a created control
 * alive. Without a control, queries answer zero or false and commands do nothing.
 */
#include "shell/pivorel.h"

#include "devices/controller_table.h"
#include "devices/pivorel_control.h"

CPivorel::CPivorel() = default;
CPivorel::~CPivorel() = default;

bool CPivorel::Create(CDeviceScheduler& scheduler)
{
    m_owned = CreateHeadControl(scheduler);
    m_control = m_owned.get();
    return m_control != nullptr;
}

void CPivorel::Attach(CPivorelControl* control)
{
    // Frees a control made by Create; the attached one is not owned.
    m_owned.reset();
    m_control = control;
}

void CPivorel::SetHeadMode(short mode)
{
    if (m_control)
        m_control->SetHeadMode(mode);
}

short CPivorel::GetHeadMode() const
{
    return m_control ? m_control->GetHeadMode() : 0;
}

double CPivorel::GetAngleA() const
{
    return m_control ? m_control->GetAngleA() : 0.0;
}

double CPivorel::GetAngleB() const
{
    return m_control ? m_control->GetAngleB() : 0.0;
}

bool CPivorel::MoveHeadTo(double angleA, double angleB)
{
    return m_control && m_control->MoveHeadTo(angleA, angleB);
}

bool CPivorel::GetStatusC() const
{
    return m_control && m_control->GetStatusC();
}

bool CPivorel::GetStatusE() const
{
    return m_control && m_control->GetStatusE();
}

bool CPivorel::GetStatusM() const
{
    return m_control && m_control->GetStatusM();
}
