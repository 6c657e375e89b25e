// Drawing on bitmaps through the device context, and bitmap resources.
#include "platform/ui/dc.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/image_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests draw through the memory DC and read the result straight from the bitmap, so the check does
// not depend on the context's own pixel reading. The bitmap is declared first and therefore
// destroyed last, after the DC that has it selected.
class CDCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bitmap.CreateBitmap(40, 30));
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        dc.SelectObject(&bitmap);
    }
    CBitmap bitmap;
    CDC dc;
};

TEST_F(CDCTest, FillsAndFramesRectanglesWithExclusiveEdges)
{
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush brush(RGB(0, 200, 0));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // The rectangle covers columns 5 to 14 and rows 5 to 11. The pen takes the outermost pixel on
    // each side and the brush fills the rest.
    dc.Rectangle(5, 5, 15, 12);
    EXPECT_EQ(bitmap.GetPixel(5, 5), RGB(0, 0, 255)) << "outline";
    EXPECT_EQ(bitmap.GetPixel(14, 11), RGB(0, 0, 255)) << "last pixel inside";
    EXPECT_EQ(bitmap.GetPixel(15, 12), RGB(255, 255, 255)) << "right and bottom edges are outside";
    EXPECT_EQ(bitmap.GetPixel(10, 8), RGB(0, 200, 0)) << "filled with the brush";
    EXPECT_EQ(dc.GetPixel(10, 8), RGB(0, 200, 0));
}

TEST_F(CDCTest, OriginsAndSavedStatesApply)
{
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(0, 0, 0));
    // Saved while the origin is still (0, 0). The red square lands at (10, 10) through the moved
    // origin, and the green one shows that the restore moved the origin back.
    const int saved = dc.SaveDC();
    dc.SetViewportOrg(10, 10);
    dc.FillSolidRect(CRect(0, 0, 2, 2), RGB(255, 0, 0));
    EXPECT_TRUE(dc.RestoreDC(saved));
    dc.FillSolidRect(CRect(0, 0, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(bitmap.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(0, 255, 0));
    // The clip leaves columns and rows 0 to 4 open, so the blue fill changes (4, 4) while (6, 6)
    // keeps the black of the first fill.
    dc.IntersectClipRect(0, 0, 5, 5);
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(6, 6), RGB(0, 0, 0)) << "clipped";
}

// A pen, a brush and a font of one colour and size, selected together.
struct DrawingTools {
    // The size is in tenths of a point, as CreatePointFont takes it: 100 makes a 10 point font.
    DrawingTools(COLORREF colour, int pointSize10) : pen(PS_SOLID, 1, colour), brush(colour)
    {
        font.CreatePointFont(pointSize10, "Arial");
    }
    // The context is given the addresses of the members, which is what lets a test recognise them
    // later and what leaves them dangling once the tools go out of scope.
    void SelectInto(CDC& dc)
    {
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.SelectObject(&font);
    }
    CPen pen;
    CBrush brush;
    CFont font;
};

TEST_F(CDCTest, RestoringAStateSelectsItsObjectsAgainNotOnesSelectedSince)
{
    DrawingTools outer(RGB(0, 0, 255), 100);
    outer.SelectInto(dc);
    const int saved = dc.SaveDC();
    {
        // Objects of a drawing that has ended: gone, but still selected until the restore.
        DrawingTools ended(RGB(255, 0, 0), 200);
        // These selections replace the saved ones, and their objects are destroyed at the closing
        // brace. The restore therefore has to bring back the outer tools without relying on what
        // is selected at that moment.
        ended.SelectInto(dc);
    }
    ASSERT_TRUE(dc.RestoreDC(saved));
    DrawingTools next(RGB(0, 0, 0), 120);
    // SelectObject returns the object it replaces, so each address returned here tells what the
    // restore had selected.
    EXPECT_EQ(dc.SelectObject(&next.pen), &outer.pen);
    EXPECT_EQ(dc.SelectObject(&next.brush), &outer.brush);
    EXPECT_EQ(dc.SelectObject(&next.font), &outer.font);
}

TEST_F(CDCTest, TextIsMeasuredAndDrawn)
{
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
    const CSize one = dc.GetTextExtent("W");
    const CSize three = dc.GetTextExtent("WWW");
    EXPECT_GT(one.cx, 0);
    // Holds as long as the font puts no kerning between two W, so that three advances add up
    // exactly.
    EXPECT_EQ(three.cx, 3 * one.cx);
    EXPECT_EQ(dc.GetTextExtent("").cx, 0);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 40, 30);
    dc.DrawText("W", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Counts pixels whose red value is under 100. On a white ground this leaves out the pale edges
    // of smoothed letters, so the count stands for real strokes.
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dark += GetRValue(bitmap.GetPixel(x, y)) < 100;
    EXPECT_GT(dark, 5);
    // Starts empty: the width found afterwards can only come from DT_CALCRECT setting the right
    // edge.
    CRect measure(0, 0, 0, 0);
    dc.DrawText("WWW", &measure, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(measure.Width(), three.cx);
}

// Measurements are remembered; the same text must still measure anew in another font,
// in a font object made again, and in a box of another width when it wraps.
TEST_F(CDCTest, RemeasuredTextFollowsFontAndBox)
{
    // Measures in a box of the given width and returns the size DrawText wrote back. The width
    // matters only when the text may wrap; the single-line calls pass 0.
    const auto measure = [&](const std::string& text, int width, UINT format) {
        CRect r(0, 0, width, 0);
        dc.DrawText(text, &r, format | DT_CALCRECT | DT_NOPREFIX);
        return CSize(r.Width(), r.Height());
    };
    CFont small, large;
    ASSERT_TRUE(small.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, ""));
    ASSERT_TRUE(large.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, ""));
    dc.SelectObject(&small);
    const CSize smallSize = measure("12.5", 0, DT_SINGLELINE);
    dc.SelectObject(&large);
    const CSize largeSize = measure("12.5", 0, DT_SINGLELINE);
    EXPECT_GT(largeSize.cx, smallSize.cx);
    EXPECT_GT(largeSize.cy, smallSize.cy);
    // Returning to the first font checks that measuring with the large one did not overwrite what
    // is known for the small one.
    dc.SelectObject(&small);
    EXPECT_EQ(measure("12.5", 0, DT_SINGLELINE), smallSize);
    // The object keeps its address while the font inside it changes, so a measurement remembered
    // by address alone would give the old, smaller size here.
    ASSERT_TRUE(small.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, ""));
    dc.SelectObject(&small);
    EXPECT_EQ(measure("12.5", 0, DT_SINGLELINE), largeSize) << "the font made again at the larger height";

    const int word = dc.GetTextExtent("wide").cx;
    // Twenty word widths hold three words and their two spaces on one line. One word plus a pixel
    // has no room for a second word, so the text breaks at both spaces.
    const CSize oneLine = measure("wide wide wide", 20 * word, DT_WORDBREAK);
    const CSize wrapped = measure("wide wide wide", word + 1, DT_WORDBREAK);
    EXPECT_GE(wrapped.cy, 3 * oneLine.cy) << "three lines in a box one word wide";
    // Asks for the wide box again after the narrow one: the wrapped size must not be handed out
    // for the same text and font at another width.
    EXPECT_EQ(measure("wide wide wide", 20 * word, DT_WORDBREAK), oneLine);
}

// A painter the context owns keeps its state between calls instead of saving and
// restoring it; what one call sets (a clip, a pen, an origin) must not reach the next.
TEST(CDCOwnedPainterTest, DrawsAsASharedPainterDoes)
{
    // Draws one fixed scene and returns the picture, with the ownership of the painter as the sole
    // difference. The steps are ordered so that each one leaves a state behind that would visibly
    // spoil a later one if it leaked.
    const auto draw = [](bool owned) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc;
        kxui::BindPainter(dc, &painter, owned);
        CFont font;
        EXPECT_TRUE(font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, ""));
        CFont bold;
        EXPECT_TRUE(bold.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, ""));
        CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&font);
        dc.SelectObject(&blue);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 128, 0));
        // Six pixels wide, too narrow for the text. If its clip stayed in force, the wider text
        // drawn next would be missing.
        CRect narrow(2, 2, 8, 20);
        dc.DrawText("WWWW", &narrow, DT_NOPREFIX); // clipped to its box
        CRect wide(2, 22, 100, 40);
        dc.DrawText("WWWW", &wide, DT_NOPREFIX | DT_NOCLIP);
        dc.FrameRect(CRect(60, 2, 80, 20), &red); // sets its own pen
        // The line has to come out in the selected blue pen, although text in green and a frame in
        // red were drawn since that pen was selected.
        dc.MoveTo(0, 45);
        dc.LineTo(119, 45);
        CPen wideBlue(PS_SOLID, 3, RGB(0, 0, 255));
        dc.SelectObject(&wideBlue);
        dc.SetTextColor(RGB(0, 0, 255)); // the pen's colour: the pen may stay
        CRect blueText(70, 22, 119, 40);
        dc.DrawText("WW", &blueText, DT_NOPREFIX);
        // Colour and pen change back together after the case where they matched, so the next text
        // must be green again and the next outline one pixel wide.
        dc.SetTextColor(RGB(0, 128, 0));
        dc.SelectObject(&blue);
        dc.SelectObject(&bold);
        dc.SetViewportOrg(30, 50);
        // The origin is set before the save and the clip after it, so the restore has to drop the
        // clip and keep the origin.
        dc.SaveDC();
        dc.IntersectClipRect(0, 0, 20, 10);
        CRect clipped(0, 0, 80, 20);
        dc.DrawText("WWWW", &clipped, DT_NOPREFIX | DT_NOCLIP);
        // -1 goes back to the most recent save.
        dc.RestoreDC(-1);
        // With the origin at (30, 50) this reaches from device column 80 to 99, far from the
        // clip's columns 30 to 49. It would vanish if the clip outlived the restore.
        dc.Rectangle(50, 5, 70, 25);
        dc.SelectObject(&font);
        dc.SetViewportOrg(0, 0);
        CRect last(2, 60, 100, 78);
        dc.DrawText("WWWW", &last, DT_NOPREFIX);
        // The painter is unbound before it ends, so the context is not left holding a finished
        // painter. Ending it completes the image before it is returned.
        kxui::BindPainter(dc, nullptr);
        painter.end();
        return image;
    };
    const QImage shared = draw(false);
    const QImage owned = draw(true);
    // Two blank pictures would also be equal, so the count of pixels that are not white proves
    // that the scene was drawn at all.
    int ink = 0;
    for (int y = 0; y < shared.height(); ++y)
        for (int x = 0; x < shared.width(); ++x)
            ink += shared.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 100);
    EXPECT_TRUE(owned == shared);
}

TEST_F(CDCTest, TextWithoutClippingRunsPastItsRectangle)
{
    // Ink right of a rectangle one "W" wide, with and without clipping.
    const auto inkRightOf = [&](int right, UINT format) {
        // Each call starts on white again, otherwise ink from the unclipped run would be counted
        // in the clipped one.
        dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        CRect r(0, 0, right, 30);
        dc.DrawText("WWW", &r, format);
        int dark = 0;
        // Scanning starts one column past the edge, which allows for a smoothed pixel on the edge
        // itself.
        for (int y = 0; y < 30; ++y)
            for (int x = right + 1; x < 40; ++x)
                dark += GetRValue(bitmap.GetPixel(x, y)) < 100;
        return dark;
    };
    const int one = dc.GetTextExtent("W").cx;
    // Text running off the bitmap would leave no ink to count, so the unclipped case needs all
    // three letters to fit in the 40 columns.
    ASSERT_LT(3 * one, 40) << "three W fit on the bitmap";
    EXPECT_GT(inkRightOf(one, DT_NOCLIP | DT_NOPREFIX), 5) << "the rest of the text shows";
    EXPECT_EQ(inkRightOf(one, DT_NOPREFIX), 0) << "clipped at the rectangle";
}

TEST_F(CDCTest, BitmapResourcesAreDrawnByTheirCode)
{
    // The callback paints a single pixel, which leaves the others to show the ground the picture
    // starts with.
    RegisterBitmapResource(9901, 4, 4, [](CDC& d) { d.SetPixel(1, 2, RGB(9, 8, 7)); });
    ASSERT_TRUE(HasBitmapResource(9901));
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(9901));
    EXPECT_EQ(picture.GetBitmapDimension(), CSize(4, 4));
    EXPECT_EQ(picture.GetPixel(1, 2), RGB(9, 8, 7));
    EXPECT_EQ(picture.GetPixel(0, 0), GetSysColor(COLOR_BTNFACE)) << "starts on the button face";
    // Nothing is registered under this number, so loading has to report failure.
    EXPECT_FALSE(CBitmap().LoadBitmap(9902));
    // Pixel (1, 2) of the picture drawn at (30, 20) lands on (31, 22).
    dc.DrawBitmap(picture.m_hObject, 30, 20);
    EXPECT_EQ(bitmap.GetPixel(31, 22), RGB(9, 8, 7));
}

TEST_F(CDCTest, ImageListsCutAStripAndBlendSelectedImages)
{
    // A strip of two images, each 16 by 16: the first is entirely in the mask colour and the
    // second is plain blue. Cutting 32 columns into widths of 16 gives the count of 2 expected
    // below.
    RegisterBitmapResource(9903, 32, 16, [](CDC& d) {
        d.FillSolidRect(CRect(0, 0, 16, 16), RGB(255, 0, 255));
        d.FillSolidRect(CRect(16, 0, 32, 16), RGB(0, 0, 255));
    });
    CImageList images;
    ASSERT_TRUE(images.Create(9903, 16, 0, RGB(255, 0, 255)));
    EXPECT_EQ(images.GetImageCount(), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images.GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
    images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(bitmap.GetPixel(3, 3), RGB(255, 255, 255)) << "the mask colour is transparent";
    // Draws the blue image half mixed with red. Red and blue each come to about 255 / 2, or 128,
    // and the tolerance of 2 leaves room for rounding.
    ImageList_DrawEx(images.GetSafeHandle(), 1, &dc, 20, 0, 16, 16, CLR_NONE, RGB(255, 0, 0), ILD_BLEND50);
    const COLORREF blended = bitmap.GetPixel(25, 5);
    EXPECT_NEAR(GetRValue(blended), 128, 2);
    EXPECT_NEAR(GetBValue(blended), 128, 2);
}

} // namespace

// A font's escapement turns the text about its reference point: -90 degrees writes down the
// screen with the tops of the letters to the right, +90 up the screen.
TEST(CDCEscapementTest, TextRunsInTheFontsDirection)
{
    struct Case {
        const char* name;
        int escapement;
        bool vertical;
        bool leftOfPoint;  ///< the text lies left of the reference point
        bool abovePoint;   ///< ... above it
    };
    // Escapements are in tenths of a degree, so -900 is a quarter turn clockwise. The three flags
    // follow from the box of inked pixels compared with the reference point.
    const Case cases[] = {{"flat", 0, false, false, false},
                          {"down the screen", -900, true, true, false},
                          {"up the screen", 900, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(200, 200));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 200, 200), RGB(255, 255, 255));
        CFont font;
        ASSERT_TRUE(font.CreateFont(16, 0, c.escapement, c.escapement, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
        dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        // The reference point is in the middle, which leaves 100 pixels in each direction the text
        // may run. Six letters make it clearly longer than it is high, so the longer side of the
        // box shows the direction.
        dc.TextOut(100, 100, "WWWWWW");
        // The box starts inside out, so the first dark pixel sets all four sides. If none is
        // found, right stays -1 and the check after the loop stops the case.
        int left = 200, right = -1, top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetRValue(bitmap.GetPixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "something was drawn";
        // Flat text is wider than high and lies right of and below the point. Turned down the
        // screen it lies to the left of it, and turned up the screen it ends above it.
        EXPECT_EQ(bottom - top > right - left, c.vertical);
        EXPECT_EQ(right <= 100, c.leftOfPoint);
        EXPECT_EQ(bottom <= 100, c.abovePoint);
    }
}
