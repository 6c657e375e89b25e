/*
 * Connects the two tolerancing areas to the main frame. Each host holds only a frame reference and
 * turns its area's requests into calls on the results view, menu, status window or machine link.
 * The link object at the end builds each host before the commands that use it, so a command's
 * request goes through its host to the frame.
 */
#include "shell/tolerance_link.h"

#include "machine/machine_link.h"
#include "machine/probing/gen_msg_box.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ui/menu.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/program_files.h"
#include "shell/report_link.h"
#include "shell/status_win.h"

namespace {

constexpr std::uint32_t kPickScale = 10000;

} // namespace


ent_tp* CToleranceHost::GetChosenFeature()
{
    MainObject* program = m_frame.m_store.Program();
    const std::vector<std::uint32_t>& picks = m_frame.m_resultsView->m_pickNames;
    if (!program || picks.empty())
        return nullptr;
    // A pick is the feature id times 10000 plus a remainder that the division drops, so 120000
    // gives id 12. With several picks, the last one decides.
    return program->FindById(picks.back() / kPickScale);
}

void CToleranceHost::RefreshResults()
{
    ResultsView& view = *m_frame.m_resultsView;
    // Taken before the rebuild so that the operator keeps their place in the list.
    const int top = view.m_resultWin ? view.m_resultWin->GetTopIndex() : 0;
    view.RebuildResultList(false, false);
    if (view.m_resultWin)
        view.m_resultWin->SetTopIndex(top);
}

void CToleranceHost::SetMenuCheck(unsigned commandId, bool checked)
{
    if (CMenu* menu = m_frame.GetSafeHwnd() ? m_frame.GetMenu() : nullptr)
        menu->CheckMenuItem(commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CToleranceHost::RefreshStatus()
{
    if (m_frame.m_statusWin && m_frame.m_statusWin->GetSafeHwnd())
        m_frame.m_statusWin->Invalidate(TRUE);
}







void CGdtHost::ClearCurrentCommand()
{
    m_frame.m_machine->Session().SetCommand(0);
}

void CGdtHost::ShowNotice(const std::string& text)
{
    MachineLink& machine = *m_frame.m_machine;
    // Any box still open is closed first, so the text below goes to the one opened here. If none
    // comes up, the notice is dropped.
    machine.CloseGenMsgBox();
    machine.ShowGenMsgBox(0, 0, true, true);
    if (g_genMsgBox)
        g_genMsgBox->SetText(text, std::string());
}

int CGdtHost::GetSelectedFeatureNumber()
{
    return SelectedFeatureNumber(m_frame);
}

// Members are built in the order the struct declares them, so each host is ready before its
// commands. The frame's services and machine link are dereferenced here and must already exist.
CToleranceLink::CToleranceLink(CMainFrame& frame)
    : host(frame),
      commands(host, frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
               frame.m_machine->Session(), frame.m_services->run),
      gdtHost(frame),
      gdt(gdtHost, frame.m_services->status, frame.m_services->document, frame.m_services->window,
          frame.m_services->dialogs, frame.m_services->run)
{
}
