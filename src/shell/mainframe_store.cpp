// Storing completed features: the creators that turn a measurement, construction,
// program step or stylus change into a numbered record, and AddFeature, which puts the
// record into the program at the end or at the insertion point.
#include "shell/mainframe.h"

#include "model/data_array.h"
#include "model/digitized_points_file.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/angle_math.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kMinimumSize = 1e-7;  // inches: smaller lines and radii are refused
constexpr double kTwoPi = 6.283185307179585;

// While this is null, digitized points are stored without offering to write a file.
CMainFrame::SaveFilePrompt g_saveFilePrompt = nullptr;

void Copy3(double* to, const double* from)
{
    std::memcpy(to, from, 3 * sizeof(double));
}

// A missing list counts as empty, so a record whose hits were never set gives 0.
int ListCount(const CObList* list)
{
    return list ? list->GetCount() : 0;
}

// The number of hits a geometric feature stored without hits counts as having.
std::int16_t MinimumHits(std::int16_t kind)
{
    // The default branch returns before the profile is read, so the key is set whenever
    // GetProfileInt is reached. Points, for example, give 0.
    const char* key = nullptr;
    int fallback = 0;
    switch (kind) {
    case Kind::Line: key = "Min. Pts Line"; fallback = 2; break;
    case Kind::Plane: key = "Min. Pts Plane"; fallback = 4; break;
    case Kind::Circle:
    case Kind::ThreadLocation: key = "Min. Pts Circle"; fallback = 4; break;
    case Kind::Sphere: key = "Min. Pts Sphere"; fallback = 5; break;
    case Kind::Cylinder: key = "Min. Pts Cylinder"; fallback = 6; break;
    case Kind::Cone: key = "Min. Pts Cone"; fallback = 7; break;
    default: return 0;
    }
    // The profile entry takes precedence; the fallback counts only when it is missing.
    return static_cast<std::int16_t>(GetProfileInt("SYSTEM SETTINGS", key, fallback));
}

// Writes a value at a byte position of a program step's block.
template <typename T>
void PutAt(ent_tp& record, std::size_t position, T value)
{
    // The tolerance records use fixed byte positions, so a change in the size of the block must
    // stop the build.
    static_assert(sizeof(GeometryBlock) == 272);
    // The value must end inside the 272 bytes: a double at 256 ends at 264 and a 32-bit number at
    // 264 ends at 268.
    KX_ASSERT(position + sizeof(T) <= sizeof(GeometryBlock), return);
    // Copying bytes works at positions that are not aligned for T.
    std::memcpy(record.m_geometry.bytes + position, &value, sizeof(T));
}

// Cuts the text at maxLength and then terminates it, so the field needs room for maxLength + 1
// characters. With a limit of 263, a text of 300 characters keeps 263 and gets its terminator at
// index 263.
void SetStepText(ent_tp& record, const std::string& text, std::size_t maxLength)
{
    char* field = record.m_geometry.step.text;
    const std::size_t length = std::min(text.size(), maxLength);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

// Installs the prompt that CreateDigitizedPointsFeature asks for a path and hands back the
// previous one, so a caller can restore it. Null switches the prompt off.
CMainFrame::SaveFilePrompt CMainFrame::SetSaveFilePrompt(SaveFilePrompt prompt)
{
    const SaveFilePrompt previous = g_saveFilePrompt;
    g_saveFilePrompt = prompt;
    return previous;
}

// A new record with its unique id and its number: the caller's, else the next one.
ent_tp* CMainFrame::NewNumberedRecord(std::int16_t number, bool assignId, bool advanceNumber)
{
    auto* record = new ent_tp;
    if (assignId)
        record->AssignId();
    // Counts the record even when it takes no new number, so this total can run ahead of the last
    // feature number.
    ++m_featureCount;
    if (advanceNumber)
        ++m_lastFeatureNumber;
    // The counter has already moved on: with 12 as the last number, a record without a number of
    // its own gets 13. A number from the caller is used as it is, and without advancing, 0 repeats
    // the last number.
    record->m_featureNumber = number != 0 ? number : m_lastFeatureNumber;
    return record;
}

// The taught motion points (outside a run) or a copy of the run feature's path.
void CMainFrame::AttachMotionPath(ent_tp& record, bool taught)
{
    // Outside a run the path comes from the points taught so far; in a run it comes from the
    // feature being run, and the taught argument plays no part.
    if (g_runState == 0) {
        if (!taught || !m_taughtPoints)
            return;
        // The conversion uses the record's coordinate system, so geometric creators must set that
        // number before they attach the path.
        m_taughtPoints->ConvertToPcs(record.m_pcsNumber);
        // The array is handed over, not copied. m_taughtPoints is cleared below so that the next
        // record does not share it, while m_taughtPathTarget still points at the array the record
        // now has.
        record.m_motionPath = m_taughtPoints;
        m_taughtPathTarget = m_taughtPoints;
        m_taughtPoints = nullptr;
    } else if (g_runFeature && g_runFeature->m_motionPath) {
        // The run's feature keeps its own path; the new record gets a separate array with the same
        // contents.
        record.m_motionPath = new CPmacArray;
        *record.m_motionPath = *g_runFeature->m_motionPath;
    }
}

// Hits of a geometric record: moved in when it is stored from measured hits (bit 4;
// for lines and planes also creation code 'F') or is a reference feature ('R');
// otherwise it counts the kind's minimum.
void CMainFrame::TakeHits(ent_tp& record, CObList** hits, const Bitflags& format, bool moveForF)
{
    const bool fromHits = format.IsBitSet(4) || (moveForF && record.m_creationCode == 'F');
    if (hits && (fromHits || record.m_creationCode == 'R')) {
        // The count below is taken from the record's own list, so it must follow the move.
        CopyHits(&record, hits, true);
        record.m_hitCount = static_cast<std::int16_t>(ListCount(record.m_hitList));
    } else {
        // The kind must already be set here, because it selects the minimum; a circle without hits
        // counts 4 unless the profile says otherwise.
        record.m_hitCount = MinimumHits(record.m_kind);
    }
}

// Puts a record made by one of the creators into the program and returns the same pointer, or null
// for null. The creators only build and number records; nothing is in the program until it passes
// through here. The record goes to the end, or behind the insertion point while an insertion is
// active.
ent_tp* CMainFrame::AddFeature(ent_tp* record)
{
    if (!record)
        return nullptr;
    // The tip current at the moment of storing replaces the number the creator wrote.
    record->m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    // The header and unnumbered steps have number 0 and so get no view.
    if (record->m_featureNumber > 0) {
        // A run restores this view when it reaches the feature.
        if (!record->m_attributes)
            record->m_attributes = new CDataArray;
        record->m_attributes->SetMeasureVectors(g_graphicDisplayMode, m_viewVectors[0], m_viewVectors[1],
                                                m_viewVectors[2]);
    }
    // A feature stored during a run takes over the print and SPC flags of the program feature it
    // repeats.
    if (g_runState > 0 && g_runFeature) {
        record->m_printFlags = g_runFeature->m_printFlags;
        record->m_spcFlags = g_runFeature->m_spcFlags;
    }
    // The first record stored creates the program, and the list is created in the same way below,
    // so callers need not prepare either.
    if (!m_program)
        m_program = new MainObject;
    m_program->m_modified = 1;
    CObList* list = m_program->m_featureList;
    if (!list)
        list = m_program->m_featureList = new CObList(10);

    // The two kinds of insertion share one path; only the library one moves the insertion point
    // afterwards.
    if (m_insertState.IsActive() || m_libraryInsert) {
        // If no record has this number the position is null and the record goes to the end instead
        // of being lost.
        const POSITION after = m_program->FindPositionByNumber(m_insertAfterNumber);
        if (after)
            list->InsertAfter(after, record);
        else
            list->AddTail(record);
        // A record placed in the middle breaks the sequence of numbers, so the features are
        // numbered again before the insertion point moves.
        RenumberFeatures();
        if (m_libraryInsert)
            ++m_insertAfterNumber;
        RestoreMainMenu();
    } else {
        // No renumbering is needed at the end, where the creator's next number already fits the
        // order.
        list->AddTail(record);
    }
    record->m_linked = g_linkedInsert ? 1 : 0;
    return record;
}

// Builds the record that opens a program. It gets no id and leaves both counters alone, and its
// number 0 keeps AddFeature from attaching a view. The current display modes are saved in its
// format flags.
ent_tp* CMainFrame::CreateHeaderRecord()
{
    auto* record = new ent_tp;
    record->m_kind = Kind::Version;
    record->m_formatFlags.SetWord(g_formatFlags.GetWord());
    std::strcpy(record->m_geometry.version.marker, "583027");
    std::strcpy(record->m_geometry.version.lock, "~");
    record->m_featureNumber = 0;
    return record;
}

ent_tp* CMainFrame::CreateSpecialRecord(std::int16_t subId, const std::string& text, std::int16_t stepValue,
                                        char creationCode, const Bitflags& format)
{
    ent_tp* record;
    // The sign of the sub id decides: a negative one gives a step with an id but number 0, while 0
    // and above take the next feature number.
    if (subId < 0) {
        // Unnumbered steps leave the counters alone.
        record = new ent_tp;
        record->AssignId();
        record->m_featureNumber = 0;
    } else {
        record = NewNumberedRecord(0, true, true);
    }
    record->m_kind = Kind::ProgramStep;
    record->m_geometry.step.value = stepValue;
    record->m_creationCode = creationCode;
    record->m_linked = g_linkedInsert ? 1 : 0;
    record->m_formatFlags.SetWord(format.GetWord());
    record->m_geometry.step.subId = subId;
    // The 263 characters and their terminator take 264 of the block's 272 bytes; a longer text is
    // cut.
    SetStepText(*record, text, 263);
    // Only these steps take the taught points. Other steps leave them waiting for the next record
    // that can use them.
    if (subId == 200 || subId == 755 || subId == 756)
        AttachMotionPath(*record, true);
    return record;
}

ent_tp* CMainFrame::CreateStylusRecord(std::int32_t subtype, const Stylus_tp& stylus)
{
    auto* record = new ent_tp;
    record->AssignId();
    // Subtype 1455 is counted here as well, although it gets number 0 and leaves the last feature
    // number unchanged.
    ++m_featureCount;
    if (subtype == 1455) {
        record->m_featureNumber = 0;
    } else {
        ++m_lastFeatureNumber;
        record->m_featureNumber = m_lastFeatureNumber;
    }
    record->m_kind = Kind::StylusChange;
    record->m_formatFlags.SetWord(g_formatFlags.GetWord());
    // The number comes from the stylus passed in, which need not be the current tip.
    record->m_probeNumber = static_cast<std::int16_t>(stylus.m_tipNumber);
    StylusChangeGeometry& g = record->m_geometry.stylus;
    // The tip's data is copied into the record, so later changes to the stylus object do not alter
    // this step.
    g.tipNumber = static_cast<std::int16_t>(stylus.m_tipNumber);
    g.tipDiameter = stylus.m_diameter;
    g.headAngleA = stylus.m_angleA;
    g.headAngleB = stylus.m_angleB;
    g.rack1 = static_cast<std::int16_t>(stylus.m_rack);
    g.rack2 = static_cast<std::int16_t>(stylus.m_bay);
    record->m_subtype = subtype;
    record->m_constructionCode = stylus.m_probeType;
    AttachMotionPath(*record, true);
    return record;
}

// The fields every geometric creator sets the same way.
static void SetCommonFields(ent_tp& record, std::int16_t kind, char creationCode, const Bitflags& format,
                            std::int16_t pcs, const double location[3])
{
    record.m_kind = kind;
    record.m_creationCode = creationCode;
    record.m_formatFlags.SetWord(format.GetWord());
    record.m_pcsNumber = pcs;
    // Without a location the record keeps the one it was constructed with.
    if (location)
        Copy3(record.m_location, location);
    record.m_linked = g_linkedInsert ? 1 : 0;
    record.m_toleranceGroup = g_toleranceGroup;
    record.m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
}

// Builds a point record from its direction and two positions. Mind the order of the arguments:
// second comes before location and first, and all are plain arrays of three, so the compiler does
// not notice a swap.
ent_tp* CMainFrame::CreatePointFeature(const double second[3], const double location[3], const double first[3],
                                       const double direction[3], std::int16_t pcs, char axisCode, char creationCode,
                                       std::int16_t number, std::int16_t referenceNumber, const Bitflags& format,
                                       CObList** hits, char planeCode)
{
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Point, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_axisCode = axisCode;
    record->m_subtype = m_currentCommand;
    PointGeometry& g = record->m_geometry.point;
    Copy3(g.direction, direction);
    // first fills position and second fills position2, whatever their order in the argument list.
    Copy3(g.position, first);
    Copy3(g.position2, second);
    g.mark = 0;
    TakeHits(*record, hits, format, false);
    // Must follow TakeHits, which sets the count from the hits or to 0 for a point. With three
    // hits moved in, the list keeps all three but the point still counts as one.
    record->m_hitCount = 1;
    // Only a record stored from measured hits, with bit 4 set, may use up the taught points; a
    // constructed one leaves them alone.
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

// Builds a point cloud record and can also write its hits to a file. The record is complete before
// the prompt is asked, so cancelling or a failed write does not affect it.
ent_tp* CMainFrame::CreateDigitizedPointsFeature(const double location[3], const double vector[3], std::int16_t pcs,
                                                 char axisCode, char creationCode, std::int16_t number,
                                                 std::int16_t referenceNumber, const Bitflags& format,
                                                 CObList** hits, char planeCode)
{
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::PointCloud, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_axisCode = axisCode;
    Copy3(record->m_geometry.point.position, vector);
    TakeHits(*record, hits, format, false);
    // A cloud has no minimum, so its count is the real length of its list, or 0 without one.
    record->m_hitCount = static_cast<std::int16_t>(ListCount(record->m_hitList));
    AttachMotionPath(*record, format.IsBitSet(4));

    std::string path;
    // A file is written only if a prompt is installed, it returns true and it fills in a path.
    if (g_saveFilePrompt && g_saveFilePrompt(path) && !path.empty()) {
        DebugTrace(Format("File Name = %s", path.c_str()));
        std::string error;
        if (WriteDigitizedPointsFile(path, record->m_hitList, error)) {
            // Success clears the message of an earlier failure, so m_lastFileError describes the
            // latest write.
            m_lastFileError.clear();
        } else {
            // Reported, never taken as written; the record is kept either way.
            m_lastFileError = error;
            DebugTrace(error);
            SetStatusText(error);
        }
    }
    return record;
}

ent_tp* CMainFrame::CreateLineOrPlaneFeature(const double first[3], const double second[3], const double location[3],
                                             std::int16_t pcs, std::int16_t kind, char creationCode,
                                             std::int16_t number, std::int16_t referenceNumber,
                                             const Bitflags& format, CObList** hits, int planeCode)
{
    KX_ASSERT(kind == Kind::Line || kind == Kind::Plane, return nullptr);
    // Only lines are tested for length, since for a plane the second triple is a normal and not an
    // end point. Ends 1e-8 apart give null, and because the test comes before the record is made,
    // no number is used up.
    if (kind == Kind::Line) {
        const double d[3] = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < kMinimumSize)
            return nullptr;
    }
    // Projected lines and planes ('P') are working geometry: no id, no new number.
    const bool projected = creationCode == 'P';
    // With number 0 a projected feature carries the last number already given out, though it still
    // adds to the feature count.
    ent_tp* record = NewNumberedRecord(number, !projected, !projected);
    SetCommonFields(*record, kind, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    // -1 stands for the current work plane; anything else is taken as the plane's character code.
    record->m_planeCode = planeCode == -1 ? g_workPlaneCode : static_cast<char>(planeCode);
    record->m_axisCode = g_directionCode;
    record->m_directionCode = g_secondPlaneCode;
    // Planes use the same two fields as lines: start holds the point and end the normal.
    Copy3(record->m_geometry.line.start, first);
    Copy3(record->m_geometry.line.end, second);
    // The last argument lets creation code 'F' take its hits even without bit 4, which the other
    // creators do not allow.
    TakeHits(*record, hits, format, true);
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

// Names the arguments for a plane and passes them on; point and normal become the first and second
// triple.
ent_tp* CMainFrame::CreatePlaneFeature(const double point[3], const double normal[3], const double location[3],
                                       std::int16_t pcs, char creationCode, std::int16_t number,
                                       std::int16_t referenceNumber, const Bitflags& format, CObList** hits,
                                       int planeCode)
{
    return CreateLineOrPlaneFeature(point, normal, location, pcs, Kind::Plane, creationCode, number, referenceNumber,
                                    format, hits, planeCode);
}

// An angle is a calculated result: it takes no hits and no motion path, and the value is stored as
// given without wrapping.
ent_tp* CMainFrame::CreateAngleFeature(double angle, const double location[3], char planeCode, std::int16_t pcs,
                                       std::int16_t number, std::int16_t referenceNumber, const Bitflags& format)
{
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Angle, 0, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_constructionChoice = 1093;
    record->m_geometry.angle.angle = angle;
    return record;
}

// The distance triple is stored twice, as the record's location and as the vector in its block.
ent_tp* CMainFrame::CreateDistanceFeature(const double distance[3], char planeCode, std::int16_t pcs,
                                          std::int16_t number, std::int16_t referenceNumber, char creationCode,
                                          const Bitflags& format, CObList** hits)
{
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Distance, creationCode, format, pcs, distance);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    Copy3(record->m_geometry.distance.vector, distance);
    // Unlike TakeHits, this moves any hits passed in, whatever bit 4 or the creation code says;
    // without hits no minimum is filled in.
    if (hits) {
        CopyHits(record, hits, true);
        record->m_hitCount = static_cast<std::int16_t>(ListCount(record->m_hitList));
    }
    return record;
}

// Builds a circle or a thread location, which share one block layout. Null means a wrong kind or a
// radius that is too small, and both are tested before a number is used.
ent_tp* CMainFrame::CreateCircleFeature(const double location[3], const double centre[3], const double normal[3],
                                        double radius, double startAngle, double secondAngle, std::int16_t count,
                                        std::int16_t pcs, char sizeCode, char creationCode, char planeCode,
                                        std::int16_t number, std::int16_t referenceNumber, const Bitflags& format,
                                        CObList** hits, char axisCode, std::int16_t kind)
{
    KX_ASSERT(kind == Kind::Circle || kind == Kind::ThreadLocation, return nullptr);
    // Written as a negation so that a radius that is not a number is refused too: every comparison
    // with NaN is false. Negative radii fail as well.
    if (!(radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, kind, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_axisCode = axisCode;
    CircleGeometry& g = record->m_geometry.circle;
    Copy3(g.normal, normal);
    Copy3(g.centre, centre);
    // Only the start angle is brought into one turn, so -pi/2 is stored as 3pi/2; the second angle
    // is kept as given.
    WrapAngle(0.0, kTwoPi, startAngle);
    g.startAngle = startAngle;
    g.secondAngle = secondAngle;
    g.radius = std::fabs(radius);
    g.count = count;
    g.sizeMode = sizeCode;
    TakeHits(*record, hits, format, false);
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

ent_tp* CMainFrame::CreateConeFeature(const double axisPoint1[3], const double axisPoint2[3], const double location[3],
                                      double radius1, double radius2, std::int16_t pcs, char sizeCode,
                                      char creationCode, std::int16_t number, std::int16_t referenceNumber,
                                      const Bitflags& format, char planeCode, CObList** hits, double includedAngle)
{
    // Refused only when both radii are too small, so a cone that ends in a point, with radii 0 and
    // 0.5, is accepted.
    if (!(radius1 >= kMinimumSize) && !(radius2 >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Cone, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    // A cone has no axis argument of its own, so the plane code serves as both; spheres and
    // cylinders do the same.
    record->m_axisCode = planeCode;
    ConeGeometry& g = record->m_geometry.cone;
    Copy3(g.axisPoint1, axisPoint1);
    Copy3(g.axisPoint2, axisPoint2);
    g.radius1 = radius1;
    g.radius2 = radius2;
    g.sizeMode = sizeCode;
    g.includedAngle = includedAngle;
    // The form code and gauge value are not arguments here, so they start from zero.
    g.formCode = 0;
    g.gaugeValue = 0.0;
    TakeHits(*record, hits, format, false);
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

ent_tp* CMainFrame::CreateSphereFeature(const double centre[3], const double location[3], double radius,
                                        std::int16_t pcs, char sizeCode, char creationCode, std::int16_t number,
                                        std::int16_t referenceNumber, const Bitflags& format, char planeCode,
                                        CObList** hits)
{
    // As with circles, the negated test also refuses NaN, and it does so before a number is taken.
    if (!(radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Sphere, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_axisCode = planeCode;
    SphereGeometry& g = record->m_geometry.sphere;
    Copy3(g.centre, centre);
    g.radius = radius;
    g.sizeMode = sizeCode;
    TakeHits(*record, hits, format, false);
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

// Builds a cylinder from two axis points and a radius. Here the creation code comes before the
// size code, the reverse of circles, cones and spheres; both are char, so a swapped call still
// compiles.
ent_tp* CMainFrame::CreateCylinderFeature(const double axisPoint1[3], const double axisPoint2[3],
                                          const double location[3], double radius, std::int16_t pcs,
                                          char creationCode, char sizeCode, std::int16_t number,
                                          std::int16_t referenceNumber, const Bitflags& format, char planeCode,
                                          CObList** hits)
{
    // Only the radius is tested; the distance between the two axis points is not.
    if (!(radius >= kMinimumSize))
        return nullptr;
    ent_tp* record = NewNumberedRecord(number, true, true);
    SetCommonFields(*record, Kind::Cylinder, creationCode, format, pcs, location);
    record->m_referenceNumber = referenceNumber;
    record->m_planeCode = planeCode;
    record->m_axisCode = planeCode;
    CylinderGeometry& g = record->m_geometry.cylinder;
    Copy3(g.axisPoint1, axisPoint1);
    Copy3(g.axisPoint2, axisPoint2);
    g.radius = radius;
    g.sizeMode = sizeCode;
    TakeHits(*record, hits, format, false);
    AttachMotionPath(*record, format.IsBitSet(4));
    return record;
}

// A tolerance result: a numbered program step whose location X holds the value and whose
// block keeps the result's numbers from byte 216 on, after a text of at most 207 characters.
ent_tp* CMainFrame::StoreToleranceResult(double value, std::int16_t subId, unsigned textId, const Bitflags* format)
{
    // Tolerance results take the next number in every case, and like the other creators this one
    // only returns the record; the caller still has to pass it to AddFeature.
    ent_tp* record = NewNumberedRecord(0, true, true);
    record->m_kind = Kind::ProgramStep;
    // Without flags from the caller the current display modes are used.
    record->m_formatFlags.SetWord((format ? *format : g_formatFlags).GetWord());
    record->m_linked = g_linkedInsert ? 1 : 0;
    // 207 characters and the terminator take 208 bytes. The shorter limit keeps the text clear of
    // the numbers that the callers write from byte 216 on.
    SetStepText(*record, LoadString(textId), 207);
    record->m_location[0] = value;
    record->m_geometry.step.subId = subId;
    return record;
}

ent_tp* CMainFrame::StoreAngularityRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                          const Bitflags* format)
{
    ent_tp* record = StoreToleranceResult(value, 324, 1110, format);
    // The type is spelled out because a plain 2 is an int and would write four bytes instead of
    // two. The three angularity records share sub id 324 and differ in this value: 2 here, 8 for
    // the plane and 16 for the cylinder form.
    PutAt<std::int16_t>(*record, 216, 2);
    PutAt(*record, 220, a);
    // b sits at 224 here but at 228 in the other two angularity records, so code reading the block
    // must look at byte 216 first.
    PutAt(*record, 224, b);
    PutAt(*record, 232, c);
    PutAt(*record, 248, d);
    return record;
}

ent_tp* CMainFrame::StoreAngularityPlaneRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                               double e, double f, const Bitflags* format)
{
    ent_tp* record = StoreToleranceResult(value, 324, 1110, format);
    PutAt<std::int16_t>(*record, 216, 8);
    PutAt(*record, 220, a);
    PutAt(*record, 228, b);
    PutAt(*record, 232, c);
    PutAt(*record, 240, d);
    PutAt(*record, 248, e);
    // The last number of this layout ends at byte 264, inside the 272 of the block.
    PutAt(*record, 256, f);
    return record;
}

// Uses the positions of the plane layout without its last value at 256.
ent_tp* CMainFrame::StoreAngularityCylRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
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

ent_tp* CMainFrame::StoreParallelismRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                           double tolerance, const Bitflags* format, std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 325, 1111, format);
    // The argument types fix the widths: two bytes here, four at 220, eight at 248 and four at
    // 264. Changing a parameter's type would change the stored layout.
    PutAt(*record, 216, toleratedKind);
    PutAt(*record, 220, directionBits);
    PutAt(*record, 248, tolerance);
    PutAt(*record, 264, datumId);
    return record;
}

// Has the same layout as a parallelism record; sub id 326 and text 1112 tell them apart.
ent_tp* CMainFrame::StorePerpendicularityRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                                double tolerance, const Bitflags* format, std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 326, 1112, format);
    PutAt(*record, 216, toleratedKind);
    PutAt(*record, 220, directionBits);
    PutAt(*record, 248, tolerance);
    PutAt(*record, 264, datumId);
    return record;
}

// Stores only the kind and the datum, at the positions the parallelism record uses; nothing is
// written for a direction or a tolerance.
ent_tp* CMainFrame::StoreConcentricityRecord(double value, std::int16_t toleratedKind, const Bitflags* format,
                                             std::int32_t datumId)
{
    ent_tp* record = StoreToleranceResult(value, 323, 1109, format);
    PutAt(*record, 216, toleratedKind);
    PutAt(*record, 264, datumId);
    // Must come after StoreToleranceResult, which copies the flags. Bit 4 marks records stored
    // from measured hits, and this result drops it even if the caller's flags have it set.
    record->m_formatFlags.ClearBit(4);
    return record;
}
