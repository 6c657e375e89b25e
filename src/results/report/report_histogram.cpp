// The block of a scanned profile line: its points against the CAD model in 14 deviation
// cells, as a table of counts beside a bar histogram and a graded tolerance band, with
// one boxed statistics line. Seventeen lines in either layout.
#include "results/report/report_internal.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "platform/text.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

// An even count puts the middle of the graph on the boundary between cells 6 and 7, seven rows to
// each side; the reference lines and the returned line count both depend on it.
constexpr int kCells = 14;

} // namespace

// Returns the number of body lines used, or 0 when the feature has no build vectors or no counted
// points, in which case nothing has been drawn. Y values fall going down the page, so each lower
// row subtracts line heights.
int ReportRenderer::PrintHistogramBlock(const ent_tp& f, double y)
{
    const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
    if (!bag.HasId(attr::kBuildVectors))
        return 0;
    double minPoint[3], maxPoint[3], edges[kCells];
    int counts[kCells], limits[5];
    const int total = f.ComputeCadDeviationHistogram(minPoint, maxPoint, kCells, counts, limits, edges);
    // Besides skipping an empty block, this keeps the percentages below from dividing by zero.
    if (total <= 0)
        return 0;
    const double control = bag.GetScalar(attr::kToleranceBand);
    const int lh = m_lineHeight;
    // The fourteen table rows and the bars share this span: cell 13 starts at y - lh, cell 0 at y
    // - 14 * lh, and the span ends one line below that.
    const int top = static_cast<int>(y) - lh, bottom = static_cast<int>(y) - 15 * lh;
    CPen cellPen(PS_SOLID, 0, RGB(192, 192, 192));
    CPen dotPen(PS_DOT, 1, RGB(192, 192, 192));
    CBrush white(RGB(255, 255, 255));

    int largest = 0;
    // Runs from the highest cell down, so the largest deviations stand at the top. Middle rows
    // show two edges, for example cell 12 prints edges[12] and edges[13]. The loop also finds the
    // largest count, which the bar scale needs.
    for (int c = kCells - 1; c >= 0; --c) {
        const double row = y - (kCells - c) * lh;
        m_dc->SelectObject(&m_framePen);
        PrintIntegerValue(c, 0, row, false, "Cell #", false);
        PrintIntegerValue(counts[c], 1, row, false, {}, false);
        const Suffix percent{"%", false};
        PrintDecimalValue(false, false, 100.0 * counts[c] / total, 2, 2, row, false, {}, &percent, false, {});
        if (c == 0) {
            const Suffix note{" (all Data Pts. less than)", true};
            PrintDecimalValue(false, false, edges[0], m_precision, 3, row, false, {}, &note, false, {});
        } else if (c == kCells - 1) {
            const Suffix note{" (all Data Pts. greater than)", true};
            PrintDecimalValue(false, false, edges[c], m_precision, 3, row, false, {}, &note, false, {});
        } else {
            PrintDecimalValue(false, false, edges[c], m_precision, 3, row, false, {}, nullptr, false, {});
            PrintDecimalValue(false, false, edges[c + 1], m_precision, 4, row, false, {}, nullptr, false, {});
        }
        m_dc->SelectObject(&cellPen);
        DrawLine(Fx(0.2), static_cast<int>(row), Fx(0.95), static_cast<int>(row));
        largest = std::max(largest, counts[c]);
    }
    // Each pass rules only the top of its row, so the last row needs this closing line.
    m_dc->SelectObject(&cellPen);
    DrawLine(Fx(0.2), bottom, Fx(0.95), bottom);
    DrawGradedBand(Fx(0.15), top, Fx(0.19), bottom, control);

    const int x0 = Fx(0.04), x1 = Fx(0.14);
    // The longest bar fills 95 % of the graph's width. With 100 units and a largest count of 40
    // the scale is 2.375, so a count of 10 gives 23 units after truncation.
    const double scale = largest > 0 ? (x1 - x0) / static_cast<double>(largest) * 0.95 : 0.0;
    m_dc->SelectObject(&dotPen);
    m_dc->SelectObject(&m_smallPrintFont);
    const int mid = (top + bottom) / 2;
    const auto reference = [&](int at, const char* text) {
        DrawLine(x0, at, x1, at);
        CRect box(Fx(0.005), at + lh / 2, Fx(0.03), at - lh / 2);
        m_dc->DrawText(text, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    };
    // Four rows either side of the middle are the tolerance limits, which leaves cells 0 to 2
    // below LPr. and cells 11 to 13 above UPr.
    reference(mid, "Nom.");
    reference(mid - 4 * lh, "LPr.");
    reference(mid + 4 * lh, "UPr.");
    if (control != 0.0) {
        // The control value is a fraction of the tolerance: 0.75 puts the lines three rows from
        // nominal, and zero means no control lines.
        const int k = static_cast<int>(4 * lh * control);
        reference(mid - k, "LCtrl.");
        reference(mid + k, "UCtrl.");
    }
    m_dc->SelectObject(&m_framePen);
    m_dc->SelectObject(&m_graphBrush);
    for (int i = 0; i < kCells; ++i) {
        const int rowTop = top - i * lh;
        // The index is reversed because i counts rows from the top while counts starts at the
        // lowest cell; this keeps each bar beside its table row.
        const int length = static_cast<int>(counts[kCells - 1 - i] * scale);
        if (length > 0)
            m_dc->Rectangle(x0, rowTop, x0 + length, rowTop - lh);
    }
    const CPoint frame[5] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}, {x0, top}};
    m_dc->Polyline(frame, 5);
    CRect caption(x0, bottom, x1, bottom - lh);
    m_dc->DrawText("Histogram", &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);

    // The statistics line in a white box with five separators.
    const int boxTop = bottom - lh, boxBottom = bottom - 2 * lh;
    m_dc->SelectObject(&white);
    m_dc->Rectangle(Fx(0.05), boxTop, Fx(0.95), boxBottom);
    // Separators at 0.20, 0.35, 0.50, 0.65 and 0.80 make six equal fields, and the texts below sit
    // 0.01 inside them.
    for (int i = 1; i <= 5; ++i)
        DrawLine(Fx(i * 0.15 + 0.05), boxTop, Fx(i * 0.15 + 0.05), boxBottom);
    const auto pct = [&](int n) { return Format(" (%.*lf%%)", 2, 100.0 * n / total); };
    const std::string controlText = Format("%.*lf%%", 0, control * 100.0);
    const struct {
        double from, to;
        UINT align;
        std::string text;
    } cells[] = {
        {0.06, 0.19, DT_RIGHT, Format("Total Data Points %.*lf", 0, static_cast<double>(total))},
        {0.21, 0.34, DT_LEFT, Format("LPr: %d", limits[0]) + pct(limits[0])},
        {0.36, 0.49, DT_LEFT, control != 0.0 ? Format("%s LCtrl: %d", controlText.c_str(), limits[1]) + pct(limits[1]) : ""},
        {0.51, 0.64, DT_LEFT, control != 0.0 ? Format("%s UCtrl: %d", controlText.c_str(), limits[2]) + pct(limits[2]) : ""},
        {0.66, 0.79, DT_LEFT, Format("UPr: %d", limits[3]) + pct(limits[3])},
        {0.81, 0.94, DT_LEFT, Format("Bad Data Pts: %d", limits[4])},
    };
    for (const auto& cell : cells) {
        // Without a control value its two fields stay as empty boxes.
        if (cell.text.empty())
            continue;
        CRect r(Fx(cell.from), boxTop, Fx(cell.to), boxBottom);
        m_dc->DrawText(cell.text, &r, cell.align | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    // The caption and statistics were drawn in the small font chosen for the reference labels.
    m_dc->SelectObject(&m_printFont);
    m_dc->SelectObject(&m_framePen);
    // One line above the table, fourteen cells, the caption and the statistics box, whose lower
    // edge is at y - 17 * lh.
    return 17;
}
