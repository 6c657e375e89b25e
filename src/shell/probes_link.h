// The probes area's host over the main frame: the measure commands, the program, the
// large status line. The frame owns it with the area's object, which also takes the machine
// link's measuring session and motion service.
#pragma once
#include "probes/probes_host.h"
#include "probes/probes_manager.h"

class CMainFrame;
class LaserCommands;

class CProbesHost : public IProbesHost {
public:
    explicit CProbesHost(CMainFrame& frame) : m_frame(frame) {}

    void SetBigStatusText(const std::string& text) override;
    bool IsDccAligned() override;
    double RadialFormError(const double centre[3], char planeCode) override;
    bool AskFormLimitExceeded(double formError) override;
    void EndMeasurement() override;
    void ToggleProbeEnable() override;
    void CollectScanLine() override;
    int GetFeatureCounter() override;
    bool AddStylusChangeStep(const Stylus_tp& tip) override;
    void SetPromptOpen(bool open) override;
    void LaserSet(int parameter, int sensor, int value) override;
    void ProbeTypeActivated(int probeType) override;
    void ActiveTipChanged() override;

    /// The laser line scanner's commands, once the window has them; not owned.
    LaserCommands* m_laser = nullptr;

private:
    CMainFrame& m_frame;
};

/// The probes area in the frame: its host and its object.
struct CProbesLink {
    explicit CProbesLink(CMainFrame& frame);
    CProbesHost host;
    ProbesManager manager;
};
