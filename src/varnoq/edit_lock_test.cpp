// The edit lock: the password set on first use and kept only as a salted hash, the short
// and the wrong passwords, and an older program's clear-text entry.
#include "varnoq/edit_lock.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_db.h"
#include "varnoq/varnoq_profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own profile folder and a scripted driver that plays the operator, so the
// real dialog code runs against a real settings file.
class EditLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseVarnoqProfile();
        SetProfileFolder(testsupport::MakeTempDir("varnoq_lock"));
    }
    void TearDown() override
    {
        // The driver collects script errors; without this loop they would not fail the test.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        // The profile settings live outside the fixture and would otherwise carry over into later
        // tests.
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }
    void Typing(std::vector<std::string> tries)
    {
        // The list is captured by value because the handler runs later, when the dialog opens and
        // the parameter is gone.
        m_script.OnDialog(CEditPasswordDlg::IDD, [tries](CDialogScript& d) {
            for (const std::string& t : tries) {
                // The dialog may close before the list is used up, after a right password or the
                // third wrong one.
                if (!d.IsOpen())
                    return;
                d.Type(CEditPasswordDlg::kPasswordEdit, t);
                d.Click(IDOK);
            }
        });
    }
    CScriptedDriver m_script;
};

TEST_F(EditLockTest, FirstUseStoresOnlyASaltedHash)
{
    CVarnoqDb db;
    Typing({"wxy", "wxyz"}); // no hex digits: a hash can never hold them by chance
    // One answer is for the refusal of the short password, the other for the first-use notice.
    m_script.AnswerMessageBox(IDOK).AnswerMessageBox(IDOK);
    EXPECT_TRUE(RequestEditUnlock(db, nullptr));
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("at least 4"), std::string::npos) << "3 characters refused";
    EXPECT_NE(m_script.MessageBoxes()[1].text.find("first time"), std::string::npos);
    const std::string stored = GetProfileString("Varnoq", "Dlg1");
    EXPECT_TRUE(IsHashedEditLock(stored));
    EXPECT_EQ(stored.find("wxyz"), std::string::npos);
    const std::vector<std::uint8_t> file = ReadFileBytes(GetProfilePath());
    // Searches the raw file as well, so a clear-text copy under another entry would also be found.
    EXPECT_EQ(std::string(file.begin(), file.end()).find("wxyz"), std::string::npos);
    EXPECT_TRUE(db.m_editUnlocked);
    // No further dialog is scripted: the flag in the database must answer this request.
    EXPECT_TRUE(RequestEditUnlock(db, nullptr)) << "asked once per database";
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(EditLockTest, ThirdWrongPasswordClosesLockedAndTheNextRequestAsksAgain)
{
    ASSERT_TRUE(WriteProfileString("Varnoq", "Dlg1", MakeEditLock("right one")));
    CVarnoqDb db;
    // The fourth entry is right but must never be typed, since the third wrong one closes the
    // dialog.
    Typing({"wrong1", "wrong2", "wrong3", "right one"});
    EXPECT_FALSE(RequestEditUnlock(db, nullptr));
    EXPECT_FALSE(db.m_editUnlocked);
    // Had the earlier count survived, the first wrong entry here would close the dialog before the
    // right one.
    Typing({"wrong1", "right one"});
    EXPECT_TRUE(RequestEditUnlock(db, nullptr)) << "a fresh count of tries";
}

TEST_F(EditLockTest, OlderClearTextOpensOnceAndIsReplacedByItsHash)
{
    ASSERT_TRUE(WriteProfileString("Varnoq", "Dlg1", "plain1"));
    CVarnoqDb db;
    // The one request both opens the lock and rewrites the entry, which is then read back and
    // checked against the same password.
    Typing({"plain1"});
    EXPECT_TRUE(RequestEditUnlock(db, nullptr));
    const std::string stored = GetProfileString("Varnoq", "Dlg1");
    EXPECT_TRUE(IsHashedEditLock(stored));
    EXPECT_TRUE(EditLockMatches(stored, "plain1"));
}

TEST_F(EditLockTest, HashesAreSaltedAndDamagedLocksOpenNothing)
{
    const std::string a = MakeEditLock("same");
    const std::string b = MakeEditLock("same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(EditLockMatches(a, "same"));
    EXPECT_FALSE(EditLockMatches(a, "Same"));
    // In turn: no lock, no separators after the prefix, zero rounds, a salt that is not hex, and
    // an empty key.
    for (const char* bad : {"", "pbkdf2-sha256$", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$10$zz$00",
                            "pbkdf2-sha256$10$0011$"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(EditLockMatches(bad, "same"));
        // Empty typed text is tried too, as it could match a lock whose parts are empty.
        EXPECT_FALSE(EditLockMatches(bad, ""));
    }
}

} // namespace
