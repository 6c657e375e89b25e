// The graphic window in the running program: its menu commands are live, the context
// menu and the dialogs reach the view, a measured program shows, and the view prints.
#include "graphics/graphics_manager.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/message_map.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class GraphicsMainWindowTest : public testsupport::MainFrameTest {
protected:
    GraphicsMainWindowTest() : MainFrameTest("graphics") {}

    GraphicsManager& Graphics() { return *m_frame->m_graphicWin->GetGraphics(); }

    void AddCircle(double x, double y, double radius)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Circle;
        f->m_creationCode = 'M';
        f->m_planeCode = '2';
        f->m_featureNumber = ++m_count;
        f->AssignId();
        f->m_geometry.circle.centre[0] = x;
        f->m_geometry.circle.centre[1] = y;
        f->m_geometry.circle.normal[2] = 1.0;
        f->m_geometry.circle.radius = radius;
        m_frame->m_store.m_program->m_featureList->AddTail(f);
    }

    int m_count = 100;
};

TEST_F(GraphicsMainWindowTest, GraphicCommandsAreLive)
{
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_NE(m_frame->m_graphicWin->GetGraphics(), nullptr);
    for (UINT id : {cmd::kZoom, cmd::kUnZoom, cmd::kZoomFit, cmd::kRenderWireframe, cmd::kRenderSolid,
                    cmd::kRenderTranslucent, cmd::kSetCrossHatch, cmd::kGraphicResolution, cmd::kGraphicLayers,
                    cmd::kResetToLastView, cmd::kCustomView}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id));
    }
    const double before = Graphics().View().halfSize.x;
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kZoom));
    EXPECT_NEAR(Graphics().View().halfSize.x, before / 1.1, 1e-9);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRenderSolid));
    EXPECT_EQ(Graphics().GetViewMode(), 1);
    EXPECT_TRUE(Graphics().IsCommandChecked(cmd::kRenderSolid));
}

TEST_F(GraphicsMainWindowTest, ContextMenuSwitchesTheRenderingStyle)
{
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRenderSolid));
    m_script.ChooseMenuCommand(cmd::kRenderWireframe);
    m_frame->m_graphicWin->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(Graphics().GetViewMode(), 0);
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(GraphicsMainWindowTest, ResolutionAndViewsDialogs)
{
    ASSERT_NE(StartProgram(), nullptr);
    m_script.OnDialog(2409, [](CDialogScript& d) { d.Click(5036); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kGraphicResolution));
    EXPECT_EQ(Graphics().GetChordFactor(), 5.0);

    AddCircle(0, 0, 1);
    m_script.OnDialog(2440, [](CDialogScript& d) {
        d.Click(1001);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kGraphicLayers));
    EXPECT_EQ(m_frame->m_store.m_program->AccessHeaderValue(1025, 0), 1) << "one view stored in the program";
}

TEST_F(GraphicsMainWindowTest, AMeasuredProgramShowsAndPrints)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddCircle(0, 0, 1);
    AddCircle(3, 1, 0.5);
    m_frame->m_graphicWin->Invalidate(FALSE); // as any area that changed the program
    CDialogScript(*m_frame).Pump();
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kZoomFit));
    CDialogScript(*m_frame).Pump();
    GraphicsManager& g = Graphics();
    const WindowPoint rim = ProjectToWindow(g.View(), {3.5, 1, 0}, g.Width(), g.Height());
    bool found = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            found = found || g.PixelAt(static_cast<int>(rim.x) + dx, static_cast<int>(rim.y) + dy) == 0xBFBFBFu;
    EXPECT_TRUE(found) << "the second circle's rim in the feature colour";
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/graphics_main_window.png"));

    const std::string pdf = m_dir + "/view.pdf";
    m_script.ChooseFile(pdf);
    ASSERT_TRUE(g.ExecuteCommand(cmd::kPrintGraphics));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

} // namespace
