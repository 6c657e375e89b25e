/*
 * Plays scripted clicks and typing into the geometry dialog and the array builder, and checks the
 * controls as well as the features or parameters that come out. Each test registers a script for a
 * dialog id and then calls DoModal, during which the script and its EXPECT lines run. The fixture
 * resets the program globals around each test, and built features are read from the tail of the
 * host store's list.
 */
#include "geometry/nominal/create_geometry.h"

#include "geometry/construct/construction_test_host.h"
#include "geometry/nominal/geometry_array_builder.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

class CreateGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override
    {
        host.measured.ClearHits();
        // The streamed front() is evaluated only when the expectation fails, so it is not called
        // on an empty list.
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        ResetProgramGlobals();
    }
    // The program or its list may not exist before the first build; that counts as 0.
    int Count() const
    {
        return host.store.Program() && host.store.Program()->m_featureList ? host.store.Program()->m_featureList->GetCount()
                                                                           : 0;
    }
    // Needs at least one feature, so the tests assert Count() first.
    const ent_tp& Last() const { return *static_cast<const ent_tp*>(host.store.Program()->m_featureList->GetTail()); }

    CScriptedDriver script;
    ScriptedConstructionHost host;
};

TEST_F(CreateGeometryTest, TypedPointInTheZxPlane)
{
    script.OnDialog(CCreateGeometry::IDD, [](CDialogScript& d) {
        // A new dialog starts in 2D and outside machine coordinates, which is why the plane radios
        // are visible.
        EXPECT_TRUE(d.IsVisible(5027));
        EXPECT_FALSE(d.IsVisible(2044)) << "no Z for a 2-D point";
        d.Click(5027);
        EXPECT_EQ(d.Text(2039), "Z");
        d.Type(2040, "5");
        d.Type(2042, "7");
        d.Click(IDOK);
        EXPECT_FALSE(d.IsOpen());
    });
    CCreateGeometry dialog(host, host.document, host.window, host.dialogs, host.measured);
    dialog.SetKind(Kind::Point);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Last().m_planeCode, 'C');
    // In the ZX plane the first edit is Z and the second X, so the typed 5 and 7 end up as z = 5
    // and x = 7.
    EXPECT_DOUBLE_EQ(Last().m_location[0], 7.0);
    EXPECT_DOUBLE_EQ(Last().m_location[2], 5.0);
}

TEST_F(CreateGeometryTest, TooSmallARadiusKeepsTheDialogOpenWithMessage1387)
{
    script.OnDialog(CCreateGeometry::IDD, [](CDialogScript& d) {
        d.Type(2040, "1");
        d.Type(2042, "1");
        // A valid number, so it passes the text check and is turned down only by the build, with
        // message 1387.
        d.Type(2046, "0.01");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(2046, "0.5");
        d.Click(2001);  // Add: builds and stays open
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    CCreateGeometry dialog(host, host.document, host.window, host.dialogs, host.measured);
    dialog.SetKind(Kind::Circle);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Exactly one message: the refused OK gives it, the later Add with 0.5 none.
    EXPECT_EQ(host.dialogs.m_messages, std::vector<unsigned>{1387});
    ASSERT_EQ(Count(), 1) << "the Add before Cancel stays";
    EXPECT_DOUBLE_EQ(Last().m_geometry.circle.radius, 0.5);
}

TEST_F(CreateGeometryTest, ArrayBuilderRefusesPolarForASphere)
{
    script.OnDialog(CGeometryArrayBuilder::IDD, [](CDialogScript& d) {
        d.Click(5035);
        // Control ids are reused between dialogs: here 5021 is the Cartesian radio, 2043 to 2045
        // are the steps and 2046 is the count.
        EXPECT_EQ(d.GetCheck(5021), 1) << "back to Cartesian";
        EXPECT_TRUE(d.IsVisible(2045));
        d.Type(2043, "25.4");
        d.Type(2044, "0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "Z and the count are empty";
        d.Type(2045, "0");
        d.Type(2046, "3");
        d.Click(IDOK);
    });
    // The answer has to be in place before DoModal, because the click on polar opens a message
    // box.
    script.AnswerMessageBox(IDOK);
    g_formatFlags.SetFormat(formatbit::kMetric);  // metric display
    CGeometryArrayBuilder builder;
    builder.m_kind = Kind::Sphere;
    ASSERT_EQ(builder.DoModal(), IDOK);
    GeometryArrayParams params;
    ASSERT_TRUE(builder.GetArrayParameters(params));
    // The step comes back in inches although it was typed in millimetres: 25.4 / 25.4 = 1.
    EXPECT_DOUBLE_EQ(params.dx, 1.0) << "25.4 mm";
    EXPECT_DOUBLE_EQ(params.count, 3.0);
    EXPECT_EQ(params.polar, 0.0);
    ASSERT_FALSE(script.MessageBoxes().empty());
    EXPECT_EQ(script.MessageBoxes().front().text, "You can not apply polar mode to this feature.");
}

} // namespace

namespace {

// A coordinate or an array step typed as "1,5", "2x" or "abc" is no number: the number
// message, the dialog stays, nothing is built.
TEST_F(CreateGeometryTest, TypedTextThatIsNoNumberIsRefusedAndNothingIsBuilt)
{
    struct Case {
        const char* name;
        UINT edit;
        const char* text;
    };
    // The C library parses "inf" as a number without complaint, so this case needs more than a
    // check for leftover characters.
    const Case cases[] = {
        {"a decimal comma in X", 2040, "1,5"},
        {"letters after Y", 2042, "2x"},
        {"a word for the radius", 2046, "abc"},
        {"infinity for the radius", 2046, "inf"},
    };
    // The cases share one host and one script, so features and message boxes add up; each case
    // therefore compares with the counts taken before its own DoModal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.OnDialog(CCreateGeometry::IDD, [&](CDialogScript& d) {
            // Valid values go in first and one is then overwritten, so a refusal can come only
            // from the edit under test.
            d.Type(2040, "1");
            d.Type(2042, "1");
            d.Type(2046, "0.5");
            d.Type(c.edit, c.text);
            d.Click(2001); // Add
            EXPECT_TRUE(d.IsOpen());
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusId(), c.edit);
            // Restores the valid value of that edit, so each case ends with the same circle of
            // radius 0.5.
            d.Type(c.edit, c.edit == 2046 ? "0.5" : "1");
            d.Click(IDOK);
            EXPECT_FALSE(d.IsOpen());
        });
        CCreateGeometry dialog(host, host.document, host.window, host.dialogs, host.measured);
        dialog.SetKind(Kind::Circle);
        const int before = Count();
        const size_t shown = script.MessageBoxes().size();
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // One box for Add and one for OK.
        ASSERT_EQ(script.MessageBoxes().size(), shown + 2);
        for (size_t i = shown; i < shown + 2; ++i)
            EXPECT_EQ(script.MessageBoxes()[i].text, "Please enter a number.");
        // The text check returns before the build is tried, so message 1387 must not appear.
        EXPECT_TRUE(host.dialogs.m_messages.empty());
        ASSERT_EQ(Count(), before + 1) << "only the corrected circle";
        EXPECT_DOUBLE_EQ(Last().m_geometry.circle.radius, 0.5);
    }
}

TEST_F(CreateGeometryTest, ArrayBuilderRefusesAStepOrCountThatIsNoNumber)
{
    struct Case {
        const char* name;
        bool polar;
        UINT edit;
        const char* text;
    };
    const Case cases[] = {
        {"a decimal comma in the X step", false, 2043, "0,5"},
        {"letters after the Z step", false, 2045, "1mm"},
        {"a word for the angle step", true, 2043, "ten"},
        {"not a number for the angle step", true, 2043, "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.OnDialog(CGeometryArrayBuilder::IDD, [&](CDialogScript& d) {
            // Comes before the typing because the mode decides which step edits are visible.
            if (c.polar)
                d.Click(5035);
            for (const UINT id : {2043u, 2044u, 2045u})
                if (d.IsVisible(id))
                    d.Type(id, "2");
            d.Type(2046, "3");
            d.Type(c.edit, c.text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusId(), c.edit);
            d.Click(IDCANCEL);
        });
        CGeometryArrayBuilder builder;
        // A circle accepts polar mode, unlike the sphere in the test above.
        builder.m_kind = Kind::Circle;
        const size_t shown = script.MessageBoxes().size();
        EXPECT_EQ(builder.DoModal(), IDCANCEL);
        // OK is clicked once and Cancel checks nothing, so one box is added per case.
        ASSERT_EQ(script.MessageBoxes().size(), shown + 1);
        EXPECT_EQ(script.MessageBoxes().back().text, "Please enter a number.");
    }
}

} // namespace
