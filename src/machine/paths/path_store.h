// What the generated-path dialogs share: appending a generated path to the motion path
// being taught, and storing the feature they create the way a measured one is stored.
#pragma once
#include "machine/paths/path_point.h"

class CPmacArray;
class MachineLink;
class ent_tp;

/// Appends the points to the path in the current PCS, with the active tip and the rotary
/// angle (degrees); points in machine coordinates are re-expressed in the PCS first.
void AppendPathPoints(CPmacArray& path, const PathPoints& points, double rotaryAngle, bool inMachineCoordinates);

/// The tolerance sheet, the program, the result lines, the recovery copy and the
/// graphics, then the hits are cleared. Null stays null. Returns the stored record.
ent_tp* StoreGeneratedFeature(MachineLink& link, ent_tp* record);
