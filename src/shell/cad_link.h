// The CAD area's host over the main frame: the program and its results, the IGES file
// dialog, the graphic window's picks and redraw, the run. The frame owns it with the
// area's object.
#pragma once
#include "cad/cad_commands.h"
#include "cad/cad_host.h"

#include <memory>

class CImportProgress;
class CMainFrame;

class CCadHost : public ICadHost {
public:
    explicit CCadHost(CMainFrame& frame);
    ~CCadHost() override;

    void CopyRunFeatureSettings(ent_tp* feature) override;
    std::vector<std::uint32_t> GetSelectedPickIds() override;
    void CadModelChanged(bool fitView) override;
    void SetGraphicCaption(const std::string& text) override;
    void ShowBusyMessage(const std::string& line1, const std::string& line2) override;
    void CloseBusyMessage() override;
    bool ShowImportProgress(int percent) override;
    void UseAccelerators(unsigned tableId) override;
    void ShowOfflineMode() override;

private:
    CMainFrame& m_frame;
    std::unique_ptr<CImportProgress> m_progress; ///< the busy box of a read, with its Cancel
};

/// The CAD area in the frame: its host and its object.
struct CCadLink {
    explicit CCadLink(CMainFrame& frame);
    CCadHost host;
    CadCommands commands;
};
