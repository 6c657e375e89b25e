// The profile area's host over the main frame: the measuring session, the frame's one
// profile viewer, the status line. The frame owns it with the area's object.
#pragma once
#include "profiles/profile_commands.h"
#include "profiles/profile_host.h"
#include "scanning/whisker_plot.h"

class CMainFrame;

/// The 3-D view's profile display over the frame's graphic window.
class CWhiskerDisplayLink : public IWhiskerDisplay {
public:
    explicit CWhiskerDisplayLink(CMainFrame& frame) : m_frame(frame) {}
    void RebuildProfileList(const WhiskerSettings& settings) override;
    void ClearProfileList() override;

private:
    CMainFrame& m_frame;
};

class CProfileFrameHost : public IProfileCommandsHost {
public:
    explicit CProfileFrameHost(CMainFrame& frame) : m_frame(frame), m_whiskers(frame) {}

    void FocusMainWindow() override;
    IMeasuringSession* Session() override;
    CProfiler*& ProfilerSlot() override;
    bool AskFeatureNumber(int last, int& number) override;
    IWhiskerDisplay* WhiskerDisplay() override { return &m_whiskers; }

private:
    CMainFrame& m_frame;
    CWhiskerDisplayLink m_whiskers;
};

/// The profile area in the frame: its host and its object.
struct CProfileLink {
    explicit CProfileLink(CMainFrame& frame);
    CProfileFrameHost host;
    ProfileCommands commands;
};
