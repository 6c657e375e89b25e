// The motion point editor's work on a path, without a window: the texts of its rows, the
// points a taught hit adds, the entry and exit of a re-teach, the moves of Run Feature and
// Single Step, and the search for the neighbouring features that have a path.
#pragma once
#include "platform/ob_list.h"

#include <string>
#include <vector>

class CObject;
class CPmacArray;
class CPmacPt;
class IMotionService;

/// Millimetres per unit of a point shown in its metric unit, else 1.
[[nodiscard]] double MotionUnitFactor(bool metric);

/// The nine column texts of a row: number, type ("IP", "MP", "SO", "GP"), X, Y, Z in the
/// point's unit, angle, reference, unit and probe; an attribute shows "ATT" and nothing else.
[[nodiscard]] std::vector<std::string> MotionRowTexts(const CObject* item, int row);

/// What each taught point takes besides its position.
struct TaughtPointSettings {
    int pcs = 0;          ///< the edited feature's PCS
    int probe = 0;        ///< the active tip
    bool rotary = false;  ///< the rotary (wobble) system is active
    double standOff = 0;  ///< the DCC stand-off distance, inches
};

/// A hit taught while re-teaching (PCS position, inches; angle in degrees): a touch (code 1)
/// appends a stand-off point, the measured point and the stand-off point again, the
/// stand-off lying on the way from the last point towards the hit, at most the stand-off
/// distance before it; a touch with no point in the path appends nothing; any other code
/// appends one interim point. Returns how many points were appended.
int AppendTaughtHit(CPmacArray& path, const double hit[3], double angle, short code, const TaughtPointSettings& settings);

/// A machine position (inches) with its rotary angle (degrees).
struct MachineTarget {
    double x = 0;
    double y = 0;
    double z = 0;
    double angle = 0;
};

/// The stored position of the motion point at the index (the nearest point before it when
/// the item is an attribute) taken to machine coordinates; false when there is none.
bool PathPointTarget(const CPmacArray& path, int index, MachineTarget& target);

/// Re-Teach: the entry (the item before the selected row, item 0 with no or row 0
/// selected) and the exit (the last item), then the items from the selected row (0 when
/// none) to the end removed and deleted. False, changing nothing, on a path with no point.
bool BeginReTeach(CPmacArray& path, int selected, MachineTarget& entry, MachineTarget& exit);

/// Run Feature from the start row: program motion, each point driven to (a measured point
/// probed, approached from the point before it), the table turned when a point's angle
/// differs by 0.0045 degrees or more, an attribute's overtravel and blending taken (and its
/// speeds sent in DCC mode), then joystick motion again.
void RunPathFrom(const CPmacArray& path, int start, IMotionService& motion, bool dccMode);

/// Single Step's move for one point: with the motors on, program motion, interim and
/// stand-off points driven to, the table turned when the rotary option is on, then joystick
/// motion. Nothing for an attribute or with the motors off.
void StepToPoint(const CPmacPt& point, IMotionService& motion, bool rotaryOption);

/// The nearest feature after (forward) or before `from` that has a motion path and no
/// deleted mark; null when there is none.
[[nodiscard]] POSITION FindPathFeature(const CObList& list, POSITION from, bool forward);
