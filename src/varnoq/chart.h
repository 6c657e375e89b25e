// The chart control of the statistics window: keeps what the chart routines set
// (points, lines, axis, modes) and draws it through a device context, so the same
// drawing goes to the screen, a bitmap or a printed page. Point numbers are plain ints:
// a chart may hold far more than 32,767 points.
#pragma once
#include "platform/ui/wnd.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ChartLine {
    double value = 0;
    bool shown = false;
};

struct ChartPoint {
    int index = 0;
    double tag = 0;
    double value = 0;
    /// Moving charts: the window's value for the day; the day marker says if it counts.
    double movingValue = 0;
    int marker = 1;
    std::string label;
};

/// Everything the control draws; the control never invents data of its own.
struct ChartState {
    std::string title;
    int precision = 4;
    std::vector<ChartPoint> points;
    ChartLine centre, upperControl, lowerControl, upperSpec, lowerSpec, nominal;
    /// Zone lines at levels 2, 1, -1, -2.
    ChartLine zones[4];
    double axisMin = 0, axisMax = 1;
    bool axisMinFixed = false, axisMaxFixed = false;
    double cellWidth = 0, firstCellCentre = 0;
    bool histogramMode = false, dailyMode = false, graphBars = false, graphBarsEx = false;
    bool pointLines = true, heavyLines = false;
    int barStyle = 0;
    int highlighted = -1;
};

class CChart : public CWnd {
    DECLARE_DYNAMIC(CChart)
    DECLARE_MESSAGE_MAP()

public:
    CChart();
    ~CChart() override;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void Title(const std::string& text);
    void Precision(short places);
    BOOL AddPoint(int index, double tag, double value);
    void ClearPoints();
    /// Draws the chart as now set into `rect` of `dc`, in the page's logical units.
    void PrintChart(CDC* dc, const CRect* rect);
    void SetUpperControlLimit(double value, long show) { Line(m_state.upperControl, value, show); }
    void SetLowerControlLimit(double value, long show) { Line(m_state.lowerControl, value, show); }
    void SetHistogramMode(long on);
    void SetLowerSpecLimit(double value, long show) { Line(m_state.lowerSpec, value, show); }
    void SetUpperSpecLimit(double value, long show) { Line(m_state.upperSpec, value, show); }
    void SetAxisMinimum(double value, long fixed);
    void SetAxisMaximum(double value, long fixed);
    void SetGraphBars(long on);
    void SetGraphBarsEx(long on);
    void SetPointLines(long on);
    void SetCenterLine(double value, long show) { Line(m_state.centre, value, show); }
    void SetNominalLine(double value, long show) { Line(m_state.nominal, value, show); }
    void SetBarStyle(long style);
    void SetCellWidth(double width);
    double SetFirstCellCentre(double value);
    /// Levels 2, 1, -1, -2; level -3 with show 0 hides all four.
    void SetZoneLine(double value, short level, long show);
    /// Kind 1: a point above the upper or below the lower control line (shown lines only);
    /// kind 0: the same for the tolerance lines (USL, LSL).
    [[nodiscard]] BOOL HasPointsBeyond(long kind) const;
    BOOL AddDailyPoint(short marker, double tag, double dayValue, double movingValue);
    void SetDailyMode(long on);
    void SetHeavyLines(long on);
    /// Mode 2 marks the point with that index; index -1 removes the mark.
    void HighlightPoint(int index, short mode);
    BOOL SetPointLabel(int index, const std::string& text);

    /// Called with a clicked point's index (as given to AddPoint).
    void SetPointClickedHandler(std::function<bool(int)> handler) { m_onPointClicked = std::move(handler); }
    /// The index of the point drawn within a few pixels of `at` in the client area.
    [[nodiscard]] std::optional<int> HitTest(CPoint at) const;
    [[nodiscard]] const ChartState& State() const { return m_state; }

private:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint at);
    void Line(ChartLine& line, double value, long show);
    void Redraw();

    ChartState m_state;
    std::map<int, std::string> m_pendingLabels;
    std::function<bool(int)> m_onPointClicked;
};
