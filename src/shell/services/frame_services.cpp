/*
 * Lets other areas work with the main window through narrow services for the status line, program
 * document, window, dialogs and run progress. Each service holds no data of its own here: a call
 * goes through the frame reference to the store, files, results view, machine link or run engine
 * that does the work. Many calls test for a missing window or view first and then do nothing or
 * return a neutral value. The run calls go through one accessor to the engine.
 */
#include "shell/services/frame_services.h"

#include "controls/data_entry.h"
#include "graphics/graphics_manager.h"
#include "machine/machine_link.h"
#include "machine/compute/compute_hooks.h"
#include "machine/hit_observer.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "shell/status_win.h"

// The deleter is a plain function pointer, so a holder can destroy the services without seeing the
// full class; the delete itself is compiled here, where the type is complete.
std::unique_ptr<CFrameServices, void (*)(CFrameServices*)> NewFrameServices(CMainFrame& frame)
{
    return {new CFrameServices(frame), [](CFrameServices* services) { delete services; }};
}

IStatusLine& StatusLineOf(CFrameServices& services)
{
    return services.status;
}

IMainWindowService& MainWindowOf(CFrameServices& services)
{
    return services.window;
}

void CFrameStatusLine::SetStatusText(const std::string& text)
{
    m_frame.SetStatusText(text);
}

void CFrameStatusLine::SetStatusTextId(unsigned id)
{
    m_frame.SetStatusTextId(id);
}

void CFrameStatusLine::RefreshHitsToGo()
{
    // The count is not passed along: the status window is only marked for repainting and draws its
    // current state then.
    if (m_frame.m_statusWin && m_frame.m_statusWin->GetSafeHwnd())
        m_frame.m_statusWin->Invalidate();
}

FeatureStore& CFrameProgramDocument::GetStore()
{
    return m_frame.m_store;
}

MainObject* CFrameProgramDocument::GetProgram()
{
    return m_frame.m_store.Program();
}

std::string CFrameProgramDocument::GetProgramPath()
{
    return m_frame.m_files->m_titlePath;
}

// Hands out the frame's own list by reference, so changes made by a caller are changes to the
// frame's selection.
std::vector<std::uint32_t>& CFrameProgramDocument::GetSelectedIds()
{
    return m_frame.m_selectedIds;
}

std::int32_t CFrameProgramDocument::GetContextFeatureNumber()
{
    // Either the results view or its list may be missing; both cases give feature number 0.
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list ? list->GetContextFeatureNumber() : 0;
}

std::string CFrameProgramDocument::GetProgramFileName()
{
    return m_frame.m_files->GetProgramFileName();
}

bool CFrameProgramDocument::IsModified()
{
    const MainObject* program = m_frame.m_store.Program();
    // Without a program there is nothing to save, so the answer is false.
    return program && program->m_modified != 0;
}

void CFrameProgramDocument::SaveRecoveryCopy()
{
    m_frame.m_files->SaveRecoveryCopy();
}

void CFrameMainWindow::UpdateTitle()
{
    m_frame.m_files->UpdateTitle();
}

void CFrameProgramDocument::StoreReportHeader()
{
    m_frame.m_files->StoreReportHeader();
}

ent_tp* CFrameProgramDocument::AddProgramStep(int code, double value, const std::string& text)
{
    // Callers must be ready for null, which comes back whenever there is no results view to add
    // the step.
    return m_frame.m_resultsView ? m_frame.m_resultsView->AddProgramStep(code, value, text) : nullptr;
}

void CFrameMainWindow::ShowFeatureResult(ent_tp* record)
{
    if (m_frame.m_resultsView)
        m_frame.m_resultsView->ShowFeatureResult(record);
}

void CFrameMainWindow::RebuildResultList(bool onlyWhenShown)
{
    if (m_frame.m_resultsView)
        m_frame.m_resultsView->RebuildResultList(onlyWhenShown, false);
}

void CFrameMainWindow::RefreshGraphics()
{
    // Two things can be missing, the window and its graphics manager; the one condition covers
    // both.
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->RefreshGraphics();
}

void CFrameMainWindow::RedrawGraphics()
{
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate();
}

void CFrameMainWindow::RedrawMainWindow()
{
    if (m_frame.GetSafeHwnd())
        m_frame.Invalidate();
}

void CFrameMainWindow::ArrangeChildWindows()
{
    // Layout needs a real window, so before creation and after destruction this does nothing.
    if (!m_frame.GetSafeHwnd())
        return;
    // The frame's own layout is recalculated before the children are placed, and the repaint comes
    // last so that it shows the final positions.
    m_frame.RecalcLayout();
    m_frame.LayoutChildren();
    m_frame.Invalidate();
}

void CFrameMainWindow::UpdateToolBarImages(unsigned barId)
{
    if (m_frame.GetSafeHwnd())
        m_frame.UpdateToolBarImages(barId);
}

void CFrameMainWindow::RestoreMainMenu()
{
    m_frame.RestoreMainMenu();
}

void CFrameMainWindow::PostCommand(unsigned commandId)
{
    // Posting returns at once and the command runs later from the message loop; use SendCommand
    // when its effect is needed on return.
    if (m_frame.GetSafeHwnd())
        m_frame.PostMessage(WM_COMMAND, commandId, 0);
}

void CFrameMainWindow::SendCommand(unsigned commandId)
{
    // Sending runs the handler before this returns, so the caller must be ready for whatever state
    // the command changes.
    if (m_frame.GetSafeHwnd())
        m_frame.SendMessage(WM_COMMAND, commandId, 0);
}

bool CFrameMainWindow::CloseProfiler()
{
    // True means that a profiler was open and has been closed; a second call in a row finds null
    // and gives false.
    if (!m_frame.m_profiler)
        return false;
    delete m_frame.m_profiler;
    m_frame.m_profiler = nullptr;
    return true;
}

CWnd* CFrameOperatorDialogs::GetMainWindow()
{
    // Null stands for a frame without a window, so a dialog is never given a dead parent.
    return m_frame.GetSafeHwnd() ? &m_frame : nullptr;
}

void CFrameOperatorDialogs::ShowMessage(unsigned stringId)
{
    AfxMessageBox(LoadString(stringId), MB_OK | MB_ICONEXCLAMATION);
}

void CFrameOperatorDialogs::ShowMessageText(const std::string& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CFrameOperatorDialogs::ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose)
{
    m_frame.m_machine->ShowGenMsgBox(textId1, textId2, beep, autoClose);
}

void CFrameOperatorDialogs::CloseGenMsgBox()
{
    m_frame.m_machine->CloseGenMsgBox();
}

// The result is the message box's own code, such as IDYES, IDNO or IDCANCEL, and not a truth
// value: testing it as a bool would take No for Yes.
int CFrameOperatorDialogs::AskYesNoCancel(unsigned stringId)
{
    return AfxMessageBox(LoadString(stringId), MB_YESNOCANCEL | MB_ICONQUESTION);
}

bool CFrameOperatorDialogs::AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId,
                                     unsigned promptId, double& value)
{
    CDataEntry entry(GetMainWindow());
    entry.Setup(minimum, initial, maximum, decimals, static_cast<int>(messageId), static_cast<int>(promptId), false);
    // On anything but OK the caller's value stays as it was, so it may hold a default beforehand.
    if (entry.DoModal() != IDOK)
        return false;
    value = entry.m_value;
    return true;
}

bool CFrameOperatorDialogs::PromptFileName(bool open, std::string& path, char fileKind)
{
    return m_frame.m_files->PromptFileName(open, path, fileKind);
}

ent_tp* CFrameOperatorDialogs::EditFeatureTolerance(ent_tp* record)
{
    // Without compute hooks the record comes back unchanged, as if the operator had edited
    // nothing.
    return m_frame.m_computeHooks ? m_frame.m_computeHooks->EditFeatureTolerance(record) : record;
}

// The engine is looked up at each call and not kept, so the services may be built before the run
// link; it must exist by the first run call.
IRunProgress& CFrameRunProgress::Engine()
{
    return m_frame.m_run->engine;
}

// The context is the engine's own, returned by reference, so callers see the state of the run as
// it changes.
RunContext& CFrameRunProgress::Context()
{
    return Engine().Context();
}

bool CFrameRunProgress::IsRunning()
{
    return Engine().IsRunning();
}

void CFrameRunProgress::RequestAbort()
{
    Engine().RequestAbort();
}

void CFrameRunProgress::FinishRun()
{
    Engine().FinishRun();
}

void CFrameRunProgress::ResetForNewProgram()
{
    Engine().ResetForNewProgram();
}

void CFrameRunProgress::NameNextRun(const std::string& fileName, bool serialGiven)
{
    Engine().NameNextRun(fileName, serialGiven);
}

void CFrameRunProgress::EndRunNow(const std::string& reason)
{
    Engine().EndRunNow(reason);
}

void CFrameRunProgress::ForgetFeature()
{
    Engine().ForgetFeature();
}

ent_tp* CFrameRunProgress::ReplayAs(ent_tp* record)
{
    return Engine().ReplayAs(record);
}

bool CFrameRunProgress::IsMachineMoving()
{
    return Engine().IsMachineMoving();
}

void CFrameRunProgress::AdvanceAfterFeature()
{
    Engine().AdvanceAfterFeature();
}

void CFrameRunProgress::RequestRemeasure()
{
    Engine().RequestRemeasure();
}

void CFrameRunProgress::SetWaitingForOperator(bool waiting)
{
    Engine().SetWaitingForOperator(waiting);
}

bool CFrameRunProgress::ContinueRunAt(std::int32_t number)
{
    return Engine().ContinueRunAt(number);
}

// As with the other run calls, the answer is the engine's own; no run state is kept here that
// could fall out of step.
bool CFrameRunProgress::OfferSkip(const std::string& what)
{
    return Engine().OfferSkip(what);
}
