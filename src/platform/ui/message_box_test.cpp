// Message boxes and common dialogs through the scripted driver.
#include "platform/ui/message_box.h"

#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/scripted_driver.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Answers are handed out in the order they were queued, one for each message box.
TEST(AfxMessageBoxTest, AScriptedAnswerReturnsToTheCaller)
{
    CScriptedDriver script;
    script.AnswerMessageBox(IDNO).AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Save File Before Exit?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Save File Before Exit?", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    EXPECT_EQ(script.MessageBoxes()[0].text, "Save File Before Exit?");
    EXPECT_EQ(script.MessageBoxes()[0].caption, "Kalvex");
    EXPECT_EQ(script.MessageBoxes()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Zero left over proves that each queued answer was used.
    EXPECT_EQ(script.Remaining(), 0u);
}

// With nothing queued, the driver answers with the button that the type marks as default.
TEST(AfxMessageBoxTest, WithoutAnAnswerTheDefaultButtonIsTaken)
{
    CScriptedDriver script;
    struct Case {
        UINT type;
        int answer;
    };
    // MB_DEFBUTTON2 on Yes/No picks the second button, No; MB_DEFBUTTON3 on Yes/No/Cancel picks
    // the third, Cancel. Without such a flag the first button counts.
    const Case cases[] = {{MB_OK, IDOK}, {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox("?", c.type), c.answer);
    // Falling back to the default button is not recorded as an error, unlike a file dialog left
    // without an answer.
    EXPECT_TRUE(script.Errors().empty());
}

TEST(AfxMessageBoxTest, StringIdsShowTheirText)
{
    CScriptedDriver script;
    // The unsigned literal selects the overload that looks its text up by string id.
    AfxMessageBox(0xF110u, MB_ICONEXCLAMATION);
    EXPECT_EQ(script.LastMessage(), "Please enter an integer.");
    MessageBeep(MB_OK);
    // The message box before it, though it has an icon, adds nothing to the beep count.
    EXPECT_EQ(script.Beeps(), 1);
}

// The extension is added only where the chosen name has none: bracket becomes bracket.PDX, while
// bracket.old stays as picked.
TEST(CFileDialogTest, TheChosenPathGetsTheDefaultExtension)
{
    CScriptedDriver script;
    script.ChooseFile("/parts/bracket").ChooseFile("/parts/bracket.old").CancelFileDialog();
    CFileDialog open(FALSE, "PDX", "untitled", OFN_OVERWRITEPROMPT,
                     "Inspection Files (*.PDX)|*.PDX|All Files (*.*)|*.*||");
    // The filter string is read as pairs of label and pattern split by single bars, so its four
    // parts make two filters.
    ASSERT_EQ(open.Filters().size(), 2u);
    EXPECT_EQ(open.Filters()[0].first, "Inspection Files (*.PDX)");
    EXPECT_EQ(open.Filters()[1].second, "*.*");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/parts/bracket.PDX");
    EXPECT_EQ(open.GetFileName(), "bracket.PDX");
    EXPECT_EQ(open.GetFileTitle(), "bracket");
    EXPECT_EQ(open.GetFileExt(), "PDX");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/parts/bracket.old");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // Cancelling clears the path left by the run before, so a caller can't take an old choice for
    // a new one.
    EXPECT_EQ(open.GetPathName(), "");
}

// The start folder is found by walking up from the wanted one until a folder exists: a/b/c under
// the temporary folder climbs three levels. A folder that exists comes back exactly as given,
// closing slash included, and an empty one stays empty.
TEST(CFileDialogTest, StartsInTheNearestFolderThatExists)
{
    const std::string dir = testsupport::MakeTempDir("file-dialog-start");
    std::filesystem::create_directories(dir + "/Varnoq");
    struct Case {
        const char* name;
        std::string initial;
        std::string start;
    };
    const Case cases[] = {
        {"an existing folder", dir + "/Varnoq", dir + "/Varnoq"},
        {"with its closing slash", dir + "/Varnoq/", dir + "/Varnoq/"},
        {"a folder not made yet", dir + "/Varnoq/SPC Database/", dir + "/Varnoq"},
        {"several levels missing", dir + "/a/b/c", dir},
        {"none given", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StartFolder is asked directly without DoModal, so this test needs no scripted driver.
        CFileDialog dialog(FALSE, "pdf", "chart.pdf");
        dialog.m_ofn.lpstrInitialDir = c.initial;
        EXPECT_EQ(dialog.StartFolder(), c.start);
    }
}

TEST(CFileDialogTest, SavingOverAnExistingFileAsksFirst)
{
    const std::string dir = testsupport::MakeTempDir("file-dialog");
    const std::string existing = dir + "/bracket.PDX";
    // The temporary stream closes at the end of this statement, so the file and its content are on
    // disk before a dialog looks for them.
    std::ofstream(existing) << "kept";
    struct Case {
        const char* name;
        BOOL open;
        DWORD flags;
        // An empty path stands for cancelling the dialog.
        std::vector<std::string> chosen; ///< the paths the operator picks in turn
        std::vector<int> answers;        ///< to the replace question
        int result;
        std::string path;
        size_t questions;
    };
    // In the "no" case the operator picks bracket.PDX, answers No, and the same DoModal call asks
    // for a file again; other.PDX is new, so the count of questions stays at one.
    const Case cases[] = {
        {"replace: yes", FALSE, OFN_OVERWRITEPROMPT, {existing}, {IDYES}, IDOK, existing, 1},
        {"the default extension finds the file", FALSE, OFN_OVERWRITEPROMPT, {dir + "/bracket"}, {IDYES}, IDOK,
         existing, 1},
        {"no: back to the dialog for another name", FALSE, OFN_OVERWRITEPROMPT, {existing, dir + "/other"}, {IDNO},
         IDOK, dir + "/other.PDX", 1},
        {"no, then cancelled", FALSE, OFN_OVERWRITEPROMPT, {existing, ""}, {IDNO}, IDCANCEL, "", 1},
        {"a new file: nothing asked", FALSE, OFN_OVERWRITEPROMPT, {dir + "/new"}, {}, IDOK, dir + "/new.PDX", 0},
        {"without the flag: nothing asked", FALSE, 0, {existing}, {}, IDOK, existing, 0},
        {"opening: nothing asked", TRUE, OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, {existing}, {}, IDOK, existing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case starts the recorded boxes, errors and queued answers from
        // nothing.
        CScriptedDriver script;
        // The operator in order: a name, the answer to the question it raised, the next name.
        for (size_t i = 0; i < c.chosen.size(); ++i) {
            if (c.chosen[i].empty())
                script.CancelFileDialog();
            else
                script.ChooseFile(c.chosen[i]);
            // There may be fewer answers than paths, since a new file raises no question.
            if (i < c.answers.size())
                script.AnswerMessageBox(c.answers[i]);
        }
        CFileDialog dialog(c.open, "PDX", nullptr, c.flags, "Inspection Files (*.PDX)|*.PDX||");
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.GetPathName(), c.path);
        // This must stop the test on a mismatch, because the checks below index the first box.
        ASSERT_EQ(script.MessageBoxes().size(), c.questions);
        if (c.questions > 0) {
            // The question names the file with its extension, even where the operator typed
            // bracket alone.
            EXPECT_NE(script.MessageBoxes()[0].text.find("bracket.PDX already exists"), std::string::npos);
            // The low four bits of the type hold the button set; the mask leaves out icon and
            // default-button flags, which this test doesn't fix.
            EXPECT_EQ(script.MessageBoxes()[0].type & 0xF, static_cast<UINT>(MB_YESNO));
        }
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(script.Errors().empty());
    }
    std::ifstream in(existing);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept") << "the dialog itself writes nothing";
}

// An unanswered file dialog has no default choice to fall back on, so it counts as cancelled and
// leaves one error.
TEST(CFileDialogTest, AFileDialogNobodyAnsweredIsCancelledAndReported)
{
    CScriptedDriver script;
    CFileDialog open(TRUE);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Errors().size(), 1u);
}

TEST(CFolderDialogTest, ReturnsTheChosenFolder)
{
    CScriptedDriver script;
    script.ChooseFolder("/home/inspector/programs").CancelFolderDialog();
    CFolderDialog folder("Default Inspection Folder", "/home");
    ASSERT_EQ(folder.DoModal(), IDOK);
    EXPECT_EQ(folder.GetFolderPath(), "/home/inspector/programs");
    EXPECT_EQ(folder.DoModal(), IDCANCEL);
}

// The chosen colour replaces the red that the dialog was opened with.
TEST(CColorDialogTest, ReturnsTheChosenColour)
{
    CScriptedDriver script;
    script.ChooseColor(RGB(10, 20, 30)).CancelColorDialog();
    CColorDialog colour(RGB(255, 0, 0), CC_RGBINIT);
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    // Unlike the file dialog's path, the colour of the last accepted run survives a cancel.
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
}

} // namespace
