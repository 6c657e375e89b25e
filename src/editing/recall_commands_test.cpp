/*
 * Checks the recall commands on an in-memory feature store, with fakes for the services and a
 * scripted host in place of the operator. The fixture puts source features straight into the
 * program list, recalls them, and compares the new record, the feature count, the run's advances
 * and the questions asked. Some tests also drive the recall dialog by script and feed it with
 * PreviewRecall, while two check the preview and caption functions without the fixture. The
 * coordinate systems, the stylus database and the display precision are global, so a test sets up
 * those it depends on before it recalls.
 */
#include "editing/recall_commands.h"

#include "editing/feat_recall.h"
#include "editing/recall_host.h"
#include "editing/recall_preview.h"
#include "geometry/coordsys/pcs_frames.h"
#include "model/characteristic_index.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/reported_value.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/view_tp.h"
#include "model/record_list.h"
#include "model/settings_globals.h"
#include "model/services/measuring_context.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

// Plays the operator. A test sets the answers in the public members beforehand and reads back what
// was asked; with nothing set, the dialog and the plane pad behave as if cancelled.
class ScriptedRecallHost : public IRecallHost {
public:
    bool RunRecallDialog(int lastNumber, RecallChoice& choice, const RecalledFeatureMaker&) override
    {
        m_dialogLast = lastNumber;
        // No answer stands for Cancel, and the caller's choice is then left as it was.
        if (!m_dialogAnswer)
            return false;
        choice = *m_dialogAnswer;
        return true;
    }
    bool AskPlaneKey(bool planeKeys, char& key) override
    {
        // Recorded before the answer is looked up, so a cancelled question is counted too.
        m_planeAsks.push_back(planeKeys);
        if (m_keys.empty())
            return false;
        // Keys are used up from the front, one for each question, so a test that asks twice has to
        // queue two.
        key = m_keys.front();
        m_keys.pop_front();
        return true;
    }
    int AskPierceAxisOverIntercepts(const double intercepts[3], const double flags[3], bool plane, char) override
    {
        // The values are copied because the arrays belong to the caller, while the test looks at
        // them after the recall has returned.
        for (int i = 0; i < 3; ++i) {
            m_intercepts[i] = intercepts[i];
            m_flags[i] = flags[i];
        }
        // Stays 0 until the question is put, which lets a test prove that it was not asked.
        m_axisAsked = plane ? 'P' : 'L';
        return m_axis;
    }
    void BeginCommand(int command) override { m_command = command; }

    const RecallChoice* m_dialogAnswer = nullptr;
    int m_dialogLast = 0;
    std::deque<char> m_keys;
    std::vector<bool> m_planeAsks;
    int m_axis = '8';
    char m_axisAsked = 0;
    double m_intercepts[3] = {};
    double m_flags[3] = {};
    // Starts at -1 so that a command of 0, which a cancelled dialog sets, can be told from no call
    // at all.
    int m_command = -1;
};

// The distance by which a recalled 2-D point is expected to move from its probed position.
constexpr double kTipRadius = 0.1;

// Each test starts with an empty program, a reset coordinate system table and one active ball tip.
class RecallCommandsTest : public ::testing::Test {
public:
    RecallCommandsTest()
    {
        m_store.ReplaceProgram(new MainObject);
        // The table is global, so systems built by an earlier test would otherwise still be there.
        ResetPcsTable(Pcs(), false);
        // The tip has number 1 because AddPoint stores probe number 1, and the compensation needs
        // the radius of that tip.
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    }

    // Appends directly to the list, past the commands and their dialogs. Numbers follow the order
    // of the calls, so the first feature added is 1; a creation code already set is kept,
    // otherwise it becomes 'M'.
    ent_tp* Add(ent_tp* f)
    {
        f->m_featureNumber = m_store.TakeNextFeatureNumber();
        m_store.AssignFeatureId(*f);
        f->m_creationCode = f->m_creationCode ? f->m_creationCode : 'M';
        m_store.Program()->m_featureList->AddTail(f);
        return f;
    }
    // All three positions get the same uncompensated coordinates, so a shift seen in a recalled
    // point comes from the recall.
    ent_tp* AddPoint(char planeCode, double x, double y, double z)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Point;
        f->m_planeCode = planeCode;
        f->m_probeNumber = 1;
        const double p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            f->m_geometry.point.position2[i] = p[i];
            f->m_geometry.point.position[i] = p[i];
            f->m_location[i] = p[i];
        }
        return Add(f);
    }
    ent_tp* AddCircle(char planeCode, double x, double y, double z, double r)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Circle;
        f->m_planeCode = planeCode;
        const double c[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            f->m_geometry.circle.centre[i] = c[i];
            f->m_location[i] = c[i];
        }
        // The normal's Z is set to 1 whatever the plane code, so a test that passes another code
        // changes only the code.
        f->m_geometry.circle.normal[2] = 1.0;
        f->m_geometry.circle.radius = r;
        f->m_geometry.circle.sizeMode = '2';
        return Add(f);
    }
    // Radius 0.5 at (3, 4, 0) growing to 1.0 at (3, 4, 2): its apex lies at (3, 4, -2), and
    // its axis pierces the XY plane at (3, 4, 0).
    ent_tp* AddCone(int reportMode, double gauge)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Cone;
        f->m_planeCode = '2';
        ConeGeometry& cone = f->m_geometry.cone;
        const double p1[3] = {3.0, 4.0, 0.0};
        const double p2[3] = {3.0, 4.0, 2.0};
        for (int i = 0; i < 3; ++i) {
            cone.axisPoint1[i] = p1[i];
            cone.axisPoint2[i] = p2[i];
            f->m_location[i] = p1[i];
        }
        cone.radius1 = 0.5;
        cone.radius2 = 1.0;
        cone.sizeMode = '6';
        // The radius grows by 0.5 over a length of 2, a slope of 0.25, so the included angle is
        // twice atan(0.25), about 28.07 degrees. The apex lies 0.5 / 0.25 = 2 below the first axis
        // point.
        cone.includedAngle = 2.0 * std::atan(0.25) * 180.0 / M_PI;
        cone.formCode = reportMode;
        // Read according to the report mode: an offset along the axis in one mode, a radius in
        // another.
        cone.gaugeValue = gauge;
        return Add(f);
    }
    // With the defaults this is a plain request with no dialog choice, so the recall may put its
    // own questions to the scripted host.
    ent_tp* Recall(int number, int mode = 0, bool fromDialog = false, int choice = 0)
    {
        RecallRequest request;
        request.number = number;
        request.mode = mode;
        request.fromDialog = fromDialog;
        request.choice = choice;
        return m_recall.RecallFeature(request);
    }
    int Count() const { return m_store.Program()->m_featureList->GetCount(); }

    FeatureStore m_store;
    testsupport::FakeProgramDocument m_document{m_store};
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeRunProgress m_run;
    ScriptedRecallHost m_host;
    MeasuringContext m_measuring;
    // Declared last because it keeps references to the members above: they have to be constructed
    // before it and destroyed after it.
    RecallCommands m_recall{m_host, m_document, m_window, m_dialogs, m_status, m_run, m_measuring};
};

void ExpectNear3(const double* actual, double x, double y, double z)
{
    EXPECT_NEAR(actual[0], x, 1e-9);
    EXPECT_NEAR(actual[1], y, 1e-9);
    EXPECT_NEAR(actual[2], z, 1e-9);
}

} // namespace

// Follows one recall through its effects: the new record, the reference counted on the source, the
// display, the run and the tolerance sheet.
TEST_F(RecallCommandsTest, APointIsReportedFromItsCompensatedProbePoint)
{
    ent_tp* source = AddPoint('6', 1.0, 2.0, 3.0); // probed towards +X
    ent_tp* recalled = Recall(1);
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(recalled->m_kind, Kind::Point);
    EXPECT_EQ(recalled->m_creationCode, 'R');
    // The reference is the source's id and not its number, because a replay finds the source by
    // id.
    EXPECT_EQ(recalled->m_referenceNumber, static_cast<std::int32_t>(source->GetId()));
    EXPECT_EQ(recalled->m_planeCode, '6');
    EXPECT_EQ(recalled->m_constructionCode, -1);
    // The tip centre was at X = 1.0 and moved towards +X, so the contact lies one radius further
    // on, at 1.1; Y and Z stay.
    ExpectNear3(recalled->m_location, 1.0 + kTipRadius, 2.0, 3.0);
    EXPECT_EQ(source->m_referenceCount, 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(m_window.m_shown, std::vector<ent_tp*>{recalled});
    EXPECT_EQ(m_run.advances, 1);
    EXPECT_EQ(m_dialogs.m_toleranceSheets.size(), 1u);
}

// The construction code keeps the option that was applied: the dialog's choice for a 3-D point,
// 560 for the 3-D mode, and -1 where a 2-D point took no option.
TEST_F(RecallCommandsTest, PointOptions)
{
    struct Case {
        const char* name;
        char sourcePlane;
        int mode;
        bool fromDialog;
        int choice;
        char plane;
        int construction;
    };
    const Case cases[] = {
        {"3-D point, XY chosen", '5', 0, true, 0, 'A', 0},
        {"3-D point, YZ chosen", '5', 0, true, 1, 'B', 1},
        {"3-D point kept 3-D", '5', 0, true, 3, '5', 3},
        {"2-D point as a 3-D point", '6', 560, false, 0, '5', 560},
        {"2-D point ignores the dialog's choice", '6', 0, true, 0, '6', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddPoint(c.sourcePlane, 1.0, 2.0, 3.0);
        // Earlier cases leave their points and recalls in the program, so the source is addressed
        // by the number just given out.
        ent_tp* recalled = Recall(m_store.LastFeatureNumber(), c.mode, c.fromDialog, c.choice);
        ASSERT_NE(recalled, nullptr);
        EXPECT_EQ(recalled->m_planeCode, c.plane);
        EXPECT_EQ(recalled->m_constructionCode, c.construction);
    }
}

// The dialog's choice 0 makes an XY point from a 3-D one; the replay has to reach the same plane
// from the stored record alone.
TEST_F(RecallCommandsTest, ARunReplaysTheStoredOptionsWithoutAsking)
{
    AddPoint('5', 1.0, 2.0, 3.0);
    ent_tp* first = Recall(1, 0, true, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->m_planeCode, 'A');
    // Set after the recall, so the source does not have this label and the replay can only take it
    // from the stored step.
    first->m_label = "recalled";
    SetRunning(m_run.context, true);
    EXPECT_EQ(m_recall.ReplayStep(*first), StepReplay::kWaiting);
    SetRunning(m_run.context, false);
    // The source, the first recall and the replayed one.
    ASSERT_EQ(Count(), 3);
    const auto* again = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(again->m_creationCode, 'R');
    EXPECT_EQ(again->m_planeCode, 'A');
    EXPECT_EQ(again->m_label, "recalled");
    // The single sheet belongs to the first recall, made outside the run.
    EXPECT_EQ(m_dialogs.m_toleranceSheets.size(), 1u) << "no sheet in a run";
    EXPECT_TRUE(m_dialogs.m_questions.empty());
}

// Choices 0 and 3 to 7 on one circle. The tangent points lie one radius from the centre along an
// axis: T1 is at Y = 5.0 + 0.5 = 5.5, T4 at X = 4.0 - 0.5 = 3.5.
TEST_F(RecallCommandsTest, CircleChoices)
{
    struct Case {
        const char* name;
        int choice;
        std::int16_t kind;
        char plane;
        double x, y, z;
    };
    // A circle of radius 0.5 about (4, 5, 6) in the XY plane.
    const Case cases[] = {
        {"XY circle", 0, Kind::Circle, '2', 4.0, 5.0, 0.0},
        {"centre as a 3-D point", 3, Kind::Point, '5', 4.0, 5.0, 6.0},
        {"T1 is Y + R", 4, Kind::Point, 'A', 4.0, 5.5, 6.0},
        {"T2 is X + R", 5, Kind::Point, 'A', 4.5, 5.0, 6.0},
        {"T3 is Y - R", 6, Kind::Point, 'A', 4.0, 4.5, 6.0},
        {"T4 is X - R", 7, Kind::Point, 'A', 3.5, 5.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddCircle('2', 4.0, 5.0, 6.0, 0.5);
        ent_tp* recalled = Recall(m_store.LastFeatureNumber(), 0, true, c.choice);
        ASSERT_NE(recalled, nullptr);
        EXPECT_EQ(recalled->m_kind, c.kind);
        EXPECT_EQ(recalled->m_planeCode, c.plane);
        // The XY circle is reported in its plane, so Z goes from 6 to 0, while the centre and the
        // tangent points keep Z = 6.
        ExpectNear3(recalled->m_location, c.x, c.y, c.z);
        EXPECT_EQ(recalled->m_constructionChoice, c.choice);
    }
}

// Yes to the question makes the centre a 3-D point. No plane key is queued, so a plane question on
// the way would have cancelled the recall.
TEST_F(RecallCommandsTest, ACircleOfAnotherSystemAsksWhetherToRecallIt3d)
{
    // A system number other than the current one is what brings up the question.
    AddCircle('2', 4.0, 5.0, 6.0, 0.5)->m_pcsNumber = 9;
    m_dialogs.m_answers = {IDYES};
    ent_tp* recalled = Recall(1);
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(m_dialogs.m_questions, std::vector<unsigned>{1330});
    EXPECT_EQ(recalled->m_kind, Kind::Point);
    EXPECT_EQ(recalled->m_planeCode, '5');
}

// The key queue is empty, so the one plane question comes back as cancelled and the circle stays
// alone in the program.
TEST_F(RecallCommandsTest, ACancelledPlanePadMakesNothing)
{
    AddCircle('2', 4.0, 5.0, 6.0, 0.5);
    EXPECT_EQ(Recall(1), nullptr);
    EXPECT_EQ(m_host.m_planeAsks.size(), 1u);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_run.advances, 0) << "a cancel advances nothing";
}

TEST_F(RecallCommandsTest, ACylinderIsReportedWhereItsAxisPiercesTheNearestPlane)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Cylinder;
    const double p1[3] = {2.0, 3.0, 4.0};
    const double p2[3] = {2.1, 3.0, 9.0}; // nearly along Z
    for (int i = 0; i < 3; ++i) {
        f->m_geometry.cylinder.axisPoint1[i] = p1[i];
        f->m_geometry.cylinder.axisPoint2[i] = p2[i];
    }
    f->m_geometry.cylinder.radius = 1.0;
    Add(f);
    ent_tp* recalled = Recall(1);
    ASSERT_NE(recalled, nullptr);
    // The direction (0.1, 0, 5) is largest in Z, so XY is the plane chosen, and X at the pierce
    // point is 2.0 - 0.08 = 1.92.
    EXPECT_EQ(recalled->m_planeCode, '2');
    // The axis meets z = 0 at t = -4 / 5 along its direction (0.1, 0, 5) per 5 in z.
    ExpectNear3(recalled->m_location, 2.0 - 0.1 * 4.0 / 5.0, 3.0, 0.0);
}

// A plane at Z = 5 with its normal along Z meets neither the X nor the Y axis, so only Z is left
// to offer.
TEST_F(RecallCommandsTest, APlaneNearlyParallelToTwoAxesOffersOnlyTheThird)
{
    auto* f = new ent_tp;
    f->m_kind = Kind::Plane;
    f->m_geometry.plane.point[2] = 5.0;
    f->m_geometry.plane.normal[2] = 1.0;
    Add(f);
    m_host.m_axis = '8';
    ent_tp* recalled = Recall(1);
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(m_host.m_axisAsked, 'P');
    // A flag of 1 marks an axis that is not offered; Z keeps 0 and has the usable intercept.
    EXPECT_EQ(m_host.m_flags[0], 1.0);
    EXPECT_EQ(m_host.m_flags[1], 1.0);
    EXPECT_EQ(m_host.m_flags[2], 0.0);
    EXPECT_NEAR(m_host.m_intercepts[2], 5.0, 1e-5);
    EXPECT_EQ(recalled->m_axisCode, '8');
}

// Three requests that find nothing: feature 1 is deleted, feature 2 is a program step, and there
// is no feature 7.
TEST_F(RecallCommandsTest, NothingToRecallAdvancesAndMakesNothing)
{
    AddPoint('6', 1, 2, 3)->m_formatFlags.SetFormat(formatbit::kDeleted);
    auto* step = new ent_tp;
    step->m_kind = Kind::ProgramStep;
    Add(step);
    for (int number : {1, 2, 7}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Recall(number), nullptr);
    }
    EXPECT_EQ(Count(), 2);
    // Each of the three still advances the run once, unlike a cancelled plane pad, which advances
    // nothing.
    EXPECT_EQ(m_run.advances, 3);
}

// Runs the command from end to end, first with an answer from the dialog and then with a cancel.
TEST_F(RecallCommandsTest, TheCommandTakesTheDialogsFeatureAndChoice)
{
    AddCircle('2', 4.0, 5.0, 6.0, 0.5);
    AddCircle('2', 1.0, 1.0, 1.0, 0.5);
    // Feature 1 with choice 3, the centre as a 3-D point. Two circles exist, so the location shows
    // that the dialog's number was used and not the latest feature.
    const RecallChoice answer{1, 3};
    // The host keeps only the pointer, so the answer has to live until the command has run.
    m_host.m_dialogAnswer = &answer;
    EXPECT_TRUE(m_recall.OnCommand(cmd::kRecallFeature));
    EXPECT_EQ(m_host.m_dialogLast, 2);
    ASSERT_EQ(Count(), 3);
    const auto* recalled = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(recalled->m_kind, Kind::Point);
    ExpectNear3(recalled->m_location, 4.0, 5.0, 6.0);
    m_host.m_dialogAnswer = nullptr;
    // A cancelled command still counts as handled.
    EXPECT_TRUE(m_recall.OnCommand(cmd::kRecallFeature));
    EXPECT_EQ(Count(), 3) << "cancelled";
    EXPECT_EQ(m_status.m_text, "") << "the ready text: \"Recall Feature #\" went with the dialog";
    EXPECT_EQ(m_host.m_command, 0);
}

// With a feature named by the results list, both recall commands go straight to it. No dialog
// answer is set, so a dialog would have cancelled the recall.
TEST_F(RecallCommandsTest, TheResultsMenuRecallsItsFeatureWithoutTheDialog)
{
    AddPoint('6', 1.0, 2.0, 3.0);
    AddPoint('8', 4.0, 5.0, 6.0);
    bool enabled = true;
    EXPECT_TRUE(m_recall.OnUpdateCommand(cmd::kRecallAs3dPoint, enabled));
    EXPECT_FALSE(enabled) << "only the results menu names a feature to recall as a 3-D point";
    m_document.m_contextFeatureNumber = 1;
    EXPECT_TRUE(m_recall.OnUpdateCommand(cmd::kRecallAs3dPoint, enabled));
    EXPECT_TRUE(enabled);

    EXPECT_TRUE(m_recall.OnCommand(cmd::kRecallAs3dPoint));
    ASSERT_EQ(Count(), 3);
    const auto* as3d = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(as3d->m_planeCode, '5');
    EXPECT_EQ(as3d->m_constructionCode, 560);
    // The host notes the last number whenever the dialog is opened, so 0 proves that it was not.
    EXPECT_EQ(m_host.m_dialogLast, 0) << "no recall dialog";

    m_document.m_contextFeatureNumber = 2;
    EXPECT_TRUE(m_recall.OnCommand(cmd::kRecallFeature));
    ASSERT_EQ(Count(), 4);
    const auto* recalled = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(recalled->m_planeCode, '8');
    // This point was probed towards +Z, so the radius is added there: 6.0 + 0.1 = 6.1.
    ExpectNear3(recalled->m_location, 4.0, 5.0, 6.0 + kTipRadius);
    EXPECT_EQ(m_host.m_dialogLast, 0);
}

// Recalls the XY plane and then the origin of the system in entry 8, while system 0 is the current
// one.
TEST_F(RecallCommandsTest, BaseComponentsOfTheOnlySystem)
{
    Pcs().RestoreNumbers({.current = 0, .active = Pcs().Active(), .max = 9, .serial = 1});
    // Entry 8 carries serial 1, so the serial taken without asking leads to index 8, which the
    // plane's reference number confirms below.
    Pcs().Build(8).m_serial = 1;
    Pcs().Build(8).m_origin[0] = 10.0;
    // One key for each of the two calls: '2' for the XY plane and '9' for the origin.
    m_host.m_keys = {'2', '9'};
    m_recall.OnRecallPcsBaseComponents();
    m_recall.OnRecallPcsBaseComponents();
    EXPECT_TRUE(m_dialogs.m_valueAsks.empty()) << "one system: no number asked";
    ASSERT_EQ(Count(), 2);
    const auto* plane = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetHead());
    EXPECT_EQ(plane->m_kind, Kind::Plane);
    EXPECT_EQ(plane->m_planeCode, 'A');
    EXPECT_EQ(plane->m_constructionCode, 'R');
    EXPECT_EQ(plane->m_referenceNumber, 8);
    // With system 0 current the plane passes through zero along Z; the entry's X = 10 shows only
    // in the origin point.
    ExpectNear3(plane->m_geometry.plane.point, 0, 0, 0);
    ExpectNear3(plane->m_geometry.plane.normal, 0, 0, 1);
    const auto* origin = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(origin->m_kind, Kind::Point);
    EXPECT_EQ(origin->m_creationCode, 'P');
    EXPECT_EQ(origin->m_planeCode, '5');
    ExpectNear3(origin->m_location, 10.0, 0, 0);
    EXPECT_EQ(m_measuring.Plane(), '9') << "the key of the last recall is the working plane";
}

// Checks the preset option for a 3-D point and a ZX circle. The same circle is then linked and
// later deleted, so each step builds on the state left by the one before.
TEST(RecallPreviewTest, OptionsAndPresetsByKind)
{
    ent_tp point;
    point.m_kind = Kind::Point;
    point.m_planeCode = '5';
    RecallPreview p = MakeRecallPreview(point, nullptr, 4);
    EXPECT_TRUE(p.optionsShown);
    EXPECT_EQ(p.options[0], "XY");
    // A 3-D point presets the 3-D choice, while the ZX circle below presets choice 2.
    EXPECT_EQ(p.choice, 3);

    ent_tp circle;
    circle.m_kind = Kind::Circle;
    circle.m_planeCode = '4';
    circle.m_geometry.circle.radius = 1.0;
    p = MakeRecallPreview(circle, nullptr, 3);
    EXPECT_EQ(p.choice, 2);
    EXPECT_TRUE(p.tangentsShown);
    EXPECT_EQ(p.optionGroup, "Plane");
    EXPECT_EQ(p.tangents[0], "1.000, 0.000") << "ZX names Z first: T1 is Z + R";

    circle.m_linked = 1;
    p = MakeRecallPreview(circle, nullptr, 3);
    EXPECT_FALSE(p.optionEnabled[0]) << "a fixed feature keeps its options";

    // Deletion makes the feature not recallable at all, where the link only disabled its options.
    circle.m_formatFlags.SetFormat(formatbit::kDeleted);
    p = MakeRecallPreview(circle, nullptr, 3);
    EXPECT_FALSE(p.recallable);
    EXPECT_EQ(RecallChangesCaption(circle, 0), " N/A for Recall ");
}

// The preview has to match the recall's results for the same choices and leave no trace in the
// store, the global format flags or the question lists.
TEST_F(RecallCommandsTest, ThePreviewMakesWhatTheRecallWouldWithoutAskingOrStoring)
{
    struct Case {
        const char* name;
        int choice;
        std::int16_t kind;
        char plane;
        double x, y, z;
    };
    // A circle of radius 0.5 about (4, 5, 6) in the XY plane, measured in another system:
    // the recall would ask whether to make it 3-D, the preview asks nothing.
    const Case cases[] = {
        {"XY circle", 0, Kind::Circle, '2', 4.0, 5.0, 0.0},
        {"centre as a 3-D point", 3, Kind::Point, '5', 4.0, 5.0, 6.0},
        {"T1 is Y + R", 4, Kind::Point, 'A', 4.0, 5.5, 6.0},
        {"T4 is X - R", 7, Kind::Point, 'A', 3.5, 5.0, 6.0},
    };
    AddCircle('2', 4.0, 5.0, 6.0, 0.5)->m_pcsNumber = 9;
    // Taken before the loop and compared after each preview, so a number, an id or a format bit
    // used up by a preview shows in the case that caused it.
    const auto lastNumber = m_store.LastFeatureNumber();
    const auto featureCount = m_store.FeatureCount();
    const auto lastId = m_store.LastFeatureId();
    const auto format = g_formatFlags.GetWord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp* preview = m_recall.PreviewRecall(1, c.choice);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->m_kind, c.kind);
        EXPECT_EQ(preview->m_planeCode, c.plane);
        ExpectNear3(preview->m_location, c.x, c.y, c.z);
        // The record was never stored, so the test has to delete it itself.
        DeleteFeatureRecord(nullptr, &preview, nullptr);
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(m_store.LastFeatureNumber(), lastNumber);
        EXPECT_EQ(m_store.FeatureCount(), featureCount);
        EXPECT_EQ(m_store.LastFeatureId(), lastId);
        EXPECT_EQ(g_formatFlags.GetWord(), format);
    }
    EXPECT_TRUE(m_dialogs.m_questions.empty());
    EXPECT_TRUE(m_host.m_planeAsks.empty());
    EXPECT_EQ(m_recall.PreviewRecall(2, 0), nullptr) << "no such feature";
}

// Feature 1 is a live circle and feature 2 a deleted point; typing their numbers switches the
// dialog between shown changes and none.
TEST_F(RecallCommandsTest, TheDialogShowsTheRecallChangesAndItsHints)
{
    // The expected texts have three decimals, and the precision is global, so it is set here.
    g_globalData.Display().SetPrecision(3);
    AddCircle('2', 4.0, 5.0, 6.0, 0.5);
    AddPoint('5', 1.0, 2.0, 3.0)->m_formatFlags.SetFormat(formatbit::kDeleted);
    struct Row {
        std::string label;
        std::string value;
    };
    struct Case {
        const char* name;
        UINT click;
        std::string caption;
        std::vector<Row> rows;
    };
    // A click of 0 means no click, so the first case reads the preset. The rows follow the plane's
    // own axis order: the ZX circle lists Z before X.
    const Case cases[] = {
        {"the preset XY circle", 0, "XY Circle", {{"Diameter", "1.000"}, {"X", "4.000"}, {"Y", "5.000"}}},
        {"a ZX circle", CFeatRecall::kChoices[2], "ZX Circle", {{"Diameter", "1.000"}, {"Z", "6.000"}, {"X", "4.000"}}},
        {"the centre in 3-D", CFeatRecall::kChoices[3], "3D Point ", {{"X", "4.000"}, {"Y", "5.000"}, {"Z", "6.000"}}},
    };
    // The dialog has four rows for changes; one with an empty label is not in use and is left out
    // of the comparison.
    auto rowsOf = [](CDialogScript& d) {
        std::vector<Row> rows;
        for (int i = 0; i < 4; ++i)
            if (!d.Text(CFeatRecall::kChangeLabels[i]).empty())
                rows.push_back({d.Text(CFeatRecall::kChangeLabels[i]), d.Text(CFeatRecall::kChangeValues[i])});
        return rows;
    };
    CScriptedDriver script;
    // The script runs inside DoModal, so it may use the test's locals by reference.
    script.OnDialog(CFeatRecall::IDD, [&](CDialogScript& d) {
        d.Type(CFeatRecall::kNumber, "1");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.click)
                d.Click(c.click);
            EXPECT_EQ(d.Text(CFeatRecall::kChangesGroup), c.caption);
            const std::vector<Row> rows = rowsOf(d);
            // A failed ASSERT leaves only this lambda, which therefore has to return void.
            ASSERT_EQ(rows.size(), c.rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].label, c.rows[i].label) << i;
                // Looks for the number within the text, so whatever else the value shows does not
                // matter here.
                EXPECT_NE(rows[i].value.find(c.rows[i].value), std::string::npos) << i << ": " << rows[i].value;
            }
        }
        d.Type(CFeatRecall::kNumber, "2");
        EXPECT_EQ(d.Text(CFeatRecall::kChangesGroup), " N/A for Recall ");
        EXPECT_TRUE(rowsOf(d).empty()) << "a deleted feature shows no changes";

        // The hint follows the keyboard focus: the name field shows string 91, the number field
        // string 1087.
        d.Item(CFeatRecall::kName)->SetFocus();
        EXPECT_EQ(d.Text(CFeatRecall::kHint), LoadString(91));
        d.Item(CFeatRecall::kNumber)->SetFocus();
        EXPECT_EQ(d.Text(CFeatRecall::kHint), LoadString(1087));
        d.Click(IDCANCEL);
    });
    CFeatRecall dialog(m_store.Program());
    dialog.SetFeatureRange(1, 2, 0);
    // Has to be set before DoModal, because the script reads the changes while the dialog is open.
    dialog.SetRecalledFeatureMaker([this](int number, int choice) { return m_recall.PreviewRecall(number, choice); });
    dialog.DoModal();
    EXPECT_EQ(Count(), 2) << "nothing was recalled";
    // Problems the script driver collected are turned into test failures here, after the dialog
    // has closed.
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}

// Shows one cone in four report modes. The preview follows the mode, while the 3-D choice leads to
// the apex in each of them.
TEST_F(RecallCommandsTest, TheDialogShowsAConeInItsReportModeAsTheListDoes)
{
    g_globalData.Display().SetPrecision(4);
    struct Row {
        std::string label;
        std::string value;
    };
    struct Case {
        const char* name;
        int reportMode;
        double gauge;
        std::vector<Row> preview;
        std::vector<Row> apex; // the recall changes of the 3D choice
    };
    // The hand values of the cone of AddCone: diameter 1 where the axis meets z = 0, 1.25
    // half an inch up, diameter 1.75 at 1.5 up; the apex at (3, 4, -2).
    const std::vector<Row> apex = {{"X", "3.0000"}, {"Y", "4.0000"}, {"Z", "-2.0000"}};
    // The slope is 0.25, so at an offset of 0.5 the radius is 0.5 + 0.125 = 0.625, a diameter of
    // 1.25. A gauge radius of 0.875 is reached at (0.875 - 0.5) / 0.25 = 1.5, where the diameter
    // is 1.75.
    const Case cases[] = {
        {"reference circle", kConeFormReference, 0.0, {{"Diameter", "1.0000"}, {"X", "3.0000"}, {"Y", "4.0000"}}, apex},
        {"size at a gauge offset", kConeFormGaugeOffset, 0.5, {{"Diameter", "1.2500"}, {"@ Offset", "0.5000"}}, apex},
        {"depth at a gauge diameter", kConeFormGaugeRadius, 0.875,
         {{"Eff. Depth", "1.5000"}, {"@ Diameter", "1.7500"}}, apex},
        {"apex, not the pierce point", kConeFormApex, 0.0, apex, apex},
    };
    // Takes the control ids as arguments, so one helper reads both the preview rows and the recall
    // changes.
    auto rowsOf = [](CDialogScript& d, const UINT* labels, const UINT* values) {
        std::vector<Row> rows;
        for (int i = 0; i < 4; ++i)
            if (!d.Text(labels[i]).empty())
                rows.push_back({d.Text(labels[i]), d.Text(values[i])});
        return rows;
    };
    auto expectRows = [](const std::vector<Row>& rows, const std::vector<Row>& expected) {
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].label, expected[i].label) << i;
            EXPECT_EQ(rows[i].value, expected[i].value) << i;
        }
    };
    // All cones are added first, so that one range covers them; recalls made in the loop get later
    // numbers and do not disturb those kept here.
    std::vector<int> numbers;
    for (const Case& c : cases)
        numbers.push_back(AddCone(c.reportMode, c.gauge)->m_featureNumber);
    const int last = numbers.back();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.OnDialog(CFeatRecall::IDD, [&](CDialogScript& d) {
            d.Type(CFeatRecall::kNumber, std::to_string(numbers[k]));
            {
                SCOPED_TRACE("preview");
                expectRows(rowsOf(d, CFeatRecall::kPreviewLabels, CFeatRecall::kPreviewValues), c.preview);
            }
            // The 3-D choice of a cone means its apex, which the caption confirms.
            d.Click(CFeatRecall::kChoices[3]);
            EXPECT_EQ(d.Text(CFeatRecall::kChangesGroup), "Cone Apex");
            {
                SCOPED_TRACE("recall changes");
                expectRows(rowsOf(d, CFeatRecall::kChangeLabels, CFeatRecall::kChangeValues), c.apex);
            }
            d.Click(IDOK);
        });
        CFeatRecall dialog(m_store.Program());
        dialog.SetFeatureRange(1, last, 0);
        dialog.SetRecalledFeatureMaker([this](int number, int choice) { return m_recall.PreviewRecall(number, choice); });
        // The choice is read only after OK, so any other ending stops the test here.
        ASSERT_EQ(dialog.DoModal(), IDOK);
        for (const std::string& e : script.Errors())
            ADD_FAILURE() << e;
        // The made feature reports what the recall changes showed, as its list line does.
        const ent_tp* made = Recall(numbers[k], 0, true, dialog.GetChoice());
        ASSERT_NE(made, nullptr);
        // The made cone reports its apex whatever mode the source had, with Z two below the first
        // axis point.
        EXPECT_EQ(made->m_geometry.cone.formCode, kConeFormApex);
        EXPECT_NEAR(ReportedValue(*made, charindex::kZ, false, false), -2.0, 1e-9);
    }
}

// Goes through all eight choices in a dialog without a preview maker, then recalls one tangent
// point.
TEST_F(RecallCommandsTest, TheDialogsChoicesAreExclusiveAndATangentPointIsRecalled)
{
    AddCircle('2', 11.0, 11.0, 0.0, 0.25);
    for (int pick = 0; pick < 8; ++pick) {
        SCOPED_TRACE(pick);
        CScriptedDriver script;
        // Filled by the script and compared after the dialog has closed.
        std::vector<int> checked;
        script.OnDialog(CFeatRecall::IDD, [&](CDialogScript& d) {
            d.Type(CFeatRecall::kNumber, "1");
            // The neighbouring choice is clicked first, wrapping from 7 to 0, so there is a check
            // mark that the real pick has to clear.
            d.Click(CFeatRecall::kChoices[(pick + 1) % 8]); // another choice first
            d.Click(CFeatRecall::kChoices[pick]);
            for (int i = 0; i < 8; ++i)
                if (d.GetCheck(CFeatRecall::kChoices[i]) != 0)
                    checked.push_back(i);
            d.Click(IDOK);
        });
        CFeatRecall dialog(m_store.Program());
        dialog.SetFeatureRange(1, 1, 0);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        for (const std::string& e : script.Errors())
            ADD_FAILURE() << e;
        EXPECT_EQ(checked, std::vector<int>{pick}) << "one choice at a time";
        EXPECT_EQ(dialog.GetChoice(), pick);
    }
    // T2 of the XY circle of radius 0.25 at (11, 11) is a point a radius off the centre.
    ent_tp* recalled = Recall(1, 0, true, 5);
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(recalled->m_kind, Kind::Point);
}

// The captions are built from codes in the record alone, so bare records without a store are
// enough.
TEST(RecallChangesCaptionTest, LinesAndSpheresSayWhatTheRecallMakes)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        char axis;
        char size;
        const char* caption;
    };
    // The axis code gives the direction in brackets: '6' reads +X and '2' reads -Z, while the 3-D
    // line shows none. For spheres, size '6' reads OD and '4' reads IR.
    const Case cases[] = {
        {"XY line along +X", Kind::Line, '2', '6', 0, "2D XY Line [+X]"},
        {"YZ line approached from -Z", Kind::Line, 'B', '2', 0, "2D YZ Line [-Z]"},
        {"3-D line", Kind::Line, '5', '5', 0, "3D  Line "},
        {"outside diameter sphere", Kind::Sphere, '5', 0, '6', "OD Sphere"},
        {"inside radius sphere", Kind::Sphere, '5', 0, '4', "IR Sphere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp f;
        f.m_kind = c.kind;
        f.m_planeCode = c.plane;
        f.m_axisCode = c.axis;
        f.m_geometry.sphere.sizeMode = c.size;
        EXPECT_EQ(RecallChangesCaption(f, 0), c.caption);
    }
}

// Covers both ways a stored recall can fail to find its source, and both answers to the offer to
// skip.
TEST_F(RecallCommandsTest, ARunMeetingARecallOfAFeatureNotMeasuredOffersTheSkip)
{
    // The run's program so far: one point, and a deleted circle.
    AddPoint('5', 1.0, 2.0, 3.0);
    AddCircle('5', 0, 0, 0, 1)->m_formatFlags.SetFormat(formatbit::kDeleted);
    struct Case {
        const char* name;
        std::uint32_t sourceId; ///< 0: the deleted circle's
        bool skip;
        const char* says;
    };
    // Id 9999 is far above the ids given out in this test, so it stands for a source not yet
    // measured.
    const Case cases[] = {
        {"source later in the program, skipped", 9999, true, "Feature 7 recalls a feature that this run has not measured"},
        {"source later in the program, aborted", 9999, false, "has not measured"},
        {"source deleted", 0, true, "Feature 7 recalls feature 2, which is deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place and not replaced by another object, because the commands hold a
        // reference to this one.
        m_run = testsupport::FakeRunProgress{};
        m_run.running = true;
        m_run.skipAnswer = c.skip;
        // A local record is enough: the replay only reads the stored step, and it is never put
        // into the program.
        ent_tp stored;
        stored.m_kind = Kind::Circle;
        stored.m_creationCode = 'R';
        stored.m_featureNumber = 7;
        // The deleted circle stays at the tail because no case adds a feature.
        const std::uint32_t deletedId = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail())->GetId();
        stored.m_referenceNumber = static_cast<std::int32_t>(c.sourceId ? c.sourceId : deletedId);
        SetRunning(m_run.context, true);
        EXPECT_EQ(m_recall.ReplayStep(stored), StepReplay::kWaiting);
        SetRunning(m_run.context, false);
        ASSERT_EQ(m_run.skipOffers.size(), 1u);
        EXPECT_NE(m_run.skipOffers[0].find(c.says), std::string::npos) << m_run.skipOffers[0];
        // The fake keeps running after Yes and stops after No, so this follows the answer given.
        EXPECT_EQ(m_run.running, c.skip) << "No aborts the run";
        EXPECT_EQ(m_run.advances, 0) << "the run queued its next step already";
        EXPECT_EQ(Count(), 2) << "nothing recalled";
    }
}

// The answer goes to two places: the recalled plane and the line axis used for later features. A
// cancelled axis question still makes the plane, unlike a cancelled plane pad.
TEST_F(RecallCommandsTest, ThePierceAxisAnswerIsTheLineAxisOfTheRecalledPlaneAndOfWhatFollows)
{
    struct Case {
        const char* name;
        int answer;
        char axisCode;
        char lineAxis;
    };
    // Only a real key replaces the plane's own 'A'. Enter clears the line axis, and a cancel
    // leaves it at '6'.
    const Case cases[] = {
        {"Z chosen", '8', '8', '8'},
        {"Enter: no axis", 0, 'A', 0},
        {"cancelled: the line axis before stays", -1, 'A', '6'},
    };
    auto* f = new ent_tp;
    f->m_kind = Kind::Plane;
    f->m_axisCode = 'A';
    f->m_geometry.plane.point[2] = 5.0;
    f->m_geometry.plane.normal[2] = 1.0;
    Add(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the answer of the case before stays in the measuring
        // context.
        m_measuring.ChooseLineAxis('6');
        m_host.m_axis = c.answer;
        const ent_tp* recalled = Recall(1);
        ASSERT_NE(recalled, nullptr);
        EXPECT_EQ(recalled->m_axisCode, c.axisCode);
        EXPECT_EQ(recalled->m_directionCode, c.lineAxis);
        EXPECT_EQ(m_measuring.LineAxis(), c.lineAxis);
    }
}

// Choice 2 of the dialog means the Z axis for a plane, so the recall has to arrive at '8' without
// asking the host.
TEST_F(RecallCommandsTest, APlaneRecalledOnAChosenAxisIsReportedOnThatAxis)
{
    // Chosen in the recall dialog or replayed in a run, the axis went into the plane's axis
    // code only: its pierce point was reported on the line axis of whatever came before.
    auto* f = new ent_tp;
    f->m_kind = Kind::Plane;
    f->m_axisCode = 'A';
    f->m_geometry.plane.point[2] = 5.0;
    f->m_geometry.plane.normal[2] = 1.0;
    Add(f);
    // Starts on another axis, so '8' in the result cannot be left over from before.
    m_measuring.ChooseLineAxis('6');
    ent_tp* recalled = Recall(1, 0, true, 2);
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(recalled->m_axisCode, '8');
    EXPECT_EQ(recalled->m_directionCode, '8');
    EXPECT_EQ(m_host.m_axisAsked, 0) << "the dialog's choice is the answer";
    EXPECT_NEAR(recalled->GetCharacteristicValue(charindex::kZ, false, true), 5.0, 1e-6);

    // Moved away again, so that the replay can take '8' only from the stored recall.
    m_measuring.ChooseLineAxis('6');
    SetRunning(m_run.context, true);
    EXPECT_EQ(m_recall.ReplayStep(*recalled), StepReplay::kWaiting);
    SetRunning(m_run.context, false);
    const auto* again = static_cast<const ent_tp*>(m_store.Program()->m_featureList->GetTail());
    // If the replay had made nothing, the tail would be the stored recall itself and the checks
    // below would pass on it.
    ASSERT_NE(again, recalled);
    EXPECT_EQ(again->m_kind, Kind::Plane);
    EXPECT_EQ(again->m_directionCode, '8') << "the run reports it on the same axis";
}
