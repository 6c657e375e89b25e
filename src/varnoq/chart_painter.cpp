#include "varnoq/chart_painter.h"

#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "varnoq/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kData = RGB(0, 0, 160);
constexpr COLORREF kCoded = RGB(200, 0, 200);
constexpr COLORREF kControl = RGB(210, 0, 0);
constexpr COLORREF kSpec = RGB(0, 120, 210);
constexpr COLORREF kCentre = RGB(0, 150, 0);
constexpr COLORREF kNominal = RGB(100, 100, 100);
constexpr COLORREF kZone = RGB(170, 170, 170);
constexpr COLORREF kBar = RGB(120, 160, 230);
constexpr COLORREF kMoving = RGB(230, 120, 0);

int Scaled(const CRect& area, int pixels)
{
    // A printed page has far more units than a window: scale the fixed sizes with it. A
    // wide, low picture (the range chart under the X-bar chart) goes by half its width.
    const int reference = 400;
    return std::max(1, pixels * std::max({area.Height(), area.Width() / 2, reference}) / reference);
}

int ValueToY(const CRect& plot, double low, double high, double v)
{
    const double t = (v - low) / (high - low);
    return plot.bottom - static_cast<int>(std::lround(t * plot.Height()));
}

std::string Number(const ChartState& s, double v) { return Format("%.*f", s.precision, v); }

void DrawLevel(CDC& dc, const CRect& plot, double low, double high, const ChartLine& line, COLORREF color,
               int style, int width)
{
    if (!line.shown || line.value < low || line.value > high)
        return;
    CPen pen(style, width, color);
    CPen* old = dc.SelectObject(&pen);
    const int y = ValueToY(plot, low, high, line.value);
    dc.MoveTo(plot.left, y);
    dc.LineTo(plot.right, y);
    dc.SelectObject(old);
}

// The histogram's value scale along the bottom: its cells and every shown line (the
// tolerance limits often lie beyond the measured values), with a small margin.
bool HistogramScale(const ChartState& s, double& low, double& high)
{
    if (!s.histogramMode || !(s.cellWidth > 0) || s.points.empty() || !std::isfinite(s.firstCellCentre))
        return false;
    low = s.firstCellCentre - s.cellWidth / 2;
    high = low + s.cellWidth * static_cast<double>(s.points.size());
    for (const ChartLine* line : {&s.centre, &s.upperControl, &s.lowerControl, &s.upperSpec, &s.lowerSpec, &s.nominal})
        if (line->shown && std::isfinite(line->value)) {
            low = std::min(low, line->value);
            high = std::max(high, line->value);
        }
    const double margin = (high - low) * 0.03;
    low -= margin;
    high += margin;
    return high > low;
}

int ValueToX(const CRect& plot, double low, double high, double v)
{
    return plot.left + static_cast<int>(std::lround((v - low) / (high - low) * plot.Width()));
}

// A value line of the histogram: upright at its value.
void DrawUpright(CDC& dc, const CRect& plot, double low, double high, const ChartLine& line, COLORREF color, int style,
                 int width)
{
    if (!line.shown || line.value < low || line.value > high)
        return;
    CPen pen(style, width, color);
    CPen* old = dc.SelectObject(&pen);
    const int x = ValueToX(plot, low, high, line.value);
    dc.MoveTo(x, plot.top);
    dc.LineTo(x, plot.bottom);
    dc.SelectObject(old);
}
} // namespace

CRect ChartPlotArea(const CRect& area)
{
    CRect plot = area;
    plot.left += Scaled(area, 70);
    plot.right -= Scaled(area, 12);
    plot.top += Scaled(area, 26);
    plot.bottom -= Scaled(area, 22);
    if (plot.right <= plot.left)
        plot.right = plot.left + 1;
    if (plot.bottom <= plot.top)
        plot.bottom = plot.top + 1;
    return plot;
}

void ChartValueRange(const ChartState& s, double& low, double& high)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (const ChartPoint& p : s.points) {
        take(p.value);
        if (s.dailyMode && p.marker != -1)
            take(p.movingValue);
    }
    // The histogram's lines are values along the bottom, not counts.
    if (!s.histogramMode)
        for (const ChartLine* line :
             {&s.centre, &s.upperControl, &s.lowerControl, &s.upperSpec, &s.lowerSpec, &s.nominal})
            if (line->shown)
                take(line->value);
    if (s.histogramMode)
        take(0);
    if (lo > hi)
        lo = 0, hi = 1;
    low = s.axisMinFixed ? s.axisMin : lo;
    high = s.axisMaxFixed ? s.axisMax : hi;
    if (!s.axisMinFixed && !s.axisMaxFixed) {
        const double margin = (high - low) * 0.05;
        low -= margin;
        high += margin;
    }
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) {
        const double centre = std::isfinite(low) ? low : 0.0;
        const double half = std::max(std::fabs(centre) * 0.05, 0.0005);
        low = centre - half;
        high = centre + half;
    }
}

std::vector<CPoint> ChartPointPositions(const ChartState& s, const CRect& area)
{
    const CRect plot = ChartPlotArea(area);
    double low = 0, high = 1;
    ChartValueRange(s, low, high);
    std::vector<CPoint> positions;
    positions.reserve(s.points.size());
    const double step = static_cast<double>(plot.Width()) / std::max<std::size_t>(1, s.points.size());
    double xLow = 0, xHigh = 1;
    const bool byValue = HistogramScale(s, xLow, xHigh);
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const int x = byValue ? ValueToX(plot, xLow, xHigh, s.firstCellCentre + s.cellWidth * static_cast<double>(i))
                              : plot.left + static_cast<int>((i + 0.5) * step);
        // A day without measurements has no value: it keeps its place on the bottom.
        const double v = std::isfinite(s.points[i].value) ? std::clamp(s.points[i].value, low, high) : low;
        positions.push_back({x, ValueToY(plot, low, high, v)});
    }
    return positions;
}

bool IsOutOfControl(const ChartState& s, double value)
{
    return !s.histogramMode && !s.dailyMode &&
           ((s.upperControl.shown && value > s.upperControl.value) ||
            (s.lowerControl.shown && value < s.lowerControl.value));
}

std::vector<double> ChartValueTicks(const ChartState& s, double low, double high)
{
    std::vector<double> ticks;
    if (s.histogramMode) {
        // Counts: whole numbers only, about five steps.
        const double top = std::floor(high);
        const double first = std::ceil(std::max(0.0, low));
        const double stepCount = std::max(1.0, std::ceil((top - first) / 5));
        for (double v = first; v <= top; v += stepCount)
            ticks.push_back(v);
        if (ticks.empty())
            ticks.push_back(first);
        return ticks;
    }
    for (int i = 0; i <= 5; ++i)
        ticks.push_back(low + (high - low) * i / 5);
    return ticks;
}

std::vector<std::string> ChartValueTickLabels(const ChartState& s, double low, double high)
{
    const std::vector<double> ticks = ChartValueTicks(s, low, high);
    const auto labelled = [&ticks](int decimals) {
        std::vector<std::string> labels;
        for (const double v : ticks)
            labels.push_back(Format("%.*f", decimals, v));
        return labels;
    };
    if (s.histogramMode)
        return labelled(0); // counts
    // A flat axis has nothing to tell apart; a few more decimals than shown suffice for any
    // span a chart of measured values has.
    constexpr int kMostDecimals = 8;
    int decimals = s.precision;
    std::vector<std::string> labels = labelled(decimals);
    const auto distinct = [](const std::vector<std::string>& l) {
        return std::adjacent_find(l.begin(), l.end()) == l.end();
    };
    while (high > low && !distinct(labels) && decimals < kMostDecimals)
        labels = labelled(++decimals);
    return labels;
}

namespace {

/// The pens and brushes of one picture: the device context keeps pointers to what is
/// selected, so every one lives to the end of the drawing.
struct ChartTools {
    ChartTools(int thin, int thick)
        : framePen(PS_SOLID, thin, kFrame), barPen(PS_SOLID, 1, kData), movingPen(PS_SOLID, thick, kMoving),
          dataPen(PS_SOLID, thin, kData), markPen(PS_SOLID, thick, kControl), bar(kBar), plain(kData), coded(kCoded),
          outOfControl(kControl)
    {
    }
    CPen framePen, barPen, movingPen, dataPen, markPen;
    CBrush bar, plain, coded, outOfControl;
};

/// Where the picture's parts go: the whole area, the plot inside its frame, the value
/// range, the points' positions and, for a histogram by value, the value range across.
struct ChartFrame {
    CRect area;
    CRect plot;
    double low = 0, high = 1;
    std::vector<CPoint> positions;
    double step = 1;
    bool byValue = false;
    double xLow = 0, xHigh = 1;
    int thin = 1, thick = 2;
};

void DrawValueAxis(CDC& dc, const ChartFrame& f, const ChartState& s)
{
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(f.plot);
    const std::vector<double> ticks = ChartValueTicks(s, f.low, f.high);
    const std::vector<std::string> tickLabels = ChartValueTickLabels(s, f.low, f.high);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const int y = ValueToY(f.plot, f.low, f.high, ticks[i]);
        dc.MoveTo(f.plot.left - Scaled(f.area, 4), y);
        dc.LineTo(f.plot.left, y);
        const std::string& text = tickLabels[i];
        const CSize extent = dc.GetTextExtent(text);
        dc.TextOut(f.plot.left - Scaled(f.area, 6) - extent.cx, y - extent.cy / 2, text);
    }
}

void DrawBars(CDC& dc, const ChartFrame& f, const ChartState& s, ChartTools& tools)
{
    dc.SelectObject(&tools.barPen);
    CBrush* oldBrush = dc.SelectObject(&tools.bar);
    const int base = ValueToY(f.plot, f.low, f.high, std::clamp(s.histogramMode ? 0.0 : f.low, f.low, f.high));
    const int cell = f.byValue ? ValueToX(f.plot, f.xLow, f.xHigh, f.xLow + s.cellWidth) - f.plot.left : 0;
    const int half = f.byValue ? std::max(1, cell / 2)
                               : std::max(1, static_cast<int>(f.step * (s.histogramMode ? 0.5 : 0.3)));
    for (const CPoint& p : f.positions)
        dc.Rectangle(p.x - half, std::min(p.y, base), p.x + half, std::max(p.y, base) + 1);
    dc.SelectObject(oldBrush);
    dc.SelectStockObject(NULL_BRUSH);
}

/// The limit, centre and zone lines: upright across a histogram by value, level otherwise
/// (none on a histogram by count).
void DrawLimitLines(CDC& dc, const ChartFrame& f, const ChartState& s)
{
    const int thin = f.thin, thick = f.thick;
    if (f.byValue) {
        const CRect& plot = f.plot;
        const double xLow = f.xLow, xHigh = f.xHigh;
        for (const ChartLine& zone : s.zones)
            DrawUpright(dc, plot, xLow, xHigh, zone, kZone, PS_DOT, 1);
        DrawUpright(dc, plot, xLow, xHigh, s.nominal, kNominal, PS_DASHDOT, thin);
        DrawUpright(dc, plot, xLow, xHigh, s.upperSpec, kSpec, PS_DASH, thin);
        DrawUpright(dc, plot, xLow, xHigh, s.lowerSpec, kSpec, PS_DASH, thin);
        DrawUpright(dc, plot, xLow, xHigh, s.centre, kCentre, PS_SOLID, thin);
        DrawUpright(dc, plot, xLow, xHigh, s.upperControl, kControl, PS_SOLID, thick);
        DrawUpright(dc, plot, xLow, xHigh, s.lowerControl, kControl, PS_SOLID, thick);
    } else if (!s.histogramMode) {
        const CRect& plot = f.plot;
        const double low = f.low, high = f.high;
        for (const ChartLine& zone : s.zones)
            DrawLevel(dc, plot, low, high, zone, kZone, PS_DOT, 1);
        DrawLevel(dc, plot, low, high, s.nominal, kNominal, PS_DASHDOT, thin);
        DrawLevel(dc, plot, low, high, s.upperSpec, kSpec, PS_DASH, thin);
        DrawLevel(dc, plot, low, high, s.lowerSpec, kSpec, PS_DASH, thin);
        DrawLevel(dc, plot, low, high, s.centre, kCentre, PS_SOLID, thin);
        DrawLevel(dc, plot, low, high, s.upperControl, kControl, PS_SOLID, thick);
        DrawLevel(dc, plot, low, high, s.lowerControl, kControl, PS_SOLID, thick);
    }
}

/// The lines that carry a name, most important first: they take the best places.
struct NamedLine {
    const ChartLine* line;
    const char* name;
    COLORREF color;
    bool thick;
};

std::vector<NamedLine> NamedLines(const ChartState& s)
{
    return {{&s.upperControl, "UCL", kControl, true}, {&s.lowerControl, "LCL", kControl, true},
            {&s.centre, s.histogramMode ? "Mean" : "CL", kCentre, false},
            {&s.upperSpec, "USL", kSpec, false},      {&s.lowerSpec, "LSL", kSpec, false},
            {&s.nominal, "NOM", kNominal, false}};
}

/// The bars as DrawBars draws them.
std::vector<CRect> BarBoxes(const ChartFrame& f, const ChartState& s)
{
    std::vector<CRect> bars;
    if (!(s.histogramMode || s.barStyle == 1 || s.graphBars))
        return bars;
    const int base = ValueToY(f.plot, f.low, f.high, std::clamp(s.histogramMode ? 0.0 : f.low, f.low, f.high));
    const int cell = f.byValue ? ValueToX(f.plot, f.xLow, f.xHigh, f.xLow + s.cellWidth) - f.plot.left : 0;
    const int half = f.byValue ? std::max(1, cell / 2)
                               : std::max(1, static_cast<int>(f.step * (s.histogramMode ? 0.5 : 0.3)));
    for (const CPoint& p : f.positions)
        bars.emplace_back(p.x - half, std::min(p.y, base), p.x + half, std::max(p.y, base) + 1);
    return bars;
}

/// Whether the segment from a to b passes through the box (Liang and Barsky's clipping).
bool SegmentCrosses(const CRect& box, CPoint a, CPoint b)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {static_cast<double>(a.x - box.left), static_cast<double>(box.right - a.x),
                        static_cast<double>(a.y - box.top), static_cast<double>(box.bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

/// How much of `box` the lines, the bars and markers (soft), the data line and the labels
/// placed so far cover, weighted by harm: 0 is a clear place.
long Overlap(const CRect& box, const std::vector<CRect>& lines, const std::vector<CRect>& soft,
             const std::vector<CPoint>& dataLine, const std::vector<ChartLimitLabel>& placed)
{
    long covered = 0;
    auto add = [&](const CRect& other, long weight) {
        CRect both;
        if (both.IntersectRect(box, other))
            covered += weight * (both.Width() + 1) * (both.Height() + 1);
    };
    // A label is written on its own white box, so bars, markers and the data line under it
    // only hide a little of the picture; a line cut by it or two labels over each other
    // read wrong.
    for (std::size_t i = 1; i < dataLine.size(); ++i)
        if (SegmentCrosses(box, dataLine[i - 1], dataLine[i]))
            covered += static_cast<long>(box.Height()) * 4;
    for (const CRect& o : soft)
        add(o, 1);
    for (const CRect& o : lines)
        add(o, 64);
    for (const ChartLimitLabel& l : placed)
        add(l.box, 64);
    return covered;
}

/// Names the lines: each label tries places ever further from its line (beside an upright
/// line; above or below a level one, a few lines' heights at most) and takes the first
/// clear one inside the plot, else the nearest that does least harm. The font in the DC is
/// the labels'.
std::vector<ChartLimitLabel> PlaceLimitLabels(CDC& dc, const ChartFrame& f, const ChartState& s)
{
    std::vector<ChartLimitLabel> placed;
    if (s.histogramMode && !f.byValue)
        return placed; // a histogram by count has no value lines
    const CRect& plot = f.plot;
    const int pad = Scaled(f.area, 3);
    const CRect inside(plot.left + pad, plot.top + pad, plot.right - pad, plot.bottom - pad);
    const double low = f.byValue ? f.xLow : f.low, high = f.byValue ? f.xHigh : f.high;
    auto position = [&](double v) {
        return f.byValue ? ValueToX(plot, low, high, v) : ValueToY(plot, low, high, v);
    };
    // Every drawn line is an obstacle, as wide as its pen and a little more.
    std::vector<CRect> lines;
    std::vector<CRect> soft = BarBoxes(f, s);
    auto addLine = [&](const ChartLine& line, int width) {
        if (!line.shown || line.value < low || line.value > high)
            return;
        const int at = position(line.value);
        const int half = width / 2 + Scaled(f.area, 1);
        lines.push_back(f.byValue ? CRect(at - half, plot.top, at + half + 1, plot.bottom)
                                  : CRect(plot.left, at - half, plot.right, at + half + 1));
    };
    for (const NamedLine& n : NamedLines(s))
        addLine(*n.line, n.thick ? f.thick : f.thin);
    // The dotted zone lines are guides, as close as a sigma apart: a label may cut them.
    const std::size_t named = lines.size();
    for (const ChartLine& zone : s.zones)
        addLine(zone, 1);
    soft.insert(soft.end(), lines.begin() + static_cast<std::ptrdiff_t>(named), lines.end());
    lines.resize(named);
    // The values' markers and the line through them.
    std::vector<CPoint> dataLine;
    if (!s.histogramMode) {
        const int r = Scaled(f.area, 5) + 1;
        for (std::size_t i = 0; i < f.positions.size(); ++i) {
            if (!std::isfinite(s.points[i].value))
                continue;
            const CPoint& at = f.positions[i];
            soft.emplace_back(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
            if (s.pointLines)
                dataLine.push_back(at);
        }
    }

    const int gap = Scaled(f.area, 2) + f.thick;
    for (const NamedLine& n : NamedLines(s)) {
        const ChartLine& line = *n.line;
        if (!line.shown || line.value < low || line.value > high)
            continue;
        const std::string text = std::string(n.name) + " " + Number(s, line.value);
        const CSize extent = dc.GetTextExtent(text);
        const int at = position(line.value);
        const int step = std::max(1, static_cast<int>(extent.cy) / 4);
        std::vector<CRect> candidates;
        if (f.byValue) {
            // Beside the line, right then left, from the top down.
            for (int top = inside.top; top + extent.cy <= inside.bottom; top += step)
                for (const int left : {at + gap, at - gap - static_cast<int>(extent.cx)})
                    candidates.emplace_back(left, top, left + extent.cx, top + extent.cy);
        } else {
            // Above the line, then below it, ever further; the nominal's at the left, so
            // that it never covers the centre line's, the others at the right.
            const bool leftColumn = n.color == kNominal;
            const int leftX = inside.left, rightX = inside.right - static_cast<int>(extent.cx);
            for (const int left : {leftColumn ? leftX : rightX, leftColumn ? rightX : leftX, (leftX + rightX) / 2}) {
                // Near its line, or it would name another.
                for (int d = 0; d <= 3 * extent.cy; d += step) {
                    candidates.emplace_back(left, at - gap - d - extent.cy, left + extent.cx, at - gap - d);
                    candidates.emplace_back(left, at + gap + d, left + extent.cx, at + gap + d + extent.cy);
                }
            }
        }
        std::optional<CRect> best;
        long bestOverlap = 0;
        for (const CRect& box : candidates) {
            if (box.left < inside.left || box.right > inside.right || box.top < inside.top ||
                box.bottom > inside.bottom)
                continue;
            const long overlap = Overlap(box, lines, soft, dataLine, placed);
            if (!best || overlap < bestOverlap) {
                best = box;
                bestOverlap = overlap;
                if (overlap == 0)
                    break;
            }
        }
        if (!best) // a plot smaller than the text: at the line, clipped by the frame
            best = CRect(inside.left, inside.top, inside.left + extent.cx, inside.top + extent.cy);
        placed.push_back({text, n.color, *best});
    }
    return placed;
}

void DrawLimitLabels(CDC& dc, const ChartFrame& f, const ChartState& s)
{
    for (const ChartLimitLabel& label : PlaceLimitLabels(dc, f, s)) {
        dc.FillSolidRect(label.box, kBackground);
        dc.SetTextColor(label.color);
        dc.TextOut(label.box.left, label.box.top, label.text);
    }
}

/// The daily mode's moving values as one line.
void DrawMovingLine(CDC& dc, const ChartFrame& f, const ChartState& s, ChartTools& tools)
{
    dc.SelectObject(&tools.movingPen);
    bool started = false;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        if (s.points[i].marker == -1)
            continue;
        if (!std::isfinite(s.points[i].movingValue))
            continue;
        const int y = ValueToY(f.plot, f.low, f.high, std::clamp(s.points[i].movingValue, f.low, f.high));
        if (started)
            dc.LineTo(f.positions[i].x, y);
        else
            dc.MoveTo(f.positions[i].x, y);
        started = true;
    }
}

/// The values: their line and their markers.
void DrawPoints(CDC& dc, const ChartFrame& f, const ChartState& s, ChartTools& tools)
{
    const std::vector<CPoint>& positions = f.positions;
    dc.SelectObject(&tools.dataPen);
    if (s.pointLines) {
        // One polyline per run of plotted values (a day without measurements breaks it).
        std::vector<CPoint> run;
        run.reserve(positions.size());
        auto flush = [&] {
            if (run.size() > 1)
                dc.Polyline(run.data(), static_cast<int>(run.size()));
            run.clear();
        };
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (std::isfinite(s.points[i].value))
                run.push_back(positions[i]);
            else
                flush();
        }
        flush();
    }
    const int r = Scaled(f.area, 3);
    // Where the points lie closer than a marker, the line shows them and only the
    // points that need attention keep a marker.
    const bool roomForMarkers = f.step >= 2 * r + 1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const ChartPoint& p = s.points[i];
        const CPoint& at = positions[i];
        if (!std::isfinite(p.value))
            continue;
        const bool beyond = IsOutOfControl(s, p.value);
        if (!roomForMarkers && !beyond && p.tag == 0 && p.label.empty())
            continue;
        if (beyond) {
            // Out of control: a larger red marker over the point.
            const int big = Scaled(f.area, 5);
            dc.SelectObject(&tools.markPen);
            dc.SelectObject(&tools.outOfControl);
            dc.Ellipse(at.x - big, at.y - big, at.x + big + 1, at.y + big + 1);
            dc.SelectObject(&tools.dataPen);
        }
        dc.SelectObject(p.tag != 0 ? &tools.coded : &tools.plain);
        if (p.tag != 0)
            dc.Rectangle(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
        else
            dc.Ellipse(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
        if (!p.label.empty()) {
            dc.SetTextColor(kCoded);
            dc.TextOut(at.x + r + 2, at.y - r - dc.GetTextExtent(p.label).cy, p.label);
        }
    }
    dc.SelectStockObject(NULL_BRUSH);
}

/// Point numbers along the bottom, thinned to fit; a histogram's values instead.
void DrawBottomLabels(CDC& dc, const ChartFrame& f, const ChartState& s)
{
    const CRect& plot = f.plot;
    dc.SetTextColor(kFrame);
    if (f.byValue) {
        for (int i = 0; i <= 4; ++i) {
            const double v = f.xLow + (f.xHigh - f.xLow) * (0.1 + 0.2 * i);
            const int x = ValueToX(plot, f.xLow, f.xHigh, v);
            const std::string text = Number(s, v);
            dc.MoveTo(x, plot.bottom);
            dc.LineTo(x, plot.bottom + Scaled(f.area, 3));
            dc.TextOut(x - dc.GetTextExtent(text).cx / 2, plot.bottom + Scaled(f.area, 3), text);
        }
    }
    // Labels as wide as the widest number plus a gap: they never run into each other.
    int widest = 0;
    if (!s.points.empty())
        for (const int index : {s.points.front().index, s.points.back().index})
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(Format("%d", index)).cx));
    widest += dc.GetTextExtent("00").cx;
    const int labelEvery = std::max(1, static_cast<int>(std::ceil(widest / std::max(1e-9, f.step))));
    for (std::size_t i = 0; !f.byValue && i < f.positions.size(); i += labelEvery) {
        const std::string text = Format("%d", s.points[i].index);
        const CSize extent = dc.GetTextExtent(text);
        dc.TextOut(f.positions[i].x - extent.cx / 2, plot.bottom + Scaled(f.area, 3), text);
    }
}

/// A ring around the highlighted point.
void DrawHighlight(CDC& dc, const ChartFrame& f, const ChartState& s, ChartTools& tools)
{
    for (std::size_t i = 0; i < f.positions.size(); ++i)
        if (s.points[i].index == s.highlighted) {
            dc.SelectObject(&tools.markPen);
            const int r = Scaled(f.area, 7);
            dc.Ellipse(f.positions[i].x - r, f.positions[i].y - r, f.positions[i].x + r + 1, f.positions[i].y + r + 1);
        }
}

/// Where everything goes in f.area.
void Lay(ChartFrame& f, const ChartState& s)
{
    f.thin = s.heavyLines ? Scaled(f.area, 2) : 1;
    f.thick = s.heavyLines ? Scaled(f.area, 3) : 2;
    f.plot = ChartPlotArea(f.area);
    ChartValueRange(s, f.low, f.high);
    f.positions = ChartPointPositions(s, f.area);
    f.step = static_cast<double>(f.plot.Width()) / std::max<std::size_t>(1, s.points.size());
    f.byValue = HistogramScale(s, f.xLow, f.xHigh);
}

void CreateLabelFont(CFont& font, const CRect& area)
{
    font.CreateFont(Scaled(area, 12), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

} // namespace

std::vector<ChartLimitLabel> ChartLimitLabels(CDC& dc, const CRect& area, const ChartState& s)
{
    ChartFrame f;
    f.area = area;
    Lay(f, s);
    CFont font;
    CreateLabelFont(font, area);
    CFont* old = dc.SelectObject(&font);
    std::vector<ChartLimitLabel> labels = PlaceLimitLabels(dc, f, s);
    dc.SelectObject(old);
    return labels;
}

void PaintChart(CDC& dc, const CRect& area, const ChartState& s)
{
    CDCBatch batch(dc); // one painter for the whole picture
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(area);
    dc.FillSolidRect(area, kBackground);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    CreateLabelFont(font, area);
    CFont titleFont;
    titleFont.CreateFont(Scaled(area, 15), 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&titleFont);

    ChartFrame f;
    f.area = area;

    dc.SetTextColor(kFrame);
    CRect titleBox(area.left, area.top + 2, area.right, area.top + Scaled(area, 24));
    dc.DrawText(s.title, &titleBox, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(&font);

    Lay(f, s);
    ChartTools tools(f.thin, f.thick);

    CPen* oldPen = dc.SelectObject(&tools.framePen);
    DrawValueAxis(dc, f, s);

    if (s.histogramMode || s.barStyle == 1 || s.graphBars)
        DrawBars(dc, f, s, tools);
    DrawLimitLines(dc, f, s);
    DrawLimitLabels(dc, f, s);
    if (s.dailyMode)
        DrawMovingLine(dc, f, s, tools);
    if (!s.histogramMode)
        DrawPoints(dc, f, s, tools);
    DrawBottomLabels(dc, f, s);
    DrawHighlight(dc, f, s, tools);

    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}
