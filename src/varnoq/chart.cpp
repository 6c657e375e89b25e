/*
 * Keeps a chart's whole content in one state record and hands it to the painter. Setters change
 * the record and mostly ask for a repaint, so they may be called before the window exists. Screen
 * painting and printing pass the same record to the same routine, which keeps the two pictures
 * alike. A click runs the other way: it is matched against the painter's point positions, and the
 * index found goes to the registered handler.
 */
#include "varnoq/chart.h"

#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"
#include "varnoq/chart_painter.h"

#include <cmath>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CChart, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CChart, CWnd)

CChart::CChart() = default;

CChart::~CChart()
{
    // The window is destroyed here, while the members its message handlers use still exist.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CChart::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "", style, rect, parent, id);
}

void CChart::Redraw()
{
    // Without a window there is nothing to repaint; the stored state is drawn at the first paint.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CChart::Line(ChartLine& line, double value, long show)
{
    line = {value, show != 0};
    Redraw();
}

void CChart::Title(const std::string& text)
{
    m_state.title = text;
    Redraw();
}

void CChart::Precision(short places)
{
    m_state.precision = places;
    Redraw();
}

BOOL CChart::AddPoint(int index, double tag, double value)
{
    std::string label;
    // A label that arrived before its point is moved into it and leaves the waiting map, so a
    // later point with the same index does not inherit it.
    if (const auto it = m_pendingLabels.find(index); it != m_pendingLabels.end()) {
        label = std::move(it->second);
        m_pendingLabels.erase(it);
    }
    m_state.points.push_back({index, tag, value, 0, 1, std::move(label)});
    Redraw();
    return TRUE;
}

void CChart::ClearPoints()
{
    m_state.points.clear();
    m_pendingLabels.clear();
    // The mark is kept by index, so it would otherwise reappear on a new point with the same
    // number.
    m_state.highlighted = -1;
    Redraw();
}

void CChart::PrintChart(CDC* dc, const CRect* rect)
{
    if (dc && rect)
        PaintChart(*dc, *rect, m_state);
}

void CChart::SetHistogramMode(long on) { m_state.histogramMode = on != 0, Redraw(); }
void CChart::SetGraphBars(long on) { m_state.graphBars = on != 0, Redraw(); }
void CChart::SetGraphBarsEx(long on) { m_state.graphBarsEx = on != 0, Redraw(); }
void CChart::SetPointLines(long on) { m_state.pointLines = on != 0, Redraw(); }
void CChart::SetBarStyle(long style) { m_state.barStyle = static_cast<int>(style), Redraw(); }
void CChart::SetCellWidth(double width) { m_state.cellWidth = width, Redraw(); }
void CChart::SetDailyMode(long on) { m_state.dailyMode = on != 0, Redraw(); }
void CChart::SetHeavyLines(long on) { m_state.heavyLines = on != 0, Redraw(); }

double CChart::SetFirstCellCentre(double value)
{
    m_state.firstCellCentre = value;
    return value;
}

void CChart::SetAxisMinimum(double value, long fixed)
{
    m_state.axisMin = value;
    m_state.axisMinFixed = fixed != 0;
    Redraw();
}

void CChart::SetAxisMaximum(double value, long fixed)
{
    m_state.axisMax = value;
    m_state.axisMaxFixed = fixed != 0;
    Redraw();
}

void CChart::SetZoneLine(double value, short level, long show)
{
    if (level == -3) {
        for (ChartLine& zone : m_state.zones)
            zone.shown = false;
    } else if (level == 2 || level == 1 || level == -1 || level == -2) {
        // Maps levels 2, 1, -1, -2 to slots 0, 1, 2, 3, skipping the missing level 0: level 2
        // gives 2 - 2 = 0, level -2 gives 1 + 2 = 3.
        const int slot = level > 0 ? 2 - level : 1 - level;
        m_state.zones[slot] = {value, show != 0};
    }
    Redraw();
}

BOOL CChart::HasPointsBeyond(long kind) const
{
    // Comparisons are strict, so a value exactly on a line is not beyond it, and a NaN value never
    // counts.
    const ChartLine& upper = kind == 1 ? m_state.upperControl : m_state.upperSpec;
    const ChartLine& lower = kind == 1 ? m_state.lowerControl : m_state.lowerSpec;
    for (const ChartPoint& p : m_state.points) {
        if (upper.shown && p.value > upper.value)
            return TRUE;
        if (lower.shown && p.value < lower.value)
            return TRUE;
    }
    return FALSE;
}

BOOL CChart::AddDailyPoint(short marker, double tag, double dayValue, double movingValue)
{
    // The index is the count of points so far, so after a clear numbering starts again at 0.
    const int index = static_cast<int>(m_state.points.size());
    m_state.points.push_back({index, tag, dayValue, movingValue, marker, {}});
    Redraw();
    return TRUE;
}

void CChart::HighlightPoint(int index, short mode)
{
    m_state.highlighted = (index >= 0 && mode == 2) ? index : -1;
    Redraw();
}

BOOL CChart::SetPointLabel(int index, const std::string& text)
{
    for (ChartPoint& p : m_state.points)
        if (p.index == index) {
            p.label = text;
            Redraw();
            return TRUE;
        }
    // A label may come before its point: it waits for it.
    m_pendingLabels[index] = text;
    return TRUE;
}

std::optional<int> CChart::HitTest(CPoint at) const
{
    if (!m_hWnd)
        return std::nullopt;
    CRect client;
    GetClientRect(&client);
    const std::vector<CPoint> positions = ChartPointPositions(m_state, client);
    constexpr int kReach = 6;
    std::optional<int> best;
    // Squared distances avoid a root. Starting at 37 lets a point exactly 6 pixels away pass (36 <
    // 37), while one 4 across and 5 down (41) is refused. On a tie the earlier point stays.
    int bestDistance = kReach * kReach + 1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!std::isfinite(m_state.points[i].value))
            continue;
        const int dx = positions[i].x - at.x, dy = positions[i].y - at.y;
        // In histogram mode only the horizontal distance counts, so a click at any height over a
        // cell's position finds it.
        const int distance = m_state.histogramMode ? dx * dx : dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m_state.points[i].index;
        }
    }
    return best;
}

void CChart::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintChart(dc, client, m_state);
}

void CChart::OnLButtonDown(UINT, CPoint at)
{
    if (const auto index = HitTest(at); index && m_onPointClicked)
        m_onPointClicked(*index);
}
