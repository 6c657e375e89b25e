// Features fitted through features, the cone report copies and the math functions.
#include "geometry/construct/construct_operands.h"

#include "model/hit_tp.h"
#include "model/services/measured_command.h"
#include "model/creation_code.h"
#include "geometry/construct/construction_commands.h"
#include "geometry/construct/construction_host.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "geometry/construct/fit_dialog.h"
#include "geometry/construct/gen_selector.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/cone_services.h"
#include "model/data_array.h"
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "model/vec3.h"
#include "model/vector_math.h"
#include "platform/profile.h"
#include "platform/ui/win_constants.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Upper bound for typed values and counts. It is also the largest signed 16-bit number, so a typed
// count still fits the cast to short when CollectFeaturePoints counts back through the store.
constexpr double kMaxEntry = 32767.0;

// Compares the whole value for equality and tests no single bits: a mask of 9 matches an entry of
// 9, but not entries of 1 or 8.
bool OneOf(std::uint32_t value, std::initializer_list<std::uint32_t> accepted)
{
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

// Counts by asking for entry 1, 2, 3 and so on until the default of -1.0 comes back. Ids 12 and 15
// give 2; a feature without attributes gives 0. A stored -1 would end the count early, so ids must
// not be negative.
int CountReferences(const ent_tp& f)
{
    const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
    int n = 0;
    while (bag.GetNthScalar(attr::kReferencedFeature, n + 1, -1.0) != -1.0)
        ++n;
    return n;
}

/// The circle-size flags from a number-pad key.
void SetCircleSizeFromKey(MeasuringContext& measuring, char key)
{
    // 'E' selects the same size mode as '2', so it is folded into that key before the mode is set.
    if (key == 'E')
        key = '2';
    SetCircleSizeMode(measuring, key);
}

/// Bits of the operand orientation mask a fit through features reads: points probed along one
/// axis, features lying in one of the three planes, and spatial ones.
namespace fitbits {
// Each orientation has its own bit because the bits of all operands are ORed together and the sum
// is judged once. A point along X and a circle in XY give 1 | 8 = 9.
constexpr std::uint32_t kAlongX = 1u << 0;
constexpr std::uint32_t kAlongY = 1u << 1;
constexpr std::uint32_t kAlongZ = 1u << 2;
constexpr std::uint32_t kInXY = 1u << 3;
constexpr std::uint32_t kInYZ = 1u << 4;
constexpr std::uint32_t kInXZ = 1u << 5;
constexpr std::uint32_t kSpatial = 1u << 6;
// Has two uses: as a test for any axis bit, and as the answer for an unrecognized plane. No fit
// accepts a mask holding all three axis bits, so one such operand makes the whole fit refuse.
constexpr std::uint32_t kAlongAny = kAlongX | kAlongY | kAlongZ;
} // namespace fitbits

/// The orientation bits a fit through features reads from an operand, by kind.
std::uint32_t FitMaskBits(const ent_tp& f)
{
    using namespace fitbits;
    // The caller supplies the result for unknown codes. Circles, thread locations, cylinders and
    // cones all pass kAlongAny, which leads to a refusal.
    const auto byPlane = [](char code, std::uint32_t other) -> std::uint32_t {
        switch (code) {
        case '2': return kInXY;
        case '6': return kInYZ;
        case '4': return kInXZ;
        case '9': return kSpatial;
        default: return other;
        }
    };
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        // A point's digit code names the axis it was probed along, two codes to an axis, while the
        // letters A, B and C name a plane. Code '6' therefore means X here but the YZ plane in
        // byPlane above.
        switch (f.m_planeCode) {
        case '4': case '6': return kAlongX;
        case '1': case '9': return kAlongY;
        case '2': case '8': return kAlongZ;
        case 'A': return kInXY;
        case 'B': return kInYZ;
        case 'C': return kInXZ;
        case '5': case 'D': return kSpatial;
        default: return 0;
        }
    case FeatureKind::kLine:
        switch (f.GetProjectionPlane()) {
        case 'A': return kInXY;
        case 'B': return kInYZ;
        case 'C': return kInXZ;
        case '5': return kSpatial;
        default: return kAlongAny;
        }
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: return byPlane(f.m_planeCode, kAlongAny);
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: return byPlane(f.m_axisCode, kAlongAny);
    case FeatureKind::kSphere: return kSpatial;
    case FeatureKind::kIntersect4:
        // FitPoint makes the same check, so a record of this kind with another creation code adds
        // neither orientation nor point to the fit.
        if (CreationOf(f) != CreationCode::kIntersect4)
            return 0;
        return f.m_planeCode == '2' ? kInXY : (f.m_planeCode == '6' ? kInYZ : (f.m_planeCode == '4' ? kInXZ : 0));
    // The remaining kinds are listed in place of a default, so a compiler that checks switches
    // over enumerations can point out a newly added kind. They return 0, which leaves the combined
    // mask as it was.
    case FeatureKind::kPlane: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return 0;
}

/// The point a fit through features takes from an operand, machine inches; false for none.
bool FitPoint(const ent_tp& f, double* point)
{
    switch (f.KindOf()) {
    case FeatureKind::kPoint: VecCopy(point, f.m_geometry.point.position, 3); return true;
    // A line is represented by its start point alone; its end does not take part in the fit.
    case FeatureKind::kLine: VecCopy(point, f.m_geometry.line.start, 3); return true;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: VecCopy(point, f.m_geometry.circle.centre, 3); return true;
    case FeatureKind::kSphere: VecCopy(point, f.m_geometry.sphere.centre, 3); return true;
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: {
        // Cylinders and cones give their reported X, Y and Z, which are in the feature's own PCS.
        // They must go through PcsToMachine with that PCS number, because the other kinds hand
        // over machine coordinates and all points end in one hit list.
        const double reported[3] = {f.GetCharacteristicValue(charindex::kX, false, true),
                                    f.GetCharacteristicValue(charindex::kY, false, true),
                                    f.GetCharacteristicValue(charindex::kZ, false, true)};
        PcsToMachine(point, reported, static_cast<short>(f.m_pcsNumber), true);
        return true;
    }
    case FeatureKind::kIntersect4:
        if (CreationOf(f) != CreationCode::kIntersect4)
            return false;
        VecCopy(point, f.m_geometry.slot.point, 3);
        return true;
    case FeatureKind::kPlane: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

/// Axes a feature reports (X 1, Y 2, Z 4), for the math functions.
unsigned FeatureAxisSet(const ent_tp& f)
{
    // Returns a single axis, or 0 for a code that names none. The fallback branch below relies on
    // that 0 to go on to the plane codes.
    const auto byDirection = [](char code) -> unsigned {
        switch (code) {
        case '4': case '6': return 1;
        case '1': case '9': return 2;
        case '2': case '8': return 4;
        default: return 0;
        }
    };
    switch (f.m_kind) {
    case Kind::Line: return byDirection(f.m_directionCode);
    case Kind::Circle: case Kind::Cylinder: case Kind::Cone: case Kind::Intersect4:
        // These kinds report the two axes of their plane: 3 is X and Y, 5 is X and Z, 6 is Y and
        // Z. An unknown code gives 0, which empties the common set once OnMathFunction ANDs it in.
        switch (f.m_planeCode) {
        case '2': case 'A': return 3;
        case '4': case 'C': return 5;
        case '6': case 'B': return 6;
        default: return 0;
        }
    default:
        // A single axis is tried first, then a pair. Whatever is left counts as all three axes,
        // and 7 does not narrow the set of the other operands.
        if (const unsigned bits = byDirection(f.m_planeCode))
            return bits;
        switch (f.m_planeCode) {
        case '3': case '7': case 'A': return 3;
        case 'B': return 6;
        case 'C': return 5;
        default: return 7;
        }
    }
}

// Turns the common axes back into a plane code. For a point the result reads back through
// FeatureAxisSet as the same set, for instance 1 to '6' and back to 1. Both 7 and the empty set 0
// become '5'.
char CodeOfAxisSet(unsigned axes)
{
    switch (axes) {
    case 1: return '6';
    case 2: return '9';
    case 3: return 'A';
    case 4: return '8';
    case 5: return 'C';
    case 6: return 'B';
    default: return '5';
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Fits through features

bool ConstructionCommands::CollectFeaturePoints(int defaultCount, int minimumCount, std::uint32_t& axisMask,
                                                bool fromSelection)
{
    // Fills the hit list and the orientation mask from one of three sources: the step being run,
    // the selection, or the latest features by count. Hits and mask are cleared first, so nothing
    // from an earlier fit mixes in. On false the caller must not compute a fit, since the list may
    // be partly filled.
    m_measured.ClearHits();
    axisMask = 0;
    const ent_tp* run = RunFeature();
    FeatureStore& store = m_document.GetStore();
    std::vector<std::uint32_t> ids;
    int n = 0;
    bool byId = false;
    if (run) {
        const int references = CountReferences(*run);
        const CDataArray& bag = CDataArray::OrEmpty(run->m_attributes);
        for (int i = 1; i <= references; ++i) {
            const double id = bag.GetNthScalar(attr::kReferencedFeature, i, -1.0);
            if (id < 0)
                return false;
            ids.push_back(static_cast<std::uint32_t>(id));
        }
        byId = references > 0;
        // A step with stored references finds its operands by id. Without them, m_stepParameter
        // says how many of the preceding features to take.
        n = byId ? references : run->m_stepParameter;
    } else if (fromSelection) {
        ids = m_document.GetSelectedIds();
        byId = true;
        n = static_cast<int>(ids.size());
    } else {
        double value = defaultCount;
        // A cancelled entry returns before constructCount is changed.
        if (!m_dialogs.AskValue(minimumCount, defaultCount, kMaxEntry, 0, 1126, 624, value))
            return false;
        n = static_cast<int>(value);
    }
    // This counts operands, not hits. An operand that yields no point, such as a plane, is
    // included here but adds nothing to the hit list.
    m_measured.Measuring().constructCount = n;
    for (int i = 0; i < n; ++i) {
        // Without ids the operands are counted backwards from -1: n = 3 asks for -1, -2 and -3.
        // The id branch also copes with having no program, giving null and so the failure below.
        const ent_tp* f = byId ? (store.Program() ? store.Program()->FindById(ids[static_cast<std::size_t>(i)]) : nullptr)
                               : store.GetNthFeature(static_cast<short>(-1 - i), true);
        // One missing operand, or one with geometry that is not finite, ends the whole collection;
        // a fit through fewer features than requested is not attempted.
        if (!f || !HasFiniteGeometry(*f)) {
            if (run)
                m_host.AskAbortRun();
            else
                m_dialogs.ShowMessage(1242);
            m_run.AdvanceAfterFeature();
            return false;
        }
        axisMask |= FitMaskBits(*f);
        double point[3];
        if (FitPoint(*f, point))
            m_measured.AddHit(MakeHit(point, f->m_kind == Kind::Point ? f->m_planeCode : '\0', f->m_probeNumber));
    }
    return true;
}

// Runs a fit in fixed order: choose kind and count, collect the points, check the combined
// orientation, set size, plane or approach, then compute. A step being run takes these settings
// from its record where the operator would otherwise be asked.
void ConstructionCommands::OnConstructFit(unsigned commandId)
{
    const ent_tp* run = RunFeature();
    const bool selection = !run && !m_document.GetSelectedIds().empty();
    int defaultCount = 3;
    std::int16_t kind = Kind::Circle;
    switch (commandId) {
    case cmd::kConstructLine:
        // The smallest count for a line comes from the profile, with 2 as fallback. Whatever is
        // chosen here serves as both the suggested and the smallest count.
        defaultCount = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Line", 2);
        kind = Kind::Line;
        break;
    case cmd::kConstructCircle: kind = Kind::Circle; break;
    case cmd::kConstructPlane: kind = Kind::Plane; break;
    case cmd::kConstructCylinder: defaultCount = 6; kind = Kind::Cylinder; break;
    case cmd::kConstructCone: defaultCount = 7; kind = Kind::Cone; break;
    default: defaultCount = 4; kind = Kind::Sphere; break;
    }
    if (commandId != cmd::kConstructLine)
        m_measured.SetCommand(static_cast<int>(commandId));
    // Cylinders, cones and spheres take the selection only through a run's references.
    const bool usesSelection = selection && (kind == Kind::Line || kind == Kind::Circle || kind == Kind::Plane);
    std::uint32_t mask = 0;
    if (!CollectFeaturePoints(defaultCount, defaultCount, mask, usesSelection)) {
        if (kind == Kind::Line) {
            if (run)
                m_host.AskAbortRun();
            else
                m_dialogs.ShowMessage(1242);
            m_run.AdvanceAfterFeature();
        }
        if (kind == Kind::Line || kind == Kind::Circle || kind == Kind::Plane)
            EndSelection();
        return;
    }
    // Shared exit for operands whose orientations do not go together. It drops the collected hits
    // and, for the kinds that can work from a selection, ends the selection.
    const auto refuse = [&] {
        if (run)
            m_host.AskAbortRun();
        else
            m_dialogs.ShowMessage(1242);
        m_run.AdvanceAfterFeature();
        m_measured.ClearHits();
        if (kind == Kind::Line || kind == Kind::Circle || kind == Kind::Plane)
            EndSelection();
    };
    // Returns false only when the operator gives no key; a run has its size on record and always
    // goes on. With fourSizes false, just '2' and '8' change the size mode.
    const auto askSize = [&](bool fourSizes) {
        if (run) {
            // Each kind keeps its size mode in its own geometry member, so the kind is tested
            // before the member is read.
            const char size = run->m_kind == Kind::Circle ? run->m_geometry.circle.sizeMode
                            : run->m_kind == Kind::Sphere ? run->m_geometry.sphere.sizeMode
                            : run->m_kind == Kind::Cylinder ? run->m_geometry.cylinder.sizeMode
                                                            : run->m_geometry.cone.sizeMode;
            SetCircleSizeFromKey(m_measured.Measuring(), size);
            return true;
        }
        const char key = m_host.AskNumberPadPlane(fourSizes);
        if (key == 0) {
            m_status.SetStatusTextId(0);
            return false;
        }
        if (fourSizes)
            SetCircleSizeFromKey(m_measured.Measuring(), key);
        else if (key == '2')
            SetCircleSizeFromKey(m_measured.Measuring(), '2');
        else if (key == '8')
            SetCircleSizeFromKey(m_measured.Measuring(), '8');
        return true;
    };

    using namespace fitbits;
    switch (kind) {
    case Kind::Line:
        // A line may mix a plane with an axis lying in that plane, or a plane with spatial
        // operands. XY with X gives 8 | 1 = 9 and passes; XY with Z gives 8 | 4 = 12 and is
        // refused, as are two different axes, 1 | 2 = 3.
        if (!OneOf(mask, {kAlongX, kAlongY, kAlongZ, kInXY, kInXY | kAlongX, kInXY | kAlongY, kInYZ,
                          kInYZ | kAlongY, kInYZ | kAlongZ, kInXZ, kInXZ | kAlongX, kInXZ | kAlongZ, kSpatial,
                          kSpatial | kInXY, kSpatial | kInYZ, kSpatial | kInXZ})) {
            refuse();
            return;
        }
        if (run) {
            m_measured.Measuring().SetWorkingPlane(run->m_planeCode);
        } else {
            const char key = m_host.AskNumberPadChoice(1);
            if (key == 0) {
                m_status.SetStatusTextId(0);
                EndSelection();
                return;
            }
            m_measured.Measuring().SetWorkingPlane(key);
        }
        m_measured.Measuring().SetApproach(0);
        break;
    case Kind::Circle:
        // A single operand with an axis bit is enough to refuse a circle, whatever the others are.
        if ((mask & kAlongAny) != 0) {
            refuse();
            return;
        }
        // The four-size choice is offered only when every contributing orientation is spatial.
        if (!askSize(mask == kSpatial)) {
            EndSelection();
            return;
        }
        break;
    case Kind::Plane:
        // Planes do not tolerate mixtures: XY with YZ gives 8 | 16 = 24 and is refused. For
        // operands in one plane the approach is the axis across it, so XY gets '8' (Z), YZ gets
        // '6' (X) and XZ gets '9' (Y).
        if (OneOf(mask, {kAlongX, kAlongY, kAlongZ, kSpatial}))
            m_measured.Measuring().SetApproach(0);
        else if (mask == kInXY)
            m_measured.Measuring().SetApproach('8');
        else if (mask == kInYZ)
            m_measured.Measuring().SetApproach('6');
        else if (mask == kInXZ)
            m_measured.Measuring().SetApproach('9');
        else {
            refuse();
            return;
        }
        break;
    default:
        // Cylinders, cones and spheres need a purely spatial mask. A sphere with a circle in XY
        // gives 64 | 8 = 72 and is refused.
        if (mask != kSpatial) {
            refuse();
            return;
        }
        if (!askSize(true))
            return;
        break;
    }
    // The hits, size mode, working plane and approach must all be in the measuring context by now,
    // since the call itself carries only the kind, the mode and the selection flag.
    m_host.ComputeFit(kind, FitMode::kFitted, usesSelection);
    if (kind == Kind::Plane)
        m_measured.ClearHits();
    m_run.AdvanceAfterFeature();
    if (kind == Kind::Line || kind == Kind::Circle || kind == Kind::Plane)
        EndSelection();
}

void ConstructionCommands::OnConvertToFeature()
{
    CFitDialog dialog(m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK) {
        m_measured.SetCommand(0);
        m_status.SetStatusTextId(0);
        return;
    }
    // The plane left by earlier work is cleared before the line fit, which sets its own later from
    // the run or the operator's key.
    if (dialog.m_resultCommand == cmd::kConstructLine)
        m_measured.Measuring().ClearPlane();
    if (dialog.m_resultCommand != 0)
        OnConstructFit(dialog.m_resultCommand);
}

// ---------------------------------------------------------------------------------------
// Cone offset and diameter

void ConstructionCommands::CreateReportCone(int mode, double parameter)
{
    // Stores a second cone record that repeats the latest cone and adds a report mode with its
    // parameter. OnConeOffset passes mode 1 with a distance, OnConeDiameter mode 2 with half a
    // diameter; both remove the display scale first.
    FeatureStore& store = m_document.GetStore();
    const ent_tp* cone = store.GetNthFeature(-1, true);
    if (!cone || cone->m_kind != Kind::Cone) {
        Refuse();
        return;
    }
    const ConeGeometry& g = cone->m_geometry.cone;
    ConeFields f;
    f.axisPoint1 = g.axisPoint1;
    f.axisPoint2 = g.axisPoint2;
    f.location = cone->m_location;
    f.includedAngle = g.includedAngle;
    f.radius1 = g.radius1;
    f.radius2 = g.radius2;
    f.sizeCode = g.sizeMode;
    f.planeCode = cone->m_axisCode;
    f.pcs = Pcs().Current();
    f.creationCode = 'R';
    f.referenceNumber = static_cast<std::int16_t>(cone->GetId());
    f.format = g_formatFlags;
    ent_tp* record = store.CreateConeFeature(f);
    if (record) {
        // The geometry block first, then the report mode and parameter, so they survive.
        record->m_geometry.cone = g;
        record->m_geometry.cone.formCode = mode;
        record->m_geometry.cone.gaugeValue = parameter;
        // AddFeature may hand back another pointer or null, so its result replaces record and is
        // tested again before use.
        record = store.AddFeature(record);
    }
    if (record) {
        // It names the cone it reports: the cone stays while it does.
        if (ent_tp* source = store.Program() ? store.Program()->FindById(static_cast<std::uint32_t>(record->m_referenceNumber)) : nullptr)
            source->AddReference();
        m_host.FeatureStored(record);
    }
    m_measured.SetCommand(0);
    m_status.SetStatusTextId(0);
    if (RunFeature())
        m_run.AdvanceAfterFeature();
}

void ConstructionCommands::OnConeOffset()
{
    const ent_tp* cone = m_document.GetStore().GetNthFeature(-1, true);
    if (!cone || cone->m_kind != Kind::Cone) {
        Refuse();
        return;
    }
    double up[3];
    double limit = 0.0;
    const short pcs = static_cast<short>(cone->m_pcsNumber);
    const ConeGeometry& g = cone->m_geometry.cone;
    double apex[3];
    // The apex is found in machine coordinates and then moved to the cone's own PCS, because the
    // base plane for the limit is a coordinate plane of that PCS.
    ConeApex(apex, g);
    double apexPcs[3];
    MachineToPcs(apexPcs, apex, pcs, true);
    // v points from the cone's reference section towards its apex, whichever order the
    // axis points were stored in, so the entry limits stop at the apex.
    double axis[3];
    VecSub(axis, apex, g.axisPoint2, 3);
    // When the apex falls on axisPoint2 the difference has no direction to normalize, so the
    // direction is taken from the two axis points.
    if (VecNorm(axis, 3) < 1e-12)
        VecSub(axis, g.axisPoint2, g.axisPoint1, 3);
    VecNormalize(axis, axis, 3);
    MachineToPcsVector(up, axis, pcs);
    // Picking the largest component keeps the division by up[k] away from zero: in a unit vector
    // it is at least about 0.577.
    const short k = VecMaxAbsIndex(up, 3);
    // The axis meets the base plane (coordinate k = 0) at F; d is the apex's distance.
    const double t = -apexPcs[k] / up[k];
    double w[3];
    // w runs from F to the apex, so w[k] equals apexPcs[k] and gives d its sign. Apex (0, 0, 5)
    // with up (0, 0, 1) gives t = -5, w = (0, 0, 5) and d = 5.
    for (int i = 0; i < 3; ++i)
        w[i] = -t * up[i];
    double d = VecNorm(w, 3);
    if (w[k] < 0)
        d = -d;
    const double scale = UnitScale(&cone->m_formatFlags);
    limit = d * scale;
    // The apex closes the range on the side the axis points to. With d = 5, scale 1 and up[k] > 0
    // the range is -32767 to 5; with up[k] < 0 it would be 5 to 32767.
    double minimum = up[k] > 0 ? -kMaxEntry : limit;
    double maximum = up[k] > 0 ? limit : kMaxEntry;
    // An apex farther out than the entry bound can turn the two limits round, so they are put back
    // in order.
    if (minimum > maximum)
        std::swap(minimum, maximum);
    double value = 0.0;
    if (!m_dialogs.AskValue(minimum, 0.0, maximum, 0, 213, 125, value))
        return;
    // The entry was made in display units; dividing by the scale that enlarged the limit undoes
    // it. With a scale of 25.4, an entry of 12.7 is stored as 0.5.
    CreateReportCone(1, value / scale);
}

void ConstructionCommands::OnConeDiameter()
{
    double value = 0.0;
    // Zero is the lowest entry allowed, but it counts as no diameter and ends the command like a
    // cancel.
    if (!m_dialogs.AskValue(0.0, 0.0, kMaxEntry, g_globalData.Display().Precision(), 214, 126, value) || value == 0.0)
        return;
    const ent_tp* cone = m_document.GetStore().GetNthFeature(-1, true);
    if (!cone || cone->m_kind != Kind::Cone) {
        Refuse();
        return;
    }
    // The cone's format flags supply the scale, so the cone is looked up here even though
    // CreateReportCone checks it again. With a scale of 25.4, a diameter of 25.4 becomes 1.0 and
    // is stored as 0.5.
    CreateReportCone(2, value / UnitScale(&cone->m_formatFlags) / 2.0);
}

// ---------------------------------------------------------------------------------------
// Math functions

void ConstructionCommands::OnChooseMathFunction()
{
    CGenSelector selector(m_dialogs.GetMainWindow());
    if (selector.DoModal() != IDOK || selector.m_chosenId == 0)
        return;
    OnMathFunction(static_cast<unsigned>(selector.m_chosenId));
}

// Computes a mean, minimum, maximum or spread over the operand locations and stores it as a new
// feature. The first three become points and the spread becomes a distance.
void ConstructionCommands::OnMathFunction(unsigned commandId)
{
    const ent_tp* run = RunFeature();
    FeatureStore& store = m_document.GetStore();
    std::vector<std::uint32_t> ids;
    if (run) {
        const CDataArray& bag = CDataArray::OrEmpty(run->m_attributes);
        const int references = CountReferences(*run);
        const int n = references > 0 ? references : run->m_stepParameter;
        for (int i = 1; i <= n; ++i) {
            const double id = bag.GetNthScalar(attr::kReferencedFeature, i, -1.0);
            // A step with a positive m_stepParameter but no references gets -1 on the first
            // lookup, so it moves on here without creating a feature.
            if (id < 0) {
                m_run.AdvanceAfterFeature();
                return;
            }
            ids.push_back(static_cast<std::uint32_t>(id));
        }
    } else {
        ids = m_document.GetSelectedIds();
    }
    std::vector<const ent_tp*> operands;
    for (std::uint32_t id : ids)
        if (const ent_tp* f = store.Program() ? store.Program()->FindById(id) : nullptr)
            if (HasFiniteGeometry(*f))
                operands.push_back(f);
    // A selection entry that no longer names a feature, or names one that holds no
    // number, ends the command: a mean over fewer features than counted would be wrong.
    if (operands.size() < 2 || operands.size() != ids.size()) {
        Refuse();
        return;
    }
    // Both bounds start at the opposite end of the entry range, so the first operand inside it
    // replaces them. Each axis is tracked separately: (1, 5, 0) and (4, 2, 0) give minimum (1, 2,
    // 0) and maximum (4, 5, 0), neither being an operand itself.
    Vec3 minimum{kMaxEntry, kMaxEntry, kMaxEntry};
    Vec3 maximum{-kMaxEntry - 1.0, -kMaxEntry - 1.0, -kMaxEntry - 1.0};
    Vec3 sum;
    unsigned axes = 7;
    for (const ent_tp* f : operands) {
        // Locations of every operand in the current PCS, so features of different
        // coordinate systems are never mixed.
        double machine[3];
        double inPcs[3];
        PcsToMachine(machine, f->m_location, static_cast<short>(f->m_pcsNumber), true);
        MachineToPcs(inPcs, machine, Pcs().Current(), true);
        const Vec3 p = Vec3::FromArray(inPcs);
        for (std::size_t i = 0; i < 3; ++i) {
            minimum[i] = std::min(minimum[i], p[i]);
            maximum[i] = std::max(maximum[i], p[i]);
        }
        sum += p;
        // Keeps the axes that every operand reports, starting from all three. A circle in XY (3)
        // with a point along X (1) leaves 1, so the result gets code '6'.
        axes &= FeatureAxisSet(*f);
    }
    const double n = static_cast<double>(operands.size());
    const char code = CodeOfAxisSet(axes);
    ent_tp* feature = nullptr;
    g_globalData.Format().SetFromHits(false);
    // The spread is the maximum less the minimum on each axis. For (1, 5, 0) and (4, 2, 0) it is
    // (3, 3, 0), while the mean is (2.5, 3.5, 0).
    if (commandId == cmd::kMathFunctionLast) {
        double spread[3];
        (maximum - minimum).ToArray(spread);
        DistanceFields f;
        f.distance = spread;
        f.planeCode = code;
        f.pcs = Pcs().Current();
        f.creationCode = 's';
        f.format = g_formatFlags;
        feature = Store(store.CreateDistanceFeature(f));
        if (feature)
            feature->m_constructionCode = 115;
    } else {
        // The maximum is the fallback: any command id that is not the first, second or last math
        // function ends up with it.
        Vec3 p = maximum;
        char creation = 'H';
        if (commandId == cmd::kMathFunctionFirst) {
            p = sum / n;
            creation = 'A';
        } else if (commandId == cmd::kMathFunctionFirst + 1) {
            p = minimum;
            creation = 'L';
        }
        double location[3];
        double machine[3];
        p.ToArray(location);
        // The result was worked out in the current PCS, but the record takes both forms: the PCS
        // location and the machine position.
        PcsToMachine(machine, location, Pcs().Current(), true);
        const double up[3] = {0.0, 0.0, 1.0};
        PointFields f;
        f.location = location;
        f.first = machine;
        f.second = machine;
        f.direction = up;
        f.pcs = Pcs().Current();
        f.creationCode = creation;
        f.planeCode = code;
        f.format = g_formatFlags;
        feature = Store(store.CreatePointFeature(f));
    }
    if (feature) {
        // The operand count is stored in the field that a later run reads when it finds no
        // references.
        feature->m_stepParameter = static_cast<std::int32_t>(operands.size());
        // Outside a run the operands are recorded by id, which is how a later run finds them, and
        // each gains a reference. This comes before FeatureStored, so the host is handed a feature
        // with its references in place.
        if (!run) {
            if (!feature->m_attributes)
                feature->m_attributes = new CDataArray;
            for (std::uint32_t id : ids) {
                feature->m_attributes->AddScalar(attr::kReferencedFeature, id);
                if (ent_tp* operand = store.Program()->FindById(id))
                    operand->AddReference();
            }
        }
        m_host.FeatureStored(feature);
    }
    m_run.AdvanceAfterFeature();
}
