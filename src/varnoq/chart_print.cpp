#include "varnoq/chart_print.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/pdf_dc.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"

#include <algorithm>

void PrintChartPage(CDC& dc, const CRect& page, int unitsPerInch, CChart& chart, const ChartPanel& panel,
                    bool heavyLines)
{
    const int margin = unitsPerInch / 2;
    const CRect area(page.left + margin, page.top + margin, page.right - margin, page.bottom - margin);
    // The chart takes seven tenths of the printable height, the statistics the rest.
    const int chartBottom = area.top + area.Height() * 7 / 10;
    chart.SetHeavyLines(heavyLines ? 1 : 0);
    const CRect chartRect(area.left, area.top, area.right, chartBottom);
    chart.PrintChart(&dc, &chartRect);
    chart.SetHeavyLines(0);

    CFont font;
    font.CreateFont(unitsPerInch / 7, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont bold;
    bold.CreateFont(unitsPerInch / 6, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CPen framePen(PS_SOLID, std::max(1, unitsPerInch / 100), RGB(0, 0, 0));
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectObject(&framePen);
    dc.SelectStockObject(NULL_BRUSH);
    const CRect box(area.left, chartBottom + unitsPerInch / 10, area.right, area.bottom);
    dc.Rectangle(box);
    const int row = box.Height() / 9;
    const int xLeft = box.left + unitsPerInch / 10, xMid = (box.left + box.right) / 2;
    dc.SelectObject(&bold);
    dc.TextOut(xLeft, box.top + row / 3, panel.title);
    dc.SelectObject(&font);
    dc.TextOut(xMid, box.top + row / 3, panel.dateRange);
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
    if (!pdf.EndDoc()) {
        error = "Unable to write the file " + path + ".";
        return false;
    }
    return true;
}
