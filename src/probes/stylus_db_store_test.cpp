// The stylus database's file: its name from the profile, the round trip through the
// configuration folder, a damaged file moved aside and kept, a failed write that keeps
// the old file.
#include "probes/stylus_db_store.h"

#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "probes/stylus_db_file.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Gives each test its own configuration folder, which holds both the profile and the database
// files.
class StylusDbStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("stylus-store");
        SetProfileFolder(m_dir);
    }
    // The folder setting outlives the fixture, so it is reset for whatever runs next.
    void TearDown() override { SetProfileFolder(""); }

    static void AddBall(StylusDb& db, int number, double diameter)
    {
        auto* tip = new Stylus_tp(number, Stylus_tp::kBall);
        tip->m_diameter = diameter;
        db.ReplaceTip(tip);
    }

    std::string m_dir;
};

TEST_F(StylusDbStoreTest, FileNameFromTheProfile)
{
    struct Case {
        const char* name;
        const char* current;  // null: key absent
        const char* expected;
    };
    // The absent key has to come first: later cases write "current" into the same profile, and
    // nothing removes it again.
    const Case cases[] = {
        {"absent", nullptr, "Stylus.db"},
        {"empty", "", "Stylus.db"},
        {"removed name", "< Empty >", "Stylus.db"},
        {"without ending", "Shop", "Shop.db"},
        {"ending in any case", "Shop.dB", "Shop.dB"},
        {"other ending", "Shop.txt", "Shop.txt.db"},
        {"path outside", "../Other.db", "Stylus.db"},
        {"absolute", "/etc/passwd", "Stylus.db"},
        {"backslash", "sub\\A.db", "Stylus.db"},
        {"drive", "c:A.db", "Stylus.db"},
        {"dot dot", "..", "Stylus.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.current) {
            ASSERT_TRUE(WriteProfileString("Stylus Db", "current", c.current));
        }
        EXPECT_EQ(StylusDbFileName(), c.expected);
        // The path must follow the cleaned name, so a profile entry such as "../Other.db" cannot
        // lead out of the folder.
        EXPECT_EQ(StylusDbPath(), GetProfileFolder() + "/" + c.expected);
    }
}

TEST_F(StylusDbStoreTest, SavedDatabaseLoadsBack)
{
    StylusDb db;
    AddBall(db, 1, 0.118);
    AddBall(db, 2, 0.0787);
    db.SetActiveTip(2, 0);
    ASSERT_TRUE(SaveStylusDb(db));
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/Stylus.db"));

    StylusDb read;
    EXPECT_EQ(LoadStylusDb(read), StylusLoad::Loaded);
    // Tip 0 comes with every new database, so two added balls make three.
    EXPECT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetCurrentTipNumber(), 2);
    // Half the diameter of 0.118.
    EXPECT_DOUBLE_EQ(read.GetTipRadius(1), 0.059);
}

TEST_F(StylusDbStoreTest, MissingFileChangesNothingAndSaysNothing)
{
    CScriptedDriver script;
    StylusDb db;
    // A tip that no file contains, to show that the database in memory is left alone.
    AddBall(db, 4, 0.1);
    EXPECT_EQ(LoadStylusDb(db), StylusLoad::Missing);
    EXPECT_TRUE(db.HasTip(4));
    EXPECT_TRUE(script.MessageBoxes().empty());
}

TEST_F(StylusDbStoreTest, DamagedFileIsMovedAsideAndKept)
{
    StylusDb good;
    AddBall(good, 1, 0.118);
    std::vector<std::uint8_t> bytes = StylusDbBytes(good);
    // Cuts off the active tip's number and the last byte of the master's, so the tips are whole
    // and only the tail is short.
    bytes.resize(bytes.size() - 5);
    WriteFileAtomically(m_dir + "/Stylus.db", bytes);

    // The second round finds "Stylus.db.damaged" taken by the first and has to use the numbered
    // name.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // A new script for each round, so LastMessage belongs to this round's load.
        CScriptedDriver script;
        script.AnswerMessageBox(IDOK);
        StylusDb db;
        AddBall(db, 7, 0.2);
        db.SetActiveTip(7, 0);
        EXPECT_EQ(LoadStylusDb(db), StylusLoad::Damaged);
        EXPECT_TRUE(db.HasTip(7)) << "the database in memory stays";
        EXPECT_EQ(db.GetCurrentTipNumber(), 7);
        const std::string aside = m_dir + (round == 1 ? "/Stylus.db.damaged" : "/Stylus.db.damaged.2");
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(ReadFileBytes(aside), bytes) << "kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/Stylus.db"));
        EXPECT_NE(script.LastMessage().find("damaged"), std::string::npos);
        EXPECT_NE(script.LastMessage().find(aside), std::string::npos);
        // The load moved the file away, so the damaged bytes are put back for the next round.
        WriteFileAtomically(m_dir + "/Stylus.db", bytes);
    }
}

TEST_F(StylusDbStoreTest, FailedWriteKeepsTheOldFileAndTellsTheOperator)
{
    StylusDb db;
    AddBall(db, 1, 0.118);
    ASSERT_TRUE(SaveStylusDb(db));
    const std::vector<std::uint8_t> before = ReadFileBytes(m_dir + "/Stylus.db");
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    AddBall(db, 2, 0.2);
    // Starts as true, so the false expected below can only come from SaveStylusDb.
    bool saved = true;
    {
        // Half the old file's size is too little for the new one, which has a tip more. The inner
        // block ends the limit before the file is read again.
        const testsupport::FileSizeLimit limit(before.size() / 2);
        saved = SaveStylusDb(db);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(m_dir + "/Stylus.db"), before);
    // The file-size limit has its own text, not the unknown-error one, and the file is named.
    EXPECT_NE(script.LastMessage().find("largest file size"), std::string::npos) << script.LastMessage();
    EXPECT_NE(script.LastMessage().find(m_dir + "/Stylus.db"), std::string::npos) << script.LastMessage();
}

TEST_F(StylusDbStoreTest, WriteOverSomethingThatIsNoFileFails)
{
    ASSERT_TRUE(WriteProfileString("Stylus Db", "current", "Busy.db"));
    // A folder that is not empty bears the database's name, so no file can be renamed over it.
    std::filesystem::create_directories(m_dir + "/Busy.db/inside");
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    // Holds tip 0, so the save gets past the test for an empty list and fails at the write.
    StylusDb db;
    EXPECT_FALSE(SaveStylusDb(db));
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/Busy.db/inside"));
    EXPECT_FALSE(script.LastMessage().empty());
}

TEST_F(StylusDbStoreTest, EmptyListWritesNothing)
{
    StylusDb db;
    // RemoveHead hands the tip back without deleting it. Taking out tip 0 is how the test gets an
    // empty list.
    delete db.RemoveHead();
    EXPECT_FALSE(SaveStylusDb(db));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/Stylus.db"));
}

} // namespace
