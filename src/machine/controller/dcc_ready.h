// The readiness check before program motion of a DCC machine: homed and motors on, the
// operator asked for each in turn.
#pragma once

class CJostrel;

/// True when the machine may move: asks to home it (then homes it) and to switch the motors
/// on as needed. False on Cancel, when homing did not finish, or without a controller
/// (message 1553). "Showcode"/"DCCCheckBypass" skips the questions.
[[nodiscard]] bool AskDccReady(CJostrel* controller);
