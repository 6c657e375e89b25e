// The printed page of the current chart: the chart across the upper part of the page
// and its statistics panel below, drawn through any device context (a PDF page here).
#pragma once
#include "platform/ui/win_types.h"

#include <string>

class CDC;
class CChart;
class CVarnoqObject;
struct ChartPanel;
struct ChartSettings;

/// Draws the page into `page` (device units) with half-inch margins; `unitsPerInch`
/// scales the margins and the text. Heavy lines are used for the page and dropped after.
void PrintChartPage(CDC& dc, const CRect& page, int unitsPerInch, CChart& chart, const ChartPanel& panel,
                    bool heavyLines);

/// Prints the current chart's page into a new PDF file; false with `error` set when the
/// file cannot be written.
[[nodiscard]] bool PrintChartToPdf(const std::string& path, CChart& chart, const ChartPanel& panel, bool heavyLines,
                                   std::string& error);

/// The X-bar and range page of one header: both charts one above the other and their
/// statistics side by side. False with `error` set when the file cannot be written.
[[nodiscard]] bool PrintXBarRangeToPdf(const std::string& path, const CVarnoqObject& header,
                                       const ChartSettings& settings, bool heavyLines, std::string& error);
