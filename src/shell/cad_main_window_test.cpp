// The CAD commands in the started program: File > Import > Iges loads the model and
// records the step, Construct > Rotate turns it, File > Export opens the Export Selector.
#include "model/feature_store.h"
#include "model/step_table.h"
#include "shell/mainframe.h"

#include "cad/export_selector.h"
#include "graphics/graphics_manager.h"
#include "graphics/pick_names.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/tool_bar.h"
#include "shell/graphic_win.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe_resources.h"
#include "shell/proghead.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

class CadMainWindowTest : public testsupport::MainFrameTest {
protected:
    CadMainWindowTest() : MainFrameTest("cad-mainwin") {}
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_frame
        // without checking it.
        ASSERT_NE(StartProgram(), nullptr);
        m_cadDir = m_dir + "/cad";
        std::filesystem::create_directories(m_cadDir);
        (void)WriteProfileString("SYSTEM SETTINGS", "Default CAD Import Dir", m_cadDir + "/");
        // Three different side lengths and a corner at the origin make a turn, a shift or a change
        // of scale show in the bounding box.
        std::unique_ptr<IwBrep> block;
        ASSERT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
        HwIgesWriter writer;
        writer.AddBrep(*block);
        m_iges = m_cadDir + "/block.igs";
        ASSERT_EQ(writer.Write(m_iges), IW_SUCCESS);
    }

    // Finds the first CAD import step of the program, or null if there is none. The kind is tested
    // before the step data is read, because only a program step is expected to carry it.
    const ent_tp* ImportStep() const
    {
        const MainObject* program = m_frame->m_store.Program();
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
                // GetNext also moves pos on; it becomes null after the last feature and ends the
                // loop.
                auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
                if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == ToInt(StepId::kCadImport))
                    return f;
            }
        return nullptr;
    }

    std::string m_cadDir;
    std::string m_iges;
};

} // namespace

TEST_F(CadMainWindowTest, ImportIgesLoadsTheModelAndRotateTurnsIt)
{
    // There is no model to turn yet, so the command must be off; after the import the same group
    // is expected to be on.
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kMirrorCadYz));
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kImportIges));
    m_script.ChooseFile(m_iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    AfxPumpMessages();
    const IwBrep* model = GetCadModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetFaceCount(), 6);
    const ent_tp* step = ImportStep();
    ASSERT_NE(step, nullptr);
    // The step keeps the full path of the file, which is how a reopened program can find the model
    // again.
    EXPECT_STREQ(step->m_geometry.step.text, m_iges.c_str());

    // A second import is refused while the model is shown.
    m_script.AnswerMessageBox(IDOK);
    // No file is queued for this import: the refusal has to come before a file dialog opens.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    EXPECT_EQ(m_script.LastMessage(), "Only 1 Iges file can be opened at a time !");

    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kMirrorCadYz + 5));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMirrorCadYz + 5)); // 180 about Z
    // The block spans x 0 to 4 and y 0 to 3. Half a turn about Z maps (x, y) to (-x, -y), so the
    // low corner moves from (0, 0) to (-4, -3).
    IwVector3d low, high;
    // The model is fetched again after a command instead of using the earlier pointer, which need
    // not outlive the change.
    ASSERT_TRUE(GetCadModel()->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, -4, 1e-6);
    EXPECT_NEAR(low.y, -3, 1e-6);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRevertCadOriginal));
    ASSERT_TRUE(GetCadModel()->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, 0, 1e-6);
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(CadMainWindowTest, OffLineTheKeysMakeCadFeaturesUntilANewProgram)
{
    auto* featureBar = dynamic_cast<CToolBar*>(m_frame->GetControlBar(cmd::kToolBarMeasure));
    auto* constructionBar = dynamic_cast<CToolBar*>(m_frame->GetControlBar(cmd::kToolBarConstruct));
    // Both bars are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(featureBar && constructionBar);
    auto caption = [this] {
        EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kTakeOffline)); // runs the update
        return m_frame->GetMenu()->GetMenuString(cmd::kTakeOffline, MF_BYCOMMAND);
    };
    // Given no buffer, CopyAcceleratorTable copies nothing and returns the number of entries in
    // the table.
    auto keys = [this] { return static_cast<size_t>(CopyAcceleratorTable(m_frame->m_hAccelTable, nullptr, 0)); };
    auto planes = [this] {
        int count = 0;
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            count += f && f->m_kind == Kind::Plane ? 1 : 0;
        }
        return count;
    };
    m_script.ChooseFile(m_iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    AfxPumpMessages();
    ASSERT_NE(GetCadModel(), nullptr);
    EXPECT_EQ(caption(), "Take CMM off-line");
    // Only the off-line bitmap is ruled out here, so the bar's usual bitmap can change without
    // breaking this test.
    EXPECT_NE(featureBar->GetBitmapId(), 881u);

    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kTakeOffline));
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kOffline));
    EXPECT_EQ(caption(), "Re-Engage CMM");
    EXPECT_EQ(featureBar->GetBitmapId(), 881u);
    // CommandToIndex is negative for a button that is not on the bar; the same call shows further
    // down that the button has gone again.
    EXPECT_GE(featureBar->CommandToIndex(cmd::kPlaneFromCad), 0);
    EXPECT_EQ(constructionBar->GetBitmapId(), 880u);
    // The loaded table is compared by its size with the resource it should come from, which tells
    // a switched table from one left in place.
    EXPECT_EQ(keys(), MainFrameAccelerators(FrameResource::kOfflineKeys).size());
    // With a face of the model picked, the plane key makes Plane from CAD.
    GraphicsManager* graphics = m_frame->m_graphicWin->GetGraphics();
    ASSERT_NE(graphics, nullptr);
    // The pick goes straight into the selection, without a mouse click. Its kind matters:
    // GetSelectedPickIds passes on CAD faces and curves only, so a feature pick would leave the
    // command with nothing.
    graphics->AddPick(PickName{PickKind::CadFace, kCadFaceBase}, false);
    // Counted just before the key, so planes already in the program don't matter.
    const int before = planes();
    CScriptedDriver::TypeCharIn(*m_frame, 'b');
    AfxPumpMessages();
    EXPECT_EQ(planes(), before + 1);
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/offline_plane_from_cad.png"));

    // A new program starts on-line.
    m_script.AnswerMessageBox(IDNO); // the changed program is not saved
    // The two answers are queued in the order the questions come: first whether to save, then the
    // program head dialog, which Escape closes.
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kOffline));
    EXPECT_EQ(caption(), "Take CMM off-line");
    EXPECT_NE(featureBar->GetBitmapId(), 881u);
    EXPECT_LT(featureBar->CommandToIndex(cmd::kPlaneFromCad), 0);
    EXPECT_EQ(constructionBar->GetBitmapId(), 312u);
    // The key table must be back as well, or the keys would go on making CAD features in the new
    // program.
    EXPECT_EQ(keys(), MainFrameAccelerators(FrameResource::kNormalKeys).size());
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(CadMainWindowTest, TheProgramClosesOnLine)
{
    // No model is imported, so this also covers going off-line without one.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kTakeOffline));
    ASSERT_TRUE(g_formatFlags.IsBitSet(formatbit::kOffline));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 57665)); // File > Exit
    // The flag is global and can be read after the frame has closed. It is checked after
    // ExitInstance, so the whole way out is covered, not just the closing of the window.
    theApp.ExitInstance();
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kOffline));
}

TEST_F(CadMainWindowTest, ExportOpensTheSelectorWhichReportsAFailedExport)
{
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kExport));
    // Ids have been handed out: the selector keeps ticks.
    m_frame->m_store.ContinueFeatureIdsAfter(std::max<std::uint32_t>(m_frame->m_store.LastFeatureId(), 2));
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kExportDxfPoints));
    // This is only queued here and runs when the Export command below opens the dialog.
    m_script.OnDialog(CExportSelector::IDD, [this](CDialogScript& d) {
        d.Click(CExportSelector::kSelectAll);
        d.Click(CExportSelector::kFormatDxf);
        // Queued inside the dialog, right before the click that raises the message; the status
        // text can be read once that box is answered.
        m_script.AnswerMessageBox(IDOK); // no feature to export
        d.Click(CExportSelector::kExportNow);
        EXPECT_EQ(d.Text(CExportSelector::kStatus), "Exporting failed");
        d.SaveImage(testsupport::OutputDir() + "/export_selector.png");
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kExport));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    // The format is remembered even though the export failed. The default of -1 stands for a
    // missing entry, so it can't be mistaken for a stored 2.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Last Exp Type", -1), 2);
}

// Importing and turning leave steps in the program. Loading the saved program has to run them
// again and end with the same model, without recording them a second time.
TEST_F(CadMainWindowTest, ReopeningTheProgramReadsTheModelAgainAndRepeatsItsMoves)
{
    m_script.ChooseFile(m_iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMirrorCadYz + 5)); // 180 about Z
    const std::string path = m_dir + "/parts/cad.PDX";
    // The path is set directly, so no file dialog needs an answer and the load below reads the
    // very file that was saved.
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Taken before the load, as the number of records the reopened program must have.
    const int records = m_frame->m_store.Program()->m_featureList->GetCount();

    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    AfxPumpMessages();
    const IwBrep* model = GetCadModel();
    ASSERT_NE(model, nullptr);
    // A block has six faces; a second copy merged into the first would show as more.
    EXPECT_EQ(model->GetFaceCount(), 6);
    IwVector3d low, high;
    ASSERT_TRUE(model->GetBoundingBox(low, high));
    // Read once (not merged into the old model, not scaled again) and turned once.
    EXPECT_NEAR(low.x, -4, 1e-6);
    // A second half turn would bring x back to 0 to 4, and a missing one would leave it there. The
    // height of 2 is untouched by the turn, so it shows a change of scale by itself.
    EXPECT_NEAR(high.x, 0, 1e-6);
    EXPECT_NEAR(high.z, 2, 1e-6);
    // Steps that run again on loading must not add new records, or the program would grow each
    // time it is opened.
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), records);
    EXPECT_EQ(m_script.Remaining(), 0u);
}
