#include "varnoq/chart_page.h"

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
