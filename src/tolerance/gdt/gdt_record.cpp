/*
 * Tells whether a program step is a geometric-tolerance result and moves its numbers in and out of
 * the raw block by byte offset.
 */
#include "tolerance/gdt/gdt_record.h"

#include "model/ent_tp.h"

#include <cstring>

namespace {

template <typename T>
T At(const ent_tp& record, unsigned offset)
{
    // The last field, four bytes at 264, ends at 268, inside the 272 bytes; a smaller block could
    // make the copy read past the end.
    static_assert(sizeof(GeometryBlock) == 272);
    T value{};
    std::memcpy(&value, record.m_geometry.bytes + offset, sizeof(T));
    return value;
}

} // namespace

bool IsGdtResultStep(const ent_tp& record)
{
    if (record.m_kind != Kind::ProgramStep)
        return false;
    // Sub-ids 306 to 322 lie between the two ranges and are rejected.
    const int subId = record.m_geometry.step.subId;
    return (subId >= gdt::kCircularityStep && subId <= gdt::kCylindricityStep) ||
           (subId >= gdt::kConcentricityStep && subId <= gdt::kPerpendicularityStep);
}

GdtRecordFields ReadGdtRecord(const ent_tp& record)
{
    GdtRecordFields f;
    f.subId = record.m_geometry.step.subId;
    // The kind is not checked here, so test IsGdtResultStep first.
    if (f.subId < gdt::kConcentricityStep)
        return f;
    f.toleratedKind = At<std::int16_t>(record, gdt::kOffKind);
    f.referenceCode = At<std::int32_t>(record, gdt::kOffReference);
    f.anglePlane = At<std::int32_t>(record, gdt::kOffAnglePlane);
    f.angleMask = At<std::int32_t>(record, gdt::kOffAngleMask);
    f.firstAngle = At<double>(record, gdt::kOffFirstAngle);
    f.secondAngle = At<double>(record, gdt::kOffSecondAngle);
    f.length = At<double>(record, gdt::kOffLength);
    f.width = At<double>(record, gdt::kOffWidth);
    f.datumId = At<std::uint32_t>(record, gdt::kOffDatumId);
    return f;
}

void WriteGdtToleratedKind(ent_tp& record, std::int16_t kind)
{
    // Writes two bytes only; 218 and 219 keep what they held.
    std::memcpy(record.m_geometry.bytes + gdt::kOffKind, &kind, sizeof kind);
}
