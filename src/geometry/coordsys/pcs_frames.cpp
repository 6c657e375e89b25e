/*
 * Builds PCS axis rows and the start state of the table that holds them. OrientRows and AlignRows
 * share one scheme: InRows measures a machine direction against the current rows, MaxAbsIndex
 * picks the axis it lies nearest to, and CompleteRightHanded derives the remaining row. Both work
 * on a copy of the entry and assign it at the end, so a failed call changes nothing and the entry
 * may itself be the current one. ComputeOffsetAlignPoint does its geometry in PCS coordinates and
 * converts at both ends.
 */
#include "geometry/coordsys/pcs_frames.h"

#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/view_tp.h"

#include <cmath>

namespace {

Vec3 RowOf(const double rows[3][3], int i)
{
    return Vec3::FromArray(rows[i]);
}

// Current-PCS components of a machine direction.
Vec3 InRows(const double rows[3][3], Vec3 d)
{
    return {Dot(RowOf(rows, 0), d), Dot(RowOf(rows, 1), d), Dot(RowOf(rows, 2), d)};
}

// The comparison is strict, so a tie goes to the lower index: (1, -1, 0) gives 0.
int MaxAbsIndex(Vec3 v)
{
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[static_cast<std::size_t>(i)]) > std::fabs(v[static_cast<std::size_t>(k)]))
            k = i;
    return k;
}

// Row j from the other two so that X x Y = Z holds.
void CompleteRightHanded(double rows[3][3], int j)
{
    // The cyclic order fixes the sign: j = 1 gives row 2 x row 0, that is Z x X = Y. The other two
    // rows must already be written.
    const Vec3 third = Unit(Cross(RowOf(rows, (j + 1) % 3), RowOf(rows, (j + 2) % 3)));
    third.ToArray(rows[j]);
}

// Indexed by view, then axis, then machine component. The slanted views are rounded to six
// decimals, so their rows are unit length only to about that precision.
constexpr double kViewRows[7][3][3] = {
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {{0.707107, 0.707107, 0}, {-0.408202, 0.408202, 0.816543}, {0.577383, -0.577383, 0.577285}},
    {{0.5, -0.853553, 0.146447}, {0.5, 0.146447, -0.853553}, {0.707107, 0.5, 0.5}},
};

// The two in-plane coordinates of plane c: (x, y), (z, x) or (y, z); false for others.
bool PlaneAxes(char c, int& u, int& v)
{
    switch (c) {
    case '2': case 'A': u = 0, v = 1; return true;
    case '4': case 'C': u = 2, v = 0; return true;
    case '6': case 'B': u = 1, v = 2; return true;
    default: return false;
    }
}

} // namespace

// Plain indices and character codes are accepted side by side: the number 1 and the character '1'
// both give Y, but the character '0' gives -1.
int AxisOfStateWord(int word)
{
    switch (word) {
    case 0: case '4': case '6': return 0;
    case 1: case '1': case '9': return 1;
    case 2: case '2': case '8': return 2;
    default: return -1;
    }
}

int OrientRows(view_tp& entry, const view_tp& current, Vec3 d)
{
    d = Unit(d);
    if (Norm(d) == 0.0)
        return -1;
    const Vec3 dp = InRows(current.m_axes, d);
    const int k = MaxAbsIndex(dp);
    // A datum direction pointing the other way must not reverse the axis. With identity rows,
    // (0.1, 0, -1) gives k = 2 and becomes about (-0.0995, 0, 0.995).
    if (dp[static_cast<std::size_t>(k)] < 0.0)
        d = -d;
    const int r = k == 2 ? 0 : 2;
    // The three indices add up to 3, so j is the one left over: k = 2 gives r = 0 and j = 1.
    const int j = 3 - k - r;
    // The reference axis with its part along d removed; it keeps its side of the old one.
    const Vec3 q = RowOf(current.m_axes, r);
    Vec3 reference = Unit(q - Dot(q, d) * d);
    if (Norm(reference) == 0.0)
        return -1;
    if (Dot(reference, q) < 0.0)
        reference = -reference;
    // The copy carries over what is not set below, such as the entry's serial.
    view_tp result = entry;
    d.ToArray(result.m_axes[k]);
    reference.ToArray(result.m_axes[r]);
    CompleteRightHanded(result.m_axes, j);
    for (int i = 0; i < 3; ++i) {
        result.m_axisFlags[i] = 0;
        result.m_originFlags[i] = 0;
        result.m_origin[i] = current.m_origin[i];
    }
    result.m_axisFlags[k] = 1;
    result.m_primaryAxis = k;
    result.m_secondaryAxis = r;
    result.m_thirdAxis = k;
    entry = result;
    return k;
}

int AlignRows(view_tp& entry, const view_tp& current, Vec3 d, int m)
{
    if (m < 0 || m > 2)
        return -1;
    const Vec3 normal = RowOf(current.m_axes, m);
    // The alignment direction lies in the plane normal to axis m.
    Vec3 inPlane = d - Dot(d, normal) * normal;
    Vec3 dp = InRows(current.m_axes, inPlane);
    // d is not normalised here, so the limit is a length in d's own units. A d parallel to axis m
    // ends here.
    if (Norm(dp) < 1e-12)
        return -1;
    const int k = MaxAbsIndex(dp);
    if (dp[static_cast<std::size_t>(k)] < 0.0)
        inPlane = -inPlane;
    inPlane = Unit(inPlane);
    const int j = 3 - k - m;
    view_tp result = entry;
    inPlane.ToArray(result.m_axes[k]);
    normal.ToArray(result.m_axes[m]);
    CompleteRightHanded(result.m_axes, j);
    result.m_primaryAxis = m;
    result.m_thirdAxis = m;
    result.m_secondaryAxis = k;
    if (result.m_axisFlags[0] == 0 && result.m_axisFlags[1] == 0 && result.m_axisFlags[2] == 0) {
        result.m_axisFlags[0] = result.m_axisFlags[1] = result.m_axisFlags[2] = 1;
    } else {
        // When OrientRows has left just flag m set, this adds the other two; m = 2 sets flags 0
        // and 1.
        result.m_axisFlags[(m + 1) % 3] = 1;
        result.m_axisFlags[(m + 2) % 3] = 1;
    }
    entry = result;
    return k;
}

void RotateRows(double out[3][3], const double current[3][3], int axis, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Any axis other than 0 or 1 turns about Z. A quarter turn about Z on identity rows gives X =
    // (0, 1, 0) and Y = (-1, 0, 0).
    if (axis == 0) {
        m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
    } else if (axis == 1) {
        m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
    } else {
        m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
    }
    // Built apart from out, so out and current may be the same array; writing straight into it
    // would feed turned rows into the later sums.
    double result[3][3];
    for (int i = 0; i < 3; ++i) {
        Vec3 row{};
        for (int j = 0; j < 3; ++j)
            row += m[i][j] * RowOf(current, j);
        Unit(row).ToArray(result[i]);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = result[i][j];
}

bool ComputeOffsetAlignPoint(Vec3 p, Vec3 q, double e, char c, short pcs, Vec3& out)
{
    int u = 0;
    int v = 0;
    if (!PlaneAxes(c, u, v))
        return false;
    double pp[3];
    double qp[3];
    p.ToArray(pp);
    q.ToArray(qp);
    MachineToPcs(pp, pp, pcs, true);
    MachineToPcs(qp, qp, pcs, true);
    const double vx = pp[u] - qp[u];
    const double vy = pp[v] - qp[v];
    const double length = std::hypot(vx, vy);
    // A line through Q cannot pass at |e| or more from P when P lies nearer than that.
    if (!(std::fabs(e) < length))
        return false;
    // Q, P and the point sought form a right triangle with the right angle at the point:
    // hypotenuse length, legs |e| and tangent. The angle at Q is added to the direction from Q to
    // P, so the sign of e chooses the side. With Q (0, 0), P (5, 0) and e = 3, tangent is 4 and
    // the point is (3.2, 2.4).
    const double tangent = std::sqrt(length * length - e * e);
    const double phi = std::atan2(vy, vx) + std::atan2(e, tangent);
    // The coordinate across the plane stays 0, so the result lies in the plane through the PCS
    // origin, whatever the height of P and Q.
    double point[3] = {0.0, 0.0, 0.0};
    point[u] = qp[u] + tangent * std::cos(phi);
    point[v] = qp[v] + tangent * std::sin(phi);
    PcsToMachine(point, point, pcs, true);
    out = Vec3::FromArray(point);
    return true;
}

bool ThreePointRows(Vec3 p1, Vec3 p2, Vec3 p3, double rows[3][3])
{
    constexpr double kTiny = 1e-7;
    if (Distance(p1, p2) < kTiny)
        return false;
    const Vec3 x = Unit(p2 - p1);
    // P3 dropped onto the line through P1 and P2, which makes y square to x. P1 (0, 0, 0), P2 (2,
    // 0, 0) and P3 (1, 3, 0) give foot (1, 0, 0) and y (0, 1, 0).
    const Vec3 foot = p1 + Dot(p3 - p1, x) * x;
    if (Distance(p3, foot) < kTiny)
        return false;
    const Vec3 y = Unit(p3 - foot);
    x.ToArray(rows[0]);
    y.ToArray(rows[1]);
    Unit(Cross(x, y)).ToArray(rows[2]);
    return true;
}

void ResetPcsTable(CoordinateSystems& pcs, bool keepEntries)
{
    if (!keepEntries) {
        for (int e = 0; e < kPcsTableSize; ++e) {
            view_tp& entry = pcs.Build(e);
            entry = view_tp();
            // The standard views below keep this serial, so code that skips -1, such as the layer
            // tree, passes over them.
            entry.m_serial = -1;
            for (int i = 0; i < 3; ++i)
                entry.m_axes[i][i] = 1.0;
        }
        // The standard views are frames for the graphic window, not part systems.
        for (int e = 0; e < 7; ++e)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    pcs.Build(e + 1).m_axes[i][j] = kViewRows[e][i][j];
    }
    // This part also runs for kept entries, but it leaves the machine's axes and origin as they
    // are.
    view_tp& machine = pcs.Build(0);
    machine.m_serial = 0;
    for (int i = 0; i < 3; ++i) {
        machine.m_axisFlags[i] = 0;
        machine.m_originFlags[i] = 0;
    }
    machine.m_primaryAxis = 2;
    machine.m_thirdAxis = 2;
    machine.m_secondaryAxis = 1;
    pcs.BeginNewProgram();
}
