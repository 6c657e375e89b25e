/*
 * Draws measured features as OpenGL glyphs and, on request, their deviations from the CAD model as
 * whiskers. DrawFeatureGlyph chooses the glyph by feature kind; IsDrawnKind tells from a filter
 * word whether a kind is shown. Drawing goes straight into the current GL context, in machine
 * coordinates, so values held in a feature's PCS are converted first. Round shapes are drawn in a
 * local frame made by AxisFrame and MultFrame between a matrix push and pop. GlyphStyle runs
 * through all of it, and with its colours off the code changes neither colour nor lighting.
 */
#include "graphics/feature_glyphs.h"

#include "model/creation_code.h"

#include "graphics/ramp_color.h"
#include "kernel/vector3d.h"
#include "model/attribute_ids.h"
#include "model/characteristic_index.h"
#include "model/cone_services.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/hit_tp.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Radians per degree: multiply by it to get radians, divide by it to get degrees.
constexpr double kDegree = std::numbers::pi / 180.0;
// Line subtype of a scan, which is drawn through its hits instead of between two end points and
// has its own filter bit.
constexpr std::int32_t kScanPolyline = 521;

struct Tessellation {
    double circleStep;   // degrees per circle segment
    int cylinderSlices;
    int sphereSlices;
};

Tessellation TessellationOf(GlyphResolution r)
{
    switch (r) {
    // A full circle takes 90 segments here, 720 at high resolution and 360 by default. Each step
    // divides 180 evenly, which lets the half-circle caps of a slot end exactly on its sides.
    case GlyphResolution::Low: return {4.0, 8, 10};
    case GlyphResolution::High: return {0.5, 24, 32};
    default: return {1.0, 10, 16};
    }
}

void Colour(const GlyphStyle& s, double r, double g, double b)
{
    // With colours off, the colour already set in the context stays in force for the whole glyph.
    if (s.colours)
        glColor3d(r, g, b);
}

// Surfaces are lit in the shaded modes; lines keep their flat colour.
void LightOn(const GlyphStyle& s)
{
    if (s.colours && !s.wireframe && s.quadrics == QuadricStyle::Fill)
        glEnable(GL_LIGHTING);
}

void LightOff(const GlyphStyle& s)
{
    // Unlike LightOn this does not test the quadric style, so lighting ends up off even where
    // LightOn did not switch it on.
    if (s.colours && !s.wireframe)
        glDisable(GL_LIGHTING);
}

void Vertex(Vec3 p)
{
    glVertex3d(p.x, p.y, p.z);
}

// Multiplies the model-view matrix by the frame (origin, x, y, z axes).
void MultFrame(Vec3 o, Vec3 x, Vec3 y, Vec3 z)
{
    // OpenGL reads matrices column by column, so each group of four is one column: the three axes,
    // then the origin. Local (1,0,0) lands on o + x.
    const double m[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1};
    glMultMatrixd(m);
}

// Builds a right-angled unit frame with z along the axis; where x points around the axis is the
// kernel's choice. On false the outputs are untouched, and callers draw nothing for that shape.
bool AxisFrame(Vec3 axis, Vec3& x, Vec3& y, Vec3& z)
{
    IwVector3d unit, xd, yd;
    if (IwVector3d(axis.x, axis.y, axis.z).MakeUnitOrthoVectors(nullptr, unit, xd, yd) != IW_SUCCESS)
        return false;
    x = {xd.x, xd.y, xd.z};
    y = {yd.x, yd.y, yd.z};
    z = {unit.x, unit.y, unit.z};
    return true;
}

template <typename F>
void ForEachHit(const ent_tp& f, F&& fn)
{
    if (!f.m_hitList)
        return;
    // GetNext returns the current element and advances pos, so it must run exactly once per turn.
    // Elements that are not hits are skipped.
    for (POSITION pos = f.m_hitList->GetHeadPosition(); pos;)
        if (const auto* hit = dynamic_cast<const hit_tp*>(f.m_hitList->GetNext(pos)))
            fn(Vec3::FromArray(hit->m_position));
}

void DrawPointGlyph(const ent_tp& f, const GlyphStyle& s)
{
    const double h = 0.05 * s.glyphSize;
    if (f.m_kind == Kind::PointCloud) {
        ForEachHit(f, [&](Vec3 p) { DrawCross(p, h); });
        return;
    }
    // A cone gets here when DrawFeatureGlyph finds form code 3; it is marked by a cross at its
    // apex.
    if (f.m_kind == Kind::Cone) {
        double apex[3];
        ConeApex(apex, f.m_geometry.cone);
        DrawCross(Vec3::FromArray(apex), h);
        return;
    }
    const Vec3 p = Vec3::FromArray(f.m_geometry.point.position);
    DrawCross(p, h);
    if (CreationOf(f) == CreationCode::kVectorPoint) {
        double v[3];
        // The direction is stored in the feature's PCS, unlike the position, and is turned without
        // shifting, hence false.
        PcsToMachine(v, f.m_geometry.point.direction, static_cast<short>(f.m_pcsNumber), false);
        // The arrow grows with the glyph size but has a lower limit: size 2 would give 0.1 and is
        // raised to 0.2, size 10 gives 0.5.
        const double len = std::max(0.05 * s.glyphSize, 0.2);
        Colour(s, 0.858, 0.482, 0.023);
        glBegin(GL_LINES);
        Vertex(p);
        Vertex(p + Vec3::FromArray(v) * len);
        glEnd();
    }
}

void DrawHitsGlyph(const ent_tp& f, const GlyphStyle& s)
{
    // Hits are not drawn while a run is in progress.
    if (s.runInProgress)
        return;
    if (s.dataCloud) {
        ForEachHit(f, [&](Vec3 p) { DrawCross(p, 0.05 * s.glyphSize); });
        return;
    }
    // Joins the hits in list order; with fewer than two hits OpenGL draws nothing.
    glBegin(GL_LINE_STRIP);
    ForEachHit(f, [](Vec3 p) { Vertex(p); });
    glEnd();
}

// Keeps only the coordinate of the axis a second direction code names.
Vec3 ReduceToAxis(Vec3 p, char code)
{
    // For code '2' the point (3,4,5) becomes (0,0,5). A code not listed leaves the point as it is.
    switch (code) {
    case '1': case '9': return {0, p.y, 0};
    case '2': case '8': return {0, 0, p.z};
    case '4': case '6': return {p.x, 0, 0};
    default: return p;
    }
}

void DrawLineGlyph(const ent_tp& f, const GlyphStyle&)
{
    Vec3 a = Vec3::FromArray(f.m_geometry.line.start);
    Vec3 b = Vec3::FromArray(f.m_geometry.line.end);
    // This construction moves the line so that it starts at the feature's location, reduced to one
    // axis in the PCS.
    if (CreationOf(f) == CreationCode::kConstructed && f.m_constructionCode == 'B') {
        const Vec3 local = ReduceToAxis(Vec3::FromArray(f.m_location), f.m_directionCode);
        double start[3], in[3];
        local.ToArray(in);
        PcsToMachine(start, in, static_cast<short>(f.m_pcsNumber), true);
        // The span must be taken before a is overwritten; it keeps length and direction. A line
        // from (0,0,0) to (1,0,0) moved to (0,2,0) ends at (1,2,0).
        const Vec3 delta = b - a;
        a = Vec3::FromArray(start);
        b = a + delta;
    }
    glBegin(GL_LINES);
    Vertex(a);
    Vertex(b);
    glEnd();
}

void DrawCircleGlyph(const ent_tp& f, const GlyphStyle& s)
{
    const CircleGeometry& c = f.m_geometry.circle;
    double start = 0.0, end = 360.0;
    // Without this attribute the angles are ignored and the whole circle is drawn. The stored
    // angles are in radians, the loop below counts in degrees.
    if (f.m_attributes && f.m_attributes->HasPair(attr::kArcOrFullCircle, attr::kArcOrFullCircle)) {
        start = c.startAngle / kDegree;
        end = std::max(c.secondAngle / kDegree, start);
    }
    const Vec3 centre = Vec3::FromArray(c.centre);
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const char plane = f.m_planeCode;
    if (plane == '5' || plane == 'D') {
        // A circle in space lies in the plane of its own normal.
        if (!AxisFrame(Vec3::FromArray(c.normal), x, y, z))
            return;
    } else {
        const short pcs = static_cast<short>(f.m_pcsNumber);
        // Starts from the unit axes and turns them in place, which gives the PCS axes in machine
        // coordinates. They are directions, so the PCS origin must not be added.
        double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (auto& axis : axes)
            PcsToMachine(axis, axis, pcs, false);
        x = Vec3::FromArray(axes[0]);
        y = Vec3::FromArray(axes[1]);
        z = Vec3::FromArray(axes[2]);
        if (plane == '4') { // the ZX plane: turned 90 degrees about X
            // The old axis is saved because it is still needed after being overwritten. The minus
            // sign keeps the frame right-handed, so angles still run counter-clockwise about the
            // new z.
            const Vec3 oldY = y;
            y = z;
            z = -oldY;
        } else if (plane == '6') { // the YZ plane: turned 90 degrees about Y
            const Vec3 oldX = x;
            x = -z;
            z = oldX;
        }
    }
    const double r = c.radius;
    const double step = TessellationOf(s.resolution).circleStep;
    glPushMatrix();
    MultFrame(centre, x, y, z);
    glBegin(GL_LINE_STRIP);
    // The sweep starts on a whole degree, so the steps fall on exactly representable angles and
    // the comparison after the loop is reliable.
    double a = std::trunc(start);
    for (; a <= end; a += step)
        glVertex3d(r * std::cos(a * kDegree), r * std::sin(a * kDegree), 0.0);
    // After the loop a is one step too far, so a - step is the last angle drawn. With a step of 4
    // and an end of 90 that is 88, and one more point is needed at 90; with an end of 360 nothing
    // is added.
    if (a - step != end)
        glVertex3d(r * std::cos(end * kDegree), r * std::sin(end * kDegree), 0.0);
    glEnd();
    glPopMatrix();
}

} // namespace

// Centres the glyph over the measured area: the mean of the hits is projected onto the plane. For
// the plane z = 0 and a mean of (2,3,0.1) the result is (2,3,0).
Vec3 PlaneGlyphCentre(const ent_tp& f)
{
    const Vec3 normal = Vec3::FromArray(f.m_geometry.plane.normal);
    Vec3 centre = Vec3::FromArray(f.m_geometry.plane.point);
    int hits = 0;
    Vec3 sum{};
    ForEachHit(f, [&](Vec3 p) {
        sum += p;
        ++hits;
    });
    // Without hits there is no mean to divide out, and the plane's stored point is used. The same
    // happens if the projection fails.
    if (hits > 0) {
        const Vec3 mean = sum / hits;
        const IwVector3d n(normal.x, normal.y, normal.z);
        IwVector3d projected;
        if (iwgu_PointProjectToPlane({mean.x, mean.y, mean.z}, {centre.x, centre.y, centre.z}, n, projected) ==
            IW_SUCCESS)
            centre = {projected.x, projected.y, projected.z};
    }
    return centre;
}

namespace {

void DrawPlaneGlyph(const ent_tp& f, const GlyphStyle& s)
{
    const Vec3 normal = Vec3::FromArray(f.m_geometry.plane.normal);
    const Vec3 centre = PlaneGlyphCentre(f);
    Vec3 u, v, z;
    if (!AxisFrame(normal, u, v, z))
        return;
    // The corners go round the square in order, so the loop does not cross itself and corners 0-2
    // and 1-3 are the diagonals drawn last. The axes are unit vectors, so the sides are 1 long
    // whatever the glyph size.
    const Vec3 corners[4] = {centre + u * 0.5 + v * 0.5, centre - u * 0.5 + v * 0.5, centre - u * 0.5 - v * 0.5,
                             centre + u * 0.5 - v * 0.5};
    glBegin(GL_LINE_LOOP);
    for (const Vec3& c : corners)
        Vertex(c);
    glEnd();
    Colour(s, 0.858, 0.482, 0.023);
    glBegin(GL_LINES);
    Vertex(centre);
    Vertex(centre + z * 0.5);
    glEnd();
    Colour(s, 0.5, 0.5, 0.5);
    glBegin(GL_LINES);
    Vertex(corners[0]);
    Vertex(corners[2]);
    Vertex(corners[1]);
    Vertex(corners[3]);
    glEnd();
}

// Serves cylinders, with equal radii, and cones. Local z runs from p1 to p2; without a usable axis
// nothing is drawn.
void DrawCylinderGlyph(Vec3 p1, Vec3 p2, double r1, double r2, const GlyphStyle& s)
{
    Vec3 x, y, z;
    const Vec3 axis = p2 - p1;
    if (!AxisFrame(axis, x, y, z))
        return;
    const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const int slices = TessellationOf(s.resolution).cylinderSlices;
    glPushMatrix();
    MultFrame(p1, x, y, z);
    // The body is drawn only outside wireframe mode; the line version after it is drawn in both
    // cases and gives the body its edges.
    if (!s.wireframe) {
        LightOn(s);
        DrawCylinder(r1, r2, length, slices, 5, s.quadrics);
        LightOff(s);
    }
    DrawCylinder(r1, r2, length, slices, 1, QuadricStyle::Line);
    glPopMatrix();
}

void DrawSphereGlyph(const ent_tp& f, const GlyphStyle& s)
{
    const SphereGeometry& g = f.m_geometry.sphere;
    const int n = TessellationOf(s.resolution).sphereSlices;
    glPushMatrix();
    // Moving the origin is enough, since a sphere needs no orientation.
    glTranslated(g.centre[0], g.centre[1], g.centre[2]);
    LightOn(s);
    DrawSphere(g.radius, n, n, s.quadrics);
    LightOff(s);
    glPopMatrix();
}

// In-plane axes of the slot's projection plane, in the feature's PCS.
void SlotAxes(char plane, int& a, int& b)
{
    // The results are coordinate indexes with 0, 1, 2 for X, Y, Z: 'B' selects YZ, 'C' selects XZ,
    // any other code XY.
    if (plane == 'B') {
        a = 1;
        b = 2;
    } else if (plane == 'C') {
        a = 0;
        b = 2;
    } else {
        a = 0;
        b = 1;
    }
}

// Draws a centre cross, two straight sides and two half-circle caps. The outline is computed in
// the feature's PCS, where the slot lies along two coordinate axes, and each point is converted
// back just before it is drawn.
void DrawSlotGlyph(const ent_tp& f, const GlyphStyle& s)
{
    if (CreationOf(f) != CreationCode::kOvalSlot || !f.m_attributes)
        return;
    double m1[3], m2[3];
    if (!f.m_attributes->GetTriple(attr::kSlotCentre1, attr::kSlotCentre1, m1) ||
        !f.m_attributes->GetTriple(attr::kSlotCentre2, attr::kSlotCentre2, m2))
        return;
    const short pcs = static_cast<short>(f.m_pcsNumber);
    double c1[3], c2[3];
    MachineToPcs(c1, m1, pcs, true);
    MachineToPcs(c2, m2, pcs, true);
    // Half the width is both the offset of the sides from the centre line and the radius of the
    // caps.
    const double w = f.GetCharacteristicValue(charindex::kWidth, false, true) / 2.0;
    int ia = 0, ib = 1;
    SlotAxes(f.GetProjectionPlane(), ia, ib);
    const double du = c2[ia] - c1[ia], dv = c2[ib] - c1[ib];
    const double len = std::hypot(du, dv);
    // Coinciding centres give no direction, and the division by len below needs a length above
    // zero.
    if (len <= 0.0)
        return;
    // Points of the slot outline in the PCS, taken back to machine coordinates.
    auto point = [&](const double* base, double a, double b) {
        // Only the two in-plane coordinates are moved; the third stays that of the base point.
        double p[3] = {base[0], base[1], base[2]}, out[3];
        p[ia] += a;
        p[ib] += b;
        PcsToMachine(out, p, pcs, true);
        return Vec3::FromArray(out);
    };
    // The slot direction turned by 90 degrees and scaled to half the width: du = 3, dv = 4 and w =
    // 1 give (-0.8, 0.6).
    const double nu = -dv / len * w, nv = du / len * w;
    double mid[3] = {(c1[0] + c2[0]) / 2, (c1[1] + c2[1]) / 2, (c1[2] + c2[2]) / 2};
    DrawCross(point(mid, 0, 0), 0.05 * s.glyphSize);
    glBegin(GL_LINES);
    Vertex(point(c1, nu, nv));
    Vertex(point(c2, nu, nv));
    Vertex(point(c1, -nu, -nv));
    Vertex(point(c2, -nu, -nv));
    glEnd();
    const double direction = std::atan2(dv, du) / kDegree;
    const double step = TessellationOf(s.resolution).circleStep;
    for (int cap = 0; cap < 2; ++cap) {
        const double* centre = cap == 0 ? c1 : c2;
        // Each cap bulges away from the other centre. For a slot along the first axis the first
        // cap runs from 90 to 270 degrees and the second from 270 to 450.
        const double startAngle = direction + 90.0 + (cap == 0 ? 0.0 : 180.0);
        glBegin(GL_LINE_STRIP);
        // The small tolerance keeps rounding from dropping the last point, which joins the cap to
        // the side.
        for (double a = startAngle; a <= startAngle + 180.0 + 1e-9; a += step)
            Vertex(point(centre, w * std::cos(a * kDegree), w * std::sin(a * kDegree)));
        glEnd();
    }
}

bool FilterBit(unsigned word, int bit)
{
    // Bit 0 is the lowest: word 5 has bits 0 and 2 set.
    return (word >> bit) & 1u;
}

} // namespace

// Three segments of length 2h cross at p. It opens its own glBegin, so it must not be called
// between another glBegin and glEnd.
void DrawCross(Vec3 p, double h)
{
    glBegin(GL_LINES);
    glVertex3d(p.x - h, p.y, p.z);
    glVertex3d(p.x + h, p.y, p.z);
    glVertex3d(p.x, p.y - h, p.z);
    glVertex3d(p.x, p.y + h, p.z);
    glVertex3d(p.x, p.y, p.z - h);
    glVertex3d(p.x, p.y, p.z + h);
    glEnd();
}

// The bits do not follow the order of the cases: cone is 6 and sphere 5, and a scan uses bit 12
// instead of the line bit. Point clouds and slots cannot be filtered out here.
bool IsDrawnKind(const ent_tp& f, unsigned word)
{
    switch (f.KindOf()) {
    case FeatureKind::kPoint: return FilterBit(word, 0);
    case FeatureKind::kLine: return FilterBit(word, f.m_subtype == kScanPolyline ? 12 : 1);
    case FeatureKind::kCircle: return FilterBit(word, 2);
    case FeatureKind::kPlane: return FilterBit(word, 3);
    case FeatureKind::kCylinder: return FilterBit(word, 4);
    case FeatureKind::kCone: return FilterBit(word, 6);
    case FeatureKind::kSphere: return FilterBit(word, 5);
    case FeatureKind::kPointCloud:
    case FeatureKind::kIntersect4: return true;
    // Kinds without a glyph are listed by name instead of under default, so a compiler that checks
    // switches can report a newly added kind.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

// Draws a disk, a whisker or both at each model point nearest to a hit. False means the plot could
// not be made and lets the caller draw something else; true only means that the hits were
// processed, even if filters left none visible.
bool DrawWhiskerPlot(const ent_tp& f, const GlyphStyle& s)
{
    if (!s.nearestCad || !f.m_attributes)
        return false;
    const CDataArray& bag = *f.m_attributes;
    double zone[3];
    // The fallback zone has magnification 0, so a feature without a stored zone leaves at the test
    // below.
    if (!bag.GetTriple(attr::kProfileZone, attr::kProfileZone, zone)) {
        zone[0] = 0.001;
        zone[1] = -0.001;
        zone[2] = 0.0;
    }
    const double magnification = zone[2];
    if (magnification == 0.0)
        return false;
    double t = bag.HasId(attr::kToleranceBand) ? bag.GetScalar(attr::kToleranceBand) : 0.8;
    // Written as a negated comparison so that NaN is caught too; the band has to lie strictly
    // between 0 and 1.
    if (!(t > 0.0) || t >= 1.0)
        t = 0.8;
    // Clipping is a multiple of the zone limits, and 0 switches it off. With clip 2 and limits of
    // 0.01 and -0.01, deviations beyond 0.02 either way are left out.
    const double clip = bag.HasId(attr::kUseClipping) ? bag.GetScalar(attr::kClipping) : 0.0;
    const bool disks = bag.HasId(attr::kShowDisks);
    const bool whiskers = bag.HasId(attr::kShowWhiskers);
    // Either the view or the feature itself can limit the plot to points out of tolerance.
    const bool ootOnly = s.outOfToleranceOnly || bag.HasId(attr::kShowOutOfTolerance);
    const double tip = f.m_probeNumber >= 0 ? g_stylusDb.GetTipRadius(f.m_probeNumber) : 0.0;
    const double h = 0.05 * s.glyphSize;
    ForEachHit(f, [&](Vec3 p) {
        for (const Vec3& onModel : s.nearestCad(p)) {
            const Vec3 v = p - onModel;
            const double dist = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // A hit exactly on the model point gives no direction, and dist is a divisor further
            // down.
            if (dist <= 0.0)
                continue;
            const double d = dist - tip;
            if (clip > 0.0 && ((d > 0.0 && d > clip * zone[0]) || d < clip * zone[1]))
                continue;
            const RampColor colour = WhiskerRampColor(d, zone[0], zone[1], t);
            if (ootOnly && !colour.outOfTolerance)
                continue;
            // Rescales v to the signed deviation. With dist 0.12 and tip 0.125, d is -0.005 and w
            // points opposite to v, so the whisker leaves the surface on the other side.
            const Vec3 w = v * (d / dist);
            // The magnification is a percentage: at 5000 a deviation of 0.002 is drawn 0.1 long.
            const Vec3 e = w * (magnification / 100.0);
            Colour(s, colour.red, colour.green, colour.blue);
            Vec3 x, y, z;
            // A deviation of exactly zero leaves w without direction; v then orients the frame so
            // the disk can still be drawn.
            if (!AxisFrame(w.x == 0 && w.y == 0 && w.z == 0 ? v : w, x, y, z))
                continue;
            if (disks && !s.wireframe) {
                glPushMatrix();
                MultFrame(onModel, x, y, z);
                LightOn(s);
                DrawDisk(0.0, h / 2.0, 16, 2, QuadricStyle::Fill);
                LightOff(s);
                glPopMatrix();
            }
            if (whiskers) {
                // In wireframe mode the whisker is a plain line in machine coordinates; otherwise
                // it is a thin cylinder along local z, which needs the frame.
                if (s.wireframe) {
                    glBegin(GL_LINES);
                    Vertex(onModel);
                    Vertex(onModel + e);
                    glEnd();
                } else {
                    glPushMatrix();
                    MultFrame(onModel, x, y, z);
                    LightOn(s);
                    DrawCylinder(h / 4.0, h / 4.0, std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z), 6, 1,
                                 QuadricStyle::Fill);
                    LightOff(s);
                    glPopMatrix();
                }
            }
        }
    });
    return true;
}

// Sets the line width to 2 and leaves it so. For scans and point clouds a successful whisker plot
// replaces the glyph; for the other kinds it is drawn first and the glyph follows whatever the
// plot returned.
void DrawFeatureGlyph(const ent_tp& f, const GlyphStyle& s)
{
    glLineWidth(2.0f);
    switch (f.KindOf()) {
    case FeatureKind::kPoint: DrawPointGlyph(f, s); break;
    case FeatureKind::kLine:
        if (f.m_subtype == kScanPolyline) {
            // Without a model to measure the whiskers against, the scan stays drawn as its hits.
            if (!(f.m_attributes && f.m_attributes->HasId(attr::kBuildVectors) && DrawWhiskerPlot(f, s)))
                DrawHitsGlyph(f, s);
        } else {
            DrawLineGlyph(f, s);
        }
        break;
    case FeatureKind::kCircle:
        DrawWhiskerPlot(f, s);
        DrawCircleGlyph(f, s);
        break;
    case FeatureKind::kPlane:
        DrawWhiskerPlot(f, s);
        DrawPlaneGlyph(f, s);
        break;
    case FeatureKind::kCylinder: {
        DrawWhiskerPlot(f, s);
        const CylinderGeometry& g = f.m_geometry.cylinder;
        DrawCylinderGlyph(Vec3::FromArray(g.axisPoint1), Vec3::FromArray(g.axisPoint2), g.radius, g.radius, s);
        break;
    }
    case FeatureKind::kCone:
        // Form code 3 is drawn as the apex cross alone, without whiskers or a body.
        if (f.m_geometry.cone.formCode == 3) {
            DrawPointGlyph(f, s);
        } else {
            DrawWhiskerPlot(f, s);
            const ConeGeometry& g = f.m_geometry.cone;
            DrawCylinderGlyph(Vec3::FromArray(g.axisPoint1), Vec3::FromArray(g.axisPoint2), g.radius1, g.radius2, s);
        }
        break;
    case FeatureKind::kSphere:
        DrawWhiskerPlot(f, s);
        DrawSphereGlyph(f, s);
        break;
    case FeatureKind::kPointCloud:
        // The plot is tried only if the feature asks for vectors; if it is not requested or cannot
        // be made, the cloud appears as crosses at its hits.
        if (!(f.m_attributes && f.m_attributes->HasId(attr::kBuildVectors) && DrawWhiskerPlot(f, s)))
            DrawPointGlyph(f, s);
        break;
    case FeatureKind::kIntersect4:
        DrawWhiskerPlot(f, s);
        DrawSlotGlyph(f, s);
        break;
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: break;
    }
}
