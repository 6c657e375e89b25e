// Orient, the Align family and Origin: each takes the last feature (and the one before
// it where needed), writes a new table entry and records the step a run repeats.
#include "geometry/coordsys/pcs_commands.h"

#include "model/creation_code.h"

#include "controls/data_entry.h"
#include "geometry/construct/axis_select.h"
#include "geometry/coordsys/pcs_frames.h"
#include "geometry/coordsys/pcs_host.h"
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

constexpr unsigned kNoFeatures = 1242;
constexpr unsigned kNeedCompletePcs = 119;
constexpr unsigned kTooClose = 1440;
constexpr double kMinAlignDistance = 0.01;  // inches
constexpr std::size_t kOffsetByte = 248;    // geometry bytes of the offset-align step
constexpr std::size_t kPivotAxisByte = 264;

bool IsOneOf(char c, const char* set)
{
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
    return ToMachine(V(f.m_location), static_cast<short>(f.m_pcsNumber));
}

bool IsVectorPoint(const ent_tp& f)
{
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
    Vec3 q = ToPcs(p, g_currentPcs);
    if (letter == 'A')
        q.z = 0.0;
    else if (letter == 'B')
        q.x = 0.0;
    else if (letter == 'C')
        q.y = 0.0;
    return ToMachine(q, g_currentPcs);
}

char LetterOfChoice(char choice)
{
    return choice == '6' ? 'B' : choice == '9' ? 'C' : 'A';
}

int NormalOfLetter(char letter)
{
    return letter == 'B' ? 0 : letter == 'C' ? 1 : 2;
}

void SetStepDouble(ent_tp& step, std::size_t offset, double value)
{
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
    switch (f.m_kind) {
    case Kind::Point:
        b = AlignPointOf(f);
        code = IsVectorPoint(f) ? '5' : f.m_planeCode;
        return true;
    case Kind::Circle:
    case Kind::ThreadLocation: b = V(f.m_geometry.circle.centre); break;
    case Kind::Cylinder:
    case Kind::Cone: b = LocationInMachine(f); break;
    case Kind::Sphere: b = V(f.m_geometry.sphere.centre); break;
    case Kind::Intersect4: b = V(f.m_geometry.slot.point); break;
    default: return false;
    }
    code = f.GetProjectionPlane();
    return true;
}

// Code an Align pair is matched by: a point's direction code ('5' for a vector point),
// else the projection plane; 0 for kinds that cannot pair.
char PairCode(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Point: return IsVectorPoint(f) ? '5' : f.m_planeCode;
    case Kind::Circle:
    case Kind::Sphere:
    case Kind::ThreadLocation:
    case Kind::Intersect4:
    case Kind::Cylinder:
    case Kind::Cone: return f.GetProjectionPlane();
    default: return 0;
    }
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
    const ent_tp* before = DatumFeature(-2);
    switch (last->m_kind) {
    case Kind::Point:
        return last->IsSpatialFeature() && before && before->IsSpatialFeature();
    case Kind::Line: return last->IsSpatialFeature();
    case Kind::Plane:
    case Kind::Cylinder:
    case Kind::Cone: return true;
    case Kind::Sphere: return before && before->IsSpatialFeature();
    default: return false;
    }
}

bool PcsCommands::CanAlign() const
{
    if (!EditAllowed())
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    switch (last->m_kind) {
    case Kind::Line:
    case Kind::Plane:
    case Kind::Cylinder:
    case Kind::Cone: return true;
    case Kind::Point:
    case Kind::Circle:
    case Kind::Sphere:
    case Kind::ThreadLocation:
    case Kind::Intersect4: break;
    default: return false;
    }
    const ent_tp* before = DatumFeature(-2);
    if (!before)
        return false;
    const char c1 = PairCode(*last);
    const char c2 = PairCode(*before);
    if (c2 == 0)
        return false;
    switch (c1) {
    case '5': return IsOneOf(c2, "5ABC");
    case 'A':
    case 'B':
    case 'C': return c2 == '5' || c2 == c1;
    default: break;
    }
    if (!IsOneOf(c1, "124689") || c2 != c1)
        return false;
    // A point pair probed along the primary axis gives no line in the plane across it.
    switch (AxisOfStateWord(g_pcsTable[g_currentPcs].m_primaryAxis)) {
    case 0: return !IsOneOf(c1, "64");
    case 1: return !IsOneOf(c1, "91");
    case 2: return !IsOneOf(c1, "82");
    default: return false;
    }
}

bool PcsCommands::CanPivotAlign() const
{
    if (!EditAllowed() || g_pcsSerial == 0 || g_pcsTable[g_currentPcs].m_serial == -1)
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    switch (last->m_kind) {
    case Kind::Line:
    case Kind::Plane: return false;
    case Kind::Circle: return IsOneOf(last->m_planeCode, "246ABC");
    case Kind::Point: return !IsOneOf(last->m_planeCode, "124689");
    default: return true;
    }
}

bool PcsCommands::CanSetOrigin() const
{
    if (!EditAllowed())
        return false;
    const ent_tp* last = DatumFeature(-1);
    if (!last)
        return false;
    bool x = false, y = false, z = false;
    last->GetFixedAxes(x, y, z);
    return x || y || z;
}

// ---- The common frame ----

ent_tp* PcsCommands::DatumFeature(int nth) const
{
    const std::size_t back = nth == -2 ? 2 : 1;
    if (Prompting()) {
        const std::vector<ent_tp*> selected = m_host.GetSelectedFeatures();
        if (!selected.empty())
            return back <= selected.size() ? selected[selected.size() - back] : nullptr;
    } else if (const ent_tp* stored = StoredStep(); stored && m_store.Program()) {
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
    if (g_maxPcs >= kMaxPcsNumber) {
        entry = ReserveCopy();  // shows why nothing is made
        return nullptr;
    }
    entry = RaiseMaxPcs();
    return last;
}

void PcsCommands::FinishDatum(unsigned macro, unsigned fromMacro, unsigned postMacro)
{
    m_host.RedrawAndZoom();
    m_document.SaveRecoveryCopy();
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
        switch (last->m_kind) {
        case Kind::Point:
        case Kind::Sphere: {
            usable = (last->m_kind == Kind::Sphere || last->IsSpatialFeature()) && before && before->IsSpatialFeature();
            if (!usable)
                break;
            a = last->m_kind == Kind::Point ? V(last->m_geometry.point.position) : V(last->m_geometry.sphere.centre);
            double ref[3] = {};
            before->GetMachineReferencePoint(ref, g_currentPcs);
            b = V(ref);
            count = 2;
            break;
        }
        case Kind::Line:
            usable = last->IsSpatialFeature();
            a = V(last->m_geometry.line.start);
            b = V(last->m_geometry.line.end);
            break;
        case Kind::Plane: a = V(last->m_geometry.plane.normal); break;
        case Kind::Cylinder:
        case Kind::Cone:
            a = V(last->m_geometry.cylinder.axisPoint1);
            b = V(last->m_geometry.cylinder.axisPoint2);
            break;
        default: usable = false; break;
        }
    }
    if (!usable) {
        Release(kNoFeatures);
        m_measured.SetCommand(0);
        return;
    }
    const std::int16_t oldCurrent = g_currentPcs;
    const std::int16_t oldActive = g_activePcs;
    const view_tp previous = g_pcsTable[n];
    const int k = OrientRows(g_pcsTable[n], g_pcsTable[g_currentPcs], b - a);
    if (k < 0) {
        Release(kNoFeatures);
        m_measured.SetCommand(0);
        return;
    }
    g_formatFlags.SetBit(formatbit::kPcsPending);
    g_activePcs = g_currentPcs = static_cast<std::int16_t>(n);
    ent_tp* step = AddShownStep(1116, k);
    if (!step) {
        g_pcsTable[n] = previous;
        g_currentPcs = oldCurrent;
        g_activePcs = oldActive;
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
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

namespace {

/// What the last feature gives an alignment: two points (machine coordinates) and their
/// plane codes, and whether a second feature, the base plane or the pivot takes part.
struct AlignmentInputs {
    Vec3 a{};
    Vec3 b{};
    char c1 = 0;
    char c2 = 0;
    bool secondNeeded = false;
    bool askBase = false;
    bool pivotTarget = false;
};

/// The inputs of an alignment on the last feature (before: the feature before it, for a
/// cylinder or cone pair); false when its kind aligns nothing.
bool AlignmentInputsOf(const ent_tp& last, const ent_tp* before, const view_tp& current, bool pivot, AlignmentInputs& in)
{
    switch (last.m_kind) {
    case Kind::Point:
        in.a = AlignPointOf(last);
        in.c1 = IsVectorPoint(last) ? '5' : last.m_planeCode;
        in.secondNeeded = in.pivotTarget = true;
        break;
    case Kind::Line:
        in.a = V(last.m_geometry.line.start);
        in.b = V(last.m_geometry.line.end);
        in.c1 = in.c2 = last.GetProjectionPlane();
        break;
    case Kind::Circle:
    case Kind::ThreadLocation:
        in.a = V(last.m_geometry.circle.centre);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = in.pivotTarget = true;
        break;
    case Kind::Intersect4:
        in.a = V(last.m_geometry.slot.point);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = in.pivotTarget = true;
        break;
    case Kind::Sphere:
        in.a = V(last.m_geometry.sphere.centre);
        in.c1 = last.GetProjectionPlane();
        in.secondNeeded = true;
        in.pivotTarget = pivot;
        break;
    case Kind::Plane: {
        const int axis = AxisOfStateWord(current.m_primaryAxis);
        if (axis < 0)
            return false;
        const char letter = axis == 0 ? 'B' : axis == 1 ? 'C' : 'A';
        Vec3 axisDir{};
        Vec3 origin{};
        if (g_currentPcs == 0) {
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
        if (VecIsParallel(nArr, aArr, 3))
            return false;
        // A and B on the line where the measured plane cuts the base plane.
        const Vec3 w = Cross(normal, Cross(normal, axisDir));
        const Vec3 p0 = V(last.m_geometry.plane.point);
        const double t = Dot(origin - p0, axisDir) / Dot(w, axisDir);
        in.a = p0 + t * w;
        in.b = in.a + Cross(normal, axisDir);
        in.c1 = in.c2 = letter;
        g_formatFlags.ClearBit(formatbit::kFromHits);
        g_probeDirection = '5';
        break;
    }
    case Kind::Cylinder:
    case Kind::Cone:
        in.a = V(last.m_geometry.cylinder.axisPoint1);
        in.b = V(last.m_geometry.cylinder.axisPoint2);
        in.c1 = last.GetProjectionPlane();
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
    default:
        return false;
    }
    return true;
}

} // namespace

bool PcsCommands::OnPcsAlign(unsigned id)
{
    const bool pivot = id == cmd::kPivotAlign;
    const bool offsetAlign = id == cmd::kOffsetAlign;
    m_measured.SetHitsToGo(-1);
    if (pivot && !g_pcsTable[g_currentPcs].IsComplete()) {
        Refuse(kNeedCompletePcs);
        return true;
    }
    int n = -1;
    ent_tp* last = BeginDatum(cmd::kAlign, 510, 0, 0, n);
    if (!last)
        return true;
    const unsigned macro = static_cast<unsigned>(m_measured.Command());
    auto refuse = [&](unsigned message) {
        Release(message);
        m_measured.SetCommand(0);
        return true;
    };
    g_pcsTable[n] = g_pcsTable[g_currentPcs];
    const view_tp& current = g_pcsTable[g_currentPcs];
    const std::uint32_t lastId = last->GetId();
    int count = 1;
    char choice = 0;
    ent_tp* before = DatumFeature(-2);
    AlignmentInputs in;
    if (!AlignmentInputsOf(*last, before, current, pivot, in))
        return refuse(kNoFeatures);
    Vec3& a = in.a;
    Vec3& b = in.b;
    char& c1 = in.c1;
    char& c2 = in.c2;
    bool& secondNeeded = in.secondNeeded;
    const bool askBase = in.askBase;
    const bool pivotTarget = in.pivotTarget;

    int pivotAxis = -1;
    if (pivot) {
        if (!pivotTarget)
            return refuse(kNoFeatures);
        b = V(current.m_origin);
        Vec3 local = ToPcs(a, g_currentPcs);
        if (IsOneOf(c1, "2A")) {
            pivotAxis = 2;
        } else if (IsOneOf(c1, "4C")) {
            pivotAxis = 1;
        } else if (IsOneOf(c1, "6B")) {
            pivotAxis = 0;
        } else if (IsOneOf(c1, "59D")) {
            if (!AskPivotAxis(choice))
                return refuse(0);
            pivotAxis = choice == '6' ? 0 : choice == '9' ? 1 : 2;
            c1 = pivotAxis == 0 ? 'B' : pivotAxis == 1 ? 'C' : 'A';
        } else {
            return refuse(kNoFeatures);
        }
        local[static_cast<std::size_t>(pivotAxis)] = 0.0;
        a = ToMachine(local, g_currentPcs);
        c2 = c1;
        secondNeeded = false;
    } else if (askBase) {
        secondNeeded = false;
        if (!AskBasePlane(choice))
            return refuse(0);
        c1 = c2 = LetterOfChoice(choice);
        a = Project(a, c1);
        b = Project(b, c1);
    }
    if (secondNeeded) {
        if (!before)
            return refuse(kNoFeatures);
        count = 2;
        if (!SecondPointOf(*before, b, c2))
            return refuse(kTooClose);
    }

    // The plane the alignment is made in, by the two features' plane codes.
    char plane = 0;
    bool projected = false;
    bool usable = true;
    if (IsOneOf(c1, "124689")) {
        const int primary = AxisOfStateWord(current.m_primaryAxis);
        const char* along[] = {"64", "91", "82"};
        if (c2 != c1 || primary < 0 || IsOneOf(c1, along[primary])) {
            usable = false;
        } else {
            plane = primary == 0 ? 'B' : primary == 1 ? 'C' : 'A';
            a = Project(a, plane);
            b = Project(b, plane);
        }
    } else if (IsOneOf(c1, "5D")) {
        if (IsOneOf(c2, "5D")) {
            if (!AskBasePlane(choice))
                return refuse(0);
            plane = LetterOfChoice(choice);
            a = Project(a, plane);
            b = Project(b, plane);
            projected = true;
        } else if (IsOneOf(c2, "ABC")) {
            plane = c2;
            a = Project(a, plane);
            projected = true;
        } else {
            usable = false;
        }
    } else if (IsOneOf(c1, "ABC")) {
        if (c2 == '5') {
            plane = c1;
            b = Project(b, plane);
            projected = true;
        } else if (c2 == c1) {
            plane = c1;
            projected = true;
        } else {
            usable = false;
        }
    } else {
        // IR and OR points name no plane to align in.
        return refuse(kNoFeatures);
    }

    double offset = 0.0;
    if (offsetAlign) {
        if (!projected || !usable)
            return refuse(kNoFeatures);
        if (Distance(a, b) <= kMinAlignDistance)
            return refuse(kTooClose);
        if (Prompting()) {
            CDataEntry entry(m_dialogs.GetMainWindow());
            entry.Setup(-32767.0, 0.0, 32767.0, g_displayPrecision, 10116, 153, false);
            if (entry.DoModal() != IDOK) {
                m_measured.SetCommand(0);
                m_measured.ClearHits();
                Release(0);
                return true;
            }
            offset = entry.m_value / UnitScale(nullptr);
        } else {
            const ent_tp* stored = StoredStep();
            offset = stored ? StepDouble(*stored, kOffsetByte) : 0.0;
            choice = StoredChoice();
        }
        Vec3 point{};
        if (!ComputeOffsetAlignPoint(a, b, offset, plane, g_currentPcs, point))
            return refuse(kTooClose);
        a = point;
    }
    if (!usable || Distance(a, b) <= kMinAlignDistance)
        return refuse(kTooClose);

    const int m = NormalOfLetter(plane);
    const std::int16_t oldCurrent = g_currentPcs;
    const std::int16_t oldActive = g_activePcs;
    const std::int16_t oldMax = g_maxPcs;
    const view_tp copied = g_pcsTable[n];
    if (AlignRows(g_pcsTable[n], g_pcsTable[g_currentPcs], b - a, m) < 0)
        return refuse(kTooClose);
    g_formatFlags.SetBit(formatbit::kPcsPending);
    g_currentPcs = static_cast<std::int16_t>(n);
    auto undo = [&] {
        g_pcsTable[n] = copied;
        g_currentPcs = oldCurrent;
        g_activePcs = oldActive;
        g_maxPcs = oldMax;
        return refuse(0);
    };
    ent_tp* step = nullptr;
    if (!pivot) {
        step = offsetAlign ? AddShownStep(cmd::kOffsetAlign, offset) : AddShownStep(1117, m);
        if (!step)
            return undo();
        step->m_directionCode = choice;
        step->m_stepParameter = count;
        RecordDatumFeatures(*step, last, count == 2 ? before : nullptr);
        if (offsetAlign)
            SetStepDouble(*step, kOffsetByte, offset);
    }
    view_tp& made = g_pcsTable[n];
    if (made.IsComplete()) {
        const std::int16_t oldSerial = g_pcsSerial;
        MakeEstablished(n);
        ent_tp* done = pivot ? AddShownStep(cmd::kPivotAlign, pivotAxis) : AddShownStep(1115, n);
        if (!done && pivot) {
            made.m_serial = copied.m_serial;
            g_pcsSerial = oldSerial;
            return undo();
        }
        if (done && pivot) {
            done->m_directionCode = choice;
            done->m_stepParameter = pivotAxis;
            std::int32_t word = pivotAxis;
            std::memcpy(done->m_geometry.bytes + kPivotAxisByte, &word, sizeof word);
            done->m_geometry.step.value = static_cast<std::int16_t>(lastId & 0xFFFF);
        }
    } else if (made.m_axisFlags[0] && made.m_axisFlags[1] && made.m_axisFlags[2]) {
        g_maxPcs = g_activePcs = g_currentPcs = static_cast<std::int16_t>(n);
    }
    m_host.RedrawAndZoom();
    last->AddReference();
    if (count == 2 && before)
        before->AddReference();
    m_document.SaveRecoveryCopy();
    if (macro == 510)
        m_window.PostCommand(513);
    m_measured.SetCommand(0);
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
    g_pcsTable[n] = g_pcsTable[g_currentPcs];
    const short entry = static_cast<short>(n);
    double w[3] = {};
    last->GetMachineReferencePoint(w, entry);
    if (last->m_kind == Kind::Plane) {
        double normal[3];
        MachineToPcsVector(normal, last->m_geometry.plane.normal, entry);
        const short k = VecMaxAbsIndex(normal, 3);
        double local[3] = {0.0, 0.0, 0.0};
        local[k] = last->GetValueInPcs(entry, false, false, k);
        PcsToMachine(w, local, entry, true);
    }
    bool x = false, y = false, z = false;
    last->GetFixedAxes(x, y, z);
    switch (last->m_kind) {
    case Kind::Point:
        if (!IsVectorPoint(*last)) {
            VecCopy(w, last->m_geometry.point.position2, 3);
            const bool innerOuter = last->m_subtype == 211 || last->m_subtype == 212;
            if (innerOuter && CreationOf(*last) != CreationCode::kConstructed)
                g_stylusDb.CompensateTipRadius(w, g_currentPcs, last->m_probeNumber, last->m_planeCode, last->m_subtype);
            else if (!innerOuter && !IsPointStatistic(CreationOf(*last)) && last->m_constructionCode != 'B' &&
                     last->m_constructionCode != 'W')
                g_stylusDb.CompensateTipRadius(w, g_currentPcs, last->m_probeNumber, last->m_planeCode, 0);
        }
        break;
    case Kind::Line: {
        double p1[3];
        double p2[3];
        MachineToPcs(p1, last->m_geometry.line.start, g_currentPcs, true);
        MachineToPcs(p2, last->m_geometry.line.end, g_currentPcs, true);
        double intercept[3] = {0.0, 0.0, 0.0};
        double zero[3] = {};
        double nearAxis[3] = {};
        LineAxisIntercept(p1, p2, intercept, last->m_planeCode, zero, nearAxis);
        if (CreationOf(*last) == CreationCode::kPcsOrigin)
            VecCopy(w, intercept, 3);
        else
            PcsToMachine(w, intercept, g_currentPcs, true);
        break;
    }
    case Kind::Intersect4:
        if (CreationOf(*last) == CreationCode::kIntersect4)
            VecCopy(w, last->m_geometry.slot.point, 3);
        break;
    default: break;
    }

    const int possible = int(x) + int(y) + int(z);
    if (possible == 1) {
        // The only component the feature fixes.
    } else if (mask != 0) {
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
    const int stepMask = (x ? 1 : 0) | (y ? 2 : 0) | (z ? 4 : 0);
    if (stepMask == 0) {
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
    view_tp& made = g_pcsTable[n];
    const view_tp copied = made;
    const bool chosen[3] = {x, y, z};
    double o[3];
    double target[3];
    MatVecMul(o, &made.m_axes[0][0], made.m_origin, 3, 3);
    MatVecMul(target, &made.m_axes[0][0], w, 3, 3);
    for (int i = 0; i < 3; ++i) {
        if (!chosen[i])
            continue;
        made.m_originFlags[i] = 1;
        o[i] = target[i];
    }
    MatTransVecMul(made.m_origin, o, &made.m_axes[0][0], 3, 3);
    const std::int16_t oldCurrent = g_currentPcs;
    const std::int16_t oldActive = g_activePcs;
    g_currentPcs = static_cast<std::int16_t>(n);
    SetCircleDatumShift(*last, x, y, z);
    ent_tp* step = AddShownStep(1118, stepMask);
    if (!step) {
        made = copied;
        g_currentPcs = oldCurrent;
        g_activePcs = oldActive;
        Release(0);
        m_measured.SetCommand(0);
        return;
    }
    RecordDatumFeatures(*step, last, nullptr);
    last->AddReference();
    if (made.IsComplete()) {
        MakeEstablished(n);
        AddShownStep(1115, n);
    }
    FinishDatum(macro, 507, 508);
    if (macro == 513)
        m_window.PostCommand(511);
}

void PcsCommands::SetCircleDatumShift(const ent_tp& feature, bool x, bool y, bool z)
{
    // Nothing is recorded for another kind, a circle without a size tolerance or a size
    // outside its limits.
    (void)RecordDatumBonus(g_pcsTable[g_currentPcs], feature, x, y, z);
}
