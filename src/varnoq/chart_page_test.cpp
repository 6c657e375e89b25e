#include "varnoq/chart_page.h"

#include "platform/text.h"
#include "platform/ui/recording_dc.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"

#include <gtest/gtest.h>

TEST(ChartPageTest, LetterPageWithHalfInchMargins)
{
    // 8.5 x 11 in with 500 thousandths on every side: the measures worked by hand.
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{});
    EXPECT_EQ(p.x0, 50);
    EXPECT_EQ(p.y0, -50);
    EXPECT_EQ(p.W, 750);
    EXPECT_EQ(p.H, 1000);
    EXPECT_EQ(p.xR, 800);
    EXPECT_EQ(p.yB, -1050);
    EXPECT_EQ(p.xMid, 425);
    EXPECT_EQ(p.YC, -735); // floor(0.7 x -1050)
    EXPECT_EQ(p.T3, 315);
    EXPECT_EQ(p.S, 52);
    EXPECT_EQ(p.s, 19);
    EXPECT_EQ(p.G, -37); // floor(0.05 x -735) = floor(-36.75)
    EXPECT_EQ(p.chartLeft, 87);
    EXPECT_EQ(p.chartTop, -87);
    EXPECT_EQ(p.chartRight, 763);
    EXPECT_EQ(p.chartBottom, -698);
    EXPECT_EQ(p.colB, 425 - 375 / 3);
    EXPECT_EQ(p.colD, 800 - 375 / 3);
    EXPECT_EQ(p.colB2, 425 - 375 / 2);
    EXPECT_EQ(p.colD2, 800 - 375 / 2);
}

TEST(ChartPageTest, MarginsWiderThanThePageLeaveNoNegativeSize)
{
    const PageLayout p = ComputePageLayout(850, 1100, PageMargins{5000, 6000, 5000, 6000});
    EXPECT_EQ(p.W, 0);
    EXPECT_EQ(p.H, 0);
    EXPECT_EQ(p.xR, p.x0);
    EXPECT_EQ(p.yB, p.y0);
}

TEST(ChartPageTest, TitlesJoinTheChartNameWithoutASpace)
{
    EXPECT_EQ(ChartPageTitle(chart_id::kXBar, "BORE 1"), "Varnoq\xA9 Realtime SPC [X-Bar ChartChart -> BORE 1]");
    EXPECT_EQ(ChartPageTitle(chart_id::kRawData, "0.2500"), "Varnoq\xA9 Realtime SPC [Raw DataChart -> 0.2500]");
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

    const int boxTop = -p.YC * k, left = p.x0 * k, middle = p.xMid * k, right = p.xR * k;
    int inBox = 0;
    bool messageShown = false;
    for (const DrawOp& op : dc.Ops()) {
        if (op.kind != DrawOp::Kind::Text)
            continue;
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
        const bool leftHalf = op.rect.left < middle;
        EXPECT_GE(op.rect.left, leftHalf ? left : middle);
        EXPECT_LE(op.rect.right, leftHalf ? middle : right);
    }
    EXPECT_GE(inBox, 15);
    EXPECT_TRUE(messageShown);
}
