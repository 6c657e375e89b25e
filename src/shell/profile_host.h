// The profile area's host over the main frame: the measuring session, the frame's one
// profile viewer, the status line. The frame owns it with the area's object.
#pragma once
#include "profiles/profile_commands.h"
#include "profiles/profile_host.h"

class CMainFrame;

class CProfileFrameHost : public IProfileCommandsHost {
public:
    explicit CProfileFrameHost(CMainFrame& frame) : m_frame(frame) {}

    CWnd* GetMainWindow() override;
    std::span<const hit_tp> LiveHits() override;
    int CurrentCommand() override;
    bool IsRunning() override;
    void FocusMainWindow() override;
    void SetStatusText(const std::string& text) override;
    IMeasuringSession* Session() override;
    CProfiler*& ProfilerSlot() override;
    void ShowMessage(const std::string& text) override;
    bool AskFeatureNumber(int last, int& number) override;

private:
    CMainFrame& m_frame;
};

/// The profile area in the frame: its host and its object.
struct CProfileLink {
    explicit CProfileLink(CMainFrame& frame);
    CProfileFrameHost host;
    ProfileCommands commands;
};
