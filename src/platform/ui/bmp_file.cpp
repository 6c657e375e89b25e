/*
 * Reads and writes the layout of BMP files in memory. ParseBmpLayout checks sizes and offsets from
 * the front of the file to the image before reporting them, and WriteBmpFile emits the same parts
 * in the same order.
 */
#include "platform/ui/bmp_file.h"

#include <cstring>

bool ParseBmpLayout(std::span<const std::uint8_t> bytes, SBmpLayout& layout, std::string& message)
{
    constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
    layout = {};
    if (bytes.size() < kBmpFileHeaderSize) {
        message = "read error 1";
        return false;
    }
    // Set ahead of the checks so that each failure below returns this text; success clears it.
    message = "Invalid bitmap file";
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t offset = std::uint32_t{bytes[10]} | (std::uint32_t{bytes[11]} << 8)
                                 | (std::uint32_t{bytes[12]} << 16) | (std::uint32_t{bytes[13]} << 24);
    // The lower bound is 14 + 40 = 54. Together with the upper bound it guarantees that the header
    // copy below stays inside the bytes.
    if (offset < kBmpFileHeaderSize + kInfoHeaderSize || offset > bytes.size())
        return false;
    std::memcpy(&layout.header, bytes.data() + kBmpFileHeaderSize, kInfoHeaderSize);
    std::uint64_t imageSize = 0;
    if (!DibHeaderUsable(layout.header, imageSize))
        return false;
    layout.colorEntries = DibColorEntries(layout.header);
    layout.headerBytes = offset - kBmpFileHeaderSize;
    // The colour table must end before the image starts: 256 entries need 40 + 1024 = 1064 bytes,
    // so an offset of at least 1078. The subtraction cannot wrap, as the offset was checked
    // against the size.
    if (kInfoHeaderSize + static_cast<std::size_t>(layout.colorEntries) * sizeof(RGBQUAD) > layout.headerBytes
        || imageSize > bytes.size() - offset)
        return false;
    layout.imageOffset = offset;
    layout.imageSize = static_cast<std::size_t>(imageSize);
    message.clear();
    return true;
}

namespace {

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutLe16(out, v);
    PutLe16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> WriteBmpFile(const BITMAPINFOHEADER* header, int colorEntries, const std::uint8_t* image,
                                       std::size_t imageSize)
{
    std::vector<std::uint8_t> out;
    if (!header)
        return out;
    const std::uint32_t table = static_cast<std::uint32_t>(colorEntries) * sizeof(RGBQUAD);
    // With 16 colour entries the image starts at 14 + 40 + 64 = 118.
    const std::uint32_t offset = static_cast<std::uint32_t>(kBmpFileHeaderSize + sizeof(BITMAPINFOHEADER)) + table;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offset + static_cast<std::uint32_t>(imageSize));
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe32(out, offset);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
    // Header and table are copied as one block, so the table must directly follow the header in
    // memory and hold colorEntries entries.
    out.insert(out.end(), bytes, bytes + sizeof(BITMAPINFOHEADER) + table);
    if (image)
        out.insert(out.end(), image, image + imageSize);
    else
        out.resize(out.size() + imageSize, 0);
    return out;
}
