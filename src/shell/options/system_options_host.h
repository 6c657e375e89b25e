// What the System Options sheet needs of the rest of the program: the main window's
// switches, its bars and windows (the read-outs are their own service), the results list, the graphic window and the probe
// manager. The shell implements it over the main frame; tests give a scripted one.
#pragma once
#include <memory>
#include <string>

class CPropertyPage;
class CWnd;

class ISystemOptionsHost {
public:
    virtual ~ISystemOptionsHost() = default;

    [[nodiscard]] virtual bool IsControllerMotorized() = 0;
    /// Runs the machine-interface choice; true when it ended with OK.
    virtual bool RunInterfaceDialog() = 0;

    // The main window's layout and bars.
    /// Shows or hides the graphic tool bar, whose place the large read-out takes.
    virtual void ShowGraphicToolBar(bool show) = 0;
    /// Creates or closes the IP generation window by option bit 23 (wasOn: its value
    /// before the options changed it; switching it on opens the window).
    virtual void SyncIpGeneration(bool wasOn) = 0;
    /// The motor status bar shows the switches now in force (when it is shown).
    virtual void RefreshMotorStatus() = 0;

    // Results, probes, graphics.
    /// The results list takes the whole window (before a probe set-up runs).
    virtual void ShowResultsFullScreen() = 0;
    virtual void RunProbeManager(unsigned pageSet) = 0;
    /// The probe-head control's own settings; nothing when it has none.
    virtual void ShowHeadSettings() = 0;
    /// The probe head or the stylus rack in the options changed: the machine follows
    /// (the simulated machine gets or loses its rack at once).
    virtual void ProbeHardwareChanged() = 0;
    /// The graphic window reads its display keys again.
    virtual void ReloadGraphicSettings() = 0;
    virtual void SetSnapAngle(int degrees) = 0;
    /// The graphic window clears to the stored background colour at once.
    virtual void RefreshGraphicBackground() = 0;

    // Pages other areas build for the sheet; null while an area has none.
    [[nodiscard]] virtual std::unique_ptr<CPropertyPage> CreateReportConfigPage() = 0;
    [[nodiscard]] virtual std::unique_ptr<CPropertyPage> CreateToleranceCodesPage() = 0;
};
