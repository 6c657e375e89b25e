// Tolerance results stored by the feature store as numbered program steps: location X
// holds the value and the step's block keeps the result's numbers from byte 216 on, after
// a text of at most 207 characters.
#include "model/feature_store.h"

#include "model/ent_tp.h"
#include "model/feature_store_internal.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"

#include <cstring>

namespace {

// Writes a value at a byte position of a program step's block.
template <typename T>
void PutAt(ent_tp& record, std::size_t position, T value)
{
    // The byte positions used below are fixed numbers, so a change in the block's size has to stop
    // the build.
    static_assert(sizeof(GeometryBlock) == 272);
    // The whole value must end inside the block: a double can start at byte 264 at the latest, and
    // a 32-bit integer at 268.
    KX_ASSERT(position + sizeof(T) <= sizeof(GeometryBlock), return);
    // The type of the argument decides how many bytes are written, and memcpy sets no alignment
    // demand on the position.
    std::memcpy(record.m_geometry.bytes + position, &value, sizeof(T));
}

// The fields of an orientation tolerance's result (parallelism, perpendicularity).
void PutOrientationFields(ent_tp& record, std::int16_t toleratedKind, std::int32_t directionBits, double tolerance,
                          std::int32_t datumId)
{
    // The 16-bit kind fills bytes 216 and 217, so bytes 218 and 219 before the direction bits are
    // not written here, nor are 224 to 247 and 256 to 263.
    PutAt(record, 216, toleratedKind);
    PutAt(record, 220, directionBits);
    PutAt(record, 248, tolerance);
    PutAt(record, 264, datumId);
}

} // namespace

// Common first step of the tolerance records below: it creates the numbered step and fills in
// format, link state, text, value and sub id. The caller then adds its own numbers to the returned
// record. A null format means the program-wide format word.
ent_tp* FeatureStore::StoreToleranceResult(double value, std::int16_t subId, unsigned textId, const Bitflags* format)
{
    ent_tp* record = NewNumberedRecord(0, true, true);
    record->m_kind = Kind::ProgramStep;
    record->m_formatFlags = (format ? *format : g_formatFlags);
    record->m_linked = g_linkedInsert ? 1 : 0;
    featurestore::SetStepText(*record, LoadString(textId), 207);
    record->m_location[0] = value;
    record->m_geometry.step.subId = subId;
    return record;
}

ent_tp* FeatureStore::StoreAngularityRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                          const Bitflags* format)
{
    ent_tp* record = StoreToleranceResult(value, 324, 1110, format);
    // The explicit type matters: a plain 2 would be an int and would write four bytes instead of
    // two. This number also tells the three angularity layouts apart (2, 8 and 16), as they share
    // sub id 324 and text 1110.
    PutAt<std::int16_t>(*record, 216, 2);
    PutAt(*record, 220, a);
    PutAt(*record, 224, b);
    PutAt(*record, 232, c);
    PutAt(*record, 248, d);
    return record;
}

// Differs from StoreAngularityRecord in more than the number at 216: b goes to byte 228 instead of
// 224, and d to 240 instead of 248. The last double, f, fills bytes 256 to 263.
ent_tp* FeatureStore::StoreAngularityPlaneRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                               double e, double f, const Bitflags* format)
{
    ent_tp* record = StoreToleranceResult(value, 324, 1110, format);
    PutAt<std::int16_t>(*record, 216, 8);
    PutAt(*record, 220, a);
    PutAt(*record, 228, b);
    PutAt(*record, 232, c);
    PutAt(*record, 240, d);
    PutAt(*record, 248, e);
    PutAt(*record, 256, f);
    return record;
}

// Uses the same positions as the plane layout but writes nothing at 256, so the number 16 at byte
// 216 is what distinguishes the two.
ent_tp* FeatureStore::StoreAngularityCylRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                             double e, const Bitflags* format)
{
    ent_tp* record = StoreToleranceResult(value, 324, 1110, format);
    PutAt<std::int16_t>(*record, 216, 16);
    PutAt(*record, 220, a);
    PutAt(*record, 228, b);
    PutAt(*record, 232, c);
    PutAt(*record, 240, d);
    PutAt(*record, 248, e);
    return record;
}

// Shares its field layout with perpendicularity; only the sub id and the text id differ, so a
// change in PutOrientationFields affects both.
ent_tp* FeatureStore::StoreParallelismRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                           double tolerance, const Bitflags* format, std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 325, 1111, format);
    PutOrientationFields(*record, toleratedKind, directionBits, tolerance, datumId);
    return record;
}

ent_tp* FeatureStore::StorePerpendicularityRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                                double tolerance, const Bitflags* format, std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 326, 1112, format);
    PutOrientationFields(*record, toleratedKind, directionBits, tolerance, datumId);
    return record;
}

// Writes only the kind and the datum id, at the same positions as the orientation records; no
// direction bits or tolerance are stored.
ent_tp* FeatureStore::StoreConcentricityRecord(double value, std::int16_t toleratedKind, const Bitflags* format,
                                             std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 323, 1109, format);
    PutAt(*record, 216, toleratedKind);
    PutAt(*record, 264, datumId);
    // This has to follow StoreToleranceResult, which assigns the whole format word and would bring
    // the bit back. Only the record's own flags change, not the caller's format.
    record->m_formatFlags.ClearFormat(formatbit::kFromHits);
    return record;
}
