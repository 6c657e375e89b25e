/*
 * Tests the chart control at three levels: the state that the setters build up, the drawing
 * operations PaintChart derives from that state, and the pixels that reach a bitmap. Most tests
 * fill a CChart, hand chart.State() to the painter with a rectangle, and look for the result at
 * the places that ChartPlotArea or ChartPointPositions give for the same rectangle; a different
 * rectangle would make those places meaningless. A recording device context yields texts and
 * shapes with their boxes, while a memory bitmap shows what overlaps once everything is painted.
 * The last test runs the whole path, from measurements through DrawChart to pictures in the size
 * of a printed page.
 */
#include "varnoq/chart.h"

#include "platform/ui/dc.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/scripted_driver.h"
#include "platform/text.h"
#include "statsout/varnoq_object.h"
#include "varnoq/chart_page.h"
#include "varnoq/chart_painter.h"
#include "varnoq/chart_view.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
// Five points with the control lines at 9.85 and 10.35 inside the tolerance 9.5 to 10.5. Only
// point 3, at 10.4, lies beyond a control line, and it is still within tolerance. The fixed axis
// 9.4 to 10.6 holds all the lines.
void FillSample(CChart& chart)
{
    chart.Title("X-Bar Chart");
    chart.Precision(3);
    const double values[] = {10.0, 10.2, 9.9, 10.4, 10.1};
    for (int i = 0; i < 5; ++i)
        chart.AddPoint(i, i == 3 ? 1 : 0, values[i]);
    chart.SetCenterLine(10.1, 1);
    chart.SetUpperControlLimit(10.35, 1);
    chart.SetLowerControlLimit(9.85, 1);
    chart.SetUpperSpecLimit(10.5, 1);
    chart.SetLowerSpecLimit(9.5, 1);
    chart.SetAxisMinimum(9.4, 1);
    chart.SetAxisMaximum(10.6, 1);
}

int CountColour(CBitmap& bitmap, int width, int height, bool (*match)(COLORREF))
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (match(bitmap.GetPixel(x, y)))
                ++n;
    return n;
}
// Bounds instead of one exact value, so that slightly different reds all count, including the 210,
// 0, 0 of the marked points.
bool IsRed(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 60 && GetBValue(c) < 60; }
} // namespace

TEST(CChartTest, PointsBeyondTheShownLines)
{
    struct Case {
        const char* name;
        double value;
        // Chooses the pair of lines to judge by: 1 takes the control lines, 0 the tolerance lines.
        // The value 10.4 is therefore beyond for kind 1 and inside for kind 0.
        long kind;
        bool hideLines;
        bool beyond;
    };
    const Case cases[] = {
        {"inside the control lines", 10.2, 1, false, false},
        {"above the upper control line", 10.36, 1, false, true},
        {"below the lower control line", 9.8, 1, false, true},
        {"on the control line is inside", 10.35, 1, false, false},
        {"beyond the control lines but inside the tolerance", 10.4, 0, false, false},
        {"beyond the upper tolerance line", 10.51, 0, false, true},
        {"hidden lines judge nothing", 11.0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        chart.SetCenterLine(10.1, 1);
        chart.SetUpperControlLimit(10.35, !c.hideLines);
        chart.SetLowerControlLimit(9.85, !c.hideLines);
        chart.SetUpperSpecLimit(10.5, !c.hideLines);
        chart.SetLowerSpecLimit(9.5, !c.hideLines);
        // This first point lies on the centre line, inside both pairs of limits, so the outcome
        // rests on the second point alone.
        chart.AddPoint(0, 0, 10.1);
        chart.AddPoint(1, 0, c.value);
        EXPECT_EQ(chart.HasPointsBeyond(c.kind) != FALSE, c.beyond);
    }
}

TEST(CChartTest, ResetStepsClearPointsZonesAndHighlight)
{
    CChart chart;
    FillSample(chart);
    // The second argument names the zone by sign and number: 2 lands in zones[0] and -2 in
    // zones[3], as the checks below show.
    chart.SetZoneLine(10.3, 2, 1);
    chart.SetZoneLine(9.9, -2, 1);
    chart.HighlightPoint(2, 2);
    EXPECT_TRUE(chart.State().zones[0].shown);
    EXPECT_TRUE(chart.State().zones[3].shown);
    EXPECT_EQ(chart.State().highlighted, 2);
    // This call and ClearPoints together return the chart to an empty state before it is filled
    // again. Without them, old zone lines or a highlight index that no longer has a point would
    // carry over.
    chart.SetZoneLine(0, -3, 0);
    chart.ClearPoints();
    for (const ChartLine& zone : chart.State().zones)
        EXPECT_FALSE(zone.shown);
    EXPECT_TRUE(chart.State().points.empty());
    EXPECT_EQ(chart.State().highlighted, -1);
    EXPECT_FALSE(chart.HasPointsBeyond(1));
}

TEST(CChartTest, LabelGivenBeforeItsPointStaysWithIt)
{
    CChart chart;
    // The label is tied to the point's index 4, not to its place in the list, and is kept until a
    // point with that index is added. That point ends up at place 1, while the one before it keeps
    // an empty label.
    chart.SetPointLabel(4, "Burr");
    chart.AddPoint(3, 0, 1.0);
    chart.AddPoint(4, 1, 2.0);
    ASSERT_EQ(chart.State().points.size(), 2u);
    EXPECT_EQ(chart.State().points[0].label, "");
    EXPECT_EQ(chart.State().points[1].label, "Burr");
}

TEST(CChartTest, PrintChartDrawsIntoTheGivenRectangleOnly)
{
    CChart chart;
    FillSample(chart);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(400, 300));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Green is a colour the chart is not expected to use, so a pixel that is still green was not
    // painted on.
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(0, 255, 0));
    const CRect target(50, 40, 350, 260);
    chart.PrintChart(&dc, &target);
    // The bitmap is taken out of the device context once drawing is finished, and its pixels are
    // read from the bitmap itself.
    dc.SelectObject(old);
    // Outside the rectangle the green stays; inside, the red control lines are drawn.
    EXPECT_EQ(bitmap.GetPixel(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(bitmap.GetPixel(390, 290), RGB(0, 255, 0));
    // Just inside the corner the chart has laid its own white background over the green.
    EXPECT_EQ(bitmap.GetPixel(target.left + 2, target.top + 2), RGB(255, 255, 255));
    // Two control lines across a rectangle 300 pixels wide give far more than 100 red pixels, so
    // the bound leaves room for gaps and labels.
    EXPECT_GT(CountColour(bitmap, 400, 300, IsRed), 100);
}

TEST(CChartTest, ClickOnAPointReportsItsIndex)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "chart", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420), nullptr, 0));
    // Declared after the frame, so the child window is destroyed before its parent.
    CChart chart;
    ASSERT_TRUE(chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 380), &frame, 1000));
    frame.ShowWindow(SW_SHOWNORMAL);
    FillSample(chart);
    std::vector<int> clicked;
    // The handler gets the index of the point that was hit and stores it; a click that hits
    // nothing must leave the list unchanged.
    chart.SetPointClickedHandler([&](int index) {
        clicked.push_back(index);
        return true;
    });
    CRect client;
    chart.GetClientRect(&client);
    // The positions are computed from the client area the control itself paints in, so they are
    // also the places where it looks for a hit.
    const std::vector<CPoint> at = ChartPointPositions(chart.State(), client);
    ASSERT_EQ(at.size(), 5u);
    CScriptedDriver::ClickAt(chart, at[3]);
    // One pixel to the side and two down still has to count as a hit on point 1.
    CScriptedDriver::ClickAt(chart, CPoint(at[1].x + 1, at[1].y + 2));
    CScriptedDriver::ClickAt(chart, CPoint(client.left + 2, client.top + 2)); // no point there
    EXPECT_EQ(clicked, (std::vector<int>{3, 1}));
    EXPECT_TRUE(chart.SaveImage(testsupport::OutputDir() + "/varnoq_chart_control.png"));
}

namespace {
// The texts drawn below the plotting area: the point numbers along the bottom.
std::vector<DrawOp> BottomLabels(const ChartState& state, const CRect& area)
{
    CRecordingDC dc;
    PaintChart(dc, area, state);
    // Text whose box starts at or under the plot's bottom edge counts as a point number; the value
    // labels beside the plot begin higher up.
    const CRect plot = ChartPlotArea(area);
    std::vector<DrawOp> labels;
    for (const DrawOp& op : dc.Ops())
        if (op.kind == DrawOp::Kind::Text && op.rect.top >= plot.bottom)
            labels.push_back(op);
    return labels;
}
} // namespace

TEST(CChartTest, PointNumbersStayReadableAndPositiveOnLongCharts)
{
    struct Case {
        const char* name;
        // The index of the first point, so the numbering can begin at 0 or at 1.
        int points, first;
    };
    const Case cases[] = {
        {"650 points", 650, 1},
        {"1,000 points", 1000, 1},
        {"12,000 raw data positions", 12000, 0},
        {"200,000 points, beyond 16-bit numbers", 200000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        for (int i = 0; i < c.points; ++i)
            chart.AddPoint(c.first + i, 0, std::sin(i * 0.1));
        // The index has to survive storage in full. Squeezed into 16 signed bits, 40,000 would
        // become -25,536, which is also why the labels are checked for a leading minus sign.
        ASSERT_EQ(chart.State().points.back().index, c.first + c.points - 1);
        const std::vector<DrawOp> labels = BottomLabels(chart.State(), CRect(0, 0, 900, 400));
        // Without a minimum number of labels, an axis with no numbers at all would pass the checks
        // on spacing.
        ASSERT_GE(labels.size(), 3u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_NE(labels[i].text.front(), '-') << labels[i].text;
            if (i > 0) {
                // Relies on the labels being recorded from left to right. The comparison is
                // strict, so neighbouring numbers may not even touch.
                EXPECT_LT(labels[i - 1].rect.right, labels[i].rect.left)
                    << labels[i - 1].text << " runs into " << labels[i].text;
            }
        }
    }
}

TEST(CChartTest, PointsBeyondTheControlLinesAreMarked)
{
    CChart chart;
    FillSample(chart); // control lines 9.85 and 10.35; point 3 (10.4) lies above
    CRecordingDC dc;
    const CRect area(0, 0, 600, 400);
    PaintChart(dc, area, chart.State());
    // Uses the same area as the painting, so the centre of each marker can be compared exactly
    // with the position of its point.
    const std::vector<CPoint> at = ChartPointPositions(chart.State(), area);
    std::vector<int> marked;
    for (const DrawOp& op : dc.Ops())
        if (op.kind == DrawOp::Kind::Ellipse && op.fill == RGB(210, 0, 0))
            for (int i = 0; i < 5; ++i)
                if (op.rect.CenterPoint() == at[i])
                    marked.push_back(i);
    // Exactly one entry also means that the marker is drawn only once.
    EXPECT_EQ(marked, (std::vector<int>{3}));
}

TEST(CChartTest, HistogramCountAxisReadsWholeCounts)
{
    ChartState histogram;
    histogram.histogramMode = true;
    ChartState plain;
    struct Case {
        const char* name;
        // Points at the states declared above, which outlive the cases.
        const ChartState* state;
        double low, high;
        bool whole;
    };
    const Case cases[] = {
        {"largest count 9 times 1.1", &histogram, 0, 9.9, true},
        {"largest count 98 times 1.1", &histogram, 0, 107.8, true},
        {"a single count", &histogram, 0, 1.1, true},
        {"values keep their fractions", &plain, 9.5, 10.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upper end of a histogram's axis lies a tenth above the largest count and is rarely
        // whole, so the ticks cannot simply divide the span evenly. For 0 to 1.1 only 0 and 1 are
        // left, which still meets the minimum of two.
        const std::vector<double> ticks = ChartValueTicks(*c.state, c.low, c.high);
        ASSERT_GE(ticks.size(), 2u);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], c.low);
            EXPECT_LE(ticks[i], c.high);
            if (i > 0) {
                EXPECT_GT(ticks[i], ticks[i - 1]);
            }
        }
        // True only if every tick is whole. For the plain chart a single fractional tick is enough
        // to give the expected false.
        bool whole = true;
        for (double t : ticks)
            whole = whole && t == std::floor(t);
        EXPECT_EQ(whole, c.whole);
    }
}

TEST(CChartTest, ValueAxisLabelsTellTheirTicksApart)
{
    // Ten runs of a bore within a few ten-thousandths: at the display's four decimals the
    // six ticks read 1.0000, 1.0000, 1.0001, 1.0001, 1.0002, 1.0002.
    ChartState fine;
    fine.precision = 4;
    ChartState histogram;
    histogram.histogramMode = true;
    struct Case {
        const char* name;
        const ChartState* state;
        double low, high;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"a span of 0.0002 at four decimals", &fine, 1.0, 1.0002,
         {"1.00000", "1.00004", "1.00008", "1.00012", "1.00016", "1.00020"}},
        {"a span the display's decimals tell apart", &fine, 9.5, 10.5,
         {"9.5000", "9.7000", "9.9000", "10.1000", "10.3000", "10.5000"}},
        {"a flat axis keeps the display's decimals", &fine, 2.0, 2.0,
         {"2.0000", "2.0000", "2.0000", "2.0000", "2.0000", "2.0000"}},
        {"histogram counts stay whole", &histogram, 0, 9.9, {"0", "2", "4", "6", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decimals are added only while the step needs them. 0.0002 over five steps is 0.00004 and
        // takes five decimals, whereas a step of 0.2 keeps the four that were set. On a flat axis
        // no number of decimals could separate the labels, so the search must not go on there.
        EXPECT_EQ(ChartValueTickLabels(*c.state, c.low, c.high), c.labels);
    }
}

// The level lines' labels are written inside the plot's frame and clear of one another, on
// the window's chart and on the low range chart under it, when a limit lies at the frame
// and when limits lie close together.
TEST(CChartTest, LimitLabelsStayInsideTheFrameAndApart)
{
    struct Case {
        const char* name;
        double centre, upperControl, lowerControl, upperSpec, lowerSpec, nominal;
        double low, high; // the axis ends; equal: from the values
        // The range chart's area starts at y = 400, which shows whether labels are placed relative
        // to the area and not to the top of the window.
        CRect area;
    };
    const Case cases[] = {
        {"upper control limit at the top", 2.7, 2.7509, 2.6491, 2.8, 2.6, 2.7, 0, 0, CRect(0, 0, 600, 400)},
        {"control and tolerance limits close", 2.75, 2.7509, 2.7491, 2.751, 2.749, 2.75, 0, 0, CRect(0, 0, 600, 400)},
        {"every line at one value", 2.75, 2.75, 2.75, 2.75, 2.75, 2.75, 2.7, 2.8, CRect(0, 0, 600, 400)},
        {"range chart, low and wide", 0.0012, 0.0029, 0.0, 0.0031, 0.0, 0.001, 0, 0, CRect(0, 400, 900, 560)},
        {"limits at both ends of a fixed axis", 10.0, 10.5, 9.5, 10.5, 9.5, 10.0, 9.5, 10.5, CRect(0, 0, 600, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        chart.Precision(4);
        // The values step through minus half, zero and plus half of the distance from the centre
        // to the upper control limit. They stay within the control limits, so where the axis is
        // not fixed the lines decide how far it reaches. When all lines coincide, the points are
        // all equal too.
        for (int i = 0; i < 8; ++i)
            chart.AddPoint(i, 0, c.centre + (i % 3 - 1) * (c.upperControl - c.centre) * 0.5);
        chart.SetCenterLine(c.centre, 1);
        chart.SetUpperControlLimit(c.upperControl, 1);
        chart.SetLowerControlLimit(c.lowerControl, 1);
        chart.SetUpperSpecLimit(c.upperSpec, 1);
        chart.SetLowerSpecLimit(c.lowerSpec, 1);
        chart.SetNominalLine(c.nominal, 1);
        // Cases with both ends 0 skip this and leave the axis to be worked out from the values and
        // lines.
        if (c.high > c.low) {
            chart.SetAxisMinimum(c.low, 1);
            chart.SetAxisMaximum(c.high, 1);
        }
        CRecordingDC dc;
        PaintChart(dc, c.area, chart.State());
        const CRect plot = ChartPlotArea(c.area);
        std::vector<DrawOp> labels;
        for (const DrawOp& op : dc.Ops())
            if (op.kind == DrawOp::Kind::Text)
                for (const char* name : {"NOM ", "USL ", "LSL ", "CL ", "UCL ", "LCL "})
                    if (op.text.rfind(name, 0) == 0)
                        labels.push_back(op);
        // All six labels have to be drawn even when their lines coincide; leaving one out is not
        // an accepted way to avoid an overlap.
        ASSERT_EQ(labels.size(), 6u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const CRect& box = labels[i].rect;
            EXPECT_GT(box.top, plot.top) << labels[i].text << " meets the frame's top";
            EXPECT_LT(box.bottom, plot.bottom) << labels[i].text << " meets the frame's bottom";
            EXPECT_GT(box.left, plot.left) << labels[i].text;
            EXPECT_LT(box.right, plot.right) << labels[i].text;
            // Comparing with earlier labels only covers each pair once.
            for (std::size_t j = 0; j < i; ++j) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(box, labels[j].rect))
                    << labels[i].text << " overlaps " << labels[j].text;
            }
        }
    }
}

namespace {
// Matches the two bar colours exactly, so that bars are not taken for level lines and can be
// looked for under a label.
bool IsBarPixel(COLORREF c)
{
    return c == RGB(120, 160, 230) || c == RGB(0, 0, 160);
}

// A row across the whole box, or a column down it, all of one colour that is not the
// background: a line runs through the label. Glyphs never fill a whole row or column.
std::string LineThrough(const CBitmap& bitmap, const CRect& box)
{
    // A row or column that begins in white cannot be a line across the box, so it is dropped after
    // one pixel. The result names the row or column for the failure message and is empty when
    // nothing was found.
    const COLORREF white = RGB(255, 255, 255);
    for (int y = box.top; y < box.bottom; ++y) {
        const COLORREF first = bitmap.GetPixel(box.left, y);
        bool same = first != white;
        for (int x = box.left; same && x < box.right; ++x)
            same = bitmap.GetPixel(x, y) == first;
        if (same)
            return Format("row %d", y);
    }
    for (int x = box.left; x < box.right; ++x) {
        const COLORREF first = bitmap.GetPixel(x, box.top);
        bool same = first != white;
        for (int y = box.top; same && y < box.bottom; ++y)
            same = bitmap.GetPixel(x, y) == first;
        if (same)
            return Format("column %d", x);
    }
    return {};
}

// The rows of the named level lines (or the columns of the upright ones): where the plot's
// two opposite edges, just inside the frame, show one line colour. Labels never reach the edges.
std::vector<int> LinesAcross(const CBitmap& bitmap, const CRect& plot, bool upright)
{
    // Holds pixel positions and not lines: a line two pixels thick adds two entries.
    std::vector<int> found;
    // Starts two pixels inside the frame, so that the frame is not reported as a line.
    const int from = upright ? plot.left + 2 : plot.top + 2, to = upright ? plot.right - 2 : plot.bottom - 2;
    // A dashed line may have a gap at the very edge: a few pixels along it are looked at.
    constexpr int kAlong = 4; // the longest gap of a dashed thin pen is 2; labels keep 5 away
    for (int at = from; at < to; ++at) {
        bool line = false;
        for (int i = 1; i <= kAlong && !line; ++i) {
            // White, black and the bar colours are passed over as well, since background, text or
            // a bar at the edge is no level line.
            const COLORREF a = upright ? bitmap.GetPixel(at, plot.top + i) : bitmap.GetPixel(plot.left + i, at);
            // The dotted zone lines are only guides: a label's box may cut them.
            if (a == RGB(255, 255, 255) || a == RGB(0, 0, 0) || a == RGB(170, 170, 170) || IsBarPixel(a))
                continue;
            // Mirrors the near edge, as the right and bottom bounds are exclusive. With a plot
            // from 0 to 100 the near side looks at 1 to 4 and the far side at 98 down to 95. The
            // colours must be equal, so two unrelated marks at the ends do not make a line.
            for (int j = 2; j <= kAlong + 1 && !line; ++j)
                line = (upright ? bitmap.GetPixel(at, plot.bottom - j) : bitmap.GetPixel(plot.right - j, at)) == a;
        }
        if (line)
            found.push_back(at);
    }
    return found;
}
} // namespace

// The printed pages' pictures, at 200 dots an inch and in the page's proportions: every
// line's name lies inside the plot, clear of every line, of the bars and of the others.
TEST(CChartTest, PrintedLimitLabelsStayClearOfLinesAndBars)
{
    constexpr int k = 2; // device units a hundredth of an inch
    // The page size is in hundredths of an inch, so 850 by 1100 is 8.5 by 11 inches, and two
    // device units for each give the 200 dots an inch.
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    const int top = p.chartTop, bottom = p.chartBottom;
    // Two thirds of the way down the chart area: the upper chart gets about twice the height of
    // the lower one.
    const int yH = top + 2 * ((bottom - top) / 3);
    const int width = (p.chartRight - p.chartLeft) * k;
    const int upperHeight = std::abs(yH - p.G - top) * k;
    const int lowerHeight = std::abs(bottom - (yH + p.G)) * k;
    // 60 values of a bore around 10.000 with a tolerance of 0.05, in subgroups of 5,
    // from a fixed seed.
    std::vector<double> values;
    unsigned seed = 11;
    for (int i = 0; i < 60; ++i) {
        double sum = 0;
        for (int j = 0; j < 6; ++j) {
            // Unsigned arithmetic wraps around by definition, so the sequence, and with it the
            // pictures, is the same on every run and platform where unsigned has 32 bits.
            seed = seed * 1103515245u + 12345u;
            // Takes 15 bits and scales them to 0 to 1. Six such numbers average 3 in sum and
            // cluster around it, so after the shift and the factor 0.008 the values lie within
            // 0.024 of 10.0, inside the tolerance of 0.05.
            sum += static_cast<double>((seed >> 16) & 0x7fff) / 32767.0;
        }
        values.push_back(10.0 + (sum - 3.0) * 0.008);
    }
    struct Case {
        const char* name;
        UINT chart;
        int height;
        // The least number of named lines the page should show; it guards against a picture
        // without labels passing.
        std::size_t labels;
    };
    const Case cases[] = {
        {"X-bar chart of the X-bar and range page", chart_id::kXBar, upperHeight, 4},
        {"range chart under it", chart_id::kRange, lowerHeight, 2},
        {"histogram page", chart_id::kHistogram, upperHeight, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = std::make_unique<CVarnoqObject>();
        header->m_name = "BORE 1";
        header->m_nominal = 10.0;
        header->m_plusTol = 0.05;
        // The lower tolerance carries its sign, so the limits are 9.95 and 10.05.
        header->m_minusTol = -0.05;
        header->m_subgroupSize = 5;
        header->m_lookback = 0;
        // The index also serves as the minute of the time stamp, which works because 60 values run
        // from 0 to 59.
        for (std::size_t i = 0; i < values.size(); ++i)
            header->AddMeasurement(values[i], "", 0, COleDateTime(2026, 3, 1, 8, static_cast<int>(i), 0), "", "", "",
                                   "", "", static_cast<int>(i));
        CChart chart;
        ChartSettings settings;
        settings.histogramCells = 9;
        (void)DrawChart(c.chart, *header, chart, settings);
        const CRect area(0, 0, width, c.height);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(area.Width(), area.Height()));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        chart.SetHeavyLines(0);
        PaintChart(dc, area, chart.State());
        // Asked for with the same device context, area and state as the painting, so the boxes are
        // those of the labels in the picture. This has to happen before the bitmap is taken out of
        // the context.
        const std::vector<ChartLimitLabel> labels = ChartLimitLabels(dc, area, chart.State());
        dc.SelectObject(old);
        std::string names;
        for (const ChartLimitLabel& label : labels)
            names += label.text + "; ";
        ASSERT_GE(labels.size(), c.labels) << names;
        const CRect plot = ChartPlotArea(area);
        // The histogram has its values along the bottom, so its level lines stand upright and are
        // looked for as columns instead of rows.
        const bool histogram = c.chart == chart_id::kHistogram;
        const std::vector<int> lines = LinesAcross(bitmap, plot, histogram);
        ASSERT_GE(lines.size(), c.labels) << "every named line is found on the picture";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const CRect& box = labels[i].box;
            SCOPED_TRACE(labels[i].text);
            EXPECT_GT(box.top, plot.top);
            EXPECT_LT(box.bottom, plot.bottom);
            EXPECT_GT(box.left, plot.left);
            EXPECT_LT(box.right, plot.right);
            EXPECT_EQ(LineThrough(bitmap, box), "") << "a line runs through it";
            for (const int at : lines) {
                // The lines were located at the edges of the plot, so one that is hidden behind a
                // label's own background is caught here, which the pixel check above cannot see.
                EXPECT_FALSE(histogram ? at >= box.left && at < box.right : at >= box.top && at < box.bottom)
                    << "a line at " << at << " runs under it";
            }
            if (histogram) {
                // A bar reaching into the box from below shows just under it.
                int underBar = 0;
                // The bottom of the box is exclusive, so this is the first row of pixels beneath
                // it. Bars rise from the bottom of the plot, so one that reaches into the box must
                // cross this row.
                for (int x = box.left; x < box.right; ++x)
                    underBar += IsBarPixel(bitmap.GetPixel(x, box.bottom)) ? 1 : 0;
                EXPECT_EQ(underBar, 0) << "a bar lies under it";
            }
            for (std::size_t j = 0; j < i; ++j) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(box, labels[j].box)) << "over " << labels[j].text;
            }
        }
    }
}
