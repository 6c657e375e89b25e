/*
 * Checks the printed pages by arithmetic and by recorded drawing, with no printer involved. The
 * layout and title tests compare returned values directly. The drawing tests scale a Letter page
 * by six device units per hundredth of an inch, draw it into a CRecordingDC and then inspect the
 * recorded operations, so a failure concerns where a text or rule landed and not its pixels. Page
 * measures are negative down the page while device coordinates grow downwards, which is why
 * vertical limits are negated before scaling. The helpers in the unnamed namespace supply the
 * longest message, a filled panel and the overlap check that the last two tests share.
 */
#include "varnoq/chart_page.h"

#include "platform/text.h"
#include "platform/ui/recording_dc.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"
#include "varnoq/control_tests.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ChartPageTest, LetterPageWithHalfInchMargins)
{
    // 8.5 x 11 in with 500 thousandths on every side: the measures worked by hand.
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    EXPECT_EQ(p.x0, 50);
    EXPECT_EQ(p.y0, -50);
    EXPECT_EQ(p.W, 750);
    // 1100 less 50 at the top and 50 at the bottom; yB below is then -50 - 1000 = -1050.
    EXPECT_EQ(p.H, 1000);
    EXPECT_EQ(p.xR, 800);
    EXPECT_EQ(p.yB, -1050);
    EXPECT_EQ(p.xMid, 425);
    EXPECT_EQ(p.YC, -735); // floor(0.7 x -1050)
    // The box takes what the chart area leaves: 1050 - 735 = 315. Its two steps truncate, 315 / 6
    // = 52 and 315 / 16 = 19.
    EXPECT_EQ(p.T3, 315);
    EXPECT_EQ(p.S, 52);
    EXPECT_EQ(p.s, 19);
    EXPECT_EQ(p.G, -37); // floor(0.05 x -735) = floor(-36.75)
    // The inset of 37 moves each edge inwards: 50 + 37 = 87, 800 - 37 = 763, and at the bottom
    // -735 + 37 = -698.
    EXPECT_EQ(p.chartLeft, 87);
    EXPECT_EQ(p.chartTop, -87);
    EXPECT_EQ(p.chartRight, 763);
    EXPECT_EQ(p.chartBottom, -698);
    // 375 is half the page width, 750 / 2. The chart page's columns start a third of that before
    // the end of their half (425 - 125 = 300), those of the X-bar and range page half of it (425 -
    // 187 = 238, truncated).
    EXPECT_EQ(p.colB, 425 - 375 / 3);
    EXPECT_EQ(p.colD, 800 - 375 / 3);
    EXPECT_EQ(p.colB2, 425 - 375 / 2);
    EXPECT_EQ(p.colD2, 800 - 375 / 2);
}

TEST(ChartPageTest, MarginsWiderThanThePageLeaveNoNegativeSize)
{
    // Margins are in thousandths, the page in hundredths: 5000 on both sides takes 1000 from a
    // width of 850, and 6000 takes 1200 from a height of 1100. Both differences are negative and
    // must come out as 0.
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{5000, 6000, 5000, 6000});
    EXPECT_EQ(p.W, 0);
    EXPECT_EQ(p.H, 0);
    EXPECT_EQ(p.xR, p.x0);
    EXPECT_EQ(p.yB, p.y0);
}

TEST(ChartPageTest, TitlesJoinTheChartNameWithoutASpace)
{
    // The chart's own name already ends in "Chart", so the fixed suffix doubles it. The space
    // after \xA9 also ends the hex escape, which would otherwise swallow any hex digits that
    // followed.
    EXPECT_EQ(ChartPageTitle(chart_id::kXBar, "BORE 1"), "Varnoq\xA9 Realtime SPC [X-Bar ChartChart -> BORE 1]");
    EXPECT_EQ(ChartPageTitle(chart_id::kRawData, "0.2500"), "Varnoq\xA9 Realtime SPC [Raw DataChart -> 0.2500]");
    // An id without a chart name leaves only the suffix.
    EXPECT_EQ(ChartPageTitle(0, "BORE 1"), "Varnoq\xA9 Realtime SPC [Chart -> BORE 1]");
    EXPECT_EQ(XBarRangePageTitle("BORE 1"), "Varnoq\xA9 Realtime SPC[ X-Bar and R Chart -> BORE 1]");
}

TEST(ChartPageTest, BoxTextsStayInTheirHalfAndTheRunTestsArePrinted)
{
    // An X-bar page whose values are far wider than their columns.
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    constexpr int k = 6; // 600 dpi: six device units a hundredth of an inch
    ChartPanel panel;
    panel.message = "Failed Test 1 (Out-of-Control) at subgroups 3, 9; Failed Test 4 ( 4 of 5 in 'B' or beyond) at "
                    "subgroup 12";
    for (int i = 0; i < 10; ++i) {
        panel.labels[i] = Format("Label %d", i);
        // For i = 3 this gives "3.000003 / 100003.000001"; row 5 gets a still wider pair.
        panel.values[i] = i == 5 ? "123456.123456 / 123457.123456" : Format("%d.%06d / 1%05d.000001", i, i, i);
    }
    ChartPageTexts texts;
    texts.chartId = chart_id::kXBar;
    texts.title = ChartPageTitle(chart_id::kXBar, "BORE 1");
    texts.featureId = "BORE 1 WITH A LONG NAME THAT DOES NOT FIT INTO ITS COLUMN AT ALL";
    texts.dateRange = "01/02/2026 - 12/31/2026";
    texts.fixtures = "ANY / ANY / ANY";
    CChart chart;
    CRecordingDC dc;
    DrawChartPage(dc, k, p, chart, panel, texts, false);

    // In device units: the box starts at 735 x 6 = 4410, and the halves run from 300 to 2550 and
    // from 2550 to 4800.
    const int boxTop = -p.YC * k, left = p.x0 * k, middle = p.xMid * k, right = p.xR * k;
    int inBox = 0;
    bool messageShown = false;
    for (const DrawOp& op : dc.Ops()) {
        if (op.kind != DrawOp::Kind::Text)
            continue;
        // Equality with the full message means it has to arrive as one uncut text operation; a
        // wrapped or shortened one would leave messageShown false.
        if (op.text == panel.message) {
            messageShown = true;
            EXPECT_LE(op.rect.bottom, boxTop) << "above the statistics box";
            EXPECT_GE(op.rect.left, left);
            EXPECT_LE(op.rect.right, right);
        }
        if (op.rect.top < boxTop)
            continue;
        ++inBox;
        SCOPED_TRACE(op.text);
        // The left edge decides the half, so a text that starts left of the middle and runs across
        // it fails the right-hand check.
        const bool leftHalf = op.rect.left < middle;
        EXPECT_GE(op.rect.left, leftHalf ? left : middle);
        EXPECT_LE(op.rect.right, leftHalf ? middle : right);
    }
    // Guards against an empty pass: without texts in the box the loop above would check nothing.
    EXPECT_GE(inBox, 15);
    EXPECT_TRUE(messageShown);
}

namespace {

// Every test failing at twelve subgroups: the longest message the run tests give.
std::string LongestRunTestMessage()
{
    ControlTestFindings findings;
    // By reference, so that the points land in findings. Each test gets 1, 4, 7 and so on up to
    // 34; twelve are enough for the message to end in "and 4 more", which the page tests search
    // for.
    for (auto& points : findings.points)
        for (int i = 0; i < 12; ++i)
            points.push_back(3 * i + 1);
    return ControlTestMessage(findings, 1);
}

// The words of the texts drawn, in drawing order.
std::string DrawnWords(const std::vector<DrawOp>& ops, int top)
{
    std::string words;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.rect.top >= top)
            words += op.text + " ";
    return words;
}

// No two texts below `top` overlap, none crosses a horizontal rule there, and every one
// stays between the page's left and right edges.
void ExpectTextsApart(const std::vector<DrawOp>& ops, int top, int left, int right)
{
    // These point into ops, which has to stay unchanged while they are in use.
    std::vector<const DrawOp*> texts;
    std::vector<const DrawOp*> rules;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::Text && op.rect.top >= top && !op.text.empty())
            texts.push_back(&op);
        if (op.kind == DrawOp::Kind::Line && op.rect.top == op.rect.bottom && op.rect.top >= top)
            rules.push_back(&op);
    }
    // A fatal assertion here leaves only this helper; the calling test carries on.
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CRect& a = texts[i]->rect;
        SCOPED_TRACE(texts[i]->text);
        // One line each: a box taller than a line of its font would hide where lines land.
        EXPECT_LE(std::abs(a.bottom - a.top), 3 * std::abs(texts[i]->fontHeight) / 2);
        EXPECT_GE(a.left, left);
        EXPECT_LE(a.right, right);
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const CRect& b = texts[j]->rect;
            // Shared edges count as apart: a box ending at 100 and another starting at 100 do not
            // overlap.
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << "overlaps \"" << texts[j]->text << "\"";
        }
        for (const DrawOp* rule : rules) {
            // A rule may have been drawn from right to left, so its ends are put in order before
            // comparing.
            const int x1 = std::min(rule->rect.left, rule->rect.right), x2 = std::max(rule->rect.left, rule->rect.right);
            // Strict comparisons let a rule touch the edge of a text box; only one running through
            // its inside counts.
            const bool crosses = rule->rect.top > a.top && rule->rect.top < a.bottom && x1 < a.right && x2 > a.left;
            EXPECT_FALSE(crosses) << "the rule at " << rule->rect.top;
        }
    }
}

ChartPanel FilledPanel(const std::string& message)
{
    ChartPanel panel;
    panel.message = message;
    for (int i = 0; i < 10; ++i) {
        panel.labels[i] = Format("Label %d", i);
        panel.values[i] = Format("%d.%04d / 1%d.0001", i, i, i);
    }
    return panel;
}

} // namespace

TEST(ChartPageTest, RunTestMessageIsPrintedWholeAboveTheBoxOnEveryChartPage)
{
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    constexpr int k = 6;
    const std::string message = LongestRunTestMessage();
    for (const UINT id : {chart_id::kXBar, chart_id::kRawData, chart_id::kHistogram, chart_id::kRange,
                          chart_id::kMovingAverage, chart_id::kSigma}) {
        SCOPED_TRACE(ChartName(id));
        ChartPanel panel = FilledPanel(message);
        panel.cellCounts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Ten cells need eleven bounds, here from 11.99 to 12.01.
        for (int i = 0; i <= 10; ++i)
            panel.cellBounds.push_back(11.99 + 0.002 * i);
        ChartPageTexts texts;
        texts.chartId = id;
        texts.title = ChartPageTitle(id, "BORE 1");
        texts.featureId = "BORE 1";
        texts.dateRange = "01/02/2026 - 12/31/2026";
        texts.fixtures = "ANY / ANY / ANY";
        // A new recorder for each chart id keeps one page's operations out of the next page's
        // checks.
        CChart chart;
        CRecordingDC dc;
        DrawChartPage(dc, k, p, chart, panel, texts, false);
        // From the chart area's lowest band down: the message, the table's last rows, the box.
        const int top = -p.chartBottom * k - 120 * k;
        // With these measures the checked band starts at 698 x 6 - 720 = 3468, well above the box
        // at 4410.
        ExpectTextsApart(dc.Ops(), top, p.x0 * k, p.xR * k);
        std::string words = DrawnWords(dc.Ops(), top);
        // Compared word by word, since the page may break the message into lines at any space.
        std::istringstream expected(message);
        for (std::string word; expected >> word;)
            EXPECT_NE(words.find(word), std::string::npos) << word;
        // The last words of the message, in order, end it: nothing was cut.
        EXPECT_NE(words.find("and 4 more"), std::string::npos);
        EXPECT_EQ(words.find("..."), std::string::npos);
    }
}

TEST(ChartPageTest, XBarAndRangePagePrintsBothMessagesInsideTheBox)
{
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    constexpr int k = 6;
    const std::string message = LongestRunTestMessage();
    ChartPanel xbar = FilledPanel(message), range = FilledPanel(message);
    xbar.values[7] = "0.001234";
    // The other panel values contain " / ", so this exact text identifies one value in the search
    // further down.
    range.values[2] = "1234";
    ChartPageTexts texts;
    texts.chartId = chart_id::kXBar;
    texts.title = XBarRangePageTitle("BORE 1");
    texts.featureId = "BORE 1";
    texts.dateRange = "01/02/2026 - 12/31/2026";
    texts.fixtures = "ANY / ANY / ANY";
    CChart xbarChart, rangeChart;
    CRecordingDC dc;
    DrawXBarRangePage(dc, k, p, xbarChart, xbar, rangeChart, range, texts, false);
    const int boxTop = -p.YC * k;
    ExpectTextsApart(dc.Ops(), boxTop, p.x0 * k, p.xR * k);
    // Each half holds its message, from its first word to its last.
    int halves = 0;
    for (const bool right : {false, true}) {
        std::string words;
        // A text belongs to the right half when its left edge is at or beyond the middle;
        // collecting each half separately stops one panel's message from standing in for the
        // other's.
        for (const DrawOp& op : dc.Ops())
            if (op.kind == DrawOp::Kind::Text && op.rect.top >= boxTop && (op.rect.left >= p.xMid * k) == right)
                words += op.text + " ";
        halves += (words.find("Failed Test 1") != std::string::npos && words.find("and 4 more") != std::string::npos) ? 1 : 0;
    }
    EXPECT_EQ(halves, 2);
    // The longest label keeps its value clear of it.
    const DrawOp* value = nullptr;
    const DrawOp* label = nullptr;
    for (const DrawOp& op : dc.Ops()) {
        if (op.text == "1234")
            value = &op;
        if (op.text == "Total Number of Subgroups:")
            label = &op;
    }
    // Both must be found before the comparison dereferences them; a failed assertion ends the test
    // here.
    ASSERT_NE(value, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(value->rect.left, label->rect.right);
}
