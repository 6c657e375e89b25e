// The database file commands where data could be lost: saves that fail, opens of a
// modified or damaged database, the save question before New, and the combining append.
#include "varnoq/file_commands.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/scripted_varnoq_host.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_profile.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Makes one measurement per day, with a tenth of the day as value, the day as time stamp and a run
// number from 1: {10, 20} gives 1.0 as run 1 and 2.0 as run 2. An empty list gives a header
// without measurements. The caller passes the new header on to a database.
CVarnoqObject* MakeHeader(const std::string& name, std::initializer_list<double> days)
{
    auto* header = new CVarnoqObject;
    header->m_name = name;
    int run = 0;
    for (double day : days)
        header->AddMeasurement(day / 10.0, "", 0, COleDateTime(day), "", "", "", "", "", ++run);
    return header;
}

// Gives each test its own folder, profile, document and commands, with message boxes and file
// dialogs answered by a script. OpenChanged prepares the usual start: a stored file and an open
// database that differs from it.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("varnoq_files");
        UseVarnoqProfile();
        // Opens write the recent list and the last file to the profile, so it is kept in the
        // test's own folder.
        SetProfileFolder(m_dir + "/profile");
    }
    void TearDown() override
    {
        // A problem the script recorded fails the test here, even when the test's own checks
        // passed.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        // Profile folder and program outlast the fixture, so they are set back for the tests that
        // follow.
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }

    // An open database loaded from a file of one header, then changed in memory.
    std::string OpenChanged()
    {
        const std::string path = m_dir + "/data/kept.VNQ";
        fs::create_directories(m_dir + "/data");
        CVarnoqDb stored;
        stored.AddHeader(MakeHeader("A", {45000, 45001}));
        EXPECT_TRUE(stored.Save(path).ok());
        // The bytes on disk before the change are kept, so tests can prove that a file was not
        // touched.
        m_stored = ReadFileBytes(path);
        auto db = std::make_unique<CVarnoqDb>();
        EXPECT_TRUE(db->Load(path).ok());
        db->SetPath(path);
        // Now the file holds only A while memory holds A and B, so a header count of 2 means the
        // unsaved change is still there.
        db->AddHeader(MakeHeader("B", {45002}));
        db->m_modified = true;
        // Already unlocked, so saving over the existing file needs no scripted answer for the edit
        // lock.
        db->m_editUnlocked = true;
        m_document.ReplaceOpen(std::move(db));
        return path;
    }

    std::string m_dir;
    std::vector<std::uint8_t> m_stored;
    CScriptedDriver m_script;
    VarnoqDocument m_document;
    ScriptedVarnoqHost m_host;
    // Declared last because it refers to the document and the host above, which have to outlive
    // it.
    FileCommands m_commands{m_document, m_host};
};

// Runs the same failing save with two causes: a file that may not grow past 64 bytes, and no file
// that can be opened at all.
TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFileTheDataAndTheModifiedFlag)
{
    enum class Fault { kFileSize, kNoFileOpens };
    const struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"file-size limit", Fault::kFileSize},
        {"no file can be made", Fault::kNoFileOpens},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = OpenChanged();
        // Answers the one message the failed save shows; it is no retry question, as no folder is
        // held.
        m_script.AnswerMessageBox(IDOK);
        std::optional<testsupport::FileSizeLimit> sizeLimit;
        std::optional<testsupport::NoFileOpens> noFileOpens;
        if (c.fault == Fault::kFileSize)
            sizeLimit.emplace(64);
        else
            noFileOpens.emplace();
        const bool saved = m_commands.OnFileSave();
        // Both faults end before the checks, because reading the old file back needs to open it.
        sizeLimit.reset();
        noFileOpens.reset();
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFileBytes(path), m_stored) << "the old file is intact";
        EXPECT_TRUE(m_document.IsModified());
        EXPECT_EQ(m_document.Open()->GetHeaderCount(), 2) << "the data stays";
        EXPECT_NE(m_script.LastMessage().find("could not be saved"), std::string::npos);
    }
}

TEST_F(FileCommandsTest, FailedSaveAsNamesTheFileAndTheCause)
{
    OpenChanged();
    const std::string target = m_dir + "/data/copy.VNQ";
    m_script.ChooseFile(target).AnswerMessageBox(IDOK);
    // Starts as true, so the check below passes only if the call really returned false.
    bool saved = true;
    {
        testsupport::FileSizeLimit full(64);
        // Without the limit in force the save could succeed and the rest would prove nothing.
        ASSERT_TRUE(full.Applied());
        saved = m_commands.OnFileSaveAs();
    }
    EXPECT_FALSE(saved);
    const std::string message = m_script.LastMessage();
    // The text SaveHolder puts before the error, compared letter for letter with the program's
    // own.
    EXPECT_NE(message.find("Unable to peform the Save-As."), std::string::npos) << message;
    EXPECT_NE(message.find(target), std::string::npos) << message;
    // The system's own wording for a write past the size limit, so the real cause reaches the
    // operator.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(m_document.IsModified());
}

TEST_F(FileCommandsTest, OpenOfAModifiedDatabaseAsksFirst)
{
    OpenChanged();
    CVarnoqDb* before = m_document.Open();
    // Cancel has to end the command before the file dialog, so this is the only answer scripted.
    m_script.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(m_commands.OpenDatabase(FileCommands::kOpen));
    EXPECT_EQ(m_document.Open(), before);
    EXPECT_EQ(m_script.Remaining(), 0u) << "no file dialog after Cancel";

    const std::string other = m_dir + "/other.VNQ";
    CVarnoqDb stored;
    stored.AddHeader(MakeHeader("C", {1}));
    ASSERT_TRUE(stored.Save(other).ok());
    // No drops the change and goes on to the file dialog, so the second open replaces the
    // database.
    m_script.AnswerMessageBox(IDNO).ChooseFile(other);
    EXPECT_TRUE(m_commands.OpenDatabase(FileCommands::kOpen));
    EXPECT_EQ(m_document.Open()->GetPath(), other);
    EXPECT_NE(m_document.Open()->FindHeader("C"), nullptr);
    EXPECT_FALSE(m_document.IsModified());
}

// Leaving asks its own question; Enter (the default, Yes) saves before the window closes.
TEST_F(FileCommandsTest, LeavingAsksToSaveTheLatestChangesWithYesAsDefault)
{
    const std::string path = OpenChanged();
    // No answer is scripted, so the driver takes the default button; the recorded answer below has
    // to be Yes.
    EXPECT_TRUE(m_commands.QueryClose());
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const auto& asked = m_script.MessageBoxes()[0];
    EXPECT_EQ(asked.text, "Do you wish to save the latest changes to\nthe database before leaving Varnoq ? < Yes / No >");
    // The masks separate the button set and the default button from the icon bits in the same
    // value.
    EXPECT_EQ(asked.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(asked.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON1));
    EXPECT_EQ(asked.answer, IDYES);
    CVarnoqDb saved;
    ASSERT_TRUE(saved.Load(path).ok());
    EXPECT_NE(saved.FindHeader("B"), nullptr) << "Yes saved the change";
}

TEST_F(FileCommandsTest, FailedLoadKeepsTheOpenDatabaseAndNeverSavesOverTheBadFile)
{
    const std::string path = OpenChanged();
    CVarnoqDb* before = m_document.Open();
    const std::string damaged = m_dir + "/damaged.VNQ";
    std::vector<std::uint8_t> bytes = m_stored;
    // Half of a valid file: it begins correctly and then breaks off, so the load has to notice the
    // missing rest.
    bytes.resize(bytes.size() / 2);
    WriteFileAtomically(damaged, bytes);

    // In order: No to saving the changes, the damaged file, and OK on the load error.
    m_script.AnswerMessageBox(IDNO).ChooseFile(damaged).AnswerMessageBox(IDOK);
    EXPECT_FALSE(m_commands.OpenDatabase(FileCommands::kOpen));
    EXPECT_NE(m_script.LastMessage().find("damaged"), std::string::npos);
    ASSERT_EQ(m_document.Open(), before) << "the database in memory stays";
    EXPECT_EQ(m_document.Open()->GetPath(), path);
    EXPECT_EQ(m_document.Open()->GetHeaderCount(), 2);

    // The save has to go to the old path. Had the failed open left its path behind, the damaged
    // file would be overwritten here.
    EXPECT_TRUE(m_commands.OnFileSave());
    EXPECT_EQ(ReadFileBytes(damaged), bytes) << "the file that failed to load is not written";
}

TEST_F(FileCommandsTest, NewGoesOnAfterYesOnlyWhenTheSaveAsSucceeded)
{
    // A database without a path, so Yes leads into Save As and its file dialog.
    m_document.EnsureOpen().AddHeader(MakeHeader("A", {1}));
    m_document.Open()->m_modified = true;
    m_script.AnswerMessageBox(IDYES).CancelFileDialog();
    m_commands.OnFileNew();
    ASSERT_NE(m_document.Open(), nullptr) << "Save As was cancelled: nothing is dropped";
    EXPECT_EQ(m_document.Open()->GetHeaderCount(), 1);

    const std::string path = m_dir + "/new.VNQ";
    // The file does not exist yet, so neither the edit lock nor an overwrite question comes up.
    m_script.AnswerMessageBox(IDYES).ChooseFile(path);
    m_commands.OnFileNew();
    EXPECT_EQ(m_document.Open(), nullptr);
    CVarnoqDb back;
    ASSERT_TRUE(back.Load(path).ok());
    EXPECT_EQ(back.GetHeaderCount(), 1);
}

TEST_F(FileCommandsTest, OpenRefusesANewerSchemaWithAMessage)
{
    const std::string path = m_dir + "/newer.VNQ";
    std::vector<std::uint8_t> bytes = {1, 0, 0xFF, 0xFF, 7, 0, 13, 0};
    for (char c : std::string("CVarnoqObject"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    // The file goes on behind the name, and the check below accepts only the schema message, not
    // just any load error.
    bytes.resize(bytes.size() + 200, 0);
    WriteFileAtomically(path, bytes);
    m_script.ChooseFile(path).AnswerMessageBox(IDOK);
    EXPECT_FALSE(m_commands.OpenDatabase(FileCommands::kOpen));
    EXPECT_NE(m_script.LastMessage().find("header schema 7 is newer"), std::string::npos) << m_script.LastMessage();
    // Nothing was open before, and a refused file must not leave an empty database behind.
    EXPECT_EQ(m_document.Open(), nullptr);
}

TEST_F(FileCommandsTest, CombineHeadersMergesEqualNames)
{
    struct Case {
        const char* name;
        int dateControl;
        bool duplicate;
        int expectedFirst;
    };
    // The first header has days 10, 20, 30 and the second 15, 25, 35. Only 35 is newer than 30,
    // which gives 4; taking all gives 6; under different names the first keeps its 3.
    const Case cases[] = {
        {"only newer", 0, true, 4},
        {"all data", 1, true, 6},
        {"no equal names: both lists as loaded", 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the headers of the previous case, which would otherwise be counted again.
        m_document.Free();
        CVarnoqDb& open = m_document.EnsureOpen();
        CVarnoqObject* first = MakeHeader("A", {10, 20, 30});
        first->m_notCaptured = 1;
        first->m_created = COleDateTime(5.0);
        first->AddPathLink("/spc/a.VNQ", 1)->m_lastTaken = COleDateTime(30.0);
        open.AddHeader(first);
        CVarnoqObject* second = MakeHeader(c.duplicate ? "A" : "Z", {15, 25, 35});
        // A link to another path, so a merged header ends with two links and an unmerged one keeps
        // its own.
        second->AddPathLink("/spc/z.VNQ", 0);
        open.AddHeader(second);
        open.AddHeader(MakeHeader("B", {1}));

        m_commands.CombineHeaders(c.dateControl);
        // Looked up again, because a merge replaces the headers and the first pointer is then no
        // longer valid.
        const CVarnoqObject* a = open.FindHeader("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetCount(), c.expectedFirst);
        EXPECT_EQ(open.GetHeaderCount(), c.duplicate ? 2 : 3);
        EXPECT_EQ(a->m_notCaptured, 1) << "every stored header field is copied";
        EXPECT_EQ(a->m_created, COleDateTime(5.0));
        EXPECT_EQ(a->GetPathLink(1)->m_lastTaken, COleDateTime(30.0));
        EXPECT_EQ(a->GetPathCount(), c.duplicate ? 2 : 1);
        // Only without equal names is the old pointer still good: the same object has to be in
        // place, not a copy.
        if (!c.duplicate) {
            EXPECT_EQ(a, first) << "nothing rebuilt";
        }
    }
}

TEST_F(FileCommandsTest, CombiningIntoAnEmptyHeaderTakesEveryMeasurement)
{
    CVarnoqDb& open = m_document.EnsureOpen();
    // A header without measurements has no newest date, so even dateControl 0 has to let both 10
    // and 20 through.
    open.AddHeader(MakeHeader("A", {}));
    open.AddHeader(MakeHeader("A", {10, 20}));
    m_commands.CombineHeaders(0);
    EXPECT_EQ(open.GetHeaderCount(), 1);
    EXPECT_EQ(open.FindHeader("A")->GetCount(), 2);
}

} // namespace
