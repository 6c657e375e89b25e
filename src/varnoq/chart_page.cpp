#include "varnoq/chart_page.h"

#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kTitleColour = 0xC00000; // blue 192
constexpr COLORREF kShadowColour = 0xC0C0C0;
constexpr COLORREF kShadowEdge = 0xF0F0F0;

enum class Align { LeftBottom, CenterBottom, LeftTop };

// Drawing in page measures (hundredths of an inch, y up) onto a device with y down.
class Canvas {
public:
    Canvas(CDC& dc, int k) : m_dc(dc), m_k(k) {}
    [[nodiscard]] int X(int x) const { return x * m_k; }
    [[nodiscard]] int Y(int y) const { return -y * m_k; }
    [[nodiscard]] CRect Rect(int l, int t, int r, int b) const { return CRect(X(l), Y(t), X(r), Y(b)); }
    void Line(int x1, int y1, int x2, int y2)
    {
        m_dc.MoveTo(X(x1), Y(y1));
        m_dc.LineTo(X(x2), Y(y2));
    }
    void Frame(int l, int t, int r, int b)
    {
        Line(l, t, r, t);
        Line(r, t, r, b);
        Line(r, b, l, b);
        Line(l, b, l, t);
    }
    void Text(int x, int y, const std::string& text, Align align)
    {
        if (text.empty())
            return;
        const CSize size = m_dc.GetTextExtent(text);
        int dx = X(x), dy = Y(y);
        if (align == Align::CenterBottom)
            dx -= size.cx / 2;
        if (align != Align::LeftTop)
            dy -= size.cy;
        m_dc.TextOut(dx, dy, text);
    }
    // A value between the page x positions `left` and `right`: in its own font when it
    // fits, else in the smaller `fallback` font, moved left as far as `left`, and shortened
    // with "..." only when even that does not fit.
    void TextWithin(int x, int y, const std::string& text, Align align, int left, int right, CFont* fallback)
    {
        if (text.empty())
            return;
        const int room = X(right) - X(left);
        if (fallback && m_dc.GetTextExtent(text).cx > X(right) - X(x))
            m_dc.SelectObject(fallback);
        std::string shown = text;
        if (m_dc.GetTextExtent(shown).cx > room) {
            while (shown.size() > 1 && m_dc.GetTextExtent(shown + "...").cx > room)
                shown.pop_back();
            shown += "...";
        }
        const CSize size = m_dc.GetTextExtent(shown);
        int dx = X(x), dy = Y(y);
        if (align == Align::CenterBottom)
            dx -= size.cx / 2;
        if (align != Align::LeftTop)
            dy -= size.cy;
        dx = std::max(X(left), std::min(dx, X(right) - static_cast<int>(size.cx)));
        m_dc.TextOut(dx, dy, shown);
    }
    CDC& Dc() { return m_dc; }
    [[nodiscard]] int K() const { return m_k; }

private:
    CDC& m_dc;
    int m_k;
};

// The words of `text` in lines no wider than `width` device units in the selected font; a
// word wider than a line is cut where the line ends.
std::vector<std::string> WrapLines(CDC& dc, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.empty())
            continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (dc.GetTextExtent(joined).cx <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line = word;
        while (line.size() > 1 && dc.GetTextExtent(line).cx > width) {
            std::size_t fit = line.size() - 1;
            while (fit > 1 && dc.GetTextExtent(line.substr(0, fit)).cx > width)
                --fit;
            lines.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// At most `maxLines` of the wrapped lines; when the text needs more, the last one kept ends
// in "..." within the width.
std::vector<std::string> FitLines(CDC& dc, std::vector<std::string> lines, std::size_t maxLines, int width)
{
    if (lines.size() <= maxLines)
        return lines;
    lines.resize(maxLines);
    if (maxLines == 0)
        return lines;
    std::string& last = lines.back();
    while (!last.empty() && dc.GetTextExtent(last + "...").cx > width)
        last.pop_back();
    last += "...";
    return lines;
}

// The height of one line of the selected font in device units.
int LineHeight(CDC& dc)
{
    return std::max<int>(1, static_cast<int>(dc.GetTextExtent("Ag").cy));
}

struct Fonts {
    explicit Fonts(int k)
    {
        title.CreateFont(24 * k, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
        label.CreateFont(12 * k, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        value.CreateFont(14 * k, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        tableHeader.CreateFont(10 * k, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
        tableCell.CreateFont(10 * k, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        heading.CreateFont(16 * k, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
    }
    CFont title, label, value, tableHeader, tableCell, heading;
};

// The chart picture in its rectangle: a grey shadow below and right, then the picture with
// the heavy-line setting, then a black frame.
void PrintPicture(Canvas& c, CChart& chart, int l, int t, int r, int b, bool heavyLines, bool shadow)
{
    if (shadow) {
        CBrush grey(kShadowColour);
        CPen edge(PS_SOLID, 1, kShadowEdge);
        c.Dc().SelectObject(&grey);
        c.Dc().SelectObject(&edge);
        c.Dc().Rectangle(c.Rect(l + 6, t - 6, r + 6, b - 6));
        c.Dc().SelectStockObject(BLACK_PEN);
        c.Dc().SelectStockObject(NULL_BRUSH);
    }
    chart.SetHeavyLines(heavyLines ? 1 : 0);
    const CRect picture = c.Rect(l, t, r, b);
    chart.PrintChart(&c.Dc(), &picture);
    chart.SetHeavyLines(0);
    if (shadow)
        c.Frame(l, t, r, b);
}

void DrawTitle(Canvas& c, Fonts& f, const PageLayout& p, const std::string& title, Align align)
{
    c.Dc().SelectObject(&f.title);
    c.Dc().SetTextColor(kTitleColour);
    c.Text(p.xMid, p.y0, title, align);
    c.Dc().SetTextColor(RGB(0, 0, 0));
}

// The table reaches down to `lowest` at most (the chart area's lowest line, above any message).
void HistogramTable(Canvas& c, Fonts& f, const PageLayout& p, int yH, int lowest, const ChartPanel& panel,
                    int precision)
{
    const int cells = static_cast<int>(panel.cellCounts.size());
    if (cells == 0 || panel.cellBounds.size() != panel.cellCounts.size() + 1)
        return;
    const int rows = cells / 3 + (cells % 3 ? 1 : 0);
    const int L = p.x0 - p.G, R = p.xR + p.G;
    const int u = (R - L) / 9, half = u / 2;
    int h = p.S / 3;
    const int top = yH + p.G;
    if (top - rows * h < lowest + p.G)
        h = std::abs(lowest - yH) / (rows + 1);
    for (int k = 0; k <= rows + 1; ++k)
        c.Line(L, top - k * h, R, top - k * h);
    const int bottom = top - (rows + 1) * h;
    for (int x : {L, L + 2 * u, L + 3 * u, L + 5 * u, L + 6 * u, L + 8 * u, R})
        c.Line(x, top, x, bottom);
    c.Dc().SelectObject(&f.tableHeader);
    for (int g = 0; g < 3; ++g) {
        c.Text(L + 2 * half + 6 * half * g, top - h, "Cell Width", Align::CenterBottom);
        c.Text(L + 5 * half + 6 * half * g, top - h, "Count", Align::CenterBottom);
    }
    c.Dc().SelectObject(&f.tableCell);
    for (int i = 0; i < cells; ++i) {
        const int g = i % 3, r = i / 3;
        const int y = top - (r + 2) * h;
        c.Text(L + 5 * half + 6 * half * g, y, Format("%d", panel.cellCounts[i]), Align::CenterBottom);
        c.Text(L + 2 * half + 6 * half * g, y,
               Format("%.*lf - %.*lf", precision, panel.cellBounds[i], precision, panel.cellBounds[i + 1]),
               Align::CenterBottom);
    }
}

} // namespace

PageLayout ComputePageLayout(int width, int height, const PageMargins& m)
{
    PageLayout p;
    p.x0 = m.left / 10;
    p.y0 = -(m.top / 10);
    p.W = std::max(0, width - m.left / 10 - m.right / 10);
    p.H = std::max(0, height - m.top / 10 - m.bottom / 10);
    p.xR = p.x0 + p.W;
    p.yB = p.y0 - p.H;
    p.xMid = (p.x0 + p.xR) / 2;
    p.YC = static_cast<int>(std::floor(0.7 * p.yB));
    p.T3 = static_cast<int>(std::floor(0.3 * -p.yB));
    p.S = p.T3 / 6;
    p.s = p.T3 / 16;
    p.G = static_cast<int>(std::floor(0.05 * p.YC));
    p.chartLeft = p.x0 - p.G;
    p.chartTop = p.y0 + p.G;
    p.chartRight = p.xR + p.G;
    p.chartBottom = p.YC - p.G;
    p.colB = p.xMid - (p.xMid - p.x0) / 3;
    p.colD = p.xR - (p.xMid - p.x0) / 3;
    p.colB2 = p.xMid - (p.xMid - p.x0) / 2;
    p.colD2 = p.xR - (p.xMid - p.x0) / 2;
    return p;
}

std::string ChartPageTitle(UINT chartId, const std::string& itemText)
{
    return VarnoqString(105) + " [" + ChartName(chartId) + "Chart -> " + itemText + "]";
}

std::string XBarRangePageTitle(const std::string& itemText)
{
    return VarnoqString(105) + VarnoqString(228) + " -> " + itemText + "]";
}

void DrawLogo(CDC& dc, int k, int x, int y, double scale)
{
    // Two chevrons and a bar: a control chart's rising trace over its centre line.
    static const int kShapes[][8] = {
        {0, 0, 150, 150, 300, 0, 150, 60},       {260, 0, 410, 150, 560, 0, 410, 60},
        {600, 0, 881, 0, 881, 40, 600, 40},      {600, 110, 881, 110, 881, 150, 600, 150},
    };
    Canvas c(dc, k);
    CBrush black(RGB(0, 0, 0));
    dc.SelectObject(&black);
    dc.SelectStockObject(BLACK_PEN);
    for (const auto& shape : kShapes) {
        CPoint points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = CPoint(c.X(x + static_cast<int>(std::lround(shape[2 * i] * scale))),
                               c.Y(y + static_cast<int>(std::lround(shape[2 * i + 1] * scale))));
        dc.Polygon(points, 4);
    }
    dc.SelectStockObject(NULL_BRUSH);
}

void DrawChartPage(CDC& dc, int k, const PageLayout& p, CChart& chart, const ChartPanel& panel,
                   const ChartPageTexts& texts, bool heavyLines)
{
    Canvas c(dc, k);
    Fonts f(k);
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    // The run tests' result (or why the chart could not be drawn) goes between the chart and
    // the box, wrapped to the page's width. The chart gives up room for the lines the band
    // below it cannot hold, at most a quarter of its height; a longer message is shortened.
    std::vector<std::string> message;
    int lineHeight = 0;
    PageLayout q = p;
    const int gap = 2 * k;
    if (!panel.message.empty()) {
        dc.SelectObject(&f.label);
        const int width = c.X(p.xR - 10) - c.X(p.x0 + 10);
        lineHeight = LineHeight(dc);
        const int band = (p.chartBottom - p.YC) * k;
        const int most = (p.chartTop - p.chartBottom) * k / 4 + band - gap;
        message = FitLines(dc, WrapLines(dc, panel.message, width),
                           static_cast<std::size_t>(std::max(1, most / lineHeight)), width);
        const int needed = static_cast<int>(message.size()) * lineHeight + 2 * gap;
        if (needed > band)
            q.chartBottom = p.YC + (needed + k - 1) / k;
    }
    const bool histogram = texts.chartId == chart_id::kHistogram;
    if (histogram) {
        const int yH = q.chartTop + 2 * ((q.chartBottom - q.chartTop) / 3);
        PrintPicture(c, chart, q.chartLeft, q.chartTop, q.chartRight, yH - q.G, heavyLines, true);
        c.Line(p.x0, yH, p.xR, yH);
        HistogramTable(c, f, p, yH, q.chartBottom, panel, texts.precision);
    } else {
        PrintPicture(c, chart, q.chartLeft, q.chartTop, q.chartRight, q.chartBottom, heavyLines, false);
    }
    c.Frame(p.x0, p.y0, p.xR, p.YC);
    c.Frame(p.x0, p.YC, p.xR, p.yB);
    for (int r = 1; r <= 5; ++r)
        c.Line(p.x0, p.YC - r * p.S, p.xR, p.YC - r * p.S);
    c.Line(p.xMid, p.YC, p.xMid, p.yB);
    DrawLogo(dc, k, (p.xMid + p.xR) / 2, p.yB + p.S / 4, 0.15);
    // Centred above the frame: from the middle on, the title would run off the page.
    DrawTitle(c, f, p, texts.title, Align::CenterBottom);

    auto label = [&](int r, bool right, const std::string& text) {
        dc.SelectObject(&f.label);
        c.Text((right ? p.xMid : p.x0) + 10, p.YC - r * p.S - p.S / 2, text, Align::LeftBottom);
    };
    // Values stay inside their half of the box, a few units from its edges.
    auto value = [&](int r, bool right, const std::string& text, bool centred = false) {
        dc.SelectObject(&f.value);
        const int y = r == 5 ? p.yB : p.YC - (r + 1) * p.S;
        const int left = (right ? p.xMid : p.x0) + 10, edge = (right ? p.xR : p.xMid) - 4;
        c.TextWithin(right ? p.colD : p.colB, y, text, centred ? Align::CenterBottom : Align::LeftBottom,
                     centred ? left : std::min(left + (edge - left) / 2, right ? p.colD : p.colB), edge, &f.label);
    };
    // Panel slot k: label and value of left row k (0..4) or right row k - 5.
    auto slot = [&](int r, bool right, int k) {
        label(r, right, panel.labels[k]);
        value(r, right, panel.values[k]);
    };
    const UINT id = texts.chartId;
    const bool moving = id == chart_id::kMovingAverage || id == chart_id::kMovingRange;
    label(0, false, "Feature ID");
    value(0, false, texts.featureId);
    label(1, false, "Date Range");
    if (moving)
        value(1, false, panel.values[0]);
    else
        value(1, false, texts.dateRange, true);
    if (!moving && id != chart_id::kSigma && !ChartName(id).empty()) {
        label(2, false, "Fixture(s)");
        value(2, false, texts.fixtures);
    }
    switch (id) {
    case chart_id::kXBar:
        slot(3, false, 0);
        slot(4, false, 1);
        for (int r = 0; r < 5; ++r)
            slot(r, true, 5 + r);
        break;
    case chart_id::kRawData:
        slot(3, false, 0);
        slot(4, false, 2);
        slot(5, false, 3);
        for (int r = 0; r < 3; ++r)
            slot(r, true, 5 + r);
        break;
    case chart_id::kHistogram:
        for (int r = 3; r <= 5; ++r)
            slot(r, false, r - 3);
        slot(0, true, 5);
        slot(1, true, 6);
        break;
    case chart_id::kRange:
        for (int r = 3; r <= 5; ++r)
            slot(r, false, r - 3);
        slot(0, true, 7);
        slot(1, true, 6);
        slot(2, true, 5);
        break;
    case chart_id::kMovingAverage:
    case chart_id::kMovingRange:
        slot(2, false, 1);
        for (int r = 0; r < 4; ++r)
            slot(r, true, 5 + r);
        break;
    case chart_id::kSigma:
        for (int r = 2; r <= 4; ++r)
            slot(r, false, r - 2);
        for (int r = 0; r < 3; ++r)
            slot(r, true, 5 + r);
        break;
    default: break;
    }
    // The message's lines stand on the box's top rule.
    dc.SelectObject(&f.label);
    for (std::size_t i = 0; i < message.size(); ++i)
        dc.TextOut(c.X(p.x0 + 10), c.Y(p.YC) - gap - static_cast<int>(message.size() - i) * lineHeight, message[i]);
    dc.RestoreDC(saved);
}

void DrawXBarRangePage(CDC& dc, int k, const PageLayout& p, CChart& xbar, const ChartPanel& xp, CChart& range,
                       const ChartPanel& rp, const ChartPageTexts& texts, bool heavyLines)
{
    Canvas c(dc, k);
    Fonts f(k);
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    // The X-bar chart over the upper two thirds, the range chart below, each captioned.
    const int yH = p.chartTop + 2 * ((p.chartBottom - p.chartTop) / 3);
    PrintPicture(c, xbar, p.chartLeft, p.chartTop, p.chartRight, yH - p.G, heavyLines, true);
    PrintPicture(c, range, p.chartLeft, yH + p.G, p.chartRight, p.chartBottom, heavyLines, true);
    dc.SelectObject(&f.heading);
    c.Text(p.xMid, p.chartTop, VarnoqString(108), Align::CenterBottom);
    c.Text(p.xMid, yH + p.G, VarnoqString(112), Align::CenterBottom);
    c.Frame(p.x0, p.y0, p.xR, p.YC);
    c.Frame(p.x0, p.YC, p.xR, p.yB);
    c.Line(p.x0, p.YC - 4 * p.s, p.xR, p.YC - 4 * p.s);
    c.Line(p.x0, p.YC - 6 * p.s, p.xR, p.YC - 6 * p.s);
    DrawLogo(dc, k, (p.xMid + p.xR) / 2, p.yB + p.s / 2, 0.15);
    DrawTitle(c, f, p, texts.title, Align::CenterBottom);

    // A value starts at its column, or after its label where the label is longer, and stays
    // inside its half of the box.
    auto line = [&](int step, bool right, const std::string& label, const std::string& value) {
        const int y = p.YC - step * p.s;
        const int labelX = (right ? p.xMid : p.x0) + 10;
        dc.SelectObject(&f.label);
        c.Text(labelX, y, label, Align::LeftBottom);
        const int labelEnd = label.empty() ? labelX : labelX + (static_cast<int>(dc.GetTextExtent(label).cx) + k - 1) / k + 4;
        dc.SelectObject(&f.value);
        const int edge = (right ? p.xR : p.xMid) - 4;
        c.TextWithin(std::max(right ? p.colD2 : p.colB2, labelEnd), y, value, Align::LeftBottom,
                     std::min(labelEnd, edge), edge, &f.label);
    };
    line(1, false, "Feature ID", texts.featureId);
    line(1, true, "Date Range", texts.dateRange);
    line(2, false, "Data Points Used :", rp.values[1]);
    line(2, true, "Fixture(s)", texts.fixtures);
    line(3, false, "Total Number of Subgroups:", rp.values[2]);
    line(3, true, "Nominal", xp.values[3]);
    line(4, false, "Subgroup Size:", rp.values[3]);
    line(4, true, "LSL / USL", xp.values[4]);
    dc.SelectObject(&f.heading);
    c.Text(p.colB2, p.YC - 5 * p.s - p.s / 2, VarnoqString(108), Align::CenterBottom);
    c.Text(p.colD2, p.YC - 5 * p.s - p.s / 2, VarnoqString(112), Align::CenterBottom);
    line(7, false, "X-Bar Center", xp.values[6]);
    line(7, true, "Average Range:", rp.values[5]);
    line(8, false, "LCL / UCL :", xp.values[5]);
    line(8, true, "LCL / UCL :", rp.values[7]);
    line(9, false, xp.labels[7], xp.values[7]);
    line(10, false, "CpK / PpK", xp.values[8]);
    line(11, false, "Cp / Cr", xp.values[9]);
    // The run tests' results, or what the charts could not show, below each chart's figures:
    // wrapped in its half of the box, in the smaller font when the label font needs too many
    // lines, shortened only when even that does not fit. The logo keeps its corner.
    auto message = [&](const std::string& text, bool right, int top, int bottom) {
        if (text.empty())
            return;
        const int x = (right ? p.xMid : p.x0) + 10;
        const int width = c.X((right ? p.xR : p.xMid) - 10) - c.X(x);
        const int room = (top - bottom) * k;
        dc.SelectObject(&f.label);
        std::vector<std::string> lines = WrapLines(dc, text, width);
        if (static_cast<int>(lines.size()) * LineHeight(dc) > room) {
            dc.SelectObject(&f.tableCell);
            lines = WrapLines(dc, text, width);
        }
        const int lineHeight = LineHeight(dc);
        lines = FitLines(dc, std::move(lines), static_cast<std::size_t>(std::max(1, room / lineHeight)), width);
        for (std::size_t i = 0; i < lines.size(); ++i)
            dc.TextOut(c.X(x), c.Y(top) + static_cast<int>(i) * lineHeight, lines[i]);
    };
    const int logoTop = p.yB + p.s / 2 + 150 * 15 / 100 + 4;
    message(xp.message, false, p.YC - 11 * p.s - 4, p.yB + 4);
    message(rp.message, true, p.YC - 8 * p.s - 4, logoTop);
    dc.RestoreDC(saved);
}
