// The CAD commands in the started program: File > Import > Iges loads the model and
// records the step, Construct > Rotate turns it, File > Export opens the Export Selector.
#include "shell/mainframe.h"

#include "cad/export_selector.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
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
        ASSERT_NE(StartProgram(), nullptr);
        m_cadDir = m_dir + "/cad";
        std::filesystem::create_directories(m_cadDir);
        (void)WriteProfileString("SYSTEM SETTINGS", "Default CAD Import Dir", m_cadDir + "/");
        std::unique_ptr<IwBrep> block;
        ASSERT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
        HwIgesWriter writer;
        writer.AddBrep(*block);
        m_iges = m_cadDir + "/block.igs";
        ASSERT_EQ(writer.Write(m_iges), IW_SUCCESS);
    }

    const ent_tp* ImportStep() const
    {
        const MainObject* program = m_frame->m_store.m_program;
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
                auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
                if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == 950)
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
    EXPECT_STREQ(step->m_geometry.step.text, m_iges.c_str());

    // A second import is refused while the model is shown.
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    EXPECT_EQ(m_script.LastMessage(), "Only 1 Iges file can be opened at a time !");

    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kMirrorCadYz + 5));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMirrorCadYz + 5)); // 180 about Z
    IwVector3d low, high;
    ASSERT_TRUE(GetCadModel()->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, -4, 1e-6);
    EXPECT_NEAR(low.y, -3, 1e-6);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRevertCadOriginal));
    ASSERT_TRUE(GetCadModel()->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, 0, 1e-6);
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(CadMainWindowTest, ExportOpensTheSelectorWhichReportsAFailedExport)
{
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kExport));
    // Ids have been handed out: the selector keeps ticks.
    g_lastFeatureId = std::max<std::uint32_t>(g_lastFeatureId, 2);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kExportDxfPoints));
    m_script.OnDialog(CExportSelector::IDD, [this](CDialogScript& d) {
        d.Click(CExportSelector::kSelectAll);
        d.Click(CExportSelector::kFormatDxf);
        m_script.AnswerMessageBox(IDOK); // no feature to export
        d.Click(CExportSelector::kExportNow);
        EXPECT_EQ(d.Text(CExportSelector::kStatus), "Exporting failed");
        d.SaveImage(testsupport::OutputDir() + "/export_selector.png");
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kExport));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Last Exp Type", -1), 2);
}

TEST_F(CadMainWindowTest, ReopeningTheProgramReadsTheModelAgainAndRepeatsItsMoves)
{
    m_script.ChooseFile(m_iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMirrorCadYz + 5)); // 180 about Z
    const std::string path = m_dir + "/parts/cad.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    const int records = m_frame->m_store.m_program->m_featureList->GetCount();

    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    AfxPumpMessages();
    const IwBrep* model = GetCadModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetFaceCount(), 6);
    IwVector3d low, high;
    ASSERT_TRUE(model->GetBoundingBox(low, high));
    // Read once (not merged into the old model, not scaled again) and turned once.
    EXPECT_NEAR(low.x, -4, 1e-6);
    EXPECT_NEAR(high.x, 0, 1e-6);
    EXPECT_NEAR(high.z, 2, 1e-6);
    EXPECT_EQ(m_frame->m_store.m_program->m_featureList->GetCount(), records);
    EXPECT_EQ(m_script.Remaining(), 0u);
}
