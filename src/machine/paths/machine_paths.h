// The automatic probing paths and the machine's periphery as the main window reaches them:
// Auto-Line, Auto-Thread, the graphical circle path editor, the motor controls, the IP
// generation window, the point viewers, manual step entry and the laser line scanner. The dialogs that keep
// their values between openings live here for the whole program.
#pragma once
#include "platform/ui/command_area.h"

#include <cstdint>
#include <memory>

class CAutoIpControl;
class CAutoLine;
class CAutoThread;
class IProgramDocument;
class LaserCommands;
class MachineLink;
class ent_tp;

class MachinePaths : public ICommandArea {
public:
    /// The link and the document must outlive the area. Installs the teach hand-backs on
    /// the computations.
    MachinePaths(MachineLink& link, IProgramDocument& document);
    ~MachinePaths() override;
    MachinePaths(const MachinePaths&) = delete;
    MachinePaths& operator=(const MachinePaths&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Command 333: the Auto-Line dialog, modal.
    void OnAutoLine();
    /// Command 187: the Auto-Thread dialog, modal, filled for a new thread.
    void OnAutoThread();
    /// Command 176: the circle path editor for a new circle, modal.
    void OnAutoCircleEditor();
    /// The results list's command 443: the circle path editor loaded from a measured
    /// circle; true when OK replaced its path and sweep. A circle without a DCC path of
    /// three measured points says so on the status line and opens nothing.
    bool EditCircleMeasurement(ent_tp& circle);
    /// Command 5246 (Shift+F9): the Motor Controls dialog, modal.
    void OnHomeTheSystem();
    /// A new program on a machine that is not homed: message 74 offers the home sequence
    /// and OK opens the Motor Controls dialog. Nothing without a controller.
    void OfferHoming();
    /// Command 5097: with automatic IP generation available (option bit 23) the IP
    /// Generation Control window opens, or closes with capture switched off; without it an
    /// open window closes.
    void OnAutoIpGeneration();
    /// The IP Generation Control window; null when none is open.
    [[nodiscard]] CAutoIpControl* GetAutoIpControl() const;
    /// The System Options changed option bit 23 (it was on before when wasOn): off closes
    /// an open window and stops capture; switched on opens the window, suspended.
    void SyncAutoIpControl(bool wasOn);
    /// Command 584: the Data Point Viewer, modal.
    void OnDataPointViewer();
    /// Command 589: the Motion Map Viewer, modal.
    void OnMotionMapViewer();
    /// Command 1625 (F11): Manual Step Entry, modal.
    void OnManualStepEntry();

    /// The laser line scanner's commands; timer 5 steps its raster.
    [[nodiscard]] LaserCommands& Laser() { return *m_laser; }
    /// The main window's timer; false when it is not the laser raster's.
    bool OnTimer(std::uintptr_t id);

    [[nodiscard]] CAutoLine& AutoLine() { return *m_autoLine; }
    [[nodiscard]] CAutoThread& AutoThread() { return *m_autoThread; }

private:
    void CloseAutoIpControl();
    void OpenAutoIpControl();

    MachineLink& m_link;
    IProgramDocument& m_document;
    std::unique_ptr<CAutoIpControl> m_autoIp;
    std::unique_ptr<CAutoLine> m_autoLine;
    std::unique_ptr<CAutoThread> m_autoThread;
    std::unique_ptr<LaserCommands> m_laser;
};
