/*
 * Turns one typed entry into stored features. BuildNominalFeatures makes a short-lived Builder,
 * whose Run clears the measured hits and picks the method for the kind. That method scales the
 * rows to inches, refuses sizes that are too small, adds the reference origin in relative mode and
 * converts to machine coordinates. Points, lines, circles, cylinders and spheres then loop over
 * the array items, creating a record and passing it to Finish, while a plane is left to the host's
 * fit. Hits, approach and format bits are shared state outside the Builder, so they are set before
 * the records that read them are created.
 */
#include "geometry/nominal/nominal_builder.h"

#include "geometry/construct/construct_geometry.h"
#include "geometry/construct/construction_host.h"
#include "model/hit_tp.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/vector_math.h"
#include "model/unit_scale.h"
#include "platform/profile.h"

#include <cmath>

namespace {

// Typed lengths at or below this (inches) are too small to define a feature.
constexpr double kMinimumSize = 0.01;
constexpr double kDegreesToRadians = 0.01745329251994329;

// Converts a position, so the origin of the current PCS counts as well as its rotation. With axes
// turned 90 degrees about Z and origin (10, 20, 30), PCS (1, 2, 3) becomes machine (8, 21, 33).
Vec3 ToMachine(Vec3 p)
{
    double in[3];
    double out[3];
    p.ToArray(in);
    PcsToMachine(out, in, Pcs().Current(), true);
    return Vec3::FromArray(out);
}

// Inverse of ToMachine, used by the line and cylinder arrays to step in PCS coordinates.
Vec3 ToPcs(Vec3 p)
{
    double in[3];
    double out[3];
    p.ToArray(in);
    MachineToPcs(out, in, Pcs().Current(), true);
    return Vec3::FromArray(out);
}

/// The two in-plane axes of the plane choice (XY: x, y; YZ: y, z; ZX: z, x).
void PlaneAxes(int plane, std::size_t& first, std::size_t& second)
{
    // A plane value other than 1 or 2 falls back to XY. For ZX the first axis is z, so a typed
    // pair 5, 7 ends up as x = 7, z = 5.
    first = plane == 1 ? 1 : (plane == 2 ? 2 : 0);
    second = plane == 1 ? 2 : (plane == 2 ? 0 : 1);
}

/// A 2-D entry's first and second value placed on the plane choice's axes.
Vec3 Planar(int plane, double first, double second)
{
    std::size_t a = 0;
    std::size_t b = 1;
    PlaneAxes(plane, a, b);
    Vec3 p;
    p[a] = first;
    p[b] = second;
    return p;
}

// Serves a single build. It holds references only, so the entry and the services must outlive it,
// and the unit scale is read once at construction: a change of display units during the build has
// no effect on it.
class Builder {
public:
    Builder(const NominalEntry& entry, IConstructionHost& host, IProgramDocument& document,
            IMainWindowService& window, IOperatorDialogs& dialogs, IMeasuredCommand& measured)
        : m_e(entry), m_host(host), m_document(document), m_window(window), m_dialogs(dialogs), m_measured(measured),
          m_store(document.GetStore()),
          m_scale(UnitScale())
    {
    }

    bool Run()
    {
        // Hits left from an earlier measurement would otherwise mix with the ones added here,
        // which matters most for a plane, whose fit works from the hits.
        m_measured.ClearHits();
        bool built = true;
        switch (m_e.kind) {
        case Kind::Point: built = Point(); break;
        case Kind::Line: built = Line(); break;
        case Kind::Circle: built = Circle(); break;
        case Kind::Plane: built = Plane(); break;
        case Kind::Cylinder: built = Cylinder(); break;
        case Kind::Sphere: built = Sphere(); break;
        default: break;
        }
        // Refused data returns before the redraw; the hits have been cleared by then.
        if (!built)
            return false;
        m_window.RedrawMainWindow();
        return true;
    }

private:
    // The scale turns display units into inches, so the minimum-size tests and the reference
    // origin, both in inches, can be combined with the result directly.
    Vec3 Row(int r) const
    {
        const auto i = static_cast<std::size_t>(r);
        return Vec3{m_e.rows[i][0], m_e.rows[i][1], m_e.rows[i][2]} / m_scale;
    }
    double Value(int r, int c) const
    {
        return m_e.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] / m_scale;
    }
    // Without an array exactly one item is built. With one, the count is truncated to an integer,
    // and a count of 0 skips the loops, so the build succeeds and creates nothing.
    int Items() const { return m_e.arraySet ? static_cast<int>(m_e.array.count) : 1; }
    bool Polar() const { return m_e.arraySet && m_e.array.polar != 0.0; }
    // Already in inches, so it is not divided by the scale again.
    Vec3 Increment() const { return {m_e.array.dx, m_e.array.dy, m_e.array.dz}; }

    // Must run before the records are filled, because each takes its format from g_formatFlags.
    void SetFormatBits()
    {
        g_globalData.Format().SetFromHits(!m_e.referenceGeometry);
        g_globalData.Format().SetAllowedInPcs(m_e.allowInPcs);
    }

    /// The tolerance sheet (unless in MCS), the store and the result lines.
    void Finish(ent_tp* record)
    {
        // No record was created, so there is nothing to edit or store.
        if (!record)
            return;
        if (!m_e.mcs)
            record = m_dialogs.EditFeatureTolerance(record);
        // The host is told about the pointer the store returns, and only when it is not null.
        if (ent_tp* stored = m_store.AddFeature(record))
            m_host.FeatureStored(stored);
    }

    /// Item i's position of a polar array (i from 1): on the plane choice's axes, at the
    /// typed point's distance from the origin, turned from its angle by i steps.
    Vec3 PolarPosition(int i, double rho, double startDegrees) const
    {
        // The angle is worked out from the start each time rather than added up, so rounding does
        // not build up along the array. With start 0, step 90 and rho 10 in XY, item 3 is at 270
        // degrees, which is (0, -10).
        const double angle = (i * m_e.array.angleStep + startDegrees) * kDegreesToRadians;
        Vec3 p = Planar(m_e.plane, rho * std::cos(angle), rho * std::sin(angle));
        // The turn is about the entry frame's own origin, so the reference origin is added only
        // after it.
        if (!m_e.absolute)
            p += m_e.referenceOrigin;
        return p;
    }

    // Gives degrees, because PolarPosition adds it to a step that is also in degrees. The
    // component off the chosen plane is ignored.
    double StartAngle(Vec3 p) const
    {
        std::size_t a = 0;
        std::size_t b = 1;
        PlaneAxes(m_e.plane, a, b);
        const double v[2] = {p[a], p[b]};
        return VecAngle2D(v) * kDegreesPerRadian;
    }

    bool Point()
    {
        // Stays '5' for a 3-D entry; a 2-D entry takes the letter of its plane, 'A', 'B' or 'C'
        // for 0, 1 or 2.
        char code = '5';
        Vec3 p = Row(0);
        if (!m_e.threeD) {
            code = "ABC"[m_e.plane];
            p = Planar(m_e.plane, Value(0, 0), Value(0, 1));
        }
        // Distance and angle are taken before the reference origin is added, since PolarPosition
        // adds that origin itself. Taken later, the offset would be counted twice.
        const double rho = Norm(p);
        const double start = StartAngle(p);
        m_measured.Measuring().SetApproach("ABC"[m_e.plane]);
        if (!m_e.absolute)
            p += m_e.referenceOrigin;
        // From here p stays in the entry's frame and m is the same point in machine coordinates.
        // The record needs both: p as its location, m as its geometry and hit.
        Vec3 m = m_e.mcs ? p : ToMachine(p);
        SetFormatBits();
        for (int i = 0; i < Items(); ++i) {
            // Each point carries just its own hit, so the previous item's hit has to go first.
            m_measured.ClearHits();
            double mArray[3];
            double pArray[3];
            m.ToArray(mArray);
            p.ToArray(pArray);
            m_measured.AddHit(MakeHit(mArray, m_measured.Measuring().Approach(), 0));
            const double up[3] = {0.0, 0.0, 1.0};
            PointFields f;
            f.location = pArray;
            f.first = mArray;
            f.second = mArray;
            f.direction = up;
            f.pcs = Pcs().Current();
            f.creationCode = 'M';
            f.planeCode = m_e.mcs ? '5' : code;
            f.format = g_formatFlags;
            f.hits = &m_measured;
            Finish(m_store.CreatePointFeature(f));
            if (Polar()) {
                p = PolarPosition(i + 1, rho, start);
                m = ToMachine(p);
            } else if (m_e.arraySet) {
                // The increment is along the PCS axes: the machine point follows the PCS one.
                p += Increment();
                m = m_e.mcs ? p : ToMachine(p);
            }
        }
        return true;
    }

    bool Line()
    {
        char code = '5';
        Vec3 p1 = Row(0);
        Vec3 p2 = Row(1);
        if (!m_e.threeD) {
            code = "ABC"[m_e.plane];
            p1 = Planar(m_e.plane, Value(0, 0), Value(0, 1));
            p2 = Planar(m_e.plane, Value(1, 0), Value(1, 1));
        }
        // The distance does not depend on the reference origin, so it can be tested before the
        // origin is added.
        if (Norm(p2 - p1) <= kMinimumSize)
            return false;
        if (!m_e.absolute) {
            p1 += m_e.referenceOrigin;
            p2 += m_e.referenceOrigin;
        }
        // Gives the line's location from its ends. A 3-D line, code '5', gets (0, 0, 0); a line in
        // a plane gets the point LineAxisIntercept finds.
        const auto location = [code](Vec3 a, Vec3 b) {
            double la[3];
            double lb[3];
            a.ToArray(la);
            b.ToArray(lb);
            double l[3] = {0.0, 0.0, 0.0};
            double zero[3] = {0.0, 0.0, 0.0};
            double nearAxis[3] = {0.0, 0.0, 0.0};
            if (code != '5')
                LineAxisIntercept(la, lb, l, code, zero, nearAxis);
            return Vec3::FromArray(l);
        };
        // Taken while the ends are still in the entry's frame; the next steps turn them into
        // machine points.
        Vec3 l = location(p1, p2);
        double direction[3];
        double turned[3];
        (p2 - p1).ToArray(direction);
        MachineToPcsVector(turned, direction, Pcs().Current());
        // Probed across the line in its plane; other pairings keep the approach there is.
        char approach = 0;
        // Code '5' matches none of the pairings, so a 3-D line leaves approach at 0 and the
        // current approach stays in force.
        switch (VecMaxAbsIndex(turned, 3)) {
        case 0: approach = code == 'A' ? '9' : code == 'C' ? '8' : 0; break;
        case 1: approach = code == 'A' ? '6' : code == 'B' ? '8' : 0; break;
        default: approach = code == 'B' ? '9' : code == 'C' ? '6' : 0; break;
        }
        if (approach != 0)
            m_measured.Measuring().SetApproach(approach);
        p1 = ToMachine(p1);
        p2 = ToMachine(p2);
        // The records below read their plane code back from this measuring state, so it has to be
        // set before the loop.
        m_measured.Measuring().SetWorkingPlane(code);
        SetFormatBits();
        const int required = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Line", 2);
        for (int i = 0; i < Items(); ++i) {
            m_measured.ClearHits();
            double a[3];
            double b[3];
            double la[3];
            p1.ToArray(a);
            p2.ToArray(b);
            l.ToArray(la);
            // The first hit is the start and all later ones repeat the end: with a setting of 3
            // the hits are a, b, b.
            for (int h = 0; h < required; ++h)
                m_measured.AddHit(MakeHit(h == 0 ? a : b, code, 0));
            LineFields f;
            f.kind = Kind::Line;
            f.first = a;
            f.second = b;
            f.location = la;
            f.pcs = Pcs().Current();
            f.creationCode = 'M';
            f.planeCode = m_measured.Measuring().Plane();
            f.directionCode = m_measured.Measuring().LineAxis();
            f.approach = m_measured.Measuring().Approach();
            f.format = g_formatFlags;
            f.hits = &m_measured;
            Finish(m_store.CreateLineOrPlaneFeature(f));
            if (m_e.arraySet) {
                // Increments run along the PCS axes while the ends are held as machine points, so
                // each end goes to the PCS, is moved and comes back. The location is then worked
                // out again from the moved ends.
                p1 = ToMachine(ToPcs(p1) + Increment());
                p2 = ToMachine(ToPcs(p2) + Increment());
                l = location(ToPcs(p1), ToPcs(p2));
            }
        }
        return true;
    }

    bool Circle()
    {
        char code = '5';
        Vec3 c = Row(0);
        if (!m_e.threeD) {
            code = "264"[m_e.plane];
            c = Planar(m_e.plane, Value(0, 0), Value(0, 1));
        }
        // The radius is typed in the first column of the second row. The test below also refuses
        // zero and negative values.
        const double r = Value(1, 0);
        if (r <= kMinimumSize)
            return false;
        const double rho = Norm(c);
        const double start = StartAngle(c);
        if (!m_e.absolute)
            c += m_e.referenceOrigin;
        // Keeps the centre in the entry's frame for the record's location and for the array steps,
        // while c becomes the machine centre.
        Vec3 cl = c;
        if (!m_e.mcs)
            c = ToMachine(c);
        double hit[3];
        c.ToArray(hit);
        // Added once, for the first centre only; the circle records are not given the hit list.
        m_measured.AddHit(MakeHit(hit, code, 0));
        SetFormatBits();
        for (int i = 0; i < Items(); ++i) {
            double centre[3];
            double location[3];
            c.ToArray(centre);
            cl.ToArray(location);
            const double up[3] = {0.0, 0.0, 1.0};
            CircleFields f;
            f.kind = Kind::Circle;
            f.centre = centre;
            f.normal = up;
            f.radius = r;
            f.startAngle = 0.0;
            // A full turn in radians, so the record describes a whole circle.
            f.secondAngle = 6.283185307179585;
            f.location = location;
            f.pcs = Pcs().Current();
            f.sizeCode = '2';
            f.creationCode = 'C';
            f.planeCode = code;
            f.axisCode = 'C';
            f.format = g_formatFlags;
            Finish(m_store.CreateCircleFeature(f));
            if (Polar()) {
                cl = PolarPosition(i + 1, rho, start);
                c = ToMachine(cl);
            } else if (m_e.arraySet) {
                // The step is made on the entry-frame centre and the machine centre is derived
                // from it again, so the two cannot drift apart.
                cl += Increment();
                c = m_e.mcs ? cl : ToMachine(cl);
            }
        }
        return true;
    }

    bool Plane()
    {
        // The fourth row counts only when it was typed; otherwise its zeros would enter the fit as
        // a real point.
        const int points = m_e.row4Given ? 4 : 3;
        for (int r = 0; r < points; ++r) {
            Vec3 p = Row(r);
            if (!m_e.absolute)
                p += m_e.referenceOrigin;
            // The plane computation reads hits as machine coordinates.
            double hit[3];
            (m_e.mcs ? p : ToMachine(p)).ToArray(hit);
            m_measured.AddHit(MakeHit(hit, '5', 0));
        }
        SetFormatBits();
        // No record is created here: the host computes the plane from the hits just added, so they
        // must all be in place first.
        m_host.ComputeFit(Kind::Plane, FitMode::kConstructed, false);
        return true;
    }

    bool Cylinder()
    {
        Vec3 p1 = Row(0);
        Vec3 p2 = Row(1);
        const double r = Value(2, 0);
        // Two conditions must hold: a radius above 0.01 inch, and ends far enough apart to give
        // the axis a direction.
        if (r <= kMinimumSize || Norm(p2 - p1) <= kMinimumSize)
            return false;
        if (!m_e.absolute) {
            p1 += m_e.referenceOrigin;
            p2 += m_e.referenceOrigin;
        }
        for (Vec3 end : {p1, p2}) {
            double hit[3];
            (m_e.mcs ? end : ToMachine(end)).ToArray(hit);
            m_measured.AddHit(MakeHit(hit, '5', 0));
        }
        double direction[3];
        double turned[3];
        (p1 - p2).ToArray(direction);
        MachineToPcsVector(turned, direction, Pcs().Current());
        // The largest component picks the code: x gives '6', y '4' and z '2'. These are the codes
        // a circle gets in the plane across that axis, for example '2' in XY.
        const char code = "642"[VecMaxAbsIndex(turned, 3)];
        // Finds where the axis crosses the coordinate plane most nearly square to it. Ends (1, 2,
        // 5) and (1, 2, 9) differ by (0, 0, -4), so the normal is z and the crossing is (1, 2, 0).
        // If no crossing is found, the first end is used.
        const auto location = [](Vec3 a, Vec3 b) {
            double d[3];
            (a - b).ToArray(d);
            Vec3 n;
            n[static_cast<std::size_t>(VecMaxAbsIndex(d, 3))] = 1.0;
            Vec3 l;
            if (!IntersectLinePlane(l, {a, b}, Vec3{}, n))
                l = a;
            return l;
        };
        Vec3 l = location(p1, p2);
        if (!m_e.mcs) {
            p1 = ToMachine(p1);
            p2 = ToMachine(p2);
            l = ToMachine(l);
        }
        SetFormatBits();
        for (int i = 0; i < Items(); ++i) {
            double a[3];
            double b[3];
            double la[3];
            p1.ToArray(a);
            p2.ToArray(b);
            l.ToArray(la);
            CylinderFields f;
            f.axisPoint1 = a;
            f.axisPoint2 = b;
            f.location = la;
            f.radius = r;
            f.pcs = Pcs().Current();
            f.creationCode = 'C';
            f.sizeCode = '2';
            f.planeCode = code;
            f.format = g_formatFlags;
            Finish(m_store.CreateCylinderFeature(f));
            if (m_e.arraySet) {
                // The ends are held as machine points unless in MCS, so they return to the PCS
                // before the increment is added and the location is found again.
                if (!m_e.mcs) {
                    p1 = ToPcs(p1);
                    p2 = ToPcs(p2);
                }
                p1 += Increment();
                p2 += Increment();
                l = location(p1, p2);
                if (!m_e.mcs) {
                    p1 = ToMachine(p1);
                    p2 = ToMachine(p2);
                    l = ToMachine(l);
                }
            }
        }
        return true;
    }

    bool Sphere()
    {
        Vec3 c = Row(0);
        const double r = Value(1, 0);
        if (r <= kMinimumSize)
            return false;
        if (!m_e.absolute)
            c += m_e.referenceOrigin;
        // The entry-frame centre is kept for the location and the array steps; c is the machine
        // centre for the geometry and the hit.
        Vec3 cl = c;
        if (!m_e.mcs)
            c = ToMachine(c);
        double hit[3];
        c.ToArray(hit);
        m_measured.AddHit(MakeHit(hit, '5', 0));
        SetFormatBits();
        for (int i = 0; i < Items(); ++i) {
            double centre[3];
            double location[3];
            c.ToArray(centre);
            cl.ToArray(location);
            SphereFields f;
            f.centre = centre;
            f.location = location;
            f.radius = r;
            f.pcs = Pcs().Current();
            f.sizeCode = '2';
            f.creationCode = 'C';
            f.planeCode = '5';
            f.format = g_formatFlags;
            Finish(m_store.CreateSphereFeature(f));
            // Spheres step only by the increment; there is no polar branch here.
            if (m_e.arraySet) {
                cl += Increment();
                c = m_e.mcs ? cl : ToMachine(cl);
            }
        }
        return true;
    }

    const NominalEntry& m_e;
    IConstructionHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IMeasuredCommand& m_measured;
    FeatureStore& m_store;
    double m_scale;
};

} // namespace

bool BuildNominalFeatures(const NominalEntry& entry, IConstructionHost& host, IProgramDocument& document,
                          IMainWindowService& window, IOperatorDialogs& dialogs, IMeasuredCommand& measured)
{
    // The temporary Builder lives until Run returns, so its references to the arguments stay valid
    // throughout.
    return Builder(entry, host, document, window, dialogs, measured).Run();
}
