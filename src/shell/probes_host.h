// The probes area's host over the main frame: the measuring state, the controller and
// the head, the program, the status lines. The frame owns it with the area's object.
#pragma once
#include "probes/probes_host.h"
#include "probes/probes_manager.h"

// Gives the probes area its way into the main window through an interface: CProbesHost implements
// IProbesHost on top of the frame it was built with, and ProbesManager is given that host to work
// with. CProbesLink keeps the two together, so they are created and destroyed as one. The frame is
// held by reference and has to outlive the link.
class CMainFrame;

class CProbesHost : public IProbesHost {
public:
    // Only binds the reference and reads nothing from the frame, so it can run while the frame is
    // still being built.
    explicit CProbesHost(CMainFrame& frame) : m_frame(frame) {}

    CWnd* GetMainWindow() override;
    int GetCurrentCommand() override;
    void SetCurrentCommand(int command) override;
    void StartMeasure(unsigned command) override;
    int GetHitCount() override;
    void SetHitCount(int hits) override;
    void SetRequiredHits(int hits) override;
    void SetPendingHits(int hits) override;
    void SetStatusText(const std::string& text) override;
    void SetBigStatusText(const std::string& text) override;
    bool IsDccMode() override;
    bool IsDccAligned() override;
    double RadialFormError(const double centre[3], char planeCode) override;
    bool AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId, unsigned promptId,
                  double& value) override;
    bool AskFormLimitExceeded(double formError) override;
    void SetLastFormError(double formError) override;
    void SaveRecoveryCopy() override;
    void CloseGenMsgBox() override;
    void RedrawMainWindow() override;
    void AdvanceAfterFeature() override;
    void AbortDccPoint() override;
    void EndMeasurement() override;
    void ToggleProbeEnable() override;
    void CollectScanLine() override;
    MainObject* GetProgram() override;
    int GetFeatureCounter() override;
    bool AddStylusChangeStep(const Stylus_tp& tip) override;
    bool GetHeadAngles(double& angleA, double& angleB) override;
    void MoveHeadTo(double angleA, double angleB) override;
    int GetMotionMode() override;
    void SetMotionMode(int mode) override;
    void SetPromptOpen(bool open) override;
    void Wait(int milliseconds) override;
    bool PickUpTip(int bay) override;
    void FeedHeadEvent() override;
    bool RunProbingMoves(const std::vector<ProbeMove>& moves) override;
    void LaserSet(int parameter, int sensor, int value) override;

private:
    // Being a reference, it can't be rebound, which also rules out assigning one host to another.
    CMainFrame& m_frame;
};

/// The probes area in the frame: its host and its object.
struct CProbesLink {
    // Members are built in declaration order and destroyed in reverse, so host has to stay ahead
    // of manager, which takes the host when it is constructed.
    explicit CProbesLink(CMainFrame& frame);
    CProbesHost host;
    ProbesManager manager;
};
