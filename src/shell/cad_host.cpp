/*
 * Carries out the CAD commands' requests on the main frame. File names come from the frame's file
 * object, program steps and feature results go to the results view, and the current command and
 * the busy box are reached through the machine link. A changed model ends in RefreshGraphics,
 * which redraws the graphic window if there is one. ShowBusyMessage and CloseBusyMessage form a
 * pair around a long task.
 */
#include "shell/cad_host.h"

#include "machine/machine_link.h"
#include "platform/ui/accelerator.h"
#include "machine/measure/measure_commands.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"

// Gives null until the frame has a window, so callers must allow for having no parent.
CWnd* CCadHost::GetMainWindow()
{
    return m_frame.GetSafeHwnd() ? &m_frame : nullptr;
}

FeatureStore& CCadHost::GetStore()
{
    return m_frame.m_store;
}

bool CCadHost::PromptIgesFile(bool open, std::string& path)
{
    return m_frame.m_files->PromptFileName(open, path, 'I');
}

ent_tp* CCadHost::AddProgramStep(int code, double value, const std::string& text)
{
    return m_frame.m_resultsView->AddProgramStep(code, value, text);
}

void CCadHost::ShowFeatureResult(ent_tp* feature)
{
    m_frame.m_resultsView->ShowFeatureResult(feature);
}

void CCadHost::SaveRecoveryCopy()
{
    m_frame.m_files->SaveRecoveryCopy();
}

void CCadHost::AdvanceAfterFeature()
{
    m_frame.AdvanceAfterFeature();
}

void CCadHost::CopyRunFeatureSettings(ent_tp* feature)
{
    MeasureCommands::CopyRunFeatureSettings(feature);
}

void CCadHost::SetCurrentCommand(int command)
{
    m_frame.m_machine->m_currentCommand = command;
}

std::vector<std::uint32_t> CCadHost::GetSelectedPickIds()
{
    return m_frame.m_resultsView->m_pickNames;
}

void CCadHost::CadModelChanged(bool)
{
    RefreshGraphics();
}

void CCadHost::RefreshGraphics()
{
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate(TRUE);
}

void CCadHost::SetGraphicCaption(const std::string&) {}

void CCadHost::ShowBusyMessage(const std::string&, const std::string&)
{
    m_frame.m_machine->ShowGenMsgBox(10005, 0, false, false);
}

void CCadHost::CloseBusyMessage()
{
    m_frame.m_machine->CloseGenMsgBox();
}

std::string CCadHost::GetProgramFileName()
{
    return m_frame.m_files->GetProgramFileName();
}

void CCadHost::UseAccelerators(unsigned tableId)
{
    // Before the frame has a window the request is dropped, not kept for later.
    if (!m_frame.GetSafeHwnd())
        return;
    // The old table is freed and its handle cleared before loading, so the frame doesn't hold a
    // destroyed handle meanwhile.
    DestroyAcceleratorTable(m_frame.m_hAccelTable);
    m_frame.m_hAccelTable = nullptr;
    m_frame.LoadAccelTable(tableId);
}
