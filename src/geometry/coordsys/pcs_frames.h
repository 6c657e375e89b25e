// The frame arithmetic of the part coordinate system commands: axis rows from a datum
// direction, turning and shifting an entry, the offset alignment point, the three-point
// frame and the table's start state. Rows are the PCS axes as unit vectors in machine
// coordinates; points are machine coordinates in inches; angles radians.
#pragma once
#include "model/vec3.h"

class CoordinateSystems;
class view_tp;

/// Orients axis k of `entry` along d (machine direction, any length), keeping the
/// current rows' reference axis r (2 for k 0 or 1, else 0) as near as possible. Each new
/// axis points to the positive side of the same axis of `current`; the third axis is the
/// cross product, so the rows are right-handed whatever `current` is. Writes rows, state
/// words 1-6 (axis k set, the rest 0), 7 (k), 8 (r), 9 (k); the origin stays where
/// `current` has it. Returns k, or -1 (entry unchanged) for a zero d.
int OrientRows(view_tp& entry, const view_tp& current, Vec3 d);

/// Lays axis k (the current axis nearest to d) along d turned into the plane normal to
/// current axis m; the normal stays current axis m, the third axis is the cross product.
/// Sets state words 7 and 9 to m and 8 to k, and the axis-fixed words (all three when none
/// was set, else the two in-plane ones). Returns k, or -1 (entry unchanged) when d has no
/// component in that plane.
int AlignRows(view_tp& entry, const view_tp& current, Vec3 d, int m);

/// The rows of `current` turned by angle about its axis (0 X, 1 Y, 2 Z): a positive angle
/// about Z turns X toward Y. Each row normalised.
void RotateRows(double out[3][3], const double current[3][3], int axis, double angle);

/// The point the offset alignment line passes through besides Q: the line runs through Q
/// at distance e from P, in plane c ('2'/'A' XY, '4'/'C' ZX, '6'/'B' YZ) of PCS pcs.
/// False when |e| is not below the distance of P and Q in that plane (no tangent line).
[[nodiscard]] bool ComputeOffsetAlignPoint(Vec3 p, Vec3 q, double e, char c, short pcs, Vec3& out);

/// Origin P1, X toward P2, Y toward P3 (its part across X), Z = X x Y. False when the
/// three points leave X or Y undefined (coincident or collinear within 1e-7 in).
[[nodiscard]] bool ThreePointRows(Vec3 p1, Vec3 p2, Vec3 p3, double rows[3][3]);

/// Every table entry cleared (serial -1, identity rows, zero origin) unless keepEntries,
/// then entry 0 the machine (serial 0, state 7 and 9 = 2, 8 = 1), entries 1-7 the
/// standard views unless cleared; `pcs.Max()` 8, `pcs.Serial()` 0, `pcs.Current()` 0.
void ResetPcsTable(CoordinateSystems& pcs, bool keepEntries);

/// The axis index a state word names: 0, '4', '6' X; 1, '1', '9' Y; 2, '2', '8' Z; -1 else.
[[nodiscard]] int AxisOfStateWord(int word);
