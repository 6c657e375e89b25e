// The feature computations of lines and planes, and the form and orientation helpers they share.
#include "machine/compute/feature_computations.h"

#include "geometry/construct/axis_button_labels.h"
#include "geometry/fit/hit_list_fits.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/scan_plane_fit.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/compute_host.h"
#include "machine/compute/compute_internal.h"
#include "machine/measure/feature_compensation.h"
#include "model/hit_source.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/services/program_document.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/stylus_db.h"
#include "model/vector_math.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"

#include <algorithm>

namespace {

constexpr unsigned kNoLineMessage = 32;
constexpr unsigned kPierceAxisPrompt = 1653;
constexpr double kSmallestLine = 1e-7; // inches: the creator refuses shorter lines

} // namespace

// The caller keeps ownership of everything passed in, and all of it must outlive this object.
FeatureComputations::FeatureComputations(IComputeHost& host, IProgramDocument& document, IHitSource& hits,
                                         MeasuringContext& measuring, IMotionService& motion, IRunProgress& run)
    : m_host(host), m_document(document), m_hits(hits), m_measuring(measuring), m_motion(motion), m_run(run)
{
}

// Takes over the host, which must not be null because it is dereferenced at once. m_ownedHost has
// to stay declared before m_host, as members are initialised in declaration order.
FeatureComputations::FeatureComputations(std::unique_ptr<IComputeHost> host, IProgramDocument& document,
                                         IHitSource& hits, MeasuringContext& measuring, IMotionService& motion,
                                         IRunProgress& run)
    : m_ownedHost(std::move(host)), m_host(*m_ownedHost), m_document(document), m_hits(hits), m_measuring(measuring),
      m_motion(motion), m_run(run)
{
}

FeatureComputations::~FeatureComputations() = default;

CComputeHooks* FeatureComputations::Hooks()
{
    return m_host.GetHooks();
}

// Spread of the hits' distances from the centre: 0.5000 and 0.5004 give 0.0004. Code '9' measures
// in space in machine coordinates; '2', '4' and '6' drop Z, Y or X of the PCS, and other codes
// keep all three PCS coordinates.
double FeatureComputations::RadialFormError(const double centre[3], std::span<const hit_tp> points, char code,
                                            short pcs)
{
    if (points.empty())
        return 0.0;
    const bool inSpace = code == '9';
    const int dropped = code == '2' ? 2 : (code == '4' ? 1 : (code == '6' ? 0 : -1));
    double c[3];
    VecCopy(c, centre, 3);
    if (!inSpace) {
        MachineToPcs(c, c, pcs, true);
        // The centre loses the same coordinate as the hits below, otherwise its height would enter
        // the distances.
        if (dropped >= 0)
            c[dropped] = 0.0;
    }
    double smallest = 0.0;
    double largest = 0.0;
    bool first = true;
    for (const hit_tp& hit : points) {
        double p[3];
        VecCopy(p, hit.m_position, 3);
        if (!inSpace) {
            MachineToPcs(p, p, pcs, true);
            if (dropped >= 0)
                p[dropped] = 0.0;
        }
        const double d = PointDistance(p, c, 3);
        if (first) {
            smallest = largest = d;
            first = false;
        }
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
    }
    return largest - smallest;
}

// The dominant axis and the sign are judged in the PCS, but the caller's machine normal is the one
// reversed. Example: normal (0, 0, 1) in both systems with approach '8' becomes (0, 0, -1), and
// '8' is returned. An approach that does not belong to the dominant axis is replaced by that
// axis's default, so callers must take over the returned code.
char FeatureComputations::OrientPlaneNormal(double normal[3], char approach)
{
    double n[3];
    MachineToPcsVector(n, normal, Pcs().Current());
    const short axis = VecMaxAbsIndex(n, 3);
    // Per axis: the plus and minus probing codes, and the default for other codes.
    struct AxisCodes {
        char plus;
        char minus;
    };
    const AxisCodes codes[3] = {{'6', '4'}, {'9', '1'}, {'8', '2'}};
    const AxisCodes& c = codes[axis];
    bool negate = false;
    if (approach == c.plus)
        negate = n[axis] > 0.0;
    else if (approach == c.minus)
        negate = n[axis] < 0.0;
    else
        approach = axis == 2 ? '2' : c.plus;
    if (negate)
        VecScale(normal, -1.0, normal, 3);
    return approach;
}

// Works on the line's ends in the PCS up to the conversion to machine coordinates, so fitting, tip
// compensation, intercepts and straightness must stay ahead of it. Several exits leave without a
// record: no usable line, a re-measure, a taught line and a cancelled dialog.
void FeatureComputations::ComputeLine(FitMode mode, bool addReferences)
{
    double start[3];
    double end[3];
    // Ends closer than the creator's smallest line get the message instead of a silent refusal.
    if (FitLine2D(m_hits.Hits(), start, end, m_measuring.Plane()) == kNoLine ||
        PointDistance(start, end, 3) < kSmallestLine) {
        computestep::Message(m_host, kNoLineMessage);
        return;
    }
    // Must precede the approach vector below, which is built from this code. The final true also
    // clears the direction sum, so the next feature starts from zero.
    if (AutoDirection())
        m_measuring.SetApproach(m_host.DominantAxisCode(m_host.GetDirectionSum()[0], m_host.GetDirectionSum()[1], m_host.GetDirectionSum()[2], true));

    // Tip: both ends move by the radius along the approach, perpendicular to the line.
    double approach[3];
    StylusDb::GetApproachVector(approach, m_measuring.Approach());
    double d[3];
    LineTipDirection(start, end, approach, d);
    if (mode == FitMode::kAutoMeasured || mode == FitMode::kMeasured || mode == FitMode::kScanned) {
        const double r = g_stylusDb.GetCurrentTipRadius();
        // Example: radius 0.1 and d (0, -1, 0) take both ends from Y 1.0 to 0.9. Moving them
        // equally keeps the line's direction.
        VecLinComb(start, 1.0, start, r, d, 3);
        VecLinComb(end, 1.0, end, r, d, 3);
        g_globalData.Format().SetFromHits(true);
    } else {
        for (int i = 0; i < 3; ++i)
            std::swap(start[i], end[i]);
        g_globalData.Format().SetFromHits(false);
    }

    double intercepts[3] = {0.0, 0.0, 0.0};
    double parallel[3] = {0.0, 0.0, 0.0};
    double report[3] = {0.0, 0.0, 0.0};
    // Fills the three arrays from the PCS ends. An all-zero report means that no axis was settled,
    // and the choice further down then falls to the operator.
    LineAxisIntercept(start, end, intercepts, m_measuring.Plane(), parallel, report);
    // Has to run before the ends are converted, as it expects them in the PCS but the hits in
    // machine coordinates. For the signed plane codes the tip shift does not matter: it changes
    // every deviation by the same amount, which cancels in highest minus lowest.
    const double form = computestep::LineStraightness(m_hits.Hits(), start, end, Pcs().Current(), m_measuring.Plane());
    PcsToMachine(start, start, Pcs().Current(), true);
    PcsToMachine(end, end, Pcs().Current(), true);
    if (mode != FitMode::kFitted && computestep::RemeasureForForm(m_host, m_run, form))
        return;

    // With a receiver installed, an automatically measured line is only handed over, in machine
    // coordinates, and nothing is stored.
    if (mode == FitMode::kAutoMeasured && m_lineTaught) {
        m_lineTaught(Vec3::FromArray(start), Vec3::FromArray(end));
        return;
    }
    // A run takes the axis from the feature it is executing, so the dialog does not interrupt it.
    if (m_run.Context().IsProceeding() && m_run.Context().Feature()) {
        m_measuring.ChooseLineAxis(m_run.Context().Feature()->m_directionCode);
    } else if (report[0] == 0.0 && report[1] == 0.0 && report[2] == 0.0) {
        if (m_host.GetHooks()) {
            const AxisButtonLabels labels = LabelLineAxisButtons(intercepts, parallel, true, m_measuring.Plane());
            const int code = m_host.GetHooks()->AskPierceAxis(labels, LoadString(kPierceAxisPrompt));
            // Cancel is negative and gives up the line. Enter returns 0 and goes on to
            // ChooseLineAxis like a button code.
            if (code < 0)
                return;
            m_measuring.ChooseLineAxis(static_cast<char>(code));
        }
    } else {
        // Indexed by axis, X, Y, Z: a report of (0, 2.5, 0) chooses '9'.
        const char codes[3] = {'6', '9', '8'};
        for (int axis = 0; axis < 3; ++axis)
            if (report[axis] != 0.0)
                m_measuring.ChooseLineAxis(codes[axis]);
    }

    LineFields fields;
    fields.kind = Kind::Line;
    fields.first = start;
    fields.second = end;
    fields.location = intercepts;
    fields.pcs = Pcs().Current();
    fields.creationCode = ToByte(mode);
    fields.format = g_formatFlags;
    fields.hits = &m_hits;
    fields.planeCode = m_measuring.Plane();
    fields.directionCode = m_measuring.LineAxis();
    fields.approach = m_measuring.Approach();
    // A null record passes harmlessly through Store and AfterStore, which both test for it; the
    // refresh still takes place.
    ent_tp* record = m_document.GetStore().CreateLineOrPlaneFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode, addReferences);
    computestep::Refresh(m_host, m_document);
}

// Fits the plane, tests its flatness, settles approach and normal, compensates for the tip and
// stores the record. A failed fit returns without a message or a refresh.
void FeatureComputations::ComputePlane(FitMode mode, bool addReferences)
{
    double normal[3];
    double point[3];
    double sumSquares = 0.0;
    double flatness = 0.0;
    if (!FitHitPlane(m_hits.Hits(), normal, point, sumSquares, ToByte(mode), 0, &flatness))
        return;
    // Flatness, a length, is what the length limit is compared with.
    if (mode != FitMode::kFitted && computestep::RemeasureForForm(m_host, m_run, flatness))
        return;
    if (AutoDirection() && mode != FitMode::kFitted)
        m_measuring.SetApproach(m_host.DominantAxisCode(m_host.GetDirectionSum()[0], m_host.GetDirectionSum()[1], m_host.GetDirectionSum()[2], true));
    // Needs the final approach from the step above and must come before the compensation, because
    // the sign of the normal decides which way the point moves.
    m_measuring.SetApproach(OrientPlaneNormal(normal, m_measuring.Approach()));

    if (mode == FitMode::kMeasured && m_measuring.Approach() != '5' && m_measuring.Approach() != 'D') {
        // Example: approach '8' has left the normal at (0, 0, -1), so a radius of 0.1 moves Z from
        // 1.0 to 1.1, along the probing direction.
        VecLinComb(point, 1.0, point, -g_stylusDb.GetCurrentTipRadius(), normal, 3);
        g_globalData.Format().SetFromHits(true);
    } else {
        g_globalData.Format().SetFromHits(false);
    }
    const RunContext& run = m_run.Context();
    // In a run the code of the executed feature sets the working plane and line axis, while the
    // record's approach below still comes from this measurement.
    const char code = (run.IsProceeding() && run.Feature()) ? run.Feature()->m_directionCode : m_measuring.Approach();
    m_measuring.SetWorkingPlane(code);
    m_measuring.ChooseLineAxis(code);

    PlaneFields fields;
    fields.point = point;
    fields.normal = normal;
    fields.location = point;
    fields.pcs = Pcs().Current();
    fields.creationCode = ToByte(mode);
    fields.format = g_formatFlags;
    fields.hits = &m_hits;
    fields.planeCode = code;
    fields.directionCode = m_measuring.LineAxis();
    fields.approach = m_measuring.Approach();
    ent_tp* record = m_document.GetStore().CreatePlaneFeature(fields);
    record = computestep::Store(m_host, m_document, record);
    // Adjusts the record Store returned, before AfterStore passes it to the hook that writes the
    // result lines.
    if (record) {
        if (mode == FitMode::kFitted)
            record->m_planeCode = '5';
        if (m_run.Context().IsProceeding() && m_run.Context().Feature()) {
            // The subtype is copied before the scan fit receives the record. The fit's result is
            // ignored, so the record stays stored either way.
            record->m_subtype = m_run.Context().Feature()->m_subtype;
            (void)FitScanPlane(*record);
        }
    }
    computestep::AfterStore(m_host, m_document, m_run.Context(), m_measuring, record, mode, addReferences);
    computestep::Refresh(m_host, m_document);
}
