// Varnoq's smaller dialogs through the scripted driver: the auto-update links, the help
// viewer inside its folder, and an SPC code picked into a measurement's comment.
#include "varnoq/auto_update_dlg.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/data_entry_dlg.h"
#include "varnoq/edit_lock.h"
#include "varnoq/header_dlg.h"
#include "varnoq/help_viewer_dlg.h"
#include "varnoq/notes_dlg.h"
#include "varnoq/spc_notes.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_profile.h"
#include "support/build_paths.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Gives each test a fresh folder and Varnoq's profile inside it, so that no test reads or writes
// the operator's settings.
class VarnoqDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("varnoq_dialogs");
        UseVarnoqProfile();
        SetProfileFolder(m_dir + "/profile");
    }
    void TearDown() override
    {
        // The driver collects its complaints instead of failing by itself; without this loop a
        // script that went wrong would pass unnoticed.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        // The profile settings outlast the fixture, so they go back to what the other tests of the
        // process expect.
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }
    std::string m_dir;
    CScriptedDriver m_script;
};

TEST_F(VarnoqDialogsTest, AutoUpdateLinksTakeOnlyVnqFilesAndGoToEveryHeader)
{
    const std::string good = m_dir + "/line2.VNQ";
    CVarnoqDb linked;
    linked.AddHeader(new CVarnoqObject);
    ASSERT_TRUE(linked.Save(good).ok());
    WriteFileAtomically(m_dir + "/notes.txt", std::string("x"));

    CVarnoqDb db;
    // Two headers, because a link added once in the dialog must reach both.
    for (const char* name : {"A", "B"}) {
        auto* h = new CVarnoqObject;
        h->m_name = name;
        db.AddHeader(h);
    }
    m_script.OnDialog(CAutoUpdateDlg::IDD, [](CDialogScript& d) {
        // Ticked before the file is added, so that the new link carries the flag, checked below as
        // m_newestOnly.
        d.Click(CAutoUpdateDlg::kNewestOnly);
        d.Click(CAutoUpdateDlg::kAddFile);
        d.Click(IDOK);
    });
    // One click on Add File uses up both file choices: the text file is refused with a message,
    // Yes leads back to choosing, and the second choice is taken.
    m_script.ChooseFile(m_dir + "/notes.txt").AnswerMessageBox(IDYES).ChooseFile(good);
    CAutoUpdateDlg dialog(db);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.Changed());
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("can not be Appended"), std::string::npos);
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        // Links are counted from 1, so the only one is GetPathLink(1).
        ASSERT_EQ(db.FindHeader(name)->GetPathCount(), 1);
        EXPECT_EQ(db.FindHeader(name)->GetPathLink(1)->m_path, good);
        EXPECT_EQ(db.FindHeader(name)->GetPathLink(1)->m_newestOnly, 1);
    }

    m_script.OnDialog(CAutoUpdateDlg::IDD, [](CDialogScript& d) {
        d.Click(CAutoUpdateDlg::kClearPaths);
        d.Click(IDOK);
    });
    // Clearing the paths asks first; this is the Yes to that question.
    m_script.AnswerMessageBox(IDYES);
    CAutoUpdateDlg clear(db);
    clear.DoModal();
    EXPECT_EQ(db.FindHeader("A")->GetPathCount(), 0);
    EXPECT_EQ(db.FindHeader("B")->GetPathCount(), 0);
}

TEST_F(VarnoqDialogsTest, AutoUpdateHelpModeShowsTopicsInsteadOfActing)
{
    CVarnoqDb db;
    auto* header = new CVarnoqObject;
    header->m_name = "A";
    header->AddPathLink("/spc/line2.VNQ", 0);
    db.AddHeader(header);

    // The script turns help mode on, clicks two buttons that would otherwise act, turns it off
    // again and only then closes with OK.
    m_script.OnDialog(CAutoUpdateDlg::IDD, [](CDialogScript& d) {
        d.Click(CAutoUpdateDlg::kHelp);
        EXPECT_EQ(d.Text(CAutoUpdateDlg::kMessage), "Choose a Button or the Display Tree to obtain help.");
        EXPECT_EQ(d.Window().GetWindowCursor(), LoadStandardCursor(IDC_HELP));
        ASSERT_TRUE(d.IsEnabled(CAutoUpdateDlg::kRemoveFile));
        d.Click(CAutoUpdateDlg::kRemoveFile);
        // Pumping lets the help viewer open and run its own script before the next click.
        d.Pump();
        d.Click(IDOK);
        d.Pump();
        ASSERT_TRUE(d.IsOpen()) << "OK in help mode asks for help";
        d.Click(CAutoUpdateDlg::kHelp);
        EXPECT_EQ(d.Text(CAutoUpdateDlg::kMessage), "");
        EXPECT_EQ(d.Window().GetWindowCursor(), nullptr);
        d.Click(IDOK);
    });
    // Two scripts for the same dialog id are used in the order they were registered: the first
    // viewer belongs to Remove File, the second to OK.
    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        // rfind with position 0 can match only at the start, so this checks how the topic begins
        // and leaves the rest of its wording free.
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText).rfind("Auto Update: removing links", 0), 0u) << d.Text(CHelpViewerDlg::kText);
        d.Click(IDOK);
    });
    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText).rfind("Auto update links", 0), 0u) << d.Text(CHelpViewerDlg::kText);
        d.Click(IDOK);
    });
    CAutoUpdateDlg dialog(db);
    dialog.m_helpFolder = testsupport::VarnoqHelpDir();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Nothing left over means that both viewers really opened; a script that never ran would
    // otherwise go unseen.
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(db.FindHeader("A")->GetPathCount(), 1) << "Remove File in help mode removes nothing";
    EXPECT_FALSE(dialog.Changed());
}

TEST_F(VarnoqDialogsTest, HelpViewerShowsTopicsFromItsFolderOnly)
{
    const std::string help = m_dir + "/help";
    std::filesystem::create_directories(help);
    // Each topic row holds a title, the number the viewer is opened with, and a file name. Topic 2
    // leads out of the help folder on purpose.
    WriteFileAtomically(help + "/Index.csv",
                        std::string("Array, 4\r\nCharts, 1, charts.rtf\r\nOutside, 2, ../secret.rtf\r\n"));
    WriteFileAtomically(help + "/charts.rtf", std::string(R"({\rtf1 The X-Bar chart\par shows means.})"));
    // The file does exist one level up, so the refusal below comes from where it lies and not from
    // its absence.
    WriteFileAtomically(m_dir + "/secret.rtf", std::string("secret"));

    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText), "The X-Bar chart\r\nshows means.") << "a multi-line edit ends lines with CR LF";
        d.Click(IDOK);
    });
    CHelpViewerDlg viewer(1);
    viewer.m_folder = help;
    viewer.DoModal();

    // The refusal is a message box, and the viewer still opens, with an empty text, so both need a
    // script.
    m_script.AnswerMessageBox(IDOK);
    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText), "");
        d.Click(IDOK);
    });
    CHelpViewerDlg outside(2);
    outside.m_folder = help;
    outside.DoModal();
    EXPECT_EQ(m_script.LastMessage(), "Can not locate help file");
}

TEST_F(VarnoqDialogsTest, ShippedHelpTopicsAllOpen)
{
    const HelpIndex index = ParseHelpIndex([] {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(testsupport::VarnoqHelpDir() + "/Index.csv");
        return std::string(bytes.begin(), bytes.end());
    }());
    // The exact count catches rows lost in parsing; adding or dropping a shipped topic means
    // changing it.
    ASSERT_EQ(index.topics.size(), 17u);
    for (const HelpIndex::Topic& topic : index.topics) {
        SCOPED_TRACE(topic.title);
        m_script.OnDialog(CHelpViewerDlg::IDD, [&](CDialogScript& d) {
            EXPECT_NE(d.Text(CHelpViewerDlg::kText), "");
            if (topic.number == 15) // the first topic of Help Topics
                d.SaveImage(testsupport::OutputDir() + "/varnoq_help_viewer.png");
            d.Click(IDOK);
        });
        CHelpViewerDlg viewer(topic.number);
        viewer.m_folder = testsupport::VarnoqHelpDir();
        viewer.DoModal();
    }
    // The viewer reports a topic file it can not show in a message box, so none at all means that
    // every topic opened.
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

TEST_F(VarnoqDialogsTest, PickedSpcCodeIsAddedToTheComment)
{
    ASSERT_TRUE(WriteProfileString("File Locations", "Default System Dir", m_dir + "/system/"));
    ASSERT_TRUE(SaveSpcNotes({{"C4", "Worn insert"}}).ok());
    // The notes dialog opens while this script is still inside its click on kPickCode, so both
    // scripts have to be registered before DoModal.
    m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CDataEntryDlg::kDelete)) << "a new measurement has nothing to delete";
        // With a comment already there the picked code is added behind a comma; it does not
        // replace the text.
        d.Type(CDataEntryDlg::kComment, "C1");
        d.Click(CDataEntryDlg::kPickCode);
        EXPECT_EQ(d.Text(CDataEntryDlg::kComment), "C1, C4");
        d.Click(IDOK);
    });
    m_script.OnDialog(CNotesDlg::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsVisible(CNotesDlg::kAppend)) << "select mode";
        EXPECT_FALSE(d.IsEnabled(CNotesDlg::kDescription));
        // Typing a known code is enough to bring up its description, without any click.
        d.Type(CNotesDlg::kCode, "C4");
        EXPECT_EQ(d.Text(CNotesDlg::kDescription), "Worn insert");
        d.Click(CNotesDlg::kApply);
    });
    CDataEntryDlg entry;
    ASSERT_EQ(entry.DoModal(), IDOK);
    EXPECT_EQ(entry.m_comment, "C1, C4");
}

// Varnoq numbers some dialogs as Kalvex numbers others (132, 133, 136, 147): each opens with
// Varnoq's own template, whatever else the program links.
TEST_F(VarnoqDialogsTest, DialogsNumberedLikeKalvexOnesOpenWithTheirOwnTemplates)
{
    CVarnoqDb db;
    auto* header = new CVarnoqObject;
    db.AddHeader(header);
    struct Case {
        UINT id;
        const char* caption;
        std::function<void()> open;
    };
    const Case cases[] = {
        {CVarnoqHeaderDlg::IDD, "Varnoq\xA9 Data Characteristics", [&] { CVarnoqHeaderDlg(&db, header, 4).DoModal(); }},
        {CDataEntryDlg::IDD, "Varnoq\xA9 - Data Entry", [] { CDataEntryDlg().DoModal(); }},
        {CNotesDlg::IDD, "Varnoq\xA9 Cause and Effect Notes DataBase", [] { CNotesDlg().DoModal(); }},
        {CEditPasswordDlg::IDD, "Enter Password", [] { CEditPasswordDlg().DoModal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Stays empty when no dialog with that number opens, and the caption comparison then
        // fails.
        std::string shown;
        m_script.OnDialog(c.id, [&](CDialogScript& d) {
            // The numbers are shared with Kalvex's dialogs, so only the caption tells whose
            // template was used.
            shown = d.Window().GetWindowText();
            d.Click(IDCANCEL);
        });
        c.open();
        EXPECT_EQ(shown, c.caption);
    }
    EXPECT_TRUE(VarnoqDialogTemplates().Refused().empty());
    EXPECT_TRUE(SharedDialogTemplates().Refused().empty());
}

} // namespace
