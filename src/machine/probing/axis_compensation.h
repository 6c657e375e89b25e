// Correction of machine readings for the scale errors of the axes: each axis through its
// non-linear table from "Lerror.DAT", or multiplied by its linear scale factor.
#pragma once

class CCompTable;

/// One axis value (inches) through its table of ascending nominal points: unchanged for
/// an empty table; times the first slope for a single point; otherwise interpolated on
/// the segment that holds it, and extended along the first or last segment outside the
/// table. A value on the last nominal maps to the last actual. A value that no point
/// precedes (NaN, or a table out of order) stays unchanged.
[[nodiscard]] double CompensateAxisValue(const CCompTable& table, double value);

/// x, y, z (machine coordinates, inches) through the X, Y and Z tables of `g_globalData`,
/// each axis on its own.
void ApplyNonLinearComp(double& x, double& y, double& z);

/// The axis correction of a reading in force: the tables while non-linear compensation is on,
/// else the X, Y and Z scale factors.
void ApplyAxisCompensation(double point[3]);
