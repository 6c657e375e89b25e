// The read-outs: the on-screen DRO window, the zero toggles of the large read-out bar,
// and their refresh after a position report. An area object of the main window; it
// reaches the window through its host.
#pragma once
#include "platform/ui/command_area.h"
#include "shell/readout_display.h"

#include <memory>

class CDro;
class CFullDro;
class CStatusWin;
class CWnd;
class IOperatorDialogs;

class IReadoutsHost {
public:
    virtual ~IReadoutsHost() = default;
    /// The large read-out bar and the status strip, while the window exists.
    [[nodiscard]] virtual CFullDro* GetFullDro() = 0;
    [[nodiscard]] virtual CStatusWin* GetStatusWin() = 0;
    /// Shows or hides the large read-out bar while the window exists.
    virtual void ShowFullDro(bool show) = 0;
    /// Asks the main window to call `FreeRetiredDro` once the current message is done;
    /// false when there is no window to ask.
    virtual bool PostRetireDro() = 0;
};

class Readouts : public ICommandArea, public IReadoutDisplay {
public:
    /// The dialogs service gives the owner of the on-screen read-out.
    Readouts(std::unique_ptr<IReadoutsHost> host, IOperatorDialogs& dialogs);
    ~Readouts() override;
    Readouts(const Readouts&) = delete;
    Readouts& operator=(const Readouts&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    void SyncDroWindow() override;
    /// Also command 10141 (Ctrl+D).
    void ToggleOnScreenDro() override;
    bool CloseOnScreenReadout() override;
    [[nodiscard]] bool IsLargeReadoutVisible() const override;
    void ShowLargeReadout(bool show) override;
    /// 40234, 40235: the large read-out (and the on-screen one) between machine and part
    /// coordinates; "Full DRO in MCS" keeps the choice.
    void OnToggleFullDroMcs();
    /// Commands 5219, 5220, 5658, 27: the zero toggles of the large read-out bar.
    void OnZeroDroX();
    void OnZeroDroY();
    void OnZeroDroZ();
    void OnZeroDroA();
    /// Refreshes the read-outs and the dial after a position report.
    void UpdateReadouts(double rotaryAngle);
    /// The probe's last position shown again in the current PCS, which a coordinate-system
    /// command or recall has just changed while the machine stood still.
    void CurrentPcsChanged();
    /// Frees a closed on-screen read-out after its last message.
    void FreeRetiredDro();

private:
    void ZeroAxis(int axis);
    /// Both read-outs from `g_machinePosition`; the bar keeps its table angle when null.
    void ShowPosition(const double* rotaryAngle);

    std::unique_ptr<IReadoutsHost> m_host;
    IOperatorDialogs& m_dialogs;
    std::unique_ptr<CDro> m_retiredDro; ///< a closed on-screen read-out, freed after its last message
};
