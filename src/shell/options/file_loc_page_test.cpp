// The "File Locations" page: the folder check on a temporary tree (present, created,
// refused, not creatable, not writable) and, through the real sheet, what the page shows
// and keeps.
#include "shell/options/file_loc_page.h"

#include "model/global_data.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST_F(SystemOptionsTest, CheckFolderOnATemporaryTree)
{
    const std::string root = m_dir + "/tree";
    fs::create_directories(root + "/data/present");
    std::ofstream(root + "/afile") << "x";
    const std::string home = m_dir + "/home";
    fs::create_directories(home);
    struct Case {
        const char* name;
        std::string text;
        int answer;              // to "Failed to find", 0: no question expected
        std::string folder;
        bool usable;
        const char* message;     // part of the last message, null: none
        std::string exists;      // a folder there afterwards, empty: none to check
    };
    const Case cases[] = {
        {"present", root + "/data/present", 0, root + "/data/present/", true, nullptr, ""},
        {"missing and created", root + "/data/made", IDYES, root + "/data/made/", true, "Failed to find", root + "/data/made"},
        {"missing and refused", root + "/data/refused/deeper", IDNO, root + "/data/", false, "Failed to find", ""},
        {"cannot be created", root + "/afile/sub", IDYES, root + "/", false, "Failed to created directory afile", ""},
        {"not writable", "/proc/self", 0, "/proc/self/", false, "cannot be written", ""},
        {"a drive path goes under the home folder", "c:\\Data\\", IDYES, home + "/Data/", true, nullptr, home + "/Data"},
        {"a relative path starts at the home folder", "Rel\\SPC", IDYES, home + "/Rel/SPC/", true, nullptr, home + "/Rel/SPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_script.MessageBoxes().size();
        if (c.answer)
            m_script.AnswerMessageBox(c.answer);
        const FolderCheck check = CheckFolder(c.text);
        EXPECT_EQ(check.folder, c.folder);
        EXPECT_EQ(check.usable, c.usable);
        if (c.message) {
            ASSERT_GT(m_script.MessageBoxes().size(), before);
            EXPECT_NE(m_script.LastMessage().find(c.message), std::string::npos) << m_script.LastMessage();
        }
        if (!c.answer && !c.message) {
            EXPECT_EQ(m_script.MessageBoxes().size(), before);
        }
        if (!c.exists.empty()) {
            EXPECT_TRUE(fs::is_directory(c.exists));
        }
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    EXPECT_FALSE(fs::exists(root + "/data/refused"));
}

TEST_F(SystemOptionsTest, FileLocationsKeepOnlyUsableFolders)
{
    const std::string home = m_dir + "/home";
    fs::create_directories(home + "/parts");
    ASSERT_TRUE(WriteProfileString(kSystemSettings, "Default Inspection Dir", home + "/parts"));
    ASSERT_TRUE(WriteProfileString(kSystemSettings, "Default SPC Dir", "c:\\Data\\SPC\\"));
    std::string shownSpc;
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        shownSpc = d.Text(5401);
        EXPECT_EQ(d.Text(5400), home + "/parts/");
        d.Type(5403, home + "/cad/in");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_file_locations.png"));
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    // Every missing folder part is offered: the three of the system folder are made, the
    // SPC folder's first is refused; the questions after that take their default, Yes.
    m_script.AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDYES).AnswerMessageBox(IDNO);
    m_options.OnSystemOptions();
    EXPECT_EQ(shownSpc, "c:\\Data\\SPC\\") << "a refused folder keeps its setting";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), "c:\\Data\\SPC\\") << "and it is not stored";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default Inspection Dir"), home + "/parts/");
    EXPECT_EQ(g_inspectionDir, home + "/parts/");
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default System Dir"),
              home + "/Program Files/Ostrane Engineering/Kalvex/") << "the default folder, created";
    EXPECT_TRUE(fs::is_directory(home + "/cad/in")) << "a typed folder is offered too (answered Yes by default)";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default CAD Import Dir"), home + "/cad/in/");
}

TEST_F(SystemOptionsTest, FileLocationsTakeAPickedFolderAndResetToTheDefaults)
{
    const std::string picked = m_dir + "/picked";
    fs::create_directories(picked);
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        d.Click(5407);
        EXPECT_EQ(d.Text(5401), picked);
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    m_script.ChooseFolder(picked);
    m_options.OnSystemOptions();
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), picked + "/");

    Run([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        d.Click(3);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), m_dir + "/home/My Documents/Kalvex/SPC Data/")
        << "stored at once, before OK";
}
