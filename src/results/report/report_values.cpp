// The value printers of the report: decimal-aligned numbers, tolerance rows with their
// judgement and deviation graph, the print filter, the graded band and the symbols of
// form and orientation characteristics.
#include "model/global_data.h"
#include "results/report/report_internal.h"

#include "model/settings_globals.h"
#include "model/step_table.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cmath>

namespace {

// Decimal-point positions of the six value columns, as fractions of the width.
constexpr double kConciseColumns[6] = {0.28, 0.39, 0.55, 0.66, 0.82, 0.93};
constexpr double kFullColumns[6] = {0.32, 0.45, 0.57, 0.69, 0.81, 0.93};

// Columns outside 0 to 5 are clamped rather than rejected, so -1 lands on column 0 and 6 on column
// 5.
double ColumnFraction(int mode, int column)
{
    column = std::clamp(column, 0, 5);
    return mode == kFullReport ? kFullColumns[column] : kConciseColumns[column];
}

} // namespace

// Rounds down to whole device context units: a width of 850 and a fraction of 0.45 give 382.5,
// returned as 382.
int ReportRenderer::Fx(double fraction) const
{
    return static_cast<int>(std::floor(m_width * fraction));
}

int ReportRenderer::ColumnX(int column) const
{
    return Fx(ColumnFraction(m_mode, column));
}

// Measures with the font selected at the moment of the call, so select the font first. DT_CALCRECT
// only computes the rectangle and draws nothing. Empty text is measured as one space, which still
// gives a line height. Since y grows upwards on the page, the height is top minus bottom.
CSize ReportRenderer::Measure(const std::string& text, UINT format)
{
    CRect r(0, 0, 0, 0);
    m_dc->DrawText(text.empty() ? std::string(" ") : text, &r, format | DT_CALCRECT | DT_NOPREFIX);
    return CSize(r.right - r.left, r.top - r.bottom);
}

// Returns the width drawn, so that a caller can place more text behind it.
int ReportRenderer::DrawAt(const std::string& text, int x, int y, UINT format)
{
    const CSize size = Measure(text, format);
    CRect r(x, y, x + size.cx, y - size.cy);
    m_dc->DrawText(text, &r, format | DT_NOCLIP | DT_NOPREFIX);
    return size.cx;
}

// Aligns on the decimal point by measuring the integer digits and the decimals separately: the
// integer part ends at the column position and the point starts there. For 12.345, "12" sits left
// of ColumnX and ".345" right of it, so values of different length line up in a column.
void ReportRenderer::PrintDecimalValue(bool noUnitMark, bool isAngle, double value, int precision, int column,
                                       double y, bool red, const std::string& label, const Suffix* suffix, bool bold,
                                       const std::string& suffixText)
{
    // The font must be selected before the widths below are measured, or the point would shift
    // between bold and normal rows.
    m_dc->SelectObject(bold ? &m_boldPrintFont : &m_printFont);
    if (isAngle) {
        // Angles ignore the precision passed in and take the one of the current display preset.
        const int col = g_globalData.Display().PresetColumn();
        precision = g_anglePrecision[col];
    }
    const std::string text = FormatFixed(value, std::max(0, precision));
    // Stops at the first character that is neither a sign nor a digit. Without one,
    // find_first_not_of gives npos and the whole text counts as integer part.
    const size_t intEnd = text.find_first_not_of("+-0123456789");
    const std::string integerPart = text.substr(0, intEnd);
    std::string decimals;
    const size_t point = text.find('.');
    if (point != std::string::npos && point + 1 < text.size())
        decimals = text.substr(point + 1);
    // The degree sign joins the decimals, so it is included in their width and a suffix starts
    // behind it.
    if (isAngle)
        decimals += '\xB0';
    const int intWidth = Measure(integerPart, DT_RIGHT).cx;
    const int pointWidth = Measure(".", DT_CENTER).cx;
    const int decWidth = decimals.empty() ? 0 : Measure(decimals).cx;
    m_dc->SetTextColor(red ? kReportRed : RGB(0, 0, 0));
    const int x0 = ColumnX(column), top = static_cast<int>(y);
    // The point is added even without decimals, so 12 at precision 0 prints as "12." and keeps its
    // alignment.
    std::string shown = integerPart + "." + decimals;
    if (column == 0 && !noUnitMark && !isAngle && precision > 0)
        shown += '"';
    shown += suffixText;
    // The rectangle covers only the number itself. The quote mark and suffixText run past its
    // right edge, which DT_NOCLIP allows.
    CRect r(x0 - intWidth, top, x0 + pointWidth + decWidth, top - m_lineHeight);
    m_dc->DrawText(shown, &r, DT_NOCLIP | DT_NOPREFIX);
    if (suffix && !suffix->text.empty()) {
        if (suffix->smallFont)
            m_dc->SelectObject(&m_smallPrintFont);
        DrawAt(suffix->text, x0 + pointWidth + decWidth, top);
        // Leaves the small font again, otherwise the label below would be drawn with it.
        m_dc->SelectObject(&m_printFont);
    }
    if (!label.empty())
        DrawAt(label, Fx(ColumnFraction(m_mode, column) - 0.08), top);
    m_dc->SetTextColor(RGB(0, 0, 0));
}

// Right-aligns in a field as wide as six digits that starts at the column position. A longer
// number grows to the left of the column instead of being cut off.
void ReportRenderer::PrintIntegerValue(int number, int column, double y, bool red, const std::string& label, bool bold)
{
    m_dc->SelectObject(bold ? &m_boldPrintFont : &m_printFont);
    const int w = Measure("999999", DT_RIGHT).cx;
    const int x0 = ColumnX(column), top = static_cast<int>(y);
    m_dc->SetTextColor(red ? kReportRed : RGB(0, 0, 0));
    CRect r(x0, top, x0 + w, top - m_lineHeight);
    m_dc->DrawText(Format("%d", number), &r, DT_RIGHT | DT_NOCLIP | DT_NOPREFIX);
    if (!label.empty())
        DrawAt(label, Fx(ColumnFraction(m_mode, column) - 0.08), top);
    m_dc->SetTextColor(RGB(0, 0, 0));
}

// Prints one characteristic and, unless the row kind ends early, judges it against its limits. The
// row kind matters in the full layout only; the concise layout goes straight to the judgement. The
// actual is not scaled by unitFactor, so it must arrive in the same unit as the scaled nominal.
void ReportRenderer::PrintToleranceRow(bool zeroNominalGraph, bool noUnitMark, int rowKind, double minus, double plus,
                                       double actual, double nominal, int deviationColumn, double y,
                                       double unitFactor, bool showTolerances, bool absolute,
                                       const std::string& suffixText)
{
    minus *= unitFactor;
    plus *= unitFactor;
    nominal *= unitFactor;
    // In absolute mode the actual already is the deviation, and minus and plus are the limits
    // themselves.
    const double dev = absolute ? actual : actual - nominal;
    // Counted before any early return, so rows that only print values count too.
    ++m_counters.tested;
    const bool full = m_mode == kFullReport;
    const auto print = [&](double v, int column, bool red, const std::string& suffix) {
        PrintDecimalValue(noUnitMark, false, v, m_precision, column, y, red, {}, nullptr, false, suffix);
    };
    if (full) {
        switch (rowKind) {
        case 4:
            print(nominal, 3, false, suffixText);
            print(dev, 2, false, suffixText);
            return;
        case 2:
            print(actual, 3, false, suffixText);
            print(nominal, 2, false, suffixText);
            return;
        case 3:
            print(nominal, 2, false, suffixText);
            return;
        default:
            if (!absolute && rowKind == 0)
                print(dev, 2, false, suffixText);
            print(nominal, 3, false, suffixText);
            if (rowKind == 1)
                return;
            if (showTolerances) {
                print(plus, 4, false, suffixText);
                print(minus, 5, false, suffixText);
            }
        }
    }
    // The minus tolerance is signed and gets added: nominal 10 with minus -0.25 and plus 0.75
    // allows 9.75 to 10.75.
    const double lower = absolute ? minus : nominal + minus;
    const double upper = absolute ? plus : nominal + plus;
    // A value exactly on a limit is in tolerance.
    if (actual < lower || actual > upper) {
        ++m_counters.outOfTolerance;
        // The full layout shows by how much the violated limit is exceeded, the concise one the
        // whole deviation. With limits 9.75 and 10.75 around 10, an actual of 11 shows 0.25 in
        // full and 1 in concise.
        const double shown = full ? (actual >= lower ? actual - upper : actual - lower) : dev;
        print(shown, deviationColumn, true, suffixText);
        return;
    }
    if (!m_settings.deviationGraph) {
        print(dev, deviationColumn, false, {});
        return;
    }
    // The deviation graph: where the actual lies in the band, with a tick at the nominal.
    int left = 0, right = 0;
    if (full) {
        left = Fx(0.41);
        right = Fx(0.51);
    } else {
        // Each concise box starts 0.03 of the width left of its column's decimal point and is 0.09
        // wide; column 1 at 0.39 gives 0.36 to 0.45.
        switch (deviationColumn) {
        case 1: left = Fx(0.36), right = Fx(0.45); break;
        case 3: left = Fx(0.63), right = Fx(0.72); break;
        default: left = Fx(0.90), right = Fx(0.99); break;
        }
    }
    const int h = std::max(3, m_lineHeight / 2);
    const int top = static_cast<int>(y - m_lineHeight / 4);
    // With zeroNominalGraph the tick marks the value 0, which suits limits that are not shifted by
    // the nominal.
    const double graphNominal = zeroNominalGraph ? 0.0 : nominal;
    const double span = upper - lower;
    // The span is zero when both limits coincide; both marks then go to the left edge instead of
    // dividing by zero. The actual's fraction stays within 0 and 1, because values outside the
    // limits have returned above.
    const double fNominal = span != 0.0 ? (graphNominal - lower) / span : 0.0;
    const double fActual = span != 0.0 ? (actual - lower) / span : 0.0;
    // For a box from 100 to 200, limits 9.75 and 10.75, nominal 10 and actual 10.25, the tick
    // falls at 125 and the bar reaches to 150.
    const int xNominal = left + static_cast<int>(std::floor((right - left) * fNominal));
    const int xActual = left + static_cast<int>(std::floor((right - left) * fActual));
    m_dc->FillRect(CRect(std::min(xNominal, xActual), top, std::max(xNominal, xActual), top - h), &m_graphBrush);
    m_dc->SelectObject(&m_framePen);
    DrawLine(xNominal, static_cast<int>(y) - 1, xNominal, static_cast<int>(y) - m_lineHeight + 2);
    // Drawn after the bar so that the fill does not cover the frame.
    const CPoint outline[5] = {{left, top}, {left, top - h}, {right, top - h}, {right, top}, {left, top}};
    m_dc->Polyline(outline, 5);
}

// Gives the column to print in, or -1 for a row to be left out. Callers must test for -1 before
// using it as a column, since ColumnFraction would turn it into column 0. The concise layout
// filters nothing.
int ReportRenderer::TaggedRowColumn(int tagBit, int index, int featureNumber) const
{
    int result = index;
    if (m_mode == kFullReport && m_selection.taggedOnly && tagBit == 0)
        result = -1;
    // Comes second so that an out-of-tolerance feature is brought back even when its tag is not
    // set. The callback may be unset, hence the test before the call.
    if (m_mode == kFullReport && m_selection.outOfTolOnly && m_selection.isOutOfTolerance &&
        m_selection.isOutOfTolerance(featureNumber))
        result = index;
    return result;
}

int ReportRenderer::GetValueWidthCode(int slot)
{
    switch (slot) {
    case 1: case 4: return 2;
    case 2: case 5: return 4;
    default: return 0;
    }
}

void ReportRenderer::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc->MoveTo(x1, y1);
    m_dc->LineTo(x2, y2);
}

// Paints green around the middle, red towards upperY and blue towards lowerY, with colour ramps
// between. From 140 down to 0 with fraction 0.25, mid is 70, c 40, d 10 and n 30: solid green
// spans 80 to 60, and each ramp has 30 one-unit strips. The fraction should lie between 0 and 1.
void ReportRenderer::DrawGradedBand(int left, int upperY, int right, int lowerY, double fraction)
{
    const int mid = (upperY + lowerY) / 2;
    const int c = std::abs(static_cast<int>((lowerY - upperY) / 14.0 * 4));
    const int d = static_cast<int>(c * fraction);
    const int n = c - d;
    m_dc->FillSolidRect(CRect(left, mid + d, right, mid - d), RGB(0, 192, 0));
    m_dc->FillSolidRect(CRect(left, upperY, right, mid + c), RGB(192, 0, 0));
    m_dc->FillSolidRect(CRect(left, mid - c, right, lowerY), RGB(0, 0, 192));
    // At fraction 1 there are no strips, so the division by n is never reached.
    for (int v = 1; v <= n; ++v) {
        const int w = static_cast<int>(std::floor(192.0 / n * v));
        m_dc->FillSolidRect(CRect(left, mid + d + v, right, mid + d + v - 1),
                            RGB(w, 192 - w, 0));
        m_dc->FillSolidRect(CRect(left, mid - d - v + 1, right, mid - d - v), RGB(0, 192 - w, w));
    }
    m_dc->SelectObject(&m_framePen);
    const CPoint frame[5] = {{left, upperY}, {right, upperY}, {right, lowerY}, {left, lowerY}, {left, upperY}};
    m_dc->Polyline(frame, 5);
}

// Draws into a small framed box between 0.22 and 0.26 of the width, full layout only. Sizes derive
// from r: a line height of 16 gives r = 6, a symbol 12 high.
void ReportRenderer::DrawToleranceSymbol(int subId, double y)
{
    if (m_mode != kFullReport)
        return;
    const int xL = Fx(0.22), xR = Fx(0.26), xC = Fx(0.24);
    const int lh = m_lineHeight;
    const int yMid = static_cast<int>(y - lh / 2);
    const int r = static_cast<int>(std::floor(0.375 * lh));
    const double tan30 = std::tan(M_PI / 6);
    const auto circle = [&](int radius) { m_dc->Ellipse(xC - radius, yMid + radius, xC + radius, yMid - radius); };
    m_dc->SelectObject(&m_framePen);
    // Ellipse fills its inside with the selected brush; the null brush keeps the circles hollow.
    m_dc->SelectStockObject(NULL_BRUSH);
    switch (subId) {
    case ToInt(StepId::kCircularity):
        circle(r);
        break;
    case ToInt(StepId::kStraightness):
        DrawLine(Fx(0.23), yMid, Fx(0.25), yMid);
        break;
    // A parallelogram leaning right towards the top. With r = 6, half is 9 and shift 6, so the
    // lower edge runs from xC - 12 to xC + 6 and the upper from xC - 6 to xC + 12.
    case ToInt(StepId::kFlatness): {
        const int half = 3 * r / 2, shift = static_cast<int>(2 * r * tan30);
        const CPoint p[5] = {{xC - half - shift / 2, yMid - r}, {xC + half - shift / 2, yMid - r},
                             {xC + half + shift / 2, yMid + r}, {xC - half + shift / 2, yMid + r},
                             {xC - half - shift / 2, yMid - r}};
        m_dc->Polyline(p, 5);
        break;
    }
    // With r = 6, rho is 4, reach 6 and off 4; the left line then runs from xC - 7 at the bottom
    // to xC - 1 at the top.
    case ToInt(StepId::kCylindricity): {
        const int rho = 2 * r / 3;
        circle(rho);
        const int reach = static_cast<int>(std::ceil(1.5 * rho));
        const double dx = reach / std::tan(M_PI / 3);
        // Tangent lines at 60 degrees touch the circle rho / sin 60 either side of the centre.
        const int off = static_cast<int>(rho / std::sin(M_PI / 3));
        for (int side : {-1, 1})
            DrawLine(xC + side * off - static_cast<int>(dx), yMid - reach, xC + side * off + static_cast<int>(dx),
                     yMid + reach);
        break;
    }
    case ToInt(StepId::kConcentricity):
        circle(r);
        circle(static_cast<int>(0.75 * r));
        break;
    // A horizontal leg and one rising at 30 degrees from the same left end. Starting half the rise
    // below yMid centres the figure vertically.
    case ToInt(StepId::kAngularity): {
        const int len = 3 * r, rise = static_cast<int>(3 * r * tan30);
        const int base = yMid - rise / 2;
        DrawLine(xC - len / 2, base, xC + len / 2, base);
        DrawLine(xC - len / 2, base, xC - len / 2 + len, base + rise);
        break;
    }
    case ToInt(StepId::kParallelism): {
        const int dx = static_cast<int>(r * tan30);
        for (double at : {0.236, 0.243})
            DrawLine(Fx(at) - dx, yMid - r, Fx(at) + dx, yMid + r);
        break;
    }
    case ToInt(StepId::kPerpendicularity):
        DrawLine(Fx(0.225), yMid - r, Fx(0.255), yMid - r);
        DrawLine(xC, yMid - r, xC, yMid + r);
        break;
    // An unknown id returns before the frame, so no empty box appears.
    default:
        return;
    }
    const CPoint frame[5] = {{xL, static_cast<int>(y)}, {xL, static_cast<int>(y) - lh}, {xR, static_cast<int>(y) - lh},
                             {xR, static_cast<int>(y)}, {xL, static_cast<int>(y)}};
    m_dc->Polyline(frame, 5);
}
