// The scanning area: the scan commands of the Measure menu and their dialogs (one
// program-wide object each), the touches and IP button of their teach and scan states, and
// the replay of a recorded scan in a run.
#pragma once
#include "machine/scan_events.h"
#include "platform/ui/command_area.h"
#include "scanning/four_pt_scan.h"
#include "scanning/radial_contour_scan.h"
#include "scanning/scan_replay.h"
#include "scanning/sp600_3d_scan.h"
#include "scanning/scan_context.h"
#include "scanning/two_pt_scan.h"

#include <memory>
#include <string>

class CRadiusScan;
class ent_tp;

class ScanCommands : public ICommandArea, public IScanEvents {
public:
    /// The services and the host must outlive the area.
    explicit ScanCommands(ScanContext context);
    ~ScanCommands() override;
    ScanCommands(const ScanCommands&) = delete;
    ScanCommands& operator=(const ScanCommands&) = delete;

    // ICommandArea.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    /// Why a scan command is greyed now, for the status line; empty when it is not.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;
    bool OnCommand(unsigned id) override;

    // IScanEvents.
    void OnScanTouch(int command, const double point[3]) override;
    bool OnScanSignal(int command, const double point[3]) override;
    [[nodiscard]] bool IsScanDriving() const override;
    void ResumeAfterDccError(int errorCode) override;
    bool EndScanAfterStop() override;

    /// The scan dialog whose teach or scan is under way (the one open); null when none.
    [[nodiscard]] CScanSubClass* ActiveDialog() const { return m_active; }
    /// Makes a dialog the active one without opening it (tests drive windowless dialogs).
    void SetActiveDialog(CScanSubClass* dialog) { m_active = dialog; }

    /// The command "Perform Selected Scan" posts: the stored method on a DCC machine
    /// (the boundary scan when none is stored), 149 on a manual machine.
    [[nodiscard]] unsigned SelectedScanCommand() const;

    /// A run reached a recorded scan: on a DCC run it is driven again point by point
    /// (kWaiting; its feature goes on with the run); kNotBuilt when the run measures it
    /// by hand or it has no path to drive; kFailed when the machine was not made ready.
    StepReplay ReplayStep(ent_tp& entry);
    [[nodiscard]] const ScanReplay& Replay() const { return m_replay; }

    [[nodiscard]] C2PtScan& Linear() { return m_linear; }
    [[nodiscard]] C4PtScan& Boundary() { return m_boundary; }
    [[nodiscard]] CRadialContourScan& Radial() { return m_radial; }
    [[nodiscard]] CRadiusScan& Radius() { return *m_radius; }
    [[nodiscard]] CSP600_3DScanning& ThreeD() { return m_threeD; }

private:
    /// Measuring commands that add features or steps: no run, no edit lock.
    [[nodiscard]] bool MayCreate() const;
    void RunScanDialog(CScanSubClass& dialog);
    void OnSelectScanningMethod();
    void OnAutoRadiusScan();
    void OnSp600TwoDScan();
    void OnSp600ThreeDScan();
    /// A recorded 3-D scan of the scanning probe sent again as it was set up; kNotBuilt
    /// when the entry is none.
    StepReplay ReplayAnalogueScan(ent_tp& entry);
    /// A 2-D analogue scan: moves to where it started and sends its set-up and start again.
    StepReplay ReplayAnalogueTwoDScan(const ent_tp& entry, AnalogueScanSetup& setup);
    /// Says the scan under way on the status line and drives the IP points at the head of its
    /// taught path, before the controller's scan.
    void DriveTaughtApproach(const ent_tp& entry);

    ScanContext m_ctx;
    C2PtScan m_linear;
    C4PtScan m_boundary;
    CRadialContourScan m_radial;
    std::unique_ptr<CRadiusScan> m_radius;
    CSP600_3DScanning m_threeD;
    bool m_threeDOpen = false;
    ScanReplay m_replay;
    CScanSubClass* m_active = nullptr;
};
