// File > Import > Ascii in the started program: the menu item and Shift+2 reach the
// import, whose features show in the results list; a file past the import limit is
// refused unread, naming it.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class AsciiImportMainWindowTest : public testsupport::MainFrameTest {
protected:
    AsciiImportMainWindowTest() : MainFrameTest("ascii-import") {}
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    // Counts the features of subtype 521, the one these tests expect from an imported polyline. A
    // missing program or feature list counts as 0, so the tests can call it before anything was
    // imported.
    int Polylines() const
    {
        int count = 0;
        const MainObject* program = m_frame->m_store.Program();
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;)
                if (auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos)); f && f->m_subtype == 521)
                    ++count;
        return count;
    }

    // Opening the stream empties an earlier scan.txt, so repeated calls don't pile up polylines.
    // Polyline i lies at x = i with three points, and the stream closes on return, before the
    // program reads the file.
    std::string WriteFile(int polylines)
    {
        const std::string path = m_dir + "/scan.txt";
        std::ofstream out(path);
        for (int i = 0; i < polylines; ++i)
            out << "POLYLINE\n" << i << ",0,0\n" << i << ",1,0.5\n" << i << ",2,1\nPOLYLINE_END\n";
        return path;
    }
};

TEST_F(AsciiImportMainWindowTest, TheMenuItemImportsEveryPolyline)
{
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 10002));
    // The answer is queued before the command, because the dialog opens while the command runs.
    m_script.ChooseFile(WriteFile(3));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10002));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(Polylines(), 3);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/ascii_import_result.png"));
}

TEST_F(AsciiImportMainWindowTest, ShiftTwoOpensTheFileDialog)
{
    // One cancelled dialog is queued; nothing left over afterwards shows that the key did open it.
    m_script.CancelFileDialog();
    CScriptedDriver::PressKeyIn(*m_frame, '2', true);
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(Polylines(), 0);
}

TEST_F(AsciiImportMainWindowTest, AFileBeyondTheImportLimitIsRefusedNamingIt)
{
    // Three good polylines, then blank lines up to the size: read, the file imports.
    struct Case {
        const char* name;
        std::size_t size;
        bool refused;
    };
    const Case cases[] = {
        {"at the limit", kMaxImportFileBytes, false},
        {"a byte past it", kMaxImportFileBytes + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(3);
        const std::size_t written = std::filesystem::file_size(path);
        // With one-byte line ends the three polylines take 126 bytes, so the first case adds
        // 8388608 - 126 = 8388482 newlines. The temporary stream closes at the end of the
        // statement, so the size check below sees the whole file.
        std::ofstream(path, std::ios::app) << std::string(c.size - written, '\n');
        ASSERT_EQ(std::filesystem::file_size(path), c.size);
        // Both cases run in the same program, so the second starts with the first one's three
        // polylines and only the difference counts.
        const int before = Polylines();
        const std::size_t shown = m_script.MessageBoxes().size();
        m_script.ChooseFile(path);
        // Queued for the refusal only: in the case that imports, an unused answer would remain and
        // fail the check on Remaining.
        if (c.refused)
            m_script.AnswerMessageBox(IDOK);
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportAscii));
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u);
        EXPECT_EQ(Polylines() - before, c.refused ? 0 : 3);
        // This has to hold before the text is compared, or LastMessage would not belong to this
        // case.
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(m_script.LastMessage(), "The file is too large to import:\n\n" + path +
                                                  "\n\nIt holds 8388609 bytes; a file to import may hold up to 8 MB.");
        }
    }
}

} // namespace
