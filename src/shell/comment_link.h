// The text-step commands' host over the main frame: the results view that records and shows steps.
#pragma once
#include "shell/dialogs/comment_host.h"
#include "shell/dialogs/program_text_commands.h"

class CMainFrame;

class CCommentHost : public ICommentHost {
public:
    explicit CCommentHost(CMainFrame& frame) : m_frame(frame) {}

    bool AddTextStep(int code, const std::string& text, bool printException) override;
    bool CanRunProbeCommand(unsigned id) override;

private:
    CMainFrame& m_frame;
};

/// The text-step commands in the frame: their host and their object.
struct CProgramTextLink {
    explicit CProgramTextLink(CMainFrame& frame);
    CCommentHost host;
    ProgramTextCommands commands;
};
