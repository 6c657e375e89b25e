// The bisector construction: midpoints of point-like features, bisector lines of lines
// and axes, bisector planes of planes.
#include "geometry/construct/axis_button_labels.h"
#include "geometry/construct/construct_frames.h"
#include "geometry/construct/construct_geometry.h"
#include "geometry/construct/construct_operands.h"
#include "geometry/construct/construction_commands.h"
#include "geometry/construct/construction_host.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/vector_math.h"
#include "platform/string_table.h"
#include "platform/ui/win_constants.h"

#include <cmath>

using construct::AxisOf;
using construct::kInterceptLimit;
using construct::kTiny;
using construct::ToMachine;
using construct::ToPcs;

namespace {

// True for exactly one of the three lowest bits; a combination such as 3 does not count.
bool IsAxisBit(std::uint32_t m) { return m == 1 || m == 2 || m == 4; }

/// The reference point of a point-like feature, machine coordinates: lines, cylinders and
/// cones by the crossing of their projected axis.
Vec3 ReferencePoint(const ent_tp& f)
{
    double p[3] = {0.0, 0.0, 0.0};
    if (f.m_kind == Kind::Line || f.m_kind == Kind::Cylinder || f.m_kind == Kind::Cone) {
        short axis = 0;
        double angle = 0.0;
        // The crossing comes back in the feature's own coordinate system, so it is converted to
        // machine coordinates. The other kinds deliver a machine point directly, which lets the
        // caller average both results.
        f.GetProjectedLine(p, axis, angle, false, -1);
        return ToMachine(Vec3::FromArray(p), static_cast<std::int16_t>(f.m_pcsNumber), true);
    }
    f.GetMachineReferencePoint(p, static_cast<std::int16_t>(f.m_pcsNumber));
    return Vec3::FromArray(p);
}

} // namespace

/// The midpoint of two point-like features and its plane code; false when their
/// orientations disagree.
static bool MidpointOfFeatures(Vec3& midpoint, char& code, const ent_tp& a, const ent_tp& b)
{
    CAxisMask ma;
    CAxisMask mb;
    SetAxisMaskFromFeature(ma, a);
    SetAxisMaskFromFeature(mb, b);
    // Axis and plane bits refer to the feature's own coordinate system, so matching them bit by
    // bit makes sense only when both features share one.
    if (a.m_pcsNumber == b.m_pcsNumber) {
        if (IsAxisBit(ma.m_mask)) {
            if (mb.m_mask != ma.m_mask)
                return false;
            // Equal axis masks carry their axis over to the midpoint: 1, 2 and 4 become '6', '9'
            // and '8', the codes the axis dialog uses for X, Y and Z.
            code = ma.m_mask == 1 ? '6' : (ma.m_mask == 2 ? '9' : '8');
        } else if (ma.m_mask == 8 || ma.m_mask == 16 || ma.m_mask == 32) {
            if (IsAxisBit(mb.m_mask))
                return false;
            // Two features in the same plane keep it, 8, 16 and 32 becoming 'A', 'B' and 'C'.
            // Different masks, such as 8 and 16, give 'D'.
            code = mb.m_mask != ma.m_mask ? 'D' : (ma.m_mask == 8 ? 'A' : (ma.m_mask == 16 ? 'B' : 'C'));
        } else {
            if (IsAxisBit(mb.m_mask))
                return false;
            code = 'D';
        }
    } else {
        if (IsAxisBit(ma.m_mask))
            return false;
        code = 'D';
    }
    // Averaged in machine coordinates, so features from different coordinate systems can be
    // combined.
    midpoint = (ReferencePoint(a) + ReferencePoint(b)) / 2.0;
    return true;
}

// Takes two machine points on the bisector, derives the axis intercepts in the coordinate system
// of operand a, settles the axis and then stores the line. Returns false, with nothing stored,
// when no axis was chosen.
bool ConstructionCommands::StoreBisectorLine(const Operands& ops, Vec3 p0, Vec3 p1, char code, int choice)
{
    const auto pcs = static_cast<std::int16_t>(ops.a->m_pcsNumber);
    double q0[3];
    double q1[3];
    ToPcs(p0, pcs, true).ToArray(q0);
    ToPcs(p1, pcs, true).ToArray(q1);
    // Preset with the first point. Code '5' skips the intercept calculation, so the axis buttons
    // then show that point's coordinates.
    double intercept[3] = {q0[0], q0[1], q0[2]};
    double parallel[3] = {0.0, 0.0, 0.0};
    double nearAxis[3] = {0.0, 0.0, 0.0};
    if (code != '5')
        LineAxisIntercept(q0, q1, intercept, code, parallel, nearAxis);
    // A run repeats the working plane and direction of its stored feature and does not open the
    // axis dialog.
    if (const ent_tp* run = RunFeature()) {
        m_measured.Measuring().SetWorkingPlane(run->m_planeCode);
        m_measured.Measuring().ChooseLineAxis(run->m_directionCode);
    } else {
        m_measured.Measuring().SetWorkingPlane(code);
        const int axis = m_host.AskPierceAxis(LabelLineAxisButtons(intercept, parallel, true, code), LoadString(1653));
        // A negative answer means no axis; leaving here keeps the store untouched, because the
        // line is created further down.
        if (axis < 0)
            return false;
        m_measured.Measuring().ChooseLineAxis(static_cast<char>(axis));
    }
    double m0[3];
    double m1[3];
    p0.ToArray(m0);
    p1.ToArray(m1);
    FinishConstruction(StoreConstructedLine(m0, m1, intercept, pcs, code, 66, choice), ops);
    return true;
}

// Counterpart of StoreBisectorLine for planes. The normal may have any non-zero length, as it is
// scaled to 1 both for the intercepts and for storing.
bool ConstructionCommands::StoreBisectorPlane(const Operands& ops, Vec3 point, Vec3 normal, int choice)
{
    const auto pcs = static_cast<std::int16_t>(ops.a->m_pcsNumber);
    const Vec3 p = ToPcs(point, pcs, true);
    const Vec3 n = Unit(ToPcs(normal, pcs, false));
    // With n of length 1, this is the signed distance from the origin of the coordinate system,
    // from which each axis intercept is d / n[i].
    const double d = Dot(p, n);
    // A component close to 0 means the plane runs almost along that axis. The divisor is then
    // kTiny with the component's sign, which avoids dividing by 0 and yields a very large
    // intercept. For n = (0, 0, 1) and d = 5, Z gets 5 and X gets 5 / kTiny.
    double intercepts[3];
    for (std::size_t i = 0; i < 3; ++i)
        intercepts[i] = std::fabs(n[i]) < kTiny ? d / std::copysign(kTiny, n[i]) : d / n[i];
    // A value of 1.0 marks an intercept too far out to offer; LabelPlaneAxisButtons disables that
    // button and shows the limit text instead of the number.
    double limits[3];
    for (int i = 0; i < 3; ++i)
        limits[i] = std::fabs(intercepts[i]) > kInterceptLimit ? 1.0 : 0.0;
    const char code = '5';
    if (const ent_tp* run = RunFeature()) {
        m_measured.Measuring().SetWorkingPlane(run->m_planeCode);
        m_measured.Measuring().ChooseLineAxis(run->m_directionCode);
    } else {
        m_measured.Measuring().SetWorkingPlane(code);
        const int axis = m_host.AskPierceAxis(LabelPlaneAxisButtons(intercepts, limits, true), LoadString(1653));
        if (axis < 0)
            return false;
        m_measured.Measuring().ChooseLineAxis(static_cast<char>(axis));
    }
    double m[3];
    double mn[3];
    double location[3];
    point.ToArray(m);
    Unit(normal).ToArray(mn);
    p.ToArray(location);
    g_globalData.Format().SetFromHits(false);
    PlaneFields f;
    f.point = m;
    f.normal = mn;
    f.location = location;
    f.pcs = pcs;
    f.creationCode = 'C';
    // Plane and direction are read back from the measuring state, so the branches above must have
    // set them first.
    f.planeCode = m_measured.Measuring().Plane();
    f.directionCode = m_measured.Measuring().LineAxis();
    f.approach = m_measured.Measuring().Approach();
    f.format = g_formatFlags;
    ent_tp* feature = Store(m_document.GetStore().CreatePlaneFeature(f));
    // Creation may yield no feature. The construction is then still finished with the null
    // pointer, and the return value stays true because the operator did not back out.
    if (feature) {
        feature->m_constructionCode = 66;
        feature->m_constructionChoice = choice;
    }
    FinishConstruction(feature, ops);
    return true;
}

// Works in three stages: choose and check the operands, decide from their kinds whether the result
// is a point, a line or a plane, then compute and store it. In a run, the stored feature supplies
// the answers the operator would otherwise give.
void ConstructionCommands::OnConstructBisector()
{
    m_measured.SetCommand(static_cast<int>(cmd::kBisector));
    m_status.SetStatusTextId(1099);
    const Operands ops = ChooseOperands();
    // Usable is tested first, since the operands are dereferenced right after this check.
    if (!ops.Usable() || !CanConstructBisector(ops.a, ops.b)) {
        Refuse();
        return;
    }
    const ent_tp& a = *ops.a;
    const ent_tp& b = *ops.b;
    const ent_tp* run = RunFeature();
    const std::uint32_t mask = PairKindMask(a, b);
    int resultKind = 0;  // 1 point, 2 line, 8 plane
    // The mask combines the kinds of both operands. Masks 2 and 8 have a fixed result. The group
    // 16, 18 (16 + 2), 32, 34 (32 + 2) and 48 (32 + 16) can give a midpoint or a line, so it needs
    // a decision. Other masks give a midpoint.
    switch (mask) {
    case 2: resultKind = 2; break;
    case 8: resultKind = 8; break;
    case 16: case 18: case 32: case 34: case 48:
        if (run)
            m_bisectResultKind = run->m_kind == Kind::Line ? 2 : 1;
        // The answer is held in a member, so a value left from an earlier call skips the question.
        // Storing a midpoint for this group sets it back to 0.
        if (m_bisectResultKind == 0) {
            const int answer = m_dialogs.AskYesNoCancel(1332);
            if (answer == IDCANCEL) {
                m_status.SetStatusTextId(0);
                m_run.AdvanceAfterFeature();
                return;
            }
            // Yes stands for the midpoint and No for the bisector line.
            m_bisectResultKind = answer == IDYES ? 1 : 2;
        }
        resultKind = m_bisectResultKind;
        break;
    default: resultKind = 1; break;
    }
    // True when an operand has bit 16 or 32, that is, for the pairs whose result kind had to be
    // decided above.
    const bool axisGroup = mask != 2 && mask != 8 && resultKind != 0 && (mask & (16 | 32)) != 0;

    if (resultKind == 1) {
        Vec3 midpoint;
        char code = 0;
        // A refusal here means the orientations of the two features do not fit together; nothing
        // has been stored yet.
        if (!MidpointOfFeatures(midpoint, code, a, b)) {
            Refuse();
            return;
        }
        g_globalData.Format().SetFromHits(false);
        ent_tp* feature = StorePoint(midpoint, static_cast<std::int16_t>(a.m_pcsNumber), code, 'C');
        if (feature) {
            feature->m_constructionCode = 66;
            // A midpoint has no alternatives, so the choice is 0; the bisector choices are 1 and
            // 2.
            feature->m_constructionChoice = 0;
            if (axisGroup)
                m_bisectResultKind = 0;
        }
        FinishConstruction(feature, ops);
        return;
    }

    // Two bisectors of crossing features: the run's stored choice or the operator's.
    const auto choose = [&](const ent_tp& first, const ent_tp& second) {
        // The stored choice is returned without a dialog, so the callers below must check it just
        // like an operator's answer.
        if (run)
            return run->m_constructionChoice;
        return m_host.ChooseBisector(first, second);
    };

    if (resultKind == 2) {
        if (!IsShapeFeature(a) || !(a.m_kind == Kind::Line || a.m_kind == Kind::Cylinder || a.m_kind == Kind::Cone)
            || !(b.m_kind == Kind::Line || b.m_kind == Kind::Cylinder || b.m_kind == Kind::Cone)) {
            Refuse();
            return;
        }
        char code = 0;
        if (run) {
            // The plane code comes from the run if there is one, else from two lines that share a
            // projection plane, else from the operator's number pad key.
            code = run->m_planeCode;
        } else if (a.m_kind == Kind::Line && b.m_kind == Kind::Line && a.GetProjectionPlane() == b.GetProjectionPlane()) {
            code = a.m_planeCode;
        } else {
            if (!axisGroup)
                m_status.SetStatusTextId(1285);
            const char key = m_host.AskNumberPadChoice(0);
            // Key 0 means no plane was picked, and the command ends before any geometry is
            // computed.
            if (key == 0) {
                m_status.SetStatusTextId(0);
                if (axisGroup)
                    m_run.AdvanceAfterFeature();
                return;
            }
            m_measured.Measuring().SetWorkingPlane(key);
            code = key;
        }
        const ConstructLine la = AxisOf(a);
        const ConstructLine lb = AxisOf(b);
        const Vec3 ua = Unit(la.p1 - la.p0);
        const Vec3 ub = Unit(lb.p1 - lb.p0);
        // The offset from a's first point to its foot on line b. It is 0 exactly when that point
        // lies on b, which alone does not make the lines coincide.
        const Vec3 w = ProjectPointOnLine(la.p0, lb) - la.p0;
        int choice = 0;
        Vec3 point;
        Vec3 second;
        // Parallel by the angle between the directions, so crossing lines whose first point
        // lies on the other line are not taken for coinciding ones.
        if (Norm(Cross(ua, ub)) < kTiny) {
            // Parallel and without offset, the two are the same line, and there is no line between
            // them to construct.
            if (Norm(w) < kTiny) {
                Refuse();
                return;
            }
            Vec3 crossing;
            // The plane through a's first point, square to a, cuts b directly opposite. For a
            // along X at y = 0 and b at y = 4, the crossing is (0, 4) and the bisector runs
            // through (0, 2) in a's direction.
            if (!IntersectLinePlane(crossing, lb, la.p0, ua)) {
                Refuse();
                return;
            }
            point = (la.p0 + crossing) / 2.0;
            second = point + ua;
        } else {
            Vec3 pa;
            Vec3 pb;
            // Lines that pass without meeting have two closest points, and the bisector goes
            // through the middle between them. For lines that cross, both points are the crossing
            // itself.
            if (!LineLineClosestPoint(pa, pb, la, lb)) {
                Refuse();
                return;
            }
            point = (pa + pb) / 2.0;
            // Temporary lines that let the operator compare the two solutions; neither is put in
            // the store. Both start at the same point and differ in their end.
            ent_tp first;
            ent_tp other;
            for (ent_tp* t : {&first, &other}) {
                t->m_kind = Kind::Line;
                t->m_creationCode = 'C';
                t->m_planeCode = code;
                t->m_pcsNumber = a.m_pcsNumber;
                ToPcs(point, static_cast<std::int16_t>(a.m_pcsNumber), true).ToArray(t->m_location);
                point.ToArray(t->m_geometry.line.start);
            }
            (point + ua + ub).ToArray(first.m_geometry.line.end);
            (point + ua - ub).ToArray(other.m_geometry.line.end);
            // Adding and subtracting unit directions gives the two bisectors. For ua = (1, 0, 0)
            // and ub = (0, 1, 0) these are (1, 1, 0) and (1, -1, 0), at right angles to each
            // other.
            choice = choose(first, other);
            // The value -2 ends the command quietly and moves the run on, unlike other unexpected
            // values, which are refused.
            if (choice == -2) {
                m_status.SetStatusTextId(0);
                m_run.AdvanceAfterFeature();
                return;
            }
            // Also catches a stored choice of 0, the value the parallel case saves, when the
            // operands now cross.
            if (choice != 1 && choice != 2) {
                Refuse();
                return;
            }
            // Uses the same sums as the temporary lines, so the stored line is the one that was
            // shown.
            second = choice == 1 ? point + ua + ub : point + ua - ub;
        }
        if (!StoreBisectorLine(ops, point, second, code, choice))
            m_status.SetStatusTextId(0);
        return;
    }

    // Two planes.
    const Vec3 qa = Vec3::FromArray(a.m_geometry.plane.point);
    const Vec3 qb = Vec3::FromArray(b.m_geometry.plane.point);
    // Both normals need length 1: with unequal lengths, their sum would lean towards the longer
    // one and no longer halve the angle.
    const Vec3 na = Unit(Vec3::FromArray(a.m_geometry.plane.normal));
    const Vec3 nb = Unit(Vec3::FromArray(b.m_geometry.plane.normal));
    double da[3];
    double db[3];
    na.ToArray(da);
    nb.ToArray(db);
    int choice = 0;
    Vec3 point;
    Vec3 normal;
    if (VecIsParallel(da, db, 3)) {
        Vec3 crossing;
        // Follows a's normal from its point to plane b. With a at z = 0 and b at z = 4, the
        // crossing lies at z = 4 and the middle plane at z = 2, keeping a's normal.
        if (!IntersectLinePlane(crossing, {qa, qa + na}, qb, nb)) {
            Refuse();
            return;
        }
        point = (qa + crossing) / 2.0;
        normal = na;
    } else {
        Vec3 linePoint;
        Vec3 direction;
        // The line where the planes meet lies in both bisector planes, so one point on it serves
        // either choice.
        if (!PlanePlaneLine(linePoint, direction, qa, na, qb, nb)) {
            Refuse();
            return;
        }
        // Of the points on that line, takes the one nearest to a's own point, which keeps the new
        // plane's reference point close to the operands.
        point = ProjectPointOnLine(qa, {linePoint, linePoint + direction});
        ent_tp first;
        ent_tp other;
        for (ent_tp* t : {&first, &other}) {
            t->m_kind = Kind::Plane;
            t->m_creationCode = 'C';
            t->m_planeCode = '5';
            t->m_pcsNumber = a.m_pcsNumber;
            ToPcs(point, static_cast<std::int16_t>(a.m_pcsNumber), true).ToArray(t->m_location);
            point.ToArray(t->m_geometry.plane.point);
        }
        // The sum and the difference of the unit normals are the normals of the two bisector
        // planes. They are scaled to 1 for display, since for normals at right angles their length
        // would be about 1.414.
        Unit(na + nb).ToArray(first.m_geometry.plane.normal);
        Unit(na - nb).ToArray(other.m_geometry.plane.normal);
        choice = choose(first, other);
        if (choice == -2) {
            m_status.SetStatusTextId(0);
            m_run.AdvanceAfterFeature();
            return;
        }
        if (choice != 1 && choice != 2) {
            Refuse();
            return;
        }
        // Not scaled here, because StoreBisectorPlane does that itself.
        normal = choice == 1 ? na + nb : na - nb;
    }
    // False means no axis was chosen; the plane was not stored, and the prompt in the status line
    // is cleared.
    if (!StoreBisectorPlane(ops, point, normal, choice))
        m_status.SetStatusTextId(0);
}
