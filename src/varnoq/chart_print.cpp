/*
 * Lays out printed chart pages: the chart or charts at the top, a framed box of statistics below,
 * with every distance derived from the device's units per inch. The single-chart page draws into
 * whatever device context it is given, and its PDF wrapper adds opening and closing the document.
 * The two-chart page computes its own charts first and then draws straight into its PDF. Both
 * layouts save the device state before selecting fonts and pens and restore it once the box is
 * filled.
 */
#include "varnoq/chart_print.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/pdf_dc.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"

#include <algorithm>

namespace {
// One panel's rows in a column of the statistics box.
void PanelColumn(CDC& dc, const ChartPanel& panel, int x, int width, int top, int row)
{
    dc.TextOut(x, top, panel.title);
    int line = 1;
    for (int slot = 0; slot < 10; ++slot) {
        // Rows advance for labelled slots only, so gaps close up: with just slots 0 and 3
        // labelled, they take rows 1 and 2 and the message row 3. A value without a label is not
        // printed.
        if (panel.labels[slot].empty())
            continue;
        const int y = top + row * line++;
        dc.TextOut(x, y, panel.labels[slot]);
        dc.TextOut(x + width / 2, y, panel.values[slot]);
    }
    if (!panel.message.empty())
        dc.TextOut(x, top + row * line, panel.message);
}
} // namespace

void PrintChartPage(CDC& dc, const CRect& page, int unitsPerInch, CChart& chart, const ChartPanel& panel,
                    bool heavyLines)
{
    const int margin = unitsPerInch / 2;
    const CRect area(page.left + margin, page.top + margin, page.right - margin, page.bottom - margin);
    // The chart takes seven tenths of the printable height, the statistics the rest.
    const int chartBottom = area.top + area.Height() * 7 / 10;
    // This changes the caller's chart, which is left at 0 afterwards whatever its setting was
    // before.
    chart.SetHeavyLines(heavyLines ? 1 : 0);
    const CRect chartRect(area.left, area.top, area.right, chartBottom);
    chart.PrintChart(&dc, &chartRect);
    chart.SetHeavyLines(0);

    CFont font;
    font.CreateFont(unitsPerInch / 7, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont bold;
    bold.CreateFont(unitsPerInch / 6, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CPen framePen(PS_SOLID, std::max(1, unitsPerInch / 100), RGB(0, 0, 0));
    // The fonts and the pen are locals, so the state saved here must be restored before they are
    // destroyed, or the caller's context would still have them selected.
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectObject(&framePen);
    dc.SelectStockObject(NULL_BRUSH);
    const CRect box(area.left, chartBottom + unitsPerInch / 10, area.right, area.bottom);
    dc.Rectangle(box);
    // With a box 900 units high a row is 100: headings at 33, the five value rows at 200 to 600,
    // the message at 733.
    const int row = box.Height() / 9;
    const int xLeft = box.left + unitsPerInch / 10, xMid = (box.left + box.right) / 2;
    dc.SelectObject(&bold);
    dc.TextOut(xLeft, box.top + row / 3, panel.title);
    dc.SelectObject(&font);
    dc.TextOut(xMid, box.top + row / 3, panel.dateRange);
    // Both halves of the box offer the same text width, so one offset places the values in either:
    // slots 0 to 4 go left, 5 to 9 right.
    const int valueOffset = (xMid - xLeft) * 3 / 5;
    for (int r = 0; r < 5; ++r) {
        const int y = box.top + row * (r + 2);
        dc.TextOut(xLeft, y, panel.labels[r]);
        dc.TextOut(xLeft + valueOffset, y, panel.values[r]);
        dc.TextOut(xMid + unitsPerInch / 10, y, panel.labels[r + 5]);
        dc.TextOut(xMid + unitsPerInch / 10 + valueOffset, y, panel.values[r + 5]);
    }
    dc.TextOut(xLeft, box.top + row * 7 + row / 3, panel.message);
    dc.RestoreDC(saved);
}

bool PrintChartToPdf(const std::string& path, CChart& chart, const ChartPanel& panel, bool heavyLines,
                     std::string& error)
{
    CPdfDC pdf;
    if (!pdf.StartDoc(path)) {
        error = "Unable to create the file " + path + ".";
        return false;
    }
    PrintChartPage(pdf, pdf.PageRect(), CPdfDC::kUnitsPerInch, chart, panel, heavyLines);
    // The page counts as written only when closing succeeds too, so drawing without trouble is not
    // enough to return true.
    if (!pdf.EndDoc()) {
        error = "Unable to write the file " + path + ".";
        return false;
    }
    return true;
}

bool PrintXBarRangeToPdf(const std::string& path, const CVarnoqObject& header, const ChartSettings& settings,
                         bool heavyLines, std::string& error)
{
    CChart xbar, range;
    const ChartPanel xbarPanel = DrawChart(chart_id::kXBar, header, xbar, settings);
    const ChartPanel rangePanel = DrawChart(chart_id::kRange, header, range, settings);
    CPdfDC pdf;
    if (!pdf.StartDoc(path)) {
        error = "Unable to create the file " + path + ".";
        return false;
    }
    const int unit = CPdfDC::kUnitsPerInch;
    const CRect page = pdf.PageRect();
    const CRect area(page.left + unit / 2, page.top + unit / 2, page.right - unit / 2, page.bottom - unit / 2);
    // Each chart takes 35 percent of the printable height; the statistics the rest.
    const int h = area.Height() * 35 / 100;
    const CRect top(area.left, area.top, area.right, area.top + h);
    // For a printable height of 1000 from 0 at 100 units per inch, the charts span 0 to 350 and
    // 360 to 710, and the box gets 720 to 1000.
    const CRect bottom(area.left, top.bottom + unit / 10, area.right, top.bottom + unit / 10 + h);
    for (CChart* chart : {&xbar, &range}) {
        chart->SetHeavyLines(heavyLines ? 1 : 0);
        chart->PrintChart(&pdf, chart == &xbar ? &top : &bottom);
        chart->SetHeavyLines(0);
    }
    CFont font;
    font.CreateFont(unit / 8, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CPen framePen(PS_SOLID, std::max(1, unit / 100), RGB(0, 0, 0));
    const int saved = pdf.SaveDC();
    pdf.SetBkMode(TRANSPARENT);
    pdf.SetTextColor(RGB(0, 0, 0));
    pdf.SelectObject(&font);
    pdf.SelectObject(&framePen);
    pdf.SelectStockObject(NULL_BRUSH);
    const CRect box(area.left, bottom.bottom + unit / 10, area.right, area.bottom);
    pdf.Rectangle(box);
    // The row height is fixed here rather than taken from the box, and each column keeps a tenth
    // of an inch free on both sides.
    const int half = box.Width() / 2, row = unit / 5;
    PanelColumn(pdf, xbarPanel, box.left + unit / 10, half - unit / 5, box.top + unit / 10, row);
    PanelColumn(pdf, rangePanel, box.left + half + unit / 10, half - unit / 5, box.top + unit / 10, row);
    pdf.RestoreDC(saved);
    if (!pdf.EndDoc()) {
        error = "Unable to write the file " + path + ".";
        return false;
    }
    return true;
}
