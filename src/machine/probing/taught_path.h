// Motion points recorded while the operator teaches a program by hand: each probe hit
// becomes a measured point, framed by stand-off points on the line from the previous
// motion point, so that a DCC run can repeat the approach.
#pragma once

class CPmacArray;

/// Stand-off point before a hit taught after the motion point `last` (both in one
/// coordinate system): on the line from `last` to the hit, at most `standOff` before the
/// hit and never behind `last`. A hit on `last` itself (closer than 1e-8) gives `last`.
void StandOffApproachPoint(const double last[3], const double hit[3], double standOff, double out[3]);

/// Appends a motion point of the type (0 interim, 1 measured, 2 stand-off) at a position
/// in the current PCS (`Pcs().Current()`): the event's rotary angle (degrees), the active
/// tip, and the rotary flag while the rotary work coordinate system is active.
void AppendTaughtPoint(CPmacArray& path, int type, const double pcsPosition[3], double rotaryAngle);

/// The last motion point of the path expressed in the current PCS; false when the path
/// holds no motion point.
[[nodiscard]] bool LastTaughtPosition(const CPmacArray& path, double position[3]);
