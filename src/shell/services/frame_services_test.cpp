// The shared services over a frame with no window: what they do reaches the frame's status
// line, program and files, and the operator through the modal driver.
#include "shell/services/frame_services.h"

#include "controls/data_entry.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CFrameServicesTest : public testsupport::MainFrameTest {
protected:
    CFrameServicesTest() : MainFrameTest("services") {}
    // Each test body starts with a session already begun on the frame's file object.
    void SetUp() override { m_frame->m_files->OnStartSession(); }

    CFrameServices& Services() { return *m_frame->m_services; }
};

TEST_F(CFrameServicesTest, StatusLineShowsOnTheFrame)
{
    struct Case {
        const char* name;
        std::string text;
        unsigned id;
        std::string shown;
    };
    // An empty text sends a row through SetStatusTextId, so the last two rows test the id path. Id
    // 0 must clear the line rather than keep the old text.
    const Case cases[] = {{"plain text", "Take hit 3", 0, "Take hit 3"},
                          {"string id", "", 1190, LoadString(1190)},
                          {"id 0 is the ready text", "", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another text goes in first, so a setter that did nothing would leave "something else" on
        // the line and fail every row, the empty one included.
        Services().status.SetStatusText("something else");
        if (c.text.empty())
            Services().status.SetStatusTextId(c.id);
        else
            Services().status.SetStatusText(c.text);
        EXPECT_EQ(m_frame->GetStatusText(), c.shown);
    }
}

TEST_F(CFrameServicesTest, DocumentIsTheFramesProgram)
{
    IProgramDocument& document = Services().document;
    ASSERT_TRUE(m_frame->m_store.Program());
    EXPECT_EQ(document.GetProgram(), m_frame->m_store.Program());
    // Addresses are compared, so a copy of the store with equal contents would not pass.
    EXPECT_EQ(&document.GetStore(), &m_frame->m_store);
    // This has to come before AddProgramStep, which marks the program as modified.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetProgramPath(), "");
    EXPECT_EQ(document.GetProgramFileName(), "");

    // The count is taken relative to the start, so the test does not depend on how many records a
    // new program holds.
    const int before = m_frame->m_store.Program()->m_featureList->GetCount();
    ent_tp* step = document.AddProgramStep(1190, 0.0, std::string());
    ASSERT_TRUE(step);
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), before + 1);
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetTail(), step);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.AddProgramStep(-5, 0.0, std::string()), nullptr) << "a code without a step";

    m_frame->m_files->m_titlePath = m_dir + "/parts/PLATE.PDX";
    // The path comes back whole, while the file name is what follows the last slash:
    // "/parts/PLATE.PDX" gives "PLATE.PDX".
    EXPECT_EQ(document.GetProgramPath(), m_dir + "/parts/PLATE.PDX");
    EXPECT_EQ(document.GetProgramFileName(), "PLATE.PDX");

    const std::string copy = m_frame->m_files->GetRecoveryPath();
    // A copy left by an earlier run is removed first, so the file found afterwards must come from
    // SaveRecoveryCopy. Removing a file that does not exist is no error here.
    std::filesystem::remove(copy);
    document.SaveRecoveryCopy();
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    EXPECT_GT(std::filesystem::file_size(copy), 0u);
}

TEST_F(CFrameServicesTest, DialogsAskTheOperator)
{
    IOperatorDialogs& dialogs = Services().dialogs;
    EXPECT_EQ(dialogs.GetMainWindow(), nullptr) << "no window yet";

    // The answer is scripted before the call, because a modal dialog returns to the test only
    // after it has been closed.
    m_script.OnDialog(CDataEntry::IDD, [](CDialogScript& d) {
        d.Type(CDataEntry::kEntry, "2.5");
        d.Click(IDOK);
    });
    // 7.0 differs from the initial 1.0 and from the typed 2.5, so the 2.5 checked below can only
    // come from the entry.
    double value = 7.0;
    EXPECT_TRUE(dialogs.AskValue(0.0, 1.0, 10.0, 4, 1190, 1189, value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    m_script.OnDialog(CDataEntry::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_FALSE(dialogs.AskValue(0.0, 1.0, 10.0, 4, 1190, 1189, value));
    EXPECT_DOUBLE_EQ(value, 2.5) << "cancel keeps the value";

    m_script.AnswerMessageBox(IDNO);
    EXPECT_EQ(dialogs.AskYesNoCancel(1190), IDNO);
    m_script.AnswerMessageBox(IDOK);
    dialogs.ShowMessage(1189);
    // A fatal check, because the next lines index both entries: the question first, the message
    // second.
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_script.MessageBoxes()[0].text, LoadString(1190));
    EXPECT_EQ(m_script.MessageBoxes()[1].text, LoadString(1189));

    const std::string chosen = m_dir + "/parts/CHOSEN.PDX";
    m_script.ChooseFile(chosen);
    std::string path;
    EXPECT_TRUE(dialogs.PromptFileName(true, path, 'G'));
    EXPECT_EQ(path, chosen);
    m_script.CancelFileDialog();
    EXPECT_FALSE(dialogs.PromptFileName(true, path, 'G'));
    // Nothing left over means that each scripted answer was used up by a dialog that really
    // opened.
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
