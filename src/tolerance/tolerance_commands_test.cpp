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
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"
#include "tolerance/position_page.h"
#include "tolerance/tolerance_host.h"
#include "tolerance/tolerance_items.h"
#include "tolerance/tolerance_page_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

class ScriptedToleranceHost : public IToleranceHost {
public:
    CWnd* GetMainWindow() override { return nullptr; }
    ent_tp* GetChosenFeature() override { return chosen; }
    bool AddProgramStep(int stepId, double) override
    {
        steps.push_back(stepId);
        return true;
    }
    void RefreshResults() override { ++refreshes; }
    void SetMenuCheck(unsigned id, bool checked) override { checks[id] = checked; }
    void RedrawGraphics() override {}
    void SetCurrentCommand(int command) override { currentCommand = command; }

    ent_tp* chosen = nullptr;
    std::vector<int> steps;
    int refreshes = 0;
    int currentCommand = 0;
    std::map<unsigned, bool> checks;
};

const tol_tp* Item(const ent_tp& f, char letter)
{
    if (!f.m_tolList)
        return nullptr;
    for (POSITION pos = f.m_tolList->GetHeadPosition(); pos;) {
        const auto* item = static_cast<const tol_tp*>(f.m_tolList->GetNext(pos));
        if (item->m_letter == letter)
            return item;
    }
    return nullptr;
}

class ToleranceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_inchPrecision[0] = 4;
        g_metricPrecision[0] = 3;
        g_anglePrecision[0] = 4;
        g_displayPrecision = 4;
        g_tolPlusDiameter[0] = 0.002;
        g_tolMinusDiameter[0] = -0.002;
        g_tolPlusX[0] = g_tolPlusY[0] = 0.001;
        g_tolMinusX[0] = g_tolMinusY[0] = -0.001;
        g_tolerancingOn = true;
        // A hole of 0.500 at (1.003, 0.996) in the XY plane.
        m_circle.m_kind = Kind::Circle;
        m_circle.m_planeCode = '2';
        m_circle.m_featureNumber = 3;
        m_circle.m_geometry.circle.sizeMode = '2';
        m_circle.m_geometry.circle.radius = 0.25;
        m_circle.m_location[0] = 1.003;
        m_circle.m_location[1] = 0.996;
        m_circle.m_formatFlags.SetWord(Bitflags::kBilateral); // the bilateral page first
        m_host.chosen = &m_circle;
    }

    CScriptedDriver m_script;
    ScriptedToleranceHost m_host;
    ToleranceCommands m_commands{m_host};
    ent_tp m_circle;
};

TEST_F(ToleranceCommandsTest, NoSheetWhenTolerancingIsOffOrARunIsActive)
{
    g_tolerancingOn = false;
    EXPECT_EQ(m_commands.EditFeatureTolerance(&m_circle), &m_circle);
    g_tolerancingOn = true;
    g_runState = 1;
    EXPECT_EQ(m_commands.EditFeatureTolerance(&m_circle), &m_circle);
    EXPECT_EQ(m_commands.EditFeatureTolerance(nullptr), nullptr);
    g_runState = 0;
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
        EXPECT_EQ(d.Text(PositionPage::kSizeMinus), "-0.00200");
        d.Click(PositionPage::kMmcButton);
        d.Type(PositionPage::kFeatureTol, "0.005");
        EXPECT_EQ(d.Text(PositionPage::kDeviation), "0.01000");
        EXPECT_EQ(d.Text(PositionPage::kBonusText), "0.00200");
        EXPECT_EQ(d.Text(PositionPage::kTotalValue), "0.00700");
        EXPECT_EQ(d.Text(PositionPage::kConditionText), "MMC ");
        d.SaveImage(testsupport::OutputDir() + "/tolerance_position_page.png");
        d.Click(IDOK);
    });
    g_tolerancingOn = false;
    ASSERT_TRUE(m_commands.OnCommand(cmd::kEditTolerance));
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    EXPECT_FALSE(g_tolerancingOn); // switched on for the call only
    EXPECT_EQ(m_host.refreshes, 1);

    struct Expect { char letter; double value; };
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
    EXPECT_FALSE(m_circle.m_formatFlags.IsBitSet(formatbit::kBilateral));
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kMmc));
    // The feature's own reading agrees with the page.
    EXPECT_NEAR(m_circle.GetTruePosition(), 0.010, 1e-12);
    EXPECT_NEAR(m_circle.GetBonusTolerance(true, 0), 0.007, 1e-12);
}

TEST_F(ToleranceCommandsTest, EmptySizeNominalGivesNoBonusAndIncompleteData)
{
    m_circle.m_formatFlags.SetWord(Bitflags::kMmc); // position page first
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(PositionPage::kRowNominal1, "1.0");
        d.Type(PositionPage::kRowNominal2, "1.0");
        d.Type(PositionPage::kFeatureTol, "0.005");
        EXPECT_EQ(d.Text(PositionPage::kBonusText), "0.00000");
        EXPECT_EQ(d.Text(PositionPage::kTotalValue), "0.00500");
        EXPECT_NE(d.Text(tolpage::kHelpLine), "");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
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
    m_script.AnswerMessageBox(IDCANCEL); // "clear all changes?" - no
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u); // asked once for the sheet
    ASSERT_NE(Item(m_circle, 'R'), nullptr);
    EXPECT_NEAR(Item(m_circle, 'R')->m_value, 0.5, 1e-12);
    ASSERT_NE(Item(m_circle, 'X'), nullptr);
    EXPECT_TRUE(m_circle.m_formatFlags.IsBitSet(formatbit::kBilateral));

    // The same cancel answered OK clears every tolerance of the feature.
    m_script.OnDialog([&](CDialogScript& d) { d.Click(IDCANCEL); });
    m_script.AnswerMessageBox(IDOK);
    m_commands.EditFeatureTolerance(&m_circle);
    EXPECT_EQ(m_circle.m_tolList, nullptr);
}

TEST_F(ToleranceCommandsTest, DegMinSecAngleIsUnchangedByOk)
{
    // A plane pierced in Z whose XY angle is toleranced at 0 deg 30 min, shown as D.MMSS
    // by the feature's own mode while the program shows decimals.
    ent_tp plane;
    plane.m_kind = Kind::Plane;
    plane.m_directionCode = '8';
    plane.m_formatFlags.SetBit(formatbit::kDms);
    g_formatFlags.SetBit(formatbit::kDms, false);
    ASSERT_TRUE(SetTolerance(&plane, 'I', 0.5, 0.25, -0.25, 1));
    m_script.OnDialog([&](CDialogScript& d) {
        EXPECT_EQ(d.Text(tolpage::Nominal(1)), "0.30000");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&plane);
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_NE(Item(plane, 'I'), nullptr);
    EXPECT_EQ(Item(plane, 'I')->m_value, 0.5);
    EXPECT_EQ(Item(plane, 'I')->m_plus, 0.25);

    // A changed text is read in the mode that wrote it: 1.30000 is 1.5 degrees.
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(tolpage::Nominal(1), "1.30000");
        d.Click(IDOK);
    });
    m_commands.EditFeatureTolerance(&plane);
    EXPECT_NEAR(Item(plane, 'I')->m_value, 1.5, 1e-9);
}

TEST_F(ToleranceCommandsTest, RefusedUnderTheEditLockAndDuringARun)
{
    struct Case { const char* name; bool lock; int run; };
    const Case cases[] = {{"edit lock", true, 0}, {"run", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetBit(optionbit::kEditLock, c.lock);
        g_runState = c.run;
        for (const unsigned id : {cmd::kTolerance, cmd::kChooseToleranceFormat, cmd::kToleranceBilateral,
                                  cmd::kToleranceRfs, cmd::kToleranceMmc, cmd::kToleranceLmc,
                                  cmd::kOutOfTolNotification, cmd::kEditTolerance}) {
            bool enabled = true;
            ASSERT_TRUE(m_commands.OnUpdateCommand(id, enabled));
            EXPECT_FALSE(enabled) << id;
            EXPECT_TRUE(m_commands.OnCommand(id)); // the handler refuses as well
        }
        EXPECT_TRUE(m_host.steps.empty());
        EXPECT_EQ(m_circle.m_tolList, nullptr);
        EXPECT_TRUE(m_script.Errors().empty());
    }
    g_optionFlags.SetBit(optionbit::kEditLock, false);
    g_runState = 0;
    bool enabled = false;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kEditTolerance, enabled));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(m_commands.OnUpdateCommand(cmd::kFileOpen, enabled));
}

TEST_F(ToleranceCommandsTest, SwitchAndFormatCommandsRecordSteps)
{
    g_tolerancingOn = false;
    m_commands.OnCommand(cmd::kTolerance);
    m_commands.OnCommand(cmd::kTolerance);
    m_commands.OnCommand(cmd::kToleranceMmc);
    EXPECT_EQ(m_host.steps, (std::vector<int>{1194, 1193, 1231}));
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats, Bitflags::kMmc);
    bool enabled = false;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kToleranceMmc, enabled));
    EXPECT_TRUE(m_host.checks[cmd::kToleranceMmc]);
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kToleranceBilateral, enabled));
    EXPECT_FALSE(m_host.checks[cmd::kToleranceBilateral]);

    // The format dialog: a click on a radio button is the choice.
    m_script.OnDialog(158, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(2202), BST_CHECKED);
        d.Click(2204);
    });
    m_commands.OnCommand(cmd::kChooseToleranceFormat);
    EXPECT_EQ(m_host.steps.back(), 1230);
    EXPECT_EQ(m_host.currentCommand, 1230);
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats, 1u << formatbit::kRfs);

    // Notifications in the order flash, port; none checked adds nothing.
    m_script.OnDialog(380, [](CDialogScript& d) {
        d.Click(5049);
        d.Click(5048);
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kOutOfTolNotification);
    EXPECT_EQ(m_host.steps, (std::vector<int>{1194, 1193, 1231, 1230, 1425, 1426}));
    EXPECT_EQ(m_host.refreshes, 1);
    m_script.OnDialog(380, [](CDialogScript& d) { d.Click(IDOK); });
    m_commands.OnCommand(cmd::kOutOfTolNotification);
    EXPECT_EQ(m_host.steps.size(), 6u);
    EXPECT_EQ(m_host.refreshes, 1);
    EXPECT_TRUE(m_script.Errors().empty());
}

} // namespace
