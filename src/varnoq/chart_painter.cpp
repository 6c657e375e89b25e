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

struct LevelLabel {
    std::string text;
    COLORREF color;
    CRect box;
};

// Stacks the boxes of one column (sorted by their wished top) inside [top, bottom] so that
// none overlaps the next: pushed down from the top, then back up from the bottom when the
// column ran out of room.
void StackColumn(std::vector<LevelLabel*>& column, int top, int bottom)
{
    std::sort(column.begin(), column.end(), [](const LevelLabel* a, const LevelLabel* b) { return a->box.top < b->box.top; });
    auto moveTo = [](LevelLabel& label, int y) {
        const int h = label.box.Height();
        label.box.top = y;
        label.box.bottom = y + h;
    };
    int next = top;
    for (LevelLabel* label : column) {
        moveTo(*label, std::max(label->box.top, next));
        next = label->box.bottom + 1;
    }
    int limit = bottom;
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
        if ((*it)->box.bottom <= limit)
            break;
        moveTo(**it, limit - (*it)->box.Height());
        limit = (*it)->box.top - 1;
    }
}

// The names and values of the level lines, each just above its line, inside the plot's
// frame and clear of one another: limits that lie close together (or at the frame) would
// otherwise write over each other and under the frame's line. The nominal's label sits at
// the left so that it never covers the centre line's.
std::vector<LevelLabel> LevelLabels(CDC& dc, const CRect& plot, double low, double high, const ChartState& s)
{
    const struct {
        const ChartLine* line;
        const char* name;
        COLORREF color;
    } levels[] = {{&s.nominal, "NOM", kNominal}, {&s.upperSpec, "USL", kSpec}, {&s.lowerSpec, "LSL", kSpec},
                  {&s.centre, "CL", kCentre},    {&s.upperControl, "UCL", kControl}, {&s.lowerControl, "LCL", kControl}};
    std::vector<LevelLabel> labels;
    for (const auto& level : levels) {
        const ChartLine& line = *level.line;
        if (!line.shown || line.value < low || line.value > high)
            continue;
        const std::string text = std::string(level.name) + " " + Number(s, line.value);
        const CSize extent = dc.GetTextExtent(text);
        const int y = ValueToY(plot, low, high, line.value);
        const int x = level.color == kNominal ? plot.left + 2 : plot.right - extent.cx - 2;
        labels.push_back({text, level.color, CRect(x, y - extent.cy, x + extent.cx, y)});
    }
    std::vector<LevelLabel*> left, right;
    for (LevelLabel& label : labels)
        (label.color == kNominal ? left : right).push_back(&label);
    // On a plot too narrow for both columns side by side they share one.
    const bool apart = left.empty() || right.empty() ||
                       left.front()->box.right < std::min_element(right.begin(), right.end(), [](auto* a, auto* b) {
                                                   return a->box.left < b->box.left;
                                               })[0]->box.left;
    if (!apart) {
        right.insert(right.end(), left.begin(), left.end());
        left.clear();
    }
    for (std::vector<LevelLabel*>* column : {&left, &right})
        StackColumn(*column, plot.top + 2, plot.bottom - 2);
    return labels;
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

// A value line of the histogram: upright at its value, its name at the top.
void DrawUpright(CDC& dc, const CRect& plot, double low, double high, const ChartLine& line, COLORREF color, int style,
                 int width, const char* name, const ChartState& s, int row)
{
    if (!line.shown || line.value < low || line.value > high)
        return;
    CPen pen(style, width, color);
    CPen* old = dc.SelectObject(&pen);
    const int x = ValueToX(plot, low, high, line.value);
    dc.MoveTo(x, plot.top);
    dc.LineTo(x, plot.bottom);
    dc.SelectObject(old);
    if (name) {
        dc.SetTextColor(color);
        const std::string text = std::string(name) + " " + Number(s, line.value);
        const CSize extent = dc.GetTextExtent(text);
        const int left = std::clamp(x - extent.cx / 2, plot.left, std::max(plot.left, plot.right - extent.cx));
        dc.TextOut(left, plot.top + 2 + row * extent.cy, text);
    }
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
            DrawUpright(dc, plot, xLow, xHigh, zone, kZone, PS_DOT, 1, nullptr, s, 0);
        DrawUpright(dc, plot, xLow, xHigh, s.nominal, kNominal, PS_DASHDOT, thin, "NOM", s, 2);
        DrawUpright(dc, plot, xLow, xHigh, s.upperSpec, kSpec, PS_DASH, thin, "USL", s, 0);
        DrawUpright(dc, plot, xLow, xHigh, s.lowerSpec, kSpec, PS_DASH, thin, "LSL", s, 0);
        DrawUpright(dc, plot, xLow, xHigh, s.centre, kCentre, PS_SOLID, thin, "Mean", s, 3);
        DrawUpright(dc, plot, xLow, xHigh, s.upperControl, kControl, PS_SOLID, thick, "UCL", s, 1);
        DrawUpright(dc, plot, xLow, xHigh, s.lowerControl, kControl, PS_SOLID, thick, "LCL", s, 1);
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
        for (const LevelLabel& label : LevelLabels(dc, plot, low, high, s)) {
            dc.SetTextColor(label.color);
            dc.TextOut(label.box.left, label.box.top, label.text);
        }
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

} // namespace

void PaintChart(CDC& dc, const CRect& area, const ChartState& s)
{
    CDCBatch batch(dc); // one painter for the whole picture
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(area);
    dc.FillSolidRect(area, kBackground);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFont(Scaled(area, 12), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont titleFont;
    titleFont.CreateFont(Scaled(area, 15), 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&titleFont);

    ChartFrame f;
    f.area = area;
    f.thin = s.heavyLines ? Scaled(area, 2) : 1;
    f.thick = s.heavyLines ? Scaled(area, 3) : 2;

    dc.SetTextColor(kFrame);
    CRect titleBox(area.left, area.top + 2, area.right, area.top + Scaled(area, 24));
    dc.DrawText(s.title, &titleBox, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(&font);

    f.plot = ChartPlotArea(area);
    ChartValueRange(s, f.low, f.high);
    ChartTools tools(f.thin, f.thick);

    CPen* oldPen = dc.SelectObject(&tools.framePen);
    DrawValueAxis(dc, f, s);

    f.positions = ChartPointPositions(s, area);
    f.step = static_cast<double>(f.plot.Width()) / std::max<std::size_t>(1, s.points.size());
    f.byValue = HistogramScale(s, f.xLow, f.xHigh);
    if (s.histogramMode || s.barStyle == 1 || s.graphBars)
        DrawBars(dc, f, s, tools);
    DrawLimitLines(dc, f, s);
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
