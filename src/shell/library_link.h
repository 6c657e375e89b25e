// The library area's host over the main frame: the stylus, the PCS commands that rebuild an
// inserted alignment, and the results list and graphics after an insertion. The frame owns
// it with the area's object.
#pragma once
#include "library/library_commands.h"
#include "library/library_host.h"

class CMainFrame;

class CLibraryHost : public ILibraryHost {
public:
    explicit CLibraryHost(CMainFrame& frame) : m_frame(frame) {}

    void ActivateStylus(int probeNumber) override;
    std::string ReplayPcsStep(const ent_tp& step) override;
    void ProgramChanged() override;

private:
    CMainFrame& m_frame;
};

/// The library area in the frame: its host and its object.
struct CLibraryLink {
    explicit CLibraryLink(CMainFrame& frame);
    CLibraryHost host;
    LibraryCommands commands;
};
