// The printed chart pages: the measures of the page (hundredths of an inch, y growing
// upwards from the printable area's corner) and the drawing of the current chart's page
// and of the X-bar and range page around the chart pictures, onto any device context.
#pragma once
#include "platform/ui/win_types.h"

#include <string>
#include <vector>

class CDC;
class CChart;
struct ChartPanel;

/// Page margins in thousandths of an inch.
struct PageMargins {
    int left = 500, top = 500, right = 500, bottom = 500;
};

/// Page measures in hundredths of an inch; y is 0 at the printable area's top edge and
/// negative down the page. Halvings and thirds truncate toward zero.
struct PageLayout {
    int x0 = 0, y0 = 0, W = 0, H = 0, xR = 0, yB = 0, xMid = 0;
    /// Bottom of the chart area, top of the statistics box.
    int YC = 0;
    /// Height of the statistics box, its row height on the chart page (T3 / 6) and its
    /// line step on the X-bar and range page (T3 / 16).
    int T3 = 0, S = 0, s = 0;
    /// Zero or negative: its magnitude insets the chart rectangle from the chart area.
    int G = 0;
    int chartLeft = 0, chartTop = 0, chartRight = 0, chartBottom = 0;
    /// Value columns of the chart page and of the X-bar and range page.
    int colB = 0, colD = 0, colB2 = 0, colD2 = 0;
};

/// The layout of a printable area `width` x `height` (hundredths of an inch) with the
/// margins. Margins that leave no room give a zero-sized layout, never a negative one.
[[nodiscard]] PageLayout ComputePageLayout(int width, int height, const PageMargins& margins);

/// "Varnoq© Realtime SPC [<chart name>Chart -> <item>]".
[[nodiscard]] std::string ChartPageTitle(UINT chartId, const std::string& itemText);
/// "Varnoq© Realtime SPC[ X-Bar and R Chart -> <item>]".
[[nodiscard]] std::string XBarRangePageTitle(const std::string& itemText);

/// What the chart page prints besides the chart control's picture.
struct ChartPageTexts {
    UINT chartId = 0;
    std::string title;
    /// The tree item the chart is printed for, the date range and the fixture filters.
    std::string featureId, dateRange, fixtures;
    int precision = 4;
};

/// Draws the current chart's page; `unitsPerHundredth` device units make a hundredth of
/// an inch. The chart is given heavy lines for the picture and plain ones after it.
void DrawChartPage(CDC& dc, int unitsPerHundredth, const PageLayout& page, CChart& chart, const ChartPanel& panel,
                   const ChartPageTexts& texts, bool heavyLines);

/// Draws the X-bar and range page: both pictures one above the other and the statistics
/// of both panels below.
void DrawXBarRangePage(CDC& dc, int unitsPerHundredth, const PageLayout& page, CChart& xbar, const ChartPanel& xbarPanel,
                       CChart& range, const ChartPanel& rangePanel, const ChartPageTexts& texts, bool heavyLines);

/// The logo mark, 881 x 150 units times `scale`, with its lower left corner at (x, y).
void DrawLogo(CDC& dc, int unitsPerHundredth, int x, int y, double scale);
