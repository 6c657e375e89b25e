// Varnoq through its real main window and the scripted driver, as an operator works:
// a new database, a header and 30 measurements typed in, saved, opened again, another
// file appended and combined, saved again and compared with what is on disk.
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_window_fixture.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/append_options_dlg.h"
#include "varnoq/ascii_commands.h"
#include "varnoq/data_entry_dlg.h"
#include "varnoq/edit_lock.h"
#include "varnoq/header_dlg.h"
#include "varnoq/page_setup_dlg.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Another process holding a folder's lock until told to let go, as a second program that
// keeps a statistics database busy would.
class ChildFolderLock {
public:
    // Returns only once the child has reported through the first pipe, so Held() is final from
    // then on. The second pipe carries no data: the child waits on it until the parent closes the
    // write end.
    explicit ChildFolderLock(const std::string& folder)
    {
        int held[2];
        int release[2];
        // When a pipe cannot be made, the object stays in its initial state: Held() is false,
        // which the tests assert on, and Release() has nothing to do.
        if (::pipe(held) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(held[0]);
            ::close(held[1]);
            return;
        }
        m_pid = ::fork();
        // The child closes its own copy of release[1]. While any write end stays open the pipe
        // does not hang up, so with that copy left the child would wait out the whole guard time.
        if (m_pid == 0) {
            ::close(held[0]);
            ::close(release[1]);
            // The lock is taken on the folder itself, not on a file in it. It belongs to this open
            // descriptor, so the child's exit is what frees it.
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            // Without LOCK_NB the call waits for a lock that is in use, so 'n' means that the open
            // or the lock call failed, not that somebody else was first.
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(held[1], &ok, 1);
            // Only a guard against a program that never lets the test go on: the test
            // itself closes the pipe.
            pollfd letGo{release[0], POLLIN, 0};
            (void)::poll(&letGo, 1, kGuardMs);
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        // The only end the parent keeps. Closing it is the signal to let go.
        m_release = release[1];
        char ok = 'n';
        // The parent has closed its copy of held[1], so a child that dies without writing makes
        // the read return 0 instead of blocking, and m_held stays false.
        m_held = m_pid > 0 && ::read(held[0], &ok, 1) == 1 && ok == 'y';
        ::close(held[0]);
    }
    ~ChildFolderLock() { Release(); }
    // A copy would close the same descriptor and wait for the same child a second time.
    ChildFolderLock(const ChildFolderLock&) = delete;
    ChildFolderLock& operator=(const ChildFolderLock&) = delete;

    [[nodiscard]] bool Held() const { return m_held; }
    // Valid until Release(), which sets it back to -1. Read it first when a message has to name
    // the holder.
    [[nodiscard]] pid_t Pid() const { return m_pid; }
    /// Lets go: the lock is free when this returns.
    void Release()
    {
        // Closing the pipe ends the child's poll, the child exits, and waitpid returns after that
        // exit, which is why the lock is free afterwards. Both fields go back to -1, so a second
        // call, such as the destructor's after an explicit release, does nothing.
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        // The check above needs this value: waitpid with -1 would wait for any child of the test
        // program.
        m_pid = -1;
        m_held = false;
    }

private:
    // One minute in milliseconds. A test that holds the lock longer than this loses it, since the
    // child then exits by itself.
    static constexpr int kGuardMs = 60000;
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
};

class VarnoqWindowTest : public VarnoqWindowFixture {
protected:
    VarnoqWindowTest() : VarnoqWindowFixture("varnoq_window") {}

    // Another database, written by Kalvex's side of the format: "BORE 1" with two
    // measurements older and three newer than those typed in, and "FLAT 2".
    std::string WriteOtherDatabase()
    {
        // The typed measurements are dated 9 December. Here i = 0 and 1 fall on 1 December and i =
        // 2, 3 and 4 on 20 December, so appending only newer ones must bring 30 up to 33.
        CVarnoqDb other;
        auto* bore = new CVarnoqObject;
        bore->m_name = "BORE 1";
        for (int i = 0; i < 5; ++i)
            bore->AddMeasurement(26.0 + i, "", 0, COleDateTime(2025, 12, i < 2 ? 1 : 20, 9, i, 0), "Kal", "", "", "",
                                 "", 100 + i);
        other.AddHeader(bore);
        auto* flat = new CVarnoqObject;
        flat->m_name = "FLAT 2";
        // This field and the path link below differ from a fresh header, so the append test can
        // tell whether they survive the combining.
        flat->m_notCaptured = 1;
        flat->AddPathLink("/spc/line3.VNQ", 1);
        for (int i = 0; i < 4; ++i)
            flat->AddMeasurement(0.01 * i, "", 0, COleDateTime(2025, 12, 2, 10, i, 0), "", "", "", "", "", i + 1);
        other.AddHeader(flat);
        const std::string path = m_dir + "/other.VNQ";
        EXPECT_TRUE(other.Save(path).ok());
        return path;
    }

};

TEST_F(VarnoqWindowTest, NewHeaderThirtyMeasurementsSaveReopenAppendCompare)
{
    const std::string path = m_dir + "/bracket.VNQ";
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_window, FileCommands::kSaveAs)) << "no database yet";
    ASSERT_TRUE(Choose(FileCommands::kNew));
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << "New without changes asks nothing";

    // Dialog handlers and answers are queued before the command that needs them, because Choose
    // returns only after the dialogs it opened are done.
    m_script.OnDialog(CVarnoqHeaderDlg::IDD, [](CDialogScript& d) {
        d.Type(CVarnoqHeaderDlg::kName, "BORE 1");
        d.Type(CVarnoqHeaderDlg::kNominal, "25.4");
        d.Type(CVarnoqHeaderDlg::kPlus, "0.02");
        EXPECT_EQ(d.Text(CVarnoqHeaderDlg::kMinus), "-0.020000") << "the minus follows the plus";
        // A subgroup size of 1 is refused and the dialog stays open with a message, so the same
        // handler can correct the size and press OK again.
        d.Type(CVarnoqHeaderDlg::kSize, "1");
        d.Click(IDOK);
        EXPECT_NE(d.Text(CVarnoqHeaderDlg::kMessage).find("incorrect subgroup size"), std::string::npos);
        d.Type(CVarnoqHeaderDlg::kSize, "5");
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(RecordCommands::kEnterNewHeader));
    ASSERT_TRUE(m_window->SelectInTree("BORE 1"));

    // Queues thirty handlers for a single menu command: the entry dialog comes back after each
    // accepted measurement. The values run from 25.3900 to 25.4190 and the times from 08:00 to
    // 08:29.
    for (int i = 0; i < 30; ++i) {
        m_script.OnDialog(CDataEntryDlg::IDD, [i](CDialogScript& d) {
            EXPECT_EQ(d.Text(CDataEntryDlg::kFeatureId), "BORE 1");
            d.Type(CDataEntryDlg::kValue, Format("%.4f", 25.39 + 0.001 * i));
            d.Type(CDataEntryDlg::kDate, "12/09/2025");
            d.Type(CDataEntryDlg::kTime, Format("08:%02d:00", i));
            d.Type(CDataEntryDlg::kOperator, "Ann");
            // The first entry also tries a bad time. The dialog must stay open, explain itself and
            // put the focus on the time field, and the retyped 08:00:00 then keeps the minute
            // sequence intact.
            if (i == 0) {
                d.Type(CDataEntryDlg::kTime, "25:00");
                d.Click(IDOK);
                EXPECT_NE(d.Text(CDataEntryDlg::kMessage).find("incorrectly formatted"), std::string::npos);
                EXPECT_EQ(d.FocusId(), CDataEntryDlg::kTime);
                d.Type(CDataEntryDlg::kTime, "08:00:00");
            }
            d.Click(IDOK);
        });
    }
    // The thirty-first dialog is cancelled, which ends the run without adding a measurement.
    m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    ASSERT_TRUE(Choose(RecordCommands::kEnterNewDataPoints));
    const CVarnoqObject* typed = m_window->Document().Open()->FindHeader("BORE 1");
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->GetCount(), 30);
    // Positions count from 0 and run indexes from 1, so the last of 30 is at position 29 with run
    // index 30.
    EXPECT_EQ(typed->GetMeasurement(29)->m_runIndex, 30);
    EXPECT_EQ(typed->GetMeasurement(29)->FormatTimeStamp(), "12/09/2025, 08:29:00");
    EXPECT_EQ(typed->m_subgroupSize, 5);

    // The database has never been saved, so Save needs a file name, and the script must have it
    // ready.
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_window, FileCommands::kSave));
    ASSERT_TRUE(Choose(FileCommands::kSave)) << "no path yet: Save asks for one";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(m_window->Document().IsModified());
    EXPECT_NE(m_window->GetWindowText().find(path), std::string::npos);

    // Reopen through the recent-file list.
    ASSERT_TRUE(Choose(FileCommands::kNew));
    // With nothing open after New, the database checked below can only come from disk.
    EXPECT_EQ(m_window->Document().Open(), nullptr);
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_window, FileCommands::kRecentFirst));
    ASSERT_TRUE(Choose(FileCommands::kRecentFirst));
    ASSERT_NE(m_window->Document().Open(), nullptr);
    ASSERT_EQ(m_window->Document().Open()->GetPath(), path);
    // Looked up afresh, because the pointer taken before New belongs to the database that was
    // closed.
    const CVarnoqObject* reopened = m_window->Document().Open()->FindHeader("BORE 1");
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetCount(), 30);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // The value has gone through four-decimal text, the dialog, the file and back. Steps of
        // 0.001 fit in four decimals, so it must still match to within a few units in the last
        // place.
        EXPECT_DOUBLE_EQ(reopened->GetMeasurement(i)->m_value, 25.39 + 0.001 * i);
        EXPECT_EQ(reopened->GetMeasurement(i)->m_operator, "Ann");
    }

    // Append another file and combine equal headers, taking only newer measurements. The
    // edit lock asks for a password first (set now, on first use).
    const std::string other = WriteOtherDatabase();
    // Append runs through the password dialog, the first-use message, the options and the file
    // chooser. All four are scripted before the command is chosen.
    m_script.OnDialog(CEditPasswordDlg::IDD, [](CDialogScript& d) {
        d.Type(CEditPasswordDlg::kPasswordEdit, "s3cret");
        d.Click(IDOK);
    });
    m_script.AnswerMessageBox(IDOK); // "setting the password for the first time"
    // Combine merges headers of the same name instead of adding a second "BORE 1", and the second
    // click limits the merge to newer measurements.
    m_script.OnDialog(CAppendOptionsDlg::IDD, [](CDialogScript& d) {
        d.Click(CAppendOptionsDlg::kCombine);
        d.Click(CAppendOptionsDlg::kOnlyNewer);
        d.Click(IDOK);
    });
    m_script.ChooseFile(other);
    ASSERT_TRUE(Choose(FileCommands::kAppend));
    // Bound after the append and used again after the save below, so it relies on Save keeping the
    // same database object.
    CVarnoqDb& open = *m_window->Document().Open();
    EXPECT_EQ(open.GetPath(), path) << "the appended file does not become the database's file";
    EXPECT_TRUE(open.m_modified);
    // Two headers, not three: "BORE 1" was merged and only "FLAT 2" is new.
    ASSERT_EQ(open.GetHeaderCount(), 2);
    EXPECT_EQ(open.FindHeader("BORE 1")->GetCount(), 33) << "the three newer measurements joined";
    const CVarnoqObject* flat = open.FindHeader("FLAT 2");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetCount(), 4);
    EXPECT_EQ(flat->m_notCaptured, 1) << "combining keeps every stored header field";
    EXPECT_EQ(flat->GetPathCount(), 1);
    EXPECT_EQ(Slurp(GetProfilePath()).find("s3cret"), std::string::npos) << "the password is never stored";
    // The profile does hold something about the password: an entry with this prefix, so the check
    // above does not pass merely because nothing was written.
    EXPECT_NE(Slurp(GetProfilePath()).find("pbkdf2-sha256$"), std::string::npos);

    // Nothing is scripted here, so a password or file question would be unexpected and fail the
    // test.
    ASSERT_TRUE(Choose(FileCommands::kSave)) << "the lock is open already: no second question";
    EXPECT_FALSE(open.m_modified);
    CVarnoqDb back;
    ASSERT_TRUE(back.Load(path).ok());
    // Compares the stored form of both databases, so whatever the format writes is covered without
    // naming the fields one by one.
    EXPECT_EQ(StoreVarnoqDatabase(back.GetHeaders()), StoreVarnoqDatabase(open.GetHeaders()));

    // Measurement 31 exists only because the append took the count past 30.
    ASSERT_TRUE(m_window->SelectInTree("BORE 1", 31));
    EXPECT_EQ(m_window->SelectedMeasurement(), 31);
    EXPECT_TRUE(m_window->SaveImage(testsupport::OutputDir() + "/varnoq_main_window.png"));
}

TEST_F(VarnoqWindowTest, CloseWithUnsavedDataAsksAndStaysWhenTheSaveFails)
{
    m_window->Document().EnsureOpen().AddHeader(new CVarnoqObject);
    m_window->Document().Open()->m_modified = true;
    // The folder is never created, so the save has to fail. Since a path is set, no file chooser
    // comes up first.
    m_window->Document().Open()->SetPath(m_dir + "/missing-folder/x.VNQ");
    // Answers are used in the order they are queued: Yes starts the save, and OK dismisses the
    // message about its failure.
    m_script.AnswerMessageBox(IDYES);  // save first?
    m_script.AnswerMessageBox(IDOK);   // the save failed
    m_window->OnClose();
    EXPECT_NE(m_window->m_hWnd, nullptr) << "the window stays open";
    EXPECT_TRUE(m_window->Document().IsModified());
    // Exactly two boxes, the question at index 0 and the failure at index 1. The failed save must
    // not ask again by itself.
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_NE(m_script.MessageBoxes()[1].text.find("could not be saved"), std::string::npos);

    // The data is still unsaved, so each further OnClose asks again. Cancel keeps the window, and
    // only No gives the data up.
    m_script.AnswerMessageBox(IDCANCEL);
    m_window->OnClose();
    EXPECT_NE(m_window->m_hWnd, nullptr);
    m_script.AnswerMessageBox(IDNO);
    m_window->OnClose();
    // Only the window handle is gone. The C++ object stays with the fixture until TearDown.
    EXPECT_EQ(m_window->m_hWnd, nullptr) << "No closes without saving";
}

// A wait that gives up at once, round after round, until the round it lets the other
// program go: no clock is involved.
FolderLockWait GiveUpUntilRound(int& rounds, int releaseRound, ChildFolderLock& other)
{
    // Captures the counter and the lock by reference, so the window must drop this wait before
    // either goes out of scope.
    return [&rounds, releaseRound, &other](int) {
        // The counter is raised before the comparison, so its first value is 1 and a releaseRound
        // of 0 never matches: every wait then gives up. With 2, the first round gives up, which
        // leads to the question, and the second frees the lock and reports success.
        if (++rounds != releaseRound)
            return false;
        other.Release();
        return true;
    };
}

TEST_F(VarnoqWindowTest, OpenOfAHeldDatabaseNamesItAndWhoHoldsItThenRetriesOrCancels)
{
    // The database gets a folder of its own, so the lock covers that folder and not the scratch
    // folder above it, where the window's profile lives.
    fs::create_directories(m_dir + "/data");
    const std::string path = m_dir + "/data/held.VNQ";
    {
        // Saved before the child takes the folder, because saving needs the same lock.
        CVarnoqDb stored;
        auto* header = new CVarnoqObject;
        header->m_name = "HELD";
        stored.AddHeader(header);
        ASSERT_TRUE(stored.Save(path).ok());
    }
    // Gives the window a database to lose, so that Cancel can be told apart from an open that went
    // through.
    auto* open = new CVarnoqObject;
    open->m_name = "OPEN";
    m_window->Document().EnsureOpen().AddHeader(open);

    ChildFolderLock other(m_dir + "/data");
    ASSERT_TRUE(other.Held());
    // Kept in a local because the lock's own copy is cleared on release.
    const pid_t holder = other.Pid();
    int rounds = 0;
    // Round 0 never comes, so the folder stays held for the whole first attempt.
    m_window->File().SetLockWait(GiveUpUntilRound(rounds, 0, other));
    // Cancel: the open database stays.
    m_script.ChooseFile(path).AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(Choose(FileCommands::kOpen));
    // Nothing left over means that both the file chooser and the question really came up.
    EXPECT_EQ(m_script.Remaining(), 0u);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const CScriptedDriver::ShownMessage& asked = m_script.MessageBoxes().back();
    // The type also carries icon and default-button bits, so only the button set is compared.
    EXPECT_EQ(asked.type & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
    EXPECT_NE(asked.text.find("The statistics database " + path + " is held by process " + std::to_string(holder)),
              std::string::npos)
        << asked.text;
    ASSERT_NE(m_window->Document().Open(), nullptr);
    EXPECT_NE(m_window->Document().Open()->FindHeader("OPEN"), nullptr);
    EXPECT_EQ(m_window->Document().Open()->FindHeader("HELD"), nullptr);

    // Retry: the other program lets go during the second wait, and the file opens.
    rounds = 0;
    // The counter starts again at 0, so round 1 gives up and brings the question, and Retry leads
    // to round 2, where the child lets go.
    m_window->File().SetLockWait(GiveUpUntilRound(rounds, 2, other));
    m_script.ChooseFile(path).AnswerMessageBox(IDRETRY);
    ASSERT_TRUE(Choose(FileCommands::kOpen));
    EXPECT_EQ(m_script.Remaining(), 0u);
    // The list keeps growing through the test: one box from the cancelled attempt and one from
    // this one.
    EXPECT_EQ(m_script.MessageBoxes().size(), 2u) << "one question, no other message";
    EXPECT_EQ(rounds, 2);
    m_window->File().SetLockWait({}); // its wait refers to this test's locals
    ASSERT_NE(m_window->Document().Open(), nullptr);
    EXPECT_NE(m_window->Document().Open()->FindHeader("HELD"), nullptr);
    EXPECT_EQ(m_window->Document().Open()->GetPath(), path);
}

TEST_F(VarnoqWindowTest, SaveOfAHeldDatabaseLosesNothingAndSavesOnRetry)
{
    struct Case {
        const char* name;
        UINT command;
    };
    // Both commands go through the same steps. Save As differs only in choosing a file and
    // confirming that it may be replaced.
    const Case cases[] = {{"Save", FileCommands::kSave}, {"Save As", FileCommands::kSaveAs}};
    fs::create_directories(m_dir + "/data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is used in both cases and written anew each time, so the second does not
        // start with the first one's "ADDED" header.
        const std::string path = m_dir + "/data/kept.VNQ";
        {
            CVarnoqDb stored;
            auto* header = new CVarnoqObject;
            header->m_name = "STORED";
            stored.AddHeader(header);
            ASSERT_TRUE(stored.Save(path).ok());
        }
        // Taken before the lock, as the reference for showing that a cancelled save wrote nothing.
        const std::vector<std::uint8_t> before = ReadFileBytes(path);
        m_window->File().SetLockWait({});
        m_script.ChooseFile(path);
        // The previous case ended with a successful save, so opening finds no unsaved changes to
        // ask about.
        ASSERT_TRUE(Choose(FileCommands::kOpen));
        auto* added = new CVarnoqObject;
        added->m_name = "ADDED";
        m_window->Document().Open()->AddHeader(added);
        // The header is added directly to the database instead of through a command, so the test
        // marks the change itself. Unlocking below keeps the password dialog out of the scripted
        // order.
        m_window->Document().Open()->m_modified = true;
        m_window->Document().Open()->m_editUnlocked = true;

        // Taken only after the open, which would otherwise run into the held folder itself.
        ChildFolderLock other(m_dir + "/data");
        ASSERT_TRUE(other.Held());
        int rounds = 0;
        m_window->File().SetLockWait(GiveUpUntilRound(rounds, 0, other));
        // Boxes from earlier cases stay in the list, so the checks compare with this starting
        // count.
        const std::size_t shown = m_script.MessageBoxes().size();
        const bool saveAs = c.command == FileCommands::kSaveAs;
        if (saveAs)
            m_script.ChooseFile(path).AnswerMessageBox(IDYES); // replace it
        // Answers the question about the held folder. For Save As it comes after the Yes to
        // replacing the file, hence two boxes there and one for Save.
        m_script.AnswerMessageBox(IDCANCEL);
        ASSERT_TRUE(Choose(c.command));
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + (saveAs ? 2 : 1));
        EXPECT_NE(m_script.LastMessage().find(path + " is held by process " + std::to_string(other.Pid())),
                  std::string::npos)
            << m_script.LastMessage();
        EXPECT_EQ(ReadFileBytes(path), before) << "the file stays as the other program left it";
        EXPECT_TRUE(m_window->Document().IsModified());
        EXPECT_NE(m_window->Document().Open()->FindHeader("ADDED"), nullptr) << "the change stays";

        // Second attempt, with the change still in memory: round 1 gives up, Retry follows, and
        // round 2 releases the child's lock so the save can finish.
        rounds = 0;
        m_window->File().SetLockWait(GiveUpUntilRound(rounds, 2, other));
        if (saveAs)
            m_script.ChooseFile(path).AnswerMessageBox(IDYES);
        m_script.AnswerMessageBox(IDRETRY);
        ASSERT_TRUE(Choose(c.command));
        m_window->File().SetLockWait({}); // its wait refers to this case's locals
        EXPECT_EQ(m_script.Remaining(), 0u);
        EXPECT_EQ(rounds, 2);
        EXPECT_FALSE(m_window->Document().IsModified());
        // Loaded from disk into a separate object, so it shows what was written and not what the
        // window holds. Both the stored and the added header must be there.
        CVarnoqDb saved;
        ASSERT_TRUE(saved.Load(path).ok());
        EXPECT_NE(saved.FindHeader("ADDED"), nullptr);
        EXPECT_NE(saved.FindHeader("STORED"), nullptr);
    }
}

TEST_F(VarnoqWindowTest, AnImportFileBeyondTheImportLimitIsRefusedNamingIt)
{
    // The pointer is kept after the header is handed over, so its count can be read directly
    // before and after each import.
    auto* dia = new CVarnoqObject;
    dia->m_name = "DIA";
    dia->AddMeasurement(1.0, "", 0, COleDateTime(2025, 12, 9, 8, 0, 0), "", "", "", "", "", 1);
    m_window->Document().EnsureOpen().AddHeader(dia);
    m_window->Document().Open()->m_editUnlocked = true;
    // The header was put in behind the window's back, so the working data and then the views are
    // brought up to date before it can be selected.
    m_window->Document().RebuildWorking();
    m_window->RefreshViews();
    ASSERT_TRUE(m_window->SelectInTree("DIA"));
    // Three values, then blank lines up to the size: read, the file imports.
    struct Case {
        const char* name;
        std::size_t size;
        bool refused;
    };
    // The limit itself is still allowed and one byte more is not, so the pair pins the comparison
    // down exactly.
    const Case cases[] = {
        {"at the limit", kMaxImportFileBytes, false},
        {"a byte past it", kMaxImportFileBytes + 1, true},
    };
    const std::string path = m_dir + "/values.CSV";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string values = "2.0\r\n3.0\r\n4.0\r\n";
        // The three values take 15 bytes, and newlines fill the rest, so the file has exactly
        // c.size bytes. The padding holds no data, so an accepted file adds three measurements
        // whatever its size.
        WriteFileAtomically(path, values + std::string(c.size - values.size(), '\n'));
        const int before = dia->GetCount();
        const std::size_t shown = m_script.MessageBoxes().size();
        // Only the refused case gets an answer for a message box. A box in the other case would be
        // unexpected and fail the test.
        m_script.ChooseFile(path);
        if (c.refused)
            m_script.AnswerMessageBox(IDOK);
        ASSERT_TRUE(Choose(AsciiCommands::kImportData));
        EXPECT_EQ(m_script.Remaining(), 0u);
        // Counts the growth, since the first case leaves its values behind: 1 becomes 4, and the
        // refused file must leave it at 4.
        EXPECT_EQ(dia->GetCount() - before, c.refused ? 0 : 3);
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + (c.refused ? 1 : 0));
        if (c.refused) {
            // 8388609 is 8 x 1024 x 1024 + 1, the limit plus the one extra byte.
            EXPECT_EQ(m_script.LastMessage(), "The file is too large to import:\n\n" + path +
                                                  "\n\nIt holds 8388609 bytes; a file to import may hold up to 8 MB.");
        }
    }
}

} // namespace

TEST_F(VarnoqWindowTest, ChartsOfTheSelectedHeaderWithTheirPanel)
{
    // 40 measurements of "BORE 1", subgroups of 4, around 25.4 with a slow wave.
    CVarnoqDb db;
    auto* bore = new CVarnoqObject;
    bore->m_name = "BORE 1";
    bore->m_nominal = 25.4;
    bore->m_plusTol = 0.05;
    bore->m_minusTol = -0.05;
    bore->m_subgroupSize = 4;
    // Forty measurements in fours make ten subgroups, which a lookback of 10 just covers.
    bore->m_lookback = 10; // the charts take all 40
    // Eight measurements a day from 5 to 9 January, so the charts that work by days have five to
    // show. The waves add at most 0.014 to either side, well within the tolerance of 0.05.
    for (int i = 0; i < 40; ++i)
        bore->AddMeasurement(25.4 + 0.01 * std::sin(i * 0.9) + 0.004 * std::cos(i * 2.3), i == 9 ? "Burr" : "", 0,
                             COleDateTime(2026, 1, 5 + i / 8, 8, i % 8, 0), "", "", "", "", "", i);
    db.AddHeader(bore);
    const std::string path = testsupport::OutputDir() + "/varnoq_charts.VNQ"; // kept for a look by hand
    ASSERT_TRUE(db.Save(path).ok());

    // Opens the file by path without a file chooser, so nothing has to be scripted.
    m_window->OpenCommandLineDatabase(path);
    ASSERT_TRUE(m_window->SelectInTree("BORE 1"));
    struct Case {
        UINT id;
        const char* file;
        const char* panelLabel;
    };
    const Case cases[] = {
        {chart_id::kXBar, "xbar", "LCL / UCL :"},         {chart_id::kRange, "range", "Average Range:"},
        {chart_id::kSigma, "sigma", "Ave. Std Dev."},     {chart_id::kHistogram, "histogram", "Cell Width"},
        {chart_id::kRawData, "raw_data", "Total Defects :"},
        {chart_id::kMovingAverage, "moving_average", "Moving Average (Days)"},
        {chart_id::kMovingRange, "moving_range", "Total Range"},
    };
    // Each menu command must switch the chart, give it points and bring up its own panel. The
    // label looked for tells that panel from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Choose(c.id));
        EXPECT_EQ(m_window->CurrentChart(), c.id);
        EXPECT_FALSE(m_window->Chart().State().points.empty());
        EXPECT_NE(m_window->PanelText().find(c.panelLabel), std::string::npos) << m_window->PanelText();
        EXPECT_NE(m_window->PanelText().find("BORE 1"), std::string::npos);
        EXPECT_TRUE(m_window->SaveImage(testsupport::OutputDir() + "/varnoq_chart_" + c.file + ".png"));
    }
    // X-bar limits on the panel: ten subgroups of four.
    ASSERT_TRUE(Choose(chart_id::kXBar));
    // Both the panel's count and the number of drawn points must be 40 / 4 = 10.
    EXPECT_EQ(m_window->Panel().values[1], "10");
    EXPECT_EQ(m_window->Chart().State().points.size(), 10u);
    // A click on a raw data point selects its measurement.
    ASSERT_TRUE(Choose(chart_id::kRawData));
    // Points count from 0 and selected measurements from 1, so clicking point 9 selects
    // measurement 10 while the highlighted point stays 9.
    EXPECT_TRUE(m_window->OnChartPointClicked(9));
    EXPECT_EQ(m_window->SelectedMeasurement(), 10);
    EXPECT_EQ(m_window->Chart().State().highlighted, 9);
}

TEST_F(VarnoqWindowTest, PrintCurrentChartWritesAPdfWithThePanel)
{
    CVarnoqDb db;
    auto* pin = new CVarnoqObject;
    pin->m_name = "PIN 7";
    pin->m_nominal = 0.25;
    pin->m_plusTol = 0.002;
    pin->m_minusTol = -0.002;
    pin->m_subgroupSize = 5;
    pin->m_lookback = 10;
    // Ten measurements a day from 1 to 5 February, which makes ten subgroups of five.
    for (int i = 0; i < 50; ++i)
        pin->AddMeasurement(0.25 + 0.0004 * std::sin(i * 1.7), "", 0, COleDateTime(2026, 2, 1 + i / 10, 9, i % 10, 0),
                            "", "", "", "", "", i);
    db.AddHeader(pin);
    const std::string dbPath = m_dir + "/pin.VNQ";
    ASSERT_TRUE(db.Save(dbPath).ok());
    m_window->OpenCommandLineDatabase(dbPath);
    ASSERT_TRUE(m_window->SelectInTree("PIN 7"));
    ASSERT_TRUE(Choose(chart_id::kXBar));

    const std::string pdf = testsupport::OutputDir() + "/varnoq_xbar_page.pdf";
    // The output folder is not the test's scratch folder, so a page left by an earlier run could
    // otherwise pass the check that the file exists.
    fs::remove(pdf);
    m_script.ChooseFile(pdf);
    ASSERT_TRUE(Choose(CVarnoqDlg::kPrintCurrentChart));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = pdf + ".txt";
    // Turns the page into text with the pdftotext tool, which has to be installed. A missing tool
    // or an unreadable PDF gives a nonzero status and stops the test here.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
    const std::string page = Slurp(text);
    // One expected string is read from the live panel, so the printed value has to agree with the
    // one on screen.
    for (const std::string& expected :
         {std::string("Realtime SPC [X-Bar ChartChart -> PIN 7]"), std::string("Feature ID"), std::string("LCL / UCL :"),
          m_window->Panel().values[5], std::string("CpK / PpK"), std::string("UCL"), std::string("Not Used")}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(page.find(expected), std::string::npos);
    }

    // The X-bar and range page carries both charts and both panels.
    const std::string both = testsupport::OutputDir() + "/varnoq_xbar_range_page.pdf";
    fs::remove(both);
    m_script.ChooseFile(both);
    ASSERT_TRUE(Choose(CVarnoqDlg::kPrintXBarAndRange));
    ASSERT_EQ(std::system(("pdftotext -layout '" + both + "' '" + both + ".txt'").c_str()), 0);
    const std::string combined = Slurp(both + ".txt");
    // Titles and labels of both charts are looked for, so a page that lost either half fails.
    for (const char* expected : {"Realtime SPC[ X-Bar and R Chart -> PIN 7]", "X-Bar Chart", "Range Chart",
                                 "Average Range:", "X-Bar Center", "Cp / Cr", "Subgroup Size:"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(combined.find(expected), std::string::npos);
    }
}

TEST_F(VarnoqWindowTest, PagesPrintOnThePaperChosenInPageSetup)
{
    CVarnoqDb db;
    auto* pin = new CVarnoqObject;
    pin->m_name = "PIN 8";
    pin->m_subgroupSize = 2;
    // The values repeat as 0.2500, 0.2503 and 0.2506, so the pairs do not all have the same
    // average.
    for (int i = 0; i < 12; ++i)
        pin->AddMeasurement(0.25 + 0.0003 * (i % 3), "", 0, COleDateTime(2026, 2, 1, 9, i, 0), "", "", "", "", "", i);
    db.AddHeader(pin);
    const std::string dbPath = m_dir + "/pin8.VNQ";
    ASSERT_TRUE(db.Save(dbPath).ok());
    m_window->OpenCommandLineDatabase(dbPath);
    ASSERT_TRUE(m_window->SelectInTree("PIN 8"));
    ASSERT_TRUE(Choose(chart_id::kXBar));

    m_script.OnDialog(CPageSetupDlg::IDD, [](CDialogScript& d) {
        // The third entry of the paper list is A4, and the button after Portrait is Landscape, as
        // the two checks after the dialog confirm.
        d.Select(CPageSetupDlg::kPaper, 2);
        d.Click(CPageSetupDlg::kPortrait + 1);
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(CVarnoqDlg::kPageSetup));
    EXPECT_EQ(m_window->Paper(), PaperSize::A4);
    EXPECT_TRUE(m_window->Landscape());

    const std::string pdf = m_dir + "/a4.pdf";
    m_script.ChooseFile(pdf);
    ASSERT_TRUE(Choose(CVarnoqDlg::kPrintCurrentChart));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = pdf + ".info";
    // Asks the finished PDF for its page size, so the choice is checked in the output and not only
    // in the window's settings.
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    // A4 turned: 842 x 595 points.
    EXPECT_NE(Slurp(info).find("842 x 595 pts (A4)"), std::string::npos) << Slurp(info);
    const std::string text = pdf + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
    EXPECT_NE(Slurp(text).find("PIN 8"), std::string::npos);
}

TEST_F(VarnoqWindowTest, ControlAttributesRedrawAndWarn)
{
    CVarnoqDb db;
    auto* hole = new CVarnoqObject;
    hole->m_name = "HOLE 3";
    hole->m_nominal = 1.0;
    hole->m_plusTol = 0.01;
    hole->m_minusTol = -0.01;
    hole->m_subgroupSize = 2;
    // The first nine pairs are 1.000 and 1.001, averaging 1.0005. The last pair is 1.02 twice,
    // which also lies above the upper tolerance limit of 1.01.
    hole->m_lookback = 10;
    // Nine steady subgroups and a last one far above: beyond the drawn UCL.
    for (int i = 0; i < 20; ++i)
        hole->AddMeasurement(i < 18 ? 1.0 + 0.001 * (i % 2) : 1.02, "", 0, COleDateTime(2026, 2, 1, 9, i, 0), "", "",
                             "", "", "", i);
    db.AddHeader(hole);
    const std::string dbPath = m_dir + "/hole.VNQ";
    ASSERT_TRUE(db.Save(dbPath).ok());
    m_window->OpenCommandLineDatabase(dbPath);
    ASSERT_TRUE(m_window->SelectInTree("HOLE 3"));
    ASSERT_TRUE(Choose(chart_id::kXBar));

    ASSERT_TRUE(Choose(CVarnoqDlg::kPrecisionFirst)); // 2 places
    // The nominal of 1.0 leaves room to see the setting: two places must give "1.00".
    EXPECT_EQ(m_window->Panel().values[3], "1.00");
    EXPECT_FALSE(m_window->Chart().State().zones[0].shown) << "zones are off until asked for";
    ASSERT_TRUE(Choose(CVarnoqDlg::kDrawControlLevels));
    EXPECT_TRUE(m_window->Chart().State().zones[0].shown);

    // Switching the limits tests on checks the chart at once, so the warning about the high last
    // subgroup comes up inside this command and its answer must be waiting.
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(Choose(CVarnoqDlg::kUseLimitsTests));
    EXPECT_EQ(m_script.LastMessage(), VarnoqString(137));

    ASSERT_TRUE(Choose(CVarnoqDlg::kPrintHeavyLines));
    // The default of 0 is what a missing entry would give, so 1 shows that the command stored its
    // setting.
    EXPECT_EQ(GetProfileInt("Varnoq", "Prt Heavy", 0), 1);

    // The chart last drawn is the one a new window starts with.
    ASSERT_TRUE(Choose(chart_id::kSigma));
    // The old window is gone before the new one is made, so the chart choice can reach it only
    // through the profile.
    m_window.reset();
    m_window = std::make_unique<CVarnoqDlg>();
    ASSERT_TRUE(m_window->CreateMainWindow());
    EXPECT_EQ(m_window->CurrentChart(), chart_id::kSigma);
}
