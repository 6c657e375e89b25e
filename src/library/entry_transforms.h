// Moving a library entry's records between machine coordinates and the entry's own frame:
// per-kind transforms of geometry, location and position-tolerance nominals, the shift of
// motion paths, and making a freshly extracted entry relative to its reference feature.
#pragma once
#include "library/library_file.h"

/// relative: machine -> entry frame (extraction); absolute: entry frame -> machine (insertion).
enum class TransformDirection { kRelative, kAbsolute };

/// The frame of one transform. Shifts are inches.
struct TransformFrame {
    short pcs = 0;           ///< p: the PCS the entry frame hangs on
    double shift[3] = {};    ///< s: subtracted from (relative) or added to (absolute) positions
    bool nominals = false;   ///< u: shift the position nominals, and their new flag
    double nominalShift[3] = {}; ///< n, inches: scaled by each record's unit factor when applied
};

/// The per-kind transform of one record (kinds 1, 2, 4, 8, 16, 32, 64, 84; 4096 with
/// creation code 'I' or 'O'); other records are left as they are.
void TransformRecord(TransformDirection direction, ent_tp& record, const TransformFrame& frame);

/// Every motion point of the record's path takes the current PCS; unless stop is set its
/// position moves by -shift (relative) or +shift (absolute). No path, nothing to do.
void TransformMotionPath(TransformDirection direction, bool stop, ent_tp& record, const double shift[3]);

/// Nominals in one plane ('2'/'A' first X second Y, '6'/'B' Y Z, '4'/'C' Z X) moved by n.
void ShiftPlanarNominal(TransformDirection direction, char plane, const double n[3], double& first, double& second);
void ShiftSpatialNominal(TransformDirection direction, const double n[3], double& x, double& y, double& z);
/// A polar nominal (radius, angle in degrees) in the plane moved by n; the radius is the
/// length over all three components afterwards.
void ShiftPolarNominal(TransformDirection direction, char plane, const double n[3], double& radius, double& angle);

/// The nominal position of a reference record, inches; false when the items it needs are
/// missing or the kind has none (out is then 0 where not found).
[[nodiscard]] bool GetReferenceNominal(const ent_tp& record, double out[3]);

/// Renumbers the entry (header first) from 1, renews its unique ids from 1 with the
/// references between its records, and makes it relative to the record numbered
/// reference (0: none) as extraction does.
void MakeEntryRelative(LibraryRecords& entry, int reference);

/// The sub-id range of coordinate-system steps (kind 1024).
[[nodiscard]] bool IsPcsStep(const ent_tp& record);
