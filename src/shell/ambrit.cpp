/*
 * Passes tracking calls on to m_control, which points either to a control built and owned here or
 * to one the caller keeps. Create or Attach must come first for calls to have an effect.
 */
#include "shell/ambrit.h"

#include "devices/ambrit_control.h"
#include "devices/controller_table.h"

CAmbrit::CAmbrit() = default;
// Defined here because the header only declares CAmbritControl, and unique_ptr needs the full type
// to delete it.
CAmbrit::~CAmbrit() = default;

bool CAmbrit::Create()
{
    m_owned = CreateTrackingControl();
    m_control = m_owned.get();
    return m_control != nullptr;
}

void CAmbrit::Attach(CAmbritControl* control)
{
    // Destroys a control built by Create, so that one must not be passed back in.
    m_owned.reset();
    m_control = control;
}

short CAmbrit::SetProgramName(const std::string& programName)
{
    return m_control ? m_control->SetProgramName(programName) : 0;
}

void CAmbrit::Activate()
{
    if (m_control)
        m_control->Activate();
}

void CAmbrit::Deactivate()
{
    if (m_control)
        m_control->Deactivate();
}

bool CAmbrit::IsReady() const
{
    return m_control && m_control->IsReady();
}

short CAmbrit::ReportRun(CTime runStart, CTime runEnd, const std::array<std::string, 5>& texts,
                         const std::array<short, 5>& counters, const std::string& programName)
{
    return m_control ? m_control->ReportRun(runStart, runEnd, texts, counters, programName) : 0;
}
