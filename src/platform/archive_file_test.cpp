// Archives stored straight into a file and loaded straight from one: the file holds the
// archive's bytes, a store that fails part way leaves the old file and no temporary file,
// and a load reads what loading the file's bytes reads, errors included.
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
    // Each round adds 4 bytes of integer, 8 of double and a text of one length byte plus 8 to 12
    // characters, so the whole sample comes to 1238890 bytes.
    for (int i = 0; i < 50000; ++i)
        ar << static_cast<std::int32_t>(i) << 0.5 * i << std::string("record ") + std::to_string(i);
}

int ArchiveFileFolderEntries(const std::string& dir)
{
    // The iterator leaves out "." and "..", so a folder holding just the target counts as 1, and a
    // temporary file left beside it would make 2.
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
    // With no sink given, this archive keeps all its bytes in its buffer, which serves as the
    // reference for the file's contents.
    CArchive whole;
    StoreArchiveFileSample(whole);
    // The bound is 262144 bytes. A smaller sample could go out in one piece and the test would no
    // longer cover joining chunks.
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
    // The sample is over a megabyte, so a limit of 102400 bytes is met after part of it was
    // written, and one of 64 bytes by the first write. The first row sets no limit and fails from
    // the callback instead.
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
        // Stays -1 when no CFileException arrives, which tells that outcome from an exception
        // carrying the code 0.
        int osError = -1;
        bool storeFailed = false;
        {
            // Declared inside this block so that the limit is destroyed before the checks below,
            // and created only after the old file was written.
            std::unique_ptr<testsupport::FileSizeLimit> limit;
            if (c.fileSizeLimit) {
                limit = std::make_unique<testsupport::FileSizeLimit>(c.fileSizeLimit);
                ASSERT_TRUE(limit->Applied());
            }
            try {
                StoreArchiveFile(path, [&](CArchive& ar) {
                    // The whole sample is stored before the failure, so the temporary file already
                    // holds data that has to be discarded.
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
        // When the store itself throws, no CFileException is caught and -1 must remain; the 0 in
        // that row of the table is not compared.
        EXPECT_EQ(osError, c.storeThrows ? -1 : c.osError);
        const std::vector<std::uint8_t> left = ReadFileBytes(path);
        EXPECT_EQ(std::string(left.begin(), left.end()), "old contents");
        EXPECT_EQ(ArchiveFileFolderEntries(dir), 1) << "temporary left behind";
    }
}

namespace {

// What a load of the sample makes of an archive: the values, or the error where it stopped.
std::string LoadArchiveFileSample(CArchive& ar)
{
    std::string seen;
    // Archive errors are caught here, inside the load callback, and turned into text, so they do
    // not pass through LoadArchiveFile. A CFileException is not caught and still reaches the test.
    try {
        for (int i = 0; i < 50000; ++i) {
            std::int32_t n = 0;
            double x = 0;
            std::string text;
            ar >> n >> x >> text;
            // Halves of small integers are exact in binary, so the doubles can be compared with !=
            // and need no tolerance.
            if (n != i || x != 0.5 * i || text != "record " + std::to_string(i))
                return "record " + std::to_string(i) + " differs";
        }
        seen = "complete";
    } catch (const CArchiveException& e) {
        // Cause and message together make two loads equal only if they stopped for the same reason
        // at the same place.
        seen = std::to_string(e.m_cause) + " " + e.what();
    }
    return seen;
}

} // namespace

TEST(LoadArchiveFileTest, ReadsAsTheFilesBytesRead)
{
    const std::string dir = testsupport::MakeTempDir("archive_file");
    const std::string path = dir + "/program.PDX";
    StoreArchiveFile(path, StoreArchiveFileSample);
    const std::vector<std::uint8_t> whole = ReadFileBytes(path);
    ASSERT_GT(whole.size(), CArchive::kDefaultWindow * 3);
    // Cut before the first record, inside one, at and about the window's end, and near the end.
    const std::size_t cuts[] = {whole.size(), 0, 3, 1000, CArchive::kDefaultWindow - 1, CArchive::kDefaultWindow,
                                CArchive::kDefaultWindow + 7, whole.size() - 1};
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        WriteFileAtomically(path, bytes);
        CArchive fromMemory(bytes);
        const std::string expected = LoadArchiveFileSample(fromMemory);
        // Keeps the two loads from agreeing on a wrong answer: only the uncut file may be
        // complete. Even the cut by one byte takes the last digit of "record 49999" and must fail.
        EXPECT_EQ(expected == "complete", cut == whole.size()) << expected;
        std::string loaded;
        LoadArchiveFile(path, [&loaded](CArchive& ar) { loaded = LoadArchiveFileSample(ar); });
        EXPECT_EQ(loaded, expected);
    }
}

TEST(LoadArchiveFileTest, AFileThatCannotBeReadIsAFileError)
{
    const std::string dir = testsupport::MakeTempDir("archive_file");
    struct Case {
        const char* name;
        std::string path;
        CFileException::Cause cause;
    };
    const Case cases[] = {
        {"missing", dir + "/none.PDX", CFileException::fileNotFound},
        {"a folder", dir, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set only by the callback, so it shows that the error came before any archive was handed
        // over.
        bool loaded = false;
        try {
            LoadArchiveFile(c.path, [&loaded](CArchive&) { loaded = true; });
            ADD_FAILURE() << "no error";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
        EXPECT_FALSE(loaded);
    }
}
