// The motion-controller control: every member the system calls, by the dispatch id the
// control defines, and the connection of its event sink. A simulated machine implements
// it; a real controller would be another implementation of the same class.
#pragma once
#include "devices/device_control.h"
#include "devices/interface_type.h"

class CJostrelEvents;

/// Dispatch ids of the controller control's members.
namespace JostrelDispId {
inline constexpr int kResetController = 1;
inline constexpr int kCallId2 = 2;
inline constexpr int kMoveTo = 3;
inline constexpr int kModeDcc = 4;
inline constexpr int kModeJoy = 5;
inline constexpr int kProbeAt = 6;
inline constexpr int kBeginRackChange = 7;
inline constexpr int kEndRackChange = 8;
inline constexpr int kMoveToBlended = 9;
inline constexpr int kCallId10 = 10;
inline constexpr int kSendScanCode = 11;
inline constexpr int kSetJoystickMatrix = 12;
inline constexpr int kCallId13 = 13;
inline constexpr int kAreMotorsOn = 14;
inline constexpr int kIsHomed = 15;
inline constexpr int kSendControlCode = 16;
inline constexpr int kSetPointCount = 17;
inline constexpr int kGetValueId18 = 18;
inline constexpr int kGetValueId19 = 19;
inline constexpr int kSetProbeSpeed = 20;
inline constexpr int kRotateTo = 21;
inline constexpr int kSetTraverseSpeed = 22;
inline constexpr int kAbortMotion = 23;
inline constexpr int kStopMotion = 24;
inline constexpr int kMotorsOn = 25;
inline constexpr int kMotorsOff = 26;
inline constexpr int kStartHoming = 27;
inline constexpr int kGetMode = 28;
inline constexpr int kCallId29 = 29;
inline constexpr int kMoveToBlendedWithCode = 30;
inline constexpr int kMoveToWithCode = 31;
inline constexpr int kContinuePath = 32;
inline constexpr int kSetValueId33 = 33;
inline constexpr int kGetInterfaceType = 34;
} // namespace JostrelDispId

/// Control codes of SendControlCode.
namespace JostrelControlCode {
inline constexpr short kConfigure = 0;
inline constexpr short kSingleStepOn = 1;
inline constexpr short kSingleStepOff = 2;
inline constexpr short kAdvanceStep = 3;
inline constexpr short kBrakeX = 10; ///< + 0 released, + 1 engaged; Y 20, Z 30
inline constexpr short kBrakeY = 20;
inline constexpr short kBrakeZ = 30;
} // namespace JostrelControlCode

/// Positions are machine coordinates in inches, speeds inches per second, angles degrees.
/// Moves are queued and run in order; their tags and path codes come back unchanged in the
/// events. No call reports failure.
class CJostrelControl : public CDeviceControl {
public:
    /// Connects the event sink (the host's handlers); nullptr disconnects. The sink must
    /// outlive the connection.
    virtual void SetEventSink(CJostrelEvents* sink) = 0;

    /// 1: resets the controller (queue emptied, joystick motion).
    virtual void ResetController() = 0;
    /// 2, 10, 13, 29, 33, 18, 19: declared by the control, never called by the system.
    virtual void CallId2() = 0;
    virtual void CallId10() = 0;
    virtual void CallId13(double value1, double value2, double value3) = 0;
    virtual void CallId29() = 0;
    virtual void SetValueId33(double value) = 0;
    [[nodiscard]] virtual double GetValueId18() = 0;
    [[nodiscard]] virtual double GetValueId19() = 0;
    /// 3: queued move with exact stop.
    virtual void MoveTo(double x, double y, double z, double tag) = 0;
    /// 4: program (DCC) motion; 5: joystick (manual) motion. Both take effect at once.
    virtual void ModeDCC() = 0;
    virtual void ModeJOY() = 0;
    /// 6: probing move toward a target; the trigger comes back as event 1 with the tag.
    virtual void ProbeAt(double x, double y, double z, double tag) = 0;
    /// 7, 8: around a tip exchange by the rack during a path.
    virtual void BeginRackChange() = 0;
    virtual void EndRackChange() = 0;
    /// 9: queued move that may blend into the next one.
    virtual void MoveToBlended(double x, double y, double z, double tag) = 0;
    /// 11: coded scanning-probe setting.
    virtual void SendScanCode(short code) = 0;
    /// 12: the three axis rows of a coordinate system, row after row; the joystick axes
    /// follow them.
    virtual void SetJoystickMatrix(const double rows[9]) = 0;
    /// 14: the drive motors are powered. 15: the machine is referenced.
    [[nodiscard]] virtual bool AreMotorsOn() = 0;
    [[nodiscard]] virtual bool IsHomed() = 0;
    /// 16: JostrelControlCode.
    virtual void SendControlCode(short code) = 0;
    /// 17: probe points to expect in the path now sent.
    virtual void SetPointCount(short count) = 0;
    /// 20: probing speed. 22: traverse speed; a negative value sets the joystick back-off
    /// distance to its magnitude instead.
    virtual void SetProbeSpeed(double speed) = 0;
    virtual void SetTraverseSpeed(double speed) = 0;
    /// 21: queued move of the rotary table to an angle in degrees.
    virtual void RotateTo(double angle) = 0;
    /// 23: abandons the queued program motion. 24: halts the current motion.
    virtual void AbortMotion() = 0;
    virtual void StopMotion() = 0;
    /// 25, 26: drive motors on and off. 27: starts the home sequence.
    virtual void MotorsOn() = 0;
    virtual void MotorsOff() = 0;
    virtual void StartHoming() = 0;
    /// 28: 1 in program (DCC) motion, 0 in joystick motion.
    [[nodiscard]] virtual short GetMode() = 0;
    /// 30, 31: blended and exact-stop moves that report `pathCode` through event 5 when
    /// reached; the controller then holds until ContinuePath (32).
    virtual void MoveToBlendedWithCode(double x, double y, double z, double tag, double pathCode) = 0;
    virtual void MoveToWithCode(double x, double y, double z, double tag, double pathCode) = 0;
    virtual void ContinuePath() = 0;
    /// 34: the interface type code (see interface_type.h).
    [[nodiscard]] virtual short GetInterfaceType() = 0;
    /// The controller drives an analogue scanning probe: a controller of that interface
    /// type, or one that says it carries such a probe.
    [[nodiscard]] virtual bool HasScanningProbe() { return GetInterfaceType() == kScanningProbeInterfaceType; }

    /// Stock Enabled (-514).
    [[nodiscard]] bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};
