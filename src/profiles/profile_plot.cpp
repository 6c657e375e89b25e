/*
 * Draws the feature profile from finished ProfileData: the plot with its tails, limit lines and
 * point box, the legend and the value table. Coordinates are logical units with y growing upwards,
 * so text and rows advance by lowering y. Point positions are stored for zoom 1 and multiplied by
 * the zoom both when drawn and when picked. PlotPositionOfPixel turns a mouse pixel into plot
 * units, PickPoints finds the points there, and its number, count and flags are what the point box
 * needs in the view. Nothing is kept between calls; the drawing functions put back the objects
 * they found selected in the device context.
 */
#include "profiles/profile_plot.h"

#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "profiles/plot_extents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kGreyDash = RGB(150, 150, 150);

// The escapement is in tenths of a degree, so -900 turns the text to read downwards.
void MakeFont(CFont& font, int height, int weight, bool italic, int escapement = 0)
{
    font.CreateFont(height, 0, escapement, escapement, weight, italic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

// Marks centred on (x, y) with half-size c, in the selected pen.
void InProfileMark(CDC& dc, int x, int y, int c, int sign)
{
    if (sign == 0)
        return;
    dc.MoveTo(x - c, y);
    dc.LineTo(x + c, y);
    // A plus for a positive sign, a lone minus stroke for a negative one.
    if (sign >= 1) {
        dc.MoveTo(x, y - c);
        dc.LineTo(x, y + c);
    }
}

// A block with a point on one side, drawn as one closed path. Negating k mirrors the path about
// both axes, which turns the upward shape into the downward one.
void ExtremeMark(CDC& dc, int x, int y, int c, bool up)
{
    const int k = up ? c : -c;
    const CPoint path[] = {{x - k, y}, {x - k, y - k}, {x + k, y - k}, {x + k, y}, {x, y + k}, {x - k, y}};
    dc.Polyline(path, 6);
}

// A triangle with its tip at y + k; a negative k turns it upside down.
void OutOfProfileMark(CDC& dc, int x, int y, int c, bool down)
{
    const int k = down ? -c : c;
    const CPoint path[] = {{x, y + k}, {x + k, y - k}, {x - k, y - k}, {x, y + k}};
    dc.Polyline(path, 4);
}

COLORREF StateColour(const ProfileColours& c, int state)
{
    switch (state) {
    case kStateHighest: return c.highest;
    case kStateExceedsHigh: return c.exceedsHigh;
    case kStateLowest: return c.lowest;
    case kStateExceedsLow: return c.exceedsLow;
    default: return c.inProfile;
    }
}

void StateMark(CDC& dc, int state, int x, int y, int c, double deviation)
{
    switch (state) {
    case kStateHighest: ExtremeMark(dc, x, y, c, true); break;
    case kStateExceedsHigh: OutOfProfileMark(dc, x, y, c, false); break;
    case kStateLowest: ExtremeMark(dc, x, y, c, false); break;
    case kStateExceedsLow: OutOfProfileMark(dc, x, y, c, true); break;
    // The deviation matters in this case alone. Exactly 0 counts as high and gets the plus, and an
    // unknown state is drawn as in profile.
    default: InProfileMark(dc, x, y, c, deviation >= 0 ? 1 : -1); break;
    }
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

void Head(CDC& dc, CPoint a, CPoint tip, CPoint b)
{
    const CPoint path[] = {a, tip, b};
    dc.Polyline(path, 3);
}

// Draws a box with the coordinates of up to five selected points, tied by a line to the point
// selectedNumber names. That number is 1-based, so the -1 PickPoints leaves for no hit fails the
// range test and draws nothing. The second view of a printout goes without the box.
void DrawPointInfo(CDC& dc, const ProfilePlotView& v, int plotWidth, int plotHeight)
{
    const ProfileData& data = *v.data;
    const int count = static_cast<int>(data.points.size());
    const int i = v.selectedNumber - 1;
    if (i < 0 || i >= count || (v.printMode && v.secondView))
        return;
    const PlotPoint& anchor = data.points[static_cast<std::size_t>(i)];
    const int x = static_cast<int>(anchor.x), y = static_cast<int>(anchor.y);
    int h = 75 * v.selectedCount;
    int centre;
    // The box goes to the side with more room, further out when several points share it: at x =
    // 100 in a width of 600 the centre is 200 for one point and 300 for more. On the left, 95 is
    // the least centre, so the 150 wide box starts no lower than 20.
    if (x < plotWidth / 2) {
        centre = x + 100 + (v.selectedCount > 1 ? RoundHalfAway(plotWidth / 6.0) : 0);
    } else {
        centre = x - 100 - (v.selectedCount > 1 ? RoundHalfAway(plotWidth / 6.0) : 0);
        centre = std::max(centre, 95);
    }
    int bottom = y < plotHeight / 2 ? y + 100 : y - (h + 100);
    // Each point takes 75 units, so the cap is the height of five.
    h = std::min(h, 375);
    const int left = centre - 75, right = centre + 75;
    if (bottom < 15)
        bottom = 20;
    // Pulls a box that would pass 400 back down: five points starting at 100 would end at 475, so
    // the bottom becomes 390 - 375 = 15.
    if (bottom + h > 400)
        bottom = 390 - h;
    const int top = bottom + h;
    CPen black(PS_SOLID, v.penWidth, kBlack);
    CBrush grey(RGB(192, 192, 192)), light(RGB(240, 240, 240));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&grey);
    // Painted from back to front: the shadow, the connecting line, then the box, which covers the
    // line's inner end.
    dc.Rectangle(left + 6, top + 6, right + 6, bottom + 6);
    Line(dc, x, y, centre, bottom + h / 2);
    dc.SelectObject(&light);
    dc.Rectangle(left, top, right, bottom);
    CFont text;
    MakeFont(text, 16, FW_NORMAL, false);
    CFont* oldFont = dc.SelectObject(&text);
    dc.SetTextColor(kBlack);
    int shown = 0;
    // The flags are walked in point order and the first hit takes the lowest place, later ones 75
    // units higher each. Without a flag array the box stays empty.
    for (int k = 0; k < count && shown < 5 && shown < v.selectedCount; ++k) {
        if (!v.selected || (*v.selected)[static_cast<std::size_t>(k)] == 0)
            continue;
        const PlotPoint& p = data.points[static_cast<std::size_t>(k)];
        const int raise = 75 * shown;
        dc.TextOut(left + 10, bottom + 67 + raise, Format("Data Point No: %d", p.order));
        const char* axes[] = {"X :", "Y :", "Z :"};
        for (int a = 0; a < 3; ++a)
            dc.TextOut(left + 10, bottom + 52 - 15 * a + raise,
                       std::string(axes[a]) + Format("%.*lf", v.precision + 1, p.coords[a]));
        ++shown;
    }
    if (v.selectedCount > 5) {
        CFont small;
    MakeFont(small, 12, FW_NORMAL, false);
        dc.SelectObject(&small);
        dc.SetTextColor(RGB(190, 0, 0));
        dc.TextOut(left + 100, bottom + 15, "< More >");
        // small goes out of scope at the end of this block and must not be selected by then.
        dc.SelectObject(&text);
    }
    // The font, brushes and pen are locals, so the old objects go back before these are destroyed.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

} // namespace

// Feature 12 with main view 3 gives "# 12 Planar Profile - +Z View"; a number of 0 or less leaves
// the prefix out.
std::string ProfileTitle(const ProfilePlotView& v)
{
    std::string base = "Planar Profile";
    if (v.boundNumber > 0)
        base = Format("# %d ", v.boundNumber) + base;
    switch (v.mainView) {
    case 1: return base + " - +X View";
    case 2: return base + " - +Y View";
    case 3: return base + " - +Z View";
    default: return base + " - Normal View";
    }
}

// Draws the whole plot into an area d wide and e high. Later items cover earlier ones, so the
// point box comes last. Without data nothing is drawn and the device context is left as it was.
void DrawProfilePlot(CDC& dc, const ProfilePlotView& v, int d, int e)
{
    if (!v.data)
        return;
    const ProfileData& data = *v.data;
    dc.SetBkMode(TRANSPARENT);
    CFont orderFont;
    MakeFont(orderFont, 18, FW_BOLD, false);
    CFont textFont;
    MakeFont(textFont, 16, FW_NORMAL, false);
    CFont axisFont;
    MakeFont(axisFont, 16, FW_NORMAL, false);
    CFont titleFont;
    MakeFont(titleFont, 24, FW_BOLD, true);
    CFont verticalFont;
    MakeFont(verticalFont, 14, FW_NORMAL, false, -900);
    CFont* oldFont = dc.SelectObject(&orderFont);
    const bool tailMode = TailsPossible(v.mainView == 0, v.viewCode, data.deviationAxis);
    // The middle height about which vertical tails are cut off: that of the printed area, or of
    // the square plot in the view.
    const int half = v.printMode ? e / 2 : data.plotSize / 2;
    CPen black(PS_SOLID, v.penWidth, kBlack);
    CPen* oldPen = dc.SelectObject(&black);

    // Axis arrows.
    const int a0 = static_cast<int>(0.02 * e), ax = static_cast<int>(0.15 * d);
    Line(dc, a0, a0, ax, a0);
    Head(dc, {ax - 6, a0 - 3}, {ax, a0}, {ax - 6, a0 + 3});
    Line(dc, a0, a0, a0, ax);
    Head(dc, {a0 - 3, ax - 6}, {a0, ax}, {a0 + 3, ax - 6});

    const int count = static_cast<int>(data.points.size());
    dc.SetTextColor(kBlack);
    // A single point has no extent for the bar to measure.
    if (count > 1) {
        const int length = static_cast<int>(data.scaleBarLength * v.zoom);
        const int bx = static_cast<int>(0.25 * d);
        Line(dc, bx, static_cast<int>(0.035 * e), bx, static_cast<int>(0.005 * e));
        Line(dc, bx + length, static_cast<int>(0.035 * e), bx + length, static_cast<int>(0.005 * e));
        Line(dc, bx, static_cast<int>(0.02 * e), bx + length, static_cast<int>(0.02 * e));
        dc.SelectObject(&axisFont);
        dc.TextOut(static_cast<int>(0.26 * d) + length, static_cast<int>(0.04 * e), v.scaleBarText);
    }

    // Tails and limit lines need a finite scale: with both limits 0 there is none.
    const bool tails = tailMode && v.showTails && v.tailScale > 0;
    // One pen per state, made once: a scan has many thousands of points.
    CPen statePens[6];
    // The pens are indexed by state, 1 to 5; slot 0 stays unused.
    for (int state = kStateHighest; state <= kStateInProfile; ++state)
        statePens[state].CreatePen(PS_SOLID, v.penWidth, StateColour(v.colours, state));
    for (int i = 0; i < count; ++i) {
        const PlotPoint& p = data.points[static_cast<std::size_t>(i)];
        // PickPoints rounds in the same way, so a click is tested against the position where the
        // mark was drawn.
        const int X = RoundHalfAway(p.x * v.zoom), Y = RoundHalfAway(p.y * v.zoom);
        // Keeps the index inside statePens when a point carries a state outside the enum.
        const int state = p.state >= kStateHighest && p.state <= kStateInProfile ? p.state : kStateInProfile;
        dc.SelectObject(&statePens[state]);
        StateMark(dc, p.state, X, Y, v.symbolSize, p.deviation);
        if (tails) {
            // With a tail scale of 120000 at zoom 1, a deviation of 0.0005 inches gives a tail of
            // about 60 units; a negative one runs the other way.
            const int E = static_cast<int>(p.deviation * v.zoom * v.tailScale);
            if (data.verticalDeviation) {
                int end = Y + E;
                // Tails stop at 90% of the half height from the middle: with half = 150 they end
                // between 15 and 285. A tail that is cut gets an arrowhead to show that it goes
                // on.
                const int lim = RoundHalfAway(0.9 * half);
                if (end > half + lim) {
                    end = half + lim;
                    Head(dc, {X - 4, end - 6}, {X, end}, {X + 4, end - 6});
                } else if (end < half - lim) {
                    end = half - lim;
                    Head(dc, {X - 4, end + 6}, {X, end}, {X + 4, end + 6});
                }
                Line(dc, X, Y, X, end);
            } else {
                int end = X + E;
                // Sideways tails are cut at 10% and 90% of the width, again with an arrowhead.
                if (end > 0.9 * d) {
                    end = static_cast<int>(0.9 * d);
                    Head(dc, {end - 6, Y - 4}, {end, Y}, {end - 6, Y + 4});
                } else if (end < 0.1 * d) {
                    end = static_cast<int>(0.1 * d);
                    Head(dc, {end + 6, Y - 4}, {end, Y}, {end + 6, Y + 4});
                }
                Line(dc, X, Y, end, Y);
            }
        }
        dc.SelectObject(&black);
        if (v.showOrder) {
            dc.SelectObject(&orderFont);
            dc.SetTextColor(kBlack);
            dc.TextOut(X + 2, Y, Format("%d", p.order));
        }
    }

    CPen dashed(PS_DASH, v.penWidth, kGreyDash);
    // The nominal line marks the middle and needs no scale, so it appears even when tails are
    // switched off or both limits are 0.
    if (tailMode && v.nominalSet) {
        dc.SelectObject(&dashed);
        if (data.verticalDeviation) {
            Line(dc, static_cast<int>(0.075 * d), e / 2, static_cast<int>(0.925 * d), e / 2);
            dc.SelectObject(&textFont);
            dc.TextOut(static_cast<int>(0.86 * d), e / 2 + 15, v.nominalText);
        } else {
            Line(dc, d / 2, static_cast<int>(0.075 * e), d / 2, static_cast<int>(0.925 * e));
            dc.SelectObject(&verticalFont);
            dc.TextOut(d / 2, static_cast<int>(0.8 * e), v.nominalText);
        }
    }
    if (tails) {
        dc.SelectObject(&dashed);
        // The same factor as for the tails, so limit lines and tails grow together with the zoom.
        const double s = v.zoom * v.tailScale;
        if (data.verticalDeviation) {
            // Measured from the middle: with e = 300, a limit of 0.001 and a factor of 60000 the
            // line lies at about 210. A line at or beyond 90% of the height is left out together
            // with its text, not moved to the edge.
            const int A = static_cast<int>(e / 2 + v.upperLimit * s);
            dc.SelectObject(&textFont);
            if (A < 0.9 * e) {
                Line(dc, static_cast<int>(0.075 * d), A, static_cast<int>(0.925 * d), A);
                dc.TextOut(static_cast<int>(0.86 * d), A + 15, v.upperText);
            }
            const int B = static_cast<int>(e / 2 + v.lowerLimit * s);
            if (B > 0.1 * e) {
                Line(dc, static_cast<int>(0.075 * d), B, static_cast<int>(0.925 * d), B);
                dc.TextOut(static_cast<int>(0.86 * d), B, v.lowerText);
            }
        } else {
            const int A = static_cast<int>(d / 2 + v.upperLimit * s);
            dc.SelectObject(&verticalFont);
            if (A < 0.9 * d) {
                Line(dc, A, static_cast<int>(0.075 * e), A, static_cast<int>(0.925 * e));
                dc.TextOut(A, static_cast<int>(0.8 * e), v.upperText);
            }
            const int B = static_cast<int>(d / 2 + v.lowerLimit * s);
            if (B > 0.1 * d) {
                Line(dc, B, static_cast<int>(0.075 * e), B, static_cast<int>(0.925 * e));
                dc.TextOut(B - 15, static_cast<int>(0.8 * e), v.lowerText);
            }
        }
    }
    dc.SelectObject(&black);
    dc.SetTextColor(kBlack);
    // The date appears once when two views share a page.
    if (!v.secondView)
        dc.TextOut(static_cast<int>(0.26 * d) + 200, static_cast<int>(0.04 * e), v.dateText);
    dc.SelectObject(&axisFont);
    dc.TextOut(static_cast<int>(0.15 * d) + 2, static_cast<int>(0.04 * e), data.hLabel);
    // The vertical label reads down the plot with the tops of its letters to the right: at
    // x = 0 it lay left of the plot and was cut away. It stands right of the plot's edge and
    // ends just above the vertical arrow's tip.
    dc.SelectObject(&verticalFont);
    // The extent is measured as if the text were horizontal, so cx is its length down the plot and
    // cy the height of its letters.
    const CSize vertical = dc.GetTextExtent(data.vLabel);
    dc.TextOut(std::abs(vertical.cy), static_cast<int>(0.15 * d) + 4 + std::abs(vertical.cx), data.vLabel);

    // The title, centred at the top of the plot.
    dc.SelectObject(&titleFont);
    dc.SetTextColor(RGB(0, 0, 192));
    const std::string title = ProfileTitle(v);
    const CSize size = dc.GetTextExtent(title);
    const int left = RoundHalfAway((d - size.cx) / 2.0);
    // The top edge is e and the bottom is smaller, as y grows upwards. The box is exactly as wide
    // as the text, so centring rests on left.
    CRect box(left, e, left + size.cx, e - std::abs(size.cy));
    dc.DrawText(title, &box, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.SetTextColor(kBlack);

    DrawPointInfo(dc, v, v.printMode ? d : std::max(d, 1), v.printMode ? e : std::max(e, 1));
    // The pens and fonts above are locals and must be out of the device context before they are
    // destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// Draws the six marks with their texts, centred in an area a wide and b high. The deviations of -1
// and 1 serve only to make StateMark choose the minus or the plus for the two in-profile entries.
void DrawProfileLegend(CDC& dc, const ProfilePlotView& v, int a, int b)
{
    struct Entry { const char* text; COLORREF colour; int state; double deviation; };
    const Entry entries[] = {
        {"Highest Point", v.colours.highest, kStateHighest, 0},
        {"Lowest Point", v.colours.lowest, kStateLowest, 0},
        {"In Profile - Low", v.colours.inProfile, kStateInProfile, -1},
        {"In Profile - High", v.colours.inProfile, kStateInProfile, 1},
        {"Exceeds Profile - High", v.colours.exceedsHigh, kStateExceedsHigh, 0},
        {"Exceeds Profile - Low", v.colours.exceedsLow, kStateExceedsLow, 0},
    };
    CFont textFont;
    MakeFont(textFont, 16, FW_NORMAL, false);
    CFont* oldFont = dc.SelectObject(&textFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    // The texts are measured first, since the widest one and the total height decide where
    // everything goes.
    int width = 0, height = 0, lineHeight = 0;
    for (const Entry& e : entries) {
        const CSize s = dc.GetTextExtent(e.text);
        width = std::max(width, static_cast<int>(s.cx));
        lineHeight = std::abs(static_cast<int>(s.cy));
        height += lineHeight + 1;
    }
    const int gap = RoundHalfAway(0.1 * a);
    int symbol = RoundHalfAway(0.3 * a);
    // The mark column gives way to the text: with a = 200 and a text width of 130 the gap is 20,
    // so the column shrinks from 60 to 50.
    symbol = std::min(symbol, a - gap - width);
    const int total = symbol + gap + width;
    // Content that does not fit starts at the edge instead of at a negative offset.
    const int dx = total < a ? RoundHalfAway((a - total) / 2.0) : 0;
    const int dy = height < b ? RoundHalfAway((b - height) / 2.0) : 0;
    int mark = lineHeight / 3;
    if (v.laserTip)
        mark /= 10;
    int top = b - dy;
    for (const Entry& e : entries) {
        // TextOut takes the top of the line, so the mark is lowered by half a line to sit level
        // with the text.
        const int middle = top - lineHeight / 2;
        CPen pen(PS_SOLID, v.penWidth, e.colour);
        CPen* old = dc.SelectObject(&pen);
        StateMark(dc, e.state, dx + symbol / 2, middle, mark, e.deviation);
        // The entry's pen ends with this pass of the loop and has to be deselected first.
        dc.SelectObject(old);
        dc.TextOut(dx + symbol + gap, top, e.text);
        top -= lineHeight + 1;
    }
    dc.SelectObject(oldFont);
}

// Writes the rows downwards from y = 0 into negative y: the small label at the left margin, the
// value below it at the right, then a rule across the full width in whatever pen the caller has
// selected.
void DrawProfileTable(CDC& dc, const std::vector<ProfileTableRow>& rows, int a)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const int m = RoundHalfAway(0.05 * a);
    CFont small;
    MakeFont(small, 12, FW_NORMAL, false);
    CFont text;
    MakeFont(text, 16, FW_NORMAL, false);
    CFont* oldFont = dc.SelectObject(&small);
    int y = 0;
    for (const ProfileTableRow& row : rows) {
        dc.SelectObject(&small);
        dc.TextOut(m, y, row.label);
        // An empty text is measured as a space, so its row keeps the normal height.
        y -= std::abs(static_cast<int>(dc.GetTextExtent(row.label.empty() ? " " : row.label).cy));
        dc.SelectObject(&text);
        CRect box(m, y, a - m, y - 16);
        dc.DrawText(row.value, &box, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
        y -= std::abs(static_cast<int>(dc.GetTextExtent(row.value.empty() ? " " : row.value).cy)) + 4;
        Line(dc, 0, y, a, y);
    }
    dc.SelectObject(oldFont);
}

// Takes off a border of 4 pixels and turns y upwards, at 100 units per inch. At 96 dpi and a
// height of 300, pixel (100, 50) gives 100 and 256. Without a valid dpi one pixel counts as one
// unit.
CPoint PlotPositionOfPixel(CPoint pixel, int areaHeight, int dpi)
{
    const double unitsPerPixel = dpi > 0 ? 100.0 / dpi : 1.0;
    return {RoundHalfAway((pixel.x - 4) * unitsPerPixel), RoundHalfAway((areaHeight - 4 - pixel.y) * unitsPerPixel)};
}

// Returns one flag per point, in the order of data.points. When several points are hit,
// selectedNumber is the last of them and becomes the anchor of the point box; -1 and a count of 0
// mean no hit.
std::vector<unsigned char> PickPoints(const ProfileData& data, double zoom, CPoint at, int symbolSize,
                                      int& selectedNumber, int& selectedCount)
{
    selectedNumber = -1;
    selectedCount = 0;
    std::vector<unsigned char> selected(data.points.size(), 0);
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const PlotPoint& p = data.points[i];
        // The target is a square around the mark, edges included: with a symbolSize of 4 a click 4
        // units away still hits.
        if (std::abs(RoundHalfAway(p.x * zoom) - at.x) <= symbolSize &&
            std::abs(RoundHalfAway(p.y * zoom) - at.y) <= symbolSize) {
            selectedNumber = p.order;
            ++selectedCount;
            selected[i] = 1;
        }
    }
    return selected;
}
