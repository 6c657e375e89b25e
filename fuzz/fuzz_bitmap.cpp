// BMP files as the bitmap classes read and draw them: the layout is parsed, the pixels
// decoded as a drawing decodes them, and true-colour images written back in the plain
// form (as a change of compression does) decode to the same pixels.
#include "platform/ui/bmp_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    SBmpLayout layout;
    std::string message;
    if (!ParseBmpLayout(bytes, layout, message)) {
        if (message.empty())
            __builtin_trap(); // a refusal without a text for the operator
        return 0;
    }
    if (layout.imageOffset + layout.imageSize > size)
        __builtin_trap();
    const auto* table = reinterpret_cast<const RGBQUAD*>(data + kBmpFileHeaderSize + sizeof(BITMAPINFOHEADER));
    const std::span<const RGBQUAD> colours(table, static_cast<std::size_t>(layout.colorEntries));
    const std::span<const BYTE> image(data + layout.imageOffset, layout.imageSize);
    std::vector<std::uint32_t> pixels;
    if (!DecodeDib(layout.header, colours, image, pixels))
        return 0;
    const std::uint64_t width = static_cast<std::uint64_t>(layout.header.biWidth);
    const std::uint64_t height = static_cast<std::uint64_t>(layout.header.biHeight < 0 ? -static_cast<std::int64_t>(layout.header.biHeight)
                                                                                       : layout.header.biHeight);
    if (pixels.size() != width * height || pixels.size() > kMaxDibPixels)
        __builtin_trap();

    const int bpp = layout.header.biBitCount;
    if (bpp != 24 && bpp != 32)
        return 0;
    BITMAPINFOHEADER plain = layout.header;
    plain.biCompression = BI_RGB;
    plain.biSizeImage = 0;
    plain.biClrUsed = plain.biClrImportant = 0; // written without the table true colour never uses
    std::vector<BYTE> bits(DibRowSize(plain.biWidth, bpp) * height);
    std::vector<std::uint32_t> again;
    if (!EncodeDib(plain, {}, pixels, bits) || !DecodeDib(plain, {}, bits, again) || again != pixels)
        __builtin_trap(); // true colour lost in the plain form
    // The file written from it reads back with the same layout.
    const std::vector<std::uint8_t> file = WriteBmpFile(&plain, 0, bits.data(), bits.size());
    SBmpLayout reread;
    if (!ParseBmpLayout(file, reread, message) || reread.imageSize != bits.size())
        __builtin_trap();
    return 0;
}
