// The System Options area's host over the main frame: its switches, bars and windows, the
// results list, the probe manager. The frame owns it with the area's object.
#pragma once
#include "shell/options/system_options.h"
#include "shell/options/system_options_host.h"

class CMainFrame;

class CSystemOptionsHost : public ISystemOptionsHost {
public:
    explicit CSystemOptionsHost(CMainFrame& frame) : m_frame(frame) {}

    bool IsControllerMotorized() override;
    bool RunInterfaceDialog() override;
    void ShowGraphicToolBar(bool show) override;
    void SyncIpGeneration(bool wasOn) override;
    void RefreshMotorStatus() override;
    void ShowResultsFullScreen() override;
    void RunProbeManager(unsigned pageSet) override;
    void ShowHeadSettings() override;
    void ProbeHardwareChanged() override;
    void ReloadGraphicSettings() override;
    void SetSnapAngle(int degrees) override;
    void RefreshGraphicBackground() override;
    std::unique_ptr<CPropertyPage> CreateReportConfigPage() override;
    std::unique_ptr<CPropertyPage> CreateToleranceCodesPage() override;

private:
    CMainFrame& m_frame;
};

/// The System Options area in the frame: its host and its object.
struct CSystemOptionsLink {
    explicit CSystemOptionsLink(CMainFrame& frame);
    CSystemOptionsHost host;
    SystemOptions options;
};
