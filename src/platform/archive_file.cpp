/*
 * Streams a save or load callback's archive to or from disk, so neither direction holds the whole
 * file image.
 */
#include "platform/archive_file.h"

#include "platform/archive.h"
#include "platform/file_io.h"

namespace {

class TempFileSink final : public CArchiveSink {
public:
    explicit TempFileSink(CTempFileBeside& file) : m_file(file) {}
    void Put(std::span<const std::uint8_t> bytes) override { m_file.Write(bytes); }

private:
    CTempFileBeside& m_file;
};

} // namespace

void StoreArchiveFile(const std::string& path, const std::function<void(CArchive&)>& store)
{
    CTempFileBeside file(path);
    TempFileSink sink(file);
    CArchive ar(sink);
    store(ar);
    // Hands over the last partial chunk, which would otherwise be missing from the file.
    ar.Flush();
    // Not reached when the callback or the flush throws.
    file.Commit();
}

void LoadArchiveFile(const std::string& path, const std::function<void(CArchive&)>& load)
{
    CFileReader file(path);
    // The lambda borrows the reader, which must outlive the archive.
    CArchive ar(file.GetSize(), [&file](std::uint8_t* buffer, std::size_t size) { return file.Read(buffer, size); });
    load(ar);
}
