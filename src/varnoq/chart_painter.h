// Draws a chart's state into a rectangle of any device context: screen, bitmap or page.
#pragma once
#include "platform/ui/win_types.h"

#include <optional>
#include <vector>

class CDC;
struct ChartState;

/// The plotting area inside the chart's rectangle (room for title and axis labels).
[[nodiscard]] CRect ChartPlotArea(const CRect& area);
/// Where each point is drawn within `area`, in the order of the state's point list.
[[nodiscard]] std::vector<CPoint> ChartPointPositions(const ChartState& state, const CRect& area);
/// The value range the axis shows: the fixed ends, else the points and shown lines.
void ChartValueRange(const ChartState& state, double& low, double& high);
void PaintChart(CDC& dc, const CRect& area, const ChartState& state);
