// One device-independent bitmap: the information header with its colour table, and the
// image bytes. Read and written as a Windows BMP file (from bytes, a file, a memory-mapped
// file or an archive), taken from memory, drawn stretched, and converted between the
// run-length and plain forms. Every size a file states is checked against what it holds
// before anything is allocated or read.
#pragma once
#include "platform/object.h"
#include "platform/ui/dib_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDC;
class CPalette;

/// A block of memory handed over with its handle, as the framework's global blocks.
struct CGlobalBlock {
    std::unique_ptr<std::uint8_t[]> bytes;
    size_t size = 0;
};
using HGLOBAL = CGlobalBlock*;
/// A new block of `size` zero bytes.
[[nodiscard]] HGLOBAL GlobalAllocBlock(size_t size);

class CDib : public CObject {
    DECLARE_SERIAL(CDib)

public:
    /// Where a header (or image) came from, and so who frees it.
    enum Ownership { kNotOwned = 0, kHeap = 1, kGlobal = 2 };

    /// An empty bitmap.
    CDib();
    /// An owned header of the size and bit count, its colour table zeroed, no image yet.
    CDib(int width, int height, int bitsPerPixel);
    ~CDib() override;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    /// (width, height) from the header; (0, 0) without one.
    [[nodiscard]] CSize GetSize() const;
    /// Takes a header in memory with its colour table and image right behind it. owned:
    /// the header is a heap block of AllocBlock, or the global block given, which this
    /// object then frees. FALSE (the object cleared) when the header is not one it can use.
    BOOL SetFromMemory(BITMAPINFOHEADER* header, BOOL owned, HGLOBAL block = nullptr);
    /// Maps a BMP file read-only and takes the bitmap from it; the file stays mapped until
    /// Clear. FALSE with "Empty bitmap file" or "Invalid bitmap file".
    BOOL OpenMappedFile(const std::string& path, BOOL share);
    /// Writes the bitmap as a BMP file (replacing it safely), then continues with the copy
    /// in the file, mapped. FALSE when the file cannot be written or mapped.
    BOOL SaveAsMappedFile(const std::string& path);
    /// Selects the palette (as a background palette when asked); the entries realised, 0
    /// without a palette.
    UINT RealizeIntoDc(CDC* dc, BOOL background);
    /// Stretches the whole bitmap into the rectangle; FALSE without a header.
    BOOL Draw(CDC* dc, int left, int top, int width, int height);
    /// Image bytes the program may write, from a bitmap of the device; null without a
    /// header or when image bytes exist already.
    HBITMAP MakeDibSection(CDC* dc);
    /// A palette of the colour table; FALSE without one.
    BOOL BuildPalette();
    /// The device's palette, for a bitmap without colour table on a palette device only.
    BOOL BuildSystemPalette(CDC* dc);
    /// A device bitmap of the image; null without image bytes.
    HBITMAP MakeDeviceBitmap(CDC* dc);
    /// 4- and 8-bit bitmaps to run-length form (compress) and back.
    BOOL ChangeCompression(CDC* dc, BOOL compress);
    /// A BMP file from bytes; FALSE with "read error 1", "Invalid bitmap file" or
    /// "Read error 1" (the object left cleared).
    BOOL ReadBmp(std::span<const std::uint8_t> bytes);
    BOOL ReadBmp(const std::string& path);
    /// The BMP file: file header, header with colour table (40 + 4n bytes), image bytes.
    [[nodiscard]] std::vector<std::uint8_t> WriteBmp() const;
    /// Writes the file (replacing it safely); FALSE with "write error".
    BOOL WriteBmp(const std::string& path) const;
    /// The bitmap as a complete BMP file at the archive's position, no tag of its own.
    /// A bitmap that cannot be read fails the archive.
    void Serialize(CArchive& ar) override;
    /// Unmaps a mapped file, frees what is owned, deletes palette and section.
    void Clear();

    /// A heap block for SetFromMemory with ownership (zeroed).
    [[nodiscard]] static BITMAPINFOHEADER* AllocBlock(size_t size);

    // The bitmap, as the framework's class keeps it.
    RGBQUAD* m_colorTable = nullptr;
    HBITMAP m_dibSection = nullptr;
    std::uint8_t* m_image = nullptr;
    BITMAPINFOHEADER* m_header = nullptr;
    HGLOBAL m_globalBlock = nullptr;
    int m_headerOwnership = kNotOwned;
    int m_imageOwnership = kNotOwned;
    DWORD m_imageSize = 0;
    int m_colorEntries = 0;
    int m_file = -1;
    size_t m_mappingSize = 0;
    void* m_view = nullptr;
    CPalette* m_palette = nullptr;

private:
    /// The colour entries and the image size by the header's rules.
    void ComputeMetrics();
    /// Reads a BMP from a source of bytes; the message says why not.
    bool Read(std::span<const std::uint8_t> bytes, size_t& used, std::string& message);
};
