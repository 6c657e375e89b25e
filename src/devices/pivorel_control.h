// The probe-head control: the indexing head with the tilt axis A and the rotation axis B,
// angles in degrees. Every member by the dispatch id the control defines; calls may come at
// any time, also while the head moves. The control raises no events.
#pragma once
#include "devices/device_control.h"

/// Dispatch ids of the probe-head control's members.
namespace PivorelDispId {
inline constexpr int kProperty1 = 1;
inline constexpr int kProperty2 = 2;
inline constexpr int kHeadMode = 3;
inline constexpr int kProperty4 = 4;
inline constexpr int kProperty5 = 5;
inline constexpr int kMoveHeadTo = 6;
inline constexpr int kCallId7 = 7;
inline constexpr int kGetAngleA = 8;
inline constexpr int kGetAngleB = 9;
inline constexpr int kCallId10 = 10;
inline constexpr int kGetStatusC = 11;
inline constexpr int kGetStatusE = 12;
inline constexpr int kGetStatusM = 13;
} // namespace PivorelDispId

class CPivorelControl : public CDeviceControl {
public:
    /// Properties 1, 2, 4 and 5: declared by the control, not used by the system.
    [[nodiscard]] virtual short GetProperty1() = 0;
    virtual void SetProperty1(short value) = 0;
    [[nodiscard]] virtual short GetProperty2() = 0;
    virtual void SetProperty2(short value) = 0;
    [[nodiscard]] virtual double GetProperty4() = 0;
    virtual void SetProperty4(double value) = 0;
    [[nodiscard]] virtual double GetProperty5() = 0;
    virtual void SetProperty5(double value) = 0;
    /// Property 3: 0 with a motorised head configured, else 3.
    [[nodiscard]] virtual short GetHeadMode() = 0;
    virtual void SetHeadMode(short mode) = 0;
    /// 6: asks the head to index to (A, B); true when the request is accepted. The call
    /// returns at once; the head gets there in its own time.
    virtual bool MoveHeadTo(double angleA, double angleB) = 0;
    /// 7, 10: declared, never called.
    [[nodiscard]] virtual short CallId7() = 0;
    [[nodiscard]] virtual short CallId10() = 0;
    /// 8, 9: the current A and B angles.
    [[nodiscard]] virtual double GetAngleA() = 0;
    [[nodiscard]] virtual double GetAngleB() = 0;
    /// 11, 12, 13: the status lamps C, E and M.
    [[nodiscard]] virtual bool GetStatusC() = 0;
    [[nodiscard]] virtual bool GetStatusE() = 0;
    [[nodiscard]] virtual bool GetStatusM() = 0;
};
