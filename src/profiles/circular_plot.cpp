/*
 * Draws a CircularAnalysis onto a device context and lays the parts out on a printed page.
 * DrawCircularPlot gathers an extent from the circles and points, derives one scale from it, and
 * then draws the circles, the points, the strip chart and the scale bar. PrintCircularProfile
 * moves the viewport origin before each part, because the plot and legend draw upward from their
 * bottom left corner and the table downward from its top left. The drawing functions select their
 * own pens and fonts, and must select the earlier ones back before their own go out of scope.
 */
#include "profiles/circular_plot.h"

#include "model/text_format.h"
#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"
#include "profiles/plot_extents.h"
#include "results/report/report_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(150, 150, 150), kLightGrey = RGB(192, 192, 192), kWhite = RGB(255, 255, 255);

// One pen for each role in the plot, shared with the legend so that its samples match the drawing.
// A Pens object must outlive the selection of any of its pens. The grid pen keeps width 1 whatever
// the line weight.
struct Pens {
    explicit Pens(int w)
        : nominal(PS_SOLID, w, kBlack), fit(PS_DASH, w, kBlack), band(PS_SOLID, w, kBlue), within(PS_SOLID, w, kGreen),
          out(PS_SOLID, w, kRed), outline(PS_SOLID, w, kBlack), minLine(PS_DASH, w, kRed), maxLine(PS_DASH, w, kBlue),
          grid(PS_SOLID, 1, kGrey), strip(PS_SOLID, w, kBlue)
    {
    }
    CPen nominal, fit, band, within, out, outline, minLine, maxLine, grid, strip;
};

// Draws with the pen that is selected and leaves the null brush selected, so that circles do not
// cover what lies beneath them. The cross also moves the current position.
void DrawCircle(CDC& dc, CPoint c, double radius, bool cross)
{
    const int r = RoundHalfAway(radius);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    if (cross) {
        dc.MoveTo(c.x - 10, c.y);
        dc.LineTo(c.x + 10, c.y);
        dc.MoveTo(c.x, c.y - 10);
        dc.LineTo(c.x, c.y + 10);
    }
}

void DrawCircleAt(CDC& dc, double x, double y, double radius, bool cross)
{
    DrawCircle(dc, CPoint(RoundHalfAway(x), RoundHalfAway(y)), radius, cross);
}

void DialogFont(CFont& font)
{
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

} // namespace

const RadialStats& ChosenStats(const CircularAnalysis& a, bool centered)
{
    // The reference points into a and is valid only as long as a is.
    return centered ? a.data.aboutFit : a.data.aboutNominal;
}

int DrawCircularPlot(CDC& dc, const CircularAnalysis& a, const CircularPlotOptions& o, bool screen, int width,
                     int height)
{
    const double W = std::abs(width), H = std::abs(height);
    // The background colour fills the gaps of dashed lines and the box behind opaque text, so it
    // has to match the surface drawn on.
    dc.SetBkColor(screen ? kLightGrey : kWhite);
    const int half = CIntRect(0, static_cast<int>(H), static_cast<int>(W), 0).Squared(true).Width() / 2;
    // The plot is centred half the width from the left and also half the width from the bottom,
    // which leaves the upper part of the region to the strip chart. For 400 by 600, C is (200,
    // 200) and T, the lower left corner of the strip, is (20, 456).
    const CDoublePoint C(W / 2, W / 2);
    const CDoublePoint T(0.05 * W, 0.76 * H);
    const double m = o.superElevation;
    // Leaving before any pen or font is selected means that there is nothing to restore.
    if (m < 1)
        return 0;
    const CircularGeometry& g = a.geometry;
    const double nominalR = g.nominalRadius;
    // Only the distance from the nominal radius is magnified, not the radius itself: 0.5 with a
    // limit of 0.001 at m = 10 gives 0.51.
    const double Rup = nominalR + m * a.plusTol, Rlo = nominalR + m * a.minusTol;
    // In diameter form the limits are diameters, so the radius difference is doubled to compare
    // with them. A radius of 0.501 against 0.5 is 0.002 in diameter; at m = 10 both Rfit and the
    // Rup of a 0.002 limit are 0.52.
    const double Rfit = nominalR + (a.radiusForm ? 1.0 : 2.0) * m * (g.actualRadius - nominalR);
    // The nominal position needs both a nominal centre and a size tolerance. Without either, the
    // plot is drawn about the fitted centre even if the option asks otherwise.
    const bool aboutFit = o.centered || !a.hasNominalCentre || !g.hasSizeTol;

    // The box is kept symmetric about the origin by using absolute values, so that the plot centre
    // stays in its middle. They also cover Rlo, which turns negative at high magnification: 0.5 -
    // 600 x 0.001 = -0.1.
    CDoubleRect extent(-nominalR, nominalR, nominalR, -nominalR);
    for (double r : {Rup, Rlo, Rfit})
        (void)extent.IncludeBox(-std::fabs(r), std::fabs(r), std::fabs(r), -std::fabs(r), true);
    // The place of a point relative to its centre in feature units, with the deviation magnified
    // but S not yet applied.
    const auto placed = [&](const CircularProfilePoint& p) {
        return aboutFit ? CDoublePoint((g.actualRadius + m * p.devActual) * p.dirActual[0],
                                       (g.actualRadius + m * p.devActual) * p.dirActual[1])
                        : CDoublePoint((nominalR + m * p.devNominal) * p.dirNominal[0],
                                       (nominalR + m * p.devNominal) * p.dirNominal[1]);
    };
    for (const CircularProfilePoint& p : a.data.points) {
        const CDoublePoint q = placed(p);
        (void)extent.IncludeBox(-std::fabs(q.x), std::fabs(q.y), std::fabs(q.x), -std::fabs(q.y), true);
    }
    const double width2 = extent.Copy().Squared(true).Width() / 2;
    // Logical units per feature unit: half = 200 and a half extent of 0.51 give about 392. An
    // empty extent takes 1.0 instead of dividing by zero.
    const double S = width2 > 0 ? half / width2 : 1.0;
    // The shift of the fitted centre from the plot centre, magnified like the deviations: 0.001 at
    // m = 10 and S = 400 moves it 4 units. It is zero when the plot is about the fit.
    const CDoublePoint O = aboutFit ? CDoublePoint(0, 0)
                                    : CDoublePoint(S * m * (g.actualCentre[0] - g.nominalCentre[0]),
                                                   S * m * (g.actualCentre[1] - g.nominalCentre[1]));

    Pens pens(o.lineWeight);
    CPen* oldPen = dc.SelectObject(&pens.nominal);
    DrawCircle(dc, C.ToPoint(), S * nominalR, true);
    if (o.showFit) {
        dc.SelectObject(&pens.fit);
        DrawCircle(dc, (C + O).ToPoint(), S * Rfit, true);
    }
    if (g.hasSizeTol) {
        dc.SelectObject(&pens.band);
        // The band stays about the plot centre even when the fitted circle is shifted, because the
        // points are judged by their distance from C.
        DrawCircle(dc, C.ToPoint(), S * Rup, false);
        DrawCircle(dc, C.ToPoint(), S * Rlo, false);
    }

    int outOfTol = 0;
    const int n = static_cast<int>(a.data.points.size());
    CPoint previous;
    for (int i = 0; i < n; ++i) {
        const CircularProfilePoint& p = a.data.points[static_cast<std::size_t>(i)];
        // The nominal-position plot places each point about the nominal centre, like the
        // band it is judged against; the fitted circle shows the offset.
        const CDoublePoint P = aboutFit
                                   ? CDoublePoint(C.x + S * (Rfit + m * p.devActual) * p.dirActual[0],
                                                  C.y + S * (Rfit + m * p.devActual) * p.dirActual[1])
                                   : C + CDoublePoint(S * placed(p).x, S * placed(p).y);
        // Rounding serves the drawing only; the tolerance check below works on the unrounded P.
        const CPoint at = P.ToPoint();
        // A tail joins the point to its reference circle and shows the verdict by its colour. The
        // count is taken in this branch too, so with tails off the function returns 0.
        if (o.tails) {
            const double dx = P.x - C.x, dy = P.y - C.y;
            const double d = std::hypot(dx, dy);
            // The tail ends on the nominal circle when there is a band to judge by, otherwise at
            // the fitted radius.
            const double foot = S * (g.hasSizeTol ? nominalR : g.actualRadius);
            bool out = false;
            // Both sides are in scaled units, so this compares magnified radii. With limits of
            // 0.001 about 0.5 at m = 10 the band runs from 0.49 to 0.51: a deviation of 0.002
            // lands at 0.52 and is out, one of 0.0005 at 0.505 is within.
            if (g.hasSizeTol && (d > S * Rup || d < S * Rlo)) {
                out = true;
                ++outOfTol;
            }
            dc.SelectObject(out ? &pens.out : &pens.within);
            dc.MoveTo(at.x, at.y);
            // A point exactly on the centre has no direction, and dividing by d would fail.
            if (d > 0)
                dc.LineTo(RoundHalfAway(C.x + dx / d * foot), RoundHalfAway(C.y + dy / d * foot));
        }
        dc.SelectObject(&pens.outline);
        // Each point is joined to the one before it in angle order. The last is not joined to the
        // first, so the outline stays open.
        if (o.connect && i > 0) {
            dc.MoveTo(previous.x, previous.y);
            dc.LineTo(at.x, at.y);
        }
        // The first point gets a marker of twice the size even with end points off, which shows
        // where the strip chart begins.
        if (i == 0)
            DrawCircle(dc, at, 2.0 * o.markerRadius, false);
        else if (o.endPoints)
            DrawCircle(dc, at, o.markerRadius, false);
        if (i == a.data.minIndex || i == a.data.maxIndex) {
            // The minimum is tested first, so a single point that is both gets the minimum pen.
            dc.SelectObject(i == a.data.minIndex ? &pens.minLine : &pens.maxLine);
            // The grey set here shows through the gaps of the dashed line, and the former colour
            // is put back afterwards for later lines and text.
            const COLORREF bk = dc.SetBkColor(kLightGrey);
            dc.MoveTo(static_cast<int>(C.x + O.x), static_cast<int>(C.y + O.y));
            dc.LineTo(at.x, at.y);
            dc.SetBkColor(bk);
        }
        previous = at;
    }

    // Strip chart: the deviations unrolled by angle, left to right.
    const int tx = static_cast<int>(T.x), ty = static_cast<int>(T.y);
    // For 400 by 600 the strip is 360 wide and 120 high, from x 20 to 380 and y 456 to 576.
    const int sw = static_cast<int>(0.9 * W), sh = static_cast<int>(0.2 * H);
    dc.SelectObject(&pens.grid);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(tx, ty, tx + sw, ty + sh);
    dc.SelectObject(&pens.fit);
    // The dashed middle line is zero deviation, with positive deviations above it.
    dc.MoveTo(tx, static_cast<int>(T.y + 0.1 * H));
    dc.LineTo(tx + sw, static_cast<int>(T.y + 0.1 * H));
    dc.SelectObject(&pens.grid);
    // These lines halve the lower and the upper part, so each division is worth half the largest
    // deviation.
    for (double f : {0.05, 0.15}) {
        dc.MoveTo(tx, static_cast<int>(T.y + f * H));
        dc.LineTo(tx + sw, static_cast<int>(T.y + f * H));
    }
    // The largest absolute deviation must be at the smallest or the largest value, so these two
    // points are enough and the list need not be scanned.
    double dmax = 0.0;
    if (n > 0)
        dmax = std::max(std::fabs(a.data.points[static_cast<std::size_t>(a.data.minIndex)].devActual),
                        std::fabs(a.data.points[static_cast<std::size_t>(a.data.maxIndex)].devActual));
    // When each point lies on the circle, this avoids a division by zero in stripY; the label then
    // reads 0.5000 per division.
    if (dmax == 0.0)
        dmax = 1.0;
    CFont font;
    DialogFont(font);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(screen ? kGrey : kBlack);
    dc.TextOut(tx, static_cast<int>(T.y + 0.2 * H + 18), Format("%.*lf per div.", 4, dmax / 2));
    dc.SelectObject(&pens.strip);
    // Points are spaced evenly by their place in the angle order, not by the angle itself. Four
    // points across 360 units fall at 20, 140, 260 and 380. A single point stays at the left edge,
    // as n - 1 would be zero.
    const auto stripX = [&](int i) { return n > 1 ? static_cast<int>(T.x + i * 0.9 * W / (n - 1)) : tx; };
    // No deviation exceeds dmax in size, so the curve stays inside the box. With H = 600 the
    // middle is 516, and a deviation of -dmax goes 60 down to 456.
    const auto stripY = [&](int i) {
        return static_cast<int>(T.y + 0.1 * H) +
               static_cast<int>(static_cast<int>(0.1 * H) * a.data.points[static_cast<std::size_t>(i)].devActual / dmax);
    };
    if (n > 0) {
        dc.MoveTo(stripX(0), stripY(0));
        DrawCircleAt(dc, stripX(0), stripY(0), o.markerRadius, false);
        // The current position is set again after the marker, so the curve starts at the first
        // point whatever the marker drawing did.
        dc.MoveTo(stripX(0), stripY(0));
    }
    for (int i = 1; i < n; ++i) {
        const int x = stripX(i), y = stripY(i);
        dc.LineTo(x, y);
        if (o.endPoints)
            DrawCircleAt(dc, x, y, o.markerRadius, false);
        if (i == a.data.minIndex || i == a.data.maxIndex) {
            dc.SelectObject(i == a.data.minIndex ? &pens.minLine : &pens.maxLine);
            dc.MoveTo(x, ty);
            dc.LineTo(x, ty + sh);
            dc.SelectObject(&pens.strip);
        }
        // The line for an extreme moves the current position away from the curve; without this
        // step the next segment would start at the top of that line.
        dc.MoveTo(x, y);
    }

    if (g.hasSizeTol) {
        const double z = std::fabs(a.plusTol) + std::fabs(a.minusTol);
        // The bar has the length of the whole tolerance as magnified in the plot. A band of 0.002
        // at S = 392 and m = 10 gives 7 units.
        const int L = static_cast<int>(z * S * m);
        if (!screen)
            dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(&pens.grid);
        const int y0 = static_cast<int>(T.y - 0.04 * H), y1 = static_cast<int>(T.y - 0.02 * H);
        dc.MoveTo(tx, y0);
        dc.LineTo(tx, y1);
        dc.MoveTo(tx + L, y0);
        dc.LineTo(tx + L, y1);
        dc.MoveTo(tx, y0);
        dc.LineTo(tx + L, y0);
        dc.SetTextColor(screen ? kGrey : kBlack);
        dc.TextOut(static_cast<int>(T.x + 1.05 * L), y1, Format("%.*lf", 4, z));
    }
    // The font and pens are locals and may not be destroyed while still selected in the device
    // context.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    return outOfTol;
}

void DrawCircularLegend(CDC& dc, bool screen, int lineWeight, int b, int c)
{
    (void)screen;
    Pens pens(lineWeight);
    struct Entry { const char* text; CPen* pen; };
    const Entry entries[] = {{"Actual", &pens.fit},       {"Nominal", &pens.nominal},   {"Tol. Band", &pens.band},
                             {"Within Tol.", &pens.within}, {"Out of Tol.", &pens.out},   {"Min. Point", &pens.minLine},
                             {"Max. Point", &pens.maxLine}};
    CFont font;
    DialogFont(font);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    int widest = 0, total = 0, lineHeight = 0;
    for (const Entry& e : entries) {
        // The widest text sets the layout. One font serves all entries, so the height of the last
        // one holds for each line. The absolute value allows for a mapping that reports heights as
        // negative.
        const CSize s = dc.GetTextExtent(e.text);
        widest = std::max(widest, static_cast<int>(s.cx));
        lineHeight = std::abs(static_cast<int>(s.cy));
        total += lineHeight;
    }
    const int gap = RoundHalfAway(0.05 * b);
    const int line = std::min(RoundHalfAway(0.3 * b), b - gap - widest);
    const int block = line + gap + widest;
    const int dx = block < b ? RoundHalfAway((b - block) / 2.0) : 0;
    const int dy = total < c ? RoundHalfAway((c - total) / 2.0) : 0;
    // With y upward the first entry starts near the top and each later one is placed lower.
    int top = c - dy;
    // Selecting any pen here serves to obtain the earlier one; the loop selects the right pen for
    // each entry.
    CPen* oldPen = dc.SelectObject(entries[0].pen);
    for (const Entry& e : entries) {
        dc.SelectObject(e.pen);
        dc.MoveTo(dx, top - lineHeight / 2);
        dc.LineTo(dx + line, top - lineHeight / 2);
        dc.TextOut(dx + line + gap, top, e.text);
        top -= lineHeight;
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void DrawCircularTable(CDC& dc, const CircularAnalysis& a, bool centered, int w, int h)
{
    (void)h;
    const char* headers[] = {"Actual", "Dev. Tol.", "Dev. Nom.", "Nominal", "Tol. Plus", "Tol. Minus"};
    CFont font;
    DialogFont(font);
    CFont* oldFont = dc.SelectObject(&font);
    CPen outline(PS_SOLID, 0, kBlack);
    CPen* oldPen = dc.SelectObject(&outline);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    // All seven columns share the width of the widest header or label. Values are not measured: a
    // longer one runs out to the left, because cells are right-aligned and unclipped.
    int cw = 0, ch = 0;
    const auto measure = [&](const std::string& t) {
        const CSize s = dc.GetTextExtent(t);
        cw = std::max(cw, static_cast<int>(s.cx));
        ch = std::max(ch, std::abs(static_cast<int>(s.cy)));
    };
    for (const char* t : headers)
        measure(t);
    for (const std::string& t : a.rowLabels)
        measure(t);
    for (const char* t : {"RMin", "RBar", "RMax"})
        measure(t);
    // Seven columns have six gaps between them, each at most a quarter of a column. For w = 700
    // and cw = 80 the space allows 23, but the quarter limits it to 20.
    const int gap = std::min(RoundHalfAway((w - 7.0 * cw) / 6), RoundHalfAway(cw / 4.0));
    const auto cell = [&](int column, int y, const std::string& text) {
        // The bottom is y - ch because y points up and the table grows into negative y.
        CRect box(column * (cw + gap), y, column * (cw + gap) + cw, y - ch);
        dc.DrawText(text, &box, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    };
    for (int k = 0; k < 6; ++k)
        cell(k + 1, 0, headers[k]);
    // The rule runs midway through the empty line between the headers, which end at -ch, and the
    // first row at -2 ch.
    const int under = -RoundHalfAway(1.5 * ch);
    dc.MoveTo(cw + gap, under);
    dc.LineTo(7 * cw + 6 * gap, under);
    int y = -2 * ch;
    for (int r = 0; r < 3; ++r, y -= ch) {
        cell(0, y, a.rowLabels[r]);
        for (int k = 0; k < 6; ++k)
            cell(k + 1, y, a.table[r][k]);
    }
    cell(0, y, a.rowLabels[3]);
    cell(1, y, a.circularity);
    y -= ch;
    const RadialStats& s = ChosenStats(a, centered);
    const auto num = [&](double v) { return Format("%.*lf", a.precision, v); };
    const double nominalR = a.geometry.nominalRadius;
    // The radial statistics need radial limits, so diameter limits are halved: 0.004 becomes
    // 0.002.
    const double minusR = a.radiusForm ? a.minusTol : a.minusTol / 2, plusR = a.radiusForm ? a.plusTol : a.plusTol / 2;
    // The nominal column holds the limit radii for RMin and RMax, while their deviations are still
    // taken from the nominal radius itself.
    const std::string rows[3][5] = {{"RMin", num(s.rMin), "", num(s.rMin - nominalR), num(nominalR + minusR)},
                                    {"RBar", num(s.rBar), "", "", num(nominalR)},
                                    {"RMax", num(s.rMax), "", num(s.rMax - nominalR), num(nominalR + plusR)}};
    for (const auto& row : rows) {
        for (int k = 0; k < 5; ++k)
            cell(k, y, row[k]);
        y -= ch;
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

bool PrintCircularProfile(IReportDevice& device, const CircularAnalysis& a, const CircularPlotOptions& o,
                          const double margins[4], std::string& error)
{
    if (!device.StartDoc("Circularity Profile") || !device.StartPage()) {
        error = device.GetError().empty() ? "The printer did not start the page." : device.GetError();
        device.AbortDoc();
        return false;
    }
    CDC& dc = device.GetDC();
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const double top = margins[0], bottom = margins[1], left = margins[2], right = margins[3];
    // The printable width in thousandths of an inch, less the margins, becomes hundredths. 8500
    // with two margins of 500 gives 750 units.
    const int pw = static_cast<int>((dc.GetDeviceCaps(HORZRES) * 1000.0 / dpiX - left - right) / 10);
    const int ph = static_cast<int>((dc.GetDeviceCaps(VERTRES) * 1000.0 / dpiY - top - bottom) / 10);
    const int ox = static_cast<int>(left * dpiX / 1000), oy = static_cast<int>(top * dpiY / 1000);
    // Viewport origins are in device pixels, while the layout is in hundredths of an inch, so each
    // move is converted: 50 units at 600 dpi are 300 pixels. Each axis uses its own resolution.
    const auto dev = [dpiY](int units) { return units * dpiY / 100; };
    const auto devX = [dpiX](int units) { return units * dpiX / 100; };
    // In this mode y points up, but device y grows downward. Hence shapes extend to negative y
    // while origins move down the page by adding to baseY.
    dc.SetMapMode(MM_LOENGLISH);
    dc.SetViewportOrg(ox, oy);
    CFont font;
    DialogFont(font);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const std::string title = a.description + (o.centered ? " [ Centered Plot ]" : " [ Nominal Position ]") + "   " +
                              FormatCurrentDateTime(2);
    dc.TextOut(0, 0, title);
    const int titleHeight = std::abs(static_cast<int>(dc.GetTextExtent(title).cy));
    const int baseY = oy + dev(titleHeight);
    dc.SetViewportOrg(ox, baseY);
    // The frame takes three quarters of the shorter page side and is 1.35 times as high as wide. A
    // page of 750 by 1000 gives 563 by 760.
    const int side = RoundHalfAway(0.75 * std::min(pw, ph));
    const int fw = side, fh = static_cast<int>(1.35 * side);
    CPen thin(PS_SOLID, 0, kBlack);
    CPen* oldPen = dc.SelectObject(&thin);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, fw, -fh);
    const int rw = fw - RoundHalfAway(0.02 * fw), rh = fh - RoundHalfAway(0.02 * fh);
    // The plot has its origin at the bottom left, so the origin goes to the bottom of the frame, 1
    // % inside it.
    dc.SetViewportOrg(ox + devX(RoundHalfAway(0.01 * fw)), baseY + dev(fh - RoundHalfAway(0.01 * fh)));
    (void)DrawCircularPlot(dc, a, o, false, rw, rh);
    // Legend box beside the plot frame.
    int L = RoundHalfAway(fw / 3.0);
    // The legend box is a third of the frame width, or narrower if less room remains to the right.
    const int spare = pw - fw - RoundHalfAway(0.01 * pw);
    if (spare < L)
        L = spare;
    const int lx = fw + RoundHalfAway(0.01 * pw);
    dc.SetViewportOrg(ox + devX(lx), baseY);
    dc.SelectObject(&thin);
    dc.Rectangle(0, 0, L, -L);
    dc.SetViewportOrg(ox + devX(lx + RoundHalfAway(0.01 * fw)), baseY + dev(L - RoundHalfAway(0.01 * fh)));
    DrawCircularLegend(dc, false, o.lineWeight, L - RoundHalfAway(0.02 * fw), L - RoundHalfAway(0.02 * fh));
    dc.SetViewportOrg(ox + devX(lx), baseY + dev(L + RoundHalfAway(0.01 * fw)));
    dc.SelectObject(&font);
    const std::string label = "Super Elevation", value = Format("%d", static_cast<int>(o.superElevation));
    CRect labelBox(0, 0, L, -20), valueBox(0, -20, L, -40);
    dc.DrawText(label, &labelBox, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.DrawText(value, &valueBox, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    // Result table below the frame.
    const int regionTop = fh + RoundHalfAway(0.01 * pw);
    // The table gets the height left below the title and the frame.
    const int regionH = ph - titleHeight - regionTop;
    dc.SetViewportOrg(ox + devX(RoundHalfAway(0.01 * pw)), baseY + dev(regionTop + RoundHalfAway(0.01 * regionH)));
    DrawCircularTable(dc, a, o.centered, pw - 2 * RoundHalfAway(0.01 * pw), regionH - 2 * RoundHalfAway(0.01 * regionH));
    // Nothing made here may stay selected once the page is closed and the locals are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    if (!device.EndPage() || !device.EndDoc()) {
        error = device.GetError().empty() ? "The page could not be finished." : device.GetError();
        device.AbortDoc();
        return false;
    }
    return true;
}
