// The feature profile viewer offscreen on a measured plane, bound and live; its page
// printed to PDF and read back; the print-profile step written, read and replayed.
#include "model/global_data.h"
#include "profiles/feature_profiler.h"

#include "controls/window_placement.h"
#include "machine/measuring_session.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "platform/archive.h"
#include "platform/profile.h"
#include "platform/ob_list.h"
#include "platform/ui/dc.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/scripted_driver.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_host.h"
#include "profiles/profile_page_setup.h"
#include "scanning/whisker_plot.h"
#include "profiles/profile_print.h"
#include "results/report/report_device.h"
#include "results/report/report_pdf_device.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using testsupport::FakeProgramDocument;
using testsupport::MakeTempDir;

namespace {

// One object plays host to both a viewer built directly and ProfileCommands. It holds the session
// and the viewer slot as public members, so a test can set up a measurement and look into the slot
// without going through the interface.
class ScriptedProfileHost : public IProfileCommandsHost {
public:
    void FocusMainWindow() override {}
    IWhiskerDisplay* WhiskerDisplay() override { return m_whiskers; }
    IMeasuringSession* Session() override { return &m_session; }
    // Returns a reference to the pointer itself, so a caller can put a viewer into the slot or
    // empty it, and the tests see the change in m_slot.
    CProfiler*& ProfilerSlot() override { return m_slot; }
    // Answers without a dialog. The prompt argument is ignored, and the default number 0 plays the
    // operator who cancels, because only numbers above zero return true.
    bool AskFeatureNumber(int, int& number) override
    {
        number = m_featureNumber;
        return m_featureNumber > 0;
    }
    int m_featureNumber = 0;
    IWhiskerDisplay* m_whiskers = nullptr;

    /// The measurement in progress: the live viewer's hits and command.
    void Measuring(int command, const std::vector<hit_tp>& hits)
    {
        // Dropping the old hits first makes a second call replace the set instead of adding to it.
        // The live test depends on this when it goes from four hits to two.
        m_session.ReleaseHits();
        for (const hit_tp& h : hits)
            m_session.AddHit(h);
        m_session.SetCommand(command);
    }
    MeasuringSession m_session;
    CProfiler* m_slot = nullptr;
};

// Only the position is filled in; the rest of the hit keeps the defaults of hit_tp.
hit_tp Hit(double x, double y, double z)
{
    hit_tp h;
    h.m_position[0] = x;
    h.m_position[1] = y;
    h.m_position[2] = z;
    return h;
}

// A plane at z = 1 with hits 0.002 above, 0.001 below, on it and 0.0005 above.
const std::vector<hit_tp> kPlaneHits = {Hit(0, 0, 1.002), Hit(1, 0, 0.999), Hit(1, 1, 1), Hit(0, 1, 1.0005)};

ent_tp* MakePlane(FeatureStore& store)
{
    auto* plane = new ent_tp;
    plane->m_kind = Kind::Plane;
    plane->m_creationCode = 'F';
    plane->m_planeCode = '8';
    plane->m_geometry.plane.point[2] = 1;
    plane->m_geometry.plane.normal[2] = 1;
    plane->m_hitList = new CObList;
    // The list holds pointers, so each hit is copied to the heap; the constants in kPlaneHits stay
    // untouched from test to test.
    for (const hit_tp& h : kPlaneHits)
        plane->m_hitList->AddTail(new hit_tp(h));
    store.AssignFeatureId(*plane);
    // The first feature of a fresh store gets number 1. Later tests rely on it: the plot title
    // reads "# 1 Planar Profile", and an attached step is looked up as number 2.
    plane->m_featureNumber = store.TakeNextFeatureNumber();
    return store.AddFeature(plane);
}

// Runs a program and returns what it writes to standard output. The exit status is collected but
// not passed on, so a program that cannot be started shows up as empty text, and the caller's text
// checks fail.
std::string Capture(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard output becomes the pipe's write end. Both original descriptors are closed
        // afterwards, since the program that takes over needs only the duplicate.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the argument list by a null pointer, so it must come last.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit leaves at once, without running the exit handlers
        // or flushing the buffers the child inherited from the test process.
        _exit(127);
    }
    // The parent has to give up its own write end: as long as one is open, read never reports the
    // end of the data and the loop below would hang.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reads until read returns 0 at the end of the data or a negative value on an error. Draining
    // the pipe before waiting matters, because a child that fills the pipe blocks and would not
    // exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Collects the finished child so that it does not stay behind as a zombie process.
    waitpid(pid, &status, 0);
    return out;
}

// A device that refuses to start, as a printer with no paper would.
class RefusingDevice : public IReportDevice {
public:
    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string&) override { return false; }
    bool StartPage() override { return false; }
    bool EndPage() override { return false; }
    bool EndDoc() override { return false; }
    // Counts the calls, so a test can tell that a failed start gives the device up once and not
    // twice.
    void AbortDoc() override { ++m_aborts; }
    std::string GetError() const override { return "out of paper"; }
    CRecordingDC m_dc;
    int m_aborts = 0;
};

struct ProfilerTest : ::testing::Test {
    void SetUp() override
    {
        // The viewer keeps its limits in the profile: each test starts on a profile of its own.
        SetProfileFolder(MakeTempDir("profiler"));
        // g_globalData outlives a single test, so the precision is set anew each time. With 4,
        // coordinates read like 1.0000, while deviations carry one more decimal, as in 0.00300.
        g_globalData.Display().SetPrecision(4);
        Pcs().Select(0);
        // The working plane '2' differs from the plane code '8' of the feature, so a test can see
        // which of the two a viewer took.
        host.m_session.Measuring().SetWorkingPlane('2');
        plane = MakePlane(store);
    }
    void TearDown() override
    {
        // A test may end with a viewer still in the slot. It goes before the profile folder is
        // reset, because a closing viewer still keeps its window place. Deleting an empty slot
        // does nothing.
        delete host.m_slot;
        host.m_slot = nullptr;
        SetProfileFolder("");
    }
    // The order of the members counts: document is built on store, so store must be declared
    // first, and it is then destroyed after document.
    FeatureStore store;
    FakeProgramDocument document{store};
    testsupport::FakeMainWindowService window;
    ScriptedProfileHost host;
    testsupport::FakeStatusLine status;
    testsupport::FakeRunProgress run;
    testsupport::FakeOperatorDialogs dialogs;
    ent_tp* plane = nullptr;
};

} // namespace

TEST_F(ProfilerTest, BoundPlaneShowsPlanarProfile)
{
    // Passing the plane makes this a bound viewer: it shows the hits of the feature and not those
    // of the session, which has none here.
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    EXPECT_TRUE(viewer.m_planar);
    EXPECT_EQ(viewer.RowLabel(0), "Flatness");
    // Flatness is the spread between the extremes: 0.002 - (-0.001) = 0.003.
    EXPECT_EQ(viewer.RowValue(0), "0.00300");
    EXPECT_EQ(viewer.RowLabel(1), "Z");
    EXPECT_EQ(viewer.RowValue(1), "1.0000");
    EXPECT_EQ(viewer.RowLabel(2), "Z Min :");
    EXPECT_EQ(viewer.RowValue(2), "-0.00100");
    EXPECT_EQ(viewer.RowValue(3), "0.00200");
    EXPECT_EQ(viewer.RowValue(4), "4");
    // The deviations add up to 0.002 - 0.001 + 0 + 0.0005 = 0.0015 over four hits, an average of
    // 0.000375. The text is rounded to five decimals, hence the tolerance of 1e-5.
    EXPECT_NEAR(std::stod(viewer.RowValue(5)), 0.0015 / 4, 1e-5);
    // The point above the upper limit is counted and shown as the highest point.
    EXPECT_EQ(viewer.m_data.highOutCount, 1);
    EXPECT_EQ(viewer.m_data.points[0].state, kStateHighest);
    // The view code equals the code of the plane, not the working plane '2' chosen in SetUp.
    EXPECT_EQ(viewer.m_viewCode, '8');
}

TEST_F(ProfilerTest, LiveViewerDropsThePlaneFrameWhenThePlaneTestFails)
{
    // The hits and the command are in the session before the viewer is built without a feature, so
    // the first profile is already that of a plane being measured.
    host.Measuring(static_cast<int>(cmd::kMeasurePlane), kPlaneHits);
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, nullptr, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    EXPECT_TRUE(viewer.m_planar);
    EXPECT_EQ(viewer.RowLabel(0), "Flatness");
    // Another command: the points are shown in the current PCS and tested against nothing.
    host.Measuring(static_cast<int>(cmd::kMeasureCircle), kPlaneHits);
    // The same viewer is rebuilt on the changed session. That is the point of the test: whatever
    // the planar profile left behind has to go.
    viewer.UpdateProfile(false);
    EXPECT_FALSE(viewer.m_planar);
    EXPECT_EQ(viewer.RowLabel(0), "");
    // Without a plane to measure from, the deviation is the plain Z coordinate 1.002 and no longer
    // the 0.002 above z = 1.
    EXPECT_NEAR(viewer.m_data.points[0].deviation, 1.002, 1e-12);
    // Too few hits for a plane: not planar either.
    host.Measuring(static_cast<int>(cmd::kMeasurePlane), {kPlaneHits[0], kPlaneHits[1]});
    viewer.UpdateProfile(false);
    EXPECT_FALSE(viewer.m_planar);
}

TEST_F(ProfilerTest, EveryValueShownHasItsLabel)
{
    // The hits field says how many of kPlaneHits are used, counted from the first.
    struct Case { const char* name; int command; std::size_t hits; bool planar; };
    const Case cases[] = {
        {"a plane being measured", static_cast<int>(cmd::kMeasurePlane), kPlaneHits.size(), true},
        {"a scan or another feature", static_cast<int>(cmd::kMeasureCircle), kPlaneHits.size(), false},
        {"too few hits for a plane", static_cast<int>(cmd::kMeasurePlane), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Iterator offsets are signed, so the count is cast. With hits = 2 the range holds just
        // the first two hits.
        host.Measuring(c.command, {kPlaneHits.begin(), kPlaneHits.begin() + static_cast<std::ptrdiff_t>(c.hits)});
        CFeatureProfiler viewer(host, host.Session(), document, window, status, run, nullptr, nullptr);
        ASSERT_TRUE(viewer.CreateWindowed(nullptr));
        EXPECT_EQ(viewer.m_planar, c.planar);
        // The check runs one way only: a label may stand without a value, but a value without a
        // label would be unreadable to the operator.
        for (int row = 0; row < 6; ++row) {
            if (!viewer.RowValue(row).empty()) {
                EXPECT_FALSE(viewer.RowLabel(row).empty()) << "row " << row << " shows " << viewer.RowValue(row);
            }
        }
        EXPECT_EQ(viewer.RowLabel(5), "Average");
        // Ties row 0 to the planar flag in both directions: a value when planar, an empty text
        // when not.
        EXPECT_EQ(viewer.RowValue(0).empty(), !c.planar) << "flatness only for a planar profile";
    }
}

TEST_F(ProfilerTest, LiveViewerWithoutHitsIsEmpty)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, nullptr, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    EXPECT_EQ(viewer.RowLabel(4), "Points in Profile");
    // The count of an empty set is a true 0, so it is shown.
    EXPECT_EQ(viewer.RowValue(4), "0");
    // An empty set has no lowest point, so the row stays blank; a 0 here would read as a measured
    // deviation.
    EXPECT_EQ(viewer.RowValue(2), "");
}

TEST_F(ProfilerTest, UpperLimitSetsTheLowerOne)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    // Makes the viewer's units millimetres while the limits stay in inches. It must be set before
    // the text, because the limit is converted as the edit changes.
    viewer.m_unitFactor = 25.4;
    // Setting the text is enough to trigger the change; no handler is called by hand. The typed
    // 0.005 mm becomes 0.005 / 25.4, about 0.000197 inches.
    viewer.SetDlgItemText(CFeatureProfiler::kUpperEdit, "0.005");
    EXPECT_DOUBLE_EQ(viewer.m_upperLimit, 0.005 / 25.4);
    EXPECT_DOUBLE_EQ(viewer.m_lowerLimit, -0.005 / 25.4);
    // The mirrored lower limit is written back in the viewer's units, not in inches, and with five
    // decimals.
    EXPECT_EQ(viewer.GetDlgItemText(CFeatureProfiler::kLowerEdit), "-0.00500");
}

TEST_F(ProfilerTest, ALimitThatIsNoNumberIsRefusedAndTheLimitsStay)
{
    // Catches the message boxes that OnOK raises, so the test can count and read them without an
    // operator.
    CScriptedDriver script;
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    viewer.SetDlgItemText(CFeatureProfiler::kUpperEdit, "0.005");
    struct Case {
        const char* name;
        UINT edit;
        const char* text;
        const char* field;
    };
    const Case cases[] = {{"a letter as upper limit", CFeatureProfiler::kUpperEdit, "B", "Upper Limit"},
                          {"a number with letters after it", CFeatureProfiler::kUpperEdit, "0.5x", "Upper Limit"},
                          {"letters as lower limit", CFeatureProfiler::kLowerEdit, "low", "Lower Limit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Upper before lower: a new upper limit also overwrites the lower one. Each case then
        // starts from the same pair, whatever text the case before left behind.
        viewer.SetDlgItemText(CFeatureProfiler::kUpperEdit, "0.005");
        viewer.SetDlgItemText(CFeatureProfiler::kLowerEdit, "-0.00500");
        // Counted after both fields are reset, so the check below sees only the message this case
        // causes.
        const std::size_t before = script.MessageBoxes().size();
        viewer.SetDlgItemText(c.edit, c.text);
        // The limits are tested before OnOK: refused text must not reach them even while it is
        // being typed. The message comes only with OnOK.
        EXPECT_DOUBLE_EQ(viewer.m_upperLimit, 0.005);
        EXPECT_DOUBLE_EQ(viewer.m_lowerLimit, -0.005);
        viewer.OnOK();
        ASSERT_EQ(script.MessageBoxes().size(), before + 1);
        EXPECT_EQ(script.LastMessage(), std::string(c.field) + ": please enter a number.");
        EXPECT_EQ(viewer.GetDlgItemText(c.edit), c.text) << "the text stays to be mended";
    }
}

TEST_F(ProfilerTest, ReturnInALimitFieldTakesTheTypedValueOrNamesTheFieldItRefuses)
{
    // Return put the old 0.00100 back, and a refusal did not say which field it meant.
    CScriptedDriver script;
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    // CreateWindowed leaves the window hidden; it is shown here because this test works with typed
    // keys and focus, not with direct calls.
    viewer.ShowWindow(SW_SHOW);
    CDialogScript d(viewer);
    d.Pump();

    d.Type(CFeatureProfiler::kUpperEdit, "0.002");
    d.PressKey(VK_RETURN, CFeatureProfiler::kUpperEdit);
    EXPECT_TRUE(viewer.GetSafeHwnd()) << "Return keeps the live plot open";
    // Return rewrites the typed 0.002 in the viewer's own format, which shows that the value was
    // taken and not just left standing.
    EXPECT_EQ(d.Text(CFeatureProfiler::kUpperEdit), "0.00200");
    EXPECT_EQ(d.Text(CFeatureProfiler::kLowerEdit), "-0.00200");
    EXPECT_DOUBLE_EQ(viewer.m_upperLimit, 0.002);
    EXPECT_DOUBLE_EQ(viewer.m_lowerLimit, -0.002);

    // The coupling works in one direction only: a new lower limit leaves the upper one at 0.002,
    // so the band may be uneven.
    d.Type(CFeatureProfiler::kLowerEdit, "-0.0015");
    d.PressKey(VK_RETURN, CFeatureProfiler::kLowerEdit);
    EXPECT_EQ(d.Text(CFeatureProfiler::kLowerEdit), "-0.00150");
    EXPECT_DOUBLE_EQ(viewer.m_upperLimit, 0.002);
    EXPECT_DOUBLE_EQ(viewer.m_lowerLimit, -0.0015);
    EXPECT_TRUE(script.MessageBoxes().empty()) << script.LastMessage();

    struct Case {
        const char* name;
        UINT edit;
        const char* field;
    };
    // The lower first: a typed upper limit sets the lower one as well.
    const Case cases[] = {{"lower", CFeatureProfiler::kLowerEdit, "Lower Limit"},
                          {"upper", CFeatureProfiler::kUpperEdit, "Upper Limit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text begins with a valid number, so a reader that stops at the comma would take it
        // as 1. The whole text has to be refused.
        d.Type(c.edit, "1,5");
        d.PressKey(VK_RETURN, c.edit);
        ASSERT_FALSE(script.MessageBoxes().empty());
        EXPECT_NE(script.LastMessage().find(c.field), std::string::npos) << script.LastMessage();
        EXPECT_EQ(d.Text(c.edit), "1,5") << "the text stays to be mended";
        EXPECT_DOUBLE_EQ(viewer.m_upperLimit, 0.002);
        EXPECT_DOUBLE_EQ(viewer.m_lowerLimit, -0.0015);
        // Puts back a valid text, so the next case meets the expected limits. Typing the upper
        // limit mirrors the lower one to -0.002, which does no harm because that case is the last.
        d.Type(c.edit, c.edit == CFeatureProfiler::kUpperEdit ? "0.002" : "-0.0015");
    }
}

TEST_F(ProfilerTest, ZeroLimitsDrawNoTailsOrLimitLines)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    // Sets the limits directly and not through the edits; OnViewChanged below then works out the
    // tail scale from them.
    viewer.m_upperLimit = viewer.m_lowerLimit = 0.0;
    viewer.m_showTails = true;
    viewer.CheckDlgButton(CFeatureProfiler::kTails, BST_CHECKED);
    // The four view buttons have consecutive ids from kViewNormal to kViewZ, as CheckRadioButton
    // needs. The X view looks along the plane, where tails and limit lines could be seen.
    viewer.CheckRadioButton(CFeatureProfiler::kViewNormal, CFeatureProfiler::kViewZ, CFeatureProfiler::kViewX);
    viewer.OnViewChanged();
    // A band of no height gives nothing to scale the tails by. The scale has to be exactly 0, not
    // infinity or a leftover of an earlier view.
    EXPECT_EQ(viewer.m_tailScale, 0.0);
    CRecordingDC dc(100, CSize(800, 800));
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    // The grey (150, 150, 150) is the colour of the limit lines, which the side view test further
    // down counts. Here it may not appear in any drawing step.
    for (const DrawOp& op : dc.Ops())
        EXPECT_NE(op.color, RGB(150, 150, 150)) << "a limit line was drawn";
    const std::vector<std::string> texts = dc.Texts();
    // The plot itself must still be drawn; otherwise the loop above would pass on an empty page.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "# 1 Planar Profile - +X View") != texts.end());
}

TEST_F(ProfilerTest, AScanOpenedFromTheResultsListTakesItsProfileToleranceAsTheLimits)
{
    // A free-surface scan of six hits on z = 1 with Profile Tolerance (All Polylines) of
    // +-0.002 stamped on it; the profiler's own settings keep their default +-0.001.
    SetProfileFolder(MakeTempDir("profiler-band"));
    // The cache goes together with the folder, so settings read earlier do not stand in for those
    // of the new, empty folder.
    ResetProfileCache();
    auto* scan = new ent_tp;
    scan->m_kind = Kind::Line;
    scan->m_subtype = 521;
    scan->m_creationCode = 'M';
    scan->m_planeCode = '5';
    scan->m_hitList = new CObList;
    // The heights are chosen around both bands: 0.0015 lies outside +-0.001 but inside +-0.002,
    // while -0.0025 and 0.0030 lie outside either.
    const double dz[6] = {0.0015, -0.0025, 0.0005, 0.0030, -0.0010, 0.0};
    for (int i = 0; i < 6; ++i)
        scan->m_hitList->AddTail(new hit_tp(Hit(0.5 * i, 0.25 * i, 1 + dz[i])));
    scan->m_attributes = new CDataArray;
    // Stamps the tolerance as attributes of the scan, upper value first, then lower. The viewer's
    // limits can only come from here, because the fresh profile holds none.
    scan->m_attributes->SetTriple(attr::kProfileZone, attr::kProfileZone, 0.002, -0.002, 200.0);
    scan->m_attributes->SetScalar(attr::kBuildVectors, 0.0);
    store.AssignFeatureId(*scan);
    scan->m_featureNumber = store.TakeNextFeatureNumber();
    store.AddFeature(scan);

    ProfileCommands commands(host, document, window, status, dialogs, run);
    // Opened through the commands and not by constructing the viewer, because the tolerance is
    // taken over on the way from the results list to the viewer.
    ASSERT_TRUE(commands.OpenProfile(*scan));
    CFeatureProfiler& viewer = *commands.GetViewer();
    // Compared exactly: the attribute is already in inches, so no conversion may touch it.
    EXPECT_EQ(viewer.m_upperLimit, 0.002);
    EXPECT_EQ(viewer.m_lowerLimit, -0.002);
    EXPECT_EQ(viewer.GetDlgItemText(CFeatureProfiler::kUpperEdit), "0.00200");
    EXPECT_EQ(viewer.GetDlgItemText(CFeatureProfiler::kLowerEdit), "-0.00200");

    // Seen from the side with tails, the band's lines stand at the tolerance with its texts.
    viewer.CheckDlgButton(CFeatureProfiler::kTails, BST_CHECKED);
    viewer.CheckRadioButton(CFeatureProfiler::kViewNormal, CFeatureProfiler::kViewZ, CFeatureProfiler::kViewX);
    viewer.m_tailLength[0] = 5; // the band at 40 % of the half plot from the middle
    viewer.OnViewChanged();
    CRecordingDC dc(100, CSize(800, 800));
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "0.00200") != texts.end());
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "-0.00200") != texts.end());
    // Closed before the profile folder is reset, so that what the viewer keeps on closing lands in
    // this test's own folder.
    ASSERT_TRUE(commands.CloseProfiler());
    SetProfileFolder("");
    ResetProfileCache();
}

TEST_F(ProfilerTest, TailsAndLimitLinesInASideView)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    viewer.CheckDlgButton(CFeatureProfiler::kTails, BST_CHECKED);
    viewer.CheckRadioButton(CFeatureProfiler::kViewNormal, CFeatureProfiler::kViewZ, CFeatureProfiler::kViewX);
    viewer.m_tailLength[0] = 5; // limit lines at 40 % of the half plot from the middle
    viewer.m_upperLimit = 0.001;
    viewer.m_lowerLimit = -0.001;
    // The tail length and the limits are set before this call, which derives the tail scale from
    // them; changed afterwards they would leave the old scale in place.
    viewer.OnViewChanged();
    ASSERT_GT(viewer.m_tailScale, 0.0);
    CRecordingDC dc(100, CSize(800, 800));
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    int limitLines = 0, highestMarks = 0;
    for (const DrawOp& op : dc.Ops()) {
        // Kind and colour are tested together, so grey drawn in some other form is not counted as
        // a limit line.
        if (op.kind == DrawOp::Kind::Line && op.color == RGB(150, 150, 150))
            ++limitLines;
        // Compares with the viewer's own colour and not a fixed one, because the operator can
        // change the colours of the marks.
        if (op.kind == DrawOp::Kind::Polyline && op.color == viewer.m_colours.highest)
            ++highestMarks;
    }
    // One line for the upper limit and one for the lower.
    EXPECT_EQ(limitLines, 2);
    EXPECT_EQ(highestMarks, 1);
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), viewer.m_upperText) != texts.end());
    // Looking along X, the plot runs across in Y, so the axis carries the Y label.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "+ Y") != texts.end());
}

// The vertical axis label reads down the plot with the tops of its letters to the right, so
// its reference point stands at least one text height right of the plot's edge: at x = 0 the
// whole label lay outside the plot.
TEST_F(ProfilerTest, TheVerticalAxisLabelStandsInsideThePlot)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    CRecordingDC dc(100, CSize(800, 800));
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    int labels = 0;
    for (const DrawOp& op : dc.Ops()) {
        if (op.kind != DrawOp::Kind::Text || op.text != viewer.MakeView().data->vLabel)
            continue;
        ++labels;
        // The height of the text rectangle may be negative, hence the absolute value.
        EXPECT_GE(op.rect.left, std::abs(op.rect.Height())) << op.text;
    }
    // Without this count the test would pass if the label were not drawn at all, since the loop
    // would then check nothing.
    EXPECT_EQ(labels, 1);
}

TEST_F(ProfilerTest, PickInvertsTheScreenMappingAndShowsTheCallOut)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    const PlotPoint& p = viewer.m_data.points[1];
    // The pixel where the point lands at 96 dpi, 4 pixels in from the bottom left.
    const int areaHeight = 500;
    // A plot unit is a hundredth of an inch, so 96 dpi gives 0.96 pixels for each, and 0.5 rounds
    // to the nearest. Screen y grows downwards, so it is taken off the height: a point at (100,
    // 50) lands on pixel (4 + 96, 500 - 4 - 48) = (100, 448).
    const CPoint pixel(4 + static_cast<int>(p.x * 0.96 + 0.5), areaHeight - 4 - static_cast<int>(p.y * 0.96 + 0.5));
    const CPoint at = PlotPositionOfPixel(pixel, areaHeight, 96);
    // Returns the marks of the picked points and fills in the number and count through its last
    // two arguments. Numbers start at 1, so points[1] is number 2.
    viewer.m_selected = PickPoints(viewer.m_data, 1.0, at, viewer.m_symbolSize, viewer.m_selectedNumber,
                                   viewer.m_selectedCount);
    EXPECT_EQ(viewer.m_selectedNumber, 2);
    EXPECT_EQ(viewer.m_selectedCount, 1);
    CRecordingDC dc(100, CSize(800, 800));
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "Data Point No: 2") != texts.end());
    // A selection past the last point draws no call-out.
    viewer.m_selectedNumber = static_cast<int>(viewer.m_data.points.size()) + 1;
    // The recording keeps what was drawn before; without clearing it, the call-out of the first
    // drawing would still be found.
    dc.Clear();
    DrawProfilePlot(dc, viewer.MakeView(), 500, 400);
    for (const std::string& t : dc.Texts())
        EXPECT_EQ(t.find("Data Point No"), std::string::npos);
}

// Pressing on a mark shows the point's call-out while the button is held; releasing the
// button takes it away.
TEST_F(ProfilerTest, PressingOnAPointShowsItsCallOutUntilTheButtonComesUp)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    viewer.ShowWindow(SW_SHOW);
    CWnd* area = viewer.GetDlgItem(CFeatureProfiler::kPlotArea);
    ASSERT_NE(area, nullptr);
    CRect client;
    area->GetClientRect(&client);
    int dpi = 0;
    {
        // The block ends the life of the device context as soon as the resolution is read, before
        // the picture is taken and the mouse is used.
        CClientDC dc(area);
        dpi = dc.GetDeviceCaps(LOGPIXELSY);
    }
    const PlotPoint& p = viewer.m_data.points[1];
    // The real screen resolution replaces the fixed 96 dpi of the test before: at 96 dpi and zoom
    // 1 this gives 0.96 pixels per plot unit.
    const double pixelsPerUnit = viewer.m_zoom * dpi / 100.0;
    const CPoint pixel(4 + static_cast<int>(std::lround(p.x * pixelsPerUnit)),
                       client.Height() - 4 - static_cast<int>(std::lround(p.y * pixelsPerUnit)));
    // The call-out box fills with light grey (240, 240, 240). Only the plot area is counted:
    // the rest of the window holds a blinking caret and controls of the same grey.
    CRect plot;
    area->GetWindowRect(&plot);
    // The rectangle of the area comes in screen coordinates; the picture of the viewer is indexed
    // from the viewer's own corner.
    viewer.ScreenToClient(&plot);
    auto calloutPixels = [&viewer, plot] {
        CBitmap shot;
        EXPECT_TRUE(viewer.PrintWindow(shot));
        const CSize size = shot.GetBitmapDimension();
        int count = 0;
        // Clamped to the picture, so a plot area that reaches past its edge does not read pixels
        // outside the bitmap.
        for (int y = std::max(0, plot.top); y < std::min(size.cy, plot.bottom); ++y)
            for (int x = std::max(0, plot.left); x < std::min(size.cx, plot.right); ++x)
                count += shot.GetPixel(x, y) == RGB(240, 240, 240);
        return count;
    };
    // Taken before the press because the plot may hold pixels of this grey already; only the
    // difference tells whether the box is there.
    const int before = calloutPixels();

    CScriptedDriver::PressMouseAt(*area, pixel);
    EXPECT_EQ(viewer.m_selectedNumber, 2);
    EXPECT_EQ(viewer.m_selectedCount, 1);
    EXPECT_GT(calloutPixels(), before + 1000) << "the call-out box is drawn while the button is held";

    CScriptedDriver::ReleaseMouseAt(*area, pixel);
    // -1 stands for no selection, the same value a new viewer starts with.
    EXPECT_EQ(viewer.m_selectedNumber, -1);
    // The plot's clock text may have turned a second meanwhile, which moves a few of its
    // smoothed pixels; the call-out box is over a thousand.
    EXPECT_LT(std::abs(calloutPixels() - before), 100) << "the call-out box is gone";
}

// The viewer opens where it stood when the last one closed; a run centres it on its owner
// and leaves the kept place alone; a damaged entry is passed over.
TEST_F(ProfilerTest, TheViewerOpensWhereTheLastOneStood)
{
    SetProfileFolder(MakeTempDir("profiler-placement"));
    ResetProfileCache();
    ProfileCommands commands(host, document, window, status, dialogs, run);
    // Returns an empty rectangle when no viewer came up, which the first use below turns into a
    // clear failure.
    auto open = [&] {
        CRect rect;
        EXPECT_TRUE(commands.OpenProfile(*plane));
        if (CWnd* viewer = commands.GetViewer())
            viewer->GetWindowRect(&rect);
        return rect;
    };
    const CRect first = open();
    ASSERT_FALSE(first.IsRectEmpty());
    // Shifted by different amounts in x and y at the same size, so that swapped coordinates would
    // be noticed.
    const CRect moved(first.left + 41, first.top + 29, first.right + 41, first.bottom + 29);
    commands.GetViewer()->MoveWindow(moved);
    // The place is written as the viewer closes, so it can be read from the profile only after
    // this call.
    ASSERT_TRUE(commands.CloseProfiler());
    CWindowPlacement kept;
    ASSERT_TRUE(ReadWindowPlacement(kept, "Settings", "ProfilerPos"));
    EXPECT_EQ(CRect(kept.left, kept.top, kept.right, kept.bottom), moved);

    EXPECT_EQ(open(), moved);
    ASSERT_TRUE(commands.CloseProfiler());

    run.running = true;
    EXPECT_NE(open(), moved) << "a run centres the viewer";
    // Moves the run's viewer to a place other than the kept one. Were that place kept, the next
    // viewer would open at first and the check against moved would fail.
    commands.GetViewer()->MoveWindow(first);
    ASSERT_TRUE(commands.CloseProfiler());
    run.running = false;
    EXPECT_EQ(open(), moved) << "the run's viewer kept no place";
    ASSERT_TRUE(commands.CloseProfiler());

    // The entry has its right and bottom edges at -1, left of and above the other two, so it
    // describes no window. The viewer falls back to the place it had with no entry at all.
    WriteProfileString("Settings", "ProfilerPos", "0,1,-1,-1");
    EXPECT_EQ(open(), first) << "a damaged entry is passed over";
    ASSERT_TRUE(commands.CloseProfiler());
    SetProfileFolder("");
    ResetProfileCache();
}

TEST_F(ProfilerTest, LegendListsSixEntries)
{
    // The window is not created here: the legend is drawn from the view state alone, which is
    // complete after the constructor.
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    CRecordingDC dc(100, CSize(400, 400));
    DrawProfileLegend(dc, viewer.MakeView(), 200, 130);
    // Compares the whole list, so the order of the entries and the absence of further text are
    // checked as well.
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"Highest Point", "Lowest Point", "In Profile - Low",
                                                     "In Profile - High", "Exceeds Profile - High",
                                                     "Exceeds Profile - Low"}));
}

TEST_F(ProfilerTest, PrintsOneAndTwoUpPagesToPdf)
{
    const std::string folder = MakeTempDir("profile-print");
    struct Case { const char* name; int layout; int views; };
    const Case cases[] = {{"1-Up", 0, 1}, {"2-Up", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
        ASSERT_TRUE(viewer.CreateWindowed(nullptr));
        viewer.m_layout = c.layout;
        viewer.m_upperView = 1;
        // Set for the 1-Up page too, where a second view must not appear: the layout decides, and
        // the count of titles below is 1.
        viewer.m_lowerView = 3;
        const std::string path = folder + "/" + c.name + ".pdf";
        ReportPdfDevice device(path);
        ASSERT_TRUE(viewer.PrintTo(device));
        EXPECT_FALSE(viewer.m_printMode);
        EXPECT_FALSE(viewer.m_printing);
        // Printing changes the zoom and the main view for the page, so both are checked to be back
        // at their screen values after a successful print as well.
        EXPECT_EQ(viewer.m_zoom, 1.0);
        EXPECT_EQ(viewer.m_mainView, 0);
        // Needs pdftotext on the path; the "-" sends the text to standard output, where Capture
        // reads it. Without the program the text is empty and the checks below fail.
        const std::string text = Capture({"pdftotext", path, "-"});
        EXPECT_NE(text.find("Pierce Point"), std::string::npos) << text;
        EXPECT_NE(text.find("Z = 1.0000"), std::string::npos) << text;
        EXPECT_NE(text.find("Exceeds Profile - High"), std::string::npos);
        std::size_t titles = 0;
        // Each printed view has its own title, so the number of titles is the number of views on
        // the page. The search goes on one character after each find.
        for (std::size_t at = text.find("Planar Profile"); at != std::string::npos;
             at = text.find("Planar Profile", at + 1))
            ++titles;
        EXPECT_EQ(titles, static_cast<std::size_t>(c.views));
    }
}

TEST_F(ProfilerTest, FailedPrintStartRestoresTheViewAndSaysSo)
{
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    RefusingDevice device;
    EXPECT_FALSE(viewer.PrintTo(device));
    // The operator is told the reason the device gives, so its own text has to arrive unchanged.
    EXPECT_EQ(viewer.m_lastError, "out of paper");
    EXPECT_EQ(device.m_aborts, 1);
    EXPECT_FALSE(viewer.m_printMode);
    EXPECT_FALSE(viewer.m_printing);
    EXPECT_EQ(viewer.m_zoom, 1.0);
}

TEST(PrintStepTest, SettingsRoundTripThroughTheRecord)
{
    ent_tp feature;
    feature.SetId(77);
    PrintStepSettings s;
    s.tailLength[0] = 3, s.tailLength[1] = 4, s.tailLength[2] = 5;
    s.upperLimit = 0.002, s.lowerLimit = -0.003;
    s.showOrder = true;
    // -1 stands for a page with one view, so the record has to carry the sign through storing and
    // loading.
    s.upperView = 2, s.lowerView = -1;
    ent_tp step;
    WritePrintStep(step, s, feature);
    EXPECT_EQ(step.m_kind, Kind::PlanarProfileStep);
    EXPECT_EQ(step.m_referenceNumber, 77);
    // Through the file format as the program stores it.
    CArchive out;
    step.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.Buffer();
    ent_tp loaded;
    // Reads from the bytes of the first archive into a fresh record, so a value that was not
    // written cannot survive by staying in memory.
    CArchive in(bytes);
    loaded.Serialize(in);
    const PrintStepSettings r = ReadPrintStep(loaded);
    EXPECT_EQ(r.tailLength[2], 5);
    EXPECT_DOUBLE_EQ(r.upperLimit, 0.002);
    EXPECT_DOUBLE_EQ(r.lowerLimit, -0.003);
    EXPECT_TRUE(r.showOrder);
    EXPECT_EQ(r.upperView, 2);
    EXPECT_EQ(r.lowerView, -1);
}

TEST_F(ProfilerTest, AttachAddsAStepThatReplaysInARun)
{
    ProfileCommands commands(host, document, window, status, dialogs, run);
    ASSERT_TRUE(commands.OpenProfile(*plane));
    EXPECT_EQ(host.m_session.Measuring().Plane(), '8') << "the feature on show is the measuring plane";
    CFeatureProfiler* viewer = commands.GetViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->m_attachAllowed);
    viewer->OnAttachPrintStep();
    // The plane is number 1, so the attached step is the next one.
    ent_tp* step = store.Program()->FindByNumber(2);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->m_kind, Kind::PlanarProfileStep);
    // The step counts as a reference to the plane, which thereby knows that something depends on
    // it.
    EXPECT_EQ(plane->m_referenceCount, 1);
    commands.CloseProfiler();

    // The run prints without asking: with no printer, to a PDF in the report folder.
    const std::string reports = MakeTempDir("profile-reports");
    // The report folder lies under the home folder, so HOME is pointed at a temporary one to keep
    // the PDF out of the user's own files. The change lasts for the rest of the process.
    setenv("HOME", reports.c_str(), 1);
    run.running = true;
    EXPECT_EQ(commands.ReplayStep(*step), StepReplay::kDone);
    // The viewer a replay opens is closed again before it returns, so nothing is left in the slot
    // for the operator to close.
    EXPECT_EQ(host.m_slot, nullptr);
    EXPECT_NE(status.m_text.find(".pdf"), std::string::npos) << status.m_text;
    EXPECT_NE(store.Program()->FindByNumber(3), nullptr); // the step recorded again
}

TEST_F(ProfilerTest, StepOfAGoneFeatureIsSkippedWithAMessage)
{
    ent_tp step;
    step.m_kind = Kind::PlanarProfileStep;
    // No feature in the store has this id, as when the feature was deleted after the step was
    // attached.
    step.m_referenceNumber = 9999;
    step.m_featureNumber = 5;
    ProfileCommands commands(host, document, window, status, dialogs, run);
    run.running = true;
    CScriptedDriver script;
    // A skipped step still reports done, so one missing feature does not stop the whole run.
    EXPECT_EQ(commands.ReplayStep(step), StepReplay::kDone);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.LastMessage().find("skipped"), std::string::npos);
    EXPECT_EQ(script.MessageBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(host.m_slot, nullptr);
    // Opening the same step by hand fails outright and gives its own message, the second one,
    // where the replay only skipped it.
    EXPECT_FALSE(commands.OpenProfile(step));
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    EXPECT_NE(script.LastMessage().find("no longer in the program"), std::string::npos);
}

namespace {

// A device that prints onto a recording page.
class RecordingDevice : public IReportDevice {
public:
    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string&) override { return true; }
    bool StartPage() override { return true; }
    bool EndPage() override { return true; }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}
    std::string GetError() const override { return {}; }
    // Public, so that a test can go through the drawing steps after PrintTo has returned.
    CRecordingDC m_dc;
};

// The first view's frame on the page: its top left corner and its width, logical units.
struct FrameSpan {
    CPoint corner;
    int width = 0;
};
// Takes the first polyline of five points as the frame, since a closed rectangle repeats its first
// corner. The width is read off the first edge, which therefore has to run left to right. Without
// a frame the width is 0.
FrameSpan FirstFrame(const CRecordingDC& dc)
{
    for (const DrawOp& op : dc.Ops())
        if (op.kind == DrawOp::Kind::Polyline && op.points.size() == 5)
            return {op.points[0], op.points[1].x - op.points[0].x};
    return {};
}

} // namespace

TEST(ProfilePageSetupTest, MarginsAreInchesFromZeroToThree)
{
    struct Case {
        const char* name;
        std::string texts[4];
        bool accepted;
        const char* message;
    };
    // The texts stand in the order top, bottom, left, right, the same as in m_margins, so the
    // message in each refused case names the field by its position.
    const Case cases[] = {
        {"half an inch and one", {"0.5", "0.5", "1", "1.25"}, true, ""},
        {"none at all", {"0", "0", "0", "0"}, true, ""},
        {"negative", {"0.5", "-0.1", "0.5", "0.5"}, false, "Enter the bottom margin in inches, from 0 to 3."},
        {"beyond three inches", {"0.5", "0.5", "3.5", "0.5"}, false, "Enter the left margin in inches, from 0 to 3."},
        {"no number", {"half", "0.5", "0.5", "0.5"}, false, "Enter the top margin in inches, from 0 to 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 is outside the accepted range, so a value still at -1 shows that nothing was written
        // to it.
        double margins[4] = {-1, -1, -1, -1};
        std::string message;
        EXPECT_EQ(ReadPageMargins(c.texts, margins, message), c.accepted);
        EXPECT_EQ(message, c.message);
        // Inches go in and thousandths come out: 1.25 becomes 1250.
        if (c.accepted)
            EXPECT_DOUBLE_EQ(margins[3], std::stod(c.texts[3]) * 1000.0);
        else
            EXPECT_EQ(margins[0], -1.0) << "nothing taken from a refused set";
    }
}

TEST_F(ProfilerTest, PageSetupMarginsShrinkThePrintedViewAndAreKept)
{
    SetProfileFolder(MakeTempDir("profile-page-setup"));
    ResetProfileCache();
    FrameSpan before, after;
    {
        // The inner block destroys this viewer before the next one is built, since the margins are
        // written to the settings only as a viewer closes.
        CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
        ASSERT_TRUE(viewer.CreateWindowed(nullptr));
        RecordingDevice first;
        ASSERT_TRUE(viewer.PrintTo(first));
        before = FirstFrame(first.m_dc);

        CScriptedDriver script;
        // Only registers the steps; they run when the menu command further down opens the dialog.
        script.OnDialog(CProfilePageSetup::IDD, [](CDialogScript& d) {
            // The default of 500 thousandths is shown in inches with three decimals.
            EXPECT_EQ(d.Text(CProfilePageSetup::kLeft), "0.500");
            for (UINT id : {CProfilePageSetup::kTop, CProfilePageSetup::kBottom, CProfilePageSetup::kLeft,
                            CProfilePageSetup::kRight})
                d.Type(id, "1");
            d.Type(CProfilePageSetup::kRight, "4");
            d.Click(IDOK); // refused: more than three inches
            EXPECT_TRUE(d.IsOpen());
            // The focus goes to the refused field, so the operator can correct it at once.
            EXPECT_EQ(d.FocusId(), CProfilePageSetup::kRight);
            d.Type(CProfilePageSetup::kRight, "1");
            d.Click(IDOK);
        });
        viewer.OnMenuCommand(CFeatureProfiler::kPageSetup);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(script.LastMessage(), "Enter the right margin in inches, from 0 to 3.");
        RecordingDevice second;
        ASSERT_TRUE(viewer.PrintTo(second));
        after = FirstFrame(second.m_dc);
    }
    // Letter paper: 8.5 inches less the margins, in hundredths.
    EXPECT_EQ(before.width, 750);
    // One inch on either side leaves 8.5 - 2 = 6.5 inches, against 7.5 with the half inch margins.
    // The left edge moves by the extra half inch, 50 units.
    EXPECT_EQ(after.width, 650);
    EXPECT_EQ(after.corner.x - before.corner.x, 50);
    // A new viewer prints with the margins the last one kept.
    CFeatureProfiler reopened(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(reopened.CreateWindowed(nullptr));
    // Index 2 is the left margin; one inch is stored as 1000 thousandths.
    EXPECT_EQ(reopened.m_margins[2], 1000.0);
    RecordingDevice third;
    ASSERT_TRUE(reopened.PrintTo(third));
    EXPECT_EQ(FirstFrame(third.m_dc).width, 650);
    SetProfileFolder("");
    ResetProfileCache();
}

TEST_F(ProfilerTest, ProfileEvaluatorFromTheMenuDrivesTheView)
{
    SetProfileFolder(MakeTempDir("profile-evaluator"));
    ResetProfileCache();
    // Stands in for the 3-D view and records what the dialog asks of it: a copy of the settings
    // for each fit, and a count of the clears.
    struct Display : IWhiskerDisplay {
        void RebuildProfileList(const WhiskerSettings& settings) override { fits.push_back(settings); }
        void ClearProfileList() override { ++clears; }
        std::vector<WhiskerSettings> fits;
        int clears = 0;
    } display;
    // Set before the viewer is built, so the host can hand the display out when the dialog asks
    // for it. The display is declared first and so outlives the viewer.
    host.m_whiskers = &display;
    CFeatureProfiler viewer(host, host.Session(), document, window, status, run, plane, nullptr);
    ASSERT_TRUE(viewer.CreateWindowed(nullptr));
    CScriptedDriver script;
    script.OnDialog(CWhiskerPlot::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CWhiskerPlot::kPlus), "0.0020") << "the display precision";
        // Both buttons are pressed before the dialog is closed, so the calls counted below come
        // from the buttons and not from OK.
        d.Click(CWhiskerPlot::kPerformFit);
        d.Click(CWhiskerPlot::kClearAll);
        d.Click(IDOK);
    });
    viewer.OnMenuCommand(CFeatureProfiler::kProfileEvaluator);
    EXPECT_TRUE(script.Errors().empty());
    // Required before fits[0] is read, because an empty list would make that access invalid.
    ASSERT_EQ(display.fits.size(), 1u);
    EXPECT_DOUBLE_EQ(display.fits[0].plusTolerance, 0.002);
    EXPECT_EQ(display.clears, 1);
    SetProfileFolder("");
    ResetProfileCache();
}
