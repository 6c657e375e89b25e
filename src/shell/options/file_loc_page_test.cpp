// The "File Locations" page through the real sheet: what the page shows, asks and keeps.
#include "shell/options/file_loc_page.h"

#include "model/global_data.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

#include "platform/local_path.h"
#include "platform/ui/edit.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

// One stored folder exists, one can't be made and one is typed during the run. The step ends in
// Cancel, so the changes found in the profile afterwards come from leaving the page, not from OK.
TEST_F(SystemOptionsTest, FileLocationsKeepOnlyUsableFolders)
{
    // SetUp points HOME at this path, so the default folders land inside the test's temporary
    // directory.
    const std::string home = m_dir + "/home";
    fs::create_directories(home + "/parts");
    // The temporary stream closes at the end of the statement and leaves a regular file. A folder
    // below it, as in home/afile/SPC/, therefore cannot be created.
    std::ofstream(home + "/afile") << "x";
    // Stored without a trailing slash; the page is expected to show the folder and to store it
    // back with one.
    ASSERT_TRUE(WriteProfileString(kSystemSettings, "Default Inspection Dir", home + "/parts"));
    const std::string unmakeable = home + "/afile/SPC/";
    ASSERT_TRUE(WriteProfileString(kSystemSettings, "Default SPC Dir", unmakeable));
    std::string shownSpc;
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        shownSpc = d.Text(5401);
        EXPECT_EQ(d.Text(5400), home + "/parts/");
        d.Type(5403, home + "/cad/in");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_file_locations.png"));
        // Selecting another page makes this one check and store its folders; the later Cancel does
        // not take that back.
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    // The missing default folders are made on one Yes; the SPC folder cannot be made.
    m_script.AnswerMessageBox(IDYES);
    m_options.OnSystemOptions();
    EXPECT_EQ(shownSpc, unmakeable) << "a folder that cannot be made keeps its setting";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), unmakeable) << "and it is not stored";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default Inspection Dir"), home + "/parts/");
    EXPECT_EQ(g_inspectionDir, home + "/parts/");
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default Library Dir"), home + "/My Documents/Kalvex/Libraries/")
        << "the default folder, created";
    EXPECT_FALSE(fs::exists(home + "/Program Files")) << "no folder the program never reads is made";
    EXPECT_TRUE(fs::is_directory(home + "/cad/in")) << "a typed folder is offered too (answered Yes by default)";
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default CAD Import Dir"), home + "/cad/in/");
}

// With no folder stored and none on disk, all the missing defaults must be gathered into a single
// question, and No must leave both disk and profile as they were.
TEST_F(SystemOptionsTest, FileLocationsOnAFreshProfileAskOnceNamingEveryFolder)
{
    const std::string home = m_dir + "/home";
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    // Answers are queued before the command runs, because OnSystemOptions does not return until
    // the sheet has closed.
    m_script.AnswerMessageBox(IDNO);
    m_options.OnSystemOptions();
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u) << "one question for every missing folder";
    const std::string& question = m_script.MessageBoxes()[0].text;
    for (const char* folder : {"/My Documents/Kalvex/Part Inspections/", "/My Documents/Kalvex/SPC Data/",
                               "/My Documents/Kalvex/Libraries/"}) {
        SCOPED_TRACE(folder);
        EXPECT_NE(question.find(home + folder), std::string::npos) << question;
        EXPECT_FALSE(fs::exists(home + folder)) << "refused: nothing made";
    }
    EXPECT_TRUE(GetProfileString(kSystemSettings, "Default SPC Dir").empty()) << "a refused folder is not stored";
}

// A fresh profile asked at every visit to make "~/Program Files/..." for the system row, which
// the program never reads, and after No the rows showed "c:\..." texts.
TEST_F(SystemOptionsTest, FileLocationsShowTheFoldersTheProgramUsesAndAskOnlyOfThoseItReads)
{
    const std::string home = m_dir + "/home";
    std::map<UINT, std::string> shown;
    // Both flags start at the opposite of what is expected, so the checks fail if the dialog step
    // never runs.
    bool systemReadOnly = false, systemBrowse = true;
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        for (UINT id : {5399u, 5400u, 5401u, 5413u, 5403u, 5404u, 5411u, 5415u, 2039u})
            shown[id] = d.Text(id);
        // ES_READONLY is one bit of the style word, so it is masked out before the comparison.
        systemReadOnly = (d.Item(5399)->GetStyle() & ES_READONLY) != 0;
        systemBrowse = d.IsEnabled(5405);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_file_locations_fresh.png"));
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    m_script.AnswerMessageBox(IDNO);
    m_options.OnSystemOptions();
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const std::string& question = m_script.MessageBoxes()[0].text;
    EXPECT_EQ(question.find("Program Files"), std::string::npos) << question;
    EXPECT_EQ(question.find("Ambrit"), std::string::npos) << "a folder the program never reads: " << question;
    EXPECT_FALSE(fs::exists(home + "/Program Files"));
    // A leading '/' rules out a drive letter such as "c:", and the search rules out backslashes
    // further along the path.
    for (const auto& [id, text] : shown) {
        SCOPED_TRACE(id);
        // Calling front() on an empty string is undefined, so an empty text has to end the test
        // here.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '/') << text;
        EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    }
    EXPECT_EQ(shown[5399], ProgramDataFolder()) << "the system files' own folder";
    EXPECT_TRUE(systemReadOnly);
    EXPECT_FALSE(systemBrowse);
    EXPECT_EQ(shown[5400], home + "/My Documents/Kalvex/Part Inspections/") << "refused, shown where it would be";

    // The next visit asks nothing of the system folder again.
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    m_script.AnswerMessageBox(IDNO);
    m_options.OnSystemOptions();
    // The driver's message list grows over both runs: entry 0 is the first visit's question and
    // entry 1 this visit's. The refused folders were not stored, so they are asked about again.
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_script.MessageBoxes()[1].text.find("Program Files"), std::string::npos);
}

// Two runs share one profile: the first stores a picked folder, and the second must replace that
// value with the default. The picked folder is created beforehand, so it is usable as it stands.
TEST_F(SystemOptionsTest, FileLocationsTakeAPickedFolderAndResetToTheDefaults)
{
    const std::string picked = m_dir + "/picked";
    fs::create_directories(picked);
    m_script.OnDialog([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        d.Click(5407);
        // The box holds the path just as the picker returned it; the trailing slash appears only
        // in the stored value.
        EXPECT_EQ(d.Text(5401), picked);
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    // The picker's answer must be queued before the sheet runs, since the click inside the step
    // opens the picker at once.
    m_script.ChooseFolder(picked);
    m_options.OnSystemOptions();
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), picked + "/");

    Run([&](CDialogScript& d) {
        Show(d, FileLocPage::IDD);
        d.Click(3);
        // Cancel follows without a page change, so neither OK nor leaving the page can account for
        // the stored default.
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(GetProfileString(kSystemSettings, "Default SPC Dir"), m_dir + "/home/My Documents/Kalvex/SPC Data/")
        << "stored at once, before OK";
}
