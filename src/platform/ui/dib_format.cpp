/*
 * Checks the headers of device-independent bitmaps and converts their pixels to and from 32-bit
 * values holding alpha, red, green and blue from the top byte down. The pixel array starts with
 * the top row, while the sign of biHeight tells how the stored rows run. Decoding and encoding
 * share the same size limits and row length, so they agree on the layout. DibHeaderUsable is a
 * stricter test of its own that also gives the number of image bytes; DecodeDib does not call it.
 * Nothing is kept between calls, and a refusal is reported as false.
 */
#include "platform/ui/dib_format.h"

#include <cstdlib>

namespace {

// The fourth byte of the entry is ignored and alpha is set to opaque: red 0x12, green 0x34, blue
// 0x56 gives 0xFF123456.
std::uint32_t FromQuad(const RGBQUAD& q)
{
    return 0xFF000000u | (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

// An index past the end of the table gives opaque black, so a table shorter than the bit depth
// allows can still be used.
std::uint32_t Lookup(std::span<const RGBQUAD> table, unsigned index)
{
    return index < table.size() ? FromQuad(table[index]) : 0xFF000000u;
}

// Gives the height without its sign; callers that need the row order look at biHeight again. On
// refusal both outputs keep their old values.
bool Dimensions(const BITMAPINFOHEADER& h, int& width, int& height)
{
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxDibDimension || std::abs(static_cast<long>(h.biHeight)) > kMaxDibDimension)
        return false;
    // Multiplied in 64 bits, so that the product cannot wrap before it is compared.
    if (static_cast<std::uint64_t>(h.biWidth) * static_cast<std::uint64_t>(std::abs(static_cast<long>(h.biHeight))) > kMaxDibPixels)
        return false;
    width = h.biWidth;
    height = static_cast<int>(std::abs(static_cast<long>(h.biHeight)));
    return true;
}

// Run-length decoding; runs are bounded by the image, reads by the bits.
bool DecodeRle(const BITMAPINFOHEADER& h, std::span<const RGBQUAD> table, std::span<const BYTE> bits, int width,
               int height, std::vector<std::uint32_t>& pixels)
{
    const bool four = h.biCompression == BI_RLE4;
    if (h.biHeight < 0)
        return false; // run-length images are stored bottom-up only
    size_t at = 0;
    int x = 0, y = 0; // y counts rows from the bottom
    // A pixel outside the image is dropped, but x still advances. Row y = 0 is the last one in the
    // array.
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                Lookup(table, index);
        ++x;
    };
    // Codes come in pairs of bytes; a single byte left at the end is ignored.
    while (at + 1 < bits.size()) {
        const BYTE count = bits[at], value = bits[at + 1];
        at += 2;
        if (count > 0) {
            // With 4 bits the two halves of the byte alternate: count 5 and value 0x12 give the
            // indexes 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(four ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        // A count of zero makes the second byte a command: 0 ends the row, 1 ends the image, 2
        // moves the position, and a larger value announces that many literal pixels.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 1 >= bits.size())
                return false;
            // Pixels jumped over keep the opaque black that DecodeDib filled in.
            x += bits[at];
            y += bits[at + 1];
            at += 2;
        } else {
            // Five literal pixels take 3 bytes with 4 bits and 5 bytes with 8; either way one
            // padding byte follows.
            const size_t bytes = four ? (value + 1u) / 2u : value;
            if (at + bytes > bits.size())
                return false;
            for (int i = 0; i < value; ++i) {
                const BYTE b = bits[at + (four ? static_cast<size_t>(i / 2) : static_cast<size_t>(i))];
                put(four ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b);
            }
            at += bytes + (bytes % 2); // absolute runs end on a word boundary
        }
        // y may equal height, since the topmost row can have its own end mark before the end of
        // the image. Beyond that nothing more can be drawn.
        if (y > height)
            return true;
    }
    return true; // a stream without its end mark stops where the bytes do
}

} // namespace

bool DibSizeFits(const BITMAPINFOHEADER& h, std::uint64_t bytesPresent)
{
    int width = 0, height = 0;
    if (!Dimensions(h, width, height))
        return false;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Rounded up, so even a single pixel needs one byte. This keeps a few bytes from claiming a
    // huge image.
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
        return (pixels + kMaxRlePixelsPerByte - 1) / kMaxRlePixelsPerByte <= bytesPresent;
    return true;
}

// A count given in the header wins at any bit depth; zero stands for the full table of that depth.
// -1 means the header is refused.
int DibColorEntries(const BITMAPINFOHEADER& h)
{
    if (h.biClrUsed != 0)
        return h.biClrUsed > 256 ? -1 : static_cast<int>(h.biClrUsed);
    switch (h.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16: case 24: case 32: return 0;
    default: return -1;
    }
}

bool DibHeaderUsable(const BITMAPINFOHEADER& h, std::uint64_t& imageSize)
{
    const int bpp = h.biBitCount;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (!(h.biCompression == BI_RGB || (h.biCompression == BI_RLE8 && bpp == 8) || (h.biCompression == BI_RLE4 && bpp == 4)))
        return false;
    // A negative height, meaning rows stored from the top, is accepted for uncompressed images
    // only.
    if (h.biWidth <= 0 || h.biWidth > kMaxDibDimension || h.biHeight == 0 || h.biHeight > kMaxDibDimension
        || h.biHeight < -kMaxDibDimension || (h.biCompression != BI_RGB && h.biHeight < 0))
        return false;
    const int entries = DibColorEntries(h);
    // The table may not hold more colours than an index can reach: 17 entries with 4 bits are
    // refused.
    if (entries < 0 || (bpp <= 8 && entries > (1 << bpp)))
        return false;
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart.
    const std::uint64_t needed =
        DibRowSize(h.biWidth, bpp) * static_cast<std::uint64_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
    if (h.biCompression == BI_RGB) {
        // Zero is allowed here and replaced by the computed size. The length of run-length data
        // does not follow from the dimensions, so the branch below insists on a stated one.
        if (h.biSizeImage != 0 && h.biSizeImage < needed)
            return false;
        imageSize = h.biSizeImage != 0 ? h.biSizeImage : needed;
    } else {
        if (h.biSizeImage == 0)
            return false;
        imageSize = h.biSizeImage;
    }
    // imageSize has been set by now even if this last test fails, so it counts only when the
    // result is true.
    return imageSize <= 0xFFFFFFFFu && DibSizeFits(h, imageSize);
}

// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 *
// 4 gives 12 bytes, 9 of them pixels.
std::uint64_t DibRowSize(std::int64_t width, int bitCount)
{
    if (width <= 0 || bitCount <= 0)
        return 0;
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

bool DecodeDib(const BITMAPINFOHEADER& h, std::span<const RGBQUAD> table, std::span<const BYTE> bits,
               std::vector<std::uint32_t>& pixels)
{
    int width = 0, height = 0;
    // The size is tied to the bytes present before the pixels are allocated.
    if (!Dimensions(h, width, height) || !DibSizeFits(h, bits.size()))
        return false;
    // The tests further down can still refuse the image, so on false the vector may already hold
    // this black fill.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    const int bpp = h.biBitCount;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        if ((h.biCompression == BI_RLE8 && bpp != 8) || (h.biCompression == BI_RLE4 && bpp != 4))
            return false;
        return DecodeRle(h, table, bits, width, height, pixels);
    }
    if (h.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return false;
    const std::uint64_t rowSize = DibRowSize(width, bpp);
    if (rowSize * static_cast<std::uint64_t>(height) > bits.size())
        return false;
    const bool bottomUp = h.biHeight > 0;
    for (int r = 0; r < height; ++r) {
        const BYTE* row = bits.data() + rowSize * static_cast<std::uint64_t>(r);
        // For a bottom-up image, stored row 0 goes to the last row of the array.
        std::uint32_t* out = pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - r : r) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: out[x] = Lookup(table, (row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = Lookup(table, (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F); break;
            case 8: out[x] = Lookup(table, row[x]); break;
            case 16: {
                // Low byte first, five bits per colour; the top bit is ignored. Scaling maps 31 to
                // 255 and 16 to 131.
                const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                const unsigned r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
                out[x] = 0xFF000000u | ((r5 * 255 / 31) << 16) | ((g5 * 255 / 31) << 8) | (b5 * 255 / 31);
                break;
            }
            // Stored as blue, green, red; the 32-bit case below also skips its fourth byte.
            case 24: out[x] = 0xFF000000u | (std::uint32_t{row[3 * x + 2]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x]; break;
            default: out[x] = 0xFF000000u | (std::uint32_t{row[4 * x + 2]} << 16) | (std::uint32_t{row[4 * x + 1]} << 8) | row[4 * x]; break;
            }
        }
    }
    return true;
}

// Writes uncompressed images only, into a buffer the caller provides; bytes past the last row are
// left alone.
bool EncodeDib(const BITMAPINFOHEADER& h, std::span<const RGBQUAD> table, std::span<const std::uint32_t> pixels,
               std::span<BYTE> bits)
{
    int width = 0, height = 0;
    if (!Dimensions(h, width, height) || h.biCompression != BI_RGB)
        return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if ((bpp <= 8 && table.empty()) || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const std::uint64_t rowSize = DibRowSize(width, bpp);
    if (rowSize * static_cast<std::uint64_t>(height) > bits.size())
        return false;
    // Picks the table entry with the smallest squared distance in red, green and blue. On a tie
    // the lower index stays, because only a smaller distance replaces it.
    auto nearest = [&](std::uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        unsigned best = 0;
        long bestDistance = -1;
        // Entries that the bit depth cannot address are left out; the masks below would cut their
        // index to a different colour.
        const size_t limit = std::min<size_t>(table.size(), size_t{1} << bpp);
        for (size_t i = 0; i < limit; ++i) {
            const long dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<unsigned>(i);
            }
        }
        return best;
    };
    const bool bottomUp = h.biHeight > 0;
    // Needed because 1-bit and 4-bit pixels are merged into their bytes with OR; it also makes the
    // row padding zero.
    std::fill(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(rowSize * static_cast<std::uint64_t>(height)), BYTE{0});
    for (int r = 0; r < height; ++r) {
        BYTE* row = bits.data() + rowSize * static_cast<std::uint64_t>(r);
        const std::uint32_t* in = pixels.data() + static_cast<size_t>(bottomUp ? height - 1 - r : r) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            switch (bpp) {
            case 1: row[x / 8] |= static_cast<BYTE>((nearest(p) & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<BYTE>((nearest(p) & 0x0F) << ((x % 2 == 0) ? 4 : 0)); break;
            case 8: row[x] = static_cast<BYTE>(nearest(p)); break;
            case 16: {
                // Scales each colour to five bits, rounding down: 255 becomes 31 and 200 becomes
                // 24.
                const unsigned v = (((p >> 16) & 0xFF) * 31 / 255) << 10 | (((p >> 8) & 0xFF) * 31 / 255) << 5 | ((p & 0xFF) * 31 / 255);
                row[2 * x] = static_cast<BYTE>(v & 0xFF);
                row[2 * x + 1] = static_cast<BYTE>(v >> 8);
                break;
            }
            case 24:
                row[3 * x] = static_cast<BYTE>(p & 0xFF);
                row[3 * x + 1] = static_cast<BYTE>((p >> 8) & 0xFF);
                row[3 * x + 2] = static_cast<BYTE>((p >> 16) & 0xFF);
                break;
            default:
                row[4 * x] = static_cast<BYTE>(p & 0xFF);
                row[4 * x + 1] = static_cast<BYTE>((p >> 8) & 0xFF);
                row[4 * x + 2] = static_cast<BYTE>((p >> 16) & 0xFF);
                // Alpha is not stored.
                row[4 * x + 3] = 0;
                break;
            }
        }
    }
    return true;
}
