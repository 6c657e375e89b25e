// The motion service over the machine link: the controller and the head its host holds.
#pragma once
#include "machine/motion_service.h"

class MachineLink;

class MachineMotion final : public IMotionService {
public:
    /// The link must outlive the service.
    explicit MachineMotion(MachineLink& link) : m_link(link) {}

    [[nodiscard]] bool CanDrive() override;
    bool BeginProgramMotion() override;
    void EndProgramMotion() override;
    void MoveBlended(const double point[3]) override;
    bool RunProbingMoves(const std::vector<ProbeMove>& moves) override;
    [[nodiscard]] int GetMotionMode() override;
    void SetMotionMode(int mode) override;
    [[nodiscard]] bool GetHeadAngles(double& angleA, double& angleB) override;
    void MoveHeadTo(double angleA, double angleB) override;
    void FeedHeadEvent() override;
    /// The simulated head turns at once: nothing to wait for.
    void Wait(int) override {}
    /// No stylus-change rack is built: the operator is told so.
    bool PickUpTip(int bay) override;

private:
    MachineLink& m_link;
};
