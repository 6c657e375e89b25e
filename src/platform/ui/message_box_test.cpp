// Message boxes and common dialogs through the scripted driver.
#include "platform/ui/message_box.h"

#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST(AfxMessageBoxTest, WithoutAnAnswerTheDefaultButtonIsTaken)
{
    CScriptedDriver script;
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK}, {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox("?", c.type), c.answer);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(AfxMessageBoxTest, StringIdsShowTheirText)
{
    CScriptedDriver script;
    AfxMessageBox(0xF110u, MB_ICONEXCLAMATION);
    EXPECT_EQ(script.LastMessage(), "Please enter an integer.");
    MessageBeep(MB_OK);
    EXPECT_EQ(script.Beeps(), 1);
}

TEST(CFileDialogTest, TheChosenPathGetsTheDefaultExtension)
{
    CScriptedDriver script;
    script.ChooseFile("/parts/bracket").ChooseFile("/parts/bracket.old").CancelFileDialog();
    CFileDialog open(FALSE, "PDX", "untitled", OFN_OVERWRITEPROMPT,
                     "Inspection Files (*.PDX)|*.PDX|All Files (*.*)|*.*||");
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
    EXPECT_EQ(open.GetPathName(), "");
}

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

TEST(CColorDialogTest, ReturnsTheChosenColour)
{
    CScriptedDriver script;
    script.ChooseColor(RGB(10, 20, 30)).CancelColorDialog();
    CColorDialog colour(RGB(255, 0, 0), CC_RGBINIT);
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
}

} // namespace
