#include "machine/controller/pivorel.h"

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

short CPivorel::GetProperty1() const
{
    return m_control ? m_control->GetProperty1() : 0;
}

void CPivorel::SetProperty1(short value)
{
    if (m_control)
        m_control->SetProperty1(value);
}

short CPivorel::GetProperty2() const
{
    return m_control ? m_control->GetProperty2() : 0;
}

void CPivorel::SetProperty2(short value)
{
    if (m_control)
        m_control->SetProperty2(value);
}

double CPivorel::GetProperty4() const
{
    return m_control ? m_control->GetProperty4() : 0.0;
}

void CPivorel::SetProperty4(double value)
{
    if (m_control)
        m_control->SetProperty4(value);
}

double CPivorel::GetProperty5() const
{
    return m_control ? m_control->GetProperty5() : 0.0;
}

void CPivorel::SetProperty5(double value)
{
    if (m_control)
        m_control->SetProperty5(value);
}

short CPivorel::CallId7()
{
    return m_control ? m_control->CallId7() : 0;
}

short CPivorel::CallId10()
{
    return m_control ? m_control->CallId10() : 0;
}

std::uint32_t CPivorel::GetBackColor() const
{
    return m_control ? m_control->GetBackColor() : 0;
}

void CPivorel::SetBackColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetBackColor(colour);
}

std::uint32_t CPivorel::GetForeColor() const
{
    return m_control ? m_control->GetForeColor() : 0;
}

void CPivorel::SetForeColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetForeColor(colour);
}

SControlFont CPivorel::GetFont() const
{
    return m_control ? m_control->GetFont() : SControlFont();
}

void CPivorel::SetFont(const SControlFont& font)
{
    if (m_control)
        m_control->SetFont(font);
}
