// The circular profile drawn through a recording canvas, printed to PDF, and its step
// written, read and replayed.
#include "model/global_data.h"
#include "profiles/circular_plot.h"
#include "profiles/circular_profile_dialog.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/spin_button_ctrl.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_host.h"
#include "results/report/report_pdf_device.h"
#include "support/fake_services.h"
#include "support/test_paths.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

using testsupport::FakeProgramDocument;
using testsupport::MakeTempDir;

namespace {

constexpr double kPiRadians = std::numbers::pi;

// A plot region 400 wide and 600 high puts the strip chart at y 456 to 576.
// Points of a shaft of radius 0.5 at the origin, deviating by dev[i] at angle i x step.
CircularAnalysis Analysis(const std::vector<double>& dev, bool sizeTol)
{
    CircularAnalysis a;
    a.geometry.actualRadius = a.geometry.nominalRadius = 0.5;
    a.geometry.hasSizeTol = sizeTol;
    // In radius form the limits are radial and the size deviation is not doubled, so expected
    // positions follow directly from dev.
    a.radiusForm = true;
    if (sizeTol)
        a.plusTol = 0.001, a.minusTol = -0.001;
    std::vector<CircularHit> hits;
    const int n = static_cast<int>(dev.size());
    for (int i = 0; i < n; ++i) {
        // Starting 0.1 above -180 degrees and going up keeps the points in the order of dev after
        // sorting. The 0.1 also keeps the first point off the seam, where rounding could send it
        // to the other end.
        const double t = -kPiRadians + 0.1 + 2 * kPiRadians * i / n;
        hits.push_back({(0.5 + dev[static_cast<std::size_t>(i)]) * std::cos(t),
                        (0.5 + dev[static_cast<std::size_t>(i)]) * std::sin(t), 0.0});
    }
    a.data = AnalyzeCircularHits(hits, a.geometry);
    return a;
}

// The strip profile: lines in the strip pen (solid blue), in drawing order.
std::vector<DrawOp> StripLines(const CRecordingDC& dc)
{
    std::vector<DrawOp> out;
    // Blue also draws the band and the line of the maximum. Requiring left < right drops the
    // vertical maximum line of the strip, and the height limit drops what belongs to the polar
    // plot.
    for (const DrawOp& op : dc.Ops())
        if (op.kind == DrawOp::Kind::Line && op.color == RGB(0, 0, 255) && op.rect.left < op.rect.right &&
            std::min(op.rect.top, op.rect.bottom) >= 456) // inside the strip of a 600-unit plot
            out.push_back(op);
    return out;
}

} // namespace

TEST(DrawCircularPlotTest, StripChartRunsLeftToRight)
{
    // Four points; the strip is 0.9 x 400 = 360 wide from x = 20.
    const CircularAnalysis a = Analysis({0.001, -0.001, 0.0005, 0.0}, false);
    CircularPlotOptions o;
    CRecordingDC dc(100, CSize(800, 800));
    (void)DrawCircularPlot(dc, a, o, true, 400, 600);
    const std::vector<DrawOp> lines = StripLines(dc);
    // The curve is open, so four points give three segments.
    ASSERT_EQ(lines.size(), 3u);
    // The spacing is 360 / 3 = 120.
    const int expectedX[] = {20, 140, 260, 380};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].rect.left, expectedX[i]);
        EXPECT_EQ(lines[i].rect.right, expectedX[i + 1]);
    }
    const std::vector<std::string> texts = dc.Texts();
    // The largest deviation is 0.001 and a division is half of it.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.0005 per div."), texts.end());
}

TEST(DrawCircularPlotTest, BandTailsAndOutOfToleranceCount)
{
    // Limits of +-0.001: the deviations of +-0.002 lie outside the band, the others inside.
    const CircularAnalysis a = Analysis({0.002, -0.0005, 0.0, 0.0005, -0.002}, true);
    CircularPlotOptions o;
    o.superElevation = 10;
    CRecordingDC dc(100, CSize(800, 800));
    // At ten times magnification the band runs from 0.49 to 0.51. The points land at 0.52, 0.495,
    // 0.5, 0.505 and 0.48, so the first and the last are out. Tails are on by default, which the
    // count needs.
    EXPECT_EQ(DrawCircularPlot(dc, a, o, true, 400, 600), 2);
    // The band: two blue circles about the plot centre (200, 200).
    int bandCircles = 0;
    for (const DrawOp& op : dc.Ops())
        if (op.kind == DrawOp::Kind::Ellipse && op.color == RGB(0, 0, 255) &&
            (op.rect.left + op.rect.right) / 2 == 200 && (op.rect.top + op.rect.bottom) / 2 == 200)
            ++bandCircles;
    EXPECT_EQ(bandCircles, 2);
    const std::vector<std::string> texts = dc.Texts();
    // The bar is labelled with the full width of the band, 0.001 + 0.001.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.0020"), texts.end()); // the band's scale bar
}

TEST(DrawCircularPlotTest, EdgeCases)
{
    CircularPlotOptions o;
    CRecordingDC dc(100, CSize(800, 800));
    o.superElevation = 0.5;
    EXPECT_EQ(DrawCircularPlot(dc, Analysis({0.001, 0.0}, true), o, true, 400, 600), 0);
    // The early return must come before any drawing operation, not merely give a count of 0.
    EXPECT_TRUE(dc.Ops().empty());
    // All on the circle: the scale is 1.0 per half division and the strip lies on the centre.
    o.superElevation = 10;
    (void)DrawCircularPlot(dc, Analysis({0, 0, 0}, false), o, true, 400, 600);
    const std::vector<std::string> texts = dc.Texts();
    // The largest deviation of 0 is replaced by 1, and half of that is printed.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.5000 per div."), texts.end());
    // A single point: only its marker.
    dc.Clear();
    (void)DrawCircularPlot(dc, Analysis({0.001}, false), o, true, 400, 600);
    // One point has no neighbour to join, and its place in the strip must not divide by n - 1 = 0.
    EXPECT_TRUE(StripLines(dc).empty());
}

TEST(DrawCircularLegendTest, SevenEntries)
{
    CRecordingDC dc(100, CSize(400, 400));
    DrawCircularLegend(dc, true, 0, 200, 140);
    // The list is compared whole, so a change in the order fails as well as a missing entry.
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"Actual", "Nominal", "Tol. Band", "Within Tol.", "Out of Tol.",
                                                     "Min. Point", "Max. Point"}));
}

namespace {

// A host with no display, session or profiler behind it, which is enough for replaying a circular
// step.
class Host : public IProfileCommandsHost {
public:
    void FocusMainWindow() override {}
    IWhiskerDisplay* WhiskerDisplay() override { return nullptr; }
    IMeasuringSession* Session() override { return nullptr; }
    CProfiler*& ProfilerSlot() override { return m_slot; }
    bool AskFeatureNumber(int, int&) override { return false; }
    CProfiler* m_slot = nullptr;
};

// Builds a circle with three lobes about the origin and hands it to the store; the pointer
// returned is the one the store gives back. Without the size tolerance there is no band to draw.
ent_tp* MakeCircle(FeatureStore& store, bool sizeTolerance = true)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Circle;
    f->m_planeCode = '2';
    f->m_geometry.circle.sizeMode = '6';
    f->m_geometry.circle.radius = 0.5;
    f->m_hitList = new CObList;
    // Steps of 30 degrees make 3t run in steps of 90, so the crests and troughs are hit and the
    // circularity is exactly 0.002.
    for (int i = 0; i < 12; ++i) {
        const double t = 2 * kPiRadians * i / 12, r = 0.5 + 0.001 * std::cos(3 * t);
        auto* h = new hit_tp;
        h->m_position[0] = r * std::cos(t);
        h->m_position[1] = r * std::sin(t);
        // This tag is not in the stylus database, so the hits count as surface points.
        h->m_tag = 9999;
        f->m_hitList->AddTail(h);
    }
    if (sizeTolerance)
        (void)SetTolerance(f, 'R', 1.0, 0.004, -0.004);
    // The feature gets its id and number before it enters the store, so a profile step can refer
    // to it.
    store.AssignFeatureId(*f);
    f->m_featureNumber = store.TakeNextFeatureNumber();
    return store.AddFeature(f);
}

// Converts the PDF with the external pdftotext tool and returns the text. If the tool fails the
// result is empty, so the searches of the callers fail instead of passing unnoticed.
std::string ReadText(const std::string& pdf)
{
    const std::string txt = pdf + ".txt";
    // The quotes keep a path with blanks in one argument; the path itself must not contain a
    // single quote.
    if (std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()) != 0)
        return {};
    std::FILE* file = std::fopen(txt.c_str(), "rb");
    std::string out;
    char buffer[4096];
    // The file is tested before each read, so one that cannot be opened gives an empty text.
    for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        out.append(buffer, n);
    if (file)
        std::fclose(file);
    return out;
}

} // namespace

TEST(CircularProfileTest, PrintsThePageWithItsTable)
{
    g_globalData.Display().SetPrecision(4);
    FeatureStore store;
    ent_tp* circle = MakeCircle(store);
    CircularAnalysis a;
    // The analysis is done first and then only read by the printing, as in normal use.
    ASSERT_TRUE(AnalyzeCircularFeature(circle, a));
    const std::string path = MakeTempDir("circle-print") + "/circle.pdf";
    ReportPdfDevice device(path);
    std::string error;
    // Half an inch on each side, in thousandths.
    const double margins[4] = {500, 500, 500, 500};
    ASSERT_TRUE(PrintCircularProfile(device, a, CircularPlotOptions(), margins, error)) << error;
    const std::string text = ReadText(path);
    // These texts come from the title, the super elevation box and the table, so a part that is
    // left off the page is noticed. 0.0020 is the circularity.
    for (const char* expected : {"[ Centered Plot ]", "Super Elevation", "Circularity", "RMin", "RBar", "RMax",
                                 "Diameter", "Dev. Tol.", "0.0020"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(CircularProfileTest, StepRoundTripsAndReplaysInARun)
{
    g_globalData.Display().SetPrecision(4);
    FeatureStore store;
    FakeProgramDocument document(store);
    testsupport::FakeMainWindowService window;
    ent_tp* circle = MakeCircle(store);
    // A known nominal centre lets the plot show the nominal position.
    (void)SetTolerance(circle, 'X', 0.0, 0.01, -0.01);
    (void)SetTolerance(circle, 'Y', 0.0, 0.01, -0.01);
    CircularPlotOptions o;
    // Each flag except connect differs from its default, so one that is lost on the way shows up
    // as its default value.
    o.centered = false, o.connect = true, o.tails = false, o.endPoints = true, o.showFit = false;
    o.superElevation = 70;
    ent_tp step;
    WriteCircularStep(step, o, *circle);
    step.m_featureNumber = 2;
    CArchive out;
    // The step goes through its serialized bytes into a second object, so the options can only
    // come back if they are really stored.
    step.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.Buffer();
    ent_tp loaded;
    CArchive in(bytes);
    loaded.Serialize(in);
    const CircularPlotOptions r = ReadCircularStep(loaded);
    EXPECT_EQ(loaded.m_kind, Kind::CircleProfileStep);
    EXPECT_FALSE(r.centered);
    EXPECT_TRUE(r.connect);
    EXPECT_FALSE(r.tails);
    EXPECT_TRUE(r.endPoints);
    EXPECT_FALSE(r.showFit);
    EXPECT_DOUBLE_EQ(r.superElevation, 70);

    Host host;
    testsupport::FakeStatusLine status;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeRunProgress run;
    // The run flag is set before the replay, which then has to finish without a dialog.
    run.running = true;
    ProfileCommands commands(host, document, window, status, dialogs, run);
    // Pointing HOME at a temporary folder keeps files written below it out of the real home
    // directory.
    setenv("HOME", MakeTempDir("circle-run").c_str(), 1);
    // The driver has to exist before the replay so that it can record the message boxes.
    CScriptedDriver script;
    EXPECT_EQ(commands.ReplayStep(loaded), StepReplay::kDone);
    EXPECT_TRUE(script.MessageBoxes().empty());
    ASSERT_NE(status.m_text.find(".pdf"), std::string::npos) << status.m_text;
    // The path is cut out of the status text from the first slash to the end of the last ".pdf";
    // the 4 is the length of that suffix.
    const std::string pdf = status.m_text.substr(status.m_text.find('/'), status.m_text.rfind(".pdf") + 4 -
                                                                              status.m_text.find('/'));
    // The title is proof that centered = false survived from the step to the printed page.
    EXPECT_NE(ReadText(pdf).find("[ Nominal Position ]"), std::string::npos);

    // A step whose feature is gone is skipped with a message.
    loaded.m_referenceNumber = 4242;
    // The replay still answers kDone, so a step without its feature does not count as a failure.
    EXPECT_EQ(commands.ReplayStep(loaded), StepReplay::kDone);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.LastMessage().find("is skipped"), std::string::npos) << script.LastMessage();
    EXPECT_EQ(script.MessageBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST(CircularProfileTest, SuperElevationStartsAtItsChoiceAndStepsByTens)
{
    // Without a size tolerance the first drawing chooses 10 (maximum 500); a run step
    // brings its own value. Each arrow step moves by ten, and down from 10 gives 1.
    struct Case {
        const char* name;
        bool runStep;
        double stepValue;
        std::vector<int> steps;
        std::vector<const char*> shown; // the edit at the start and after each step
    };
    // Stepping down from 10 gives 1, not 0, because a value below 1 would draw nothing. Stepping
    // up from 1 gives 10, not 11, which returns to whole tens.
    const Case cases[] = {
        {"first drawing", false, 0, {1, 1, -1}, {"10", "20", "30", "20"}},
        {"down to one", false, 0, {-1, 1}, {"10", "1", "10"}},
        {"from a run step", true, 70, {1, -1, -1}, {"70", "80", "70", "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureStore store;
        FakeProgramDocument document(store);
        testsupport::FakeMainWindowService window;
        ent_tp* circle = MakeCircle(store, false);
        CCircularProfileDialog dialog(document, window, circle, nullptr);
        if (c.runStep) {
            // The run flag and the value are set before the dialog opens, so that the first
            // drawing keeps 70 instead of choosing its own.
            dialog.m_runStep = true;
            dialog.m_options.superElevation = c.stepValue;
        }
        std::vector<std::string> shown;
        std::vector<double> values;
        CScriptedDriver script;
        // The callback runs inside DoModal and fills the two lists, which are checked after the
        // dialog has closed.
        script.OnDialog(CCircularProfileDialog::IDD, [&](CDialogScript& d) {
            auto& dlg = static_cast<CCircularProfileDialog&>(d.Window());
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(CCircularProfileDialog::kSpin));
            ASSERT_NE(spin, nullptr);
            shown.push_back(d.Text(CCircularProfileDialog::kSuperEdit));
            values.push_back(dlg.m_options.superElevation);
            for (int step : c.steps) {
                spin->Step(step);
                shown.push_back(d.Text(CCircularProfileDialog::kSuperEdit));
                values.push_back(dlg.m_options.superElevation);
            }
            // Without this click the script would leave the dialog open.
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_TRUE(script.Errors().empty());
        // A failed assertion inside the callback leaves only the callback, and one that never ran
        // leaves the lists empty. The size check stops both before the loop reads past the end.
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], c.shown[i]) << "after step " << i;
            EXPECT_EQ(values[i], std::atof(c.shown[i])) << "the plot uses what the edit shows";
        }
    }
}

TEST(CircularProfileTest, SuperElevationTypedAsNoNumberIsNoValue)
{
    // "1,5" read as 1 drew the deviations at one tenth of what the operator meant to see.
    struct Case {
        const char* name;
        const char* typed;
        double value;  // what the plot takes
        bool attached; // Attach Step stores a step
    };
    // The C number parser accepts "inf" and reads the leading part of "1,5" and "20x", so these
    // rows need a check of the whole text. A refused entry gives 0, which is below 1 and therefore
    // draws nothing.
    const Case cases[] = {
        {"a whole number", "40", 40, true},
        {"blanks around it", " 30 ", 30, true},
        {"a decimal comma", "1,5", 0, false},
        {"letters after the number", "20x", 0, false},
        {"a word", "abc", 0, false},
        {"infinity", "inf", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureStore store;
        FakeProgramDocument document(store);
        testsupport::FakeMainWindowService window;
        ent_tp* circle = MakeCircle(store, false);
        CCircularProfileDialog dialog(document, window, circle, nullptr);
        // The circle is already in the list, so only the difference to the later count tells
        // whether a step was added. A missing program or list counts as 0.
        const int before = store.Program() && store.Program()->m_featureList ? store.Program()->m_featureList->GetCount() : 0;
        // No row expects -1, so a callback that never ran cannot pass.
        double value = -1;
        CScriptedDriver script;
        script.OnDialog(CCircularProfileDialog::IDD, [&](CDialogScript& d) {
            auto& dlg = static_cast<CCircularProfileDialog&>(d.Window());
            d.Type(CCircularProfileDialog::kSuperEdit, c.typed);
            // Read before the button is clicked: the typed text must take effect at once, not only
            // on attaching.
            value = dlg.m_options.superElevation;
            d.Click(CCircularProfileDialog::kAttach);
            // After a refusal the focus goes back to the edit, where the operator has to correct
            // the text.
            if (!c.attached) {
                EXPECT_EQ(d.FocusId(), CCircularProfileDialog::kSuperEdit);
            }
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(value, c.value);
        const int after = store.Program() && store.Program()->m_featureList ? store.Program()->m_featureList->GetCount() : 0;
        EXPECT_EQ(after - before, c.attached ? 1 : 0);
        // A valid number is attached without a message; a refused one gives a single message, not
        // one for the typing and another for the button.
        EXPECT_EQ(script.MessageBoxes().size(), c.attached ? 0u : 1u);
        if (!c.attached && !script.MessageBoxes().empty()) {
            EXPECT_EQ(script.MessageBoxes().back().text, "Please enter a number.");
        }
    }
}
