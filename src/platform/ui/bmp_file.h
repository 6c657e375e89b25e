// The layout of a Windows BMP file: the 14-byte file header ("BM", size, image offset),
// the information header with its colour table up to the image offset, then the image
// bytes. A pure function on bytes; the bitmap classes copy or map what it finds.
#pragma once
#include "platform/ui/dib_format.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kBmpFileHeaderSize = 14;

/// Where the parts of a BMP file lie, all checked against the bytes given.
struct SBmpLayout {
    BITMAPINFOHEADER header;     ///< a copy: in the file it may lie at an odd address
    std::size_t headerBytes = 0; ///< information header, colour table and any gap up to the image
    std::size_t imageOffset = 0; ///< from the start of the file
    std::size_t imageSize = 0;   ///< as the header implies it (DibHeaderUsable)
    int colorEntries = 0;        ///< DibColorEntries of the header
};

/// The layout, or false with the operator's text: "read error 1" for fewer than 14 bytes,
/// "Invalid bitmap file" for anything else the bitmap classes cannot hold. The file
/// header's size field is not used. Bytes after the image are allowed.
[[nodiscard]] bool ParseBmpLayout(std::span<const std::uint8_t> bytes, SBmpLayout& layout, std::string& message);

/// A BMP file of an information header followed by `colorEntries` table entries (both
/// read from `header`) and `imageSize` image bytes; blank image bytes when `image` is
/// null. What ParseBmpLayout reads back.
[[nodiscard]] std::vector<std::uint8_t> WriteBmpFile(const BITMAPINFOHEADER* header, int colorEntries,
                                                     const std::uint8_t* image, std::size_t imageSize);
