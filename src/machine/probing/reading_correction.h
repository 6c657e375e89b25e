// The correction that every reading of the controller goes through before the program
// uses it: controller unit to inches, axis compensation (axis_compensation.h), the tip's
// offset from the master tip, and the turn about the rotary work coordinate system.
#pragma once

/// Inches per millimetre, for controllers that report millimetres.
inline constexpr double kInchPerMillimetre = 0.03937007874015748;

/// Millimetres to inches when the controller reports millimetres; otherwise unchanged.
void ConvertControllerUnits(double point[3], bool metricController);

/// While the rotary work coordinate system is active, turns the point (machine
/// coordinates, inches) about it by the table angle (degrees); otherwise unchanged.
void ApplyRotaryWorkSystem(double point[3], double angleDegrees);

/// Commands whose hits qualify a tip and so are taken without the tip offset: 145, 278,
/// 320, 321, 543, 577, 1483 and 10015 to 10026.
[[nodiscard]] bool IsQualificationCommand(int command);
