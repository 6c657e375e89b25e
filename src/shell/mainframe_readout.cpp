// The main frame's status-line helpers: the operator prompt in the status window.
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/string_table.h"
#include "shell/run_link.h"
#include "shell/status_win.h"

// Keeps the operator prompt in m_statusText and in the status window, if there is one. An empty
// text or id 0 means ready: hits-to-go is set to -1 and the window shows string 57345, while
// m_statusText stays empty. The text form leaves everything as it is while a run is paused.
void CMainFrame::SetStatusText(const std::string& text)
{
    if (m_run->engine.State().paused)
        return;
    m_statusText = text;
    // The ready text stands alone: no hits-to-go number beside it.
    if (text.empty())
        m_machine->SetHitsToGo(-1);
    if (m_statusWin)
        m_statusWin->SetStatusText(text.empty() ? LoadString(57345) : text);
}

void CMainFrame::SetStatusTextId(unsigned id)
{
    const std::string text = id ? LoadString(id) : std::string();
    m_statusText = text;
    if (text.empty())
        m_machine->SetHitsToGo(-1);
    if (m_statusWin)
        m_statusWin->SetStatusText(text.empty() ? LoadString(57345) : text);
}

ent_tp* CMainFrame::GetFeatureByNumber(std::int32_t number) const
{
    // Null stands for no program, no list or an empty list.
    if (!m_store.Program() || !m_store.Program()->m_featureList || m_store.Program()->m_featureList->IsEmpty())
        return nullptr;
    return m_store.Program()->FindByNumber(number);
}
