// Device-independent bitmaps as the framework lays them out: the 40-byte information
// header, the colour table of blue-green-red quads, and rows of pixels bottom-up (top-down
// for a negative height), each row padded to 4 bytes; 8- and 4-bit images may be
// run-length encoded. Pure functions on bytes, bounds-checked throughout.
#pragma once
#include "platform/ui/win_types.h"

#include <cstdint>
#include <span>
#include <vector>

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header is 40 bytes");

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};
static_assert(sizeof(RGBQUAD) == 4, "a colour-table entry is 4 bytes");

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD CBM_INIT = 4;

/// Bytes per row: bits per pixel times the width, rounded up to whole 4-byte words.
[[nodiscard]] std::uint64_t DibRowSize(std::int64_t width, int bitCount);

/// Largest width and height the layer decodes (a safeguard against absurd headers).
inline constexpr int kMaxDibDimension = 32768;

/// Most pixels the layer decodes: 32 M pixels, 128 MB once decoded.
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 25;

/// Most pixels a run-length image may declare per byte of its bits. A run of 2 bytes
/// paints at most 255 pixels, so real images stay far below; a few bytes that declare
/// a huge image are refused before anything is allocated.
inline constexpr std::uint64_t kMaxRlePixelsPerByte = 256;

/// True when the header's image is one the layer may decode from `bytesPresent` bytes of
/// bits: sane width and height, at most kMaxDibPixels, and for run-length images at most
/// kMaxRlePixelsPerByte pixels per byte present. Uncompressed bits are checked row by row
/// by the decoder itself.
[[nodiscard]] bool DibSizeFits(const BITMAPINFOHEADER& header, std::uint64_t bytesPresent);

/// The colour-table entries by the header's rule; -1 for a bit count it does not know or
/// more than 256 colours used.
[[nodiscard]] int DibColorEntries(const BITMAPINFOHEADER& header);

/// What a header must satisfy to be held and drawn: 40 bytes, one plane, a known bit
/// count and compression, a sane size (DibSizeFits for the image it implies), no more
/// colours than the bit count allows. The image size it implies goes to `imageSize`.
[[nodiscard]] bool DibHeaderUsable(const BITMAPINFOHEADER& header, std::uint64_t& imageSize);

/// The pixels as 0xAARRGGBB (alpha 0xFF), top row first. False when the format is not
/// one of 1, 4, 8, 16 (5-5-5), 24, 32 bits uncompressed or 4- and 8-bit run-length
/// encoded, or when the bits are too few for the header.
[[nodiscard]] bool DecodeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> table,
                             std::span<const BYTE> bits, std::vector<std::uint32_t>& pixels);

/// Uncompressed bits of the header's size and bit count from top-down pixels; 1-, 4- and
/// 8-bit pixels take the nearest table colour. False when the sizes do not agree.
[[nodiscard]] bool EncodeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> table,
                             std::span<const std::uint32_t> pixels, std::span<BYTE> bits);
