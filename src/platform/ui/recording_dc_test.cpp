// The recording device context: what a page drawing leaves, in page units.
#include "platform/ui/recording_dc.h"

#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"

#include <gtest/gtest.h>

TEST(CRecordingDCTest, RecordsTextsWithFontColourAndPagePosition)
{
    CRecordingDC dc(600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 5100);
    dc.SetMapMode(MM_LOENGLISH);
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfFaceName = "Arial";
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(192, 0, 0));
    // A column moved by its viewport origin lands where the page puts it.
    CPoint column(200, -300);
    dc.LPtoDP(&column);
    dc.SetViewportOrg(column.x, column.y);
    CRect box(-10, 0, 20, -12);
    dc.DrawText("-0.500", &box, DT_NOCLIP);
    ASSERT_EQ(dc.Ops().size(), 1u);
    const DrawOp& op = dc.Ops()[0];
    EXPECT_EQ(op.kind, DrawOp::Kind::Text);
    EXPECT_EQ(op.text, "-0.500");
    EXPECT_EQ(op.rect.left, 190);
    EXPECT_EQ(op.rect.top, -300);
    EXPECT_EQ(op.rect.bottom, -312);
    EXPECT_EQ(op.color, RGB(192, 0, 0));
    EXPECT_EQ(op.fontFace, "Arial");
    EXPECT_EQ(op.fontHeight, -12);
    EXPECT_TRUE(op.bold);
    EXPECT_TRUE(op.italic);
}

TEST(CRecordingDCTest, MeasuresInLogicalUnitsDownwardsOnAYUpPage)
{
    CRecordingDC dc(600);
    dc.SetMapMode(MM_LOENGLISH);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    dc.SelectObject(&font);
    CRect r(0, -50, 0, -50);
    const int h = dc.DrawText("Actual", &r, DT_CALCRECT);
    // A 12-unit font is about 0.14 in tall with its leading; "Actual" about a third of an inch wide.
    EXPECT_GT(h, 10);
    EXPECT_LT(h, 20);
    EXPECT_EQ(r.bottom, -50 - h);
    EXPECT_GT(r.right, 20);
    EXPECT_LT(r.right, 60);
    EXPECT_TRUE(dc.Ops().empty()); // measuring draws nothing
    const CSize extent = dc.GetTextExtent("Actual");
    EXPECT_NEAR(extent.cx, r.right, 1); // advance and ink box differ by a pixel at most
    EXPECT_EQ(dc.SetMapMode(42), MM_LOENGLISH); // unknown modes are refused
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
}

TEST(CRecordingDCTest, RecordsLinesFillsAndRectanglesWithTheirColours)
{
    CRecordingDC dc(600);
    dc.SetMapMode(MM_LOENGLISH);
    CPen pen(PS_SOLID, 0, RGB(192, 192, 192));
    CBrush brush(RGB(240, 240, 240));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.MoveTo(0, -10);
    dc.LineTo(850, -10);
    dc.FillRect(CRect(0, -20, 850, -32), &brush);
    dc.Rectangle(10, -40, 20, -50);
    ASSERT_EQ(dc.Ops().size(), 3u);
    EXPECT_EQ(dc.Ops()[0].kind, DrawOp::Kind::Line);
    EXPECT_EQ(dc.Ops()[0].rect, CRect(0, -10, 850, -10));
    EXPECT_EQ(dc.Ops()[0].color, RGB(192, 192, 192));
    EXPECT_EQ(dc.Ops()[1].kind, DrawOp::Kind::Fill);
    EXPECT_EQ(dc.Ops()[1].rect, CRect(0, -20, 850, -32));
    EXPECT_EQ(dc.Ops()[1].color, RGB(240, 240, 240));
    EXPECT_EQ(dc.Ops()[2].kind, DrawOp::Kind::Rectangle);
    EXPECT_EQ(dc.Ops()[2].fill, RGB(240, 240, 240));
}
