// The Test key on the simulated machine: the readings of a measure command come from the
// part on the table (its face of the command's kind nearest the probe). A command that
// measures no face, or a machine without a part, gets a refusal, never invented hits.
#pragma once
#include <string>
#include <vector>

class CJostrelControl;

/// One reading as the controller would report it (inches, machine coordinates).
struct SSimulatedReading {
    double point[3] = {0.0, 0.0, 0.0};
    double rotaryAngle = 0.0;              ///< degrees
    double direction[3] = {0.0, 0.0, 0.0}; ///< probing direction of the hit
};

/// What one press of the Test key sends: the readings, or why there are none.
struct SSimulatedPress {
    std::vector<SSimulatedReading> readings;
    std::string refusal; ///< the status-line text when readings is empty
};

/// The press for a measure command (point, line, circle, plane, sphere, cylinder, cone,
/// their multi-point forms, the point types and the ball qualification) with `count`
/// hits taken on the part. Empty readings with a refusal when the control is not the
/// simulated machine, it has no part, no command runs, the command measures no face, or
/// the part has no face of that kind.
/// A point (command 10054) is one touch from where the probe stands: along `approach`
/// (a keypad direction code, '2' -Z ...) or, for any other code ('E': sensed from the hit),
/// onto the plane face the probe stands over or beside; refused where the probe cannot
/// touch the part within kTestPointReach.
[[nodiscard]] SSimulatedPress PartTestPress(CJostrelControl* control, int command, int count, char approach = 'E');

/// How far the Test key's point may travel from the probe, inches: the pendant's travel.
inline constexpr double kTestPointReach = 2.0;

/// Whether a completion follows a press under the command (read after the readings were
/// handled): not for 77, 441, 526, 711, the ball qualification, the point commands and
/// 10054 to 10063, which complete as their hits arrive.
[[nodiscard]] bool CompletesAfterTestPress(int command);
