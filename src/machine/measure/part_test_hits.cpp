#include "machine/measure/part_test_hits.h"

#include "devices/simulated_machine.h"

#include <optional>

namespace {

struct SFace {
    EPartPrimitive kind;
    int levels;
};

std::optional<SFace> FaceOf(int command)
{
    switch (command) {
    case 10050: case 10052: case 10053: case 10056: case 10057: return SFace{EPartPrimitive::Plane, 1};
    case 10054: case 10055: return SFace{EPartPrimitive::Cylinder, 1};
    case 10058: case 10059: return SFace{EPartPrimitive::Sphere, 1};
    case 10060: case 10061: return SFace{EPartPrimitive::Cylinder, 2};
    case 10062: case 10063: return SFace{EPartPrimitive::Cone, 2};
    default: return std::nullopt;
    }
}

} // namespace

SSimulatedPress PartTestPress(CJostrelControl* control, int command, int count)
{
    SSimulatedPress press;
    auto* machine = dynamic_cast<CSimulatedMachine*>(control);
    const std::optional<SFace> face = FaceOf(command);
    if (!machine || !machine->GetPart() || !face || count <= 0)
        return press;
    for (const SSimulatedTestHit& hit : machine->TakeTestHits(face->kind, count, face->levels)) {
        SSimulatedReading reading;
        reading.point[0] = hit.centre.x;
        reading.point[1] = hit.centre.y;
        reading.point[2] = hit.centre.z;
        reading.rotaryAngle = machine->GetRotaryAngle();
        reading.direction[0] = hit.direction.x;
        reading.direction[1] = hit.direction.y;
        reading.direction[2] = hit.direction.z;
        press.readings.push_back(reading);
    }
    return press;
}
