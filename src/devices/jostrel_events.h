// The five events of the motion-controller control, received by the host (the main frame,
// control id 6). The controller delivers them from the event loop, one at a time, never
// from inside a call the host makes on it; a handler may call the controller again.
#pragma once

/// Event ids of the controller control.
namespace JostrelEventId {
inline constexpr int kProbeHit = 1;
inline constexpr int kPosition = 2;
inline constexpr int kError = 3;
inline constexpr int kButton = 4;
inline constexpr int kPathCode = 5;
} // namespace JostrelEventId

/// Codes of event 1.
namespace JostrelHitCode {
inline constexpr short kTrigger = 1;       ///< a probe trigger: a hit
inline constexpr short kTakePoint = 2;     ///< the IP key: the current position, not a hit
inline constexpr short kStopRun = 98;      ///< stop the running inspection
/// Finish the measurement with the hits taken; a scanning controller sends it once the
/// last point of its scan is reported.
inline constexpr short kFinishFeature = 99;
} // namespace JostrelHitCode

/// Error codes of event 3.
namespace JostrelErrorCode {
inline constexpr short kMissedPoint = 1;     ///< the expected trigger did not come
inline constexpr short kUnexpectedTrip = 2;  ///< the probe touched something during a move
inline constexpr short kOutOfLimits = 3;     ///< a move target outside the machine volume
inline constexpr short kGeneralError = 4;
} // namespace JostrelErrorCode

/// Pendant keys of event 4.
namespace JostrelKey {
inline constexpr short kAccept = 8;
inline constexpr short kAbortMove = 10;
inline constexpr short kTakePoint = 11;
inline constexpr short kOkDialogs = 1051;
inline constexpr short kAbortDccPoint = 1052;
inline constexpr short kTestHits = 1181; ///< the simulated machine's Test key: hits taken on its part
} // namespace JostrelKey

class CJostrelEvents {
public:
    virtual ~CJostrelEvents() = default;

    /// Event 1: a probe point. x, y, z the probe-tip centre in machine coordinates, in the
    /// controller's unit (millimetres for interface type 35, else inches); the rotary-table
    /// angle in degrees; the code (JostrelHitCode); the tag of the move; i, j, k the unit
    /// probing direction.
    virtual bool OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag,
                                   double i, double j, double k) = 0;
    /// Event 2: the current machine position (controller unit) and rotary angle, reported
    /// continually while the machine moves.
    virtual bool OnJostrelPosition(double x, double y, double z, double rotaryAngle) = 0;
    /// Event 3: a DCC error (JostrelErrorCode) and the tag of the path point concerned.
    virtual bool OnJostrelError(short code, double tag) = 0;
    /// Event 4: a key of the controller's pendant (JostrelKey).
    virtual bool OnJostrelButton(short key) = 0;
    /// Event 5: a point sent with a path code was reached. The simulated machine passes x,
    /// y, z (controller unit), the rotary angle and the tag; the sixth value is the code.
    virtual bool OnJostrelPathCode(double value1, double value2, double value3, double value4, double value5,
                                   double pathCode) = 0;
};
