// Orient, the Align family and Origin: each takes the last feature (and the one before
// it where needed), writes a new table entry and records the step a run repeats.
#include "geometry/coordsys/pcs_commands.h"

#include "model/creation_code.h"

#include "controls/data_entry.h"
#include "geometry/construct/axis_select.h"
#include "geometry/coordsys/pcs_frames.h"
#include "geometry/coordsys/pcs_host.h"
#include "model/feature_subtypes.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/datum_bonus.h"
#include "model/datum_step.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/tolerance_table.h"
#include "model/unit_scale.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <cmath>
#include <cstring>

namespace {

// Average, maximum, minimum and constructed points stand where they were computed.
bool IsPointStatistic(CreationCode code)
{
    return code == CreationCode::kAverage || code == CreationCode::kConstructed || code == CreationCode::kMaximum ||
           code == CreationCode::kMinimum;
}

// Also shown when features exist but give no usable direction, plane or pivot point, not just when
// none was measured.
constexpr unsigned kNoFeatures = 1242;
constexpr unsigned kNeedCompletePcs = 119;
constexpr unsigned kTooClose = 1440;
// The limit itself is refused, since the tests use <=: points 0.01 apart do not align, points
// 0.011 apart do.
constexpr double kMinAlignDistance = 0.01;  // inches
// A double written by SetStepDouble and read by StepDouble, so it takes bytes 248 to 255 and does
// not reach the pivot word at 264. Recorded steps carry these positions, so moving them would
// break their replay.
constexpr std::size_t kOffsetByte = 248;    // geometry bytes of the offset-align step
constexpr std::size_t kPivotAxisByte = 264;

bool IsOneOf(char c, const char* set)
{
    // strchr also finds the terminating zero of the set, so a code of 0 has to be turned away
    // first or it would match every set.
    return c != 0 && std::strchr(set, c) != nullptr;
}

Vec3 V(const double* a)
{
    return Vec3::FromArray(a);
}

Vec3 ToPcs(Vec3 p, short pcs)
{
    double a[3];
    p.ToArray(a);
    MachineToPcs(a, a, pcs, true);
    return V(a);
}

Vec3 ToMachine(Vec3 p, short pcs)
{
    double a[3];
    p.ToArray(a);
    PcsToMachine(a, a, pcs, true);
    return V(a);
}

// A record's location (its own PCS) in machine coordinates.
Vec3 LocationInMachine(const ent_tp& f)
{
    // The location is stored in the PCS the feature was recorded in, unlike the circle and sphere
    // centres, which are used as machine coordinates as they stand.
    return ToMachine(V(f.m_location), static_cast<short>(f.m_pcsNumber));
}

bool IsVectorPoint(const ent_tp& f)
{
    // Such a point has its own rules throughout: it pairs by '5' instead of its plane code, gives
    // position instead of position2, and gets no tip compensation in EstablishOrigin.
    return f.m_kind == Kind::Point && CreationOf(f) == CreationCode::kVectorPoint;
}

// The point the Align family takes of a point feature, and its code.
Vec3 AlignPointOf(const ent_tp& f)
{
    return IsVectorPoint(f) ? V(f.m_geometry.point.position) : V(f.m_geometry.point.position2);
}

// Zeroes the component of plane letter c ('A' z, 'B' x, 'C' y) in the current PCS.
Vec3 Project(Vec3 p, char letter)
{
    // The component has to be dropped along the current system's axes, so the point goes into the
    // PCS and back. With letter 'A' a point at (3, 4, 5) in the PCS becomes (3, 4, 0), in the
    // plane through the origin. A letter outside 'A' to 'C' drops nothing.
    Vec3 q = ToPcs(p, Pcs().Current());
    if (letter == 'A')
        q.z = 0.0;
    else if (letter == 'B')
        q.x = 0.0;
    else if (letter == 'C')
        q.y = 0.0;
    return ToMachine(q, Pcs().Current());
}

char LetterOfChoice(char choice)
{
    // The chooser's '6' means the plane across x and '9' the one across y; anything else, 0
    // included, falls to 'A', so callers reject 0 before they come here.
    return choice == '6' ? 'B' : choice == '9' ? 'C' : 'A';
}

int NormalOfLetter(char letter)
{
    return letter == 'B' ? 0 : letter == 'C' ? 1 : 2;
}

void SetStepDouble(ent_tp& step, std::size_t offset, double value)
{
    // Copied as bytes, because the offset need not be aligned for a double; the caller keeps
    // offset + 8 within the geometry bytes.
    std::memcpy(step.m_geometry.bytes + offset, &value, sizeof value);
}

double StepDouble(const ent_tp& step, std::size_t offset)
{
    double value = 0.0;
    std::memcpy(&value, step.m_geometry.bytes + offset, sizeof value);
    return value;
}

// The second feature's point and code for the Align family; false for another kind.
bool SecondPointOf(const ent_tp& f, Vec3& b, char& code)
{
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        b = AlignPointOf(f);
        code = IsVectorPoint(f) ? '5' : f.m_planeCode;
        return true;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: b = V(f.m_geometry.circle.centre); break;
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: b = LocationInMachine(f); break;
    case FeatureKind::kSphere: b = V(f.m_geometry.sphere.centre); break;
    case FeatureKind::kIntersect4: b = V(f.m_geometry.slot.point); break;
    case FeatureKind::kLine: case FeatureKind::kPlane: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: return false;
    }
    code = f.GetProjectionPlane();
    return true;
}

// Code an Align pair is matched by: a point's direction code ('5' for a vector point),
// else the projection plane; 0 for kinds that cannot pair.
char PairCode(const ent_tp& f)
{
    // The codes have to equal those AlignmentInputsOf and SecondPointOf hand to
    // ChooseAlignmentPlane, since CanAlign judges the pair by them before the command runs.
    switch (f.KindOf()) {
    case FeatureKind::kPoint: return IsVectorPoint(f) ? '5' : f.m_planeCode;
    case FeatureKind::kCircle:
    case FeatureKind::kSphere:
    case FeatureKind::kThreadLocation:
    case FeatureKind::kIntersect4:
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: return f.GetProjectionPlane();
    case FeatureKind::kLine: case FeatureKind::kPlane: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return 0;
}

} // namespace

// ---- Enabling ----

bool PcsCommands::CanOrient() const
{
    if (!EditAllowed())
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    // Needed only for a point or a sphere, which give a direction together with a second feature;
    // the other accepted kinds have a direction of their own.
    const ent_tp* before = DatumFeature(-2);
    switch (last->KindOf()) {
    case FeatureKind::kPoint:
        return last->IsSpatialFeature() && before && before->IsSpatialFeature();
    case FeatureKind::kLine: return last->IsSpatialFeature();
    case FeatureKind::kPlane:
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: return true;
    case FeatureKind::kSphere: return before && before->IsSpatialFeature();
    case FeatureKind::kCircle: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kIntersect4: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

bool PcsCommands::CanAlign() const
{
    if (!EditAllowed())
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    switch (last->KindOf()) {
    case FeatureKind::kLine:
    case FeatureKind::kPlane:
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: return true;
    case FeatureKind::kPoint:
    case FeatureKind::kCircle:
    case FeatureKind::kSphere:
    case FeatureKind::kThreadLocation:
    case FeatureKind::kIntersect4: break;
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: return false;
    }
    const ent_tp* before = DatumFeature(-2);
    if (!before)
        return false;
    const char c1 = PairCode(*last);
    const char c2 = PairCode(*before);
    if (c2 == 0)
        return false;
    switch (c1) {
    // A vector point can be laid into the plane of its partner, so it pairs with 'A', 'B' or 'C'
    // as well as with another '5'.
    case '5': return IsOneOf(c2, "5ABC");
    // Two lettered features must share the plane: 'A' with 'A' or '5' passes, 'A' with 'B' does
    // not.
    case 'A':
    case 'B':
    case 'C': return c2 == '5' || c2 == c1;
    default: break;
    }
    // Digit codes pair only with themselves, so '6' with '4' fails although both go with x.
    if (!IsOneOf(c1, "124689") || c2 != c1)
        return false;
    // A point pair probed along the primary axis gives no line in the plane across it.
    switch (AxisOfStateWord(Pcs().CurrentEntry().m_primaryAxis)) {
    case 0: return !IsOneOf(c1, "64");
    case 1: return !IsOneOf(c1, "91");
    // With z as primary axis a pair coded '8' or '2' is refused, while '6', '4', '9' and '1' pass.
    // ChooseAlignmentPlane keeps the same table in its along array; change both together.
    case 2: return !IsOneOf(c1, "82");
    default: return false;
    }
}

bool PcsCommands::CanPivotAlign() const
{
    // Serial 0 means no part system has been made, and an entry serial of -1 that the current one
    // is not established; a pivot turns a finished system, so both refuse.
    if (!EditAllowed() || Pcs().Serial() == 0 || Pcs().CurrentEntry().m_serial == -1)
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    switch (last->KindOf()) {
    case FeatureKind::kLine:
    case FeatureKind::kPlane: return false;
    case FeatureKind::kCircle: return IsOneOf(last->m_planeCode, "246ABC");
    case FeatureKind::kPoint: return !IsOneOf(last->m_planeCode, "124689");
    // Kinds let through here are tested again by AlignmentInputsOf, which turns down those without
    // a point, such as an angle or a distance.
    case FeatureKind::kCylinder: case FeatureKind::kCone: case FeatureKind::kSphere: case FeatureKind::kAngle:
    case FeatureKind::kDistance: case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return true;
}

bool PcsCommands::CanSetOrigin() const
{
    if (!EditAllowed())
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    bool x = false, y = false, z = false;
    // One fixed component is enough, since EstablishOrigin moves only the chosen components and
    // leaves the others.
    last->GetFixedAxes(x, y, z);
    return x || y || z;
}

// ---- The common frame ----

ent_tp* PcsCommands::DatumFeature(int nth) const
{
    const std::size_t back = nth == -2 ? 2 : 1;
    if (Prompting()) {
        const std::vector<ent_tp*> selected = m_host.GetSelectedFeatures();
        // A selection replaces the program order entirely. With features P and Q selected in that
        // order, -1 gives Q and -2 gives P; with Q alone, -2 gives null instead of reaching for an
        // unselected feature.
        if (!selected.empty())
            return back <= selected.size() ? selected[selected.size() - back] : nullptr;
    } else if (const ent_tp* stored = StoredStep(); stored && m_store.Program()) {
        // Same order as RecordDatumFeatures writes: ids[0] the last feature, ids[1] the one before
        // it, 0 for none.
        std::uint32_t ids[2] = {};
        GetDatumIds(*stored, ids);
        // A library entry's ids name features of another program: those take the last ones.
        if (ids[0] != 0 && m_store.Program()->FindById(ids[0]))
            return ids[back - 1] != 0 ? m_store.Program()->FindById(ids[back - 1]) : nullptr;
    }
    return m_store.GetNthFeature(static_cast<short>(nth), true);
}

void PcsCommands::RecordDatumFeatures(ent_tp& step, const ent_tp* first, const ent_tp* second)
{
    // Named even when they are the program's last features: a feature inserted or moved
    // between them and the step later must not become the datum.
    const std::uint32_t ids[2] = {first ? first->GetId() : 0u, second ? second->GetId() : 0u};
    SetDatumIds(step, ids);
}

ent_tp* PcsCommands::BeginDatum(unsigned commandId, unsigned keep1, unsigned keep2, unsigned keep3, int& entry)
{
    entry = -1;
    const int current = m_measured.Command();
    // Callers pass 0 for unused keep values, so the test for a nonzero current command stops 0
    // from matching them. While a macro step is running its id stays the current command, which is
    // how the caller later knows what to post.
    const bool macro = current != 0 && (static_cast<unsigned>(current) == keep1 ||
                                        static_cast<unsigned>(current) == keep2 || static_cast<unsigned>(current) == keep3);
    if (!macro)
        m_measured.SetCommand(static_cast<int>(commandId));
    // A replay repeats what the program holds; only the operator can repeat by mistake,
    // and not with a selection, which names the feature taken (Origin on one feature, then
    // on another).
    if (Prompting() && m_host.GetPreviousCommand() == m_measured.Command() && m_host.GetSelectedFeatures().empty()) {
        Refuse(1306);
        return nullptr;
    }
    ent_tp* last = DatumFeature(-1);
    if (!last) {
        Refuse(kNoFeatures);
        return nullptr;
    }
    if (Pcs().Max() >= kMaxPcsNumber) {
        entry = ReserveCopy();  // shows why nothing is made
        return nullptr;
    }
    // The entry is reserved from here on without a copy of the current system; OnPcsAlign and
    // EstablishOrigin copy it themselves, while OrientRows is given the current entry as its
    // source.
    entry = m_document.EditPcs().RaiseMax();
    return last;
}

void PcsCommands::FinishDatum(unsigned macro, unsigned fromMacro, unsigned postMacro)
{
    m_host.RedrawAndZoom();
    // The caller passes the command it read after BeginDatum. The next macro step is posted only
    // when that equals fromMacro, so the same command from the menu posts nothing.
    if (macro == fromMacro && postMacro != 0)
        m_window.PostCommand(postMacro);
    m_measured.SetCommand(0);
}

// ---- Orient ----

void PcsCommands::OnPcsOrient()
{
    int n = -1;
    ent_tp* last = BeginDatum(cmd::kOrient, 506, 0, 0, n);
    if (!last)
        return;
    // Has to be read after BeginDatum, which has replaced the command with kOrient unless a macro
    // step is running.
    const unsigned macro = static_cast<unsigned>(m_measured.Command());
    char axisCode = 0;
    ent_tp* before = DatumFeature(-2);
    Vec3 a{};
    Vec3 b{};
    int count = 1;
    bool usable = true;
    if (last->m_kind == Kind::Point && last->GetPointAxisCode(axisCode)) {
        usable = false;
    } else {
        switch (last->KindOf()) {
        case FeatureKind::kPoint:
        case FeatureKind::kSphere: {
            usable = (last->m_kind == Kind::Sphere || last->IsSpatialFeature()) && before && before->IsSpatialFeature();
            if (!usable)
                break;
            a = last->m_kind == Kind::Point ? V(last->m_geometry.point.position) : V(last->m_geometry.sphere.centre);
            double ref[3] = {};
            before->GetMachineReferencePoint(ref, Pcs().Current());
            // The direction b - a runs from the last feature to the one before it, so the order of
            // measuring decides the sign of the vector handed to OrientRows.
            b = V(ref);
            count = 2;
            break;
        }
        case FeatureKind::kLine:
            usable = last->IsSpatialFeature();
            a = V(last->m_geometry.line.start);
            b = V(last->m_geometry.line.end);
            break;
        // b stays zero, so b - a is the reversed normal: a normal of (0, 0, 1) hands OrientRows
        // (0, 0, -1).
        case FeatureKind::kPlane: a = V(last->m_geometry.plane.normal); break;
        case FeatureKind::kCylinder:
        case FeatureKind::kCone:
            a = V(last->m_geometry.cylinder.axisPoint1);
            b = V(last->m_geometry.cylinder.axisPoint2);
            break;
        case FeatureKind::kCircle: case FeatureKind::kAngle: case FeatureKind::kDistance:
        case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation:
        case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
        case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
        case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
        case FeatureKind::kNone: usable = false; break;
        }
    }
    if (!usable) {
        Release(kNoFeatures);
        m_measured.SetCommand(0);
        return;
    }
    // Both copies describe the state with the entry already reserved, so the undo below still
    // needs Release to give it back.
    const PcsNumbers numbersBefore = Pcs().Numbers();
    const view_tp previous = Pcs().Entry(n);
    const int k = OrientRows(m_document.EditPcs().Build(n), m_document.Pcs().CurrentEntry(), b - a);
    if (k < 0) {
        Release(kNoFeatures);
        m_measured.SetCommand(0);
        return;
    }
    g_globalData.Format().SetPcsPending(true);
    m_document.EditPcs().Use(n);
    ent_tp* step = AddShownStep(RecordingCode(StepId::kPcsAxisOriented), k);
    if (!step) {
        m_document.EditPcs().Build(n) = previous;
        m_document.EditPcs().RestoreNumbers(numbersBefore);
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
    // 2 only when the feature before was used; the second datum id and the extra reference follow
    // the same count, so a feature that was not used is not tied to the step.
    step->m_stepParameter = count;
    RecordDatumFeatures(*step, last, count == 2 ? before : nullptr);
    last->AddReference();
    if (count == 2)
        before->AddReference();
    FinishDatum(macro, 506, 507);
}

// ---- Align, Offset Align, Pivot Align ----

bool PcsCommands::AskAxis(char& choice, unsigned captionX, unsigned captionY, unsigned captionZ, unsigned prompt)
{
    // A replay answers from the stored step; 0 there means no choice was recorded and refuses the
    // command instead of opening a dialog.
    if (!Prompting()) {
        choice = StoredChoice();
        return choice != 0;
    }
    CAxisSelect dialog(m_dialogs.GetMainWindow());
    dialog.m_captionX = LoadResString(captionX);
    dialog.m_captionY = LoadResString(captionY);
    dialog.m_captionZ = LoadResString(captionZ);
    dialog.m_prompt = LoadResString(prompt);
    dialog.DoModal();
    // The result code alone decides, not what DoModal returns: 0 means nothing was chosen.
    choice = static_cast<char>(dialog.m_resultCode);
    return choice != 0;
}

bool PcsCommands::AskBasePlane(char& choice)
{
    return AskAxis(choice, 1266, 1265, 1264, 137);
}

bool PcsCommands::AskPivotAxis(char& choice)
{
    return AskAxis(choice, 1039, 1040, 1041, 1654);
}

/// An alignment in the making: what the last feature gives (two points, machine coordinates,
/// and their plane codes), what the operator or the replayed step chose, and the plane the
/// alignment is made in.
struct AlignmentPlan {
    bool pivot = false;          ///< Pivot Align
    bool offsetAlign = false;    ///< Offset Align
    ent_tp* before = nullptr;    ///< the feature before the last one, or null
    Vec3 a{};
    Vec3 b{};
    // Plane codes of a and b as the stages compare them: 'A', 'B' and 'C' are the planes across z,
    // x and y; '6' and '4' go with x, '9' and '1' with y, '8' and '2' with z; '5' is a vector
    // point, which names no plane.
    char c1 = 0;
    char c2 = 0;
    bool secondNeeded = false;   ///< b comes from the feature before
    bool askBase = false;        ///< the operator names the base plane
    bool pivotTarget = false;    ///< the feature gives a point to pivot on
    int count = 1;               ///< features the alignment takes
    char choice = 0;             ///< the axis or base plane chosen, recorded in the step
    int pivotAxis = -1;
    char plane = 0;              ///< the plane the alignment is made in
    bool projected = false;      ///< both points were laid into that plane
    bool usable = true;          ///< the plane codes make an alignment at all
    double offset = 0.0;         ///< Offset Align's offset, inches
    unsigned refusal = 0;        ///< why the plan was given up; 0 shows nothing
    bool hitsLetGo = false;      ///< the operator cancelled the offset: the hits go too
    bool spatialApproach = false; ///< the plane cut was taken: the approach goes back to 3-D
};

namespace {

/// A plane aligns along the line where it cuts the current system's base plane (the plane
/// normal to the primary axis): A and B on that line, both in the base plane; false when the
/// plane lies parallel to the base plane or no primary axis is known.
bool PlaneCutInputs(const ent_tp& last, const view_tp& current, AlignmentPlan& in)
{
    const int axis = AxisOfStateWord(current.m_primaryAxis);
    if (axis < 0)
        return false;
    const char letter = axis == 0 ? 'B' : axis == 1 ? 'C' : 'A';
    Vec3 axisDir{};
    Vec3 origin{};
    if (Pcs().Current() == 0) {
        axisDir[static_cast<std::size_t>(axis)] = 1.0;
    } else {
        axisDir = V(current.m_axes[axis]);
        origin = V(current.m_origin);
    }
    const Vec3 normal = Unit(V(last.m_geometry.plane.normal));
    double nArr[3];
    double aArr[3];
    normal.ToArray(nArr);
    axisDir.ToArray(aArr);
    // A parallel normal would make the cross products vanish and the division below a division by
    // zero.
    if (VecIsParallel(nArr, aArr, 3))
        return false;
    // A and B on the line where the measured plane cuts the base plane.
    const Vec3 w = Cross(normal, Cross(normal, axisDir));
    const Vec3 p0 = V(last.m_geometry.plane.point);
    // w lies in the measured plane, square to the cut, and t is how far to go along it from p0 to
    // the base plane. With normal (1, 0, 0), axis z, p0 (5, 2, 7) and a zero origin, w is (0, 0,
    // -1), t is -7 / -1 = 7 and a becomes (5, 2, 0).
    const double t = Dot(origin - p0, axisDir) / Dot(w, axisDir);
    in.a = p0 + t * w;
    // b lies one cross product along the cut, here (5, 2, 0) + (0, -1, 0) = (5, 1, 0). For a unit
    // axis that length is the sine of the angle between normal and axis, so the 0.01 limit in
    // PlanAlignment also refuses planes within about 0.57 degrees of the base plane.
    in.b = in.a + Cross(normal, axisDir);
    in.c1 = in.c2 = letter;
    g_globalData.Format().SetFromHits(false);
    in.spatialApproach = true;
    return true;
}

/// The inputs of an alignment on the last feature (plan.before: the feature before it, for a
/// cylinder or cone pair); false when its kind aligns nothing.
bool AlignmentInputsOf(const ent_tp& last, const view_tp& current, AlignmentPlan& in)
{
    const bool pivot = in.pivot;
    const ent_tp* before = in.before;
    switch (last.KindOf()) {
    case FeatureKind::kPoint:
        in.a = AlignPointOf(last);
        in.c1 = IsVectorPoint(last) ? '5' : last.m_planeCode;
        // A point aligns together with the feature before it or, for Pivot Align, with the current
        // origin; AimPivot clears secondNeeded in that case.
        in.secondNeeded = in.pivotTarget = true;
        break;
    case FeatureKind::kLine:
        in.a = V(last.m_geometry.line.start);
        in.b = V(last.m_geometry.line.end);
        in.c1 = in.c2 = last.GetProjectionPlane();
        break;
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation:
        in.a = V(last.m_geometry.circle.centre);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = in.pivotTarget = true;
        break;
    case FeatureKind::kIntersect4:
        in.a = V(last.m_geometry.slot.point);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = in.pivotTarget = true;
        break;
    case FeatureKind::kSphere:
        in.a = V(last.m_geometry.sphere.centre);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = true;
        in.pivotTarget = pivot;
        break;
    case FeatureKind::kPlane:
        if (!PlaneCutInputs(last, current, in))
            return false;
        break;
    case FeatureKind::kCylinder:
    case FeatureKind::kCone:
        in.a = V(last.m_geometry.cylinder.axisPoint1);
        in.b = V(last.m_geometry.cylinder.axisPoint2);
        in.c1 = last.GetProjectionPlane();
        // Three uses of an axis feature, tried in this order: Pivot Align takes its location; a
        // cylinder or cone before it with the same projection plane makes a pair of locations;
        // otherwise its own axis aligns, laid into a plane the operator names.
        if (pivot) {
            in.pivotTarget = true;
            in.a = LocationInMachine(last);
        } else if (before && (before->m_kind == Kind::Cylinder || before->m_kind == Kind::Cone) &&
                   before->GetProjectionPlane() == in.c1) {
            in.a = LocationInMachine(last);
            in.secondNeeded = true;
        } else {
            in.c2 = in.c1;
            in.askBase = true;
        }
        break;
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        return false;
    }
    return true;
}

bool GiveUp(AlignmentPlan& plan, unsigned message)
{
    // Returns false so that a stage can give the reason and leave in one statement; 0 ends without
    // a message.
    plan.refusal = message;
    return false;
}

/// B from the feature before the last one; false (refused) without one or when it gives none.
bool TakeSecondPoint(AlignmentPlan& plan)
{
    if (!plan.before)
        return GiveUp(plan, kNoFeatures);
    plan.count = 2;
    if (!SecondPointOf(*plan.before, plan.b, plan.c2))
        return GiveUp(plan, kTooClose);
    return true;
}

/// Pivot Align's step: the axis chosen and turned about, and the feature pivoted on.
void RecordPivot(ent_tp& step, const AlignmentPlan& plan, std::uint32_t featureId)
{
    step.m_directionCode = plan.choice;
    step.m_stepParameter = plan.pivotAxis;
    std::int32_t word = plan.pivotAxis;
    std::memcpy(step.m_geometry.bytes + kPivotAxisByte, &word, sizeof word);
    step.m_geometry.step.value = static_cast<std::int16_t>(featureId & 0xFFFF);
}

} // namespace

bool PcsCommands::RefuseAlignment(unsigned message)
{
    Release(message);
    m_measured.SetCommand(0);
    return true;
}

bool PcsCommands::OnPcsAlign(unsigned id)
{
    AlignmentPlan plan;
    plan.pivot = id == cmd::kPivotAlign;
    plan.offsetAlign = id == cmd::kOffsetAlign;
    m_measured.SetHitsToGo(-1);
    // Tested before BeginDatum, while no entry is reserved, so Refuse is enough and nothing has to
    // be released.
    if (plan.pivot && !Pcs().CurrentEntry().IsComplete()) {
        Refuse(kNeedCompletePcs);
        return true;
    }
    int n = -1;
    // All three commands begin under the Align id, so the repeat check in BeginDatum compares the
    // previous command with kAlign for each of them. In the macro step 510 that id stays instead.
    ent_tp* last = BeginDatum(cmd::kAlign, 510, 0, 0, n);
    if (!last)
        return true;
    const unsigned macro = static_cast<unsigned>(m_measured.Command());
    // AlignRows turns a copy, so the current system stays as it is until MakeAlignment selects the
    // new entry.
    m_document.EditPcs().Build(n) = m_document.Pcs().CurrentEntry();
    const view_tp& current = Pcs().CurrentEntry();
    plan.before = DatumFeature(-2);
    const bool inputs = AlignmentInputsOf(*last, current, plan);
    if (plan.spatialApproach)
        m_measured.Measuring().SetApproach(ApproachCode::Spatial);
    if (!inputs)
        return RefuseAlignment(kNoFeatures);
    if (!PlanAlignment(plan, current)) {
        if (plan.hitsLetGo)
            m_measured.ClearHits();
        return RefuseAlignment(plan.refusal);
    }
    if (!MakeAlignment(n, *last, plan))
        return RefuseAlignment(plan.refusal);
    m_host.RedrawAndZoom();
    last->AddReference();
    if (plan.count == 2 && plan.before)
        plan.before->AddReference();
    if (macro == 510)
        m_window.PostCommand(cmd::kQuickPcsLast);
    m_measured.SetCommand(0);
    return true;
}

bool PcsCommands::PlanAlignment(AlignmentPlan& plan, const view_tp& current)
{
    // The stages run in a fixed order: points first, then the plane, which needs both codes, then
    // the offset, which needs the plane, and the distance last, on the points as finally placed.
    if (plan.pivot) {
        if (!AimPivot(plan, current))
            return false;
    } else if (plan.askBase) {
        plan.secondNeeded = false;
        if (!AskBasePlane(plan.choice))
            return GiveUp(plan, 0);
        // Both axis points go into the chosen plane. An axis square to that plane collapses to one
        // point there and is refused by the distance test.
        plan.c1 = plan.c2 = LetterOfChoice(plan.choice);
        plan.a = Project(plan.a, plan.c1);
        plan.b = Project(plan.b, plan.c1);
    }
    if (plan.secondNeeded && !TakeSecondPoint(plan))
        return false;
    if (!ChooseAlignmentPlane(plan, current))
        return false;
    if (plan.offsetAlign && !TakeAlignmentOffset(plan))
        return false;
    // Reports unusable plane codes as well, which ChooseAlignmentPlane marks without refusing; for
    // Offset Align those have ended in TakeAlignmentOffset already.
    if (!plan.usable || Distance(plan.a, plan.b) <= kMinAlignDistance)
        return GiveUp(plan, kTooClose);
    return true;
}

bool PcsCommands::AimPivot(AlignmentPlan& plan, const view_tp& current)
{
    if (!plan.pivotTarget)
        return GiveUp(plan, kNoFeatures);
    // The second point is the current origin, so the direction given to AlignRows runs from the
    // feature to the origin.
    plan.b = V(current.m_origin);
    Vec3 local = ToPcs(plan.a, Pcs().Current());
    const char c1 = plan.c1;
    // The code names the axis square to the plane: '2' and 'A' give z, '4' and 'C' y, '6' and 'B'
    // x; for '5', '9' and 'D' the operator or the stored step names it.
    if (IsOneOf(c1, "2A")) {
        plan.pivotAxis = 2;
    } else if (IsOneOf(c1, "4C")) {
        plan.pivotAxis = 1;
    } else if (IsOneOf(c1, "6B")) {
        plan.pivotAxis = 0;
    } else if (IsOneOf(c1, "59D")) {
        if (!AskPivotAxis(plan.choice))
            return GiveUp(plan, 0);
        plan.pivotAxis = plan.choice == '6' ? 0 : plan.choice == '9' ? 1 : 2;
        // The chosen plane's letter replaces the old code, or ChooseAlignmentPlane would judge the
        // pair by that code and, for '5' or 'D', ask for a plane a second time.
        plan.c1 = plan.pivotAxis == 0 ? 'B' : plan.pivotAxis == 1 ? 'C' : 'A';
    } else {
        return GiveUp(plan, kNoFeatures);
    }
    // Drops the height along the pivot axis: about z, (3, 4, 5) in the PCS becomes (3, 4, 0), so
    // the turn stays in the plane across that axis. A feature on the axis itself then meets the
    // origin and is refused as too close.
    local[static_cast<std::size_t>(plan.pivotAxis)] = 0.0;
    plan.a = ToMachine(local, Pcs().Current());
    plan.c2 = plan.c1;
    plan.secondNeeded = false;
    return true;
}

// The plane the alignment is made in, by the two features' plane codes.
bool PcsCommands::ChooseAlignmentPlane(AlignmentPlan& plan, const view_tp& current)
{
    const char c1 = plan.c1;
    const char c2 = plan.c2;
    if (IsOneOf(c1, "124689")) {
        const int primary = AxisOfStateWord(current.m_primaryAxis);
        const char* along[] = {"64", "91", "82"};
        // along lists the two digits of each axis: with z primary, '8' and '2' are refused, while
        // a pair of '6' is laid into plane 'A'. projected stays false on this path, so Offset
        // Align turns such a pair down.
        if (c2 != c1 || primary < 0 || IsOneOf(c1, along[primary])) {
            plan.usable = false;
        } else {
            plan.plane = primary == 0 ? 'B' : primary == 1 ? 'C' : 'A';
            plan.a = Project(plan.a, plan.plane);
            plan.b = Project(plan.b, plan.plane);
        }
    } else if (IsOneOf(c1, "5D")) {
        if (IsOneOf(c2, "5D")) {
            // Neither point names a plane, so the operator or the stored step has to.
            if (!AskBasePlane(plan.choice))
                return GiveUp(plan, 0);
            plan.plane = LetterOfChoice(plan.choice);
            plan.a = Project(plan.a, plan.plane);
            plan.b = Project(plan.b, plan.plane);
            plan.projected = true;
        } else if (IsOneOf(c2, "ABC")) {
            // b came with this plane's letter and is used where it stands; only the free point is
            // laid into the plane.
            plan.plane = c2;
            plan.a = Project(plan.a, plan.plane);
            plan.projected = true;
        } else {
            plan.usable = false;
        }
    } else if (IsOneOf(c1, "ABC")) {
        if (c2 == '5') {
            plan.plane = c1;
            plan.b = Project(plan.b, plan.plane);
            plan.projected = true;
        } else if (c2 == c1) {
            plan.plane = c1;
            plan.projected = true;
        } else {
            plan.usable = false;
        }
    } else {
        // IR and OR points name no plane to align in.
        return GiveUp(plan, kNoFeatures);
    }
    return true;
}

// Offset Align: A moves to the point from which the line to B passes at the offset from B.
bool PcsCommands::TakeAlignmentOffset(AlignmentPlan& plan)
{
    // Checked before the entry dialog opens, so the operator is not asked for an offset on points
    // that cannot align.
    if (!plan.projected || !plan.usable)
        return GiveUp(plan, kNoFeatures);
    if (Distance(plan.a, plan.b) <= kMinAlignDistance)
        return GiveUp(plan, kTooClose);
    if (Prompting()) {
        CDataEntry entry(m_dialogs.GetMainWindow());
        entry.Setup(-32767.0, 0.0, 32767.0, g_globalData.Display().Precision(), 10116, 153, false);
        if (entry.DoModal() != IDOK) {
            plan.hitsLetGo = true;
            return GiveUp(plan, 0);
        }
        // Turns the typed value into inches, the unit of the plan and the step: with a scale of
        // 25.4, 50.8 typed becomes 2.0.
        plan.offset = entry.m_value / UnitScale(nullptr);
    } else {
        const ent_tp* stored = StoredStep();
        plan.offset = stored ? StepDouble(*stored, kOffsetByte) : 0.0;
        plan.choice = StoredChoice();
    }
    Vec3 point{};
    if (!ComputeOffsetAlignPoint(plan.a, plan.b, plan.offset, plan.plane, Pcs().Current(), point))
        return GiveUp(plan, kTooClose);
    plan.a = point;
    return true;
}

// Turns the reserved entry n, records the steps and, once the entry is complete,
// establishes it; false (the table, the numbers and the serial as they were) when the
// rows cannot be made or a step is refused.
bool PcsCommands::MakeAlignment(int n, ent_tp& last, AlignmentPlan& plan)
{
    const int m = NormalOfLetter(plan.plane);
    // Both copies are taken before AlignRows writes the entry and before Select moves the numbers,
    // which is what undo has to bring back.
    const PcsNumbers before = Pcs().Numbers();
    const view_tp copied = Pcs().Entry(n);
    // The index m follows the plane letter: 'B' 0, 'C' 1, 'A' 2. Nothing is selected yet, so a
    // failure needs no undo; the caller releases the entry.
    if (AlignRows(m_document.EditPcs().Build(n), m_document.Pcs().CurrentEntry(), plan.b - plan.a, m) < 0)
        return GiveUp(plan, kTooClose);
    g_globalData.Format().SetPcsPending(true);
    m_document.EditPcs().Select(n);
    auto undo = [&] {
        m_document.EditPcs().Build(n) = copied;
        m_document.EditPcs().RestoreNumbers(before);
        return GiveUp(plan, 0);
    };
    if (!plan.pivot && !RecordAlignmentStep(last, plan, m))
        return undo();
    view_tp& made = m_document.EditPcs().Build(n);
    if (made.IsComplete()) {
        MakeEstablished(n);
        ent_tp* done = plan.pivot ? AddShownStep(cmd::kPivotAlign, plan.pivotAxis)
                                  : AddShownStep(RecordingCode(StepId::kPcsComplete), n);
        // For a pivot this is the only step, so without it everything is undone, the serial from
        // MakeEstablished included. For the other two the alignment step already stands and the
        // system is kept.
        if (!done && plan.pivot)
            return undo();
        if (done && plan.pivot)
            RecordPivot(*done, plan, last.GetId());
    } else if (made.m_axisFlags[0] && made.m_axisFlags[1] && made.m_axisFlags[2]) {
        // All three axes are fixed but the system is not complete; it is used without getting a
        // serial.
        m_document.EditPcs().UseUnestablished(n);
    }
    return true;
}

// Align's or Offset Align's step, with the features it took; false when refused.
bool PcsCommands::RecordAlignmentStep(const ent_tp& last, const AlignmentPlan& plan, int normal)
{
    ent_tp* step = plan.offsetAlign ? AddShownStep(cmd::kOffsetAlign, plan.offset)
                                    : AddShownStep(RecordingCode(StepId::kPcsAligned), normal);
    if (!step)
        return false;
    step->m_directionCode = plan.choice;
    step->m_stepParameter = plan.count;
    RecordDatumFeatures(*step, &last, plan.count == 2 ? plan.before : nullptr);
    // Stored as a full double besides the step value; TakeAlignmentOffset reads the offset from
    // here on a replay.
    if (plan.offsetAlign)
        SetStepDouble(*step, kOffsetByte, plan.offset);
    return true;
}

// ---- Origin ----

void PcsCommands::EstablishOrigin(int mask)
{
    m_measured.SetHitsToGo(-1);
    int n = -1;
    ent_tp* last = BeginDatum(cmd::kOrigin, 507, 512, 513, n);
    if (!last)
        return;
    const unsigned macro = static_cast<unsigned>(m_measured.Command());
    // The conversions below use entry n, so it needs the current axes and origin before any of
    // them runs.
    m_document.EditPcs().Build(n) = m_document.Pcs().CurrentEntry();
    const short entry = static_cast<short>(n);
    double w[3] = {};
    last->GetMachineReferencePoint(w, entry);
    if (last->m_kind == Kind::Plane) {
        double normal[3];
        MachineToPcsVector(normal, last->m_geometry.plane.normal, entry);
        // The axis closest to the plane's normal is the one the plane is read on. A normal of
        // (0.1, 0.2, 0.97) in the PCS gives k = 2, so the reference point is (0, 0, value), which
        // then goes back into machine coordinates.
        const short k = VecMaxAbsIndex(normal, 3);
        double local[3] = {0.0, 0.0, 0.0};
        local[k] = last->GetValueInPcs(entry, false, false, k);
        PcsToMachine(w, local, entry, true);
    }
    bool x = false, y = false, z = false;
    last->GetFixedAxes(x, y, z);
    switch (last->KindOf()) {
    case FeatureKind::kPoint:
        // Vector points keep the reference point from above; other points start from position2 and
        // may need the tip radius taken into account. Radial points pass their subtype for that,
        // others 0.
        if (!IsVectorPoint(*last)) {
            VecCopy(w, last->m_geometry.point.position2, 3);
            const bool innerOuter = subtype::IsRadialPoint(last->m_subtype);
            if (innerOuter && CreationOf(*last) != CreationCode::kConstructed)
                g_stylusDb.CompensateTipRadius(w, Pcs().Current(), last->m_probeNumber, last->m_planeCode, last->m_subtype);
            else if (!innerOuter && !IsPointStatistic(CreationOf(*last)) && last->m_constructionCode != 'B' &&
                     last->m_constructionCode != 'W')
                g_stylusDb.CompensateTipRadius(w, Pcs().Current(), last->m_probeNumber, last->m_planeCode, 0);
        }
        break;
    case FeatureKind::kLine: {
        double p1[3];
        double p2[3];
        MachineToPcs(p1, last->m_geometry.line.start, Pcs().Current(), true);
        MachineToPcs(p2, last->m_geometry.line.end, Pcs().Current(), true);
        double intercept[3] = {0.0, 0.0, 0.0};
        double zero[3] = {};
        double nearAxis[3] = {};
        LineAxisIntercept(p1, p2, intercept, last->m_planeCode, zero, nearAxis);
        if (CreationOf(*last) == CreationCode::kPcsOrigin)
            VecCopy(w, intercept, 3);
        else
            PcsToMachine(w, intercept, Pcs().Current(), true);
        break;
    }
    case FeatureKind::kIntersect4:
        if (CreationOf(*last) == CreationCode::kIntersect4)
            VecCopy(w, last->m_geometry.slot.point, 3);
        break;
    case FeatureKind::kCircle: case FeatureKind::kPlane: case FeatureKind::kCylinder: case FeatureKind::kCone:
    case FeatureKind::kSphere: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone: break;
    }

    const int possible = int(x) + int(y) + int(z);
    // A single fixed component is taken without a question, and a mask does not change it.
    if (possible == 1) {
        // The only component the feature fixes.
    } else if (mask != 0) {
        // The bits are X 1, Y 2 and Z 4, so a mask of 5 takes X and Z. The mask replaces the
        // components found above, which lets a replay repeat the operator's answers.
        x = (mask & 1) != 0;
        y = (mask & 2) != 0;
        z = (mask & 4) != 0;
    } else if (possible > 1) {
        if (x && AfxMessageBox(1162, MB_YESNO | MB_ICONQUESTION) != IDYES)
            x = false;
        if (y && AfxMessageBox(1163, MB_YESNO | MB_ICONQUESTION) != IDYES)
            y = false;
        if (z && AfxMessageBox(1164, MB_YESNO | MB_ICONQUESTION) != IDYES)
            z = false;
    }
    // The same bits as the mask parameter, so the recorded value can serve as the mask of a
    // replay: X and Z give 1 | 4 = 5.
    const int stepMask = (x ? 1 : 0) | (y ? 2 : 0) | (z ? 4 : 0);
    if (stepMask == 0) {
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
    view_tp& made = m_document.EditPcs().Build(n);
    const view_tp copied = made;
    const bool chosen[3] = {x, y, z};
    double o[3];
    double target[3];
    // Origin and reference point are expressed along the entry's axes, because the chosen
    // components belong to those axes and not to the machine's.
    MatVecMul(o, &made.m_axes[0][0], made.m_origin, 3, 3);
    MatVecMul(target, &made.m_axes[0][0], w, 3, 3);
    for (int i = 0; i < 3; ++i) {
        if (!chosen[i])
            continue;
        // Flags set earlier came along with the copied system, so X, Y and Z may be fixed by
        // separate Origin commands until the entry is complete.
        made.m_originFlags[i] = 1;
        o[i] = target[i];
    }
    // The transpose turns the coordinates back, which relies on orthonormal rows. Take axes x (0,
    // 1, 0), y (-1, 0, 0), z (0, 0, 1), origin (1, 2, 3) and w (10, 20, 30): o is (2, -1, 3) and
    // target (20, -10, 30). Choosing X gives (20, -1, 3), which is (1, 20, 3) in the machine.
    MatTransVecMul(made.m_origin, o, &made.m_axes[0][0], 3, 3);
    const PcsNumbers before = Pcs().Numbers();
    m_document.EditPcs().Select(n);
    SetCircleDatumShift(*last, x, y, z);
    ent_tp* step = AddShownStep(RecordingCode(StepId::kPcsOriginX), stepMask);
    if (!step) {
        made = copied;
        m_document.EditPcs().RestoreNumbers(before);
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
    RecordDatumFeatures(*step, last, nullptr);
    last->AddReference();
    if (made.IsComplete()) {
        MakeEstablished(n);
        AddShownStep(RecordingCode(StepId::kPcsComplete), n);
    }
    FinishDatum(macro, 507, 508);
    // FinishDatum posts for 507 only; 513 has its own follow-up. The local macro is needed because
    // FinishDatum has set the current command to 0.
    if (macro == 513)
        m_window.PostCommand(cmd::kQuickPcsPoint3);
}

// The bonus goes into the entry that is current at the call, so EstablishOrigin has to select its
// new entry first. The result is dropped, because having nothing to record is no failure.
void PcsCommands::SetCircleDatumShift(const ent_tp& feature, bool x, bool y, bool z)
{
    // Nothing is recorded for another kind, a circle without a size tolerance or a size
    // outside its limits.
    (void)RecordDatumBonus(m_document.EditPcs().Build(m_document.Pcs().Current()), feature, x, y, z);
}
