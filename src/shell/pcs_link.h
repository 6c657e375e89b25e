// The coordinate-system commands' host over the main frame: program steps, the results
// list and the controller. The frame owns it with the area's object.
#pragma once
#include "geometry/coordsys/pcs_commands.h"
#include "geometry/coordsys/pcs_host.h"

class CMainFrame;

class CPcsHost : public IPcsHost {
public:
    explicit CPcsHost(CMainFrame& frame) : m_frame(frame) {}

    int GetPreviousCommand() override;
    void ShowStep(ent_tp* step) override;
    void RedrawAndZoom() override;
    std::vector<ent_tp*> GetSelectedFeatures() override;
    void SetJoystickMatrix(const double rows[9]) override;
    int GetPcsLayerFilter() override;
    void ShowPcsLayer(int serial) override;
    ent_tp* CreateScanCloud() override;
    void RestorePlacement(CWnd& window, const char* key) override;
    void SavePlacement(CWnd& window, const char* key) override;
    bool RepickCadPoint(double entity, double previewNumber, double point[3]) override;

private:
    CMainFrame& m_frame;
};

/// The frame's PCS area while its window exists (found among its command areas), for
/// the shell's other hosts (the run's step replay); null before creation.
[[nodiscard]] PcsCommands* FindPcsCommands(CMainFrame& frame);

/// The PCS menu's area in the frame: its host and its object.
struct CPcsLink {
    /// The area tells the status line why its greyed datum commands are greyed.
    explicit CPcsLink(CMainFrame& frame);
    ~CPcsLink();
    CPcsLink(const CPcsLink&) = delete;
    CPcsLink& operator=(const CPcsLink&) = delete;
    CPcsHost host;
    PcsCommands commands;
};
