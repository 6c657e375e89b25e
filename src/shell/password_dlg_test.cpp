// The part-program password through System Administration: first use, a wrong password,
// the password lock ("APC"), an older program's clear-text lock read from its file, and
// where the password and its hash must never show.
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/password_dlg.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/password_lock.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "shell/command_gate.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/session_commands.h"
#include "shell/sys_admin_dlg.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// An empty search text counts as not found; std::search would otherwise report a match at the
// start of any data.
bool Contains(const std::vector<std::uint8_t>& bytes, const std::string& text)
{
    return !text.empty() && std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Drives the password dialog through System Administration in a running frame, and reads the lock
// straight from the program's version feature to see what was stored.
class CPasswordDlgTest : public testsupport::MainFrameTest {
protected:
    CPasswordDlgTest() : MainFrameTest("password") {}
    void SetUp() override
    {
        m_frame->m_files->OnStartSession();
    }

    // Relies on the head of the feature list being the version feature, which holds once SetUp has
    // started a session. It is looked up on each call, so it stays right after the frame is
    // replaced.
    ent_tp& Version() { return *static_cast<ent_tp*>(m_frame->m_store.Program()->m_featureList->GetHead()); }
    std::string Lock() { return ReadLockField(Version().m_geometry.version.lock); }
    std::string RecoveryPath() const { return m_dir + "/parts/RECOVER.TMP"; }

    // Opens System Administration, presses "Password" and types the text into dialog 905;
    // reports whether the lock boxes were enabled afterwards and presses OK.
    bool Unlock(const std::string& typed)
    {
        bool enabled = false;
        // The two handlers nest: the click on the password button opens dialog 905, whose handler
        // runs to its end, and then this one goes on and reads the boxes.
        m_script.OnDialog(CSysAdminDlg::IDD, [&](CDialogScript& d) {
            EXPECT_FALSE(d.IsEnabled(CSysAdminDlg::kEditToolsLock)) << "the locks start disabled";
            d.Click(CSysAdminDlg::kPasswordButton);
            // Both boxes must be enabled for the result to be true.
            enabled = d.IsEnabled(CSysAdminDlg::kEditToolsLock) && d.IsEnabled(CSysAdminDlg::kPasswordLock);
            d.Click(IDOK);
        });
        m_script.OnDialog(CPasswordDlg::IDD, [&](CDialogScript& d) {
            d.Type(CPasswordDlg::kPasswordEdit, typed);
            d.Click(IDOK);
        });
        m_frame->m_session->OnSystemAdministration();
        EXPECT_TRUE(m_script.Errors().empty());
        return enabled;
    }
};

TEST_F(CPasswordDlgTest, FirstPasswordBecomesTheProgramsHashedLock)
{
    ASSERT_TRUE(IsLockUnset(Lock()));
    EXPECT_TRUE(Unlock("Gauge-12"));
    // Setting the first password brings one message, 1472, and no refusal after it.
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_script.LastMessage(), LoadString(1472));

    EXPECT_TRUE(IsHashedLock(Lock()));
    EXPECT_TRUE(PasswordMatchesLock(Lock(), "Gauge-12"));
    const auto recovery = ReadFileBytes(RecoveryPath());
    EXPECT_TRUE(Contains(recovery, Lock())) << "the recovery copy keeps the new lock";
    // The recovery file must hold the hash without the typed text beside it.
    EXPECT_FALSE(Contains(recovery, "Gauge-12"));
}

TEST_F(CPasswordDlgTest, WrongPasswordKeepsTheLocksClosed)
{
    // A lock is already in place, so the typed text is compared and does not become the password.
    WriteLockField(Version().m_geometry.version.lock, MakePasswordLock("right one"));
    const std::string before = Lock();
    EXPECT_FALSE(Unlock("wrong one"));
    EXPECT_EQ(m_script.LastMessage(), LoadString(1467));
    EXPECT_EQ(Lock(), before);

    EXPECT_TRUE(Unlock("right one"));
    // The count includes the refusal from the wrong attempt above, so 1 means that the right
    // password added none.
    EXPECT_EQ(m_script.MessageBoxes().size(), 1u) << "no message for the right password";
}

TEST_F(CPasswordDlgTest, PasswordLockRefusesAFirstPassword)
{
    // With "APC" set and the lock still unset, the dialog closes with a false result before any
    // lock is made.
    WriteProfileInt("SYSTEM SETTINGS", "APC", 1);
    EXPECT_FALSE(Unlock("new password"));
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_script.MessageBoxes()[0].text, LoadString(1467)) << "the dialog refuses to set it";
    EXPECT_EQ(m_script.MessageBoxes()[1].text, LoadString(1467)) << "and administration stays locked";
    EXPECT_TRUE(IsLockUnset(Lock()));
    // Nothing in the program changed, so no recovery copy is written.
    EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(CPasswordDlgTest, PasswordButtonAgainLocksWithoutAsking)
{
    WriteLockField(Version().m_geometry.version.lock, MakePasswordLock("abc"));
    std::vector<bool> states;
    m_script.OnDialog(CSysAdminDlg::IDD, [&](CDialogScript& d) {
        d.Click(CSysAdminDlg::kPasswordButton);
        states.push_back(d.IsEnabled(CSysAdminDlg::kEditToolsLock));
        // The second press disables the boxes again without opening dialog 905. One password
        // handler is queued for two presses, and both it and the outer one are used up at the end.
        d.Click(CSysAdminDlg::kPasswordButton);
        states.push_back(d.IsEnabled(CSysAdminDlg::kEditToolsLock));
        d.Click(IDCANCEL);
    });
    m_script.OnDialog(CPasswordDlg::IDD, [](CDialogScript& d) {
        d.Type(CPasswordDlg::kPasswordEdit, "abc");
        d.Click(IDOK);
    });
    m_frame->m_session->OnSystemAdministration();
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(CPasswordDlgTest, TypedPasswordIsBoundToTheLockField)
{
    CPasswordDlg dialog;
    dialog.m_context = CPasswordDlg::kSystemAdminContext;
    // An unset lock, so OK takes the first-use path and the lock read back shows how much of the
    // typed text was kept.
    dialog.m_expected = "~";
    m_script.OnDialog(CPasswordDlg::IDD, [](CDialogScript& d) {
        // Thirty characters are typed, but the new lock must match exactly kMaxPasswordLength of
        // them. The surplus is cut off at the edit box, so OK is still accepted.
        d.Type(CPasswordDlg::kPasswordEdit, std::string(30, 'k'));
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_result);
    EXPECT_TRUE(PasswordMatchesLock(dialog.m_expected, std::string(kMaxPasswordLength, 'k')));
}

TEST_F(CPasswordDlgTest, OkStoresTheLocksAndTheGateAnswersFromThem)
{
    // With an empty lock field, OK on an empty password box must be enough to enable the two lock
    // boxes; the clicks that follow depend on it.
    WriteLockField(Version().m_geometry.version.lock, "");
    m_script.OnDialog(CSysAdminDlg::IDD, [](CDialogScript& d) {
        d.Click(CSysAdminDlg::kPasswordButton);
        d.Click(CSysAdminDlg::kEditToolsLock);
        d.Click(CSysAdminDlg::kPasswordLock);
        d.Click(IDOK);
    });
    m_script.OnDialog(CPasswordDlg::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    // Asked before and after, so the change in the gate's answer comes from the locks stored by
    // OK.
    EXPECT_FALSE(IsCommandAllowed(GateQuestion::kEditToolsLocked));
    m_frame->m_session->OnSystemAdministration();
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "KDM", -1), 1);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "APC", -1), 1);
    EXPECT_TRUE(IsCommandAllowed(GateQuestion::kEditToolsLocked));

    // Cancel writes nothing.
    m_script.OnDialog(CSysAdminDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    // Puts the 1 stored by OK back to 0, so a 1 found after Cancel would mean that it had written.
    WriteProfileInt("SYSTEM SETTINGS", "KDM", 0);
    m_frame->m_session->OnSystemAdministration();
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "KDM", -1), 0);
}

TEST_F(CPasswordDlgTest, OkStaysOpenWithAMessageWhenTheLocksCannotBeStored)
{
    // A folder where the profile file should be: the lock writes fail.
    SetProfileFolder(m_dir + "/blocked");
    fs::create_directories(m_dir + "/blocked/Kalvex.ini");
    bool openAfterOk = false;
    m_script.OnDialog(CSysAdminDlg::IDD, [&](CDialogScript& d) {
        d.Click(IDOK);
        // Read straight after the click, while the handler still runs, since the dialog must
        // survive the failed write.
        openAfterOk = d.IsOpen();
        // The dialog stayed open, so it has to be closed here for OnSystemAdministration to
        // return.
        d.Click(IDCANCEL);
    });
    m_script.AnswerMessageBox(IDOK);
    m_frame->m_session->OnSystemAdministration();
    EXPECT_TRUE(openAfterOk);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("could not be written"), std::string::npos);
}

TEST_F(CPasswordDlgTest, OlderClearTextLockReadFromAFileIsHashedOnceGiven)
{
    // A program as older versions wrote it: the password in the clear in the lock field.
    WriteLockField(Version().m_geometry.version.lock, "gauge12");
    const std::string path = m_dir + "/parts/older.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Confirms that the saved file really carries the clear text; without that, the rest would not
    // test the older form.
    ASSERT_TRUE(Contains(ReadFileBytes(path), "gauge12"));

    // The new frame holds nothing of the old program, so the lock checked next must have come from
    // the file.
    ReplaceFrame();
    m_frame->m_files->OnStartSession();
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_EQ(Lock(), "gauge12");

    // Differs from the stored text in the capital G alone. It is refused, and the clear text stays
    // as it was, because the lock is rewritten after a match.
    EXPECT_FALSE(Unlock("Gauge12"));
    EXPECT_EQ(Lock(), "gauge12");
    EXPECT_TRUE(Unlock("gauge12"));
    EXPECT_TRUE(IsHashedLock(Lock()));
    EXPECT_TRUE(PasswordMatchesLock(Lock(), "gauge12"));
    // The unlock also renewed the recovery copy, which must hold the hash in place of the old
    // text.
    EXPECT_FALSE(Contains(ReadFileBytes(RecoveryPath()), "gauge12"));
}

TEST_F(CPasswordDlgTest, NeitherPasswordNorHashShowsInResultsReportOrProfile)
{
    ASSERT_TRUE(Unlock("Secret-77"));
    const std::string lock = Lock();
    ASSERT_TRUE(IsHashedLock(lock));
    const std::string hashText = lock.substr(1); // the characters after the marker

    CResultWin results;
    // The list is a local object lent to the results view, so the pointer is set back to null
    // before anything else can use it.
    m_frame->m_resultsView->m_resultWin = &results;
    m_frame->m_resultsView->RebuildResultList(false, false);
    m_frame->m_resultsView->m_resultWin = nullptr;
    // An empty list would let the loop below pass without checking a line.
    ASSERT_GT(results.GetCount(), 0);
    for (int i = 0; i < results.GetCount(); ++i) {
        SCOPED_TRACE(results.GetText(i));
        EXPECT_EQ(results.GetText(i).find("Secret-77"), std::string::npos);
        // Searching for the first eight characters of the hash also finds one that was shown
        // shortened.
        EXPECT_EQ(results.GetText(i).find(hashText.substr(0, 8)), std::string::npos);
    }
    const auto profile = ReadFileBytes(GetProfilePath());
    EXPECT_FALSE(Contains(profile, "Secret-77"));
    EXPECT_FALSE(Contains(profile, hashText.substr(0, 8)));
}

} // namespace
