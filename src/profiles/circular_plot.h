// Drawing of the circular profile: the magnified polar plot with its tolerance band, the
// strip chart of the deviations by angle, the tolerance scale bar, the legend, and the
// printed page with its result table. Logical units of 0.01 inch with y up, origin at the
// bottom left of the region.
#pragma once
#include "profiles/circular_analysis.h"

#include <string>

class CDC;
class IReportDevice;

struct CircularPlotOptions {
    double superElevation = 10.0;
    bool connect = true;
    bool tails = true;
    bool endPoints = false;
    bool centered = true;
    bool showFit = true;
    int lineWeight = 0;
    int markerRadius = 2;
};

/// Draws the plot, strip chart and scale bar; returns the number of points drawn outside
/// the band. A super elevation below 1 draws nothing (and returns 0).
int DrawCircularPlot(CDC& dc, const CircularAnalysis& a, const CircularPlotOptions& o, bool screen, int width,
                     int height);
void DrawCircularLegend(CDC& dc, bool screen, int lineWeight, int width, int height);
/// The result table of the page in a region w wide and h high (top left origin).
void DrawCircularTable(CDC& dc, const CircularAnalysis& a, bool centered, int w, int h);
/// The page "Circularity Profile" onto the device, margins in thousandths of an inch.
/// False, with the reason, when the device refuses; nothing is then left behind.
bool PrintCircularProfile(IReportDevice& device, const CircularAnalysis& a, const CircularPlotOptions& o,
                          const double margins[4], std::string& error);
/// The radial statistics the options choose: about the fitted centre when centered.
[[nodiscard]] const RadialStats& ChosenStats(const CircularAnalysis& a, bool centered);
