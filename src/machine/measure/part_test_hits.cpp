#include "machine/measure/part_test_hits.h"

#include "devices/simulated_machine.h"
#include "model/command_ids.h"

#include <optional>

namespace {

struct SFace {
    EPartPrimitive kind;
    int levels;
    bool alongLine;
};

std::optional<SFace> FaceOf(int command)
{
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

SSimulatedPress Refused(std::string text)
{
    SSimulatedPress press;
    press.refusal = std::move(text);
    return press;
}

} // namespace

SSimulatedPress PartTestPress(CJostrelControl* control, int command, int count)
{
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
    const int wanted = count > 0 ? count : 1;
    for (const SSimulatedTestHit& hit : machine->TakeTestHits(face->kind, wanted, face->levels, face->alongLine)) {
        SSimulatedReading reading;
        reading.point[0] = hit.centre.x;
        reading.point[1] = hit.centre.y;
        reading.point[2] = hit.centre.z;
        reading.rotaryAngle = machine->GetRotaryAngle();
        reading.direction[0] = hit.direction.x;
        reading.direction[1] = hit.direction.y;
        reading.direction[2] = hit.direction.z;
        reading.freeTravel = hit.freeTravel;
        press.readings.push_back(reading);
    }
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
        return command < static_cast<int>(cmd::kMeasureCircle) || command > static_cast<int>(cmd::kMeasureConeMulti);
    }
}
