// The library file on disk: missing, damaged and unreadable files, crash-safe saving with a
// backup, and failed writes that leave the old library as it was (as root too).
#include "library/library_store.h"

#include "model/ent_tp.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// One tab with one entry of two records: a header carrying the entry's label and creation time,
// then a point with feature number 1. Tests that need more entries move them out of further calls.
std::vector<LibraryTab> Library(const std::string& caption, const std::string& entry, double time)
{
    std::vector<LibraryTab> tabs(1);
    tabs[0].caption = caption;
    LibraryRecords records;
    records.push_back(MakeEntryHeader(entry, time));
    auto point = std::make_unique<ent_tp>();
    point->m_kind = Kind::Point;
    point->m_featureNumber = 1;
    records.push_back(std::move(point));
    tabs[0].entries.push_back(std::move(records));
    return tabs;
}

// GoogleTest builds a new fixture for each test, so each one asks for its own folder. m_path is
// initialised from m_folder and must stay declared after it.
class LibraryStoreTest : public ::testing::Test {
protected:
    std::string m_folder = testsupport::MakeTempDir("library");
    std::string m_path = m_folder + "/LIBRARY.PDL";
};

} // namespace

TEST_F(LibraryStoreTest, FolderComesFromTheProfileWithTheFileNameOfTheStringTable)
{
    // The folder goes into the profile without a slash at its end; the slash in the expected path
    // is the one LibraryFolder adds.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Library Dir", m_folder));
    EXPECT_EQ(LibraryFilePath(), m_folder + "/LIBRARY.PDL");
}

TEST_F(LibraryStoreTest, MissingFileIsTheNormalStartWithoutMessage)
{
    const LibraryLoad load = LoadLibrary(m_path);
    EXPECT_EQ(load.status, LibraryLoad::Status::kMissing);
    EXPECT_TRUE(load.message.empty());
    EXPECT_FALSE(load.ProtectsFile());
}

TEST_F(LibraryStoreTest, SavedLibraryLoadsAgain)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Holes", "Bore", 42)), "");
    const LibraryLoad load = LoadLibrary(m_path);
    ASSERT_EQ(load.status, LibraryLoad::Status::kLoaded);
    ASSERT_EQ(load.tabs.size(), 1u);
    EXPECT_EQ(load.tabs[0].caption, "Holes");
    EXPECT_EQ(load.tabs[0].entries[0][0]->m_label, "Bore");
    EXPECT_FALSE(std::filesystem::exists(LibraryBackupPath(m_path))) << "nothing to keep before the first save";
}

TEST_F(LibraryStoreTest, SavingKeepsThePreviousLibraryAsBackup)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Old", "Bore", 1)), "");
    // Taken before the second save, as the backup must equal these bytes exactly.
    const std::vector<std::uint8_t> old = ReadFileBytes(m_path);
    ASSERT_EQ(SaveLibrary(m_path, Library("New", "Bore", 2)), "");
    EXPECT_EQ(ReadFileBytes(LibraryBackupPath(m_path)), old);
    EXPECT_EQ(LoadLibrary(m_path).tabs[0].caption, "New");
}

TEST_F(LibraryStoreTest, SavingNoTabLeavesTheFileUnchanged)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Kept", "Bore", 1)), "");
    const std::vector<std::uint8_t> before = ReadFileBytes(m_path);
    // An empty span returns before the file is opened, and the empty result counts as success.
    EXPECT_EQ(SaveLibrary(m_path, {}), "");
    EXPECT_EQ(ReadFileBytes(m_path), before);
}

TEST_F(LibraryStoreTest, DamagedFileIsReportedProtectedAndUnchanged)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Holes", "Bore", 1)), "");
    std::vector<std::uint8_t> bytes = ReadFileBytes(m_path);
    // Half of a valid file makes the parser fail while reading the bytes still succeeds, hence
    // kDamaged and not kUnreadable.
    bytes.resize(bytes.size() / 2);
    WriteFileAtomically(m_path, bytes);

    const LibraryLoad load = LoadLibrary(m_path);
    EXPECT_EQ(load.status, LibraryLoad::Status::kDamaged);
    EXPECT_TRUE(load.tabs.empty());
    EXPECT_NE(load.message.find("damaged"), std::string::npos) << load.message;
    EXPECT_TRUE(load.ProtectsFile());
    // Loading must leave the damaged file as it found it.
    EXPECT_EQ(ReadFileBytes(m_path), bytes);

    std::string error;
    EXPECT_TRUE(ReadLibraryEntry(m_path, "Bore", error).empty());
    EXPECT_FALSE(error.empty());
    ent_tp link;
    link.m_label = "Bore";
    // 0 means here that no comparison was possible; error holds the cause.
    EXPECT_EQ(CompareLinkedEntry(m_path, link, error), 0);
}

TEST_F(LibraryStoreTest, AFolderInPlaceOfTheFileIsUnreadable)
{
    // Something stands at the path but cannot be read as a file, so the cause is not fileNotFound
    // and a message is due.
    std::filesystem::create_directories(m_path);
    const LibraryLoad load = LoadLibrary(m_path);
    EXPECT_EQ(load.status, LibraryLoad::Status::kUnreadable);
    EXPECT_FALSE(load.message.empty());
}

TEST_F(LibraryStoreTest, FailedWriteLeavesTheOldLibrary)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Old", "Bore", 1)), "");
    const std::vector<std::uint8_t> before = ReadFileBytes(m_path);
    std::vector<LibraryTab> big = Library("New", "Bore", 2);
    // Fifty more entries push the new library past the limit set below, which is the old size plus
    // 100 bytes.
    for (int i = 0; i < 50; ++i)
        big[0].entries.push_back(std::move(Library("x", "Entry " + std::to_string(i), i)[0].entries[0]));
    std::string error;
    {
        // The limit still leaves room for a backup of the old file, so it is the library's own
        // write that fails. The block ends the limit before the checks.
        testsupport::FileSizeLimit limit(before.size() + 100);
        error = SaveLibrary(m_path, big);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(m_path), before);
}

TEST_F(LibraryStoreTest, AFailedSaveNamesTheFileAndTheCause)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Old", "Bore", 1)), "");
    const std::vector<std::uint8_t> before = ReadFileBytes(m_path);
    std::vector<LibraryTab> big = Library("New", "Bore", 2);
    for (int i = 0; i < 50; ++i)
        big[0].entries.push_back(std::move(Library("x", "Entry " + std::to_string(i), i)[0].entries[0]));
    struct Case {
        const char* name;
        std::function<std::string()> save;
        std::string file;  // the file the message names
        std::string cause; // a part of the cause's text
    };
    // The order counts: the first case leaves a backup file behind, which the second has to remove
    // before it can put a folder there.
    const Case cases[] = {
        {"past the file-size limit",
         [&] {
             testsupport::FileSizeLimit limit(before.size() + 100);
             return SaveLibrary(m_path, big);
         },
         m_path, "largest file size"},
        {"the backup cannot be written",
         [&] {
             std::filesystem::remove(LibraryBackupPath(m_path));
             // A folder in the backup's place keeps the finished file from being renamed onto it,
             // and the system's text for that is the cause the case looks for.
             std::filesystem::create_directories(LibraryBackupPath(m_path) + "/in-the-way");
             const std::string error = SaveLibrary(m_path, big);
             // Removed within the case, so the folder does not outlast it.
             std::filesystem::remove_all(LibraryBackupPath(m_path));
             return error;
         },
         LibraryBackupPath(m_path), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = c.save();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
        EXPECT_EQ(ReadFileBytes(m_path), before);
    }
}

TEST_F(LibraryStoreTest, ReadingAnEntryAndComparingALinkGoThroughTheFile)
{
    ASSERT_EQ(SaveLibrary(m_path, Library("Holes", "Bore", 7)), "");
    std::string error;
    // Two records: the header and its point.
    EXPECT_EQ(ReadLibraryEntry(m_path, "Bore", error).size(), 2u);
    EXPECT_EQ(error, "");
    ent_tp link;
    link.m_label = "Bore";
    SetCreationTime(link, 7);
    // The entry was saved with time 7: the same time in the link gives 1, time 8 gives -1, and a
    // missing library gives 0 with no error text.
    EXPECT_EQ(CompareLinkedEntry(m_path, link, error), 1);
    SetCreationTime(link, 8);
    EXPECT_EQ(CompareLinkedEntry(m_path, link, error), -1);
    EXPECT_EQ(CompareLinkedEntry(m_folder + "/none.PDL", link, error), 0);
    EXPECT_EQ(error, "") << "a missing library is not reported";
}
