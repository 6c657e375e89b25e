// The Auto-Line, Auto-Thread and circle editor dialogs over a scripted machine host: the
// path they append, the feature they store, the refusals that keep them open, the teach.
#include "machine/paths/machine_paths.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_test_support.h"
#include "machine/paths/auto_ip_control.h"
#include "machine/paths/auto_line.h"
#include "machine/paths/auto_thread.h"
#include "machine/paths/circle_edit.h"
#include "machine/paths/home.h"
#include "machine/paths/man_step.h"
#include "machine/paths/point_viewers.h"
#include "model/option_bits.h"
#include "model/pmac_attrib.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/window_activation.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The radius of the ball tip; the fixture stores it as a diameter of 0.1.
constexpr double kPathTip = 0.05;

// Gives each test a scripted machine, ball tip 1 and fixed motion settings, so path coordinates
// can be worked out by hand. The tip database, settings and option flags are global, so a test
// that changes more than the fixture resets has to put it back. The document takes the host's
// store and the paths take the link and the document, so these members must stay in this order.
class MachinePathsTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    MachinePathsTest()
    {
        // The dialogs write their last values to the profile. A temporary folder keeps those
        // writes away from real settings and lets tests read them back.
        SetProfileFolder(testsupport::MakeTempDir("machine-paths"));
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kPathTip;
        // The database takes over the raw pointer; nothing in the tests deletes it.
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        g_globalData.Motion().SetStandOff(0.2);
        g_globalData.Motion().SetOverTravel(0.1);
        g_globalData.Display().SetPrecision(4);
    }
    ~MachinePathsTest() override
    {
        g_stylusDb.Reset();
        SetProfileFolder("");
    }

    // Lists the stored features in store order, so the newest is at the back. A missing program or
    // list gives an empty result, which lets a refusal test run before anything has been stored.
    std::vector<ent_tp*> Features() const
    {
        std::vector<ent_tp*> out;
        const MainObject* program = m_machineHost.m_store.Program();
        if (!program || !program->m_featureList)
            return out;
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;)
            if (auto* f = dynamic_cast<ent_tp*>(program->m_featureList->GetNext(pos)))
                out.push_back(f);
        return out;
    }
    // Leaves out entries that are not points, such as motion attributes, so an index here can
    // differ from the index in the path itself. A null path gives an empty list.
    static std::vector<const CPmacPt*> Points(const CPmacArray* path)
    {
        std::vector<const CPmacPt*> out;
        for (int i = 0; path && i < path->GetSize(); ++i)
            if (const auto* p = dynamic_cast<const CPmacPt*>(path->GetAt(i)))
                out.push_back(p);
        return out;
    }
    // Types a line from (1, 2, 3) to (5, 2, 3), along X in the XY plane. The direction is an index
    // into the list: 0 is +X, along the line itself, and 3 is -Y, square to it.
    void TypeLine(CDialogScript& d, int directionIndex, const char* hits, const char* standOff)
    {
        d.Select(CAutoLine::kDirection, directionIndex);
        d.Click(CAutoLine::kPlaneXY);
        d.Click(CAutoLine::kAxisX);
        const char* ends[6] = {"1", "2", "3", "5", "2", "3"};
        const UINT ids[6] = {CAutoLine::kEnd1X, CAutoLine::kEnd1Y, CAutoLine::kEnd1Z,
                             CAutoLine::kEnd2X, CAutoLine::kEnd2Y, CAutoLine::kEnd2Z};
        for (int i = 0; i < 6; ++i)
            d.Type(ids[i], ends[i]);
        d.Type(CAutoLine::kHits, hits);
        d.Type(CAutoLine::kStandOff, standOff);
    }

    CScriptedDriver m_script;
    testsupport::FakeProgramDocument m_document{m_machineHost.m_store};
    MachinePaths m_paths{m_link, m_document};
};

} // namespace

// Three hits between x = 1 and x = 5 fall at 1, 3 and 5. Each gives a stand-off, a probe point and
// another stand-off, which makes nine points; index 4 is the probe point of the middle hit.
TEST_F(MachinePathsTest, AutoLineStoresAMeasuredLineWithItsPath)
{
    m_script.OnDialog(CAutoLine::IDD, [&](CDialogScript& d) {
        TypeLine(d, 3 /* - Y */, "3", "0.1");
        EXPECT_NE(d.Text(CAutoLine::kDescription).find("[-Y]"), std::string::npos) << d.Text(CAutoLine::kDescription);
        d.Click(IDOK);
    });
    m_paths.OnAutoLine();
    EXPECT_TRUE(m_script.Errors().empty());
    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 1u);
    const ent_tp& line = *features[0];
    EXPECT_EQ(line.m_kind, Kind::Line);
    EXPECT_EQ(line.m_creationCode, 'M');
    EXPECT_EQ(line.m_hitCount, 3);
    EXPECT_DOUBLE_EQ(line.m_geometry.line.start[0], 1.0);
    EXPECT_DOUBLE_EQ(line.m_geometry.line.end[0], 5.0);
    const std::vector<const CPmacPt*> path = Points(line.m_motionPath);
    ASSERT_EQ(path.size(), 9u);
    // Probing -Y: stand-off points tip 0.05 + stand-off 0.1 on the +Y side.
    EXPECT_EQ(path[0]->GetType(), CPmacPt::typeStandOff);
    EXPECT_NEAR(path[0]->m_position[1], 2.15, 1e-12);
    EXPECT_EQ(path[4]->GetType(), CPmacPt::typeMeasured);
    EXPECT_NEAR(path[4]->m_position[0], 3.0, 1e-12);
    EXPECT_EQ(path[4]->GetProbeNumber(), 1);
    EXPECT_EQ(m_machineHost.m_store.FindTaughtPath(), nullptr) << "the path went to the line";
    EXPECT_EQ(m_link.Session().HitCount(), 0);
    // OK also stores the choices for the next opening: the direction as its list index, and the
    // number of hits.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoLine pdir", -1), 3);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoLine Nits", -1), 3);
}

// A refused OK must show its own message, keep the window open for correction and store nothing.
// The script then cancels, because an open modal dialog would never return to the test.
TEST_F(MachinePathsTest, AutoLineRefusalsKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        int direction;
        const char* hits;
        const char* standOff;
        unsigned message;
    };
    // Each case breaks one rule and keeps the other values valid, so the message shows which check
    // refused it. Index 0 probes +X along a line that itself runs in X, where there is no wall to
    // meet.
    const Case cases[] = {
        {"one hit", 3, "1", "0.1", 1502},
        {"stand-off below .005", 3, "2", "0.004", 581},
        {"probing along the line", 0 /* + X */, "2", "0.1", 335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CAutoLine::IDD, [&](CDialogScript& d) {
            TypeLine(d, c.direction, c.hits, c.standOff);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(m_script.LastMessage(), LoadString(c.message));
            d.Click(IDCANCEL);
        });
        m_script.AnswerMessageBox(IDOK);
        m_paths.OnAutoLine();
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_TRUE(Features().empty());
        // No taught path and an empty one both count as 0; only points left behind by the refused
        // OK would fail here.
        EXPECT_EQ(m_machineHost.m_store.FindTaughtPath() ? m_machineHost.m_store.FindTaughtPath()->GetSize() : 0, 0);
    }
}

// Every case fills the dialog with usable values and then spoils one field, so the message and the
// focus can come only from that field.
TEST_F(MachinePathsTest, APathDialogRefusesATextThatIsNoNumber)
{
    enum Dialog { kLine, kThread, kCircle };
    struct Case { const char* name; Dialog dialog; UINT field; const char* text; };
    // Lenient parsing would let several of these through: atof reads "5,5" as 5 and "0.1in" as
    // 0.1, and it takes "inf" as infinity. The machine would then be sent to a place nobody typed.
    const Case cases[] = {
        {"a line end with a decimal comma", kLine, CAutoLine::kEnd2X, "5,5"},
        {"a line stand-off with letters after it", kLine, CAutoLine::kStandOff, "0.1in"},
        {"a thread centre that is a word", kThread, CAutoThread::kCentreY, "ten"},
        {"a thread pitch with a decimal comma", kThread, CAutoThread::kPitch, "0,1"},
        {"a circle size that is infinite", kCircle, CCircleEdit::kSize, "inf"},
        {"a circle centre with a decimal comma", kCircle, CCircleEdit::kCentreX, "2,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UINT idd = c.dialog == kLine ? CAutoLine::IDD : c.dialog == kThread ? CAutoThread::IDD : CCircleEdit::IDD;
        m_script.OnDialog(idd, [&](CDialogScript& d) {
            switch (c.dialog) {
            case kLine: TypeLine(d, 3, "3", "0.1"); break;
            case kThread:
                for (UINT id : {CAutoThread::kCentreX, CAutoThread::kCentreY, CAutoThread::kCentreZ})
                    d.Type(id, "5");
                d.Type(CAutoThread::kSize, "1.0");
                d.Type(CAutoThread::kPitch, "0.1");
                break;
            case kCircle:
                d.Type(CCircleEdit::kSize, "0.5");
                d.Type(CCircleEdit::kHits, "4");
                break;
            }
            d.Type(c.field, c.text);
            // Counted just before OK, so the check shows that one press brings exactly one
            // message, whatever appeared while the fields were being filled.
            const size_t before = m_script.MessageBoxes().size();
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(m_script.MessageBoxes().size(), before + 1);
            EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
            // The focus has to land on the spoiled field, which tells the operator which of the
            // many numbers was refused.
            EXPECT_EQ(d.FocusId(), c.field);
            d.Click(IDCANCEL);
        });
        switch (c.dialog) {
        case kLine: m_paths.OnAutoLine(); break;
        case kThread: m_paths.OnAutoThread(); break;
        case kCircle: m_paths.OnAutoCircleEditor(); break;
        }
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        EXPECT_TRUE(Features().empty());
        EXPECT_EQ(m_machineHost.m_store.FindTaughtPath() ? m_machineHost.m_store.FindTaughtPath()->GetSize() : 0, 0);
    }
}

// The ball centres lie at y = 2.05. Probing goes towards -Y, so the tip radius comes off on that
// side: 2.05 - 0.05 = 2.00, the edge itself, is what the end fields show.
TEST_F(MachinePathsTest, AutoLineTeachTakesTheMeasuredEndPoints)
{
    m_script.OnDialog(CAutoLine::IDD, [&](CDialogScript& d) {
        d.Select(CAutoLine::kDirection, 3); // - Y
        d.Click(CAutoLine::kPlaneXY);
        d.Click(CAutoLine::kAxisX);
        d.Click(CAutoLine::kTeach);
        EXPECT_EQ(m_link.Session().Command(), static_cast<int>(cmd::kAutoLine));
        // Two ball centres a tip radius off the edge at y = 2.
        const double a[3] = {1.0, 2.0 + kPathTip, 3.0};
        const double b[3] = {5.0, 2.0 + kPathTip, 3.0};
        m_link.AddHit(1, '1', a, false);
        // Each end is a point of its own, so every hit is completed at once. The second completion
        // makes the line, clears the command and fills the fields while the dialog is still open.
        m_link.OnCompleteFeature();
        m_link.AddHit(1, '1', b, false);
        m_link.OnCompleteFeature();
        EXPECT_EQ(m_link.Session().Command(), 0);
        EXPECT_EQ(d.Text(CAutoLine::kEnd1X), "1.0000");
        EXPECT_EQ(d.Text(CAutoLine::kEnd1Y), "2.0000");
        EXPECT_EQ(d.Text(CAutoLine::kEnd2X), "5.0000");
        d.Click(IDCANCEL);
    });
    m_paths.OnAutoLine();
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    EXPECT_TRUE(Features().empty()) << "a teach stores no line";
    // Hits left behind would be counted into the next feature the operator measures.
    EXPECT_EQ(m_link.Session().HitCount(), 0);
}

// The size is a diameter, so 1.0 gives a radius of 0.5. The default two threads with a pitch of
// 0.1 bring the helix from z = 5 down to 4.8.
TEST_F(MachinePathsTest, AutoThreadStoresAThreadLocationWithAHelix)
{
    m_script.OnDialog(CAutoThread::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CAutoThread::kStart), "0.0");
        EXPECT_EQ(d.Text(CAutoThread::kStop), "360.0");
        // The store is empty, so the suggested number is the last one, 0, plus 1.
        EXPECT_EQ(d.Text(CAutoThread::kFeatureNumber), "1");
        EXPECT_FALSE(d.IsEnabled(CAutoThread::kOutside));
        d.Type(CAutoThread::kCentreX, "10");
        d.Type(CAutoThread::kCentreY, "10");
        d.Type(CAutoThread::kCentreZ, "5");
        d.Type(CAutoThread::kSize, "1.0");
        d.Type(CAutoThread::kPitch, "0.1");
        d.Click(IDOK);
    });
    m_paths.OnAutoThread();
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 1u);
    const ent_tp& thread = *features[0];
    EXPECT_EQ(thread.m_kind, Kind::ThreadLocation);
    EXPECT_DOUBLE_EQ(thread.m_geometry.circle.radius, 0.5);
    EXPECT_EQ(thread.m_hitCount, 9);
    const std::vector<const CPmacPt*> path = Points(thread.m_motionPath);
    ASSERT_EQ(path.size(), 20u);
    // Travel radius 0.5 - 0.05 - 0.2, probe points stand-off and overtravel beyond it.
    EXPECT_NEAR(path[0]->m_position[0], 10.25, 1e-12);
    EXPECT_NEAR(path[1]->m_position[0], 10.55, 1e-12);
    EXPECT_NEAR(path.back()->m_position[2], 4.8, 1e-12) << "two pitches down";
}

// Hits, pitch and threads share message 1396, while a missing size has its own, 2122. An empty
// pitch is expected to be refused by that same message, like a pitch of zero.
TEST_F(MachinePathsTest, AutoThreadRefusals)
{
    struct Case {
        const char* name;
        const char* hits;
        const char* threads;
        const char* pitch;
        const char* size;
        unsigned message;
    };
    const Case cases[] = {
        {"hits below the circle minimum", "3", "2", "0.1", "1", 1396},
        {"no pitch", "5", "2", "", "1", 1396},
        {"no threads", "5", "0", "0.1", "1", 1396},
        {"no size", "5", "2", "0.1", "0", 2122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CAutoThread::IDD, [&](CDialogScript& d) {
            d.Type(CAutoThread::kHits, c.hits);
            d.Type(CAutoThread::kThreads, c.threads);
            d.Type(CAutoThread::kPitch, c.pitch);
            d.Type(CAutoThread::kSize, c.size);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(m_script.LastMessage(), LoadString(c.message));
            d.Click(IDCANCEL);
        });
        m_script.AnswerMessageBox(IDOK);
        m_paths.OnAutoThread();
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_TRUE(Features().empty());
    }
}

// Three ball centres on a radius of 0.45 are enough to fix a circle. In a bore the tip radius is
// added, 0.45 + 0.05 = 0.5, and the dialog shows twice that as the size.
TEST_F(MachinePathsTest, AutoThreadTeachTakesTheMeasuredCircle)
{
    m_script.OnDialog(CAutoThread::IDD, [&](CDialogScript& d) {
        d.Click(CAutoThread::kTeach);
        EXPECT_EQ(m_link.Session().Command(), static_cast<int>(cmd::kAutoThread));
        // Ball centres inside a bore of radius 0.5 about (2, 3).
        const double angles[3] = {0.0, 90.0, 180.0};
        for (int i = 0; i < 3; ++i) {
            const double a = angles[i] * M_PI / 180.0;
            const double hit[3] = {2 + (0.5 - kPathTip) * std::cos(a), 3 + (0.5 - kPathTip) * std::sin(a), 2.0};
            m_link.AddHit(1, '5', hit, false);
            // Each hit is completed as its own point; the third makes the circle, which the
            // computation hands to the thread dialog because its command is active.
            m_link.OnCompleteFeature();
        }
        EXPECT_EQ(m_link.Session().Command(), 0);
        EXPECT_EQ(d.Text(CAutoThread::kCentreX), "2.0000");
        EXPECT_EQ(d.Text(CAutoThread::kCentreY), "3.0000");
        EXPECT_EQ(d.Text(CAutoThread::kCentreZ), "2.0000");
        EXPECT_EQ(d.Text(CAutoThread::kSize), "1.0000") << "a diameter";
        d.Click(IDCANCEL);
    });
    m_paths.OnAutoThread();
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    EXPECT_TRUE(Features().empty());
}

// Goes from typed values to the stored feature by way of the path shown in between. Create Path
// puts the points in the store as the taught path, and OK gives the feature a path with the same
// number of points, 15.
TEST_F(MachinePathsTest, CircleEditorStoresACircleWithTheShownPath)
{
    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CCircleEdit::kSizeLabel), "Radius");
        d.Type(CCircleEdit::kCentreX, "2");
        d.Type(CCircleEdit::kCentreY, "3");
        d.Type(CCircleEdit::kCentreZ, "1");
        d.Type(CCircleEdit::kSize, "0.5");
        d.Click(CCircleEdit::kOutside);
        // Pressed before the hits are typed, because it sets them to 16 and would overwrite the 4.
        d.Click(CCircleEdit::kDefaults);
        EXPECT_EQ(d.Text(CCircleEdit::kHits), "16");
        d.Type(CCircleEdit::kHits, "4");
        d.Click(CCircleEdit::kCreatePath);
        // Outside circle, 4 hits: 2 interim points between neighbouring stand-offs.
        ASSERT_NE(m_machineHost.m_store.FindTaughtPath(), nullptr);
        // A stand-off and a probe point to start with, then two interim points, a stand-off and a
        // probe point for each of three steps, and a last stand-off: 2 + 12 + 1 = 15.
        EXPECT_EQ(Points(m_machineHost.m_store.FindTaughtPath()).size(), 2u + 3u * 4u + 1u);
        // Switching to the diameter converts only what is shown. The stored radius further down is
        // still 0.5, not 1.0.
        d.Click(CCircleEdit::kDiameter);
        EXPECT_EQ(d.Text(CCircleEdit::kSize), "1.0000");
        EXPECT_EQ(d.Text(CCircleEdit::kSizeLabel), "Diameter");
        d.Click(IDOK);
    });
    m_paths.OnAutoCircleEditor();
    EXPECT_TRUE(m_script.Errors().empty());
    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->m_kind, Kind::Circle);
    EXPECT_DOUBLE_EQ(features[0]->m_geometry.circle.radius, 0.5);
    EXPECT_EQ(features[0]->m_hitCount, 4);
    EXPECT_EQ(Points(features[0]->m_motionPath).size(), 15u);
}

// From 0 to 360 clockwise the stop is pulled back by 360 to 0, which leaves no sweep to divide.
// The full turn has to be typed as 360 to 0 instead.
TEST_F(MachinePathsTest, CircleEditorRefusesAClockwiseFullTurn)
{
    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        d.Type(CCircleEdit::kSize, "0.5");
        d.Click(CCircleEdit::kCw);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(m_script.LastMessage(), LoadString(2123));
        d.Click(IDCANCEL);
    });
    m_script.AnswerMessageBox(IDOK); // the rebuild of the rotation click
    // The second answer is for the OK click, which checks the same angles again.
    m_script.AnswerMessageBox(IDOK);
    m_paths.OnAutoCircleEditor();
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_TRUE(Features().empty());
}

// Stores a circle first, then edits that same feature with a new stop and hit count. OK must
// replace the path and the sweep in place instead of adding a second circle.
TEST_F(MachinePathsTest, CircleEditorEditsTheFeaturesPathAndSweep)
{
    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        d.Type(CCircleEdit::kCentreX, "2");
        d.Type(CCircleEdit::kCentreY, "3");
        d.Type(CCircleEdit::kSize, "0.5");
        d.Type(CCircleEdit::kHits, "4");
        d.Click(IDOK);
    });
    m_paths.OnAutoCircleEditor();
    ASSERT_EQ(Features().size(), 1u);
    ent_tp* circle = Features()[0];

    CCircleEdit editor(m_link);
    ASSERT_TRUE(editor.LoadFromFeature(circle));
    // Loading gets the hit count and the angles back from the feature, so the editor starts from
    // what was measured and not from its defaults.
    EXPECT_EQ(editor.m_hits, 4);
    EXPECT_EQ(editor.m_startText, "0.0");
    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        d.Type(CCircleEdit::kStop, "180");
        d.Type(CCircleEdit::kHits, "5");
        d.Click(IDOK);
    });
    ASSERT_EQ(editor.DoModal(), IDOK);
    EXPECT_EQ(circle->m_hitCount, 5);
    // The dialog takes degrees and the feature keeps radians: a stop of 180 is stored as pi.
    EXPECT_NEAR(circle->m_geometry.circle.secondAngle, M_PI, 1e-12);
    EXPECT_EQ(circle->m_motionPath->CountMeasured(), 5);
    EXPECT_EQ(Features().size(), 1u) << "no new feature";
}

// Loading must find start, stop and direction again, and an unchanged OK must then give the same
// probe points in the same order. An editor that always loaded counter-clockwise, or sorted the
// angles, would turn the path round without anyone noticing.
TEST_F(MachinePathsTest, CircleEditorLoadsThePathAsItWasMeasured)
{
    struct Case {
        const char* name;
        const char* start;
        const char* stop;
        bool clockwise;
        const char* hits;
    };
    // With four hits, 360 to 90 clockwise is 270 / 3 = 90 degrees a step. Counter-clockwise from
    // 300 to 30 the stop counts as 390, so the points lie at 300, 330, 360 and 390, and the stop
    // must still come back as 30.
    const Case cases[] = {
        {"clockwise full turn in quarters", "360", "90", true, "4"},
        {"counter-clockwise full turn in quarters", "0", "270", false, "4"},
        {"counter-clockwise across 0 degrees", "300", "30", false, "4"},
        {"clockwise half turn", "180", "0", true, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
            d.Type(CCircleEdit::kCentreX, "2");
            d.Type(CCircleEdit::kCentreY, "3");
            d.Type(CCircleEdit::kSize, "0.5");
            d.Type(CCircleEdit::kHits, c.hits);
            d.Type(CCircleEdit::kStart, c.start);
            d.Type(CCircleEdit::kStop, c.stop);
            if (c.clockwise)
                d.Click(CCircleEdit::kCw);
            d.Click(IDOK);
        });
        m_paths.OnAutoCircleEditor();
        ASSERT_TRUE(m_script.Errors().empty());
        ASSERT_FALSE(Features().empty());
        // Features from earlier cases stay in the store, so the one just made is the last.
        ent_tp* circle = Features().back();
        ASSERT_NE(circle->m_motionPath, nullptr);
        std::vector<std::array<double, 3>> measured;
        // Measured points are numbered from 1 and are mixed with stand-off and interim points, so
        // each number is first turned into an index in the path.
        for (int k = 1; k <= circle->m_motionPath->CountMeasured(); ++k) {
            const CPmacPt* p = circle->m_motionPath->GetMeasuredAt(circle->m_motionPath->IndexOfMeasured(k));
            // Copied as plain numbers, because the OK below replaces the path and a pointer into
            // the old one could no longer be relied on.
            measured.push_back({p->m_position[0], p->m_position[1], p->m_position[2]});
        }

        CCircleEdit editor(m_link);
        ASSERT_TRUE(editor.LoadFromFeature(circle));
        EXPECT_EQ(editor.m_startText, Format("%.1lf", std::atof(c.start)));
        EXPECT_EQ(editor.m_stopText, Format("%.1lf", std::atof(c.stop)));
        // The rotation is stored as a choice index: 0 is clockwise, 1 counter-clockwise.
        EXPECT_EQ(editor.m_rotation, c.clockwise ? 0 : 1);
        // OK without a change gives the same path back.
        m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) { d.Click(IDOK); });
        ASSERT_EQ(editor.DoModal(), IDOK);
        ASSERT_EQ(circle->m_motionPath->CountMeasured(), static_cast<int>(measured.size()));
        for (int k = 1; k <= circle->m_motionPath->CountMeasured(); ++k) {
            SCOPED_TRACE(k);
            const CPmacPt* p = circle->m_motionPath->GetMeasuredAt(circle->m_motionPath->IndexOfMeasured(k));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(p->m_position[i], measured[static_cast<std::size_t>(k - 1)][i], 1e-9);
        }
    }
}

// One opening of the dialog adds five steps: a header, two manual steps and two footers. OK with a
// text adds the step and clears the field for the next one; OK with an empty field closes the
// dialog.
TEST_F(MachinePathsTest, ManualStepEntryAddsStepsUntilAnEmptyOk)
{
    std::vector<std::unique_ptr<ent_tp>> records;
    // The fake document asks for one record per step. They are owned here and kept in order, so
    // index 0 is the header and index 1 the first typed step when the print flags are checked.
    m_document.m_makeStep = [&](int, double, const std::string&) {
        records.push_back(std::make_unique<ent_tp>());
        return records.back().get();
    };
    m_script.OnDialog(CManStep::IDD, [&](CDialogScript& d) {
        d.Click(CManStep::kHeader);
        d.Type(CManStep::kDescription, "Check the thread with the gauge plus");
        EXPECT_EQ(d.Text(CManStep::kDescription).size(), 33u) << "the 34th character is refused";
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CManStep::kDescription), "");
        d.Type(CManStep::kDescription, "Burrs");
        d.Click(IDOK);
        d.Click(CManStep::kFooter);
        d.Click(CManStep::kFooter);
        d.Click(IDOK); // empty: closes
    });
    m_paths.OnManualStepEntry();
    EXPECT_TRUE(m_script.Errors().empty());
    // The empty OK adds nothing, so the count stays at five.
    ASSERT_EQ(m_document.m_steps.size(), 5u);
    EXPECT_EQ(m_document.m_steps[0].code, 219);
    EXPECT_EQ(m_document.m_steps[0].text, LoadString(1627));
    EXPECT_EQ(m_document.m_steps[1].code, 1625);
    EXPECT_EQ(m_document.m_steps[1].text, "Check the thread with the gauge p" + LoadString(1628));
    // A short text is filled with blanks to 33 characters, the longest the field accepts, so the
    // part added behind it starts in the same column in every step.
    EXPECT_EQ(m_document.m_steps[2].text, "Burrs                            " + LoadString(1628));
    EXPECT_EQ(m_document.m_steps[3].code, 218);
    EXPECT_EQ(m_document.m_steps[4].code, 218);
    EXPECT_EQ(m_window.m_shown.size(), 5u);
    EXPECT_TRUE(records[1]->m_printFlags.IsBitSet(12)) << "a manual step leaves room for the values";
    EXPECT_FALSE(records[0]->m_printFlags.IsBitSet(12));
    // Each added step also sets the session's command, and the last one was a footer.
    EXPECT_EQ(m_link.Session().Command(), 218);
}

// Walks the window through both ways of closing it: by the command with the option still on, which
// stops capture, and by the command after the option went off, which doesn't. Both options are
// global flags, so each part sets them before it acts.
TEST_F(MachinePathsTest, AutoIpGenerationWindowOpensSuspendedAndToggles)
{
    g_optionFlags.SetOption(optionbit::kIpGeneration, false);
    bool enabled = true;
    ASSERT_TRUE(m_paths.OnUpdateCommand(cmd::kAutoIpGeneration, enabled));
    EXPECT_FALSE(enabled);
    m_paths.OnAutoIpGeneration();
    EXPECT_EQ(m_paths.GetAutoIpControl(), nullptr);

    g_optionFlags.SetOption(optionbit::kIpGeneration, true);
    // Capture is switched on beforehand, so that the check after opening shows it being turned off
    // and not just left off.
    g_optionFlags.SetOption(optionbit::kIpCapture, true);
    m_paths.OnAutoIpGeneration();
    CAutoIpControl* window = m_paths.GetAutoIpControl();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpCapture)) << "opening never starts capturing";
    EXPECT_TRUE(IsWindowNoActivate(*window)) << "a click on it leaves the keys with the main window";
    // The window is modeless and returns at once, so the script works on it directly instead of
    // waiting for a modal dialog.
    CDialogScript d(*window);
    EXPECT_EQ(d.Text(CAutoIpControl::kStatus), LoadString(451));
    d.Click(CAutoIpControl::kCapture);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kIpCapture));
    EXPECT_EQ(d.Text(CAutoIpControl::kStatus), LoadString(450));
    d.Click(CAutoIpControl::kCapture);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpCapture)) << "twice: suspended again";
    d.Click(CAutoIpControl::kSuspend);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kIpCapture)) << "either button toggles";

    // Switched off in the options, the command closes the window and leaves capture alone.
    g_optionFlags.SetOption(optionbit::kIpGeneration, false);
    m_paths.OnAutoIpGeneration();
    EXPECT_EQ(m_paths.GetAutoIpControl(), nullptr);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kIpCapture));

    // Through the command with generation on: a second choice closes it and stops capture.
    g_optionFlags.SetOption(optionbit::kIpGeneration, true);
    m_paths.OnAutoIpGeneration();
    ASSERT_NE(m_paths.GetAutoIpControl(), nullptr);
    // Capture is started again, so the second choice of the command has something to stop.
    CDialogScript(*m_paths.GetAutoIpControl()).Click(CAutoIpControl::kCapture);
    m_paths.OnAutoIpGeneration();
    EXPECT_EQ(m_paths.GetAutoIpControl(), nullptr);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpCapture));
}

// Esc destroys the window but not the object that owned it. The command must see this as no window
// and open a new one, instead of spending one press on closing what has already gone.
TEST_F(MachinePathsTest, AutoIpWindowClosedWithEscapeOpensAgainAtTheNextCommand)
{
    g_optionFlags.SetOption(optionbit::kIpGeneration, true);
    m_paths.OnAutoIpGeneration();
    ASSERT_NE(m_paths.GetAutoIpControl(), nullptr);
    CDialogScript(*m_paths.GetAutoIpControl()).Click(CAutoIpControl::kCapture);
    ASSERT_TRUE(g_optionFlags.IsBitSet(optionbit::kIpCapture));
    CDialogScript(*m_paths.GetAutoIpControl()).PressKey(VK_ESCAPE);
    EXPECT_EQ(m_paths.GetAutoIpControl(), nullptr);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpCapture)) << "no capture without its window";
    m_paths.OnAutoIpGeneration();
    ASSERT_NE(m_paths.GetAutoIpControl(), nullptr) << "the next command opens it again";
    m_paths.OnAutoIpGeneration();
    EXPECT_EQ(m_paths.GetAutoIpControl(), nullptr);
}

// Each row gives the option before and after a change and the window before and after. The rows
// left on show that a window closed by the operator isn't forced open again and that an open one
// isn't closed.
TEST_F(MachinePathsTest, AutoIpWindowFollowsTheSystemOption)
{
    struct Case {
        const char* name;
        bool wasOn;
        bool nowOn;
        bool openBefore;
        bool openAfter;
    };
    const Case cases[] = {{"switched on: opens", false, true, false, true},
                          {"left on, closed by the operator: stays closed", true, true, false, false},
                          {"left on, open: stays open", true, true, true, true},
                          {"switched off: closes", true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kIpGeneration, true);
        // The command toggles, so one call brings the window to the wanted state from either side;
        // it is skipped when that state is already there.
        if (c.openBefore != (m_paths.GetAutoIpControl() != nullptr))
            m_paths.OnAutoIpGeneration();
        ASSERT_EQ(m_paths.GetAutoIpControl() != nullptr, c.openBefore);
        // Starts capture where a window is open, so closing it has something to stop.
        if (c.openBefore)
            CDialogScript(*m_paths.GetAutoIpControl()).Click(CAutoIpControl::kCapture);
        // The option gets its new value first, and the sync is then told only the old one; it
        // reads the new value itself.
        g_optionFlags.SetOption(optionbit::kIpGeneration, c.nowOn);
        m_paths.SyncAutoIpControl(c.wasOn);
        EXPECT_EQ(m_paths.GetAutoIpControl() != nullptr, c.openAfter);
        if (!c.openAfter) {
            EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpCapture));
        }
    }
    // Leaves the global option off and closes any window still open, so later tests do not start
    // with either.
    g_optionFlags.SetOption(optionbit::kIpGeneration, false);
    m_paths.SyncAutoIpControl(false);
}

TEST_F(MachinePathsTest, DataPointViewerListsEachFeaturesHits)
{
    // A measured line of two hits, then a program step (number 0) that is left out.
    m_script.OnDialog(CAutoLine::IDD, [&](CDialogScript& d) {
        TypeLine(d, 3, "2", "0.1");
        d.Click(IDOK);
    });
    m_paths.OnAutoLine();
    ASSERT_EQ(Features().size(), 1u);
    // Made without a feature number, so it stays 0, which is how the viewer tells a program step
    // from a measured feature.
    ent_tp* step = m_machineHost.m_store.CreateSpecialRecord(-1, "An unnumbered step", 0, 'C', g_formatFlags);
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->m_featureNumber, 0);
    m_machineHost.m_store.AddFeature(step);

    m_script.OnDialog(CHitPointViewer::IDD, [&](CDialogScript& d) {
        auto& viewer = dynamic_cast<CHitPointViewer&>(d.Window());
        const HTREEITEM root = viewer.m_tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        // The line is the only entry at the top, although two records are in the store.
        EXPECT_EQ(viewer.m_tree.GetNextSiblingItem(root), nullptr) << "the step is not listed";
        EXPECT_EQ(viewer.m_tree.GetItemText(root).substr(0, 7), "  1    ");
        const HTREEITEM hit = viewer.m_tree.GetChildItem(root);
        // The listed hit is the nominal point at the start of the line, not its stand-off at y =
        // 2.15.
        EXPECT_EQ(viewer.m_tree.GetItemText(hit), " 1.00000,  2.00000,  3.00000, <1>");
        EXPECT_NE(viewer.m_tree.GetNextSiblingItem(hit), nullptr);
        d.Click(CHitPointViewer::kPcs);
        d.Click(IDOK);
    });
    m_paths.OnDataPointViewer();
    EXPECT_TRUE(m_script.Errors().empty());
    // The choice made with the PCS button is stored when the dialog closes with OK.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Viewer", 0), 1);
}

// Builds a taught path by hand with one attribute record and one stand-off point, so both kinds of
// entry and their child lines can be checked against known values.
TEST_F(MachinePathsTest, MotionMapViewerShowsTheTaughtPath)
{
    CPmacArray* path = &m_machineHost.m_store.RestartTaughtPath();
    auto* attributes = new CPmacAttrib;
    attributes->m_overTravel = 0.1;
    attributes->m_traverseSpeed = 10;
    attributes->m_probeSpeed = 0.2;
    attributes->m_blend = 1;
    // The path takes over the raw pointers. The test frees neither entry and drops the whole path
    // at the end.
    path->Add(attributes);
    auto* point = new CPmacPt(CPmacPt::typeStandOff);
    point->m_position[0] = 1.5;
    point->m_position[1] = -2;
    point->m_position[2] = 3;
    point->m_probe = 1;
    path->Add(point);
    m_script.OnDialog(CMotionMapViewer::IDD, [&](CDialogScript& d) {
        auto& viewer = dynamic_cast<CMotionMapViewer&>(d.Window());
        const HTREEITEM first = viewer.m_tree.GetRootItem();
        EXPECT_EQ(viewer.m_tree.GetItemText(first), "Motion Attribute");
        const HTREEITEM values = viewer.m_tree.GetChildItem(first);
        EXPECT_EQ(viewer.m_tree.GetItemText(values), "OT:  0.10000, Speed:  10.00000, Probe Speed:  0.20000");
        EXPECT_EQ(viewer.m_tree.GetItemText(viewer.m_tree.GetNextSiblingItem(values)), "Blending = Started");
        const HTREEITEM second = viewer.m_tree.GetNextSiblingItem(first);
        EXPECT_EQ(viewer.m_tree.GetItemText(second), "SO :");
        EXPECT_EQ(viewer.m_tree.GetItemData(second), 1u);
        const HTREEITEM position = viewer.m_tree.GetChildItem(second);
        EXPECT_EQ(viewer.m_tree.GetItemText(position), " 1.50000, -2.00000,  3.00000") << "PCS 0 is the machine's";
        EXPECT_EQ(viewer.m_tree.GetItemText(viewer.m_tree.GetNextSiblingItem(position)), "Probe No :1, PCS No : 0");
        // The entries start folded, so the later check can show that Expand All opened them.
        EXPECT_EQ(viewer.m_tree.GetItemState(second, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
        d.Click(CMotionMapViewer::kExpandAll);
        // Fetched again after the click, so the check doesn't rest on a handle taken before it.
        const HTREEITEM again = viewer.m_tree.GetNextSiblingItem(viewer.m_tree.GetRootItem());
        EXPECT_NE(viewer.m_tree.GetItemState(again, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
        d.Click(CMotionMapViewer::kPcs);
        // The point carries PCS number 0, which stands for the machine's own coordinates, so
        // switching the view leaves its numbers as they were.
        EXPECT_EQ(viewer.m_tree.GetItemText(viewer.m_tree.GetChildItem(viewer.m_tree.GetNextSiblingItem(
                      viewer.m_tree.GetRootItem()))),
                  " 1.50000, -2.00000,  3.00000");
        d.Click(IDCANCEL);
    });
    m_paths.OnMotionMapViewer();
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "MMap Viewer", 0), 0) << "Cancel writes nothing";
    // Leaves no taught path behind in the store.
    m_machineHost.m_store.DiscardTaughtPath();
}

// Tries the three ways an edit can end: refused without opening, cancelled without a change, and
// accepted with a new path. Only the last returns true.
TEST_F(MachinePathsTest, CircleMeasurementEditFromTheResultsList)
{
    // A circle measured by hand has no path to edit: the status line says so.
    ent_tp byHand;
    // A local record that never enters the store, so the feature counts below see only the circle
    // made in the editor.
    byHand.m_kind = Kind::Circle;
    byHand.m_creationCode = 'M';
    EXPECT_FALSE(m_paths.EditCircleMeasurement(byHand));
    EXPECT_NE(m_status.m_text.find("no DCC path"), std::string::npos);

    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        d.Type(CCircleEdit::kCentreX, "2");
        d.Type(CCircleEdit::kCentreY, "3");
        d.Type(CCircleEdit::kSize, "0.5");
        d.Type(CCircleEdit::kHits, "4");
        d.Click(IDOK);
    });
    m_paths.OnAutoCircleEditor();
    ASSERT_EQ(Features().size(), 1u);
    ent_tp* circle = Features()[0];

    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CCircleEdit::kHits), "4");
        d.Type(CCircleEdit::kHits, "6");
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(m_paths.EditCircleMeasurement(*circle));
    // The 6 typed before Cancel must not reach the feature.
    EXPECT_EQ(circle->m_motionPath->CountMeasured(), 4);

    m_script.OnDialog(CCircleEdit::IDD, [&](CDialogScript& d) {
        d.Type(CCircleEdit::kStop, "90");
        d.Type(CCircleEdit::kHits, "3");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_paths.EditCircleMeasurement(*circle));
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(circle->m_motionPath->CountMeasured(), 3);
    // A stop of 90 degrees is kept in radians as pi / 2. With three hits the quarter turn is
    // probed at 0, 45 and 90.
    EXPECT_NEAR(circle->m_geometry.circle.secondAngle, M_PI / 2, 1e-12);
    EXPECT_EQ(Features().size(), 1u);
}


// The question is asked only when there is a controller and it is not homed. Each case plugs its
// own controller into the host, or none, and checks both the question and whether the Motor
// Controls opened.
TEST_F(MachinePathsTest, OfferHomingAsksOnlyWhileTheMachineIsNotHomed)
{
    struct Case {
        const char* name;
        bool controller;
        bool homed;
        int answer;          // 0: no question expected
        bool motorControls;  // the Motor Controls dialog opens
    };
    const Case cases[] = {
        {"not homed, OK opens the Motor Controls", true, false, IDOK, true},
        {"not homed, Cancel homes later", true, false, IDCANCEL, false},
        {"homed: nothing asked", true, true, 0, false},
        {"no controller: nothing asked", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CManualScheduler clock;
        SSimulatedMachineSettings settings;
        settings.startHomed = c.homed;
        CSimulatedMachine machine(clock, settings);
        CJostrel jostrel;
        jostrel.Attach(&machine);
        m_machineHost.m_jostrel = c.controller ? &jostrel : nullptr;
        // A driver for this case alone, so the counts of open answers and shown messages start
        // from zero each time.
        CScriptedDriver script;
        bool opened = false;
        // An answer is queued only where a question is expected, so the last check can require
        // that no message box was shown in the other cases.
        if (c.answer)
            script.AnswerMessageBox(c.answer);
        if (c.motorControls)
            script.OnDialog(CHome::IDD, [&](CDialogScript& d) {
                // Set from inside the dialog's script, which runs only if the dialog really
                // opened.
                opened = true;
                d.Click(IDOK);
            });
        m_paths.OfferHoming();
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(script.Errors().empty()) << (script.Errors().empty() ? "" : script.Errors()[0]);
        EXPECT_EQ(opened, c.motorControls);
        if (c.answer) {
            ASSERT_EQ(script.MessageBoxes().size(), 1u);
            EXPECT_EQ(script.MessageBoxes()[0].text, LoadString(74));
        } else {
            EXPECT_TRUE(script.MessageBoxes().empty());
        }
        // The host gives up the controller and the controller gives up the machine before these
        // locals are destroyed at the end of the turn, so the fixture never keeps a dead pointer.
        m_machineHost.m_jostrel = nullptr;
        jostrel.Attach(nullptr);
    }
}
