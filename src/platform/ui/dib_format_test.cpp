// Decoding and encoding device-independent bitmaps, including bits that fall short.
#include "platform/ui/dib_format.h"

#include <gtest/gtest.h>

namespace {

// Fields not set here keep their defaults, so the header has one plane and biClrUsed is 0. A
// positive height means bottom-up rows, a negative one top-down.
BITMAPINFOHEADER Header(int width, int height, int bitCount, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = compression;
    return h;
}

TEST(DibRowSizeTest, PadsRowsToWholeWords)
{
    // 3 pixels of 24 bits take 9 bytes, padded to 12; 4 fill 12 exactly; 5 take 15, padded to 16.
    // 33 one-bit pixels spill into a second word.
    EXPECT_EQ(DibRowSize(3, 24), 12u);
    EXPECT_EQ(DibRowSize(4, 24), 12u);
    EXPECT_EQ(DibRowSize(5, 24), 16u);
    EXPECT_EQ(DibRowSize(33, 1), 8u);
    EXPECT_EQ(DibRowSize(0, 8), 0u);
}

TEST(DecodeDibTest, ReadsEachBitCountAndKeepsTopDownOrder)
{
    // Entries run blue, green, red, so index 2 is red and decodes to 0xFFFF0000.
    const RGBQUAD table[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
    struct Case {
        const char* name;
        BITMAPINFOHEADER header;
        std::vector<BYTE> bits;
        std::vector<std::uint32_t> expected;
    };
    // In the 1-bit case the first stored row is the bottom one: 0x80 gives white, black there, and
    // 0x40 gives black, white on top. In 0x21 the high nibble is the left pixel. The 16-bit bytes
    // form 0x7C1F: red and blue 31, green 0. The fourth byte of a 32-bit pixel is 0, yet the alpha
    // must come out as 0xFF.
    const Case cases[] = {
        {"1 bit, bottom-up", Header(2, 2, 1), {0x80, 0, 0, 0, 0x40, 0, 0, 0}, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
        {"4 bits", Header(2, 1, 4), {0x21, 0, 0, 0}, {0xFFFF0000, 0xFFFFFFFF}},
        {"8 bits, top-down", Header(1, -2, 8), {2, 0, 0, 0, 1, 0, 0, 0}, {0xFFFF0000, 0xFFFFFFFF}},
        {"16 bits", Header(1, 1, 16), {0x1F, 0x7C, 0, 0}, {0xFFFF00FF}},
        {"32 bits", Header(1, 1, 32), {1, 2, 3, 0}, {0xFF030201}},
        {"index past the table is black", Header(1, 1, 8), {9, 0, 0, 0}, {0xFF000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(DecodeDib(c.header, table, c.bits, pixels));
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(DecodeDibTest, RefusesBitsThatFallShortAndOddHeaders)
{
    std::vector<std::uint32_t> pixels;
    const std::vector<BYTE> seven(7, 0);
    // Two rows of 2 bytes padded to 4 make 8, one more than given. Seven bytes would cover the
    // 4-byte row of the 1 x 1 uncompressed 12-bit image, so that one fails on its bit count.
    EXPECT_FALSE(DecodeDib(Header(2, 2, 8), {}, seven, pixels)) << "needs 8 bytes";
    EXPECT_FALSE(DecodeDib(Header(0, 2, 8), {}, seven, pixels));
    EXPECT_FALSE(DecodeDib(Header(2, 0, 8), {}, seven, pixels));
    EXPECT_FALSE(DecodeDib(Header(kMaxDibDimension + 1, 1, 8), {}, seven, pixels));
    EXPECT_FALSE(DecodeDib(Header(1, 1, 12), {}, seven, pixels));
    EXPECT_FALSE(DecodeDib(Header(1, 1, 24, BI_RLE8), {}, seven, pixels));
    EXPECT_FALSE(DecodeDib(Header(1, -1, 8, BI_RLE8), {}, seven, pixels)) << "run-length images are bottom-up";
}

TEST(DecodeDibTest, RunsThatOverflowTheImageOrTheBytesDoNoHarm)
{
    const RGBQUAD table[] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
    std::vector<std::uint32_t> pixels;
    // A run of 200 into a 2 x 1 image, then a delta far outside it: the image ends there.
    const std::vector<BYTE> runs = {200, 1, 0, 2, 90, 90, 1, 1};
    // The stream has no end-of-bitmap code, yet decoding must succeed with the run cut after 2
    // pixels.
    EXPECT_TRUE(DecodeDib(Header(2, 1, 8, BI_RLE8), table, runs, pixels));
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    // An absolute run of five whose bytes are missing, and a delta cut short.
    EXPECT_FALSE(DecodeDib(Header(2, 1, 8, BI_RLE8), table, std::vector<BYTE>{0, 5, 1}, pixels));
    EXPECT_FALSE(DecodeDib(Header(2, 1, 8, BI_RLE8), table, std::vector<BYTE>{0, 2, 1}, pixels));
    // Nine 4-bit pixels need 5 bytes, and only one follows the count.
    EXPECT_FALSE(DecodeDib(Header(2, 1, 4, BI_RLE4), table, std::vector<BYTE>{0, 9, 0x11}, pixels));
}

TEST(DecodeDibTest, SizeIsTiedToTheBytesPresentAndCapped)
{
    struct Case {
        const char* name;
        BITMAPINFOHEADER header;
        std::uint64_t bytes;
        bool fits;
    };
    // At 256 pixels per byte, 40 bytes allow 10240 pixels, enough for 10000, while 39 allow 9984.
    // The uncompressed cases claim 2^40 bytes so that the pixel cap of 2^25 decides: 8192 x 8192
    // is 2^26, 8192 x 4096 exactly 2^25.
    const Case cases[] = {
        {"60-byte run-length image of 32768 x 32768", Header(32768, 32768, 8, BI_RLE8), 60, false},
        {"run-length 4-bit of 32768 x 32768 in 1 MB", Header(32768, 32768, 4, BI_RLE4), 1 << 20, false},
        {"run-length 100 x 100 in 40 bytes", Header(100, 100, 8, BI_RLE8), 40, true},
        {"run-length 100 x 100 in 39 bytes", Header(100, 100, 8, BI_RLE8), 39, false},
        {"uncompressed beyond the pixel cap", Header(8192, 8192, 24), std::uint64_t{1} << 40, false},
        {"uncompressed at the pixel cap", Header(8192, 4096, 24), std::uint64_t{1} << 40, true},
        {"no bytes for a run-length image", Header(1, 1, 8, BI_RLE8), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DibSizeFits(c.header, c.bytes), c.fits);
    }
    // The 60 bytes are refused before the pixels are allocated.
    std::vector<std::uint32_t> pixels;
    const std::vector<BYTE> sixty(60, 0);
    EXPECT_FALSE(DecodeDib(Header(32768, 32768, 8, BI_RLE8), {}, sixty, pixels));
    EXPECT_TRUE(pixels.empty());
}

TEST(EncodeDibTest, RoundTripsThroughDecoding)
{
    const RGBQUAD table[] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};
    // Each pixel is opaque and exactly a table colour, so the nearest-colour search for 4 and 8
    // bits loses nothing.
    const std::vector<std::uint32_t> pixels = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF000000, 0xFF00FF00, 0xFFFF0000};
    for (int bpp : {4, 8, 24, 32}) {
        SCOPED_TRACE(bpp);
        const BITMAPINFOHEADER h = Header(3, 2, bpp);
        std::vector<BYTE> bits(DibRowSize(3, bpp) * 2);
        ASSERT_TRUE(EncodeDib(h, table, pixels, bits));
        std::vector<std::uint32_t> back;
        ASSERT_TRUE(DecodeDib(h, table, bits, back));
        EXPECT_EQ(back, pixels);
    }
    std::vector<BYTE> tooSmall(4);
    EXPECT_FALSE(EncodeDib(Header(3, 2, 24), table, pixels, tooSmall));
}

} // namespace
