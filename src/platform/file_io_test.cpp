// Crash-safe writes: a failed write leaves the old file, a finished one syncs its folder.
#include "platform/file_io.h"

#include "platform/exceptions.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(WriteFileAtomicallyTest, FileSizeLimitReportsEfbigAndKeepsTheOldFile)
{
    const std::string dir = testsupport::MakeTempDir("file_io");
    const std::string path = dir + "/big.dat";
    // Written before the limit is set, so these three bytes are the last good copy that the checks
    // at the end look for.
    WriteFileAtomically(path, std::string("old"));
    // A file-size limit makes the write fail for every user, root included.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. With it ignored, a write past the limit returns EFBIG
    // instead, and the exception carries that in m_osError.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Just the soft limit goes down. The hard limit copied from `old` stays, so the process may
    // raise the soft one again afterwards. The 1000 bytes written below cannot fit in 64, while
    // the earlier 3 would.
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    int osError = 0;
    try {
        WriteFileAtomically(path, std::string(1000, 'x'));
    } catch (const CFileException& e) {
        osError = e.m_osError;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handling belong to the whole process, so both are put back before
    // the checks and before later tests write files.
    std::signal(SIGXFSZ, previous);
    // osError is still 0 when nothing was thrown, so this also fails if the write is reported as a
    // success.
    EXPECT_EQ(osError, EFBIG);
    const std::vector<std::uint8_t> left = ReadFileBytes(path);
    EXPECT_EQ(std::string(left.begin(), left.end()), "old");
    // Counts every entry of the folder: big.dat alone gives 1, and a temporary file left by the
    // failed write would make it 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1) << "temporary left behind";
}

TEST(ReadFileBytesTest, GivesEveryByteOfFilesOfAnySize)
{
    const std::string dir = testsupport::MakeTempDir("read_bytes");
    // Empty, one byte, both sides of 64 KiB, and a size of several such blocks with a remainder
    // (300001 = 4 * 65536 + 37857), where a read in pieces could lose or repeat bytes.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        // `i * 7` alone repeats every 256 bytes; adding `i / 251` makes distant blocks differ.
        // Byte 0 is 0, while byte 65536 comes to 5 (65536 / 251 = 261, cut to 8 bits), so a 64 KiB
        // block read twice or out of place shows up.
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>(i * 7 + i / 251);
        const std::string path = dir + "/bytes.dat";
        WriteFileAtomically(path, text);
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
}

TEST(ReadFileBytesTest, ReadsAFileThatReportsNoSizeToItsEndAndReportsAMissingOne)
{
    // The kernel's files report a size of 0 and still have text.
    const std::vector<std::uint8_t> status = ReadFileBytes("/proc/self/status");
    const std::string text(status.begin(), status.end());
    EXPECT_NE(text.find("Name:"), std::string::npos);
    // The text ends in a line end, so a read that stopped in the middle of a line is noticed.
    EXPECT_EQ(text.back(), '\n');
    const std::string dir = testsupport::MakeTempDir("read_bytes");
    try {
        (void)ReadFileBytes(dir + "/missing.dat");
        ADD_FAILURE() << "a missing file cannot be read";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(SyncFolderOfTest, SyncsAnExistingFolderAndReportsAMissingOne)
{
    const std::string dir = testsupport::MakeTempDir("file_io");
    // No any.dat exists here: what counts is the folder part of the path. The next path has no
    // slash, so its folder is the working one.
    EXPECT_NO_THROW(SyncFolderOf(dir + "/any.dat"));
    EXPECT_NO_THROW(SyncFolderOf("relative.dat")) << "the working folder";
    try {
        SyncFolderOf(dir + "/missing/any.dat");
        ADD_FAILURE() << "a missing folder cannot be synced";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(RemoveStaleTempFilesTest, RemovesOnlyTheFilesTheProgramMadeAsTemporaries)
{
    const std::string dir = testsupport::MakeTempDir("stale_temp");
    auto put = [&dir](const std::string& name) {
        std::ofstream(dir + "/" + name) << "the user's";
    };
    // What the writer and the scratch maker leave when the program dies before they finish.
    put("Kalvex.ini");
    put("Stylus.db");
    // Holding the objects keeps their destructors from running, so the uncommitted files stay on
    // disk as they would after a crash. Destroyed here, they would remove themselves before the
    // sweep could find them.
    std::vector<std::unique_ptr<CTempFileBeside>> crashed;
    for (const char* target : {"Kalvex.ini", "Stylus.db", "NEVER-SAVED.PDX"})
        crashed.push_back(std::make_unique<CTempFileBeside>(dir + "/" + target));
    const std::string scratch = CreateScratchFile(dir, "brepBU");
    // The user's own files whose names only look like one: a dot and six letters or digits
    // after another file's name, beside that file; and names with the mark that are not a
    // temporary file of ours.
    const char* const kept[] = {"prog.PDX",   "prog.PDX.backup",    "archive.zip", "archive.zip.sha256",
                                "Kalvex.ini.backup", "mytabs.txt", "mytabs.txt.before", "Kalvex.ini.a1B2c3",
                                "Kalvex.ini.kxtmp-a1B2c",  // five characters
                                "Kalvex.ini.kxtmp-a1-2c3", // not letters and digits
                                ".kxtmp-a1B2c3"};          // the mark alone
    for (const char* name : kept)
        put(name);
    // A link or a folder bearing the mark is neither followed nor removed.
    ASSERT_EQ(::symlink((dir + "/Stylus.db").c_str(), (dir + "/Kalvex.ini.kxtmp-LINK01").c_str()), 0);
    // Both names carry a well-formed mark with six letters or digits, so it is the file type that
    // has to spare them, not the name check.
    std::filesystem::create_directory(dir + "/Folder.kxtmp-DIR001");

    // Three files from CTempFileBeside and one from CreateScratchFile. The count would be higher
    // if a kept file, the link or the folder were taken.
    EXPECT_EQ(RemoveStaleTempFiles(dir), 4);
    for (const auto& temp : crashed)
        EXPECT_FALSE(std::filesystem::exists(temp->GetPath())) << temp->GetPath();
    EXPECT_FALSE(std::filesystem::exists(scratch));
    for (const char* name : {"Kalvex.ini", "Stylus.db"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/Kalvex.ini.kxtmp-LINK01"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/Folder.kxtmp-DIR001"));
}

TEST(RemoveStaleTempFilesTest, TheWriterAndTheScratchMakerNameTheirFilesWithTheMark)
{
    const std::string dir = testsupport::MakeTempDir("temp_names");
    const CTempFileBeside temp(dir + "/PART.PDX");
    const std::string name = std::filesystem::path(temp.GetPath()).filename().string();
    // With a start position of 0, rfind matches at the beginning or not at all, so this checks
    // that the temporary name starts with the target's whole name and a dot.
    EXPECT_EQ(name.rfind("PART.PDX.", 0), 0u) << name;
    EXPECT_TRUE(IsTempFileName(name)) << name;
    const std::string scratch = std::filesystem::path(CreateScratchFile(dir, "brepBU")).filename().string();
    EXPECT_TRUE(IsTempFileName(scratch)) << scratch;
    struct stat info {};
    ASSERT_EQ(::stat((dir + "/" + scratch).c_str(), &info), 0);
    // The mask drops the file-type bits that st_mode also holds and leaves the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's only";
    try {
        (void)CreateScratchFile(dir + "/missing", "brepBU");
        ADD_FAILURE() << "a missing folder holds no file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find(dir + "/missing"), std::string::npos) << e.what();
    }
}

TEST(RemoveStaleTempFilesTest, InAFolderSharedWithAnotherWriterOnlyOldOnesGo)
{
    const std::string dir = testsupport::MakeTempDir("stale_shared");
    WriteFileAtomically(dir + "/PART.VNQ", std::string("x"));
    struct Case {
        const char* name;
        std::int64_t writtenAt; // seconds since the epoch
        bool removed;
    };
    // The sweep below gets 4000 as its limit and the comparison is strict: 1000 is before it and
    // goes, while 4000 and 5000 stay.
    const Case cases[] = {
        {"left by a crash long ago", 1000, true},
        {"another program is writing it now", 5000, false},
        {"written at the limit itself", 4000, false},
    };
    std::vector<std::unique_ptr<CTempFileBeside>> temps;
    for (const Case& c : cases) {
        // All three are made for the same target and exist together, which works because each gets
        // its own unique name.
        temps.push_back(std::make_unique<CTempFileBeside>(dir + "/PART.VNQ"));
        // The first entry is the access time and the second the time of the last write, which the
        // sweep goes by. Nothing is written to the file afterwards, so the time set here holds.
        const timespec times[2] = {{c.writtenAt, 0}, {c.writtenAt, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, temps.back()->GetPath().c_str(), times, 0), 0);
    }
    EXPECT_EQ(RemoveStaleTempFiles(dir, 4000), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(std::filesystem::exists(temps[i]->GetPath()), !cases[i].removed);
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/PART.VNQ"));
}

namespace {

// Gives the bytes as a string, zeros included, so that contents can be compared directly with
// literals.
std::string ReadAll(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(AppendFileDurablyTest, AddsAtTheEndOfTheSameFileAndSaysWhatItFound)
{
    const std::string dir = testsupport::MakeTempDir("append");
    struct Case {
        const char* name;
        const char* before; // null: no file
        AppendedAfter after;
        const char* expected;
    };
    const Case cases[] = {
        {"no file", nullptr, AppendedAfter::kNothing, "new\n"},
        {"empty file", "", AppendedAfter::kNothing, "new\n"},
        {"whole lines", "one\ntwo\n", AppendedAfter::kWholeLine, "one\ntwo\nnew\n"},
        {"a line cut short", "one\ntw", AppendedAfter::kPartialLine, "one\ntw\nnew\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/history.txt";
        // The path is shared by all cases, so the last round's file must go first; otherwise "no
        // file" would depend on what ran before it.
        std::filesystem::remove(path);
        if (c.before)
            WriteFileAtomically(path, std::string(c.before));
        // A second name of the file sees the new bytes: it is the same file, not a copy.
        const std::string link = dir + "/link.txt";
        // create_hard_link fails when the name is already taken, so the last round's link has to
        // go too.
        std::filesystem::remove(link);
        // The link is made after WriteFileAtomically, since that puts a new file in place by a
        // rename; a link made earlier would still name the old file.
        if (c.before)
            std::filesystem::create_hard_link(path, link);
        // For "one\ntw" the call first ends the partial line and then adds its text, giving
        // "one\ntw\nnew\n"; without that step the two would run together as "twnew".
        EXPECT_EQ(AppendFileDurably(path, "new\n"), c.after);
        EXPECT_EQ(ReadAll(path), c.expected);
        if (c.before) {
            EXPECT_EQ(ReadAll(link), c.expected);
        }
    }
}

TEST(AppendFileDurablyTest, AFailedWriteIsCutOffAndLeavesTheFileAsItWas)
{
    const std::string dir = testsupport::MakeTempDir("append-full");
    const std::string kept = dir + "/kept.txt";
    // Eight bytes ending in '\n', so the append has no partial line to end first.
    const std::string history = "one\ntwo\n";
    WriteFileAtomically(kept, history);
    const std::string fresh = dir + "/fresh.txt";
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {{"an existing file", kept}, {"a new file", fresh}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool threw = false;
        try {
            // The limit is 8 + 3 = 11 bytes. The existing file has room for 3 of the 64 new bytes
            // and the new file for 11, so both writes fail part way and there is something to cut
            // off. The object's lifetime ends as the exception leaves the try block, before the
            // handler runs.
            testsupport::FileSizeLimit full(history.size() + 3);
            ASSERT_TRUE(full.Applied());
            (void)AppendFileDurably(c.path, std::string(64, 'x'));
        } catch (const CFileException& e) {
            threw = true;
            EXPECT_EQ(e.m_osError, EFBIG);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
        EXPECT_TRUE(threw);
    }
    // Read after both cases: the bytes that fitted under the limit must be gone again, leaving
    // exactly the first eight.
    EXPECT_EQ(ReadAll(kept), history);
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "a file the failed write made is gone again";
}

TEST(ReadFirstLineTest, StopsAtTheFirstLineEnd)
{
    const std::string dir = testsupport::MakeTempDir("first-line");
    struct Case {
        const char* name;
        std::string contents;
        std::string line;
    };
    // The last case puts the line end after 5000 bytes, so the line has to be put together from
    // several reads and the "b" behind it dropped.
    const Case cases[] = {
        {"two lines", "M01:\nrest\n", "M01:"},
        {"no line end", "M02:opt", "M02:opt"},
        {"empty", "", ""},
        {"longer than a read", std::string(5000, 'a') + "\nb", std::string(5000, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomically(dir + "/f", c.contents);
        EXPECT_EQ(ReadFirstLine(dir + "/f"), c.line);
    }
    // A missing file throws, which keeps it apart from an empty one, whose first line is an empty
    // string.
    EXPECT_THROW((void)ReadFirstLine(dir + "/missing"), CFileException);
}

TEST(ReadFileBytesUpToTest, ReadsUpToTheLimitAndRefusesMoreUnread)
{
    const std::string dir = testsupport::MakeTempDir("read_up_to");
    struct Case {
        const char* name;
        std::size_t size;
        bool read;
    };
    // The limit is 10 bytes and is itself allowed: 10 are read, 11 refused. The names also serve
    // as file names, and the 11-byte "past it" is used again below.
    const Case cases[] = {{"empty", 0, true}, {"below", 9, true}, {"at the limit", 10, true}, {"past it", 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        WriteFileAtomically(path, std::string(c.size, 'x'));
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytesUpTo(path, 10);
        // An ASSERT, so the test stops here on a mismatch and the size check below does not look
        // into an empty optional.
        ASSERT_EQ(bytes.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(bytes->size(), c.size);
        }
    }
    EXPECT_THROW((void)ReadFileBytesUpTo(dir + "/missing", 10), CFileException);
    // On POSIX a folder can be opened for reading, so a successful open alone does not show that
    // the path names a file.
    EXPECT_THROW((void)ReadFileBytesUpTo(dir, 10), CFileException) << "a folder is no file";
    // kMaxImportFileBytes is 8 << 20 = 8388608 bytes, shown as 8 MB; 1000 is less than one MB and
    // is shown in bytes.
    EXPECT_EQ(FileTooLargeText(kMaxImportFileBytes), "The file is larger than 8 MB.");
    EXPECT_EQ(FileTooLargeText(1000), "The file is larger than 1000 bytes.");
    EXPECT_EQ(ImportTooLargeText(dir + "/past it", 10),
              "The file is too large to import:\n\n" + dir + "/past it\n\nIt holds 11 bytes; a file to import may "
                                                          "hold up to 10 bytes.");
    // With no file to ask for its size, the sentence "It holds ..." is left out and the limit is
    // still given.
    EXPECT_EQ(ImportTooLargeText(dir + "/missing", kMaxImportFileBytes),
              "The file is too large to import:\n\n" + dir + "/missing\n\nA file to import may hold up to 8 MB.")
        << "a file gone since it was refused is still named";
}
