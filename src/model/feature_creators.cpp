// The feature store's geometric creators: a measured, fitted or constructed feature into
// a numbered record, with its hits, its motion path and the kind's size checks.
#include "model/feature_store.h"
#include "model/creation_code.h"

#include "model/angle_math.h"
#include "model/digitized_points_file.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/text.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kMinimumSize = 1e-7;  // inches: smaller lines and radii are refused
constexpr double kTwoPi = 6.283185307179585;

// Shared by every FeatureStore, not held per store. While it is null, digitized points are stored
// without offering to write them to a file.
FeatureStore::SaveFilePrompt g_saveFilePrompt = nullptr;

void Copy3(double* to, const double* from)
{
    // A null source leaves the target as it was, so creators can pass optional positions straight
    // on. A non-null source must supply three doubles.
    if (from)
        std::memcpy(to, from, 3 * sizeof(double));
}

int ListCount(const CObList* list)
{
    return list ? list->GetCount() : 0;
}

// The number of hits a geometric feature stored without hits counts as having.
std::int16_t MinimumHits(std::int16_t kind)
{
    // The hits of the measurement a run takes it with: a thread location's are a circle's.
    const FeatureKindInfo* row = FindFeatureKind(kind);
    // Two look-ups: the kind's row gives its run command, and that command finds the row whose hit
    // setting counts. A thread location has no setting of its own; its run command leads to the
    // circle row, hence "Min. Pts Circle" with a default of 4.
    const FeatureKindInfo* measured = row ? FindKindOfCommand(row->runCommand) : nullptr;
    // Points and point clouds have no hitsKey, so they return 0 here in spite of a non-zero
    // defaultHits.
    if (!measured || !measured->hitsKey)
        return 0;
    return static_cast<std::int16_t>(GetProfileInt("SYSTEM SETTINGS", measured->hitsKey, measured->defaultHits));
}

// Hits of a geometric record: moved in when it is stored from measured hits (bit 4;
// for lines and planes also creation code 'F') or is a reference feature ('R');
// otherwise it counts the kind's minimum.
void TakeRecordHits(ent_tp& record, IHitSource* hits, const Bitflags& format, bool moveForF)
{
    // The creation code and kind are read from the record, so SetCommonFields has to run first.
    // For example, a 'C' circle without bit 4 keeps no hits even if a source is given, and takes
    // the profile's count.
    const bool fromHits = format.IsBitSet(formatbit::kFromHits) || (moveForF && CreationOf(record) == CreationCode::kFitted);
    if (hits && (fromHits || CreationOf(record) == CreationCode::kRecalled)) {
        TakeHits(&record, hits);
        record.m_hitCount = static_cast<std::int16_t>(ListCount(record.m_hitList));
    } else {
        record.m_hitCount = MinimumHits(record.m_kind);
    }
}

// The fields every geometric creator sets the same way.
void SetCommonFields(ent_tp& record, std::int16_t kind, char creationCode, const FeatureFields& f)
{
    record.m_kind = kind;
    record.m_creationCode = creationCode;
    record.m_formatFlags = f.format;
    record.m_pcsNumber = f.pcs;
    Copy3(record.m_location, f.location);
    // The link flag, tolerance group and probe tip come from program-wide state at the moment of
    // creation, not from the caller's fields, so they must be right before a creator is called.
    record.m_linked = g_linkedInsert ? 1 : 0;
    record.m_toleranceGroup = g_toleranceGroup;
    record.m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    record.m_referenceNumber = f.referenceNumber;
    record.m_planeCode = f.planeCode;
}

} // namespace

FeatureStore::SaveFilePrompt FeatureStore::SetSaveFilePrompt(SaveFilePrompt prompt)
{
    const SaveFilePrompt previous = g_saveFilePrompt;
    g_saveFilePrompt = prompt;
    return previous;
}

ent_tp* FeatureStore::CreatePointFeature(const PointFields& f)
{
    ent_tp* record = NewNumberedRecord(f.number, true, true);
    SetCommonFields(*record, Kind::Point, f.creationCode, f);
    record->m_axisCode = f.axisCode;
    record->m_subtype = f.subtype;
    PointGeometry& g = record->m_geometry.point;
    Copy3(g.direction, f.direction);
    Copy3(g.position, f.first);
    Copy3(g.position2, f.second);
    g.mark = 0;
    TakeRecordHits(*record, f.hits, f.format, false);
    // A point counts as one hit however many were moved in. This must follow TakeRecordHits, which
    // would leave the list length, or 0 without hits.
    record->m_hitCount = 1;
    AttachMotionPath(*record, f.format.IsBitSet(formatbit::kFromHits));
    return record;
}

ent_tp* FeatureStore::CreateDigitizedPointsFeature(const DigitizedPointsFields& f)
{
    ent_tp* record = NewNumberedRecord(f.number, true, true);
    SetCommonFields(*record, Kind::PointCloud, f.creationCode, f);
    record->m_axisCode = f.axisCode;
    Copy3(record->m_geometry.point.position, f.vector);
    TakeRecordHits(*record, f.hits, f.format, false);
    record->m_hitCount = static_cast<std::int16_t>(ListCount(record->m_hitList));
    AttachMotionPath(*record, f.format.IsBitSet(formatbit::kFromHits));

    std::string path;
    // A missing prompt, a refusal or an empty path skips the file and leaves m_lastFileError
    // unchanged.
    if (g_saveFilePrompt && g_saveFilePrompt(path) && !path.empty()) {
        DebugTrace(Format("File Name = %s", path.c_str()));
        std::string error;
        if (WriteDigitizedPointsFile(path, record->m_hitList, error)) {
            m_lastFileError.clear();
        } else {
            // Reported, never taken as written; the record is kept either way.
            m_lastFileError = error;
            DebugTrace(error);
            if (m_status)
                m_status->SetStatusText(error);
        }
    }
    return record;
}

ent_tp* FeatureStore::CreateLineOrPlaneFeature(const LineFields& f)
{
    KX_ASSERT(f.kind == Kind::Line || f.kind == Kind::Plane, return nullptr);
    KX_ASSERT(f.first && f.second, return nullptr);
    // Only a line has a length to check; a plane's second vector is its normal. A refused line
    // returns before NewNumberedRecord, so it uses up no number.
    if (f.kind == Kind::Line) {
        const double d[3] = {f.second[0] - f.first[0], f.second[1] - f.first[1], f.second[2] - f.first[2]};
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < kMinimumSize)
            return nullptr;
    }
    // Projected lines and planes ('P') are working geometry: no id, no new number.
    const bool projected = f.creationCode == 'P';
    ent_tp* record = NewNumberedRecord(f.number, !projected, !projected);
    SetCommonFields(*record, f.kind, f.creationCode, f);
    record->m_axisCode = f.approach;
    record->m_directionCode = f.directionCode;
    // Planes go through the line block too: start holds the point and end the normal.
    Copy3(record->m_geometry.line.start, f.first);
    Copy3(record->m_geometry.line.end, f.second);
    TakeRecordHits(*record, f.hits, f.format, true);
    AttachMotionPath(*record, f.format.IsBitSet(formatbit::kFromHits));
    return record;
}

ent_tp* FeatureStore::CreatePlaneFeature(const PlaneFields& f)
{
    LineFields line;
    // Copies just the shared base part. The direction code and approach are declared separately in
    // each struct, so they need their own lines below.
    static_cast<FeatureFields&>(line) = f;
    line.kind = Kind::Plane;
    line.first = f.point;
    line.second = f.normal;
    line.directionCode = f.directionCode;
    line.approach = f.approach;
    return CreateLineOrPlaneFeature(line);
}

ent_tp* FeatureStore::CreateAngleFeature(const AngleFields& f)
{
    ent_tp* record = NewNumberedRecord(f.number, true, true);
    // Angles store creation code 0 whatever the caller passed, and take neither hits nor a motion
    // path.
    SetCommonFields(*record, Kind::Angle, 0, f);
    record->m_constructionChoice = 1093;
    record->m_geometry.angle.angle = f.angle;
    return record;
}

ent_tp* FeatureStore::CreateDistanceFeature(const DistanceFields& f)
{
    ent_tp* record = NewNumberedRecord(f.number, true, true);
    // A copy, because the caller's fields are const and the report location has to point at the
    // distance vector; f.location is ignored.
    FeatureFields common = f;
    common.location = f.distance;
    SetCommonFields(*record, Kind::Distance, f.creationCode, common);
    Copy3(record->m_geometry.distance.vector, f.distance);
    // Hits are taken whenever a source is given; bit 4 and the creation code play no part, unlike
    // in TakeRecordHits.
    if (f.hits) {
        TakeHits(record, f.hits);
        record->m_hitCount = static_cast<std::int16_t>(ListCount(record->m_hitList));
    }
    return record;
}

// First half of the circle, cone, sphere and cylinder creators: they check sizes, call this, fill
// in the geometry block, then end with FinishShapeRecord. Circles pass their axis code; the other
// three pass the plane code, so f.axisCode goes unread for them.
ent_tp* FeatureStore::NewShapeRecord(std::int16_t kind, const FeatureFields& f, char axisCode)
{
    ent_tp* record = NewNumberedRecord(f.number, true, true);
    SetCommonFields(*record, kind, f.creationCode, f);
    record->m_axisCode = axisCode;
    return record;
}

ent_tp* FeatureStore::FinishShapeRecord(ent_tp* record, const FeatureFields& f)
{
    TakeRecordHits(*record, f.hits, f.format, false);
    AttachMotionPath(*record, f.format.IsBitSet(formatbit::kFromHits));
    return record;
}

ent_tp* FeatureStore::CreateCircleFeature(const CircleFields& f)
{
    KX_ASSERT(f.kind == Kind::Circle || f.kind == Kind::ThreadLocation, return nullptr);
    // Written as a negated >= so that NaN is refused along with small and negative radii: 5e-8
    // fails, 1e-7 passes.
    if (!(f.radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewShapeRecord(f.kind, f, f.axisCode);
    CircleGeometry& g = record->m_geometry.circle;
    Copy3(g.normal, f.normal);
    Copy3(g.centre, f.centre);
    double startAngle = f.startAngle;
    // Wrapped in a local copy, as f is const: -pi/2 becomes 3 pi/2. The second angle is stored as
    // given.
    WrapAngle(0.0, kTwoPi, startAngle);
    g.startAngle = startAngle;
    g.secondAngle = f.secondAngle;
    g.radius = std::fabs(f.radius);
    g.count = f.count;
    g.sizeMode = f.sizeCode;
    return FinishShapeRecord(record, f);
}

ent_tp* FeatureStore::CreateConeFeature(const ConeFields& f)
{
    // Refused only when both radii are too small, so a cone that runs to a tip, with radii 0.5 and
    // 0, is accepted.
    if (!(f.radius1 >= kMinimumSize) && !(f.radius2 >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewShapeRecord(Kind::Cone, f, f.planeCode);
    ConeGeometry& g = record->m_geometry.cone;
    Copy3(g.axisPoint1, f.axisPoint1);
    Copy3(g.axisPoint2, f.axisPoint2);
    g.radius1 = f.radius1;
    g.radius2 = f.radius2;
    g.sizeMode = f.sizeCode;
    g.includedAngle = f.includedAngle;
    g.formCode = 0;
    g.gaugeValue = 0.0;
    return FinishShapeRecord(record, f);
}

ent_tp* FeatureStore::CreateSphereFeature(const SphereFields& f)
{
    if (!(f.radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewShapeRecord(Kind::Sphere, f, f.planeCode);
    SphereGeometry& g = record->m_geometry.sphere;
    Copy3(g.centre, f.centre);
    g.radius = f.radius;
    g.sizeMode = f.sizeCode;
    return FinishShapeRecord(record, f);
}

ent_tp* FeatureStore::CreateCylinderFeature(const CylinderFields& f)
{
    if (!(f.radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewShapeRecord(Kind::Cylinder, f, f.planeCode);
    CylinderGeometry& g = record->m_geometry.cylinder;
    Copy3(g.axisPoint1, f.axisPoint1);
    Copy3(g.axisPoint2, f.axisPoint2);
    g.radius = f.radius;
    g.sizeMode = f.sizeCode;
    return FinishShapeRecord(record, f);
}
