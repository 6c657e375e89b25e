// Drawing of the feature profile plot, its legend, its call-out and the printed result
// table, the same on screen and on paper. Logical units of 0.01 inch with y up; the
// caller has set the mapping and the origin at the bottom left of the area.
#pragma once
#include "platform/ui/win_types.h"
#include "profiles/profile_data.h"

#include <string>
#include <vector>

class CDC;

struct ProfileColours {
    COLORREF highest = 192;
    COLORREF lowest = 12582912;
    COLORREF inProfile = 40704;
    COLORREF exceedsHigh = 4868863;
    COLORREF exceedsLow = 16730698;
};

/// Everything the plot reads of the viewer.
struct ProfilePlotView {
    const ProfileData* data = nullptr;
    int mainView = 0;            ///< 0 Feature Normal, 1 +X, 2 +Y, 3 +Z
    char viewCode = '2';
    bool showTails = false;
    bool showOrder = false;
    int symbolSize = 3;
    int penWidth = 1;
    double zoom = 1.0;
    double tailScale = 0.0;      ///< 0: no tails and no limit lines
    bool printMode = false;
    bool secondView = false;
    bool nominalSet = false;
    double upperLimit = 0.001;
    double lowerLimit = -0.001;
    std::string upperText, lowerText, nominalText, scaleBarText, dateText;
    int boundNumber = 0;         ///< the bound feature's number; 0 for the live viewer
    ProfileColours colours;
    int selectedNumber = -1;
    int selectedCount = 0;
    const std::vector<unsigned char>* selected = nullptr;
    int precision = 4;           ///< decimals of the call-out coordinates
    bool laserTip = false;       ///< legend marks a tenth of their size
};

/// The plot in an area d wide and e high.
void DrawProfilePlot(CDC& dc, const ProfilePlotView& view, int d, int e);
/// The legend in an area a wide and b high.
void DrawProfileLegend(CDC& dc, const ProfilePlotView& view, int a, int b);
/// "Planar Profile" title texts by view.
[[nodiscard]] std::string ProfileTitle(const ProfilePlotView& view);

/// The nine rows of the printed result table: label and value each.
struct ProfileTableRow {
    std::string label;
    std::string value;
};
void DrawProfileTable(CDC& dc, const std::vector<ProfileTableRow>& rows, int a);

/// A mouse position in pixels of the plot area's client rectangle (areaHeight pixels
/// high) as plot coordinates: the inverse of the screen mapping (origin 4 pixels in from
/// the bottom left, dpi pixels per inch, 100 units per inch, y up).
[[nodiscard]] CPoint PlotPositionOfPixel(CPoint pixel, int areaHeight, int dpi);

/// The points a press at the plot position picks: within symbolSize in x and in y.
[[nodiscard]] std::vector<unsigned char> PickPoints(const ProfileData& data, double zoom, CPoint at, int symbolSize,
                                                    int& selectedNumber, int& selectedCount);
