// The numbers a geometric-tolerance result step (kind 1024, sub-ids 301-305, 323-326)
// keeps in its 272-byte block from byte 216 on, after its text; read and written at the
// byte offsets of the inspection file, little-endian as the block is stored raw.
#pragma once
#include "model/step_table.h"

#include <cstdint>

class ent_tp;

namespace gdt {
// Step sub-ids of the results, as the step table names them.
inline constexpr int kCircularityStep = ToInt(StepId::kCircularity);
inline constexpr int kStraightnessStep = ToInt(StepId::kStraightness);
inline constexpr int kFlatnessStep = ToInt(StepId::kFlatness);
inline constexpr int kSphericityStep = ToInt(StepId::kSphericity);
inline constexpr int kCylindricityStep = ToInt(StepId::kCylindricity);
inline constexpr int kConcentricityStep = ToInt(StepId::kConcentricity);
inline constexpr int kAngularityStep = ToInt(StepId::kAngularity);
inline constexpr int kParallelismStep = ToInt(StepId::kParallelism);
inline constexpr int kPerpendicularityStep = ToInt(StepId::kPerpendicularity);
// Byte offsets in the block.
inline constexpr unsigned kOffKind = 216, kOffReference = 220, kOffAnglePlane = 224, kOffAngleMask = 228;
inline constexpr unsigned kOffFirstAngle = 232, kOffSecondAngle = 240, kOffLength = 248, kOffWidth = 256;
inline constexpr unsigned kOffDatumId = 264;
} // namespace gdt

struct GdtRecordFields {
    int subId = 0;
    std::int16_t toleratedKind = 0;
    std::int32_t referenceCode = 0; ///< PCS axis or plane code, or the datum orientation code
    std::int32_t anglePlane = 0;
    std::int32_t angleMask = 0;
    double firstAngle = 0.0;        ///< degrees
    double secondAngle = 0.0;       ///< degrees
    double length = 0.0;            ///< inches; 0 = none given
    double width = 0.0;             ///< inches; 0 = none given
    std::uint32_t datumId = 0;      ///< unique id of the datum feature; 0 = a PCS datum
};

/// True for kind-1024 records whose sub-id is a form or orientation result.
[[nodiscard]] bool IsGdtResultStep(const ent_tp& record);
/// The stored numbers of a result step (all zero but the sub-id for a form result).
[[nodiscard]] GdtRecordFields ReadGdtRecord(const ent_tp& record);
/// Writes the toleranced kind at byte 216 (a cone's axis angularity keeps 32).
void WriteGdtToleratedKind(ent_tp& record, std::int16_t kind);
