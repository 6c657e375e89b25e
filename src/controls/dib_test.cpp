// CDib against BMP files written by hand from the format rules, and against damaged ones.
#include "controls/dib.h"

#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first: 0x1234 becomes 34, 12 in hex. Higher bits fall away in
// the casts, which lets Le32 pass its whole value here for the low half.
void Le16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Le32(Bytes& b, std::uint32_t v)
{
    Le16(b, v);
    Le16(b, v >> 16);
}

// A BMP file: "BM", the file size, two reserved words, the image offset, the 40-byte
// information header, the colour table, the image bytes.
struct Bmp {
    std::uint32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // Kept apart from image.size() so that a test can state a size the file does not hold. Zero
    // leaves the size to be worked out from the rows.
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> table; // 0x00RRGGBB
    Bytes image;
    // Zero means the offset is worked out from the table. Another value goes into the header as it
    // is, while the image bytes stay where they were.
    std::uint32_t offsetOverride = 0;
    const char* type = "BM";

    Bytes Build() const
    {
        Bytes b;
        // 14 bytes of file header and 40 of information header make 54, and each colour adds 4:
        // sixteen colours put the image at 118.
        const std::uint32_t offset = offsetOverride ? offsetOverride : 54 + 4 * static_cast<std::uint32_t>(table.size());
        b.push_back(static_cast<std::uint8_t>(type[0]));
        b.push_back(static_cast<std::uint8_t>(type[1]));
        Le32(b, offset + static_cast<std::uint32_t>(image.size()));
        Le16(b, 0);
        Le16(b, 0);
        Le32(b, offset);
        Le32(b, 40);
        Le32(b, width);
        Le32(b, static_cast<std::uint32_t>(height));
        Le16(b, 1);
        Le16(b, bitCount);
        Le32(b, compression);
        Le32(b, sizeImage);
        // The two resolution fields. Nothing here draws by them, but the round-trip test needs
        // them back as written.
        Le32(b, 2835);
        Le32(b, 2835);
        Le32(b, clrUsed);
        Le32(b, 0);
        for (std::uint32_t c : table) {
            b.push_back(static_cast<std::uint8_t>(c));       // blue
            b.push_back(static_cast<std::uint8_t>(c >> 8));  // green
            b.push_back(static_cast<std::uint8_t>(c >> 16)); // red
            b.push_back(0);
        }
        b.insert(b.end(), image.begin(), image.end());
        return b;
    }
};

// 3 x 2 at 24 bits, image size 0 in the header: rows of 9 bytes padded to 12, bottom row
// first. Bottom: red, green, blue; top: white, black, grey.
Bmp ThreeByTwo()
{
    Bmp bmp;
    bmp.width = 3;
    bmp.height = 2;
    // Each pixel is stored blue, green, red, so 0, 0, 255 is the red one; the last three zeros of
    // each row are padding.
    bmp.image = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                 255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    return bmp;
}

// 2 x 2 at 8 bits with 16 colours used; rows of 2 bytes padded to 4.
Bmp SixteenColours()
{
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bitCount = 8;
    // Stated outright, because zero at 8 bits would stand for a full table of 256 entries.
    bmp.clrUsed = 16;
    for (std::uint32_t i = 0; i < 16; ++i)
        bmp.table.push_back(i * 0x101010u);
    // The image uses just the indices 3 and 15, so these two entries replace their greys with
    // colours that show a swap of red and blue.
    bmp.table[3] = 0x00FF0000;  // red
    bmp.table[15] = 0x000000FF; // blue
    // Bottom row red, blue; top row blue, red. The two zeros after each pair are padding, not
    // pixels.
    bmp.image = {3, 15, 0, 0, 15, 3, 0, 0};
    return bmp;
}

// 62 bytes in all that declare a 32768 x 32768 run-length image: decoded as declared it
// would take gigabytes.
Bmp HugeRunLength()
{
    Bmp bmp;
    bmp.width = 32768;
    bmp.height = 32768;
    bmp.bitCount = 8;
    bmp.compression = 1;
    bmp.clrUsed = 1;
    bmp.table = {0xFFFFFF};
    // A run of 255 pixels of index 0, then the end-of-bitmap mark: 255 pixels described out of
    // 1,073,741,824 declared.
    bmp.image = {255, 0, 0, 1};
    // The stated size agrees with the bytes present, so a refusal has to come from weighing the
    // dimensions against the data.
    bmp.sizeImage = static_cast<std::uint32_t>(bmp.image.size());
    return bmp;
}

// Draws the whole bitmap into a fresh device bitmap of the given size and returns one pixel, with
// y counted from the top. A failed draw is recorded by the expectation, and the pixel is read all
// the same.
COLORREF PixelAfterDraw(CDib& dib, int x, int y, int width, int height)
{
    // Declared before the device context, so it is destroyed after the context it is selected
    // into.
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    EXPECT_TRUE(dib.Draw(&dc, 0, 0, width, height));
    return bitmap.GetPixel(x, y);
}

TEST(CDibTest, ReadsA24BitBitmapWithoutColourTable)
{
    CScriptedDriver script;
    CDib dib;
    ASSERT_TRUE(dib.ReadBmp(ThreeByTwo().Build()));
    EXPECT_EQ(dib.GetSize(), CSize(3, 2));
    // The header states 0, so this comes from the rows: 3 pixels of 3 bytes are 9, padded to 12,
    // times 2 rows.
    EXPECT_EQ(dib.m_imageSize, 24u) << "rows of 12 bytes";
    EXPECT_EQ(dib.m_colorEntries, 0);
    EXPECT_EQ(dib.m_palette, nullptr);
    EXPECT_EQ(dib.m_headerOwnership, CDib::kHeap);
    // Drawn 1:1, the top row is the file's second row.
    EXPECT_EQ(PixelAfterDraw(dib, 0, 1, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(PixelAfterDraw(dib, 2, 1, 3, 2), RGB(0, 0, 255));
    EXPECT_EQ(PixelAfterDraw(dib, 0, 0, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(PixelAfterDraw(dib, 2, 0, 3, 2), RGB(128, 128, 128));
    // Stretched three times: each pixel becomes a 3 x 3 block.
    EXPECT_EQ(PixelAfterDraw(dib, 4, 1, 9, 6), RGB(0, 0, 0));
    // Dividing by three gives the source pixel: (7, 1) falls in column 2 of the top row, grey; (4,
    // 4) in column 1 of the bottom row, green.
    EXPECT_EQ(PixelAfterDraw(dib, 7, 1, 9, 6), RGB(128, 128, 128));
    EXPECT_EQ(PixelAfterDraw(dib, 4, 4, 9, 6), RGB(0, 255, 0));
    EXPECT_EQ(PixelAfterDraw(dib, 7, 4, 9, 6), RGB(0, 0, 255));
    EXPECT_TRUE(script.MessageBoxes().empty());
}

TEST(CDibTest, SixteenColoursUsedGiveSixteenEntriesAndPalette)
{
    CDib dib;
    ASSERT_TRUE(dib.ReadBmp(SixteenColours().Build()));
    EXPECT_EQ(dib.m_colorEntries, 16);
    ASSERT_NE(dib.m_palette, nullptr);
    EXPECT_EQ(dib.m_palette->GetEntryCount(), 16);
    PALETTEENTRY red;
    // Entry 3 is stored as bytes 0, 0, 255, 0, so red arrives in peRed only if the blue-first
    // order of the table is turned round for the palette.
    ASSERT_EQ(dib.m_palette->GetPaletteEntries(3, 1, &red), 1u);
    EXPECT_EQ(red.peRed, 255);
    EXPECT_EQ(red.peGreen, 0);
    EXPECT_EQ(dib.m_imageSize, 8u);
    EXPECT_EQ(PixelAfterDraw(dib, 0, 1, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(PixelAfterDraw(dib, 1, 1, 2, 2), RGB(0, 0, 255));
    CDC dc;
    EXPECT_EQ(dib.RealizeIntoDc(&dc, FALSE), 16u);
}

TEST(CDibTest, WritingWhatWasReadGivesTheSameFile)
{
    for (const Bmp& bmp : {ThreeByTwo(), SixteenColours()}) {
        SCOPED_TRACE(bmp.bitCount);
        CDib dib;
        ASSERT_TRUE(dib.ReadBmp(bmp.Build()));
        const Bytes written = dib.WriteBmp();
        Bmp expected = bmp;
        // Both files state an image size of 0, so the header field must come back as 0 although
        // m_imageSize holds the computed value.
        EXPECT_EQ(written, expected.Build());
        const std::uint32_t n = static_cast<std::uint32_t>(bmp.table.size());
        EXPECT_EQ(written.size(), 14 + 40 + 4 * n + bmp.image.size());
        // Byte 10 is the low byte of the image offset; 54 and 118 both fit in it.
        EXPECT_EQ(written[10], 54 + 4 * n);
    }
}

TEST(CDibTest, RefusesDamagedFilesWithAMessage)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Applies one change to a readable 3 x 2 file, so each case built this way is refused for that
    // change alone.
    auto with = [](auto change) {
        Bmp bmp = ThreeByTwo();
        change(bmp);
        return bmp.Build();
    };
    Bytes truncated = ThreeByTwo().Build();
    // Ten bytes do not fill the 14-byte file header, which has a message of its own.
    truncated.resize(10);
    Bytes imageCut = ThreeByTwo().Build();
    // Leaves 19 of the 24 image bytes while the headers stay whole.
    imageCut.resize(imageCut.size() - 5);
    // The good file is 78 bytes long with its image at 54. An offset of 30 lies inside the
    // headers, four colours would need the image at 70 or later, and a width of 0x7FFFFFFF at 3
    // bytes a pixel exceeds 32 bits, so a row size worked out in 32 bits would wrap round.
    const Case cases[] = {
        {"BA type", with([](Bmp& b) { b.type = "BA"; }), "Invalid bitmap file"},
        {"fewer than 14 bytes", truncated, "read error 1"},
        {"image shorter than its rows", imageCut, "Invalid bitmap file"},
        {"image size claims more than the file holds", with([](Bmp& b) { b.sizeImage = 100000; }), "Invalid bitmap file"},
        {"image size smaller than the rows", with([](Bmp& b) { b.sizeImage = 10; }), "Invalid bitmap file"},
        {"offset past the end", with([](Bmp& b) { b.offsetOverride = 4000; }), "Invalid bitmap file"},
        {"offset inside the header", with([](Bmp& b) { b.offsetOverride = 30; }), "Invalid bitmap file"},
        {"colour count above 256", with([](Bmp& b) { b.bitCount = 8; b.clrUsed = 300; }), "Invalid bitmap file"},
        {"colour table beyond the offset", with([](Bmp& b) { b.bitCount = 8; b.clrUsed = 4; }), "Invalid bitmap file"},
        {"width of zero", with([](Bmp& b) { b.width = 0; }), "Invalid bitmap file"},
        {"height of zero", with([](Bmp& b) { b.height = 0; }), "Invalid bitmap file"},
        {"huge width", with([](Bmp& b) { b.width = 0x7FFFFFFF; }), "Invalid bitmap file"},
        {"bit count 7", with([](Bmp& b) { b.bitCount = 7; }), "Invalid bitmap file"},
        {"run-length 24-bit", with([](Bmp& b) { b.compression = 1; }), "Invalid bitmap file"},
        {"60-byte run-length file declaring 32768 x 32768", HugeRunLength().Build(), "Invalid bitmap file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CDib dib;
        ASSERT_TRUE(dib.ReadBmp(SixteenColours().Build())) << "a good bitmap first, to see it go";
        EXPECT_FALSE(dib.ReadBmp(c.bytes));
        EXPECT_EQ(script.LastMessage(), c.message);
        // One box for both reads: the good one must raise none and the refused one must not report
        // twice.
        EXPECT_EQ(script.MessageBoxes().size(), 1u);
        // A failed read leaves the object empty; the good bitmap read before it does not survive.
        EXPECT_EQ(dib.m_header, nullptr);
        EXPECT_EQ(dib.m_image, nullptr);
        EXPECT_EQ(dib.GetSize(), CSize(0, 0));
    }
}

TEST(CDibTest, NewBitmapHasAnOwnedHeaderAndNoImage)
{
    CDib dib(5, 4, 8);
    ASSERT_NE(dib.m_header, nullptr);
    EXPECT_EQ(dib.m_header->biSize, 40u);
    EXPECT_EQ(dib.m_header->biPlanes, 1);
    EXPECT_EQ(dib.m_header->biClrUsed, 256u);
    EXPECT_EQ(dib.m_header->biClrImportant, 256u);
    EXPECT_EQ(dib.m_colorEntries, 256);
    // Five one-byte pixels round up to 8 bytes, times 4 rows.
    EXPECT_EQ(dib.m_imageSize, 32u) << "rows of 8 bytes";
    EXPECT_EQ(dib.m_image, nullptr);
    EXPECT_EQ(dib.m_colorTable[255].rgbRed, 0);
    EXPECT_EQ(dib.GetSize(), CSize(5, 4));
}

TEST(CDibTest, DibSectionGivesImageBytesToWrite)
{
    CDib dib(2, 2, 24);
    CDC dc;
    // The constructor leaves the image null, which MakeDibSection requires; a second call is
    // refused and does not replace the first section.
    ASSERT_NE(dib.MakeDibSection(&dc), nullptr);
    ASSERT_NE(dib.m_image, nullptr);
    EXPECT_EQ(dib.MakeDibSection(&dc), nullptr) << "the image exists already";
    // Bottom-left pixel green.
    dib.m_image[1] = 255;
    // Byte 1 is the green part of the first stored pixel. The bottom row is stored first, so it
    // shows at y = 1.
    EXPECT_EQ(PixelAfterDraw(dib, 0, 1, 2, 2), RGB(0, 255, 0));
    EXPECT_FALSE(dib.ChangeCompression(&dc, TRUE)) << "only for 4- and 8-bit bitmaps";
}

TEST(CDibTest, RunLengthBitmapUncompressesAndThisDeviceCannotCompress)
{
    // 4 x 2 at 8 bits, run-length encoded: bottom row three of colour 1 then one of 2,
    // top row an absolute run 2, 1, 2 and one of 1, then the end.
    Bmp bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.bitCount = 8;
    bmp.compression = 1;
    bmp.clrUsed = 3;
    bmp.table = {0x000000, 0xFF0000, 0x0000FF};
    // A pair is a count and a colour index: 3, 1 is three pixels of colour 1. A count of 0 is an
    // escape: 0, 0 ends the row, 0, 3 announces three literal indices padded with a zero to an
    // even length, and 0, 1 ends the bitmap.
    bmp.image = {3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 1, 1, 0, 1};
    bmp.sizeImage = static_cast<std::uint32_t>(bmp.image.size());
    CScriptedDriver script;
    CDib dib;
    ASSERT_TRUE(dib.ReadBmp(bmp.Build()));
    // Drawn while still run-length encoded; no conversion is needed first.
    EXPECT_EQ(PixelAfterDraw(dib, 0, 1, 4, 2), RGB(255, 0, 0));
    EXPECT_EQ(PixelAfterDraw(dib, 3, 1, 4, 2), RGB(0, 0, 255));
    CDC dc;
    ASSERT_TRUE(dib.ChangeCompression(&dc, FALSE));
    EXPECT_EQ(dib.m_header->biCompression, BI_RGB);
    // Rows of 4 one-byte pixels need no padding, so 4 x 2 gives 8, and the decoded rows follow
    // each other directly, bottom row first.
    EXPECT_EQ(dib.m_imageSize, 8u);
    const std::uint8_t expected[] = {1, 1, 1, 2, 2, 1, 2, 1};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), dib.m_image));
    EXPECT_FALSE(dib.ChangeCompression(&dc, TRUE));
    EXPECT_EQ(script.LastMessage(), "Driver can't do compression");
    EXPECT_EQ(dib.m_header->biCompression, BI_RGB) << "the bitmap is left as it was";
}

TEST(CDibTest, MappedFileIsReadInPlaceAndSavedSafely)
{
    CScriptedDriver script;
    const std::string dir = testsupport::MakeTempDir("dib");
    const std::string path = dir + "/colours.bmp";
    WriteFileAtomically(path, SixteenColours().Build());
    CDib dib;
    ASSERT_TRUE(dib.OpenMappedFile(path, TRUE));
    EXPECT_GE(dib.m_file, 0);
    EXPECT_NE(dib.m_view, nullptr);
    // The image pointer lies inside the mapped view, so it goes away with the unmapping and must
    // not be freed by itself.
    EXPECT_EQ(dib.m_imageOwnership, CDib::kNotOwned);
    EXPECT_EQ(dib.m_colorEntries, 16);
    EXPECT_EQ(PixelAfterDraw(dib, 0, 1, 2, 2), RGB(255, 0, 0));

    const std::string copy = dir + "/copy.bmp";
    ASSERT_TRUE(dib.SaveAsMappedFile(copy));
    EXPECT_EQ(ReadFileBytes(copy), SixteenColours().Build());
    EXPECT_NE(dib.m_view, nullptr) << "it goes on with the copy in the file";
    dib.Clear();
    // -1 marks no open file, since 0 is a valid descriptor.
    EXPECT_EQ(dib.m_file, -1);
    EXPECT_TRUE(script.MessageBoxes().empty());
}

TEST(CDibTest, MappedFileErrorsSayWhy)
{
    const std::string dir = testsupport::MakeTempDir("dib-bad");
    WriteFileAtomically(dir + "/empty.bmp", Bytes{});
    Bmp ba = ThreeByTwo();
    ba.type = "BA";
    WriteFileAtomically(dir + "/ba.bmp", ba.Build());
    Bmp longer = ThreeByTwo();
    longer.sizeImage = 5000;
    WriteFileAtomically(dir + "/longer.bmp", longer.Build());
    struct Case {
        const char* file;
        const char* message;
    };
    // A missing file and one of zero length give the same message; the other two have bytes but
    // are refused for their content.
    const Case cases[] = {{"/missing.bmp", "Empty bitmap file"}, {"/empty.bmp", "Empty bitmap file"},
                          {"/ba.bmp", "Invalid bitmap file"}, {"/longer.bmp", "Invalid bitmap file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CScriptedDriver script;
        CDib dib;
        EXPECT_FALSE(dib.OpenMappedFile(dir + c.file, FALSE));
        EXPECT_EQ(script.LastMessage(), c.message);
        // A refused file must leave neither descriptor nor mapping behind.
        EXPECT_EQ(dib.m_file, -1);
        EXPECT_EQ(dib.m_view, nullptr);
    }
}

TEST(CDibTest, InAnArchiveTheBitmapIsAPlainBmpFile)
{
    CDib dib;
    ASSERT_TRUE(dib.ReadBmp(ThreeByTwo().Build()));
    CArchive store;
    // The numbers on either side show that the bitmap takes exactly its own bytes: 4 + 78 + 4 make
    // 86, and a load that read too much or too little would spoil the 99.
    store << std::int32_t{77};
    dib.Serialize(store);
    store << std::int32_t{99};
    Bytes expected = {77, 0, 0, 0};
    const Bytes bmp = ThreeByTwo().Build();
    expected.insert(expected.end(), bmp.begin(), bmp.end());
    expected.insert(expected.end(), {99, 0, 0, 0});
    EXPECT_EQ(store.Buffer(), expected);

    CArchive load(expected);
    std::int32_t before = 0, after = 0;
    load >> before;
    CDib copy;
    copy.Serialize(load);
    load >> after;
    EXPECT_EQ(before, 77);
    EXPECT_EQ(after, 99);
    EXPECT_EQ(copy.WriteBmp(), bmp);
}

TEST(CDibTest, ABadBitmapInAnArchiveFailsTheArchive)
{
    Bmp longer = ThreeByTwo();
    longer.sizeImage = 5000;
    // In turn: an image size of 5000 over 24 bytes, the huge run-length image, a file header cut
    // off after 4 bytes, and a complete file header of the wrong type. In an archive these throw
    // instead of returning FALSE.
    for (const Bytes& bytes : {longer.Build(), HugeRunLength().Build(), Bytes{'B', 'M', 1, 2}, Bytes{'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}}) {
        CArchive load(bytes);
        CDib dib;
        EXPECT_THROW(dib.Serialize(load), CArchiveException);
        EXPECT_EQ(dib.m_header, nullptr);
    }
}

TEST(CDibTest, TakesABitmapFromMemory)
{
    const Bytes file = SixteenColours().Build();
    // Without the file header there remain 40 bytes of header, 64 of colour table and 8 of image:
    // 112.
    const size_t headerAndImage = file.size() - 14;
    HGLOBAL block = GlobalAllocBlock(headerAndImage);
    std::copy(file.begin() + 14, file.end(), block->bytes.get());
    CDib dib;
    // Passing the block with ownership hands it to the bitmap, so the test does not free it.
    ASSERT_TRUE(dib.SetFromMemory(reinterpret_cast<BITMAPINFOHEADER*>(block->bytes.get()), TRUE, block));
    EXPECT_EQ(dib.m_headerOwnership, CDib::kGlobal);
    EXPECT_EQ(dib.m_colorEntries, 16);
    EXPECT_EQ(dib.m_image, block->bytes.get() + 40 + 64);
    EXPECT_EQ(PixelAfterDraw(dib, 1, 1, 2, 2), RGB(0, 0, 255));

    // The header of a huge run-length image with its few bytes: refused before any drawing.
    const Bytes huge = HugeRunLength().Build();
    HGLOBAL hugeBlock = GlobalAllocBlock(huge.size() - 14);
    std::copy(huge.begin() + 14, huge.end(), hugeBlock->bytes.get());
    EXPECT_FALSE(dib.SetFromMemory(reinterpret_cast<BITMAPINFOHEADER*>(hugeBlock->bytes.get()), TRUE, hugeBlock));

    BITMAPINFOHEADER bad;
    bad.biWidth = 2;
    bad.biHeight = 2;
    bad.biBitCount = 12;
    // The header is a local variable, so it is passed as not owned; the object must not try to
    // free it.
    EXPECT_FALSE(dib.SetFromMemory(&bad, FALSE));
    EXPECT_EQ(dib.m_header, nullptr);
}

} // namespace
