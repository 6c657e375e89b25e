/*
 * Drives the profile functions against real files in temporary folders and compares both the
 * values they return and the exact bytes left on disk. Most tests run on a fixture that points the
 * process-wide profile state at a fresh folder and puts it back afterwards. Files are written
 * behind the profile's back to show when a read, a read scope or the generation number notices the
 * disk. Other tests force failures, such as UTF-16 text, a folder in the file's place or a
 * file-size limit, and check that nothing already stored is lost.
 */
#include "platform/profile.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

// Binary mode keeps CR and NUL bytes as they are, so results compare byte for byte. A file that
// cannot be opened gives an empty text rather than an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's whole content without going through the profile. The temporary stream closes
// at the end of the statement, so the bytes are in place before the next call. The folder must
// already exist, and a failure is not reported.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Folder, program and cache outlive a single test because they belong to the process. Each test
// therefore starts in an empty folder with nothing remembered, and leaves the default folder and
// program behind it.
class CProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("profile");
        SetProfileFolder(m_dir);
        ResetProfileCache();
    }
    void TearDown() override
    {
        SetProfileFolder("");
        // Some tests switch to "Varnoq"; without this the tests after them would look for another
        // file name.
        SetProfileProgram("Kalvex");
    }
    std::string m_dir;
};

} // namespace

TEST_F(CProfileTest, DefaultFileLivesInTheConfigurationFolder)
{
    // Undoes the override made by SetUp, since the default path shows only when no folder is set.
    SetProfileFolder("");
    // XDG_CONFIG_HOME must be set when the tests run: getenv gives null for an unset variable, and
    // a std::string cannot be built from null.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetProfilePath(), config + "/Kalvex/Kalvex.ini");
    SetProfileProgram("Varnoq");
    EXPECT_EQ(GetProfileFolder(), config + "/Varnoq");
    EXPECT_EQ(GetProfilePath(), config + "/Varnoq/Varnoq.ini");
}

TEST_F(CProfileTest, WritesAnIniFileAndReadsItBack)
{
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Beeper On", 1));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", "4098.0"));
    ASSERT_TRUE(WriteProfileString("DCC Settings", "StandOff", "0.20000000"));
    // Fixes the layout: sections and entries in the order they were written, names in the case
    // they were given, and one blank line between sections.
    EXPECT_EQ(ReadText(m_dir + "/Kalvex.ini"),
              "[SYSTEM SETTINGS]\nBeeper On=1\ncflags=4098.0\n\n[DCC Settings]\nStandOff=0.20000000\n");
    // Drops the cached document, so the reads below have to parse the file just written.
    ResetProfileCache();
    EXPECT_EQ(GetProfileInt("system settings", "BEEPER ON", 7), 1);
    EXPECT_EQ(GetProfileString("System Settings", "CFlags"), "4098.0");
}

TEST_F(CProfileTest, IntegerReads)
{
    struct Case {
        const char* name;
        const char* stored;  // nullptr: absent
        int expected;
    };
    // The default 42 differs from every number stored here, so a fallback cannot pass for a parsed
    // value. "12ab" and "1.5" would give 12 and 1 if parsing stopped at the first bad character.
    // 4294967295 is the largest 32-bit word and wraps to -1; one more no longer fits and gives the
    // default.
    const Case cases[] = {
        {"absent", nullptr, 42},        {"empty", "", 42},           {"zero", "0", 0},
        {"negative", "-1", -1},         {"blanks", " 17 ", 17},      {"letters", "abc", 42},
        {"trailing letters", "12ab", 42}, {"decimal text", "1.5", 42}, {"unsigned word", "4294967295", -1},
        {"too large", "4294967296", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored, so that "absent" holds wherever that row stands in
        // the table.
        DeleteProfileEntry("S", "k");
        if (c.stored) {
            ASSERT_TRUE(WriteProfileString("S", "k", c.stored));
        }
        EXPECT_EQ(GetProfileInt("S", "k", 42), c.expected);
    }
}

TEST_F(CProfileTest, ReadsSeeChangesMadeBehindTheCache)
{
    ASSERT_TRUE(WriteProfileInt("S", "k", 1));
    EXPECT_EQ(GetProfileInt("S", "k", 0), 1);
    // The new text is 11 bytes against the old 8, so the change shows in the file's size even if
    // both writes carry the same time stamp.
    WriteText(m_dir + "/Kalvex.ini", "[S]\nk=2222\n");
    EXPECT_EQ(GetProfileInt("S", "k", 0), 2222);
}

TEST_F(CProfileTest, ReadScopeLooksAtTheDiskOncePerFileAndSeesItsOwnWrites)
{
    ASSERT_TRUE(WriteProfileInt("S", "k", 1));
    {
        const CProfileReadScope scope;
        EXPECT_EQ(GetProfileInt("S", "k", 0), 1);
        // A change behind the profile's back waits for the scope to end ...
        WriteText(m_dir + "/Kalvex.ini", "[S]\nk=2222\n");
        EXPECT_EQ(GetProfileInt("S", "k", 0), 1);
        // ... while a write through the profile is seen at once.
        ASSERT_TRUE(WriteProfileInt("S", "k", 3));
        EXPECT_EQ(GetProfileInt("S", "k", 0), 3);
        WriteText(m_dir + "/Kalvex.ini", "[S]\nk=44444\n");
        {
            const CProfileReadScope nested;
            EXPECT_EQ(GetProfileInt("S", "k", 0), 3) << "a nested scope joins the outer one";
        }
        // The end of the nested scope must not end the outer one: the disk already holds 44444,
        // yet the answer stays 3.
        EXPECT_EQ(GetProfileInt("S", "k", 0), 3);
        // Another folder is another file: looked at once like the first.
        const std::string other = testsupport::MakeTempDir("profile-other");
        WriteText(other + "/Kalvex.ini", "[S]\nk=5\n");
        SetProfileFolder(other);
        EXPECT_EQ(GetProfileInt("S", "k", 0), 5);
        // Goes back while the scope is still open, so the read after the block asks the first file
        // again and finds the 44444 written earlier.
        SetProfileFolder(m_dir);
    }
    EXPECT_EQ(GetProfileInt("S", "k", 0), 44444);
    {
        // The next scope looks at the disk again.
        WriteText(m_dir + "/Kalvex.ini", "[S]\nk=666666\n");
        // Opened after the file changed. The 44444 read just before must not count as this scope's
        // look at the disk.
        const CProfileReadScope scope;
        EXPECT_EQ(GetProfileInt("S", "k", 0), 666666);
    }
}

TEST_F(CProfileTest, GenerationMovesWhenTheProfileMayHaveChangedOnly)
{
    ASSERT_TRUE(WriteProfileInt("S", "k", 1));
    const std::string other = testsupport::MakeTempDir("profile-generation");
    struct Case {
        const char* name;
        // Returns void because a failing ASSERT macro returns from the function around it; here
        // that leaves the lambda, not the test.
        std::function<void()> act;
        bool moves;
    };
    // The rows run in order and build on each other: the deletion removes the 333 put on disk one
    // row earlier, and each "back to" row undoes the switch before it. A new row must leave the
    // state the next one expects.
    const Case cases[] = {
        {"reads", [] { (void)GetProfileInt("S", "k", 0); (void)GetProfileString("S", "k"); }, false},
        {"write through the profile", [] { ASSERT_TRUE(WriteProfileInt("S", "k", 22)); }, true},
        {"file replaced on disk", [this] { WriteText(m_dir + "/Kalvex.ini", "[S]\nk=333\n"); }, true},
        {"entry deleted", [] { ASSERT_TRUE(DeleteProfileEntry("S", "k")); }, true},
        {"absent entry deleted", [] { ASSERT_TRUE(DeleteProfileEntry("S", "never")); }, false},
        {"refused write", [] { EXPECT_FALSE(WriteProfileString("", "k", "1")); }, false},
        {"write inside a batch", [] {
             CProfileWriteBatch batch;
             ASSERT_TRUE(WriteProfileInt("S", "k", 4444));
         }, true},
        {"another folder", [other] { SetProfileFolder(other); }, true},
        {"back to the first folder", [this] { SetProfileFolder(m_dir); }, true},
        {"another program", [] { SetProfileProgram("Varnoq"); }, true},
        {"back to the first program", [] { SetProfileProgram("Kalvex"); }, true},
        {"cache forgotten", [] { ResetProfileCache(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking also looks at the disk, so this call takes in earlier changes and a difference
        // seen later comes from the act alone.
        const std::uint64_t before = GetProfileGeneration();
        EXPECT_EQ(GetProfileGeneration(), before) << "asking twice changes nothing";
        c.act();
        if (c.moves)
            EXPECT_NE(GetProfileGeneration(), before);
        else
            EXPECT_EQ(GetProfileGeneration(), before);
    }
    // The value from the batch row is still in the first folder after the switches of folder and
    // program and the forgotten cache.
    EXPECT_EQ(GetProfileInt("S", "k", 0), 4444);
}

TEST_F(CProfileTest, GenerationInsideAReadScopeSeesOwnWritesButNotTheDisk)
{
    ASSERT_TRUE(WriteProfileInt("S", "k", 1));
    const CProfileReadScope scope;
    // Taken inside the scope, so this call already uses up the scope's one look at the disk.
    const std::uint64_t before = GetProfileGeneration();
    WriteText(m_dir + "/Kalvex.ini", "[S]\nk=2222\n");
    EXPECT_EQ(GetProfileGeneration(), before) << "the disk is looked at once per scope";
    ASSERT_TRUE(WriteProfileInt("S", "k", 3));
    EXPECT_NE(GetProfileGeneration(), before);
}

TEST_F(CProfileTest, BinaryRoundTrip)
{
    // Covers a leading zero byte, both sides of the sign bit and the highest value; each byte
    // becomes two upper-case hex digits.
    const std::vector<std::uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF};
    ASSERT_TRUE(WriteProfileBinary("S", "b", bytes));
    EXPECT_EQ(GetProfileString("S", "b"), "007F80FF");
    std::vector<std::uint8_t> back;
    EXPECT_TRUE(GetProfileBinary("S", "b", back));
    EXPECT_EQ(back, bytes);
    // Two characters long, so it is refused for the letter G and not for an odd number of digits.
    ASSERT_TRUE(WriteProfileString("S", "b", "0G"));
    EXPECT_FALSE(GetProfileBinary("S", "b", back));
    // The vector still held the four bytes of the good read, so this shows that a failed read
    // clears it.
    EXPECT_TRUE(back.empty());
}

TEST_F(CProfileTest, BatchWritesTheFileOnce)
{
    {
        CProfileWriteBatch batch;
        ASSERT_TRUE(WriteProfileInt("S", "a", 1));
        ASSERT_TRUE(WriteProfileInt("S", "b", 2));
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/Kalvex.ini"));
        // Reads inside the batch see the pending value although no file exists yet.
        EXPECT_EQ(GetProfileInt("S", "b", 0), 2);
        {
            CProfileWriteBatch inner;
            ASSERT_TRUE(WriteProfileInt("S", "c", 3));
        }
        // The inner batch has ended here, and its destructor must leave the writing to the outer
        // one.
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/Kalvex.ini"));
    }
    // No Commit was called: the outer batch's destructor stored all three entries.
    EXPECT_EQ(ReadText(m_dir + "/Kalvex.ini"), "[S]\na=1\nb=2\nc=3\n");
}

TEST_F(CProfileTest, BatchReportsARefusedWrite)
{
    CProfileWriteBatch batch;
    ASSERT_TRUE(WriteProfileInt("S", "a", 1));
    // In an INI line the first '=' ends the name, so such a name could not be read back.
    EXPECT_FALSE(WriteProfileInt("S", "bad=key", 2));
    // The refusal makes the result false but does not hold back the good entry: a=1 is on disk
    // right after this call, with the batch still open.
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(ReadText(m_dir + "/Kalvex.ini"), "[S]\na=1\n");
}

namespace {
// Full paths of the files set aside for one profile file, sorted because a directory is listed in
// no fixed order.
std::vector<std::string> FilesAside(const std::string& folder, const std::string& name)
{
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string file = e.path().filename().string();
        // rfind with position 0 tests for a prefix. The added dot leaves out the profile file
        // itself, and the length test keeps size() - 4 from wrapping below zero.
        if (file.rfind(name + ".", 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".bad")
            aside.push_back(e.path().string());
    }
    std::sort(aside.begin(), aside.end());
    return aside;
}

// Puts the little-endian mark FF FE first and a zero byte after each character, so "k" becomes 6B
// 00. This is right for ASCII text only.
std::string Utf16Le(std::string_view text)
{
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}
} // namespace

TEST_F(CProfileTest, AFileThatCannotBeReadIsKeptAsideNamedAndTheProgramGoesOnFromDefaults)
{
    using namespace std::string_literals;
    const std::string settings = "[S]\r\nk=7\r\n";
    struct Case {
        const char* name;
        const char* program;
        std::string bytes;
        const char* why;
    };
    std::string utf16be = "\xFE\xFF";
    // Big-endian puts the zero byte first. The s suffix is needed because a plain "\0" would turn
    // into an empty string.
    for (const char c : settings)
        utf16be += "\0"s + c;
    // Cutting two bytes removes the mark, so that row must be recognised by its zero bytes. In the
    // NUL row "[S]\n" and "k=7\n" take offsets 0 to 7, which puts the NUL at 8.
    const Case cases[] = {
        {"UTF-16 with its mark", "Kalvex", Utf16Le(settings), "saved as UTF-16"},
        {"UTF-16 big-endian", "Kalvex", utf16be, "saved as UTF-16"},
        {"UTF-16 without a mark", "Kalvex", Utf16Le(settings).substr(2), "saved as UTF-16"},
        {"a NUL byte in the text", "Kalvex", "[S]\nk=7\n\0junk"s, "NUL byte at offset 8"},
        {"Varnoq's profile", "Varnoq", Utf16Le(settings), "saved as UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that exactly one set-aside file can be expected below.
        SetProfileFolder(testsupport::MakeTempDir("profile-bad"));
        SetProfileProgram(c.program);
        const std::string path = GetProfilePath();
        WriteText(path, c.bytes);

        // This read finds the bad file and sets it aside. Getting 5 and not the stored 7 shows
        // that nothing was taken from it.
        EXPECT_EQ(GetProfileInt("S", "k", 5), 5) << "defaults";
        const std::vector<std::string> notices = TakeProfileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(path), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(c.why), std::string::npos) << notices[0];
        const std::vector<std::string> aside = FilesAside(GetProfileFolder(), std::string(c.program) + ".ini");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(notices[0].find(aside[0]), std::string::npos) << "says where it was kept: " << notices[0];
        EXPECT_EQ(ReadText(aside[0]), c.bytes) << "kept byte for byte";

        // The program goes on from defaults: what it writes is a plain new file.
        ASSERT_TRUE(WriteProfileInt("S", "k", 1));
        EXPECT_EQ(ReadText(path), "[S]\nk=1\n");
        EXPECT_EQ(GetProfileInt("S", "k", 5), 1);
        EXPECT_TRUE(TakeProfileNotices().empty()) << "told once";
    }
}

TEST_F(CProfileTest, UnreadableFileIsNeverOverwrittenAndTheOperatorIsTold)
{
    // A folder where the file should be: reads give defaults, writes fail and change nothing.
    std::filesystem::create_directories(m_dir + "/Kalvex.ini");
    EXPECT_EQ(GetProfileInt("S", "k", 5), 5);
    const std::vector<std::string> notices = TakeProfileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(m_dir + "/Kalvex.ini"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("left as it is"), std::string::npos) << notices[0];
    EXPECT_FALSE(WriteProfileInt("S", "k", 1));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/Kalvex.ini"));
    // Unlike a file with bad text, something that cannot be read as a file stays in place and is
    // not renamed.
    EXPECT_TRUE(FilesAside(m_dir, "Kalvex.ini").empty());
}

TEST_F(CProfileTest, ASecondBadFileIsKeptBesideTheFirstNeverOverIt)
{
    const std::string path = m_dir + "/Kalvex.ini";
    // Both rounds may run within the same moment, so a kept name built from date and time alone
    // could clash and lose the first file.
    for (const char* text : {"[S]\nk=1\n", "[S]\nk=2\n"}) {
        WriteText(path, Utf16Le(text));
        EXPECT_EQ(GetProfileInt("S", "k", 5), 5);
        EXPECT_EQ(TakeProfileNotices().size(), 1u);
    }
    const std::vector<std::string> aside = FilesAside(m_dir, "Kalvex.ini");
    ASSERT_EQ(aside.size(), 2u);
    // Sorted by content, because the order of the names need not tell which file came first.
    std::vector<std::string> kept = {ReadText(aside[0]), ReadText(aside[1])};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{Utf16Le("[S]\nk=1\n"), Utf16Le("[S]\nk=2\n")}));
}

TEST_F(CProfileTest, AFileThatCanBeNeitherReadNorSetAsideIsNeverOverwritten)
{
    // The process's environment: NUL-separated text in a folder where nothing can be
    // renamed, not even by root.
    SetProfileFolder("/proc/self");
    const std::string before = ReadText("/proc/self/environ");
    // Without a NUL byte the file would pass as plain text and the test would prove nothing.
    ASSERT_NE(before.find('\0'), std::string::npos);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "default", 64, "environ"), "default");
    const std::vector<std::string> notices = TakeProfileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("/proc/self/environ"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("could not be set aside"), std::string::npos) << notices[0];
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "1", "environ"));
    EXPECT_EQ(ReadText("/proc/self/environ"), before);
}

TEST_F(CProfileTest, AUtf8MarkIsReadPast)
{
    // If the three mark bytes stayed in the text, the first line would not begin with "[" and the
    // read would give 5.
    WriteText(m_dir + "/Kalvex.ini", "\xEF\xBB\xBF[S]\nk=7\n");
    EXPECT_EQ(GetProfileInt("S", "k", 5), 7);
    EXPECT_TRUE(TakeProfileNotices().empty());
}

TEST(ProfileTextProblemTest, PlainTextHasNone)
{
    using namespace std::string_literals;
    // E9 followed by "t" is not valid UTF-8, yet it is accepted: the profile is 8-bit text of no
    // checked encoding.
    EXPECT_EQ(ProfileTextProblem("[S]\r\nk=\xE9t\xE9\r\n"), "");
    EXPECT_EQ(ProfileTextProblem(""), "");
    EXPECT_NE(ProfileTextProblem("\0"s).find("NUL byte at offset 0"), std::string::npos);
}

TEST_F(CProfileTest, FailedWriteReportsAndKeepsTheOldFile)
{
    ASSERT_TRUE(WriteProfileInt("S", "k", 1));
    // A file-size limit makes the write fail for every user, root included.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write fails
    // with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Four bytes are fewer than the eight of "[S]\nk=2\n". Only the soft limit is lowered, so it
    // can be raised again without privileges.
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // Kept in a variable and checked later, so that the limit and the signal handler are restored
    // before any check can report a failure.
    const bool written = WriteProfileInt("S", "k", 2);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    // The refused 2 must not linger in memory: reads go on giving what the file holds.
    EXPECT_EQ(GetProfileInt("S", "k", 0), 1);
    EXPECT_EQ(ReadText(m_dir + "/Kalvex.ini"), "[S]\nk=1\n");
}

TEST_F(CProfileTest, PrivateProfileHonoursTheBufferSize)
{
    WriteText(m_dir + "/Lerror.DAT", "[Number of Entries]\nNumber of Entries 0=1234567890123\n"
                                     "[Nominal Data 0]\nvalue 0=" + std::string(300, '7') + "\n");
    // A buffer of 10 leaves room for 9 characters and the terminator, so the 13 digits are cut to
    // nine.
    EXPECT_EQ(GetPrivateProfileString("Number of Entries", "Number of Entries 0", "0", 10, "Lerror.DAT"),
              "123456789");
    EXPECT_EQ(GetPrivateProfileString("nominal data 0", "VALUE 0", "0", 255, "Lerror.DAT"), std::string(254, '7'));
    EXPECT_EQ(GetPrivateProfileString("Nominal Data 0", "value 1", "0", 255, "Lerror.DAT"), "0");
    // Size 0 has no room even for a terminator; size - 1 would wrap to a huge number, so this case
    // needs its own answer.
    EXPECT_EQ(GetPrivateProfileString("Nominal Data 0", "value 0", "0", 0, "Lerror.DAT"), "");
    // The default is cut like a stored value: 3 leaves two characters.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", 3, "Missing.DAT"), "df");
}

TEST_F(CProfileTest, PrivateProfileNeverLeavesTheConfigurationFolder)
{
    const std::string outside = testsupport::MakeTempDir("outside");
    WriteText(outside + "/Lerror.DAT", "[S]\nk=outside\n");
    // An absolute path, a parent folder, a backslash, ".." and an empty name. The backslash is
    // refused although Linux allows it in a file name, because it separates folders in Windows
    // paths.
    for (const std::string& name : {outside + "/Lerror.DAT", std::string("../Lerror.DAT"),
                                   std::string("sub\\Lerror.DAT"), std::string(".."), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetPrivateProfileString("S", "k", "none", 255, name), "none");
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "x", name));
    }
    EXPECT_EQ(ReadText(outside + "/Lerror.DAT"), "[S]\nk=outside\n");
}

TEST_F(CProfileTest, PrivateProfileWriteAndDelete)
{
    ASSERT_TRUE(WritePrivateProfileString("boot", "SCRNSAVE.EXE", "saver", "System.ini"));
    EXPECT_EQ(GetPrivateProfileString("BOOT", "scrnsave.exe", "", 256, "System.ini"), "saver");
    EXPECT_TRUE(DeletePrivateProfileEntry("boot", "SCRNSAVE.EXE", "System.ini"));
    EXPECT_EQ(GetPrivateProfileString("boot", "SCRNSAVE.EXE", "", 256, "System.ini"), "");
    // Removing the last entry leaves the section header in the file.
    EXPECT_EQ(ReadText(m_dir + "/System.ini"), "[boot]\n");
}

TEST_F(CProfileTest, DeleteRemovesEveryDuplicateOfTheEntry)
{
    // "k" and "K" are one entry, as names ignore case. Removing just the first would let the
    // second value show through.
    WriteText(m_dir + "/Kalvex.ini", "[S]\nk=1\nK=2\nkeep=3\n");
    WriteText(m_dir + "/System.ini", "[boot]\nsaver=a\nsaver=b\n");
    EXPECT_TRUE(DeleteProfileEntry("S", "k"));
    EXPECT_EQ(GetProfileString("S", "k", "gone"), "gone");
    EXPECT_EQ(ReadText(m_dir + "/Kalvex.ini"), "[S]\nkeep=3\n");
    EXPECT_TRUE(DeletePrivateProfileEntry("boot", "saver", "System.ini"));
    // Makes the last read come from the file, so both duplicates must be gone on disk and not just
    // in memory.
    ResetProfileCache();
    EXPECT_EQ(GetPrivateProfileString("boot", "saver", "gone", 256, "System.ini"), "gone");
}
