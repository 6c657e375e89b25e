/*
 * Drives the tolerance commands the way an operator would, with scripted dialogs and fake
 * services, and checks the feature, the format flags and the recorded steps afterwards. A test
 * first queues what the operator does in each dialog and how message boxes are answered, and then
 * issues the command that opens them. Expectations inside a script look at the open dialog, those
 * after the command at what was stored. The fixture resets the global precisions and default
 * limits, because the texts on the pages depend on them.
 */
#include "tolerance/tolerance_commands.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/tol_tp.h"
#include "model/tolerance_table.h"
#include "model/vec3.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/services/run_progress.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "tolerance/position_page.h"
#include "tolerance/tol_code.h"
#include "tolerance/tolerance_row_page.h"
#include "tolerance/tolerance_host.h"
#include "tolerance/tolerance_items.h"
#include "tolerance/tolerance_page_ids.h"

#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Plays the results list and the status strip, and owns the fake services handed to the commands.
// It counts refreshes and keeps the recorded step ids in order, so a test can tell a refused
// command from one that ran.
class ScriptedToleranceHost : public IToleranceHost {
public:
    ScriptedToleranceHost()
    {
        // Every step goes in; the test reads which.
        document.m_makeStep = [this](int stepId, double, const std::string&) {
            steps.push_back(stepId);
            // Must not be null: AddShownStep takes null as a failed step, and then shows nothing
            // and reports false. One entity serves for all steps, since the tests read the ids and
            // not the step.
            return &m_step;
        };
    }
    ent_tp* GetChosenFeature() override { return chosen; }
    void RefreshResults() override { ++refreshes; }
    void SetMenuCheck(unsigned id, bool checked) override { checks[id] = checked; }
    void RefreshStatus() override { ++statusRefreshes; }
    int statusRefreshes = 0;

    ent_tp* chosen = nullptr;
    std::vector<int> steps;
    int refreshes = 0;
    std::map<unsigned, bool> checks;
    testsupport::FakeProgramDocument document;
    testsupport::FakeMainWindowService window;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeRunProgress run;

private:
    ent_tp m_step;
};

// Finds the feature's tolerance item by its letter. Null means either that the feature has no list
// at all or that the list lacks the letter, so callers assert on it before reading a value.
const tol_tp* Item(const ent_tp& f, char letter)
{
    if (!f.m_tolList)
        return nullptr;
    for (POSITION pos = f.m_tolList->GetHeadPosition(); pos;) {
        // GetNext returns the current item and moves pos on, so the loop ends when pos becomes
        // null behind the last item.
        const auto* item = static_cast<const tol_tp*>(f.m_tolList->GetNext(pos));
        if (item->m_letter == letter)
            return item;
    }
    return nullptr;
}

// Holds a hole that is slightly off its nominal place, already chosen in the host. The member
// order matters: m_commands keeps references into m_host, so the host has to be constructed before
// it and destroyed after it.
class ToleranceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shown texts follow from these values: with four inch decimals the default minus
        // limit of the diameter reads -0.0020 on the bilateral page.
        g_inchPrecision[0] = 4;
        g_metricPrecision[0] = 3;
        g_anglePrecision[0] = 4;
        g_globalData.Display().SetPrecision(4);
        g_tolPlusDiameter[0] = 0.002;
        g_tolMinusDiameter[0] = -0.002;
        g_tolPlusX[0] = g_tolPlusY[0] = 0.001;
        g_tolMinusX[0] = g_tolMinusY[0] = -0.001;
        g_globalData.Display().SetTolerancing(true);
        // A hole of 0.500 at (1.003, 0.996) in the XY plane.
        m_circle.m_kind = Kind::Circle;
        m_circle.m_planeCode = '2';
        m_circle.m_featureNumber = 3;
        // Size mode '2' shows the size as a diameter, so the radius of 0.25 below is toleranced as
        // 0.500; mode '4' would show the radius.
        m_circle.m_geometry.circle.sizeMode = '2';
        m_circle.m_geometry.circle.radius = 0.25;
        m_circle.m_location[0] = 1.003;
        m_circle.m_location[1] = 0.996;
        // The format decides the page order. With bilateral set, the row page comes first and the
        // position page has index 1, which is why position tests call SelectPage(1).
        m_circle.m_formatFlags = Bitflags::Of({formatbit::kBilateral}); // the bilateral page first
        m_host.chosen = &m_circle;
    }

    CScriptedDriver m_script;
    ScriptedToleranceHost m_host;
    ToleranceCommands m_commands{m_host, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
    ent_tp m_circle;
};

TEST_F(ToleranceCommandsTest, NoSheetWhenTolerancingIsOffOrARunIsActive)
{
    // No dialog is scripted in this test, so a sheet that opened against the rules would show up
    // in the script's errors.
    g_globalData.Display().SetTolerancing(false);
    EXPECT_EQ(m_commands.EditFeatureTolerance(&m_circle), &m_circle);
    g_globalData.Display().SetTolerancing(true);
    SetRunning(m_host.run.context, true);
    EXPECT_EQ(m_commands.EditFeatureTolerance(&m_circle), &m_circle);
    EXPECT_EQ(m_commands.EditFeatureTolerance(nullptr), nullptr);
    SetRunning(m_host.run.context, false);
    // Tolerancing is on and no run is active by now, so the plane code alone must keep the sheet
    // away.
    m_circle.m_planeCode = '5'; // a circle in space gets no sheet
    EXPECT_EQ(m_commands.EditFeatureTolerance(&m_circle), &m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(m_circle.m_tolList, nullptr);
}

// The operator gives the hole its position at MMC: nominal (1, 1), size 0.500 +-0.002,
// 0.005 stated. Worked by hand: deviation 2 x sqrt(0.003^2 + 0.004^2) = 0.010; bonus
// 0.500 - 0.498 = 0.002; total 0.007, so the hole is out of position.
TEST_F(ToleranceCommandsTest, PositionAtMmcThroughTheSheet)
{
    m_script.OnDialog([&](CDialogScript& d) {
        d.SelectPage(1); // the position page; the bilateral page comes first
        d.Type(PositionPage::kRowNominal1, "1.0");
        d.Type(PositionPage::kRowNominal2, "1.0");
        d.Type(PositionPage::kSizeNominal, "0.5");
        d.Type(PositionPage::kSizePlus, "0.002");
        // The minus was never typed: entering the plus fills it with the negated value.
        EXPECT_EQ(d.Text(PositionPage::kSizeMinus), "-0.00200");
        d.Click(PositionPage::kMmcButton);
        d.Type(PositionPage::kFeatureTol, "0.005");
        // These texts are worked out while the sheet is open, before OK stores anything.
        EXPECT_EQ(d.Text(PositionPage::kDeviation), "0.01000");
        EXPECT_EQ(d.Text(PositionPage::kBonusText), "0.00200");
        EXPECT_EQ(d.Text(PositionPage::kTotalValue), "0.00700");
        EXPECT_EQ(d.Text(PositionPage::kConditionText), "MMC ");
        d.SaveImage(testsupport::OutputDir() + "/tolerance_position_page.png");
        d.Click(IDOK);
    });
    // Switched off after the script is queued but before the command, so the sheet can open only
    // if OnEditTolerance turns tolerancing on for the call.
    g_globalData.Display().SetTolerancing(false);
    ASSERT_TRUE(m_commands.OnCommand(cmd::kEditTolerance));
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    EXPECT_FALSE(g_globalData.Display().TolerancingOn()); // switched on for the call only
    EXPECT_EQ(m_host.refreshes, 1);

    struct Expect { char letter; double value; };
    // X and Y hold the typed nominals, R the size and F the stated 0.005. G is the total of 0.005
    // + 0.002 = 0.007 and A the deviation of 0.010.
    const Expect expected[] = {{'X', 1.0}, {'Y', 1.0}, {'R', 0.5}, {'F', 0.005}, {'G', 0.007}, {'A', 0.010}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.letter);
        const tol_tp* item = Item(m_circle, e.letter);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->m_value, e.value, 1e-12);
    }
    // From the nominal to the actual is (+0.003, -0.004): -53.13 degrees.
    ASSERT_NE(Item(m_circle, 'P'), nullptr);
    EXPECT_NEAR(Item(m_circle, 'P')->m_value, std::atan2(-0.004, 0.003) * 180.0 / 3.141592653589793, 1e-9);
    EXPECT_TRUE(m_circle.m_formatFlags.IsBitSet(formatbit::kMmc));
    // The formats exclude each other: choosing MMC on the page clears bilateral on the feature,
    // and the program's own flags take over MMC as well.
    EXPECT_FALSE(m_circle.m_formatFlags.IsBitSet(formatbit::kBilateral));
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kMmc));
    // The feature's own reading agrees with the page.
    EXPECT_NEAR(m_circle.GetTruePosition(), 0.010, 1e-12);
    // The reading includes the stated tolerance, hence 0.007 and not the bare bonus of 0.002.
    EXPECT_NEAR(m_circle.GetBonusTolerance(true, 0), 0.007, 1e-12);
}

// A polar nominal typed as the radius the page shows plus 0.01 and the angle it shows lies
// 0.01 out along the radius: a true position of 0.02, on the page and in the feature's own
// reading, in every plane and with a report offset.
TEST_F(ToleranceCommandsTest, PolarPositionAgreesWithTheFeatureInEveryPlane)
{
    struct Case {
        const char* name;
        char plane;
        Vec3 location;
        double offsetX;
    };
    // In each plane the two in-plane coordinates are 3 and 4, so without an offset the radius is
    // 5. The cases with an offset check that page and feature treat it alike.
    const Case cases[] = {
        {"XY", '2', {3.0, 4.0, 0.0}, 0.0},
        {"YZ", '6', {0.0, 3.0, 4.0}, 0.0},
        {"ZX", '4', {3.0, 0.0, 4.0}, 0.0},
        {"ZX with an X report offset", '4', {3.0, 0.0, 4.0}, 0.4},
        {"XY with an X report offset", '2', {3.0, 4.0, 0.0}, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp circle;
        circle.m_kind = Kind::Circle;
        circle.m_planeCode = c.plane;
        circle.m_featureNumber = 4;
        circle.m_geometry.circle.sizeMode = '2';
        circle.m_geometry.circle.radius = 0.25;
        c.location.ToArray(circle.m_location);
        circle.m_reportOffsets[0] = c.offsetX;
        circle.m_formatFlags = Bitflags::Of({formatbit::kPolar, formatbit::kMmc});
        m_host.chosen = &circle;
        std::string deviation;
        m_script.OnDialog([&](CDialogScript& d) {
            // Taken from the page instead of computed here, so the typed nominal rests on the same
            // radius the operator sees, report offset included.
            const double radius = TextToDouble(d.Text(PositionPage::kRowActual1));
            // A shown radius of 5 becomes 5.01000. At an unchanged angle the hole is then 0.01
            // from its nominal, and the deviation is twice that distance.
            d.Type(PositionPage::kRowNominal1, Format("%.5lf", radius + 0.01));
            d.Type(PositionPage::kRowNominal2, d.Text(PositionPage::kRowActual2));
            d.Type(PositionPage::kSizeNominal, "0.5");
            d.Type(PositionPage::kFeatureTol, "0.005");
            deviation = d.Text(PositionPage::kDeviation);
            d.Click(IDOK);
        });
        ASSERT_TRUE(m_commands.OnCommand(cmd::kEditTolerance));
        EXPECT_TRUE(m_script.Errors().empty());
        // The shown angle has 4 decimals: 5 in x 0.00005 degrees moves the nominal < 1e-5 in.
        EXPECT_NEAR(TextToDouble(deviation), 0.02, 1e-4);
        EXPECT_NEAR(circle.GetTruePosition(), 0.02, 1e-4);
        ASSERT_NE(Item(circle, 'A'), nullptr);
        // Much tighter than the checks against 0.02: the rounding of the typed texts moves the
        // stored item and the feature's reading alike, so the two must still agree.
        EXPECT_NEAR(Item(circle, 'A')->m_value, circle.GetTruePosition(), 1e-9);
    }
    // The circle of the last case is gone when the loop ends; the host must not keep pointing to
    // it.
    m_host.chosen = &m_circle;
}

TEST_F(ToleranceCommandsTest, EmptySizeNominalGivesNoBonusAndIncompleteData)
{
    // With MMC instead of bilateral the position page opens first, so the script needs no
    // SelectPage.
    m_circle.m_formatFlags = Bitflags::Of({formatbit::kMmc}); // position page first
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(PositionPage::kRowNominal1, "1.0");
        d.Type(PositionPage::kRowNominal2, "1.0");
        d.Type(PositionPage::kFeatureTol, "0.005");
        // Without a nominal size there is no departure from it to credit: the bonus stays 0 and
        // the total equals the stated 0.005.
        EXPECT_EQ(d.Text(PositionPage::kBonusText), "0.00000");
        EXPECT_EQ(d.Text(PositionPage::kTotalValue), "0.00500");
        EXPECT_NE(d.Text(tolpage::kHelpLine), "");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
    // The stated tolerance is stored on its own. The derived total, deviation and angle are left
    // out while the size is missing.
    EXPECT_NE(Item(m_circle, 'F'), nullptr);
    EXPECT_EQ(Item(m_circle, 'R'), nullptr);
    for (const char letter : {'G', 'A', 'P'}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(Item(m_circle, letter), nullptr);
    }
}

TEST_F(ToleranceCommandsTest, CancelAfterAPageSwitchKeepsWhatThatPageStored)
{
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(tolpage::Nominal(0), "0.5");
        d.Type(tolpage::Nominal(1), "1.0");
        d.SaveImage(testsupport::OutputDir() + "/tolerance_bilateral_3d_page.png");
        d.SelectPage(1); // leaving the bilateral page stores its rows
        d.Click(IDCANCEL);
    });
    // Answers the question that cancelling the sheet raises. It is queued before the command
    // because the sheet runs to its end inside EditFeatureTolerance.
    m_script.AnswerMessageBox(IDCANCEL); // "clear all changes?" - no
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u); // asked once for the sheet
    // Clearing is never the default: Esc and then Enter keep the tolerances.
    EXPECT_EQ(m_script.MessageBoxes()[0].type & MB_DEFMASK, MB_DEFBUTTON2);
    // The rows were stored on leaving the page, and the cancel answered with Cancel did not take
    // them back.
    ASSERT_NE(Item(m_circle, 'R'), nullptr);
    EXPECT_NEAR(Item(m_circle, 'R')->m_value, 0.5, 1e-12);
    ASSERT_NE(Item(m_circle, 'X'), nullptr);
    EXPECT_TRUE(m_circle.m_formatFlags.IsBitSet(formatbit::kBilateral));

    // The same cancel answered OK clears every tolerance of the feature.
    m_script.OnDialog([&](CDialogScript& d) { d.Click(IDCANCEL); });
    m_script.AnswerMessageBox(IDOK);
    m_commands.EditFeatureTolerance(&m_circle);
    // Clearing leaves no empty list behind: the pointer itself is null again, as for a feature
    // that was never toleranced.
    EXPECT_EQ(m_circle.m_tolList, nullptr);
}

TEST_F(ToleranceCommandsTest, ATypedValueThatIsNoNumberIsRefusedAndTheSheetStays)
{
    // The message names the row and the column of the refused text.
    struct Case { const char* name; UINT control; const char* text; const char* message; };
    const Case cases[] = {
        {"letters as nominal", tolpage::Nominal(0), "abc", "ID Nominal: \"abc\" is not a number.\nPlease enter a number."},
        {"a number with letters after it", tolpage::Nominal(0), "0.5x",
         "ID Nominal: \"0.5x\" is not a number.\nPlease enter a number."},
        {"letters as a limit", tolpage::Plus(1), "lots", "X (+) Plus: \"lots\" is not a number.\nPlease enter a number."},
        {"a decimal comma as a minus", tolpage::Minus(2), "-1,5",
         "Y (-) Minus: \"-1,5\" is not a number.\nPlease enter a number."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script keeps its message boxes across the cases, so each case counts from where it
        // started.
        const size_t before = m_script.MessageBoxes().size();
        bool stayed = false;
        m_script.OnDialog([&](CDialogScript& d) {
            // A good value in another row accompanies the bad one, except in the case that types
            // over it; the refusal has to hold back the whole page.
            d.Type(tolpage::Nominal(1), "1.0");
            d.Type(c.control, c.text);
            d.Click(IDOK);
            stayed = d.IsOpen();
            // Both fields are emptied so that the second OK closes the sheet without storing a
            // row, and the list can still be null at the end.
            d.Type(c.control, "");
            d.Type(tolpage::Nominal(1), "");
            d.Click(IDOK);
        });
        m_commands.EditFeatureTolerance(&m_circle);
        EXPECT_TRUE(stayed);
        ASSERT_EQ(m_script.MessageBoxes().size(), before + 1);
        EXPECT_EQ(m_script.LastMessage(), c.message);
        EXPECT_EQ(m_circle.m_tolList, nullptr) << "nothing stored from the refused text";
    }
}

TEST_F(ToleranceCommandsTest, APlusTypedWithADecimalCommaMirrorsNoPartOfItIntoTheMinus)
{
    // "1,5" typed key by key read "1" and set the minus to -1.0000 before OK refused the plus.
    std::string minusBefore, minusAfter;
    bool stayed = false;
    m_script.OnDialog([&](CDialogScript& d) {
        // The untouched default of the diameter row, which the refused plus must leave in place.
        minusBefore = d.Text(tolpage::Minus(0));
        d.Type(tolpage::Plus(0), "1,5");
        minusAfter = d.Text(tolpage::Minus(0));
        d.Click(IDOK);
        stayed = d.IsOpen();
        d.Type(tolpage::Plus(0), "1.5");
        // Mirroring is held back for the bad text alone and resumes with the next readable one:
        // 1.5 gives -1.5000 at four decimals.
        EXPECT_EQ(d.Text(tolpage::Minus(0)), "-1.5000") << "a number is still mirrored";
        d.Type(tolpage::Plus(0), "");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_EQ(minusBefore, "-0.0020");
    EXPECT_EQ(minusAfter, minusBefore) << "the minus shows what it held before the plus was typed";
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_EQ(m_script.MessageBoxes().front().text, "ID (+) Plus: \"1,5\" is not a number.\nPlease enter a number.");
}

TEST_F(ToleranceCommandsTest, TheCancelQuestionSaysWhatEachAnswerDoes)
{
    m_script.OnDialog([&](CDialogScript& d) { d.Click(IDCANCEL); });
    m_script.AnswerMessageBox(IDCANCEL);
    m_commands.EditFeatureTolerance(&m_circle);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const std::string text = m_script.MessageBoxes()[0].text;
    const std::size_t ok = text.find("< OK >"), cancel = text.find("< Cancel >");
    ASSERT_NE(ok, std::string::npos);
    ASSERT_NE(cancel, std::string::npos);
    // Each answer has its own line, and the two lines say different things: one removes, one keeps.
    const std::string okLine = text.substr(ok, text.find('\n', ok) - ok);
    const std::string cancelLine = text.substr(cancel);
    EXPECT_EQ(okLine.find("< Cancel >"), std::string::npos);
    EXPECT_NE(okLine.find("remove"), std::string::npos);
    EXPECT_EQ(okLine.find("keep"), std::string::npos);
    EXPECT_NE(cancelLine.find("keep"), std::string::npos);
    EXPECT_EQ(cancelLine.find("remove"), std::string::npos);
}

TEST_F(ToleranceCommandsTest, APositionTypedWithACommaOrLettersIsRefusedAndThePageStays)
{
    struct Case { const char* name; UINT control; const char* text; };
    // The last case is a text that number parsers commonly accept; a coordinate still has to be
    // finite.
    const Case cases[] = {{"a decimal comma as the stated tolerance", PositionPage::kFeatureTol, "0,005"},
                          {"letters after the size nominal", PositionPage::kSizeNominal, "0.5x"},
                          {"a decimal comma as a size limit", PositionPage::kSizePlus, "0,002"},
                          {"a word as a nominal", PositionPage::kRowNominal1, "one"},
                          {"not a finite number", PositionPage::kRowNominal2, "inf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_script.MessageBoxes().size();
        bool stayed = false;
        m_script.OnDialog([&](CDialogScript& d) {
            d.SelectPage(1);
            d.Type(c.control, c.text);
            d.Click(IDOK);
            stayed = d.IsOpen();
            // Emptying the field lets the second OK close the sheet, and shows that the refusal
            // came from this text alone.
            d.Type(c.control, "");
            d.Click(IDOK);
        });
        m_commands.EditFeatureTolerance(&m_circle);
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        EXPECT_TRUE(stayed);
        ASSERT_EQ(m_script.MessageBoxes().size(), before + 1);
        EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
        // Covers the inputs and the derived total, so a refusal cannot leave part of the position
        // behind.
        for (char letter : {'F', 'R', 'X', 'Y', 'G'})
            EXPECT_EQ(Item(m_circle, letter), nullptr) << letter << ": nothing stored from the refused text";
    }
}

TEST_F(ToleranceCommandsTest, DegMinSecAngleIsUnchangedByOk)
{
    // A plane pierced in Z whose XY angle is toleranced at 0 deg 30 min, shown as D.MMSS
    // by the feature's own mode while the program shows decimals.
    ent_tp plane;
    plane.m_kind = Kind::Plane;
    plane.m_directionCode = '8';
    // The feature and the program are set to different angle formats on purpose: a page that used
    // the program's format would show 0.5 in decimals.
    plane.m_formatFlags.SetFormat(formatbit::kDms);
    g_formatFlags.SetFormat(formatbit::kDms, false);
    ASSERT_TRUE(SetTolerance(&plane, 'I', 0.5, 0.25, -0.25, 1));
    m_script.OnDialog([&](CDialogScript& d) {
        // Half a degree is 30 minutes, and D.MMSS writes the minutes straight after the point.
        EXPECT_EQ(d.Text(tolpage::Nominal(1)), "0.30000");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&plane);
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_NE(Item(plane, 'I'), nullptr);
    // Exact equality is intended: OK on an untouched text must not alter the stored angle even by
    // a rounding error.
    EXPECT_EQ(Item(plane, 'I')->m_value, 0.5);
    EXPECT_EQ(Item(plane, 'I')->m_plus, 0.25);

    // A changed text is read in the mode that wrote it: 1.30000 is 1.5 degrees.
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(tolpage::Nominal(1), "1.30000");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&plane);
    // 1 degree and 30 minutes are 1 + 30/60 = 1.5; read as plain decimals the text would have
    // given 1.3.
    EXPECT_NEAR(Item(plane, 'I')->m_value, 1.5, 1e-9);
}

TEST_F(ToleranceCommandsTest, RefusedUnderTheEditLockAndDuringARun)
{
    struct Case { const char* name; bool lock; int run; };
    const Case cases[] = {{"edit lock", true, 0}, {"run", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kEditLock, c.lock);
        SetRunning(m_host.run.context, c.run != 0);
        for (const unsigned id : {cmd::kTolerance, cmd::kChooseToleranceFormat, cmd::kToleranceBilateral,
                                  cmd::kToleranceRfs, cmd::kToleranceMmc, cmd::kToleranceLmc,
                                  cmd::kOutOfTolNotification, cmd::kEditTolerance,
                                  cmd::kConfigureFeatureAveraging}) {
            // Starts as true, so the false checked below must have been written by
            // OnUpdateCommand.
            bool enabled = true;
            ASSERT_TRUE(m_commands.OnUpdateCommand(id, enabled));
            EXPECT_FALSE(enabled) << id;
            // The command is issued although it is disabled, as a shortcut might do. It counts as
            // handled, yet must open no dialog and record no step.
            EXPECT_TRUE(m_commands.OnCommand(id)); // the handler refuses as well
        }
        EXPECT_TRUE(m_host.steps.empty());
        EXPECT_EQ(m_circle.m_tolList, nullptr);
        EXPECT_TRUE(m_script.Errors().empty());
    }
    // The option flags are global and outlive the fixture, so the lock has to be lifted for the
    // tests that follow.
    g_optionFlags.SetOption(optionbit::kEditLock, false);
    SetRunning(m_host.run.context, false);
    bool enabled = false;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kEditTolerance, enabled));
    EXPECT_TRUE(enabled);
    // An id from another area is not claimed, whatever the state of the edit lock.
    EXPECT_FALSE(m_commands.OnUpdateCommand(cmd::kFileOpen, enabled));
}

TEST_F(ToleranceCommandsTest, SwitchAndFormatCommandsRecordSteps)
{
    g_globalData.Display().SetTolerancing(false);
    m_commands.OnCommand(cmd::kTolerance);
    m_commands.OnCommand(cmd::kTolerance);
    m_commands.OnCommand(cmd::kToleranceMmc);
    // Starting from off, the same command records 1194 for on and then 1193 for off; 1231 is the
    // MMC step.
    EXPECT_EQ(m_host.steps, (std::vector<int>{1194, 1193, 1231}));
    EXPECT_EQ(m_host.statusRefreshes, 3) << "the status strip names the state and the format";
    // The mask isolates the format bits, so equality shows that MMC is set and that no other
    // format remains beside it.
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats, Bitflags::kMmc);
    bool enabled = false;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kToleranceMmc, enabled));
    EXPECT_TRUE(m_host.checks[cmd::kToleranceMmc]);
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kToleranceBilateral, enabled));
    EXPECT_FALSE(m_host.checks[cmd::kToleranceBilateral]);

    // The format dialog: a click on a radio button is the choice.
    m_script.OnDialog(158, [](CDialogScript& d) {
        // The dialog opens on the format in force, which the MMC command above has set. The script
        // clicks no OK, because the radio button already closes the dialog.
        EXPECT_EQ(d.GetCheck(2202), BST_CHECKED);
        d.Click(2204);
    });
    m_commands.OnCommand(cmd::kChooseToleranceFormat);
    EXPECT_EQ(m_host.steps.back(), 1230);
    // Set by the dialog route, which makes the chosen format the measured command as well.
    EXPECT_EQ(m_host.measured.command, 1230);
    EXPECT_EQ(m_host.statusRefreshes, 4);
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats, 1u << formatbit::kRfs);

    // Notifications in the order flash, port; none checked adds nothing.
    m_script.OnDialog(380, [](CDialogScript& d) {
        d.Click(5049);
        d.Click(5048);
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kOutOfTolNotification);
    // The order of 1425 and 1426 comes from the fixed sequence in the handler, not from the order
    // of the clicks.
    EXPECT_EQ(m_host.steps, (std::vector<int>{1194, 1193, 1231, 1230, 1425, 1426}));
    // Two steps were added, but the results refresh once for the dialog.
    EXPECT_EQ(m_host.refreshes, 1);
    m_script.OnDialog(380, [](CDialogScript& d) { d.Click(IDOK); });
    m_commands.OnCommand(cmd::kOutOfTolNotification);
    EXPECT_EQ(m_host.steps.size(), 6u);
    // OK with nothing checked adds no step, and without a new step the results are not refreshed
    // again.
    EXPECT_EQ(m_host.refreshes, 1);
    EXPECT_TRUE(m_script.Errors().empty());
}

} // namespace

// The "<<" of the X row: codes 70/80/90 of a 0.010 tolerance; zone B's minus emptied
// removes zone B only; the Y row keeps levels of its own.
TEST_F(ToleranceCommandsTest, ProcessControlLevelsBehindARowButton)
{
    // An empty profile folder keeps stored codes of other tests out, so the defaults button works
    // with 70, 80 and 90.
    SetProfileFolder(testsupport::MakeTempDir("tolcode"));
    m_script.OnDialog([&](CDialogScript& d) {
        // The plus also fills the minus of the row with -0.010, from which the zones dialog
        // derives its negative limits.
        d.Type(tolpage::Plus(1), "0.010");
        d.Click(tolpage::Zones(1));
        EXPECT_FALSE(d.IsVisible(tolpage::Zones(3))) << "no fourth row";
        d.Click(tolpage::Zones(2));
        d.Click(IDOK);
    });
    m_script.OnDialog(CTolCode::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CTolCode::kRowLabel), "X");
        EXPECT_TRUE(d.IsEnabled(CTolCode::kMinusA));
        d.Click(CTolCode::kDefaults);
        // 70 percent of 0.010 is 0.007, 80 percent of -0.010 is -0.008 and 90 percent of 0.010 is
        // 0.009.
        EXPECT_EQ(d.Text(CTolCode::kPlusA), "0.00700");
        EXPECT_EQ(d.Text(CTolCode::kMinusB), "-0.00800");
        EXPECT_EQ(d.Text(CTolCode::kPlusC), "0.00900");
        // Zone B keeps its plus text; one empty text is enough for OK to remove the whole zone.
        d.Type(CTolCode::kMinusB, "");
        d.Click(IDOK);
    });
    m_script.OnDialog(CTolCode::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CTolCode::kRowLabel), "Y");
        EXPECT_EQ(d.Text(CTolCode::kPlusA), "") << "the X row's levels are not the Y row's";
        // One click turns the three-level switch over, and the fields of zone C are locked at
        // once. Zone A stays open for typing, with its minus mirrored from the plus.
        d.Click(CTolCode::kThreeLevel);
        EXPECT_FALSE(d.IsEnabled(CTolCode::kPlusC));
        d.Type(CTolCode::kPlusA, "0.0005");
        EXPECT_EQ(d.Text(CTolCode::kMinusA), "-0.0005");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    ASSERT_NE(m_circle.m_attributes, nullptr);
    const CDataArray& bag = *m_circle.m_attributes;
    double a[3] = {}, b[3] = {}, c[3] = {}, y[3] = {};
    // Zones are keyed by the label id of the row, 1039 for X and 1040 for Y. In the triple, index
    // 1 is the plus and index 2 the minus limit.
    EXPECT_TRUE(bag.GetTriple(attr::kZoneA, 1039, a));
    EXPECT_FALSE(bag.GetTriple(attr::kZoneB, 1039, b));
    EXPECT_TRUE(bag.GetTriple(attr::kZoneC, 1039, c));
    EXPECT_NEAR(a[1], 0.007, 1e-12);
    EXPECT_NEAR(a[2], -0.007, 1e-12);
    EXPECT_NEAR(c[1], 0.009, 1e-12);
    EXPECT_TRUE(bag.GetTriple(attr::kZoneA, 1040, y));
    EXPECT_NEAR(y[1], 0.0005, 1e-12);
    // The switch that was clicked in the Y row's dialog is read from the bag without a row id.
    EXPECT_EQ(bag.GetPctActive(), 1);
}

TEST_F(ToleranceCommandsTest, AProcessControlLevelThatIsNoNumberIsRefused)
{
    struct Case { const char* name; UINT field; const char* text; };
    const Case cases[] = {{"a decimal comma", CTolCode::kPlusA, "0,005"},
                          {"letters after the number", CTolCode::kMinusB, "-0.008mm"},
                          {"infinity", CTolCode::kPlusC, "inf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("tolcode"));
        m_script.OnDialog([&](CDialogScript& d) {
            d.Type(tolpage::Plus(1), "0.010");
            d.Click(tolpage::Zones(1));
            d.Click(IDCANCEL);
        });
        m_script.OnDialog(CTolCode::IDD, [&](CDialogScript& d) {
            // Fills the three zones with good values first, so a refusal that stored the remaining
            // zones would be noticed below.
            d.Click(CTolCode::kDefaults);
            d.Type(c.field, c.text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
            // The focus goes to the offending field, which tells the operator which of the six
            // texts was meant.
            EXPECT_EQ(d.FocusId(), c.field);
            d.Click(IDCANCEL);
        });
        m_script.AnswerMessageBox(IDCANCEL); // the sheet's "clear all changes?": no
        m_commands.EditFeatureTolerance(&m_circle);
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        const CDataArray* bag = m_circle.m_attributes;
        for (std::int32_t zone : {attr::kZoneA, attr::kZoneB, attr::kZoneC}) {
            double stored[3] = {};
            // The feature may have no attribute bag at all when nothing was stored; that is as
            // good a result as a bag without the zone.
            EXPECT_FALSE(bag && bag->GetTriple(zone, 1039, stored)) << zone;
        }
    }
    SetProfileFolder("");
}

TEST_F(ToleranceCommandsTest, MetricLevelsReadBackAsTyped)
{
    m_circle.m_formatFlags.SetFormat(formatbit::kMetric);
    // The first pass stores the levels and the second reads them back, so a conversion applied in
    // one direction alone would show.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::string shown;
        m_script.OnDialog(CTolCode::IDD, [&](CDialogScript& d) {
            shown = d.Text(CTolCode::kPlusA);
            d.Type(CTolCode::kPlusA, "0.1");
            d.Type(CTolCode::kMinusA, "-0.1");
            d.Click(IDOK);
        });
        // Opened without the sheet, so the test itself supplies the feature, the label id that
        // keys the zones and the precision of three decimals.
        CTolCode dialog;
        dialog.m_feature = &m_circle;
        dialog.m_labelId = 1039;
        dialog.m_precision = 3;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The first pass finds no zone. In the second, 0.1 mm has gone to inches and back and
        // still reads 0.100.
        EXPECT_EQ(shown, pass == 0 ? "" : "0.100");
    }
    double a[3] = {};
    ASSERT_TRUE(m_circle.m_attributes->GetTriple(attr::kZoneA, 1039, a));
    // The bag holds inches whatever unit is shown, hence the division by 25.4.
    EXPECT_NEAR(a[1], 0.1 / 25.4, 1e-15);
}

TEST_F(ToleranceCommandsTest, FormZoneLevelsAreSingleSided)
{
    ent_tp step;
    step.m_kind = Kind::ProgramStep;
    step.m_geometry.step.subId = 303;
    // Starts as true so that the final check fails if the zones dialog never opened.
    bool minusEnabled = true;
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(tolpage::Nominal(0), "0.002");
        d.Click(tolpage::Zones(0));
        d.Click(IDOK);
    });
    m_script.OnDialog(CTolCode::IDD, [&](CDialogScript& d) {
        minusEnabled = d.IsEnabled(CTolCode::kMinusA);
        // The typed form zone arrives as the plus limit of the zones dialog; such a row has no
        // lower side, so the minus fields are disabled.
        EXPECT_EQ(d.Text(CTolCode::kPlus), "0.002") << "the zone is the upper limit";
        d.Click(IDCANCEL);
    });
    m_commands.EditFeatureTolerance(&step);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_FALSE(minusEnabled);
}

TEST_F(ToleranceCommandsTest, PierceAxisChoiceChangesTheFeatureAtOnce)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane, pierce;
        unsigned selectedAtStart; // 0: none
        unsigned click;
        char pierceAfter;
        const char* labelAfter;
    };
    // The axis buttons have consecutive ids from here on. For a line, the plane decides which two
    // axes they offer: the first button is X in XY, Y in YZ and Z in ZX.
    const unsigned first = ToleranceRowPage::kPierceFirst;
    // The stored codes depend on the kind: Y is '9' for a line but '1' for a plane, while Z is '8'
    // for both.
    const Case cases[] = {
        {"XY line pierced on Y", Kind::Line, '2', '9', first + 1, first, '6', "X"},
        {"YZ line pierced on Y", Kind::Line, '6', '9', first, first + 1, '8', "Z"},
        {"ZX line pierced on X", Kind::Line, '4', '6', first + 1, first, '8', "Z"},
        {"plane pierced on Y", Kind::Plane, '2', '1', first + 1, first + 2, '8', "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp f;
        f.m_kind = c.kind;
        f.m_creationCode = 'M';
        f.m_planeCode = c.plane;
        f.m_directionCode = c.pierce;
        f.m_geometry.line.end[0] = 1.0;
        f.m_geometry.plane.normal[2] = 1.0;
        m_script.OnDialog([&](CDialogScript& d) {
            EXPECT_EQ(d.GetCheck(c.selectedAtStart), 1);
            d.Click(c.click);
            // Checked while the sheet is open, because the click writes the axis into the feature
            // without waiting for OK.
            EXPECT_EQ(f.m_directionCode, c.pierceAfter) << "before the sheet closes";
            EXPECT_EQ(d.Text(tolpage::Label(0)), c.labelAfter);
            d.Click(IDCANCEL);
        });
        // Keeps the tolerances; the axis is no part of what this question covers and stays as
        // clicked.
        m_script.AnswerMessageBox(IDCANCEL);
        m_commands.EditFeatureTolerance(&f);
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_EQ(f.m_directionCode, c.pierceAfter) << "Cancel keeps the new axis";
    }
}

TEST_F(ToleranceCommandsTest, SizeLabelSwitchesDiameterAndRadius)
{
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(tolpage::Nominal(0), "0.5");
        d.Type(tolpage::Plus(0), "0.002");
        // The label is itself a button: it turns the row from diameter to radius and halves the
        // values it holds, 0.5 to 0.25 and 0.002 to 0.001.
        d.Click(tolpage::Label(0));
        EXPECT_EQ(d.Text(tolpage::Label(0)), "IR");
        EXPECT_EQ(TextToDouble(d.Text(tolpage::Nominal(0))), 0.25);
        EXPECT_EQ(TextToDouble(d.Text(tolpage::Plus(0))), 0.001);
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
    // The new mode is kept on the feature, and the items below are stored as radius values to
    // match it.
    EXPECT_EQ(m_circle.m_geometry.circle.sizeMode, '4');
    ASSERT_NE(Item(m_circle, 'R'), nullptr);
    EXPECT_NEAR(Item(m_circle, 'R')->m_value, 0.25, 1e-12);
    EXPECT_NEAR(Item(m_circle, 'R')->m_plus, 0.001, 1e-12);
}

TEST_F(ToleranceCommandsTest, SizeLabelLeavesTheSizeAsItIsWhileARowHoldsNoNumber)
{
    // "0,5" was halved to 0 and stored as the size's nominal.
    const char originalMode = m_circle.m_geometry.circle.sizeMode;
    std::string labelAfter, minusAfter;
    m_script.OnDialog([&](CDialogScript& d) {
        const std::string label = d.Text(tolpage::Label(0));
        d.Type(tolpage::Plus(0), "0.002");
        // Replaces a readable plus with an unreadable one. The default minus and the mirror of
        // 0.002 are both -0.002, so any other value would stem from the 0.003 in the text.
        d.Type(tolpage::Plus(0), "0.003x");
        minusAfter = d.Text(tolpage::Minus(0));
        d.Type(tolpage::Nominal(0), "0,5");
        // The switch has to read the row before it can halve it; the unreadable nominal stops it,
        // and the label stays as it was.
        d.Click(tolpage::Label(0));
        labelAfter = d.Text(tolpage::Label(0));
        EXPECT_EQ(labelAfter, label);
        EXPECT_EQ(d.Text(tolpage::Nominal(0)), "0,5") << "the operator's text stays to be mended";
        d.Click(IDCANCEL);
    });
    // Answers are used in the order they are queued: the label click raises the number message
    // first, and the cancel asks its question afterwards.
    m_script.AnswerMessageBox(IDOK); // the number message
    m_script.AnswerMessageBox(IDOK); // the sheet's "clear all changes?": yes
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_EQ(m_script.MessageBoxes().front().text, "ID Nominal: \"0,5\" is not a number.\nPlease enter a number.");
    EXPECT_EQ(m_circle.m_geometry.circle.sizeMode, originalMode);
    EXPECT_EQ(Item(m_circle, 'R'), nullptr);
    EXPECT_EQ(TextToDouble(minusAfter), -0.002) << "what the minus held before the plus was typed, no part of 0.003x";
}
