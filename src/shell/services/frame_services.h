// The shared services over the main frame: the status line, the program document, the main
// window, the operator's dialogs and the run's progress. The frame owns one of each and hands them to the areas it makes.
#pragma once
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"

class CMainFrame;

class CFrameStatusLine : public IStatusLine {
public:
    explicit CFrameStatusLine(CMainFrame& frame) : m_frame(frame) {}
    void SetStatusText(const std::string& text) override;
    void SetStatusTextId(unsigned id) override;
    void RefreshHitsToGo() override;

private:
    CMainFrame& m_frame;
};

class CFrameProgramDocument : public IProgramDocument {
public:
    explicit CFrameProgramDocument(CMainFrame& frame) : m_frame(frame) {}
    FeatureStore& GetStore() override;
    MainObject* GetProgram() override;
    std::string GetProgramPath() override;
    std::vector<std::uint32_t>& GetSelectedIds() override;
    std::int32_t GetContextFeatureNumber() override;
    std::string GetProgramFileName() override;
    bool IsModified() override;
    void SaveRecoveryCopy() override;
    void StoreReportHeader() override;
    ent_tp* AddProgramStep(int code, double value, const std::string& text) override;

private:
    CMainFrame& m_frame;
};

class CFrameMainWindow : public IMainWindowService {
public:
    explicit CFrameMainWindow(CMainFrame& frame) : m_frame(frame) {}
    void UpdateTitle() override;
    void ShowFeatureResult(ent_tp* record) override;
    void RebuildResultList(bool onlyWhenShown) override;
    void RefreshGraphics() override;
    void RedrawGraphics() override;
    void RedrawMainWindow() override;
    void ArrangeChildWindows() override;
    void UpdateToolBarImages(unsigned barId) override;
    void RestoreMainMenu() override;
    void PostCommand(unsigned commandId) override;
    void SendCommand(unsigned commandId) override;
    bool CloseProfiler() override;

private:
    CMainFrame& m_frame;
};

class CFrameOperatorDialogs : public IOperatorDialogs {
public:
    explicit CFrameOperatorDialogs(CMainFrame& frame) : m_frame(frame) {}
    CWnd* GetMainWindow() override;
    void ShowMessage(unsigned stringId) override;
    void ShowMessageText(const std::string& text) override;
    void ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose) override;
    void CloseGenMsgBox() override;
    int AskYesNoCancel(unsigned stringId) override;
    bool AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId,
                  unsigned promptId, double& value) override;
    bool PromptFileName(bool open, std::string& path, char fileKind) override;
    ent_tp* EditFeatureTolerance(ent_tp* record) override;

private:
    CMainFrame& m_frame;
};

/// The run engine's face to the areas, for those made before the engine: each call goes to
/// the frame's engine.
class CFrameRunProgress : public IRunProgress {
public:
    explicit CFrameRunProgress(CMainFrame& frame) : m_frame(frame) {}
    bool IsRunning() override;
    void RequestAbort() override;
    void FinishRun() override;
    void ResetForNewProgram() override;
    void NameNextRun(const std::string& fileName, bool serialGiven) override;
    void EndRunNow(const std::string& reason) override;
    void ForgetFeature() override;
    ent_tp* ReplayAs(ent_tp* record) override;
    bool IsMachineMoving() override;
    void AdvanceAfterFeature() override;
    void RequestRemeasure() override;
    void SetWaitingForOperator(bool waiting) override;
    bool ContinueRunAt(std::int32_t number) override;
    bool OfferSkip(const std::string& what) override;
    RunContext& Context() override;

private:
    IRunProgress& Engine();
    CMainFrame& m_frame;
};

/// The five together, made before the frame's areas, which take them in their constructors.
/// They reach the frame's parts only when called, so the areas may still be in the making.
struct CFrameServices {
    explicit CFrameServices(CMainFrame& frame)
        : status(frame), document(frame), window(frame), dialogs(frame), run(frame) {}
    CFrameStatusLine status;
    CFrameProgramDocument document;
    CFrameMainWindow window;
    CFrameOperatorDialogs dialogs;
    CFrameRunProgress run;
};
