/*
 * Holds a device-independent bitmap and moves it between BMP files, archives, mapped views, DIB
 * sections and device contexts. Loaded BMP bytes pass through Read, which copies header and image
 * to the heap and then calls ComputeMetrics and BuildPalette. Two ownership flags tell Clear
 * whether to free header and image, because either may lie inside memory that something else owns.
 * Read overwrites the pointers without freeing them, so its callers run Clear first. The colour
 * table is no allocation of its own; it directly follows the header.
 */
#include "controls/dib.h"

#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/soft_assert.h"
#include "platform/ui/dc.h"
#include "platform/ui/bmp_file.h"
#include "platform/ui/message_box.h"

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_SERIAL(CDib, CObject, 0)

namespace {

// The info header starts right after these bytes, at offset 14 of a BMP file.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
const char kInvalid[] = "Invalid bitmap file";

std::uint32_t Le32(const std::uint8_t* p)
{
    // Joins single bytes, lowest first, so p needs no alignment and the host's byte order does not
    // matter. The bytes 36 04 00 00 in hex give 0x436, which is 1078.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// A source of bytes: read exactly n bytes, or tell how many are left.
struct Source {
    std::function<bool(void*, size_t)> read;
    std::function<size_t()> remaining;
};

} // namespace

// The handle is the address of a CGlobalBlock, so it is released with delete, as Clear does; the
// bytes start out as zero.
HGLOBAL GlobalAllocBlock(size_t size)
{
    auto* block = new CGlobalBlock;
    block->bytes = std::make_unique<std::uint8_t[]>(size);
    block->size = size;
    return block;
}

BITMAPINFOHEADER* CDib::AllocBlock(size_t size)
{
    // Never smaller than the info header, so its fields can be read whatever size was asked for.
    // The memory is zeroed and must be released as an array of bytes, not through the header
    // pointer.
    auto* bytes = new std::uint8_t[std::max(size, kInfoHeaderSize)]();
    return reinterpret_cast<BITMAPINFOHEADER*>(bytes);
}

CDib::CDib() = default;

// Makes a header and a zeroed colour table but no image. MakeDibSection can supply the pixels
// later; until then m_image stays null.
CDib::CDib(int width, int height, int bitsPerPixel)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<WORD>(bitsPerPixel);
    const int entries = DibColorEntries(h);
    // On an unsupported bit depth the object stays empty, without a header.
    KX_ASSERT(entries >= 0, return);
    h.biClrUsed = h.biClrImportant = static_cast<DWORD>(entries);
    m_header = AllocBlock(kInfoHeaderSize + static_cast<size_t>(entries) * sizeof(RGBQUAD));
    *m_header = h;
    m_headerOwnership = kHeap;
    ComputeMetrics();
}

CDib::~CDib()
{
    Clear();
}

CSize CDib::GetSize() const
{
    // The height keeps the header's sign, so a top-down bitmap reports a negative one.
    return m_header ? CSize(m_header->biWidth, m_header->biHeight) : CSize();
}

// Derives the entry count, the table pointer and the image size from m_header. It must run again
// whenever the header is replaced, because the table pointer points into that same block.
void CDib::ComputeMetrics()
{
    if (!m_header)
        return;
    int entries = DibColorEntries(*m_header);
    KX_ASSERT(entries >= 0, entries = 0);
    m_colorEntries = entries;
    m_colorTable = reinterpret_cast<RGBQUAD*>(reinterpret_cast<std::uint8_t*>(m_header) + kInfoHeaderSize);
    // A size stated in the header wins, as compressed images need it; only a zero is replaced by
    // row size times rows.
    if (m_header->biSizeImage != 0) {
        m_imageSize = m_header->biSizeImage;
    } else {
        // Widened to 64 bits before the sign changes, since the lowest 32-bit value has no
        // positive counterpart.
        const std::int64_t rows = m_header->biHeight < 0 ? -static_cast<std::int64_t>(m_header->biHeight) : m_header->biHeight;
        m_imageSize = static_cast<DWORD>(DibRowSize(m_header->biWidth, m_header->biBitCount) * static_cast<std::uint64_t>(rows));
    }
}

// Releases everything according to the ownership flags and returns to the empty state, so the
// object can be filled again and a second call does nothing.
void CDib::Clear()
{
    if (m_view)
        munmap(m_view, m_mappingSize);
    if (m_file >= 0)
        close(m_file);
    if (m_headerOwnership == kHeap)
        delete[] reinterpret_cast<std::uint8_t*>(m_header);
    // For a kGlobal header this also ends the header's life, since it lies in the block's memory.
    if (m_headerOwnership == kGlobal || m_globalBlock)
        delete m_globalBlock;
    // An image inside a view, a DIB section or a memory block is kNotOwned and goes away with its
    // container.
    if (m_imageOwnership == kHeap)
        delete[] m_image;
    delete m_palette;
    if (m_dibSection)
        DeleteObject(m_dibSection);
    m_colorTable = nullptr;
    m_dibSection = nullptr;
    m_image = nullptr;
    m_header = nullptr;
    m_globalBlock = nullptr;
    m_headerOwnership = kNotOwned;
    m_imageOwnership = kNotOwned;
    m_imageSize = 0;
    m_colorEntries = 0;
    // Zero is a valid descriptor, so -1 stands for no file.
    m_file = -1;
    m_mappingSize = 0;
    m_view = nullptr;
    m_palette = nullptr;
}

// Takes a packed DIB: header, colour table and image in one run of memory. When owned is set, this
// object frees it, through the block if one is given and otherwise as a byte array. Without owned,
// the caller must keep the memory alive as long as the bitmap uses it.
BOOL CDib::SetFromMemory(BITMAPINFOHEADER* header, BOOL owned, HGLOBAL block)
{
    Clear();
    if (!header) {
        // A block handed over with ownership is released even though there is no header to use.
        delete (owned ? block : nullptr);
        return FALSE;
    }
    m_header = header;
    // Ownership is recorded before the header is checked, so that Clear can release the memory if
    // the check fails.
    m_headerOwnership = !owned ? kNotOwned : block ? kGlobal : kHeap;
    m_globalBlock = owned ? block : nullptr;
    std::uint64_t imageSize = 0;
    if (!DibHeaderUsable(*header, imageSize)) {
        Clear(); // frees what was handed over
        return FALSE;
    }
    ComputeMetrics();
    // The image follows the last table entry: with 256 entries of 4 bytes it starts 40 + 1024 =
    // 1064 bytes after the header.
    m_image = reinterpret_cast<std::uint8_t*>(m_colorTable) + static_cast<size_t>(m_colorEntries) * sizeof(RGBQUAD);
    m_imageOwnership = kNotOwned;
    BuildPalette();
    return TRUE;
}

bool CDib::Read(std::span<const std::uint8_t> bytes, size_t& used, std::string& message)
{
    used = 0;
    SBmpLayout layout;
    if (!ParseBmpLayout(bytes, layout, message))
        return false;
    // The block takes the header and the colour table together, which is the layout ComputeMetrics
    // expects.
    BITMAPINFOHEADER* header = AllocBlock(layout.headerBytes);
    std::memcpy(header, bytes.data() + kFileHeaderSize, layout.headerBytes);
    // At least one byte is allocated, so an empty image still has a pointer of its own.
    auto* image = new std::uint8_t[std::max<std::size_t>(layout.imageSize, 1)];
    std::memcpy(image, bytes.data() + layout.imageOffset, layout.imageSize);
    m_header = header;
    m_headerOwnership = kHeap;
    m_image = image;
    m_imageOwnership = kHeap;
    ComputeMetrics();
    BuildPalette();
    // Tells the caller how far the bitmap reached, counted from the start of the bytes.
    used = layout.imageOffset + layout.imageSize;
    return true;
}

BOOL CDib::ReadBmp(std::span<const std::uint8_t> bytes)
{
    Clear();
    size_t used = 0;
    std::string message;
    if (!Read(bytes, used, message)) {
        Clear();
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CDib::ReadBmp(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException&) {
        // A failed load leaves the object empty instead of keeping the previous bitmap.
        Clear();
        AfxMessageBox("Read error 1", MB_OK);
        return FALSE;
    }
    return ReadBmp(std::span<const std::uint8_t>(bytes));
}

std::vector<std::uint8_t> CDib::WriteBmp() const
{
    // A bitmap without image bytes yet is written blank.
    return WriteBmpFile(m_header, m_colorEntries, m_image, m_imageSize);
}

BOOL CDib::WriteBmp(const std::string& path) const
{
    try {
        WriteFileAtomically(path, WriteBmp());
    } catch (const CFileException&) {
        AfxMessageBox("write error", MB_OK);
        return FALSE;
    }
    return TRUE;
}

// Reads the file through a private mapping that stays open until Clear. The second parameter is
// not used.
BOOL CDib::OpenMappedFile(const std::string& path, BOOL)
{
    Clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    void* view = MAP_FAILED;
    // An empty file cannot be mapped, so it is left at MAP_FAILED and shares the branch for files
    // that cannot be opened.
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0)
        view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        if (fd >= 0)
            close(fd);
        AfxMessageBox("Empty bitmap file", MB_OK);
        return FALSE;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(view), size);
    std::string message;
    size_t used = 0;
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M' || !Read(bytes, used, message)) {
        Clear();
        // The members do not hold the view and the descriptor yet, so Clear cannot release them
        // and it is done by hand.
        munmap(view, size);
        close(fd);
        AfxMessageBox(kInvalid, MB_OK);
        return FALSE;
    }
    // The header was copied out (the view holds it at an odd address); the image is read
    // in place from the view.
    delete[] m_image;
    // The file header stores the start of the image at offset 10; a 24-bit bitmap without a colour
    // table usually has 14 + 40 = 54 there.
    const std::uint32_t offset = Le32(bytes.data() + 10);
    // The const is cast away only to fit the member's type; the pages are mapped for reading, so
    // writing through m_image would fault.
    m_image = const_cast<std::uint8_t*>(bytes.data()) + offset;
    m_imageOwnership = kNotOwned;
    // From here on Clear unmaps the view and closes the file.
    m_file = fd;
    m_view = view;
    m_mappingSize = size;
    return TRUE;
}

BOOL CDib::SaveAsMappedFile(const std::string& path)
{
    if (!m_header)
        return FALSE;
    try {
        // The complete file is built and written while the old image is still loaded; only
        // OpenMappedFile below clears it.
        WriteFileAtomically(path, WriteBmp());
    } catch (const CFileException&) {
        return FALSE;
    }
    // Reopening computes the size anew from the written header, so the earlier value is kept and
    // put back afterwards.
    const DWORD imageSize = m_imageSize;
    if (!OpenMappedFile(path, FALSE))
        return FALSE;
    m_imageSize = imageSize;
    return TRUE;
}

UINT CDib::RealizeIntoDc(CDC* dc, BOOL background)
{
    if (!m_palette || !dc)
        return 0;
    // The palette must be selected before RealizePalette can map it; a bitmap without a palette
    // reports 0 changed entries.
    dc->SelectPalette(m_palette, background);
    return dc->RealizePalette();
}

BOOL CDib::Draw(CDC* dc, int left, int top, int width, int height)
{
    if (!m_header || !dc)
        return FALSE;
    if (m_palette)
        dc->SelectPalette(m_palette, TRUE);
    // Stretches the whole bitmap into the target rectangle. The source height must be positive,
    // while the header uses a negative one for top-down rows.
    dc->StretchDIBits(left, top, width, height, 0, 0, m_header->biWidth, std::abs(static_cast<int>(m_header->biHeight)),
                      m_image, m_header, DIB_RGB_COLORS, SRCCOPY);
    return TRUE;
}

HBITMAP CDib::MakeDibSection(CDC* dc)
{
    // Works only for a bitmap that has a header but no pixels yet, such as one made by the size
    // constructor.
    if (!m_header || m_image)
        return nullptr;
    void* bits = nullptr;
    m_dibSection = CreateDIBSection(dc, m_header, DIB_RGB_COLORS, &bits);
    if (!m_dibSection)
        return nullptr;
    // The pixels belong to the section, so they are marked as not owned and disappear when Clear
    // deletes it.
    m_image = static_cast<std::uint8_t*>(bits);
    m_imageOwnership = kNotOwned;
    return m_dibSection;
}

BOOL CDib::BuildPalette()
{
    if (m_colorEntries == 0 || !m_colorTable)
        return FALSE;
    delete m_palette;
    m_palette = nullptr;
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(m_colorEntries));
    // The two structures order their colours differently, blue first in the table and red first in
    // the palette, so the fields are copied by name.
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].peRed = m_colorTable[i].rgbRed;
        entries[i].peGreen = m_colorTable[i].rgbGreen;
        entries[i].peBlue = m_colorTable[i].rgbBlue;
        entries[i].peFlags = 0;
    }
    m_palette = new CPalette;
    m_palette->CreatePalette(entries.data(), static_cast<int>(entries.size()));
    return TRUE;
}

BOOL CDib::BuildSystemPalette(CDC* dc)
{
    if (m_colorEntries != 0 || !dc)
        return FALSE;
    // Only a palette device has a system palette to copy; none of this layer's has.
    if (!(dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
        return FALSE;
    return FALSE;
}

HBITMAP CDib::MakeDeviceBitmap(CDC* dc)
{
    if (m_imageSize == 0 || !m_image || !m_header)
        return nullptr;
    // The header is passed twice: first for the size of the new bitmap, then as the description of
    // the bits.
    return CreateDIBitmap(dc, m_header, CBM_INIT, m_image, m_header, DIB_RGB_COLORS);
}

// Converts by way of a device bitmap, which is read back in the wanted format. Only 4-bit and
// 8-bit images qualify, as run-length coding exists for those depths alone, and a DIB section is
// refused.
BOOL CDib::ChangeCompression(CDC* dc, BOOL compress)
{
    if (!m_header || !dc || (m_header->biBitCount != 4 && m_header->biBitCount != 8) || m_dibSection)
        return FALSE;
    CPalette* oldPalette = dc->SelectPalette(m_palette, FALSE);
    HBITMAP device = MakeDeviceBitmap(dc);
    if (!device) {
        dc->SelectPalette(oldPalette, FALSE);
        return FALSE;
    }
    const size_t headerBytes = kInfoHeaderSize + static_cast<size_t>(m_colorEntries) * sizeof(RGBQUAD);
    BITMAPINFOHEADER* header = AllocBlock(headerBytes);
    // Works on a copy of header and colour table, so a failure leaves the bitmap as it was.
    std::memcpy(header, m_header, headerBytes);
    // Undoes what has been set up by this point; the image buffer comes later, so its own failure
    // branch frees it first.
    auto fail = [&](const char* message) {
        AfxMessageBox(message, MB_OK);
        DeleteObject(device);
        delete[] reinterpret_cast<std::uint8_t*>(header);
        dc->SelectPalette(oldPalette, FALSE);
        return FALSE;
    };
    const UINT rows = static_cast<UINT>(std::abs(static_cast<int>(header->biHeight)));
    if (compress) {
        header->biCompression = header->biBitCount == 4 ? BI_RLE4 : BI_RLE8;
        // Without a buffer the call only fills in the header, which gives the compressed size
        // needed for the allocation.
        if (!GetDIBits(dc, device, 0, rows, nullptr, header, DIB_RGB_COLORS))
            return fail("Unable to compress this DIB");
        if (header->biSizeImage == 0)
            return fail("Driver can't do compression");
    } else {
        header->biCompression = BI_RGB;
        header->biSizeImage = static_cast<DWORD>(DibRowSize(header->biWidth, header->biBitCount) * rows);
    }
    auto* image = new std::uint8_t[std::max<DWORD>(header->biSizeImage, 1)]();
    if (!GetDIBits(dc, device, 0, rows, image, header, DIB_RGB_COLORS)) {
        delete[] image;
        return fail("Unable to compress this DIB");
    }
    DeleteObject(device);
    // The old bitmap is given up only now, after both the new header and the new image are
    // complete.
    Clear();
    m_header = header;
    m_headerOwnership = kHeap;
    m_image = image;
    m_imageOwnership = kHeap;
    ComputeMetrics();
    BuildPalette();
    dc->SelectPalette(oldPalette, FALSE);
    return TRUE;
}

// Stores a whole BMP file in the archive. Loading reads it in stages, file header, then info
// header and table, then image, and checks each announced size against the rest of the archive
// before allocating for it. The steps rely on Fail not returning.
void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::vector<std::uint8_t> bytes = WriteBmp();
        ar.Write(bytes.data(), bytes.size());
        return;
    }
    // The bitmap is a BMP file at the archive's position: its file header says how far
    // it reaches, and that is checked against what the archive still holds.
    Clear();
    std::uint8_t fileHeader[kFileHeaderSize];
    ar.Read(fileHeader, sizeof fileHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        ar.Fail(CArchiveException::genericException, kInvalid);
    const std::uint32_t offset = Le32(fileHeader + 10);
    // The lower limit is 14 + 40 = 54 and is tested first, so the subtraction after it cannot wrap
    // below zero.
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset - kFileHeaderSize > ar.Remaining())
        ar.Fail(CArchiveException::endOfFile, kInvalid);
    std::vector<std::uint8_t> bytes(fileHeader, fileHeader + kFileHeaderSize);
    bytes.resize(offset);
    ar.Read(bytes.data() + kFileHeaderSize, offset - kFileHeaderSize);
    BITMAPINFOHEADER h;
    // Copied into a local header, since the bytes in the buffer start at offset 14 and may not be
    // aligned for it.
    std::memcpy(&h, bytes.data() + kFileHeaderSize, kInfoHeaderSize);
    std::uint64_t imageSize = 0;
    if (!DibHeaderUsable(h, imageSize) || imageSize > ar.Remaining())
        ar.Fail(CArchiveException::genericException, kInvalid);
    // The buffer now has the layout of a BMP file, so Read can parse it like one loaded from disk.
    bytes.resize(offset + static_cast<size_t>(imageSize));
    ar.Read(bytes.data() + offset, static_cast<size_t>(imageSize));
    size_t used = 0;
    std::string message;
    if (!Read(bytes, used, message)) {
        Clear();
        ar.Fail(CArchiveException::genericException, message);
    }
}
