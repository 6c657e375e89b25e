// The run engine in the main frame: its host over the frame, the engine, and a hidden
// window that receives the run's posted messages (0x401, 0x403, 0x40C) and the restart request (0x40D). The frame
// owns them with its other parts.
#pragma once
#include "machine/run/run_engine.h"
#include "machine/run/run_host.h"
#include "platform/ui/wnd.h"

#include <cstdint>
#include <functional>

class CMainFrame;
class StatisticsOutput;
struct CMainFrameParts;

class CRunFrameHost : public IRunHost {
public:
    explicit CRunFrameHost(CMainFrame& frame) : m_frame(frame) {}
    ~CRunFrameHost() override = default;
    CRunFrameHost(const CRunFrameHost&) = delete;
    CRunFrameHost& operator=(const CRunFrameHost&) = delete;

    /// At the end of a run, with tracking on ("QX") and a program file: the run's times,
    /// header texts, counters and program name to the tracking control.
    void ReportRunToAmbrit();
    std::int64_t m_runStartTime = 0;    ///< the run's start and end, seconds since 1970
    std::int64_t m_runEndTime = 0;

    void DetachProgramFile() override;
    void ClearResultsForRun() override;
    bool AskReportHeader() override;
    bool CheckStyliForRun() override;
    std::string GetProgramFileTitle() override;
    bool SaveProgram(bool askForName) override;
    bool SaveProgramAs(std::string& path) override;
    bool PrintReport(unsigned commandId) override;
    void PostRunMessage(unsigned message) override;
    bool ActivateTip(int tipNumber) override;
    bool IsProfilerOpen() override;
    void ClearSelections() override;
    void WriteRunOutputs(const std::string& spcFileName) override;
    void ShowRestartOptions() override;

    /// Where the run's messages go; null until the frame's window made it.
    CWnd* m_messageWindow = nullptr;
    /// The engine the restart options start again.
    RunEngine* m_engine = nullptr;
    /// The SPC file, the statistics database and the Gage R&R study at the end of a run;
    /// null while the frame's window does not exist.
    StatisticsOutput* m_statistics = nullptr;
private:
    /// The run's messages to the message window (to the main window before it exists);
    /// other messages to the main window.
    void PostFrameMessage(unsigned message, std::uintptr_t wParam = 0);

    CMainFrame& m_frame;
};

/// Registers each area's step replayer with the run (the frame's areas must exist).
void RegisterRunReplayers(CMainFrame& frame, CMainFrameParts& parts, StepReplayers& replayers);

/// The hidden window that hands the run's posted messages to the engine.
class CRunMessageWnd : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    explicit CRunMessageWnd(RunEngine& engine) : m_engine(engine) {}
    BOOL Create(CWnd* parent, UINT id);
    LRESULT OnNextStep(WPARAM, LPARAM);
    LRESULT OnPathDone(WPARAM, LPARAM);
    LRESULT OnTargetReached(WPARAM, LPARAM);
    LRESULT OnRestartFromFeature(WPARAM, LPARAM);

    /// The restart request (message kRestartFromFeature): the editing area asks where.
    std::function<void()> m_restartFromFeature;
    static constexpr unsigned kRestartFromFeature = 0x40D;

private:
    RunEngine& m_engine;
};

/// The run in the frame: host, engine and message window.
struct CRunLink {
    /// Also gives the status line the reasons why the machine commands are greyed.
    explicit CRunLink(CMainFrame& frame);
    ~CRunLink();
    CRunLink(const CRunLink&) = delete;
    CRunLink& operator=(const CRunLink&) = delete;
    /// Makes the message window a child of the frame's window.
    bool Create(CWnd* parent);
    /// Posts a run message to the engine; false before the window exists.
    bool Post(unsigned message);

    CRunFrameHost host;
    RunEngine engine;
    CRunMessageWnd window;
};
