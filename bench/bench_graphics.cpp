// The graphic window at 1200 x 800 on Mesa's software renderer: a redraw of a program of
// 1,000 features (circles, planes, cylinders, spheres, points), a pick in the middle of
// it, and a redraw, a pick and a rebuild with a CAD model of 100,000 triangles. The open of
// a 10,000-feature program file: read, then drawn as the graphic window draws a new
// program, beside the same lists built twice (the window's way until lists were built once)
// and an anchor that reads the file, compiles each glyph once and draws them.
#include "graphics/graphics_manager.h"
#include "graphics/graphics_test_support.h"
#include "graphics/gl_offscreen.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "shell/program_file.h"
#include "model/hit_tp.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/run_progress.h"
#include "model/services/main_window_service.h"
#include "platform/ui/win_constants.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

// Nothing the benchmark does asks the operator anything: a question answers Cancel.
class QuietDialogs : public IOperatorDialogs {
public:
    CWnd* GetMainWindow() override { return nullptr; }
    void ShowMessage(unsigned) override {}
    void ShowMessageText(const std::string&) override {}
    void ShowGenMsgBox(unsigned, unsigned, bool, bool) override {}
    void CloseGenMsgBox() override {}
    int AskYesNoCancel(unsigned) override { return IDCANCEL; }
    bool AskValue(double, double, double, int, unsigned, unsigned, double&) override { return false; }
    bool PromptFileName(bool, std::string&, char) override { return false; }
    ent_tp* EditFeatureTolerance(ent_tp* record) override { return record; }
};

// The graphic window hands no command to the main window while it draws and picks.
// Nothing is being measured while the window draws.
class NoMeasurement : public IMeasuredCommand {
public:
    std::span<const hit_tp> Hits() const override { return {}; }
    void ReleaseHits() override {}
    std::int32_t Command() const override { return 0; }
    void SetCommand(std::int32_t) override {}
    int HitsToGo() const override { return -1; }
    void SetHitsToGo(int) override {}
    void AddHit(const hit_tp&) override {}
    void ClearHits() override {}
    void StartMeasure(unsigned) override {}
    MeasuringContext& Measuring() override { return measuring; }
    const MeasuringContext& Measuring() const override { return measuring; }
    MeasuringContext measuring;
};

// No part program runs while the window draws.
class NoRun : public IRunProgress {
public:
    bool IsRunning() override { return false; }
    void RequestAbort() override {}
    void FinishRun() override {}
    void ResetForNewProgram() override {}
    void NameNextRun(const std::string&, bool) override {}
    void EndRunNow(const std::string&) override {}
    void ForgetFeature() override {}
    ent_tp* ReplayAs(ent_tp*) override { return nullptr; }
    bool IsMachineMoving() override { return false; }
    void AdvanceAfterFeature() override {}
    void RequestRemeasure() override {}
    void SetWaitingForOperator(bool) override {}
    bool ContinueRunAt(std::int32_t) override { return false; }
    bool OfferSkip(const std::string&) override { return false; }
    RunContext& Context() override { return m_context; }

private:
    RunContext m_context;
};

class QuietWindow : public IMainWindowService {
public:
    void UpdateTitle() override {}
    void ShowFeatureResult(ent_tp*) override {}
    void RebuildResultList(bool) override {}
    void RefreshGraphics() override {}
    void RedrawGraphics() override {}
    void RedrawMainWindow() override {}
    void ArrangeChildWindows() override {}
    void RestoreMainMenu() override {}
    void PostCommand(unsigned) override {}
    void SendCommand(unsigned) override {}
    bool CloseProfiler() override { return false; }
    void UpdateToolBarImages(unsigned) override {}
};

void FillProgram(ScriptedGraphicsHost& host, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = (i % 40) * 1.5, y = (i / 40) * 1.5;
        switch (i % 5) {
        case 0: {
            ent_tp& f = host.Add(Kind::Circle);
            Vec3{x, y, 0}.ToArray(f.m_geometry.circle.centre);
            Vec3{0, 0, 1}.ToArray(f.m_geometry.circle.normal);
            f.m_geometry.circle.radius = 0.5;
            break;
        }
        case 1: {
            ent_tp& f = host.Add(Kind::Plane);
            Vec3{x, y, 0}.ToArray(f.m_geometry.plane.point);
            Vec3{0, 0, 1}.ToArray(f.m_geometry.plane.normal);
            break;
        }
        case 2: {
            ent_tp& f = host.Add(Kind::Cylinder);
            Vec3{x, y, 0}.ToArray(f.m_geometry.cylinder.axisPoint1);
            Vec3{x, y, 1}.ToArray(f.m_geometry.cylinder.axisPoint2);
            f.m_geometry.cylinder.radius = 0.3;
            break;
        }
        case 3: {
            ent_tp& f = host.Add(Kind::Sphere);
            Vec3{x, y, 0.5}.ToArray(f.m_geometry.sphere.centre);
            f.m_geometry.sphere.radius = 0.4;
            break;
        }
        default: {
            ent_tp& f = host.Add(Kind::Point);
            Vec3{x, y, 0}.ToArray(f.m_geometry.point.position);
            break;
        }
        }
    }
}

// A wavy sheet of n x n quads, two triangles each.
std::unique_ptr<CadMesh> Sheet(int n)
{
    auto mesh = std::make_unique<CadMesh>();
    CadFaceMesh face;
    auto p = [n](int i, int j) {
        const double u = 60.0 * i / n, v = 40.0 * j / n;
        return Vec3{u, v, -1.0 + 0.5 * std::sin(u / 5.0) * std::cos(v / 5.0)};
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            for (const Vec3& q : {p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j), p(i + 1, j + 1), p(i, j + 1)}) {
                face.triangles.push_back(q);
                face.normals.push_back({0, 0, 1});
            }
        }
    mesh->faces.push_back(std::move(face));
    mesh->bounds = {{0, 0, -1.5}, {60, 40, -0.5}};
    return mesh;
}

struct Scene {
    explicit Scene(int mode, bool cad = false)
    {
        FillProgram(host, 1000);
        if (cad)
            host.cad = Sheet(224); // 224 x 224 x 2 = 100,352 triangles
        graphics.OnCreate();
        graphics.OnSize(1200, 800);
        graphics.SetViewMode(mode, 1);
        graphics.ApplyStandardView(7);
        graphics.ZoomToFit();
    }
    ScriptedGraphicsHost host;
    QuietWindow window;
    QuietDialogs dialogs;
    NoMeasurement measured;
    NoRun run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
};

void BM_Redraw1000Features(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.graphics.Redraw();
    state.SetLabel(state.range(0) == 0 ? "wireframe" : "solid");
}
BENCHMARK(BM_Redraw1000Features)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Pick1000Features(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.graphics.PickAt(600, 400, 2, 2, false);
    state.SetLabel(state.range(0) == 0 ? "wireframe" : "solid");
}
BENCHMARK(BM_Pick1000Features)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Redraw100kTriangleModel(benchmark::State& state)
{
    Scene scene(1, true);
    if (!scene.graphics.HasCadModel())
        state.SkipWithError("the CAD model was not built");
    for (auto _ : state)
        scene.graphics.Redraw();
    // The sheet fills the middle of the view: a background pixel there means nothing was drawn.
    const float* b = scene.graphics.Settings().background;
    const std::uint32_t background = (static_cast<std::uint32_t>(std::lround(b[0] * 255)) << 16) |
                                     (static_cast<std::uint32_t>(std::lround(b[1] * 255)) << 8) |
                                     static_cast<std::uint32_t>(std::lround(b[2] * 255));
    if (scene.graphics.PixelAt(600, 400) == background)
        state.SkipWithError("the model is not in the image");
}
BENCHMARK(BM_Redraw100kTriangleModel)->Unit(benchmark::kMillisecond);

// A pick on the model, whose face list is drawn again into the pick region.
void BM_Pick100kTriangleModel(benchmark::State& state)
{
    Scene scene(1, true);
    if (!scene.graphics.HasCadModel())
        state.SkipWithError("the CAD model was not built");
    for (auto _ : state)
        scene.graphics.PickAt(600, 400, 2, 2, false);
}
BENCHMARK(BM_Pick100kTriangleModel)->Unit(benchmark::kMillisecond);

// A changed model: its display lists compiled again, then drawn.
void BM_Rebuild100kTriangleModel(benchmark::State& state)
{
    Scene scene(1, true);
    for (auto _ : state) {
        ++scene.host.cadRevision;
        scene.graphics.RefreshGraphics();
    }
}
BENCHMARK(BM_Rebuild100kTriangleModel)->Unit(benchmark::kMillisecond);

// The 10,000-feature program file, written once per process.
const std::string& ProgramFile()
{
    static const std::string path = [] {
        ScriptedGraphicsHost source;
        FillProgram(source, 10000);
        const std::string file =
            (std::filesystem::temp_directory_path() / ("bench_open_" + std::to_string(getpid()) + ".PDX")).string();
        InspectionFileHeader header;
        const std::vector<view_tp> table(1);
        SaveInspectionFile(file, header, table, source.program.get());
        return file;
    }();
    return path;
}

// The file read alone, the part of the open the graphic window does not do.
void BM_Read10000FeatureProgram(benchmark::State& state)
{
    const std::string& path = ProgramFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadInspectionFile(path));
}
BENCHMARK(BM_Read10000FeatureProgram)->Unit(benchmark::kMillisecond);

enum class OpenWay { BuiltTwice, BuiltOnce };

// The open as the program does it: the file read, then the graphic window's reset and
// drawing of the new program (0: refresh, then fit, each building every list; 1: built once).
void BM_Open10000FeatureProgram(benchmark::State& state)
{
    const OpenWay way = static_cast<OpenWay>(state.range(0));
    ScriptedGraphicsHost host;
    QuietWindow window;
    QuietDialogs dialogs;
    NoMeasurement measured;
    NoRun run;
    GraphicsManager graphics{host, window, dialogs, measured, run};
    graphics.OnCreate();
    graphics.OnSize(1200, 800);
    const std::string& path = ProgramFile();
    std::size_t builds = 0;
    for (auto _ : state) {
        LoadedInspection file = LoadInspectionFile(path);
        host.program = std::move(file.program);
        const std::size_t before = graphics.FeatureListBuilds();
        graphics.ResetGraphics();
        if (way == OpenWay::BuiltTwice) {
            graphics.RefreshGraphics();
            graphics.ZoomToFit();
        } else {
            graphics.RefreshAndFit();
        }
        builds = graphics.FeatureListBuilds() - before;
    }
    state.counters["list_builds"] = static_cast<double>(builds);
    state.SetLabel(way == OpenWay::BuiltTwice ? "lists built twice" : "lists built once");
}
BENCHMARK(BM_Open10000FeatureProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The anchor: the file read, each feature's render and pick lists compiled once with the
// glyph code at a size from the program's extent, and all drawn once in a parallel view
// of that extent.
void BM_Open10000FeatureProgramAnchor(benchmark::State& state)
{
    COffscreenGl gl;
    if (!gl.MakeCurrent(1200, 800)) {
        state.SkipWithError("no offscreen context");
        return;
    }
    const std::string& path = ProgramFile();
    std::size_t builds = 0;
    for (auto _ : state) {
        LoadedInspection file = LoadInspectionFile(path);
        gl.MakeCurrent();
        double box[6] = {};
        file.program->GetBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        GlyphStyle style;
        style.glyphSize = 0.01 * std::max(box[1] - box[0], box[3] - box[2]);
        GlyphStyle pickStyle = style;
        pickStyle.colours = false;
        std::vector<GLuint> lists;
        for (POSITION pos = file.program->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(file.program->m_featureList->GetNext(pos));
            if (!f || f->GetId() == 0)
                continue;
            const GLuint l = glGenLists(2);
            glNewList(l, GL_COMPILE);
            DrawFeatureGlyph(*f, style);
            glEndList();
            glNewList(l + 1, GL_COMPILE);
            DrawFeatureGlyph(*f, pickStyle);
            glEndList();
            lists.push_back(l);
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(box[0] - 1, box[1] + 1, box[2] - 1, box[3] + 1, box[4] - 100, box[5] + 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (GLuint l : lists)
            glCallList(l);
        glFinish();
        for (GLuint l : lists)
            glDeleteLists(l, 2);
        builds = lists.size();
    }
    state.counters["list_builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_Open10000FeatureProgramAnchor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
