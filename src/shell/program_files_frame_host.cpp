// The program files reach the main window through this host.
#include "shell/mainframe.h"
#include "shell/readouts.h"
#include "shell/fast_start_link.h"
#include "shell/run_link.h"

#include "machine/hit_observer.h"
#include "shell/graphic_win.h"
#include "shell/mainframe_parts.h"
#include "shell/program_files.h"
#include "shell/runtime_settings.h"
#include "shell/services/frame_services.h"
#include "shell/session_commands.h"

// Lets the program file code work on the main window without knowing it: each override forwards to
// the frame, or to a part that the frame holds at the moment of the call, so a part replaced later
// is still found. The host keeps a reference and owns nothing, so the frame must outlive it.
// NewProgramFiles builds one host and hands it to the new ProgramFiles together with the frame's
// services.
class CFrameProgramFilesHost : public IProgramFilesHost {
public:
    explicit CFrameProgramFilesHost(CMainFrame& frame) : m_frame(frame) {}
    FeatureStore& Store() override { return m_frame.m_store; }
    // Dereferenced without a check, as in Results and DeleteRunList, so the frame must hold these
    // parts before a file command needs them.
    MachineLink& Machine() override { return *m_frame.m_machine; }
    ResultsView& Results() override { return *m_frame.m_resultsView; }
    bool HasWindow() const override { return m_frame.m_hWnd != nullptr; }
    CMenu* GetMenu() override { return m_frame.GetMenu(); }
    void DrawMenuBar() override { m_frame.DrawMenuBar(); }
    void SetWindowTitle(const std::string& title) override
    {
        // Without a window the new title is dropped, not kept for later.
        if (m_frame.m_hWnd)
            m_frame.SetWindowText(title);
    }
    void DeleteRunList() override { m_frame.m_run->engine.DeleteRunList(); }
    void DeleteProfiler() override
    {
        delete m_frame.m_profiler;
        // Null marks the profiler as gone, and a second call then deletes a null pointer, which
        // does nothing.
        m_frame.m_profiler = nullptr;
    }
    void LoadSettings() override
    {
        m_frame.m_runtimeSettings->LoadSystemSettings();
        m_frame.m_runtimeSettings->LoadDccSettings();
        m_frame.m_runtimeSettings->LoadCompSettings();
        m_frame.m_runtimeSettings->LoadProbeRackSettings();
    }
    void ResetCoordinateSystems() override { m_frame.ResetCoordinateSystems(); }
    void OfferHoming() override
    {
        if (m_frame.m_parts)
            m_frame.m_parts->paths.OfferHoming();
    }
    void OpenReportHeader() override { m_frame.m_session->OnReportHeader(0); }
    void ResetGraphics() override
    {
        if (m_frame.m_graphicWin)
            m_frame.m_graphicWin->ResetGraphics();
    }
    void GoOnline() override
    {
        if (m_frame.m_parts)
            m_frame.m_parts->cad.commands.OnTakeCmmOffline();
    }
    void OpenFastStart() override { RunFastStart(m_frame); }

private:
    CMainFrame& m_frame;
};

std::unique_ptr<ProgramFiles> NewProgramFiles(CMainFrame& frame)
{
    // Reads m_services and m_readouts at once, so the frame must have created both before this
    // call.
    return std::make_unique<ProgramFiles>(std::make_unique<CFrameProgramFilesHost>(frame), frame.m_services->status,
                                          frame.m_services->document, frame.m_services->window, *frame.m_readouts, frame.m_services->run);
}
