// Draws a chart's state into a rectangle of any device context: screen, bitmap or page.
#pragma once
#include "platform/ui/win_types.h"

#include <optional>
#include <string>
#include <vector>

class CDC;
struct ChartState;

/// The plotting area inside the chart's rectangle (room for title and axis labels).
[[nodiscard]] CRect ChartPlotArea(const CRect& area);
/// Where each point is drawn within `area`, in the order of the state's point list.
[[nodiscard]] std::vector<CPoint> ChartPointPositions(const ChartState& state, const CRect& area);
/// The value range the axis shows: the fixed ends, else the points and shown lines.
void ChartValueRange(const ChartState& state, double& low, double& high);
/// The values the value axis is labelled at: six evenly spaced, or whole counts on a histogram.
[[nodiscard]] std::vector<double> ChartValueTicks(const ChartState& state, double low, double high);
/// The ticks' labels: the display's decimals, more where those would read two ticks alike.
[[nodiscard]] std::vector<std::string> ChartValueTickLabels(const ChartState& state, double low, double high);
/// A plotted value beyond a shown control line (not on histograms or moving charts).
[[nodiscard]] bool IsOutOfControl(const ChartState& state, double value);
void PaintChart(CDC& dc, const CRect& area, const ChartState& state);

/// A line's name and value as PaintChart writes it, in the device's units.
struct ChartLimitLabel {
    std::string text;
    COLORREF color = 0;
    CRect box;
};
/// Where PaintChart writes the names of the shown limit, centre and nominal lines, each on
/// a white box: beside their lines, clear of every line, of the bars, of the values and of
/// one another, inside the plot. Where no clear place is near its line a label covers bars
/// or values rather than a line or another label.
[[nodiscard]] std::vector<ChartLimitLabel> ChartLimitLabels(CDC& dc, const CRect& area, const ChartState& state);
