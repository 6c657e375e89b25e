// The constructions from two operands: distance, angle, intersection and bisector.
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
#include "geometry/construct/extended_distances.h"
#include "model/angle_math.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/settings_globals.h"
#include "model/unit_scale.h"
#include "model/vector_math.h"

#include <cmath>
#include <cstdio>
#include <string>

using construct::AxisOf;
using construct::kInterceptLimit;
using construct::kTiny;
using construct::ToMachine;
using construct::ToPcs;

namespace {

/// Where a plane p . n = d meets an axis whose normal component is ni: exact, and far out
/// (d / 1e-7) for an axis the plane runs along, so a tilted plane's intercept is not biased.
double AxisIntercept(double d, double ni)
{
    // copysign keeps the sign of ni, so the far intercept falls on the side the plane leans to and
    // the division never sees a zero. With d = 10 and ni = 0.5 the intercept is 20; with d = 0 the
    // plane holds the origin and the intercept is 0.
    return std::fabs(ni) < kTiny ? d / std::copysign(kTiny, ni) : d / ni;
}

/// Where a distance measures from, in the feature's PCS: a plane by its axis intercepts.
Vec3 DistanceLocation(const ent_tp& f)
{
    // Other kinds already carry one location to measure from, so it is taken as stored. A plane
    // has no such point, and its intercepts are worked out below.
    if (f.m_kind != Kind::Plane)
        return Vec3::FromArray(f.m_location);
    const auto pcs = static_cast<std::int16_t>(f.m_pcsNumber);
    // The last argument separates positions from directions: true for the point, false for the
    // normal. Swapping them would spoil d and with it all three intercepts.
    const Vec3 p = ToPcs(Vec3::FromArray(f.m_geometry.plane.point), pcs, true);
    const Vec3 n = ToPcs(Vec3::FromArray(f.m_geometry.plane.normal), pcs, false);
    // p . n is the same for any point of the plane, and dividing it by one normal component solves
    // the plane equation with the other two coordinates at zero. A plane through (0, 0, 5) with
    // normal (0, 0, 1) gives d = 5, so z is 5 while x and y become 5 / kTiny.
    const double d = Dot(p, n);
    return {AxisIntercept(d, n.x), AxisIntercept(d, n.y), AxisIntercept(d, n.z)};
}

/// Index of the coordinate a plane code leaves out ('A' z, 'B' x, 'C' y), or -1.
int OutOfPlaneIndex(char code)
{
    // Callers test for >= 0 before they index with the result, so a code other than these three
    // letters leaves the coordinates as they are.
    switch (code) {
    case 'A': return 2;
    case 'B': return 0;
    case 'C': return 1;
    default: return -1;
    }
}

/// The PCS axis normal to a circle's plane code, machine directions.
Vec3 PlaneNormalOfCode(char projection, std::int16_t pcs)
{
    // Z is the starting value, so 'A' and any code not tested below give the z axis.
    Vec3 n{0.0, 0.0, 1.0};
    if (projection == 'B')
        n = {1.0, 0.0, 0.0};
    else if (projection == 'C')
        n = {0.0, 1.0, 0.0};
    return ToMachine(n, pcs, false);
}

std::string FormatLength(double value, int decimals)
{
    // snprintf cuts the text to 63 characters and ends it with a null, so a huge value cannot
    // overrun the buffer. A value of 12.3456 with 2 decimals gives 12.35.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Distance

void ConstructionCommands::OnConstructDistance(unsigned commandId)
{
    // The work runs from operands to two locations to a difference vector d, whose components are
    // the distances along the PCS axes, and ends in one Distance record.
    m_measured.SetCommand(static_cast<int>(commandId));
    const Operands ops = ChooseOperands();
    // Usable comes first because it checks both pointers that the later tests dereference. The PCS
    // numbers must match since the two locations are subtracted component by component, which has
    // a meaning in one shared frame.
    if (!ops.Usable() || !IsShapeFeature(*ops.a) || !IsShapeFeature(*ops.b)
        || !CanConstructDistance(ops.a, ops.b, Pcs().Current()) || ops.a->m_pcsNumber != ops.b->m_pcsNumber) {
        Refuse();
        return;
    }
    // The code names the plane or axis the pair can be measured in. Zero means the two axis masks
    // share none, and the construction is refused.
    char code = DistancePlaneCode(PairAxisMask(*ops.a, *ops.b));
    if (!code) {
        Refuse();
        return;
    }
    const ent_tp& a = *ops.a;
    const ent_tp& b = *ops.b;
    Vec3 la = DistanceLocation(a);
    Vec3 lb = DistanceLocation(b);
    const auto pcs = static_cast<std::int16_t>(a.m_pcsNumber);
    // A plane and a sphere: the plane's location is the sphere centre's foot on it. Both
    // stay in the operands' PCS, the frame the other locations are in.
    const ent_tp* plane = a.m_kind == Kind::Plane ? &a : (b.m_kind == Kind::Plane ? &b : nullptr);
    const ent_tp* sphere = a.m_kind == Kind::Sphere ? &a : (b.m_kind == Kind::Sphere ? &b : nullptr);
    // This pair replaces both locations, because the plane's intercepts say nothing about how far
    // the sphere centre is from it.
    if (plane && sphere) {
        const Vec3 c = Vec3::FromArray(sphere->m_geometry.sphere.centre);
        const Vec3 q = Vec3::FromArray(plane->m_geometry.plane.point);
        const Vec3 n = Unit(Vec3::FromArray(plane->m_geometry.plane.normal));
        // Dot(c - q, n) is the signed height of the centre over the plane, and going back by it
        // along the normal lands on the plane. The normal enters twice, so its sign does not
        // matter. With c = (0, 0, 10), q = (5, 5, 2) and n = (0, 0, 1) the height is 8 and the
        // foot is (0, 0, 2).
        const Vec3 foot = c - Dot(c - q, n) * n;
        const Vec3 footPcs = ToPcs(foot, pcs, true);
        const Vec3 centrePcs = ToPcs(c, pcs, true);
        (plane == &a ? la : lb) = footPcs;
        (sphere == &a ? la : lb) = centrePcs;
    }

    char creation = 'C';
    int anchor = 0;
    int terminus = 0;
    Vec3 d;
    // The extended form needs two circles. The same command on another pair drops to the plain
    // distance below and is stored as one, with creation code 'C'.
    if (commandId == cmd::kExtendedDistances && a.m_kind == Kind::Circle && b.m_kind == Kind::Circle) {
        bool polar = g_formatFlags.IsBitSet(formatbit::kPolar);
        if (const ent_tp* run = RunFeature()) {
            // These two fields are where the end of this method saved the anchor and terminus, so
            // a run repeats the choice without opening the dialog.
            anchor = run->m_constructionCode;
            terminus = run->m_constructionChoice;
            CExtendedDistances nodes;
            nodes.SetFeatures(&a, &b, UnitScale(&a.m_formatFlags));
            nodes.m_format = polar ? 1 : 0;
            nodes.m_anchor = anchor;
            nodes.m_terminus = terminus;
            nodes.m_alignment = anchor > 11 ? 1 : 0;
            // The order matters: the result is built on the nodes, and the short circuit skips it
            // when the nodes fail. Either failure refuses the step.
            if (!nodes.ComputeNodes() || !nodes.ComputeResult()) {
                Refuse();
                return;
            }
            d = nodes.m_result;
        } else {
            CExtendedDistances dialog(m_dialogs.GetMainWindow());
            dialog.SetFeatures(&a, &b, UnitScale(&a.m_formatFlags));
            // Leaving the dialog by anything but OK stores nothing and shows no message, unlike a
            // refusal.
            if (dialog.DoModal() != IDOK)
                return;
            d = dialog.m_result;
            polar = dialog.m_format == 1;
            anchor = dialog.m_anchor;
            terminus = dialog.m_terminus;
        }
        g_globalData.Format().SetPolar(polar);
        creation = 'E';
    } else {
        // Both locations lose the same coordinate, so the difference along it is exactly 0. For
        // code 'A', (3, 4, 9) and (0, 0, 1) give d = (3, 4, 0).
        if (const int out = OutOfPlaneIndex(code); out >= 0) {
            la[static_cast<std::size_t>(out)] = 0.0;
            lb[static_cast<std::size_t>(out)] = 0.0;
        }
        // The sign follows the operand order, a minus b. Axial codes drop it just below, so there
        // the order of the operands no longer shows.
        d = la - lb;
        if (IsAxialDistanceCode(code))
            d = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};

        const ent_tp* line = a.m_kind == Kind::Line ? &a : (b.m_kind == Kind::Line ? &b : nullptr);
        // With no line in the pair this points at a, which does no harm because the test below
        // checks line first. With two lines, other is b, whose kind is not in the list, so d stays
        // the plain difference.
        const ent_tp* other = line == &a ? &b : &a;
        const int otherKind = other->m_kind;
        if (line && (otherKind == Kind::Point || otherKind == Kind::Circle || otherKind == Kind::Cylinder
                     || otherKind == Kind::Cone || otherKind == Kind::Sphere)) {
            Vec3 p = other == &a ? la : lb;
            ConstructLine l{ToPcs(Vec3::FromArray(line->m_geometry.line.start), Pcs().Current(), true),
                            ToPcs(Vec3::FromArray(line->m_geometry.line.end), Pcs().Current(), true)};
            // The distance in the line's projection plane: the point and the line both lose
            // the out-of-plane coordinate.
            if (const int out = OutOfPlaneIndex(line->GetProjectionPlane()); out >= 0) {
                const auto i = static_cast<std::size_t>(out);
                p[i] = 0.0;
                l.p0[i] = 0.0;
                l.p1[i] = 0.0;
            }
            // Both the point and the line ends are flattened by now, so this is the perpendicular
            // distance within the line's projection plane, and it replaces the difference of
            // locations.
            const double dist = PointLineDistance2(p, l);
            double dir[3];
            (l.p1 - l.p0).ToArray(dir);
            // The distance runs across the line, so the axis the line mostly follows is ruled out
            // and the other axis of the plane is reported. A line along x in plane 'A' has k = 0
            // and turns the code into '9', the y distance.
            const short k = VecMaxAbsIndex(dir, 3);
            if (code == 'B')
                code = k == 1 ? '8' : '9';
            else if (code == 'C')
                code = k == 0 ? '8' : '6';
            else
                code = k == 0 ? '9' : '6';
            d = {};
            // '6' goes to x, '9' to y and '8' to z, the rest staying 0. A line along x and a point
            // 3 above it in y store d = (0, 3, 0).
            d[code == '6' ? 0 : (code == '9' ? 1 : 2)] = std::fabs(dist);
        }
    }

    // Cleared before the format flags are copied into the fields, since the value comes from other
    // features and not from hits.
    g_globalData.Format().SetFromHits(false);
    double vector[3];
    d.ToArray(vector);
    DistanceFields f;
    f.distance = vector;
    f.planeCode = code;
    f.pcs = Pcs().Current();
    f.creationCode = creation;
    f.format = g_formatFlags;
    ent_tp* feature = Store(m_document.GetStore().CreateDistanceFeature(f));
    if (feature) {
        // The two uses of these fields must stay apart. An extended distance keeps its anchor and
        // terminus here for the next run, while 68 is the mark by which ReplayCommandOf recognises
        // a plain distance.
        if (creation == 'E') {
            feature->m_constructionCode = anchor;
            feature->m_constructionChoice = terminus;
        } else {
            feature->m_constructionCode = 68;
        }
    }
    FinishConstruction(feature, ops);
}

// ---------------------------------------------------------------------------------------
// Angle

void ConstructionCommands::OnConstructAngle()
{
    m_measured.SetCommand(static_cast<int>(cmd::kAngle));
    const Operands ops = ChooseOperands();
    if (!ops.Usable() || !CanConstructAngle(ops.a, ops.b)) {
        Refuse();
        return;
    }
    // Each operand sets bits in its own mask and the two are joined. The 64 bit may come along
    // with 8, 16 or 32 without changing the plane, so 8 and 72 both give 'A'. Mixed axes such as 8
    // | 16 = 24 match no case and keep '5'.
    CAxisMask ma;
    CAxisMask mb;
    SetAngleMaskFromFeature(ma, *ops.a);
    SetAngleMaskFromFeature(mb, *ops.b);
    char code = '5';
    switch (ma.m_mask | mb.m_mask) {
    case 8: case 72: code = 'A'; break;
    case 16: case 80: code = 'B'; break;
    case 32: case 96: code = 'C'; break;
    default: break;
    }
    const auto direction = [](const ent_tp& f) {
        // A plane is represented by its normal and the other kinds by their axis from p0 to p1, so
        // for a plane and a line the angle is taken to the normal, not to the surface.
        if (f.m_kind == Kind::Plane)
            return Unit(Vec3::FromArray(f.m_geometry.plane.normal));
        const ConstructLine axis = AxisOf(f);
        return Unit(axis.p1 - axis.p0);
    };
    const Vec3 ua = ToPcs(direction(*ops.a), Pcs().Current(), false);
    const Vec3 ub = ToPcs(direction(*ops.b), Pcs().Current(), false);
    double va[3];
    double vb[3];
    ua.ToArray(va);
    ub.ToArray(vb);
    double projected[3];
    const char planes[3] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; ++i) {
        // The difference is b minus a, brought back into the half turn on either side of zero.
        // Angles of 170 for a and -170 degrees for b differ by -340, which wraps to 20.
        double difference = PlaneAngle(vb, planes[i]) - PlaneAngle(va, planes[i]);
        WrapAngle(-kPi, kPi, difference);
        projected[i] = difference * kDegreesPerRadian;
    }
    g_globalData.Format().SetFromHits(false);
    AngleFields f;
    // This is the angle between the directions in space, while the three projected angles, one for
    // each coordinate plane, travel in the location field.
    f.angle = AngleBetween(ua, ub) * kDegreesPerRadian;
    f.location = projected;
    f.planeCode = code;
    f.pcs = Pcs().Current();
    f.format = g_formatFlags;
    ent_tp* feature = Store(m_document.GetStore().CreateAngleFeature(f));
    // A run hands its stored choice on to the new record, so a later run of that record finds the
    // same value.
    if (feature)
        if (const ent_tp* run = RunFeature())
            feature->m_constructionChoice = run->m_constructionChoice;
    FinishConstruction(feature, ops);
}

// ---------------------------------------------------------------------------------------
// Intersect

bool ConstructionCommands::StoreIntersectLine(const Operands& ops, Vec3 point, Vec3 direction)
{
    const auto pcs = static_cast<std::int16_t>(ops.a->m_pcsNumber);
    // A run takes the axis from the stored line; otherwise the operator picks one on the number
    // pad. Any key but 2, 6 or 4 returns false with nothing stored.
    if (const ent_tp* run = RunFeature()) {
        m_measured.Measuring().ChooseLineAxis(run->m_directionCode);
    } else {
        m_status.SetStatusTextId(1285);
        const char key = m_host.AskNumberPadChoice(1);
        if (key == '2')
            m_measured.Measuring().ChooseLineAxis('A');
        else if (key == '6')
            m_measured.Measuring().ChooseLineAxis('B');
        else if (key == '4')
            m_measured.Measuring().ChooseLineAxis('C');
        else {
            m_status.SetStatusTextId(0);
            return false;
        }
    }
    // Set before the plane is read back for the stored line at the end of this method.
    m_measured.Measuring().SetWorkingPlane('5');
    const Vec3 p = ToPcs(point, pcs, true);
    const Vec3 u = ToPcs(direction, pcs, false);
    // The line axis chosen above fixes the base plane through the PCS origin: z = 0 by default, x
    // = 0 for 'B' and y = 0 for 'C'. The line's stored location is the point where it pierces that
    // plane.
    Vec3 n{0.0, 0.0, 1.0};
    const char base = m_measured.Measuring().LineAxis();
    if (base == 'B')
        n = {1.0, 0.0, 0.0};
    else if (base == 'C')
        n = {0.0, 1.0, 0.0};
    Vec3 pierce;
    if (!IntersectLinePlane(pierce, {p, p + u}, Vec3{}, n))
        pierce = p;  // the line runs in the base plane: its own point stands in
    // The end points are kept in machine coordinates and the location in the PCS. Because
    // direction is still the machine one, it can be subtracted from the converted point directly.
    const Vec3 first = ToMachine(pierce, pcs, true);
    const Vec3 second = first - direction;
    double f0[3];
    double f1[3];
    double location[3];
    first.ToArray(f0);
    second.ToArray(f1);
    pierce.ToArray(location);
    FinishConstruction(StoreConstructedLine(f0, f1, location, pcs, m_measured.Measuring().Plane(), 84, -1), ops);
    // True says that an axis was chosen, not that a record was stored.
    return true;
}

void ConstructionCommands::OnConstructIntersect()
{
    m_measured.SetCommand(static_cast<int>(cmd::kIntersect));
    m_status.SetStatusTextId(1098);
    const Operands ops = ChooseOperands();
    if (!ops.Usable() || !CanConstructIntersect(ops.a, ops.b)) {
        Refuse();
        return;
    }
    const ent_tp& a = *ops.a;
    const ent_tp& b = *ops.b;
    const auto pcs = static_cast<std::int16_t>(a.m_pcsNumber);
    // One bit stands for each kind and the pair is their union, so the order of the operands does
    // not matter: a plane (8) with a line (2) gives 10, and two planes give 8.
    const std::uint32_t mask = PairKindMask(a, b);
    char code = '5';
    IntersectCandidates c;
    bool found = false;
    bool markGap = false;  // the chosen point is not a true crossing
    const ent_tp* run = RunFeature();
    // One step of the last displayed digit, turned back from display to internal units. Precision
    // 3 with a scale of 1 gives 0.001.
    const double resolution = std::pow(10.0, -g_globalData.Display().Precision()) / UnitScale();

    // Two planes meet in a line and a plane cuts a sphere in a circle, so both pairs store their
    // own kind of record and return before the point candidates are used.
    if (mask == 8) {
        Vec3 point;
        Vec3 direction;
        if (!PlanePlaneLine(point, direction, Vec3::FromArray(a.m_geometry.plane.point),
                            Vec3::FromArray(a.m_geometry.plane.normal), Vec3::FromArray(b.m_geometry.plane.point),
                            Vec3::FromArray(b.m_geometry.plane.normal))) {
            Refuse();
            return;
        }
        if (!StoreIntersectLine(ops, point, direction))
            m_status.SetStatusTextId(0);
        return;
    }
    if (mask == 72) {
        const ent_tp& plane = a.m_kind == Kind::Plane ? a : b;
        const ent_tp& sphere = a.m_kind == Kind::Sphere ? a : b;
        Vec3 centre;
        double radius = 0.0;
        if (!IntersectPlaneSphere(centre, radius, Vec3::FromArray(plane.m_geometry.plane.point),
                                  Vec3::FromArray(plane.m_geometry.plane.normal),
                                  Vec3::FromArray(sphere.m_geometry.sphere.centre), sphere.m_geometry.sphere.radius)) {
            Refuse();
            return;
        }
        double m[3];
        double location[3];
        // The centre is kept twice, in machine coordinates for the geometry and in the PCS for the
        // reported location.
        centre.ToArray(m);
        ToPcs(centre, pcs, true).ToArray(location);
        const double up[3] = {0.0, 0.0, 1.0};
        g_globalData.Format().SetFromHits(false);
        CircleFields f;
        f.kind = Kind::Circle;
        f.centre = m;
        f.normal = up;
        f.radius = radius;
        f.startAngle = 0.0;
        f.secondAngle = 6.283185307179586;
        f.location = location;
        f.pcs = pcs;
        f.sizeCode = sphere.m_geometry.sphere.sizeMode;
        f.creationCode = 'C';
        f.planeCode = plane.GetNormalPlaneCode();
        f.format = g_formatFlags;
        ent_tp* feature = Store(m_document.GetStore().CreateCircleFeature(f));
        if (feature) {
            // 84 marks an intersection for ReplayCommandOf, whichever kind of feature comes out of
            // it.
            feature->m_constructionCode = 84;
            feature->m_constructionChoice = run ? run->m_constructionChoice : -1;
        }
        FinishConstruction(feature, ops);
        return;
    }

    switch (mask) {
    case 2:
    case 16:
        // Two lines pass on their plane only if they share it; otherwise, and for mask 16, the
        // point keeps '5'.
        if (mask == 2 && a.GetProjectionPlane() == b.GetProjectionPlane())
            code = a.GetProjectionPlane();
        // Needing a choice here means the lines do not truly meet within the resolution, so the
        // chosen point is marked with the gap.
        found = IntersectLines(c, AxisOf(a), AxisOf(b), resolution);
        if (found && c.needChoice)
            markGap = true;
        break;
    case 4: {
        // Leaving the case with found still false leads to the common refusal below, so circles in
        // different planes are never intersected.
        if (a.GetProjectionPlane() != b.GetProjectionPlane())
            break;
        code = a.GetProjectionPlane();
        found = IntersectCircles(c, Vec3::FromArray(a.m_geometry.circle.centre), a.m_geometry.circle.radius,
                                 Vec3::FromArray(b.m_geometry.circle.centre), b.m_geometry.circle.radius,
                                 PlaneNormalOfCode(code, pcs));
        break;
    }
    case 6: {
        const ent_tp& circle = a.m_kind == Kind::Line ? b : a;
        const ent_tp& line = a.m_kind == Kind::Line ? a : b;
        if (circle.GetProjectionPlane() != line.GetProjectionPlane())
            break;
        code = circle.GetProjectionPlane();
        found = IntersectLineCircle(c, Vec3::FromArray(circle.m_geometry.circle.centre), circle.m_geometry.circle.radius,
                                    AxisOf(line));
        break;
    }
    case 10: case 24: case 40: {
        const ent_tp& plane = a.m_kind == Kind::Plane ? a : b;
        const ent_tp& other = a.m_kind == Kind::Plane ? b : a;
        Vec3 point;
        if (IntersectLinePlane(point, AxisOf(other), Vec3::FromArray(plane.m_geometry.plane.point),
                               Vec3::FromArray(plane.m_geometry.plane.normal))) {
            c = IntersectCandidates{};
            c.point[0] = point;
            c.enabled[0] = true;
            found = true;
            // The point takes over the plane's own code if the plane is square to an axis; a
            // tilted plane gives '5'.
            code = plane.IsAxisAligned() ? plane.GetNormalPlaneCode() : '5';
        }
        break;
    }
    case 66: case 80: case 96: {
        const ent_tp& sphere = a.m_kind == Kind::Sphere ? a : b;
        const ent_tp& other = a.m_kind == Kind::Sphere ? b : a;
        const ConstructLine axis = AxisOf(other);
        Vec3 first;
        Vec3 second;
        c = IntersectCandidates{};
        // The count decides the slot: 2 for a miss, 1 for a single touch, 3 and 4 for two
        // crossings. A miss still counts as found and uses the point left in first.
        const int count = IntersectLineSphere(first, second, axis.p0, axis.p1 - axis.p0,
                                              Vec3::FromArray(sphere.m_geometry.sphere.centre),
                                              sphere.m_geometry.sphere.radius);
        if (count == 0) {
            c.point[2] = first;
            c.enabled[2] = true;
            c.result = 2;
        } else if (count == 1) {
            c.point[1] = first;
            c.enabled[1] = true;
            c.result = 1;
        } else {
            c.point[3] = first;
            c.point[4] = second;
            c.enabled[3] = c.enabled[4] = true;
            c.picture = 140;
            c.needChoice = true;
        }
        found = true;
        break;
    }
    default:
        break;
    }
    if (!found) {
        Refuse();
        return;
    }

    int chosen = c.result;
    if (c.needChoice) {
        int stored = run ? run->m_constructionChoice : -1;
        // A stored line and sphere intersection may carry no choice, and then the first crossing,
        // slot 3, is used. Other pairs without a stored choice fall through to asking the
        // operator, even in a run.
        if (run && stored == -1 && (mask == 66 || mask == 80 || mask == 96))
            stored = 3;
        if (run && stored != -1) {
            // The stored slot may be empty now that the operands have new values. The step is then
            // given up with nothing stored; the range test must precede the array access.
            if (stored < 0 || stored > 4 || !c.enabled[stored]) {
                m_host.AskAbortRun();
                m_run.AdvanceAfterFeature();
                return;
            }
            chosen = stored;
        } else {
            std::string texts[5];
            const int decimals = std::min(g_globalData.Display().Precision(), 5);
            const double scale = UnitScale();
            for (int i = 0; i < 5; ++i) {
                if (!c.enabled[i])
                    continue;
                // The labels show the candidates in the current PCS and in display units; the
                // candidates themselves stay in machine coordinates for storing.
                const Vec3 p = ToPcs(c.point[i], Pcs().Current(), true) * scale;
                if (g_formatFlags.IsBitSet(formatbit::kPolar)) {
                    double angle = std::atan2(p.y, p.x) * kDegreesPerRadian;
                    texts[i] = "R=" + FormatLength(Norm(p), decimals) + " A="
                               + FormatLength(angle, g_anglePrecision[g_globalData.Display().ToleranceColumn()]);
                } else if (code == '2' || code == 'A') {
                    texts[i] = "X=" + FormatLength(p.x, decimals) + " Y=" + FormatLength(p.y, decimals);
                } else if (code == '4' || code == 'C') {
                    texts[i] = "Z=" + FormatLength(p.z, decimals) + " X=" + FormatLength(p.x, decimals);
                } else if (code == '6' || code == 'B') {
                    texts[i] = "Y=" + FormatLength(p.y, decimals) + " Z=" + FormatLength(p.z, decimals);
                } else {
                    texts[i] = FormatLength(p.x, decimals) + ", " + FormatLength(p.y, decimals) + ", "
                             + FormatLength(p.z, decimals);
                }
            }
            chosen = m_host.ChooseIntersectionPoint(texts, c.enabled, c.picture);
            // An answer outside the slots, or a slot without a point, ends the command with
            // nothing stored.
            if (chosen < 0 || chosen > 4 || !c.enabled[chosen]) {
                m_status.SetStatusTextId(0);
                m_run.AdvanceAfterFeature();
                return;
            }
        }
    }
    // The picture tells how the candidates are laid out: for 140 and 141 slots 0 to 2 lie off the
    // true crossings, for 142 and 143 slot 2 alone does. A zero gap leaves the mark as it was.
    if (c.gap != 0.0) {
        if ((c.picture == 140 || c.picture == 141) && chosen <= 2)
            markGap = true;
        if ((c.picture == 142 || c.picture == 143) && chosen == 2)
            markGap = true;
    }
    g_globalData.Format().SetFromHits(false);
    ent_tp* feature = StorePoint(c.point[chosen], pcs, code, 'C');
    if (feature) {
        if (markGap) {
            feature->m_geometry.point.mark = 1;
            // Lines report the gap in display units, as the operator reads it.
            feature->m_geometry.point.markValue = (mask == 2 || mask == 16) ? c.gap * UnitScale() : c.gap;
        }
        feature->m_constructionCode = 84;
        // The slot is saved so that a run can pick the same candidate again. If no choice was
        // needed, the run's value is passed on, or -1.
        feature->m_constructionChoice = c.needChoice ? chosen : (run ? run->m_constructionChoice : -1);
    }
    FinishConstruction(feature, ops);
}
