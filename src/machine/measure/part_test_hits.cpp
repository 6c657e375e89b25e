/*
 * Turns one press of the Test key into readings taken from the part on the simulated machine, or
 * into a text saying why there are none. The command is first mapped to the kind of face it
 * measures; a command without one is refused. A single point is then touched from where the probe
 * stands, along the approach if that names an axis, while other commands ask the machine for a
 * number of hits on a face of that kind. A separate check tells the caller whether a completion
 * should follow the press.
 */
#include "machine/measure/part_test_hits.h"

#include "devices/simulated_machine.h"
#include "model/command_ids.h"
#include "platform/number_text.h"
#include "platform/text.h"

#include <optional>

namespace {

struct SFace {
    EPartPrimitive kind;
    // Cylinders and cones ask for two levels, because hits on one ring alone do not settle the
    // direction of an axis.
    int levels;
    bool alongLine;
};

std::optional<SFace> FaceOf(int command)
{
    // The ball qualification commands are a range of ids, both ends included, so they are tested
    // before the switch.
    if (command >= static_cast<int>(cmd::kQualifyBallFirst) && command <= static_cast<int>(cmd::kQualifyBallLast))
        return SFace{EPartPrimitive::Sphere, 1, false};
    switch (command) {
    case cmd::kMeasurePoint: case cmd::kQuickPcsPoint1: case cmd::kQuickPcsPoint2: case cmd::kQuickPcsPoint3:
    case cmd::kMeasurePlane: case cmd::kMeasurePlaneMulti: case cmd::kQuickPcsFirst:
        return SFace{EPartPrimitive::Plane, 1, false};
    case cmd::kMeasureLine: case cmd::kMeasureLineMulti: return SFace{EPartPrimitive::Plane, 1, true};
    case cmd::kInnerRadiusPoint: case cmd::kOuterRadiusPoint:
    case cmd::kMeasureCircle: case cmd::kMeasureCircleMulti: return SFace{EPartPrimitive::Cylinder, 1, false};
    case cmd::kMeasureSphere: case cmd::kMeasureSphereMulti: return SFace{EPartPrimitive::Sphere, 1, false};
    case cmd::kMeasureCylinder: case cmd::kMeasureCylinderMulti: return SFace{EPartPrimitive::Cylinder, 2, false};
    case cmd::kMeasureCone: case cmd::kMeasureConeMulti: return SFace{EPartPrimitive::Cone, 2, false};
    default: return std::nullopt;
    }
}

const char* FaceName(const SFace& face)
{
    if (face.alongLine)
        return "bounded face to take a line on";
    switch (face.kind) {
    case EPartPrimitive::Plane: return "plane";
    case EPartPrimitive::Sphere: return "sphere";
    case EPartPrimitive::Cylinder: return "bore or shaft";
    case EPartPrimitive::Cone: return "cone";
    }
    return "face";
}

// The probing direction of a keypad approach code; none for a code the hits decide.
std::optional<SSimVector> DirectionOfApproach(char approach)
{
    // The codes are keypad positions, with opposite directions on facing keys: '4' is -X and '6'
    // is +X. ApproachName must keep the same pairing, since the refusal text names the direction
    // used here.
    switch (approach) {
    case '1': return SSimVector{0, -1, 0};
    case '2': return SSimVector{0, 0, -1};
    case '4': return SSimVector{-1, 0, 0};
    case '6': return SSimVector{1, 0, 0};
    case '8': return SSimVector{0, 0, 1};
    case '9': return SSimVector{0, 1, 0};
    default: return std::nullopt;
    }
}

const char* ApproachName(char approach)
{
    switch (approach) {
    case '1': return "-Y";
    case '2': return "-Z";
    case '4': return "-X";
    case '6': return "+X";
    case '8': return "+Z";
    case '9': return "+Y";
    default: return "";
    }
}

SSimulatedPress Refused(std::string text)
{
    SSimulatedPress press;
    press.refusal = std::move(text);
    return press;
}

} // namespace

SSimulatedPress PartTestPress(CJostrelControl* control, int command, int count, char approach)
{
    // The cast also gives null for a null control, so both cases end in this refusal. The checks
    // run from the machine to the part to the command, and the user is told the first thing that
    // is lacking.
    auto* machine = dynamic_cast<CSimulatedMachine*>(control);
    if (!machine)
        return Refused("Test: the simulated machine makes test hits; with this controller, probe the part.");
    if (!machine->GetPart())
        return Refused("Test: no part on the table. Place one with the pendant (Part on the table).");
    if (command == 0)
        return Refused("Test: choose what to measure first (Measure menu or its key).");
    const std::optional<SFace> face = FaceOf(command);
    if (!face)
        return Refused("Test: this measurement takes no test hits; probe it with the pendant.");
    SSimulatedPress press;
    auto addReading = [&](const SSimulatedTestHit& hit) {
        SSimulatedReading reading;
        reading.point[0] = hit.centre.x;
        reading.point[1] = hit.centre.y;
        reading.point[2] = hit.centre.z;
        reading.rotaryAngle = machine->GetRotaryAngle();
        reading.direction[0] = hit.direction.x;
        reading.direction[1] = hit.direction.y;
        reading.direction[2] = hit.direction.z;
        press.readings.push_back(reading);
    };
    // A point passes the face check above like the rest, but its face is not used further; the
    // approach and the reach decide the hit.
    if (command == static_cast<int>(cmd::kMeasurePoint)) {
        // A point is where the probe is: no face out of its reach stands in for it.
        const std::optional<SSimVector> direction = DirectionOfApproach(approach);
        if (const std::optional<SSimulatedTestHit> hit = machine->TakeTestPoint(direction, kTestPointReach)) {
            addReading(*hit);
            return press;
        }
        const std::string reach = FormatFixed(kTestPointReach, 1);
        // With '4' the text says the probe touches nothing within 2.0 in along -X. With a code
        // that names no axis, such as 'E', it speaks of faces below or beside the probe.
        press.refusal = direction ? Format("Test: the probe touches nothing within %s in along %s from where it stands; "
                                           "move it towards the face.",
                                           reach.c_str(), ApproachName(approach))
                                  : Format("Test: no face lies within %s in below or beside the probe; move it "
                                           "towards the face.",
                                           reach.c_str());
        return press;
    }
    // A count of zero or less still asks for one hit.
    const int wanted = count > 0 ? count : 1;
    for (const SSimulatedTestHit& hit : machine->TakeTestHits(face->kind, wanted, face->levels, face->alongLine))
        addReading(hit);
    // No hits means the part lacks such a face, so a cone command on a plain block reports no cone
    // to measure.
    if (press.readings.empty())
        press.refusal = std::string("Test: the part on the table has no ") + FaceName(*face) + " to measure.";
    return press;
}

bool CompletesAfterTestPress(int command)
{
    switch (command) {
    case cmd::kRadialContourScan: case cmd::kOvalSlot: case cmd::kContourScanStartPoint:
    case cmd::kPerformSurfaceTracing: case cmd::kQualifyBall: case cmd::kMeasurePoint:
        return false;
    default:
        // Ids from kMeasureCircle to kMeasureConeMulti, both included, give false, and any other
        // id not listed above gives true. A new command that completes as its hits arrive must be
        // added to the list or lie in that range.
        return command < static_cast<int>(cmd::kMeasureCircle) || command > static_cast<int>(cmd::kMeasureConeMulti);
    }
}
