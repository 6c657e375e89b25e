/*
 * Turns the hits of a measured circle or thread location into the points, statistics and result
 * table of a circularity plot. AnalyzeCircularFeature picks the two axes of the plane, fills
 * centres, radii and tolerances, converts the hits to part coordinates and hands them to
 * AnalyzeCircularHits, then formats the rows with DevTolText. The geometry has to be complete
 * before the hits are analysed, because each deviation is taken from its centres and radii. The
 * two super-elevation functions stand apart and derive a magnification for the deviations from
 * radius and tolerance band.
 */
#include "profiles/circular_analysis.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/hit_tp.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "profiles/plot_extents.h"
#include "tolerance/gdt/form_evaluation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Keeps the sort key beside its point, since the angle is not part of the result.
struct Sorted {
    CircularProfilePoint point;
    double angle;
};

} // namespace

// Moves each tip centre by the tip radius to the contact point and measures that against the
// fitted and the nominal circle. Bore with centre 0, radius 10 and tip radius 1: a hit at (9.02,
// 0) touches at (10.02, 0), so devActual is 0.02 and rawActual 10.02.
CircularPoints AnalyzeCircularHits(std::span<const CircularHit> hits, const CircularGeometry& g)
{
    CircularPoints out;
    std::vector<Sorted> sorted;
    sorted.reserve(hits.size());
    // A bore's tip centres lie inside the surface, a shaft's outside.
    const double side = g.inside ? 1.0 : -1.0;
    for (const CircularHit& h : hits) {
        Sorted s{};
        CircularProfilePoint& p = s.point;
        const double vx = h.u - g.actualCentre[0], vy = h.v - g.actualCentre[1];
        const double wx = h.u - g.nominalCentre[0], wy = h.v - g.nominalCentre[1];
        const double lenV = std::hypot(vx, vy);
        const double lenW = std::hypot(wx, wy);
        // A hit exactly on the centre has no direction; (1, 0) stands in and avoids a division by
        // zero.
        p.dirActual[0] = lenV > 0 ? vx / lenV : 1.0;
        p.dirActual[1] = lenV > 0 ? vy / lenV : 0.0;
        const double cx = h.u + side * h.tipRadius * p.dirActual[0];
        const double cy = h.v + side * h.tipRadius * p.dirActual[1];
        p.devActual = std::hypot(cx - g.actualCentre[0], cy - g.actualCentre[1]) - g.actualRadius;
        p.rawActual = lenV + side * h.tipRadius;
        // Adds the tip radius along the line from the nominal centre, whereas devNominal uses the
        // contact point found from the actual centre. The two differ slightly when the centres do
        // not coincide.
        p.rawNominal = lenW + side * h.tipRadius;
        if (g.hasSizeTol) {
            const double ux = cx - g.nominalCentre[0], uy = cy - g.nominalCentre[1];
            const double lenU = std::hypot(ux, uy);
            p.dirNominal[0] = lenU > 0 ? ux / lenU : 1.0;
            p.dirNominal[1] = lenU > 0 ? uy / lenU : 0.0;
            p.devNominal = lenU - g.nominalRadius;
        }
        s.angle = std::atan2(p.dirActual[1], p.dirActual[0]);
        sorted.push_back(s);
    }
    // Orders the points by angle from -pi to pi about the actual centre. Stable, so hits at the
    // same angle keep their measured order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.angle < b.angle; });
    out.points.reserve(sorted.size());
    for (const Sorted& s : sorted)
        out.points.push_back(s.point);
    // Without points there is no mean and no valid minIndex or maxIndex for the code below.
    if (out.points.empty())
        return out;

    double lowDev = 10000.0, highDev = -10000.0;
    double lowNom = 1e6, highNom = -1e6;
    double sumActual = 0.0, sumNominal = 0.0;
    for (std::size_t i = 0; i < out.points.size(); ++i) {
        const CircularProfilePoint& p = out.points[i];
        sumActual += p.rawActual;
        sumNominal += p.rawNominal;
        // Strict comparison: of equal extremes the first in angular order is kept. The indices
        // refer to the sorted points, not to the hits as passed in.
        if (p.devActual < lowDev) {
            lowDev = p.devActual;
            out.minIndex = static_cast<int>(i);
        }
        if (p.devActual > highDev) {
            highDev = p.devActual;
            out.maxIndex = static_cast<int>(i);
        }
        lowNom = std::min(lowNom, p.rawNominal);
        highNom = std::max(highNom, p.rawNominal);
    }
    const double n = static_cast<double>(out.points.size());
    // Lowest, mean and highest radius about the fitted centre. The outer two come from the points
    // with extreme deviation, which plot and table can thus mark by index.
    out.aboutFit = {out.points[static_cast<std::size_t>(out.minIndex)].rawActual, sumActual / n,
                    out.points[static_cast<std::size_t>(out.maxIndex)].rawActual};
    out.aboutNominal = {lowNom, sumNominal / n, highNom};
    return out;
}

// Drops the fraction, then rounds to the nearest ten with halves up and never below 10: 14.9 gives
// 10, 15 gives 20.
int RoundToTen(double n)
{
    if (n <= 10)
        return 10;
    const long long whole = static_cast<long long>(n);
    const long long rest = whole % 10;
    return static_cast<int>(rest >= 5 ? whole - rest + 10 : whole - rest);
}

std::string DevTolText(double a, double n, double plus, double minus, int precision)
{
    if (a > n + plus)
        return Format("%.*lf", precision, a - (n + plus));
    if (a < n + minus)
        return Format("%.*lf", precision, a - (n + minus));
    std::string bars;
    // A value less than 1e-7 below nominal counts as on nominal and shows a single "+".
    if (a < n - 1e-7) {
        bars = "-";
        for (double f : {0.25, 0.5, 0.75}) {
            if (!(a < n + f * minus))
                break;
            bars += "-";
        }
        return bars;
    }
    bars = "+";
    for (double f : {0.25, 0.5, 0.75}) {
        if (!(a > n + f * plus))
            break;
        bars += "+";
    }
    return bars;
}

// Chooses the magnification at which the tolerance band takes a fifth of half the plot size. half
// cancels out, leaving 0.1 * width / band: a width of 20.1 and a band of 0.1 give 20.1, rounded to
// 20.
double InitialSuperElevation(int half, const CircularGeometry& g, double plusTol, double minusTol,
                             std::span<const CircularProfilePoint> points)
{
    const double r = g.nominalRadius;
    CDoubleRect extent(-r, r, r, -r);
    for (double radius : {r + plusTol, r + minusTol})
        (void)extent.IncludeBox(-std::fabs(radius), std::fabs(radius), std::fabs(radius), -std::fabs(radius), true);
    // Each point is mirrored into all four quadrants, so the extent stays centred on the origin.
    for (const CircularProfilePoint& p : points) {
        const double qx = std::fabs((r + p.devActual) * p.dirActual[0]);
        const double qy = std::fabs((r + p.devActual) * p.dirActual[1]);
        (void)extent.IncludeBox(-qx, qy, qx, -qy, true);
    }
    const double width = extent.Copy().Squared(true).Width();
    const double band = plusTol - minusTol;
    // Written as negated comparisons so that NaN also ends in the minimum of 10, as does an empty
    // or reversed band.
    if (!(width > 0) || !(band > 0))
        return 10;
    const double s1 = half / (width / 2);
    return RoundToTen(std::floor(0.2 * half / (s1 * band)));
}

// Limits the magnification so that the enlarged minus tolerance takes at most about three quarters
// of the radius: radius 10 and -0.05 give 150. Without a negative tolerance there is nothing to
// limit by and 10 is returned.
double MaxSuperElevation(double nominalRadius, double minusTol)
{
    if (minusTol >= 0)
        return 10;
    return RoundToTen(std::floor(-0.75 * nominalRadius / minusTol));
}

// Returns false for another kind of feature, an unknown plane or a feature without hits. out may
// be partly filled by then, so use it only after true.
bool AnalyzeCircularFeature(const ent_tp* f, CircularAnalysis& out)
{
    if (!f || (f->m_kind != Kind::Circle && f->m_kind != Kind::ThreadLocation))
        return false;
    const char size = f->m_geometry.circle.sizeMode;
    CircularGeometry& g = out.geometry;
    g.inside = size == '2' || size == '4';
    out.radiusForm = size == '4' || size == '8';
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(*f, table, false);
    int axes[2];
    const char* names[2];
    char plane = f->m_planeCode;
    // Letter codes are folded into the digits first, so the later tests of plane need to know the
    // digits only.
    if (plane == 'A') plane = '2';
    if (plane == 'C') plane = '4';
    if (plane == 'B') plane = '6';
    switch (plane) {
    case '2': axes[0] = 0, axes[1] = 1, names[0] = "X", names[1] = "Y"; break;
    case '4': axes[0] = 0, axes[1] = 2, names[0] = "X", names[1] = "Z"; break;
    case '6': axes[0] = 1, axes[1] = 2, names[0] = "Y", names[1] = "Z"; break;
    default: return false;
    }
    const bool polar = f->m_formatFlags.IsBitSet(formatbit::kPolar);
    // Table slots of the two position rows: the axis numbers themselves, or for polar output slot
    // 13 for the radius and 4 or 5 for the angle, depending on the plane.
    const int positionSlots[2] = {polar ? 13 : axes[0], polar ? (plane == '2' ? 4 : 5) : axes[1]};
    constexpr int kR = 3;
    const auto has = [&](int slot) { return table[slot].flag != 0.0; };
    g.hasSizeTol = has(kR);
    // A nominal centre needs both position tolerances and the size tolerance. If one is missing,
    // the actual centre takes its place and both sets of raw radii agree.
    out.hasNominalCentre = has(positionSlots[0]) && has(positionSlots[1]) && has(kR);
    const double uf = f->GetUnitScale();
    for (int i = 0; i < 2; ++i)
        g.actualCentre[i] = f->m_location[axes[i]] * uf;
    if (out.hasNominalCentre && polar) {
        // The table holds the angle in degrees: radius 50 at 90 degrees puts the centre at (0,
        // 50).
        const double r = table[positionSlots[0]].nominal, a = table[positionSlots[1]].nominal / kRadToDeg;
        g.nominalCentre[0] = r * std::cos(a) * uf;
        g.nominalCentre[1] = r * std::sin(a) * uf;
    } else if (out.hasNominalCentre) {
        g.nominalCentre[0] = table[positionSlots[0]].nominal * uf;
        g.nominalCentre[1] = table[positionSlots[1]].nominal * uf;
    } else {
        g.nominalCentre[0] = g.actualCentre[0];
        g.nominalCentre[1] = g.actualCentre[1];
    }
    g.actualRadius = f->m_geometry.circle.radius * uf;
    g.nominalRadius = g.actualRadius;
    out.plusTol = out.minusTol = 0.0;
    if (g.hasSizeTol) {
        // The geometry works in radii, so diameter entries are halved: 20 +0.1/-0.1 becomes 10
        // +0.05/-0.05.
        const double halve = out.radiusForm ? 1.0 : 0.5;
        g.nominalRadius = table[kR].nominal * uf * halve;
        out.plusTol = table[kR].plus * uf * halve;
        out.minusTol = table[kR].minus * uf * halve;
    }
    if (!f->m_hitList || f->m_hitList->IsEmpty())
        return false;
    std::vector<CircularHit> hits;
    for (POSITION pos = f->m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(f->m_hitList->GetNext(pos));
        double c[3];
        MachineToPcs(c, hit->m_position, static_cast<short>(f->m_pcsNumber), true);
        // Reduced to the plane's two axes, with the same unit scale as centres and radii. The tip
        // radius is looked up per hit, so one feature may mix tips.
        hits.push_back({c[axes[0]] * uf, c[axes[1]] * uf, g_stylusDb.GetTipRadius(hit->m_tag) * uf});
    }
    out.data = AnalyzeCircularHits(hits, g);

    // The result table.
    const int prec = out.precision = g_globalData.Display().Precision() > 0 ? g_globalData.Display().Precision() : 4;
    const auto num = [prec](double v) { return Format("%.*lf", prec, v); };
    out.description = f->GetDescription(nullptr, false, false, 0, false, false);
    const double k = out.radiusForm ? 1.0 : 2.0;
    out.rowLabels[0] = out.radiusForm ? "Radius" : "Diameter";
    std::string* row = out.table[0];
    const double actual = g.actualRadius * k;
    row[0] = num(actual);
    if (g.hasSizeTol) {
        const double nominal = g.nominalRadius * k, plus = out.plusTol * k, minus = out.minusTol * k;
        row[1] = DevTolText(actual, nominal, plus, minus, prec);
        row[2] = num(actual - nominal);
        row[4] = num(plus);
        row[5] = num(minus);
        // A nominal diameter is always shown with a size tolerance, a nominal radius only when a
        // nominal centre exists.
        if (!out.radiusForm || out.hasNominalCentre)
            row[3] = num(nominal);
        if (!out.radiusForm) { // the plot's band takes the diameter limits
            // From here plusTol and minusTol are in diameter terms for a diameter feature, while
            // nominalRadius stays a radius.
            out.plusTol = plus;
            out.minusTol = minus;
        }
    }
    for (int r = 0; r < 2; ++r) {
        row = out.table[r + 1];
        const int slot = positionSlots[r];
        const bool angle = polar && r == 1;
        double a, n = table[slot].nominal;
        if (!polar) {
            out.rowLabels[r + 1] = names[r];
            a = g.actualCentre[r];
            // Without a full nominal centre the geometry holds the actual one, so the nominal
            // comes from the table instead.
            n = out.hasNominalCentre ? g.nominalCentre[r] : n * uf;
        } else if (r == 0) {
            out.rowLabels[1] = "Radius";
            a = std::hypot(g.actualCentre[0], g.actualCentre[1]);
            n *= uf;
        } else {
            out.rowLabels[2] = plane == '2' ? "AX/Y" : (plane == '4' ? "AZ/X" : "AY/Z");
            a = std::atan2(g.actualCentre[1], g.actualCentre[0]) * kRadToDeg;
        }
        const auto text = [&](double v) { return angle ? FormatSignedAngle(v, prec, &f->m_formatFlags) : num(v); };
        row[0] = text(a);
        // A position without tolerance shows its actual value and leaves the other columns empty.
        if (!has(slot))
            continue;
        // Angles are in degrees and must not take the length unit scale.
        const double scale = angle ? 1.0 : uf;
        const double plus = table[slot].plus * scale, minus = table[slot].minus * scale;
        const std::string dev = DevTolText(a, n, plus, minus, prec);
        const bool excess = a > n + plus || a < n + minus;
        // An angle out of tolerance shows its excess in angle format rather than the plain number
        // of DevTolText; the signs within tolerance are kept.
        row[1] = angle && excess ? text(a - (a > n + plus ? n + plus : n + minus)) : dev;
        row[2] = text(a - n);
        row[3] = text(n);
        row[4] = text(plus);
        row[5] = text(minus);
    }
    out.rowLabels[3] = "Circularity";
    const double roundness = ComputeCircularity(*f);
    // A negative result marks a circularity that could not be computed and leaves the text empty.
    out.circularity = roundness < 0 ? std::string() : num(roundness * uf);
    return true;
}
