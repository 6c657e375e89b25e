// The graphic window in the running program: its menu commands are live, the context
// menu and the dialogs reach the view, a measured program shows, and the view prints.
#include "graphics/data_attrib_viewer.h"
#include "graphics/graphics_manager.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "model/cad_model.h"
#include "model/feature_store.h"
#include "model/step_table.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/message_map.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Puts circles straight into the program's feature list, so the tests get something to draw
// without running a machine. StartProgram must come first in each test, because the helpers
// dereference the frame, its graphic window and the attached graphics area without checks.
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
        // The id is given before the feature joins the list; the tests later use it to count list
        // builds and to ask whether the feature is selected.
        m_frame->m_store.AssignFeatureId(*f);
        f->m_geometry.circle.centre[0] = x;
        f->m_geometry.circle.centre[1] = y;
        // Only the z component is set, to 1, so the circle lies parallel to the XY plane.
        f->m_geometry.circle.normal[2] = 1.0;
        f->m_geometry.circle.radius = radius;
        m_frame->m_store.Program()->m_featureList->AddTail(f);
    }

    // Incremented before use, so the first circle of a test is feature 101.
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
    // One zoom step shrinks the half width by the factor 1.1: a view 11 units to each side would
    // become 10. The value is read before the command so that the check does not depend on the
    // starting view.
    EXPECT_NEAR(Graphics().View().halfSize.x, before / 1.1, 1e-9);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRenderSolid));
    EXPECT_EQ(Graphics().GetViewMode(), 1);
    EXPECT_TRUE(Graphics().IsCommandChecked(cmd::kRenderSolid));
}

TEST_F(GraphicsMainWindowTest, TheSelectionPaneStartsWithACountNotItsPattern)
{
    ASSERT_NE(StartProgram(), nullptr);
    auto* bar = dynamic_cast<CStatusBar*>(m_frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(bar, nullptr);
    // The update pass is run by hand, so the check covers the text that remains after an update
    // and not just the text set at start.
    bar->OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_EQ(bar->GetPaneText(2), "0 Entities Selected.");
}

TEST_F(GraphicsMainWindowTest, ContextMenuSwitchesTheRenderingStyle)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Starting from solid makes the later mode 0 proof that the context menu changed the style.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRenderSolid));
    // The choice must be queued before the right click, because the menu is answered while
    // SendMessage is still running.
    m_script.ChooseMenuCommand(cmd::kRenderWireframe);
    m_frame->m_graphicWin->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(Graphics().GetViewMode(), 0);
    // Nothing left in the script shows that the menu really opened and took the choice.
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(GraphicsMainWindowTest, ResolutionAndViewsDialogs)
{
    ASSERT_NE(StartProgram(), nullptr);
    // The dialog's answer is queued first, as the menu command runs the dialog before it returns.
    m_script.OnDialog(2409, [](CDialogScript& d) { d.Click(5036); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kGraphicResolution));
    EXPECT_EQ(Graphics().GetChordFactor(), 5.0);

    AddCircle(0, 0, 1);
    m_script.OnDialog(2440, [](CDialogScript& d) {
        d.Click(1001);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kGraphicLayers));
    EXPECT_EQ(m_frame->m_store.Program()->AccessHeaderValue(1025, 0), 1) << "one view stored in the program";
}

TEST_F(GraphicsMainWindowTest, AMeasuredProgramShowsAndPrints)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddCircle(0, 0, 1);
    AddCircle(3, 1, 0.5);
    m_frame->m_graphicWin->Invalidate(FALSE); // as any area that changed the program
    // Invalidate only marks the window; pumping the messages lets the paint happen.
    CDialogScript(*m_frame).Pump();
    // The fit has to come before the projection below, which uses the view as it stands at that
    // moment.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kZoomFit));
    CDialogScript(*m_frame).Pump();
    GraphicsManager& g = Graphics();
    // The second circle has its centre at (3, 1) and radius 0.5, so (3.5, 1) is the rightmost
    // point of its rim.
    const WindowPoint rim = ProjectToWindow(g.View(), {3.5, 1, 0}, g.Width(), g.Height());
    bool found = false;
    // Searching the 5 by 5 pixels around the projected point allows for rounding in the projection
    // and in the line drawing.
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

// File > Open of a program compiles each feature's lists once, at the fitted view's glyph
// size: the picture is the one a refresh followed by a fit draws, and a click on a feature
// picks it.
TEST_F(GraphicsMainWindowTest, OpeningAProgramBuildsEachFeaturesListsOnce)
{
    ASSERT_NE(StartProgram(), nullptr);
    constexpr int kCircles = 12;
    // Lays the circles out in three rows of four: number 5 gets centre (3, 2.5) and radius 0.75.
    // The largest radius is 1.05 and the centres are at least 2.5 apart, so no two circles touch
    // and a click on one rim cannot mean another.
    for (int i = 0; i < kCircles; ++i)
        AddCircle(3.0 * (i % 4), 2.5 * (i / 4), 0.5 + 0.05 * i);
    const std::string path = m_dir + "/circles.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    GraphicsManager& g = Graphics();
    // Taken after the save and before the open, so the difference counts only the builds that
    // opening causes.
    const std::size_t before = g.FeatureListBuilds();
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
    AfxPumpMessages();

    // Collected again from the program after it was opened, since the features to check are those
    // the file was read into. Filtering by kind passes over other entries in the list.
    std::vector<const ent_tp*> circles;
    const CObList* list = m_frame->m_store.Program()->m_featureList;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
        if (const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos)); f && f->m_kind == Kind::Circle)
            circles.push_back(f);
    ASSERT_EQ(circles.size(), static_cast<std::size_t>(kCircles));
    for (const ent_tp* f : circles) {
        SCOPED_TRACE(f->m_featureNumber);
        EXPECT_EQ(g.FeatureListBuilds(f->GetId()), 1u);
    }
    // The loop shows one build for each circle; the total of 12 also rules out builds for anything
    // else.
    EXPECT_EQ(g.FeatureListBuilds() - before, static_cast<std::size_t>(kCircles)) << "no list built twice";

    // The picture of the lists built twice, at the old view's size and at the fitted one's.
    const std::vector<std::uint32_t> opened = g.GetImage();
    // The image was copied before this call, as refreshing and fitting draw the picture anew.
    g.RefreshGraphics();
    g.ZoomToFit();
    const std::vector<std::uint32_t> twice = g.GetImage();
    // The sizes must match first: std::mismatch with three iterators reads as many pixels from the
    // second image as the first one has. It returns the first image's end when no pixel differs.
    ASSERT_EQ(opened.size(), twice.size());
    EXPECT_EQ(std::mismatch(opened.begin(), opened.end(), twice.begin()).first, opened.end())
        << "the same picture";

    // A click on the last circle's rim picks it.
    const ent_tp& last = *circles.back();
    // For the last of the twelve, with centre (9, 5) and radius 1.05, this is the point (10.05,
    // 5).
    const Vec3 rim = {last.m_geometry.circle.centre[0] + last.m_geometry.circle.radius,
                      last.m_geometry.circle.centre[1], 0.0};
    const WindowPoint at = ProjectToWindow(g.View(), rim, g.Width(), g.Height());
    g.PickAt(static_cast<int>(at.x), static_cast<int>(at.y), 7, 7, false);
    EXPECT_TRUE(g.IsFeatureSelected(last.GetId()));
    // Shows that the click chose one circle and did not simply select them all.
    EXPECT_FALSE(g.IsFeatureSelected(circles.front()->GetId()));
}

// File > Import > Iges as the operator does it: the block shows in the 3-D view, a click
// on its top face selects that face for the CAD area, which builds a plane from it; the
// results list's import step opens the CAD summary.
TEST_F(GraphicsMainWindowTest, AnImportedModelShowsAndItsPickedFaceMakesAPlane)
{
    ASSERT_NE(StartProgram(), nullptr);
    const std::string cadDir = m_dir + "/cad";
    std::filesystem::create_directories(cadDir);
    (void)WriteProfileString("SYSTEM SETTINGS", "Default CAD Import Dir", cadDir + "/");
    std::unique_ptr<IwBrep> block;
    // The block starts at the origin and its top face lies at z = 2. Writing it out with the
    // kernel's own IGES writer spares the test a stored data file.
    ASSERT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    const std::string iges = cadDir + "/block.igs";
    ASSERT_EQ(writer.Write(iges), IW_SUCCESS);
    m_script.ChooseFile(iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    AfxPumpMessages();
    // The later steps need a loaded model, so a failed import stops the test here.
    ASSERT_NE(GetCadModel(), nullptr);

    GraphicsManager& g = Graphics();
    EXPECT_TRUE(g.HasCadModel()) << "the import draws the model";
    // Solid rendering fills the faces, so the middle of the top face can be told from the
    // background below.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRenderSolid));
    // View code 1 looks down on the XY plane, which brings the top face to the front for the
    // click.
    g.ApplyStandardView(1);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kZoomFit));
    CDialogScript(*m_frame).Pump();
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/graphics_main_window_cad.png"));
    const WindowPoint centre = ProjectToWindow(g.View(), {2, 1.5, 2}, g.Width(), g.Height());
    // This point is 3 units to the left of the block, so its pixel gives the background colour
    // without the test having to know it.
    const WindowPoint beside = ProjectToWindow(g.View(), {-3, 1.5, 2}, g.Width(), g.Height());
    const std::uint32_t background = g.PixelAt(static_cast<int>(beside.x), static_cast<int>(beside.y));
    EXPECT_NE(g.PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), background);

    const LPARAM at = MAKELPARAM(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // Button down and up at the same point make a click without a drag.
    m_frame->m_graphicWin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    m_frame->m_graphicWin->SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_EQ(g.GetSelection().size(), 1u);
    EXPECT_EQ(g.GetSelection()[0].kind, PickKind::CadFace);
    // The selection pane names the face, and the menu and pane updates leave it shown.
    auto* bar = dynamic_cast<CStatusBar*>(m_frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(bar, nullptr);
    const std::string selected = "1 Entities Selected, ID:" + std::to_string(g.GetSelection()[0].name);
    EXPECT_EQ(bar->GetPaneText(2), selected);
    // The update is run again because it could overwrite the selection text with the pane's
    // default.
    bar->OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_EQ(bar->GetPaneText(2), selected);
    UINT paneId = 0, paneStyle = 0;
    int paneWidth = 0;
    bar->GetPaneInfo(2, paneId, paneStyle, paneWidth);
    // In MFC a disabled pane does not draw its text, so matching text alone would not prove that
    // the operator can see it.
    EXPECT_EQ(paneStyle & SBPS_DISABLED, 0u);

    const int before = m_frame->m_store.Program()->m_featureList->GetCount();
    m_frame->SendMessage(WM_COMMAND, cmd::kPlaneFromCad, 0);
    ASSERT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), before + 1);
    const auto* plane = dynamic_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->m_kind, Kind::Plane);
    // A plane taken from the bottom face would have z = 0, so this tells the two apart.
    EXPECT_NEAR(plane->m_geometry.plane.point[2], 2.0, 1e-6) << "the top face the click chose";

    // CAD Orient goes past the graphic window to the CAD area, which records its step.
    m_frame->m_graphicWin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    m_frame->m_graphicWin->SendMessage(WM_LBUTTONUP, 0, at);
    const int beforeOrient = m_frame->m_store.Program()->m_featureList->GetCount();
    m_script.ChooseMenuCommand(cmd::kCadOrient);
    m_frame->m_graphicWin->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    AfxPumpMessages();
    // Only growth is required, so the command may add more than one entry to the program.
    EXPECT_GT(m_frame->m_store.Program()->m_featureList->GetCount(), beforeOrient);

    // The import step on the results list opens the CAD summary at once.
    const ent_tp* step = nullptr;
    // The loop does not stop at a match, so step ends up as the last CAD import step in the list.
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* f = dynamic_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == ToInt(StepId::kCadImport))
            step = f;
    }
    ASSERT_NE(step, nullptr);
    // The results list's pick name is the feature id times 10000: id 7 is picked as 70000.
    m_frame->m_resultsView->m_pickNames = {step->GetId() * 10000};
    std::vector<ViewerLine> lines;
    m_script.OnDialog(CDataAttribViewer::IDD, [&](CDialogScript& d) {
        // The lines are copied while the dialog is open, because the Escape below closes it.
        lines = static_cast<CDataAttribViewer&>(d.Window()).m_lines;
        d.SaveImage(testsupport::OutputDir() + "/attribute_viewer_cad_summary.png");
        d.PressKey(VK_ESCAPE);
    });
    MSG msg{};
    msg.message = WM_RBUTTONDOWN;
    // Packs the click position as a mouse message does, y in the high word and x in the low word,
    // here (10, 10).
    msg.lParam = (10 << 16) | 10;
    // The message is handed directly to PreTranslateMessage, so this test exercises that step
    // without going through the queue.
    m_frame->m_resultsView->m_resultWin->PreTranslateMessage(&msg);
    AfxPumpMessages();
    // Stops the test before the first and last lines are read; the list would still be empty if
    // the dialog had not opened.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].text.substr(0, 7), "5000 - ");
    EXPECT_EQ(lines.back().text, "\tUnits:\t\tInch");
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
