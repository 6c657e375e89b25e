// Varnoq's File Locations dialog through the scripted operator: the folders checked with
// one question, the interface rows and prompts, the folder browser, Reset, OK and Cancel.
#include "varnoq/file_locations_dlg.h"

#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"
#include "varnoq/varnoq_window_fixture.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using D = CFileLocationsDlg;

// Gives each test a private temp tree for home, data and profile, so the default folders resolve
// below m_dir and none exists until a test or the dialog creates it.
class FileLocationsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("varnoq-file-locations");
        UseVarnoqProfile();
        SetProfileFolder(m_dir + "/profile");
        // getenv returns null for an unset variable, and a std::string cannot be built from null,
        // so unset is kept as "".
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? value : "");
        }
        m_home = m_dir + "/home";
        fs::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
    }
    // Errors collected by the script driver fail the test here, even when every expectation inside
    // the dialog step held.
    void TearDown() override
    {
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }
    // The step has to be queued before Open, because DoModal returns only once the dialog has
    // closed and the step is what clicks it shut. Returns DoModal's result, for example IDOK.
    int Run(const CScriptedDriver::DialogStep& step)
    {
        m_script.OnDialog(D::IDD, step);
        return Open();
    }
    static int Open()
    {
        D dialog;
        return dialog.DoModal();
    }
    // With these folders on disk the dialog has nothing to offer for creation, so a test that
    // calls this queues no answer for that question. It depends on HOME and XDG_DATA_HOME as SetUp
    // sets them. ToLocalPath is needed because a default can be a profile text that is not yet a
    // path on this machine.
    void MakeDefaultFolders()
    {
        for (int i = 0; i < D::kFolders; ++i)
            fs::create_directories(ToLocalPath(D::DefaultFolder(i)));
    }
    // Pump lets the focus notification reach the dialog before the caller reads the prompt.
    static void Focus(CDialogScript& d, UINT id)
    {
        d.Item(id)->SetFocus();
        d.Pump();
    }

    std::string m_dir;
    std::string m_home;
    std::vector<std::pair<std::string, std::string>> m_saved;
    CScriptedDriver m_script;
};

TEST_F(FileLocationsDlgTest, AFreshProfileAsksOnceShowsTheDefaultsAndOkStoresThem)
{
    // The system folder follows XDG_DATA_HOME, the other four follow HOME; the order is that of
    // the edits and of kKeys.
    const std::string shown[D::kFolders] = {m_dir + "/data/Varnoq/", m_home + "/My Documents/Varnoq/SPC Database/",
                                            m_home + "/My Documents/Varnoq/ASCII Data/",
                                            m_home + "/My Documents/Pordan 101/SPC Data/",
                                            m_home + "/My Documents/Kalvex/SPC Data/"};
    m_script.AnswerMessageBox(IDYES);
    EXPECT_EQ(Run([&](CDialogScript& d) {
                  for (int i = 0; i < D::kFolders; ++i)
                      EXPECT_EQ(d.Text(D::kSystem + i), shown[i]) << i;
                  EXPECT_EQ(d.GetCheck(D::kInterface + 2), BST_CHECKED) << "no interface by default";
                  EXPECT_EQ(d.Text(D::kPrompt), VarnoqString(200));
                  // The browse buttons come from kBrowse and not from an offset: row 4's button is
                  // 1088, since 1084 already belongs to the first radio.
                  for (UINT id : {D::kPordanLabel, D::kPordan, D::kBrowse[3], D::kKalvexLabel, D::kKalvex, D::kBrowse[4]})
                      EXPECT_FALSE(d.IsEnabled(id)) << id;
                  EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/varnoq_file_locations.png"));
                  d.Click(IDOK);
              }),
              IDOK);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u) << "one question for every missing folder";
    // The question has to name each folder, and the Yes has to have created it on disk.
    for (const std::string& folder : shown) {
        EXPECT_NE(m_script.MessageBoxes()[0].text.find(folder), std::string::npos) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    for (int i = 0; i < D::kFolders; ++i)
        EXPECT_EQ(GetProfileString("File Locations", D::kKeys[i]), shown[i]) << i;
    // The fallback of -1 tells a missing key apart from a stored 2.
    EXPECT_EQ(GetProfileInt("File Locations", "Interface", -1), 2);
    EXPECT_EQ(DatabaseFolder(), shown[1]) << "Open starts there";
    EXPECT_EQ(SystemFolder(), shown[0]) << "the notes file stays where it was";
}

TEST_F(FileLocationsDlgTest, EachInterfaceEnablesItsOwnRowAndPrompt)
{
    // Starts on Pordan, which is not the default of 2, so the first checks prove that the profile
    // was read.
    WriteProfileInt("File Locations", "Interface", 0);
    m_script.AnswerMessageBox(IDNO); // the missing defaults are left as they are
    struct Case {
        const char* name;
        UINT radio;
        // With 0, both comparisons below are false, so the "no interface" case expects both rows
        // to be disabled.
        UINT focus;       // 0: none of the two
        unsigned prompt;
    };
    // Pordan comes last although it is also the starting choice: every click then changes the
    // state, and OK stores 0 at the end.
    const Case cases[] = {{"Kalvex", D::kInterface + 1, D::kKalvex, 199},
                          {"no interface", D::kInterface + 2, 0, 200},
                          {"Pordan", D::kInterface, D::kPordan, 198}};
    Run([&](CDialogScript& d) {
        EXPECT_TRUE(d.IsEnabled(D::kPordan)) << "the stored interface";
        EXPECT_FALSE(d.IsEnabled(D::kKalvex));
        EXPECT_EQ(d.Text(D::kPrompt), VarnoqString(198));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            d.Click(c.radio);
            EXPECT_EQ(d.Text(D::kPrompt), VarnoqString(c.prompt));
            EXPECT_EQ(d.IsEnabled(D::kPordan), c.focus == D::kPordan);
            EXPECT_EQ(d.IsEnabled(D::kPordanLabel), c.focus == D::kPordan);
            EXPECT_EQ(d.IsEnabled(D::kBrowse[3]), c.focus == D::kPordan);
            EXPECT_EQ(d.IsEnabled(D::kKalvex), c.focus == D::kKalvex);
            EXPECT_EQ(d.IsEnabled(D::kKalvexLabel), c.focus == D::kKalvex);
            EXPECT_EQ(d.IsEnabled(D::kBrowse[4]), c.focus == D::kKalvex);
            if (c.focus) {
                EXPECT_EQ(d.FocusId(), c.focus);
            }
        }
        // The first three rows do not depend on the interface; their prompts follow the focus
        // alone.
        const unsigned prompts[3] = {190, 191, 192};
        for (int i = 0; i < 3; ++i) {
            Focus(d, D::kSystem + i);
            EXPECT_EQ(d.Text(D::kPrompt), VarnoqString(prompts[i])) << i;
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(GetProfileInt("File Locations", "Interface", -1), 0);
}

TEST_F(FileLocationsDlgTest, BrowsedFolderIsShownWithoutTrailingSeparatorAndStored)
{
    const std::string picked = m_dir + "/ascii";
    fs::create_directories(picked);
    MakeDefaultFolders();
    m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
        d.Click(D::kBrowse[2]);
        EXPECT_EQ(d.Text(D::kSystem + 2), picked);
        d.Click(IDOK);
    });
    // Queued before Open, because the browse click that uses it happens inside DoModal. The slash
    // added here is the one the edit must not show.
    m_script.ChooseFolder(picked + "/");
    Open();
    EXPECT_EQ(GetProfileString("File Locations", "Default ASCII Dir"), picked);
    // The stored text has no separator at its end; AsciiFolder supplies it, so ".../ascii" is read
    // back as ".../ascii/".
    EXPECT_EQ(AsciiFolder(), picked + "/");
}

TEST_F(FileLocationsDlgTest, CancelAsksOnlyAfterAChange)
{
    // m_dir exists and differs from the default, so it raises no question on opening and shows
    // whether a case stored anything.
    WriteProfileString("File Locations", "Default SPC Dir", m_dir);
    MakeDefaultFolders();
    struct Case {
        const char* name;
        bool change;
        int answer; // to "close without saving", 0: not asked
        bool closes;
    };
    const Case cases[] = {{"unchanged", false, 0, true}, {"changed, No", true, IDNO, false},
                          {"changed, Yes", true, IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver's list of message boxes grows across the cases, so each case counts from
        // where it started.
        const size_t before = m_script.MessageBoxes().size();
        bool open = false;
        m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
            if (c.change)
                d.Type(D::kSystem + 1, m_dir + "/elsewhere");
            d.Click(IDCANCEL);
            // Read before the second click, which closes the dialog in any case. After a No, OK is
            // what lets DoModal return, and it stores "/elsewhere" without asking about that
            // missing folder.
            open = d.IsOpen();
            if (open)
                d.Click(IDOK);
        });
        if (c.answer)
            m_script.AnswerMessageBox(c.answer);
        Open();
        EXPECT_EQ(m_script.MessageBoxes().size(), before + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(m_script.LastMessage(), VarnoqString(201));
        }
        EXPECT_EQ(open, !c.closes);
        EXPECT_EQ(GetProfileString("File Locations", "Default SPC Dir"),
                  c.closes ? m_dir : m_dir + "/elsewhere")
            << "Cancel stores nothing; OK after No stores the change";
        // The No case has stored "/elsewhere"; the next case needs the original value again.
        WriteProfileString("File Locations", "Default SPC Dir", m_dir);
    }
}

TEST_F(FileLocationsDlgTest, ResetShowsTheDefaultsAndNoInterface)
{
    WriteProfileString("File Locations", "Default SPC Dir", m_dir);
    WriteProfileInt("File Locations", "Interface", 1);
    // Answers the question about the other defaults, which do not exist yet; the database folder
    // is m_dir and does.
    m_script.AnswerMessageBox(IDYES);
    Run([&](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kSystem + 1), m_dir + "/");
        d.Click(D::kReset);
        // Reset shows the default's raw text, and OK stores that same text. Only DatabaseFolder
        // turns it into the path below m_home, which is why the stored value and the folder are
        // checked separately.
        EXPECT_EQ(d.Text(D::kSystem + 1), VarnoqString(195));
        EXPECT_EQ(d.Text(D::kSystem), DefaultSystemFolder());
        EXPECT_EQ(d.GetCheck(D::kInterface + 2), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(D::kKalvex));
        d.Click(IDOK);
    });
    EXPECT_EQ(GetProfileString("File Locations", "Default SPC Dir"), VarnoqString(195));
    EXPECT_EQ(DatabaseFolder(), m_home + "/My Documents/Varnoq/SPC Database/");
    EXPECT_EQ(GetProfileInt("File Locations", "Interface", -1), 2);
}

TEST_F(FileLocationsDlgTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A file where the profile's folder should be: no write can succeed, not even as root.
    std::ofstream(m_dir + "/blocked") << "x";
    // This Yes goes to the question about missing folders when the dialog opens; the IDOK queued
    // further down goes to the failure report. Answers are used in the order of the boxes.
    m_script.AnswerMessageBox(IDYES);
    bool open = false;
    m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
        // The profile folder is switched only once the dialog is open, so loading works and just
        // the store fails. Switching back lets the second OK succeed and end DoModal.
        SetProfileFolder(m_dir + "/blocked/profile");
        d.Click(IDOK);
        open = d.IsOpen();
        SetProfileFolder(m_dir + "/profile");
        if (open)
            d.Click(IDOK);
    });
    m_script.AnswerMessageBox(IDOK);
    Open();
    EXPECT_TRUE(open);
    // The report is the last box shown, and it has to name the folder that could not be written.
    EXPECT_NE(m_script.MessageBoxes().back().text.find(m_dir + "/blocked/profile"), std::string::npos)
        << m_script.MessageBoxes().back().text;
}

class VarnoqFileLocationsMenuTest : public VarnoqWindowFixture {
protected:
    VarnoqFileLocationsMenuTest() : VarnoqWindowFixture("varnoq_file_locations_menu") {}
};

TEST_F(VarnoqFileLocationsMenuTest, VarnoqOptionsOpensTheDialog)
{
    // Set inside the step, so it proves that the menu command really opened this dialog.
    bool shown = false;
    // Declines creating the missing folders. The Cancel below follows no change and so asks
    // nothing, which makes one answer enough.
    m_script.AnswerMessageBox(IDNO);
    m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
        shown = true;
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(Choose(CVarnoqDlg::kFileLocations));
    EXPECT_TRUE(shown);
}

} // namespace
