// The motion service over the machine link: the controller its creator hands it (through a
// source, since the controller comes and goes with the main window) and the head its host holds.
#pragma once
#include "machine/motion_service.h"
#include "machine/rack/scr200_moves.h"

#include <functional>

class MachineLink;

class MachineMotion final : public IMotionService {
public:
    /// The controller in use now; null while there is none.
    using ControllerSource = std::function<CJostrel*()>;

    /// The link must outlive the service.
    MachineMotion(MachineLink& link, ControllerSource controller);

    [[nodiscard]] CJostrel* GetController() override;
    [[nodiscard]] CJostrel* GetController() const;
    [[nodiscard]] bool IsDccMachine() override { return m_dccMachine != 0; }
    [[nodiscard]] int GetDccMachine() override { return m_dccMachine; }
    void SetDccMachine(int dcc) override { m_dccMachine = dcc; }
    [[nodiscard]] bool GetReverseHitVector() override;
    void SetReverseHitVector(bool reverse) override;
    [[nodiscard]] bool CanDrive() override;
    bool BeginProgramMotion() override;
    void EndProgramMotion() override;
    void MoveBlended(const double point[3]) override;
    bool RunProbingMoves(const std::vector<ProbeMove>& moves) override;
    [[nodiscard]] int GetMotionMode() override;
    void SetMotionMode(int mode) override;
    [[nodiscard]] bool GetHeadAngles(double& angleA, double& angleB) override;
    void MoveHeadTo(double angleA, double angleB) override;
    void WhenHeadAt(double angleA, double angleB, std::function<void(bool arrived)> done) override;
    [[nodiscard]] bool GetHeadLamps(bool lamps[3]) override;
    void FeedHeadEvent() override;
    /// The simulated head turns at once: nothing to wait for.
    void Wait(int) override {}
    bool PickUpTip(int bay) override;
    bool ParkTip(int bay) override;
    bool StoreNewTipInBay(int bay, bool keepOnProbe, bool parkFirst, bool plainPrompt) override;

    /// The rack's move sequences over the link's controller.
    [[nodiscard]] CScr200Moves& Rack() { return m_rack; }
    [[nodiscard]] bool CheckReady() override;
    void MoveBlendedTagged(const double point[3], double tag) override;
    void ProbeAt(const double target[3], double tag) override;
    void SetProbeSpeed(double speed) override;
    void SetPointCount(int points) override;
    void SendScanCode(short code) override;
    void SendScanPosition(const double millimetres[3], double tag) override;
    void SendProbeDiameter(double millimetres) override;
    void BeginAnalogueScan(const AnalogueScanSetup& setup) override;
    void FeedPointEvent(const double point[3]) override;
    [[nodiscard]] int GetInterfaceType() override;
    [[nodiscard]] bool HasScanningProbe() override;
    void MoveTo(const double point[3], double tag) override;
    void RotateTo(double angle) override;
    void SetTraverseSpeed(double speed) override;
    [[nodiscard]] bool AreMotorsOn() override;
    bool CloseDccErrorDialog() override;

private:
    MachineLink& m_link;
    ControllerSource m_controller;
    CScr200Moves m_rack;
    int m_dccMachine = 0;
    bool m_reverseHitVector = false; ///< the controller's probing directions point the other way
};
