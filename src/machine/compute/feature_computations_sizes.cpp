// The computations of the features whose size depends on the side of the
// material: circle, sphere, cylinder and cone. The fits run through ball centres; the
// size is corrected by the tip, grown inside a bore and shrunk on a boss.
#include "machine/compute/feature_computations.h"

#include "geometry/fit/hit_fits.h"
#include "geometry/fit/hit_list_fits.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/compute_host.h"
#include "machine/compute/compute_internal.h"
#include "machine/measure/feature_compensation.h"
#include "model/hit_source.h"
#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/services/program_document.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"

#include <cmath>
#include <numbers>

namespace {

// Turns the measured hits into a stored circle, sphere, cylinder or cone. Each computation fits
// the hits in machine coordinates, corrects the size of a measured feature by the tip according to
// m_measuring.inside, and fills a field set from which the feature store creates the record.
// Store, AfterStore and Refresh then run in that order, on the record that Store returns.
// Refusals, a re-measure answer to the form question and a stopped size averaging return before
// that point, so nothing is stored. Current PCS coordinates serve for plane codes, arc angles and
// reported locations.
constexpr unsigned kNoSolution = 1300;
constexpr unsigned kNoCylinder = 59190;
constexpr unsigned kNoCone = 59189;
// Compared with the radius after tip compensation, so it also catches a radius that the tip has
// made zero or negative.
constexpr double kSmallestCircle = 2e-7; // inches
constexpr char kNotConverged[] = "The least-squares solution did not converge!";

// In-plane axes (u, v) and the normal axis of a circle's plane code.
void CircleAxes(char planeCode, int& u, int& v, int& n)
{
    // The plane code names the axis that is dropped: '4' leaves X and Z, '6' leaves Y and Z. Any
    // code not listed counts as XY.
    switch (planeCode) {
    case '4':
    case 'C': u = 0; v = 2; n = 1; break;
    case '6':
    case 'B': u = 1; v = 2; n = 0; break;
    default: u = 0; v = 1; n = 2; break;
    }
}

// Position of a hit in the PCS.
void HitInPcs(const hit_tp* hit, short pcs, double out[3])
{
    MachineToPcs(out, hit->m_position, pcs, true);
}

} // namespace

// Besides storing a circle, this can hand it to m_circleTaught. The plane found by the fit steers
// the rest: it selects the axes for the side test, the form error and the arc angles, so it must
// be in m_measuring before any of them is worked out.
void FeatureComputations::ComputeCircle(FitMode mode, bool addReferences)
{
    // A circle that cannot be fitted leaves the plane at XY.
    m_measuring.SetWorkingPlane(ToChar(PlaneCode::XY));
    double radius = 0.0;
    double centre[3] = {0.0, 0.0, 0.0};
    PlaneCode plane = PlaneCode::XY;
    // The result has three outcomes: negative for too few hits, 0 for a solution that did not
    // converge, positive for a usable circle. Only the last one may go on to the code below.
    const int fitted = FitCircle(m_hits.Hits(), radius, centre, plane);
    if (fitted < 0) {
        // Two hits or fewer give no circle: refused like a circle of no size.
        computestep::Message(m_host, kNoSolution);
        return;
    }
    if (fitted == 0) {
        // Without hooks the computations are silent, so the refusal then shows no message but
        // still returns.
        if (m_host.GetHooks())
            m_host.GetHooks()->ShowMessage(kNotConverged);
        return;
    }
    m_measuring.TakeFittedPlane(plane);
    const short fitPcs = Pcs().Current();
    int u = 0, v = 1, n = 2;
    CircleAxes(m_measuring.Plane(), u, v, n);

    double centrePcs[3];
    // Two centres are kept side by side: the PCS one for the side test, the angles and the
    // reported location, the machine one for the form error and the stored geometry. Mixing them
    // goes unnoticed until a PCS differs from the machine axes.
    MachineToPcs(centrePcs, centre, Pcs().Current(), true);
    if (mode == FitMode::kMeasured || mode == FitMode::kAutoMeasured) {
        // With automatic direction off, the inside setting already in the session decides the
        // side.
        if (AutoDirection()) {
            // A copy: the link's offset hit stays in machine coordinates for the next computation.
            double offsetPcs[3];
            MachineToPcs(offsetPcs, m_host.GetOffsetHit(), Pcs().Current(), true);
            // The offset hit is compared with the radius through the ball centres, so this must
            // come before the compensation. With a radius of 0.5, an offset hit at 0.49 from the
            // centre means a bore and one at 0.51 a boss.
            m_measuring.inside = IsInsideCircle(offsetPcs, centrePcs, m_measuring.Plane(), radius);
        }
        radius = CompensateRadius(radius, g_stylusDb.GetCurrentTipRadius(), m_measuring.inside);
        g_globalData.Format().SetFromHits(true);
    }
    // A boss with ball centres on radius 0.01 and a tip radius of 0.02 comes out at -0.01 and is
    // refused here.
    if (radius <= kSmallestCircle) {
        computestep::Message(m_host, kNoSolution);
        return;
    }
    if (mode != FitMode::kFitted) {
        // The form is a difference of distances from the centre, so the tip compensation of the
        // radius above does not change it.
        const double form = RadialFormError(centre, m_hits.Hits(), m_measuring.Plane(), Pcs().Current());
        if (computestep::RemeasureForForm(m_host, m_run, form))
            return;
    }
    // A result of 0 ends the computation with nothing stored and the hits still in place.
    if (computestep::EvaluateSizeAveraging(m_host, radius) == 0)
        return;

    // The arc runs from the first hit to the last, as angles about the centre in the plane.
    double first[3];
    double last[3];
    HitInPcs(&m_hits.Hits().front(), Pcs().Current(), first);
    HitInPcs(&m_hits.Hits().back(), Pcs().Current(), last);
    VecSub(first, first, centrePcs, 3);
    VecSub(last, last, centrePcs, 3);
    // Radians from -pi to pi, measured from u towards v. The record takes them as they are; only
    // the taught circle gets degrees from 0 to 360.
    const double startAngle = std::atan2(first[v], first[u]);
    const double endAngle = std::atan2(last[v], last[u]);
    if (mode == FitMode::kAutoMeasured && m_circleTaught) {
        // The taught circle sits at the hits' mean height along its axis.
        Vec3 taughtCentre = Vec3::FromArray(centrePcs);
        double axial = 0.0;
        // The fitted centre's coordinate along the axis is replaced by the average of the hits:
        // heights of 2.9, 3.0 and 3.1 give 3.0.
        for (const hit_tp& hit : m_hits.Hits()) {
            double p[3];
            HitInPcs(&hit, Pcs().Current(), p);
            axial += p[n];
        }
        taughtCentre[static_cast<std::size_t>(n)] = axial / static_cast<double>(m_hits.Hits().size());
        const auto degrees = [](double a) {
            // atan2 gives negative angles below the u axis; -pi/2 becomes -90 and then 270.
            const double d = a * 180.0 / std::numbers::pi;
            return d < 0.0 ? d + 360.0 : d;
        };
        // A receiver that declines returns false, and the circle is then stored like a measured
        // one.
        if (m_circleTaught(taughtCentre, radius, degrees(startAngle), degrees(endAngle)))
            return;
    }
    const double normal[3] = {0.0, 0.0, 1.0};
    CircleFields fields;
    computestep::SetMeasuredFields(m_hits, m_measuring, fields, mode, centrePcs);
    // A thread location measured again in a run stays a thread location.
    const RunContext& run = m_run.Context();
    // The run's feature can be null, so it is tested before its kind is read.
    const bool thread = run.IsProceeding() && run.Feature() && run.Feature()->m_kind == Kind::ThreadLocation;
    fields.kind = thread ? Kind::ThreadLocation : Kind::Circle;
    fields.centre = centre;
    fields.normal = normal;
    fields.radius = radius;
    fields.startAngle = startAngle;
    fields.secondAngle = endAngle;
    // count receives the number of the PCS the circle was computed in, not the number of hits.
    fields.count = fitPcs;
    fields.planeCode = m_measuring.Plane();
    fields.axisCode = 'C';
    ent_tp* record = m_document.GetStore().CreateCircleFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    // Store can return null, hence the test. A circle fitted through features had no tip
    // compensation, so its record must not carry the mark.
    if (record && mode == FitMode::kFitted)
        record->m_formatFlags.ClearFormat(computestep::kCompensatedBit);
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode, addReferences);
    computestep::Refresh(m_host, m_document);
}

// A sphere needs no plane, so its form error is taken in space and the side test works directly in
// machine coordinates. Unlike the circle, a failed fit returns without a message, and the form is
// also tested for a fitted sphere.
void FeatureComputations::ComputeSphere(FitMode mode)
{
    double centre[3] = {0.0, 0.0, 0.0};
    double radius = 0.0;
    FitSphere(m_hits.Hits(), centre, radius);
    // Written as a negation so that a radius that is not a number is refused as well as zero or a
    // negative one.
    if (!(radius > 0.0))
        return;
    if (mode == FitMode::kMeasured || mode == FitMode::kAutoMeasured) {
        if (AutoDirection())
            m_measuring.inside = IsInsideSphere(m_host.GetOffsetHit(), centre, radius);
        radius = CompensateRadius(radius, g_stylusDb.GetCurrentTipRadius(), m_measuring.inside);
        g_globalData.Format().SetFromHits(true);
    }
    const double form = RadialFormError(centre, m_hits.Hits(), '9', Pcs().Current());
    if (computestep::RemeasureForForm(m_host, m_run, form))
        return;
    if (computestep::EvaluateSizeAveraging(m_host, radius) == 0)
        return;
    double centrePcs[3];
    MachineToPcs(centrePcs, centre, Pcs().Current(), true);
    // Set only after the last possible refusal, so a sphere that is not stored leaves the working
    // plane alone.
    m_measuring.SetWorkingPlane(m_measuring.LineAxis());
    SphereFields fields;
    computestep::SetMeasuredFields(m_hits, m_measuring, fields, mode, centrePcs);
    fields.centre = centre;
    fields.radius = radius;
    fields.planeCode = '5';
    ent_tp* record = m_document.GetStore().CreateSphereFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode);
    computestep::Refresh(m_host, m_document);
}

// The fit delivers its own form error, so the re-measure question comes first and the side and
// size are worked out only for a cylinder that is kept. The axis ends are built from the fitted
// point, direction and length, and serve the side test, the plane code and the record alike.
void FeatureComputations::ComputeCylinder(FitMode mode)
{
    double diameter = 0.0;
    double point[3];
    double direction[3];
    double length = 0.0;
    double form = 0.0;
    if (FitCylinder(m_hits.Hits(), diameter, point, direction, length, form) < 0) {
        computestep::Message(m_host, kNoCylinder);
        return;
    }
    if (computestep::RemeasureForForm(m_host, m_run, form))
        return;
    // Ends symmetric about the axis point nearest the hits' centroid.
    double e1[3];
    double e2[3];
    // The ends are exactly one length apart provided the direction has unit length. For a point at
    // y = 0.5, direction +Y and length 1, e1 is at y = 1 and e2 at y = 0.
    VecLinComb(e1, 1.0, point, length / 2, direction, 3);
    VecLinComb(e2, 1.0, e1, -length, direction, 3);
    if (mode == FitMode::kMeasured) {
        if (AutoDirection())
            m_measuring.inside = IsInsideCylinder(m_host.GetOffsetHit(), e1, e2, diameter / 2);
        // The compensation works on radii, so the diameter is halved and doubled again: 20 mm with
        // a 1 mm tip radius gives 2 * (10 + 1) = 22 mm in a bore and 18 mm on a shaft.
        diameter = 2 * CompensateRadius(diameter / 2, g_stylusDb.GetCurrentTipRadius(), m_measuring.inside);
        g_globalData.Format().SetFromHits(true);
    }
    double radius = diameter / 2;
    if (computestep::EvaluateSizeAveraging(m_host, radius) == 0)
        return;
    double axis[3];
    VecSub(axis, e1, e2, 3);
    const char axisPlane = computestep::AxisPlaneCode(axis, Pcs().Current());
    double pierce[3];
    // The reported location is where the axis crosses the coordinate plane chosen by axisPlane. An
    // axis along Y through x = 1, z = 2 gets the code '4' and the location (1, 0, 2).
    computestep::AxisPiercePoint(e1, axis, Pcs().Current(), axisPlane, pierce);
    m_measuring.SetWorkingPlane(m_measuring.LineAxis());
    CylinderFields fields;
    computestep::SetMeasuredFields(m_hits, m_measuring, fields, mode, pierce);
    // e2 goes in first, so the stored axis runs from point 1 to point 2 along the fitted
    // direction.
    fields.axisPoint1 = e2;
    fields.axisPoint2 = e1;
    fields.radius = radius;
    fields.planeCode = axisPlane;
    ent_tp* record = m_document.GetStore().CreateCylinderFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode);
    computestep::Refresh(m_host, m_document);
}

// The size of a cone is a pair of end radii, which both move by the same offset when the tip is
// compensated. The angle, the axis and the pierce point come straight from the fit, since the
// compensated wall stays parallel to the measured one.
void FeatureComputations::ComputeCone(FitMode mode)
{
    double angle = 0.0;
    double apex[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 0.0};
    double lowest[3];
    double highest[3];
    double length = 0.0;
    double form = 0.0;
    if (FitCone(m_hits.Hits(), angle, apex, direction, lowest, highest, length, form) < 0) {
        computestep::Message(m_host, kNoCone);
        return;
    }
    if (computestep::RemeasureForForm(m_host, m_run, form))
        return;
    const char axisPlane = computestep::AxisPlaneCode(direction, Pcs().Current());
    double pierce[3];
    computestep::AxisPiercePoint(apex, direction, Pcs().Current(), axisPlane, pierce);
    m_measuring.SetWorkingPlane(m_measuring.LineAxis());

    // The angle is the full included angle in radians. At 90 degrees the radius equals the
    // distance from the apex along the axis, so hits at heights 1 and 2 give a small end of radius
    // 1 and a large end of radius 2.
    ConeEnds ends = ConeEndsFromFit(apex, lowest, highest, angle);
    if (mode == FitMode::kMeasured) {
        g_globalData.Format().SetFromHits(true);
        if (AutoDirection())
            m_measuring.inside = IsInsideCone(m_host.GetOffsetHit(), ends.large, ends.small, m_host.GetDirectionSum());
        // The end radii are measured square to the axis while the ball touches square to the
        // slanted wall, so the offset exceeds the tip radius: a 1 mm tip radius on a 90 degree
        // cone gives about 1.414 mm.
        const double offset = ConeTipOffset(g_stylusDb.GetCurrentTipRadius(), angle);
        const double sign = m_measuring.inside ? 1.0 : -1.0;
        ends.largeRadius += sign * offset;
        ends.smallRadius += sign * offset;
    }
    ConeFields fields;
    computestep::SetMeasuredFields(m_hits, m_measuring, fields, mode, pierce);
    // The large end and its radius must stay paired as number 1, the small end as number 2.
    fields.axisPoint1 = ends.large;
    fields.axisPoint2 = ends.small;
    fields.radius1 = ends.largeRadius;
    fields.radius2 = ends.smallRadius;
    fields.planeCode = axisPlane;
    fields.includedAngle = angle * kDegreesPerRadian;
    ent_tp* record = m_document.GetStore().CreateConeFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode);
    computestep::Refresh(m_host, m_document);
}
