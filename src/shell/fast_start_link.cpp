/*
 * Connects the fast-start launcher to the main frame through a host object that answers its
 * questions and carries out its orders. RunFastStart builds host and launcher on the stack, and
 * while Run lasts the launcher calls back into the host, which reaches files, results, machine and
 * profile through the frame it holds by reference. LoadProgram sets no path itself; the methods
 * that show a program, show its statistics or start its run take the path over. Follow-up commands
 * are posted, so they wait in the message queue until the launcher's caller has returned.
 */
#include "shell/fast_start_link.h"

#include "editing/fast_start.h"
#include "editing/fast_start_host.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "platform/profile.h"
#include "results/results_view.h"
#include "shell/command_gate.h"
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "shell/password_dlg.h"
#include "shell/program_files.h"
#include "shell/services/frame_services.h"

namespace {

constexpr unsigned kAppExit = cmd::kAppExit;

class CFrameFastStartHost : public IFastStartHost {
public:
    explicit CFrameFastStartHost(CMainFrame& frame) : m_frame(frame) {}

    bool IsRunningDcc() override
    {
        return m_frame.m_machine->Motion().IsDccMachine() && m_frame.m_jostrel && m_frame.m_jostrel->GetMode() == 1;
    }
    bool PromptProgramFile(std::string& path) override { return m_frame.m_files->PromptFileName(true, path, 'G'); }
    bool CheckToolsPassword(bool storeLock) override
    {
        CPasswordDlg dialog(m_frame.GetSafeHwnd() ? &m_frame : nullptr);
        dialog.m_context = CPasswordDlg::kFastStartContext;
        dialog.m_expected = GetProfileString("Version Release", "FS Edit", "~1");
        if (dialog.DoModal() != IDOK || !dialog.m_result)
            return false;
        // Writes back what the dialog left in m_expected, not the text read above: on first use
        // the dialog turns the chosen password into a new lock there.
        if (storeLock)
            WriteProfileString("Version Release", "FS Edit", dialog.m_expected);
        return true;
    }
    void ShowMainWindow() override
    {
        if (m_frame.GetSafeHwnd())
            m_frame.ShowWindow(SW_SHOW);
    }
    // The gate is asked whether the tools are locked, so its "yes" means locked and is passed on
    // without negation.
    bool AreEditToolsLocked() override { return IsCommandAllowed(GateQuestion::kEditToolsLocked); }
    Load LoadProgram(const std::string& path, bool scanSteps, int minRecords) override
    {
        switch (m_frame.m_files->LoadProgramChecked(path, scanSteps, minRecords)) {
        case ProgramFiles::LoadResult::kLoaded: return Load::kLoaded;
        case ProgramFiles::LoadResult::kTooFewRecords: return Load::kNoFeatures;
        case ProgramFiles::LoadResult::kUnreadable: break;
        }
        return Load::kUnreadable;
    }
    void ShowLoadedProgram(const std::string& path) override
    {
        ProgramFiles& files = *m_frame.m_files;
        TakeAsProgramPath(path);
        m_frame.m_resultsView->RebuildResultList(false, true);
        // Cleared after the list is rebuilt but before the hook below, so a change the hook
        // records is not wiped out here.
        if (m_frame.m_store.Program())
            m_frame.m_store.Program()->m_modified = 0;
        if (files.m_afterOpen)
            files.m_afterOpen(); // linked library blocks may be updated
        files.UpdateTitle();
    }
    void ShowStatistics(const std::string& path) override
    {
        TakeAsProgramPath(path);
        m_frame.m_resultsView->RebuildResultList(false, true);
        if (m_frame.GetSafeHwnd())
            m_frame.PostMessage(WM_COMMAND, cmd::kRunVarnoq);
    }
    void StartRun(const std::string& path) override
    {
        TakeAsProgramPath(path);
        // The serial number given in the launcher outlives the program's own.
        IProgramDocument& document = m_frame.m_services->document;
        if (document.GetProgram()) {
            // Copied out first because taking the header from the program replaces the header
            // texts, serial number included. With "from the file" in the program and A12345678
            // from the launcher, A12345678 survives while the part name comes from the file.
            const std::string serial = document.HeaderTexts().SerialNumber();
            document.TakeHeaderFromProgram();
            document.SetSerialNumber(serial);
        }
        // Must follow the restored serial number, since this puts the header texts into the
        // program's records.
        m_frame.m_files->StoreReportHeader();
        m_frame.m_files->UpdateTitle();
        // After the launcher has closed and the new program's start has returned.
        if (m_frame.GetSafeHwnd())
            m_frame.PostMessage(WM_COMMAND, cmd::kRunProgram);
    }

private:
    // Where Save writes and what the title, the statistics database and the report name.
    void TakeAsProgramPath(const std::string& path)
    {
        m_frame.m_files->m_programPath = path;
        m_frame.m_files->m_titlePath = path;
        m_frame.m_files->m_untitled = false;
    }

    CMainFrame& m_frame;
};

} // namespace

void RunFastStart(CMainFrame& frame)
{
    CFrameFastStartHost host(frame);
    CFastStart launcher(host, frame.m_services->document, frame.m_services->run, nullptr);
    launcher.Run();
    if (launcher.m_shutDown && frame.GetSafeHwnd())
        frame.PostMessage(WM_COMMAND, kAppExit);
}
