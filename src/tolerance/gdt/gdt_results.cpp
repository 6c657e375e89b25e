/*
 * Evaluates one tolerance characteristic of a measured feature, stores the result as a record and
 * shows it. The Create methods compute the zone first and then end in Finish, with a null record
 * when there is no zone, so a failed evaluation stores nothing yet still ends the command. Replay
 * reads a stored step, takes the program's last measurable feature, finds or builds the datum
 * where one is needed and calls the same Create methods. A datum built from a PCS code lives only
 * for that call and is not put into the program.
 */
#include "tolerance/gdt/gdt_results.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "tolerance/copy_tolerances.h"
#include "tolerance/gdt/form_evaluation.h"
#include "tolerance/gdt/gdt_host.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"
#include "tolerance/gdt/gdt_record.h"

namespace {

// Command ids of the form results' program steps.
constexpr int kCircularityCommand = 10631, kStraightnessCommand = 10632, kFlatnessCommand = 10633;
constexpr int kCylindricityCommand = 10635;
constexpr int kNotFound = 0xFFFF;
constexpr unsigned kFewHitsNotice = 1256;

// Converts in place. Points pass true and directions false: a plane's normal is a direction, but a
// line's end is a point like its start.
void ToMachine(double* v, int pcs, bool isPoint)
{
    PcsToMachine(v, v, static_cast<short>(pcs), isPoint);
}

int HitCount(const ent_tp& f)
{
    return f.m_hitList ? f.m_hitList->GetCount() : 0;
}

} // namespace

// Builds an unlisted feature owned by the caller, or gives null for an unknown code. The line
// start, plane point and origin position are not assigned before conversion, so they are the PCS
// origin only while a new ent_tp starts out zeroed.
std::unique_ptr<ent_tp> CreateDatumFeature(int referenceCode, int pcs)
{
    auto d = std::make_unique<ent_tp>();
    d->m_pcsNumber = pcs;
    auto line = [&](double x, double y, double z, char axisCode) {
        d->m_kind = Kind::Line;
        d->m_axisCode = axisCode;
        double* end = d->m_geometry.line.end;
        end[0] = x, end[1] = y, end[2] = z;
        ToMachine(d->m_geometry.line.start, pcs, true);
        ToMachine(end, pcs, true);
    };
    // A plane carries the code of the axis along its normal, so YZ has normal (1, 0, 0) and code
    // '4', the same code as the X axis. DatumOrientationCode relies on these codes to turn the
    // datum back into its reference code.
    auto plane = [&](double x, double y, double z, char code) {
        d->m_kind = Kind::Plane;
        d->m_planeCode = d->m_axisCode = code;
        double* normal = d->m_geometry.plane.normal;
        normal[0] = x, normal[1] = y, normal[2] = z;
        ToMachine(d->m_geometry.plane.point, pcs, true);
        ToMachine(normal, pcs, false);
    };
    switch (referenceCode) {
    case gdt::kRefXAxis: line(1, 0, 0, '4'); break;
    case gdt::kRefYAxis: line(0, 1, 0, '1'); break;
    case gdt::kRefZAxis: line(0, 0, 1, '2'); break;
    case gdt::kRefXY: plane(0, 0, 1, '2'); break;
    case gdt::kRefYZ: plane(1, 0, 0, '4'); break;
    case gdt::kRefZX: plane(0, 1, 0, '1'); break;
    case gdt::kRefOrigin:
        d->m_kind = Kind::Point;
        ToMachine(d->m_geometry.point.position, pcs, true);
        break;
    default:
        return nullptr;
    }
    return d;
}

int FindToleranceFeature(const MainObject* program, int number, ent_tp*& out)
{
    out = nullptr;
    if (!program || !program->m_featureList)
        return kNotFound;
    ent_tp* f = program->FindByNumber(number);
    if (!f || !f->IsMeasuredEntry(false))
        return kNotFound;
    out = f;
    return number;
}

// Inverse of CreateDatumFeature for lines and planes: a plane built for kRefXY has code '2' and
// gives kRefXY again. The kind must be tested first because '2' on a line means the Z axis.
// Points, other kinds and unknown codes give 0.
std::int32_t DatumOrientationCode(const ent_tp& datum)
{
    if (datum.m_kind == Kind::Line) {
        switch (datum.m_axisCode) {
        case '1': return gdt::kRefYAxis;
        case '2': return gdt::kRefZAxis;
        case '4': return gdt::kRefXAxis;
        default: return 0;
        }
    }
    if (datum.m_kind == Kind::Plane) {
        switch (datum.m_planeCode) {
        case '1': return gdt::kRefZX;
        case '2': return gdt::kRefXY;
        case '4': return gdt::kRefYZ;
        default: return 0;
        }
    }
    return 0;
}

void GdtResults::NoticeFewHits(const ent_tp& feature)
{
    // Silent during a run; a feature without a hit list counts as 0 hits.
    if (!m_run.Context().IsRunning() && HitCount(feature) < gdt::kHitNoticeThreshold)
        m_host.ShowNotice(LoadString(kFewHitsNotice));
}

ent_tp* GdtResults::Finish(ent_tp* record, double zone)
{
    if (record) {
        record->m_location[0] = zone;
        (void)m_dialogs.EditFeatureTolerance(record);
        // A replayed result carries the limits of the program record it stands for.
        const RunContext& run = m_run.Context();
        // Copied after the dialog and before the display, so in a run the program's limits replace
        // those set by the dialog and are in place when the result is shown.
        if (run.IsRunning() && run.Feature())
            CopyTolerances(record, run.Feature());
        m_window.ShowFeatureResult(record);
    }
    // Runs for a null record too, or a failed evaluation would leave the command active and its
    // status text standing.
    m_host.ClearCurrentCommand();
    m_status.SetStatusText(std::string());
    return record;
}

ent_tp* GdtResults::FormResult(int commandId, double zone)
{
    // kNoResult is a marker value tested by exact equality; past this test it would be stored as a
    // zone.
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    return Finish(m_document.AddProgramStep(commandId, zone, std::string()), zone);
}

ent_tp* GdtResults::AddStored(ent_tp* record, double zone)
{
    return Finish(record ? m_document.GetStore().AddFeature(record) : nullptr, zone);
}

ent_tp* GdtResults::CreateStraightnessResult(ent_tp& feature)
{
    NoticeFewHits(feature);
    return FormResult(kStraightnessCommand, ComputeFeatureStraightness(feature));
}

ent_tp* GdtResults::CreateFlatnessResult(ent_tp& feature)
{
    if (!feature.m_hitList || feature.m_hitList->GetCount() == 0)
        return FormResult(kFlatnessCommand, gdt::kNoResult);
    NoticeFewHits(feature);
    double lowest = 0.0, highest = 0.0;
    return FormResult(kFlatnessCommand, ComputeFlatness(feature, lowest, highest));
}

ent_tp* GdtResults::CreateCircularityResult(ent_tp& feature)
{
    return FormResult(kCircularityCommand, ComputeCircularity(feature));
}

ent_tp* GdtResults::CreateCylindricityResult(ent_tp& feature)
{
    if (HitCount(feature) > 0)
        NoticeFewHits(feature);
    return FormResult(kCylindricityCommand, ComputeCylindricity(feature));
}

ent_tp* GdtResults::CreateLineAngularityResult(ent_tp& line, int axisCode, int anglePlane, double angle,
                                               double length)
{
    const double zone = ComputeLineAngularity(line, axisCode, anglePlane, angle, length);
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    return AddStored(m_document.GetStore().StoreAngularityRecord(zone, axisCode, anglePlane, angle, length,
                                                             &line.m_formatFlags),
                     zone);
}

ent_tp* GdtResults::CreatePlaneAngularityResult(ent_tp& plane, int pcsPlane, int angleMask, double first,
                                                double second, double length, double width)
{
    const double zone = ComputePlaneAngularity(plane, pcsPlane, angleMask, first, second, length, width);
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    return AddStored(m_document.GetStore().StoreAngularityPlaneRecord(zone, pcsPlane, angleMask, first, second, length,
                                                                  width, &plane.m_formatFlags),
                     zone);
}

ent_tp* GdtResults::CreateAxisAngularityResult(ent_tp& feature, int pcsPlane, int angleMask, double first,
                                               double second, double length)
{
    // The calculation takes the angles less 90 degrees while the record is given them unreduced. A
    // replay passes the stored angles through here again, so 90 gives 0 each time; storing the
    // reduced 0 would make the replay compute with -90.
    const double zone = ComputeAxisAngularity(feature, pcsPlane, angleMask, first - 90.0, second - 90.0, length);
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    ent_tp* record =
        m_document.GetStore().StoreAngularityCylRecord(zone, pcsPlane, angleMask, first, second, length, nullptr);
    if (record)
        WriteGdtToleratedKind(*record, feature.m_kind); // a cone replays on a cone
    return AddStored(record, zone);
}

ent_tp* GdtResults::CreatePerpendicularityResult(ent_tp& feature, const ent_tp* datum, double length)
{
    const double zone = ComputePerpendicularity(&feature, datum, length);
    // *datum is read after this test, so a null datum has to come out of the calculation as
    // kNoResult; the same holds in CreateParallelismResult. Replay can pass null when the stored
    // datum is gone or its reference code is unknown.
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    return AddStored(m_document.GetStore().StorePerpendicularityRecord(zone, feature.m_kind, DatumOrientationCode(*datum),
                                                                   length, &feature.m_formatFlags,
                                                                   static_cast<std::int32_t>(datum->GetId())),
                     zone);
}

ent_tp* GdtResults::CreateParallelismResult(ent_tp& feature, const ent_tp* datum, double length)
{
    const double zone = ComputeParallelism(&feature, datum, length);
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    return AddStored(m_document.GetStore().StoreParallelismRecord(zone, feature.m_kind, DatumOrientationCode(*datum),
                                                              length, &feature.m_formatFlags,
                                                              static_cast<std::int32_t>(datum->GetId())),
                     zone);
}

ent_tp* GdtResults::CreateConcentricityResult(ent_tp& feature, const ent_tp* datum)
{
    const double zone = ComputeConcentricity(&feature, datum);
    if (zone == gdt::kNoResult)
        return Finish(nullptr, zone);
    const auto datumId = static_cast<std::int32_t>(datum ? datum->GetId() : 0);
    return AddStored(m_document.GetStore().StoreConcentricityRecord(zone, feature.m_kind, &feature.m_formatFlags, datumId),
                     zone);
}

bool GdtResults::ReplayResultStep(const ent_tp& step, std::string& message)
{
    message.clear();
    if (!IsGdtResultStep(step))
        return false;
    FeatureStore& store = m_document.GetStore();
    // The step's own feature is not looked up; the step applies to whatever measurable feature is
    // last when the run reaches it.
    ent_tp* feature = store.GetNthFeature(-1, true);
    if (!feature)
        return false;
    const GdtRecordFields r = ReadGdtRecord(step);
    // Form results must return before the kind test below: their toleratedKind is left at 0 by
    // ReadGdtRecord, so the test would compare the feature with a value that was never read.
    switch (r.subId) {
    case gdt::kCircularityStep: return CreateCircularityResult(*feature) != nullptr;
    case gdt::kStraightnessStep: return CreateStraightnessResult(*feature) != nullptr;
    case gdt::kFlatnessStep: return CreateFlatnessResult(*feature) != nullptr;
    case gdt::kCylindricityStep: return CreateCylindricityResult(*feature) != nullptr;
    case gdt::kSphericityStep: return false;
    default: break;
    }
    // For angularity, referenceCode means an axis on a line but a plane on the other kinds, so a
    // record must not be applied to a feature of a different kind.
    if (feature->m_kind != r.toleratedKind)
        return false;
    if (r.subId == gdt::kAngularityStep) {
        switch (feature->m_kind) {
        case Kind::Line:
            return CreateLineAngularityResult(*feature, r.referenceCode, r.anglePlane, r.firstAngle, r.length);
        case Kind::Plane:
            return CreatePlaneAngularityResult(*feature, r.referenceCode, r.angleMask, r.firstAngle, r.secondAngle,
                                               r.length, r.width);
        case Kind::Cylinder:
        case Kind::Cone:
            return CreateAxisAngularityResult(*feature, r.referenceCode, r.angleMask, r.firstAngle, r.secondAngle,
                                              r.length);
        default: return false;
        }
    }
    const bool concentricity = r.subId == gdt::kConcentricityStep;
    ent_tp* datum = nullptr;
    // Owns a built datum until the return; datum only borrows it, so this must stay outside the
    // else block.
    std::unique_ptr<ent_tp> built;
    if (r.datumId != 0) {
        (void)FindToleranceFeature(store.Program(),
                                   store.Program() ? store.Program()->GetNumberById(r.datumId) : -1, datum);
        if (!datum && concentricity) {
            // Never the PCS origin in its place: that would report a different characteristic.
            message = "The datum feature of this Concentricity step cannot be found; the step is skipped.";
            return false;
        }
    } else {
        // Concentricity records are stored without a reference code, so the origin is chosen here.
        // The datum is built in the feature's PCS, which need not be the current one.
        built = CreateDatumFeature(concentricity ? gdt::kRefOrigin : r.referenceCode, feature->m_pcsNumber);
        datum = built.get();
    }
    if (concentricity)
        return CreateConcentricityResult(*feature, datum) != nullptr;
    if (r.subId == gdt::kParallelismStep)
        return CreateParallelismResult(*feature, datum, r.length) != nullptr;
    // Only perpendicularity is left: IsGdtResultStep admits nine sub-ids, and the five form
    // results, angularity, concentricity and parallelism have returned.
    return CreatePerpendicularityResult(*feature, datum, r.length) != nullptr;
}
