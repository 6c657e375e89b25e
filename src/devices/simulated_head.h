// The simulated probe head: an indexing head whose A and B axes move in fixed steps, one
// step per axis at a time on the device clock, so a read during a move shows where the head
// stands on its way. Requests off the step grid or beyond the limits are refused.
#pragma once
#include "devices/pivorel_control.h"

#include <memory>

class CDeviceScheduler;

struct SSimulatedHeadSettings {
    double step = 7.5;     ///< degrees between two index positions of either axis
    double minA = 0.0;     ///< tilt limits, degrees
    double maxA = 105.0;
    double minB = -180.0;  ///< rotation limits, degrees
    double maxB = 180.0;
    int msPerStep = 100;   ///< simulated milliseconds per step
    double startA = 0.0;   ///< where the head stands at start (on the grid)
    double startB = 0.0;
};

/// Status lamps: C the head is connected (always lit), E the last request was refused,
/// M the head is moving. Head mode and properties 1, 2, 4, 5 are kept but change nothing.
class CSimulatedHead : public CPivorelControl {
public:
    CSimulatedHead(CDeviceScheduler& scheduler, const SSimulatedHeadSettings& settings = {});
    ~CSimulatedHead() override;
    CSimulatedHead(const CSimulatedHead&) = delete;
    CSimulatedHead& operator=(const CSimulatedHead&) = delete;

    [[nodiscard]] short GetProperty1() override { return m_property1; }
    void SetProperty1(short value) override { m_property1 = value; }
    [[nodiscard]] short GetProperty2() override { return m_property2; }
    void SetProperty2(short value) override { m_property2 = value; }
    [[nodiscard]] double GetProperty4() override { return m_property4; }
    void SetProperty4(double value) override { m_property4 = value; }
    [[nodiscard]] double GetProperty5() override { return m_property5; }
    void SetProperty5(double value) override { m_property5 = value; }
    [[nodiscard]] short GetHeadMode() override { return m_headMode; }
    void SetHeadMode(short mode) override { m_headMode = mode; }
    /// Accepted only when both angles lie on the step grid within the limits.
    bool MoveHeadTo(double angleA, double angleB) override;
    [[nodiscard]] short CallId7() override { return 0; }
    [[nodiscard]] short CallId10() override { return 0; }
    [[nodiscard]] double GetAngleA() override { return m_indexA * m_settings.step; }
    [[nodiscard]] double GetAngleB() override { return m_indexB * m_settings.step; }
    [[nodiscard]] bool GetStatusC() override { return true; }
    [[nodiscard]] bool GetStatusE() override { return m_refused; }
    [[nodiscard]] bool GetStatusM() override { return IsMoving(); }
    [[nodiscard]] std::string GetAboutText() const override;

    [[nodiscard]] bool IsMoving() const { return m_indexA != m_targetA || m_indexB != m_targetB; }

private:
    bool ToIndex(double angle, double minimum, double maximum, int& index) const;
    void ScheduleStep();
    void Step();

    CDeviceScheduler& m_scheduler;
    std::shared_ptr<int> m_alive;
    SSimulatedHeadSettings m_settings;
    int m_indexA = 0;
    int m_indexB = 0;
    int m_targetA = 0;
    int m_targetB = 0;
    bool m_refused = false;
    bool m_stepPending = false;
    short m_headMode = 3;
    short m_property1 = 0;
    short m_property2 = 0;
    double m_property4 = 0.0;
    double m_property5 = 0.0;
};
