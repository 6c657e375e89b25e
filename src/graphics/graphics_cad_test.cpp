// The CAD model in the graphic window: a block read from an IGES file is tessellated,
// drawn and picked face by face; its preview points carry the CAD pick steps.
#include "graphics/cad_mesh.h"
#include "graphics/data_attrib_viewer.h"
#include "graphics/graphics_manager.h"
#include "graphics/graphics_test_support.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "platform/image_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The client size given to OnSize and to ProjectToWindow; the two must agree or the tests look at
// the wrong pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The block 4 x 3 x 2 from the origin, written to an IGES file and read back as the
// import reads it.
std::unique_ptr<IwBrep> ImportBlock(std::string& path)
{
    std::unique_ptr<IwBrep> block;
    // EXPECT_ rather than ASSERT_, which GoogleTest allows only in functions returning void.
    EXPECT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    path = testsupport::MakeTempDir("graphics-cad") + "/block.igs";
    EXPECT_EQ(writer.Write(path), IW_SUCCESS);
    HwIgesImport import;
    EXPECT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    auto model = IwBrep::CreateEmpty();
    for (const auto& part : import.breps)
        EXPECT_EQ(model->MergeBrep(*part), IW_SUCCESS);
    return model;
}

// The host draws the real model, as the program's host does.
class ModelHost : public ScriptedGraphicsHost {
public:
    // False without a model, which is how a test takes the CAD model away. The unnamed middle
    // argument plays no part in the mesh.
    bool GetCadMesh(double relativeChordHeight, double, int crossHatch, CadMesh& out) override
    {
        return model && BuildCadMesh(*model, relativeChordHeight, crossHatch, out);
    }
    bool GetCadPreview(const PickName& entity, CadPreview& out) override
    {
        return model && CadPreviewOf(*model, entity, out);
    }
    // Owned here and replaced by tests at will; the window notices a swap only once cadRevision
    // has changed too.
    std::unique_ptr<IwBrep> model;
};

// The index of the face whose mesh lies in the plane z = height.
int FaceAtHeight(const CadMesh& mesh, double height)
{
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
        const auto& t = mesh.faces[i].triangles;
        // all_of is true for an empty range, so a face without triangles has to be ruled out
        // first.
        if (!t.empty() && std::all_of(t.begin(), t.end(), [&](const Vec3& p) { return std::fabs(p.z - height) < 1e-9; }))
            return static_cast<int>(i);
    }
    return -1;
}

// Each test gets a fresh window showing the imported block, solid and from above, fitted to a 400
// x 300 client area. The helpers take model points and go through the current view, so they stay
// right after a zoom or a change of view.
class GraphicsCadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.model = ImportBlock(m_path);
        // A mesh of the test's own from the same model, to look up which face index lies where;
        // the picks are expected to use the same index.
        ASSERT_TRUE(BuildCadMesh(*host.model, 0.01, 0, m_mesh));
        graphics.OnCreate();
        // With the axes off, pixels beside the model can be compared with the plain background.
        graphics.Settings().viewAxis = false;
        graphics.OnSize(kWidth, kHeight);
        graphics.SetViewMode(1, 1);
        graphics.ResetGraphics();
        graphics.ApplyStandardView(1);
        graphics.RefreshGraphics();
        graphics.ZoomToFit();
    }
    [[nodiscard]] WindowPoint At(Vec3 p) const { return ProjectToWindow(graphics.View(), p, kWidth, kHeight); }
    [[nodiscard]] std::uint32_t Background() const
    {
        const float* b = const_cast<GraphicsManager&>(graphics).Settings().background;
        // Turns 0..1 into 0..255, so the default white background packs to 0xFFFFFF, red in the
        // high byte.
        auto c = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
        return (c(b[0]) << 16) | (c(b[1]) << 8) | c(b[2]);
    }
    [[nodiscard]] std::uint32_t PixelAt(Vec3 p) const
    {
        const WindowPoint w = At(p);
        return graphics.PixelAt(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    void ClickAt(Vec3 p)
    {
        const WindowPoint w = At(p);
        graphics.OnLButtonDown({true, false, false}, static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
        graphics.OnLButtonUp({}, 0, 0);
    }
    void Save(const std::string& name)
    {
        // Pictures are for looking at: the test fails only when one cannot be written, and
        // compares none.
        EXPECT_TRUE(SavePngImage(testsupport::OutputDir() + "/" + name + ".png", graphics.ImageWidth(),
                                 graphics.ImageHeight(), graphics.GetImage()));
    }

    std::string m_path;
    CadMesh m_mesh;
    ModelHost host;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    // Declared last because it is built from the members above: they are constructed before it and
    // destroyed after it.
    GraphicsManager graphics{host, window, dialogs, measured, run};
};

} // namespace

TEST_F(GraphicsCadTest, MeshOfTheImportedBlock)
{
    ASSERT_EQ(m_mesh.faces.size(), 6u);
    EXPECT_EQ(m_mesh.curves.size(), static_cast<size_t>(host.model->GetCurveCount()));
    EXPECT_GE(m_mesh.curves.size(), 12u) << "every edge of the block";
    for (const CadFaceMesh& face : m_mesh.faces) {
        EXPECT_GE(face.triangles.size(), 6u);
        EXPECT_EQ(face.triangles.size() % 3, 0u);
        EXPECT_EQ(face.normals.size(), face.triangles.size());
        EXPECT_EQ(face.boundaries.size(), 4u) << "a rectangle's four edges";
        EXPECT_TRUE(face.isoLines.empty()) << "no cross hatch asked";
    }
    EXPECT_NEAR(m_mesh.bounds.max.x - m_mesh.bounds.min.x, 4.0, 1e-6);
    EXPECT_NEAR(m_mesh.bounds.max.z - m_mesh.bounds.min.z, 2.0, 1e-6);
    CadMesh hatched;
    ASSERT_TRUE(BuildCadMesh(*host.model, 0.01, 3, hatched));
    EXPECT_EQ(hatched.faces[0].isoLines.size(), 6u) << "three lines each way";
    // hatched still holds the mesh from above, so the next check shows that a failed build empties
    // it.
    EXPECT_FALSE(BuildCadMesh(*IwBrep::CreateEmpty(), 0.01, 0, hatched));
    EXPECT_TRUE(hatched.faces.empty());
}

TEST_F(GraphicsCadTest, ImportedBlockAppearsAndItsTopFacePicks)
{
    Save("graphics_cad_block_top");
    ASSERT_TRUE(graphics.HasCadModel());
    const int top = FaceAtHeight(m_mesh, 2.0);
    ASSERT_GE(top, 0);
    EXPECT_NE(PixelAt({2, 1.5, 2}), Background()) << "the block's top face is drawn";
    EXPECT_NE(PixelAt({0.2, 0.2, 2}), Background());
    const WindowPoint beside = At({4.1, 1.5, 2});
    // The point must fall inside the window, or its colour would say nothing about the block's
    // edge.
    ASSERT_LT(beside.x, kWidth - 1) << "the fit leaves a margin";
    EXPECT_EQ(PixelAt({4.1, 1.5, 2}), Background());

    ClickAt({2, 1.5, 2});
    ASSERT_EQ(graphics.GetSelection().size(), 1u);
    EXPECT_EQ(graphics.GetSelection()[0], CadFacePick(static_cast<std::uint32_t>(top)));
    EXPECT_EQ(graphics.GetSelection()[0].name, 5000u + static_cast<std::uint32_t>(top));
    EXPECT_TRUE(graphics.IsHighlighted(CadFacePick(static_cast<std::uint32_t>(top))));
    EXPECT_EQ(host.status, Format(LoadString(285).c_str(), 1, 5000 + top));
    Save("graphics_cad_block_picked");

    // x = 6 is off the block, which ends at 4; a click on nothing clears the selection.
    ClickAt({6, 1.5, 2});
    EXPECT_TRUE(graphics.GetSelection().empty()) << "beside the block";
}

TEST_F(GraphicsCadTest, EveryViewModeDrawsTheBlock)
{
    struct Case { const char* name; unsigned command; };
    const Case cases[] = {{"wireframe", cmd::kRenderWireframe}, {"edges", cmd::kShowOnlyEdges},
                          {"polygons", cmd::kWireFramePolygons}, {"solid", cmd::kRenderSolid}};
    // In the isometric view the corner (4, 0, 2) is the one nearest the viewer, where the three
    // visible faces meet, so nothing hides it.
    graphics.ApplyStandardView(7);
    graphics.ZoomToFit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics.OnCommand(c.command);
        Save(std::string("graphics_cad_block_") + c.name);
        // A corner of the block is drawn in every mode: faces, their boundaries or the edges.
        const WindowPoint corner = At({4, 0, 2});
        // Counts the pixels that differ from the background in a 5 x 5 square; one is enough, as a
        // thin line may be drawn a pixel beside the projected corner.
        int drawn = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                drawn += graphics.PixelAt(static_cast<int>(corner.x) + dx, static_cast<int>(corner.y) + dy) != Background();
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(GraphicsCadTest, ANewModelRevisionRebuildsTheLists)
{
    std::unique_ptr<IwBrep> moved;
    ASSERT_EQ(IwBrep::CreateBlock({10, 0, 0}, {12, 3, 2}, moved), IW_SUCCESS);
    // Only the model is swapped; RefreshIfProgramChanged goes by the revision, so it reports no
    // change until that is raised.
    host.model = std::move(moved);
    EXPECT_FALSE(graphics.RefreshIfProgramChanged()) << "the same revision keeps the lists";
    ++host.cadRevision;
    EXPECT_TRUE(graphics.RefreshIfProgramChanged());
    graphics.ZoomToFit();
    EXPECT_NE(PixelAt({11, 1.5, 2}), Background());
    EXPECT_EQ(PixelAt({2, 1.5, 2}), Background()) << "the old model is gone";
    // Without a model GetCadMesh fails, and the rebuild leaves the window with no CAD model.
    host.model.reset();
    ++host.cadRevision;
    EXPECT_TRUE(graphics.RefreshIfProgramChanged());
    EXPECT_FALSE(graphics.HasCadModel());
}

TEST_F(GraphicsCadTest, AProbeHitShowsItsDeviationFromTheModelOnlyWhileInspectingAgainstIt)
{
    // The hit lies above the block's top face; its nearest model point is 3 inches away.
    const Vec3 hit{3.5, 1.5, 2.5};
    // The same nearest point whatever is asked: 3.5 - 0.5 gives the 3 inches, and the middle lies
    // at x = 2.
    host.nearest = [](Vec3) { return std::vector<Vec3>{{0.5, 1.5, 2.5}}; };
    // Seen from above the height drops out, so this point covers the middle of the top face:
    // 0x0000FF there means the line is drawn over it. The last row runs after two that draw the
    // line, so it also shows that the old line is gone.
    const Vec3 halfway{2.0, 1.5, 2.5};
    struct Case {
        const char* name;
        std::int32_t command;
        bool line;
    };
    const Case cases[] = {{"no command", 0, false},
                          {"inspection against the model", static_cast<std::int32_t>(cmd::kInspectAgainstCad), true},
                          {"surface scan against the model", static_cast<std::int32_t>(cmd::kSelvane), true},
                          {"another measurement", static_cast<std::int32_t>(cmd::kMeasureCircle), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        measured.command = c.command;
        graphics.ShowProbeHit(hit);
        EXPECT_EQ(PixelAt(halfway) == 0x0000FFu, c.line) << std::hex << PixelAt(halfway);
    }
}

TEST_F(GraphicsCadTest, TranslateOriginPicksAPreviewPoint)
{
    const int top = FaceAtHeight(m_mesh, 2.0);
    ASSERT_GE(top, 0);
    graphics.ExecuteCommand(cmd::kTranslateOrigin);
    // The step number doubles as the id of the prompt in the status line.
    EXPECT_EQ(graphics.GetCadPickStep(), 978);
    EXPECT_EQ(host.status, LoadString(978));

    ClickAt({2, 1.5, 2});
    Vec3 point;
    ASSERT_TRUE(graphics.HasPreviewPoint(1, point)) << "the picked plane shows its point";
    // point = {} wipes the argument before the call, so the coordinates are fetched again below.
    EXPECT_FALSE(graphics.HasPreviewPoint(2, point = {}));
    ASSERT_TRUE(graphics.HasPreviewPoint(1, point));
    EXPECT_NEAR(point.z, 2.0, 1e-9);
    EXPECT_EQ(graphics.GetCadPickStep(), 978) << "a face is not a preview point";
    EXPECT_TRUE(host.pcsFromCad.empty());
    Save("graphics_cad_preview");

    // The second click, on the preview point itself, ends the command: the step returns to 0 and
    // the host gets one request.
    ClickAt(point);
    EXPECT_EQ(graphics.GetCadPickStep(), 0);
    ASSERT_EQ(host.pcsFromCad.size(), 1u);
    EXPECT_EQ(host.pcsFromCad[0].code, 978);
    const CadPickSlot& slot = host.pcsFromCad[0].slots[0];
    EXPECT_NEAR(Norm(slot.point - point), 0.0, 1e-12);
    EXPECT_EQ(slot.entityId, 5000.0 + top);
    EXPECT_EQ(slot.previewNumber, 1.0);
}

TEST_F(GraphicsCadTest, ThreePointPcsTakesOnePointAStep)
{
    graphics.ApplyStandardView(7);
    graphics.ZoomToFit();
    graphics.ExecuteCommand(cmd::kEstablish3PtPcs);
    EXPECT_EQ(host.status, LoadString(973));
    // The visible faces of the iso view: top, and the two sides facing the viewer.
    const Vec3 faces[3] = {{2, 1.5, 2}, {4, 1.5, 1}, {2, 0, 1}};
    // The step after each point: 973 leads to 974, 975 and then 0, which ends the command. The
    // last has no prompt to check.
    const unsigned steps[3] = {974, 975, 0};
    const unsigned texts[2] = {974, 975};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Two clicks a step: the face brings up its preview point, and clicking that fills slot i
        // and moves on.
        ClickAt(faces[i]);
        Vec3 point;
        ASSERT_TRUE(graphics.HasPreviewPoint(1, point));
        ClickAt(point);
        EXPECT_EQ(graphics.GetCadPickStep(), static_cast<int>(steps[i]));
        if (i < 2) {
            EXPECT_EQ(host.status, LoadString(texts[i]));
        }
        EXPECT_NEAR(Norm(graphics.GetCadPickSlot(i).point - point), 0.0, 1e-12);
    }
    ASSERT_EQ(host.pcsFromCad.size(), 1u);
    // The request carries 972, not the number of a step; for Translate Origin code and step are
    // both 978.
    EXPECT_EQ(host.pcsFromCad[0].code, 972);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(host.pcsFromCad[0].slots[static_cast<size_t>(i)].entityId, 5000.0);
}

TEST_F(GraphicsCadTest, ResultsListOpensTheCadSummaryOfTheImportStep)
{
    ent_tp& step = host.Add(Kind::ProgramStep);
    step.m_geometry.step.subId = 950;
    std::strncpy(step.m_geometry.step.text, m_path.c_str(), sizeof step.m_geometry.step.text - 1);
    CadEntityInfo face, line;
    face.pick = CadFacePick(0);
    // The first pick of each range: 5000 for the face, whose kind 915 is listed as a plane below.
    face.kind = 915;
    line.pick = CadCurvePick(0);
    line.kind = 953;
    host.cadEntities = {face, line};
    // A result pick is the record id times 10000.
    host.resultPicks = {step.GetId() * 10000};
    std::vector<ViewerLine> lines;
    CScriptedDriver script;
    // Registered before the command, because the dialog runs inside OnCommand. The lines are
    // copied while the window still exists, then Escape closes it.
    script.OnDialog(CDataAttribViewer::IDD, [&](CDialogScript& d) {
        lines = static_cast<CDataAttribViewer&>(d.Window()).m_lines;
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_TRUE(graphics.OnCommand(cmd::kViewCadStepData));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "5000 - Plane from CAD");
    EXPECT_EQ(lines[lines.size() - 2].text, "Header Information from Iges File");
    EXPECT_EQ(lines.back().text, "\tUnits:\t\tInch") << "the file is written in inches";

    // 1017 on a record without attributes opens nothing (a dialog would find no script).
    EXPECT_TRUE(graphics.OnCommand(cmd::kViewDataAttribute));
    EXPECT_TRUE(script.Errors().empty());
    // 0 left over means the scripted dialog did open.
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST(CadPickNamesTest, IndexesBeyondTheNameRangeGetNoName)
{
    // 15000 face names fill 5000..19999 and 29000 curve names 20000..48999. A face past the range
    // would get 20000, the name of the first curve, so it gets no name instead.
    struct Case { const char* name; PickName pick; PickKind kind; std::uint32_t value; };
    const Case cases[] = {
        {"first face", CadFacePick(0), PickKind::CadFace, 5000},
        {"last face", CadFacePick(kMaxCadFaces - 1), PickKind::CadFace, 19999},
        {"face past the range", CadFacePick(kMaxCadFaces), PickKind::None, 0},
        {"first curve", CadCurvePick(0), PickKind::CadCurve, 20000},
        {"last curve", CadCurvePick(kMaxCadCurves - 1), PickKind::CadCurve, 48999},
        {"curve past the range", CadCurvePick(kMaxCadCurves), PickKind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pick.kind, c.kind);
        EXPECT_EQ(c.pick.name, c.value);
    }
}
