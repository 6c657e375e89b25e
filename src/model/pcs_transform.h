// Points and directions between machine coordinates and a part coordinate system
// (PCS) of the coordinate-system table (Pcs().Entry): p_pcs = R (p_machine - origin), R's rows the PCS axes.
// PCS 0 is the machine itself: its transforms copy. `out` may be `in`.
#pragma once

/// A PCS number outside the table is a programmer error: logged, and the input copied.
void MachineToPcs(double* out, const double* in, short pcs, bool isPoint);
/// A direction: out = R * in.
void MachineToPcsVector(double* out, const double* in, short pcs);
/// out = R-transposed * in, plus the origin for a point.
void PcsToMachine(double* out, const double* in, short pcs, bool isPoint);
/// '2' when the Z axis of PCS a is parallel (either sense, within 2e-7 of the dot
/// product) to the Z axis of b, else '6' when to b's X axis, '4' when to b's Y axis,
/// else '9'.
[[nodiscard]] char AlignedPlaneCode(short a, short b);
