// Archives stored straight into a file: the file holds the archive's bytes, and a store
// that fails part way leaves the old file and no temporary file.
#include "platform/archive_file.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

// Enough to take several chunks: numbers and texts as records hold them.
void StoreArchiveFileSample(CArchive& ar)
{
    for (int i = 0; i < 50000; ++i)
        ar << static_cast<std::int32_t>(i) << 0.5 * i << std::string("record ") + std::to_string(i);
}

int ArchiveFileFolderEntries(const std::string& dir)
{
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    return files;
}

} // namespace

TEST(StoreArchiveFileTest, TheFileHoldsTheArchivesBytes)
{
    const std::string dir = testsupport::MakeTempDir("archive_file");
    const std::string path = dir + "/program.PDX";
    WriteFileAtomically(path, std::string("old"));
    StoreArchiveFile(path, StoreArchiveFileSample);
    CArchive whole;
    StoreArchiveFileSample(whole);
    ASSERT_GT(whole.Buffer().size(), std::size_t{4} << 16);
    EXPECT_EQ(ReadFileBytes(path), whole.Buffer());
    EXPECT_EQ(ArchiveFileFolderEntries(dir), 1);
}

TEST(StoreArchiveFileTest, AFailedStoreKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::size_t fileSizeLimit; // 0: none
        bool storeThrows;
        int osError; // of the CFileException expected; 0 for the store's own exception
    };
    const Case cases[] = {
        {"the store fails after some chunks went out", 0, true, 0},
        {"a write fails part way", std::size_t{100} << 10, false, EFBIG},
        {"the first write fails", 64, false, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testsupport::MakeTempDir("archive_file");
        const std::string path = dir + "/program.PDX";
        WriteFileAtomically(path, std::string("old contents"));
        int osError = -1;
        bool storeFailed = false;
        {
            std::unique_ptr<testsupport::FileSizeLimit> limit;
            if (c.fileSizeLimit) {
                limit = std::make_unique<testsupport::FileSizeLimit>(c.fileSizeLimit);
                ASSERT_TRUE(limit->Applied());
            }
            try {
                StoreArchiveFile(path, [&](CArchive& ar) {
                    StoreArchiveFileSample(ar);
                    if (c.storeThrows)
                        ar.Fail(CArchiveException::badIndex, "a record names nothing");
                });
            } catch (const CFileException& e) {
                osError = e.m_osError;
            } catch (const CArchiveException&) {
                storeFailed = true;
            }
        }
        EXPECT_EQ(storeFailed, c.storeThrows);
        EXPECT_EQ(osError, c.storeThrows ? -1 : c.osError);
        const std::vector<std::uint8_t> left = ReadFileBytes(path);
        EXPECT_EQ(std::string(left.begin(), left.end()), "old contents");
        EXPECT_EQ(ArchiveFileFolderEntries(dir), 1) << "temporary left behind";
    }
}
