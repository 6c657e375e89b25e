// Rebuilding the results list: every feature's lines composed and added to the list, as
// after a filter, an offset or a format change (no window), and as when a program opens
// with the list shown in a real (offscreen) window, painted once afterwards. The anchor:
// the same lines' texts copied into a vector, the least a list holding its own lines does.
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/services/program_document.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/wnd.h"
#include "results/result_win.h"
#include "results/results_view.h"

#include "bench_program.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The document over the benchmark's store, with the path of the program it shows.
struct QuietDocument : testsupport::FakeProgramDocument {
    explicit QuietDocument(FeatureStore& store) : FakeProgramDocument(store) { m_path = "/parts/BENCH.PDX"; }
};

// A profile of the size an installed system has (a dozen sections of forty entries, the
// list's own settings among them), in a folder of its own that goes when the program ends.
struct InstalledProfile {
    InstalledProfile()
        : folder((std::filesystem::temp_directory_path() / ("kalvex-bench-profile-" + std::to_string(getpid())))
                     .string())
    {
        std::filesystem::create_directories(folder);
        std::ofstream ini(folder + "/Kalvex.ini");
        const char* sections[] = {"SYSTEM SETTINGS", "DCC Settings", "PROBE SYSTEM", "Varnoq",   "SCR200",
                                  "Report Config",   "Feature Tags", "Tolerances",   "Showcode", "Graphics",
                                  "Machine",         "Comp"};
        for (const char* section : sections) {
            ini << '[' << section << "]\n";
            for (int i = 0; i < 40; ++i)
                ini << section << " entry " << i << '=' << i * 7 << "\n";
            if (std::string(section) == "Showcode")
                ini << "Showmode=0\nPrinthits=0\nPrint Motion=0\n";
        }
        ini.close();
        SetProfileFolder(folder);
    }
    ~InstalledProfile()
    {
        SetProfileFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    InstalledProfile(const InstalledProfile&) = delete;
    InstalledProfile& operator=(const InstalledProfile&) = delete;

    const std::string folder;
};

void UseInstalledProfile()
{
    static const InstalledProfile profile;
}

/// A program of count features and the results view over it, with quiet services; the
/// program goes with it.
struct ProgramView {
    explicit ProgramView(int count)
    {
        store.ReplaceProgram(new MainObject);
        bench::FillProgram(*store.Program(), count);
    }
    ~ProgramView()
    {
        view.AttachResultList(nullptr);
        store.ReplaceProgram(nullptr);
    }
    ProgramView(const ProgramView&) = delete;
    ProgramView& operator=(const ProgramView&) = delete;

    FeatureStore store;
    QuietDocument document{store};
    testsupport::FakeMainWindowService window;
    testsupport::FakeMeasuringSession session;
    testsupport::FakeMotionService motion;
    testsupport::FakeRunProgress run;
    ResultsView view{store, document, window, session, motion, run, nullptr};
};

void BM_RebuildResultList(benchmark::State& state)
{
    UseInstalledProfile();
    ProgramView program(static_cast<int>(state.range(0)));
    ResultsView& view = program.view;
    CResultWin list;
    view.AttachResultList(&list);
    int lines = 0;
    for (auto _ : state) {
        view.RebuildResultList(false, false);
        lines = list.GetCount();
    }
    state.counters["lines"] = lines;
    view.AttachResultList(nullptr);
}
BENCHMARK(BM_RebuildResultList)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildResultListWindow(benchmark::State& state)
{
    UseInstalledProfile();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ProgramView program(static_cast<int>(state.range(0)));
    ResultsView& view = program.view;
    CFrameWnd frame;
    frame.Create(nullptr, "Results", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0);
    CResultWin list;
    list.Create(&frame, CRect(0, 0, 1180, 760));
    list.CreateFonts();
    view.AttachResultList(&list);
    int lines = 0;
    for (auto _ : state) {
        view.RebuildResultList(false, false);
        // The list is laid out and painted as the operator sees it.
        list.UpdateWindow();
        AfxPumpMessages();
        lines = list.CListBox::GetCount();
    }
    state.counters["lines"] = lines;
    view.AttachResultList(nullptr);
    list.DestroyWindow();
    frame.DestroyWindow();
}
BENCHMARK(BM_RebuildResultListWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the texts of the 10,000 features' lines, made once, copied into a new vector.
void BM_AnchorCopyResultLines(benchmark::State& state)
{
    UseInstalledProfile();
    ProgramView program(static_cast<int>(state.range(0)));
    ResultsView& view = program.view;
    CResultWin list;
    view.AttachResultList(&list);
    view.RebuildResultList(false, false);
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.GetText(i));
    view.AttachResultList(nullptr);
    for (auto _ : state) {
        std::vector<std::string> copy;
        copy.reserve(texts.size());
        for (const std::string& text : texts)
            copy.push_back(text);
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["lines"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_AnchorCopyResultLines)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
