// Result lines of lines: the pierce point and angles of an ordinary line, and the CAD
// deviation histogram of a scanned polyline that carries a profile band.
#include "results/result_formatters.h"

#include "model/creation_code.h"
#include "model/report_bits.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/text_format.h"
#include "platform/text.h"
#include "results/result_format_internal.h"
#include "results/result_win.h"

#include <cmath>

namespace {

// Decides whether a line feature is listed at all and then writes it in one of two forms.
// FormatLineResult checks the creation code and the report filter first, starts the heading, and
// handles hidden features before it separates polylines from ordinary lines. Ordinary lines go
// through FeatureFormat rows and end with Emit, while the histogram writes finished text straight
// to the list window and adds its own heading and closing line. The small helpers translate plane
// and direction codes into axis numbers 0 to 2.
constexpr int kPolyline = 521;
// Must stay above 7, as the heading reads edges 6 and 7.
constexpr int kCells = 14;
constexpr double kPierceLimit = 10000.0; // display units
constexpr unsigned kParallelText = 1307;

std::string Padded(std::string text, size_t column)
{
    // Text that already reaches the column gets one space instead, so two fields never run
    // together, though the later ones may shift. "Cell # 3" behind 16 blanks is 24 characters long
    // and is filled up to 39.
    if (text.size() < column)
        text.append(column - text.size(), ' ');
    else
        text += ' ';
    return text;
}

std::string Share(int count, int total)
{
    // The factor 100.0 comes first to force floating-point division: 3 of 8 gives 37.5, where
    // integers would give 0. An empty total gives 0 instead of dividing by zero.
    return FormatValue(total > 0 ? 100.0 * count / total : 0.0, 2);
}

void PolylineHistogram(FeatureFormat& ff)
{
    ent_tp& f = ff.f;
    CResultWin& list = ff.b.GetList();
    const int itemData = f.m_featureNumber * 10000;
    // Nothing on this path calls Emit, so the heading prepared by the builder has to be added by
    // hand. It comes before the computation and stays on the list even when there are no
    // deviations to count.
    list.AddLine(ff.b.GetLine(0), 0, itemData);

    double minPoint[3];
    double maxPoint[3];
    int bins[kCells] = {};
    int counters[5] = {};
    double edges[kCells] = {};
    const int total = f.ComputeCadDeviationHistogram(minPoint, maxPoint, kCells, bins, counters, edges);
    if (total <= 0)
        return;
    const int p = ff.precision;
    list.AddLine("", 0, itemData);
    // The width is taken from two neighbouring edges in the middle, away from the end cells, which
    // have only one printed edge.
    std::string heading = Padded("", 16) + "Cell Width: " + FormatValue(std::fabs(edges[7] - edges[6]), p);
    heading = Padded(heading, 39) + "Qty.";
    heading = Padded(heading, 49) + "%(Total)";
    heading = Padded(heading, 60) + "Range";
    list.AddLine(heading, 0, itemData);
    for (int i = 0; i < kCells; ++i) {
        std::string row = Padded("", 16) + Format("Cell # %d", i);
        row = Padded(row, 39) + Format("%d", bins[i]);
        row = Padded(row, 49) + Share(bins[i], total) + "%";
        row = Padded(row, 60) + FormatValue(edges[i], p);
        // Inner cells show both edges, the first and last just one. Cell 12 shows edges 12 and 13;
        // cell 13 must stop at edge 13, because edge 14 would lie outside the array.
        if (i > 0 && i < kCells - 1)
            row = Padded(row, 71) + FormatValue(edges[i + 1], p);
        list.AddLine(row, 0, itemData);
    }
    list.AddLine("", 0, itemData);
    if (counters[3] > 0)
        list.AddLine(Padded("", 16) + Format("%d", counters[3]) + " (" + Share(counters[3], total)
                         + "%) Data Points Outside Upper Profile Band",
                     0, itemData);
    if (counters[0] > 0)
        list.AddLine(Padded("", 16) + Format("%d", counters[0]) + " (" + Share(counters[0], total)
                         + "%) Data Points Outside Lower Profile Band",
                     0, itemData);
    const double band = f.m_attributes ? f.m_attributes->GetScalar(attr::kToleranceBand) : 0.0;
    // The control limit lines need a positive band, stored as a fraction: 0.75 is shown as 75.00%.
    // A missing attribute bag counts as 0 and skips them.
    if (band > 0.0) {
        const std::string bandText = FormatValue(band * 100.0, 2) + "%";
        if (counters[2] > 0)
            list.AddLine(Padded("", 16)
                             + Format("%d (%s) Data Points Outside Upper Control Limits (%s)", counters[2],
                                      (Share(counters[2], total) + "%").c_str(), bandText.c_str()),
                         0, itemData);
        if (counters[1] > 0)
            list.AddLine(Padded("", 16)
                             + Format("%d (%s) Data Points Outside User Control Limits (%s)", counters[1],
                                      (Share(counters[1], total) + "%").c_str(), bandText.c_str()),
                         0, itemData);
    }
    ff.b.AddBlankResultLine(ResultsHidden(ff.f) ? 1 : 0);
}

// Axes whose pierce coordinate the pierce-axis code reports (-1 for none).
void PierceAxes(char code, int& first, int& second)
{
    first = second = -1;
    switch (code) {
    // The code may be a character or a plain axis number, so the value 1 and the character '1'
    // both mean Y, while the value 0 means X.
    case '4': case '6': case 0: first = 0; break;
    case '1': case '9': case 1: first = 1; break;
    case '2': case '8': case 2: first = 2; break;
    case 'A': first = 0, second = 1; break;
    case 'B': first = 1, second = 2; break;
    case 'C': first = 2, second = 0; break;
    default: break;
    }
}

// The other axis of the projection plane (XY, YZ, ZX by code) that holds the axis; -1 when
// the plane does not hold it.
int OtherPlaneAxis(char planeCode, int axis)
{
    int r = -1, s = -1;
    switch (planeCode) {
    case '2': case 'A': r = 0, s = 1; break;
    case '6': case 'B': r = 1, s = 2; break;
    case '4': case 'C': r = 2, s = 0; break;
    default: return -1;
    }
    // For plane '6', which holds Y and Z, axis 1 gives 2 and axis 2 gives 1, while axis 0 gives
    // -1.
    return axis == r ? s : axis == s ? r : -1;
}

const AxisRow& AxisOf(int axis)
{
    return axis == 0 ? kAxisX : axis == 1 ? kAxisY : kAxisZ;
}

void OrdinaryLine(FeatureFormat& ff)
{
    ent_tp& f = ff.f;
    const char code = f.m_creationCode;
    const short pcs = static_cast<short>(f.m_pcsNumber);
    double p1[3];
    double p2[3];
    // Both ends must be in the feature's own PCS before the intercept is computed, or the parallel
    // flags would refer to the machine axes.
    MachineToPcs(p1, f.m_geometry.line.start, pcs, true);
    MachineToPcs(p2, f.m_geometry.line.end, pcs, true);
    double intercept[3] = {};
    double zero[3] = {};
    double parallel[3] = {};
    // Only the parallel flags are used from here on; the pierce coordinates shown come from
    // ff.Value.
    LineAxisIntercept(p1, p2, intercept, f.GetProjectionPlane(), zero, parallel);

    ff.b.AddTextLine(0, ResultLabel::PiercePoint);
    int first = -1;
    int second = -1;
    PierceAxes(f.m_directionCode, first, second);
    if (first >= 0 && second < 0) {
        const AxisRow& row = AxisOf(first);
        const double value = ff.Value(row.index);
        // The line crosses the plane across this axis nowhere only when it runs along the
        // axis, that is near the plane's other axis' flag; a line across the axis (a front
        // edge along X, probed in Y) pierces it where it truly lies.
        const int other = OtherPlaneAxis(f.GetProjectionPlane(), first);
        // With pierce axis X in plane '2' the other axis is Y, so parallel[1] decides. If the
        // plane does not hold the pierce axis, that axis' own flag is used.
        const bool alongAxis = other >= 0 ? parallel[other] != 0.0 : parallel[first] != 0.0;
        if (alongAxis || std::fabs(value) > kPierceLimit)
            ff.b.AddTextLine(row.label, kParallelText);
        else
            ff.Line(code, row);
    } else if (first >= 0) {
        // The two axes are judged separately, so one may show its coordinate while the other shows
        // the limit text.
        for (int axis : {first, second}) {
            const AxisRow& row = AxisOf(axis);
            const double value = ff.Value(row.index);
            if (std::fabs(value) > kPierceLimit)
                ff.b.AddTextLine(row.label, ResultLabel::ExceedsLimit);
            else
                ff.Line(code, row);
        }
    }

    const char plane = f.m_planeCode;
    if (plane == '5' || plane == 'D') {
        // Exactly one of the three labels is the small form: XY by default, YZ for direction 'B'
        // and ZX for 'C'.
        unsigned labels[3] = {ResultLabel::AxySmall, ResultLabel::Ayz, ResultLabel::Azx};
        if (f.m_directionCode == 'B')
            labels[0] = ResultLabel::Axy, labels[1] = ResultLabel::AyzSmall;
        else if (f.m_directionCode == 'C')
            labels[0] = ResultLabel::Axy, labels[2] = ResultLabel::AzxSmall;
        for (int i = 0; i < 3; ++i)
            ff.Line(code, ResultLabel::Angle, ff.Value(charindex::kAngleXy + i), Slot::I + i, true, 5 + i, labels[i]);
    } else {
        int index = -1;
        if (plane == '2' || plane == 'A')
            index = charindex::kAngleXy;
        else if (plane == '6' || plane == 'B')
            index = charindex::kAngleYz;
        else if (plane == '4' || plane == 'C')
            index = charindex::kAngleZx;
        // The plane's angle, its slot and bit, and the angle of the opposite direction.
        const int axis = index >= 0 ? index - charindex::kAngleXy : 0;
        if (index >= 0)
            ff.Line(code, ResultLabel::Angle, ff.Value(index), Slot::I + axis, true, 5 + axis);
        // Written for every plane that reaches this branch. An unknown plane code leaves axis at 0
        // and so reports the opposite XY angle without an angle row before it. Plane 'B' gives
        // axis 1, hence Slot::J, bit 6 and the YZ pair.
        ff.Line(code, ResultLabel::SupAngle, ff.Value(charindex::kOppositeAngleXy + axis), Slot::None, true, -1);
    }
    ff.Emit();
}

} // namespace

void FormatLineResult(ResultLineBuilder& builder, ent_tp& feature)
{
    const CreationCode creation = CreationOf(feature);
    if (creation == CreationCode::kPcsOrigin)
        return; // never listed
    const bool polyline = feature.m_subtype == kPolyline;
    // A fitted line follows the fit filter and other lines the line filter. Polylines follow their
    // own filter, but a fitted polyline is shown when either the fit or the polyline filter is on.
    const bool shown = (creation == CreationCode::kFitted && FilterBit(filterbit::kFitFeatures)) ||
                       (creation != CreationCode::kFitted && !polyline && FilterBit(filterbit::kLines)) ||
                       (polyline && FilterBit(filterbit::kPolyLines));
    // Returns before the builder is touched, so a filtered line leaves its columns and lines as
    // they were.
    if (!shown)
        return;
    FeatureFormat ff(builder, feature);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(feature);
    if (ResultsHidden(feature)) {
        ff.EmitHidden();
        return;
    }
    if (polyline) {
        // The histogram is written only for polylines that carry this attribute; the others get
        // their heading through Emit with no value rows.
        if (feature.m_attributes && feature.m_attributes->HasId(attr::kBuildVectors))
            PolylineHistogram(ff);
        else
            ff.Emit();
        return;
    }
    OrdinaryLine(ff);
}
