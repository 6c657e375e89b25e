// The "Tolerance" page through the real sheet: the presets as texts in display units,
// the minus box following the plus box, preset switching, Reset Defaults, degrees-minutes-
// seconds texts, what OK stores, and the limits and decimals it refuses.
#include "shell/options/default_tol_page.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

#include <functional>

namespace {

constexpr UINT kXPlus = 5406;
constexpr UINT kXMinus = 5407;
constexpr UINT kRadialPlus = 5414;
constexpr UINT kAnglePlus = 5416;
constexpr UINT kInchDecimals = 5419;
constexpr UINT kReset = 1000;

class DefaultTolPageTest : public SystemOptionsTest {
protected:
    void SetUp() override
    {
        SystemOptionsTest::SetUp();
        // The built-in presets, preset 1 in use.
        m_script.OnDialog([](CDialogScript& d) {
            Show(d, DefaultTolPage::IDD);
            // Reset Defaults writes the global tables at once, so the Cancel that follows closes
            // the sheet without taking the presets back.
            d.Click(kReset);
            d.Click(IDCANCEL);
        });
        m_options.OnSystemOptions();
        // Reset leaves the fifth preset selected (column 4), so the column goes back to 0 here;
        // without this the texts would come from another preset.
        g_globalData.Display().ChooseToleranceColumn(0);
        g_globalData.Display().SetPrecision(3);
        g_positionalTol = 0.002;
    }
};

} // namespace

TEST_F(DefaultTolPageTest, ShowsThePresetInDisplayUnits)
{
    struct Case { const char* name; bool metric; const char* plus; const char* minus; const char* radial; };
    // Preset 1 holds 0.003984063745 inch for X: at three decimals that is 0.004, and times 25.4 it
    // is 0.1012 mm, which two metric decimals show as 0.10.
    const Case cases[] = {{"inch", false, "0.004", "-0.004", "0.006"}, {"metric", true, "0.10", "-0.10", "0.15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        Run([&](CDialogScript& d) {
            Show(d, DefaultTolPage::IDD);
            EXPECT_EQ(d.GetCheck(2117), 1);
            EXPECT_EQ(d.Text(kXPlus), c.plus);
            EXPECT_EQ(d.Text(kXMinus), c.minus);
            EXPECT_EQ(d.Text(kRadialPlus), c.radial);
            EXPECT_EQ(d.Text(5131), "Default Tolerance Values");
            EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW)) << "nothing edited yet";
            if (!c.metric) {
                EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_tolerance.png"));
            }
            d.Click(IDCANCEL);
        });
    }
    // The format flags are global and outlive the sheet, so the metric bit set by the last case is
    // cleared by hand.
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

TEST_F(DefaultTolPageTest, ThePlusLimitFillsTheMinusLimit)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        // The filled minus box is formatted to the preset's three decimals, -0.020, while the
        // typed box keeps the operator's own text, 0.02.
        d.Type(kXPlus, "0.02");
        EXPECT_EQ(d.Text(kXMinus), "-0.020");
        EXPECT_TRUE(d.IsEnabled(ID_APPLY_NOW));
        d.Type(kXMinus, "-0.01");
        EXPECT_EQ(d.Text(kXPlus), "0.02") << "the minus box is edited by itself";
        d.Click(IDOK);
    });
    EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.02);
    EXPECT_DOUBLE_EQ(g_tolMinusX[0], -0.01);
    EXPECT_FALSE(m_window.m_rebuilds.empty());
}

// Edits live in the page, per preset, until OK: switching presets keeps them, but coming back from
// another tab reads the global tables afresh.
TEST_F(DefaultTolPageTest, PresetEditsLastWhileThePageStaysAndGoWithAnotherTab)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        d.Type(kXPlus, "0.02");
        // The preset buttons run from 2117 for preset 1 to 2121 for preset 5, so 2119 is preset 3,
        // with its own limits and decimals.
        d.Click(2119);
        EXPECT_EQ(d.Text(kXPlus), "0.01") << "preset 3";
        d.Click(2117);
        EXPECT_EQ(d.Text(kXPlus), "0.02") << "kept while the page stays";
        Show(d, DefaultStatePage::IDD);
        Show(d, DefaultTolPage::IDD);
        EXPECT_EQ(d.Text(kXPlus), "0.004") << "the tables again";
        d.Click(IDCANCEL);
    });
    // The full built-in value, not 0.004, shows that neither the tab change nor Cancel wrote the
    // table.
    EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.003984063745);
}

TEST_F(DefaultTolPageTest, ResetDefaultsSelectsTheFifthPreset)
{
    g_tolPlusX[2] = 0.5;
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        d.Click(kReset);
        EXPECT_EQ(d.GetCheck(2121), 1);
        d.Click(IDCANCEL);
    });
    // Columns count from 0, so the fifth preset is 4; it stays selected although the sheet was
    // cancelled.
    EXPECT_EQ(g_globalData.Display().ToleranceColumn(), 4);
    EXPECT_DOUBLE_EQ(g_tolPlusX[2], 0.01) << "the tables change at once";
}

TEST_F(DefaultTolPageTest, AnglesReadAsDegreesMinutesSeconds)
{
    g_formatFlags.SetFormat(formatbit::kDms, true);
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        // Half a degree is 30 minutes, so 0.5 reads as 0.30000: the digits after the point are
        // minutes, then seconds. Typing 0.15 therefore means 15 minutes, which is stored as 15 /
        // 60 = 0.25 degrees.
        EXPECT_EQ(d.Text(kAnglePlus), "0.30000");
        d.Type(kAnglePlus, "0.15");
        d.Click(IDOK);
    });
    EXPECT_DOUBLE_EQ(g_tolPlusAngle[0], 0.25);
    g_formatFlags.SetFormat(formatbit::kDms, false);
}

TEST_F(DefaultTolPageTest, OkStoresEveryPresetAndThePresetInUse)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        // Decimals belong to the preset in use: after this click the typed 4 goes to preset 2,
        // hence the key "Inch Precision 1", counted from 0.
        d.Click(2118);
        d.Type(kInchDecimals, "4");
        d.Type(5418, "0.003");
        d.Click(IDOK);
    });
    EXPECT_EQ(g_globalData.Display().ToleranceColumn(), 1);
    EXPECT_EQ(GetProfileInt(kSystemSettings, "Tol Col", -1), 1);
    EXPECT_EQ(g_globalData.Display().Precision(), 4);
    EXPECT_EQ(GetProfileInt(kSystemSettings, "Inch Precision 1", -1), 4);
    EXPECT_DOUBLE_EQ(g_positionalTol, 0.003);
    EXPECT_EQ(GetProfileString(kSystemSettings, "Positional Tolerance"), "0.00300000");
    // All five presets are written, though only the second was selected. The profile text has
    // eight decimals, so the comparison allows 1e-8, and the -1 fallback exposes a missing
    // precision key.
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(GetProfileDouble(kSystemSettings, Format("+Tol X Axis %d", p), 0), g_tolPlusX[p], 1e-8);
        EXPECT_NEAR(GetProfileDouble(kSystemSettings, Format("-Tol of Angles %d", p), 0), g_tolMinusAngle[p], 1e-8);
        EXPECT_NEAR(GetProfileDouble(kSystemSettings, Format("Vordel %d", p), 0), g_vordelTol[p], 1e-8);
        EXPECT_EQ(GetProfileInt(kSystemSettings, Format("Angle Precision %d", p), -1), g_anglePrecision[p]);
    }
    // Preset 1 was not edited, yet its 0.003984063745 becomes the 0.004 its box showed; the next
    // test covers a value for which this rounding must not happen.
    EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.004) << "a built-in limit is stored as shown";
    EXPECT_DOUBLE_EQ(g_tolMinusX[0], -0.004);
    EXPECT_DOUBLE_EQ(g_vordelTol[0], 0.004);
    EXPECT_EQ(GetProfileString(kSystemSettings, "+Tol X Axis 0"), "0.00400000");
}

// 0.00125 shows as 0.001, so storing the shown text would lose digits. This unedited limit, which
// is not a built-in one, keeps its table value, while the built-in X limit still becomes 0.004.
TEST_F(DefaultTolPageTest, UneditedOperatorsValueKeepsTheDecimalsItsDisplayRounds)
{
    // An operator's earlier limit with more decimals than preset 0 shows (3 in inches).
    g_tolPlusY[0] = 0.00125;
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        d.Click(IDOK);
    });
    EXPECT_DOUBLE_EQ(g_tolPlusY[0], 0.00125);
    EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.004);
}

TEST_F(DefaultTolPageTest, RefusesLimitsAndDecimalsOutOfRange)
{
    struct Case { const char* name; UINT id; const char* text; const char* message; };
    // A double ends near 1.8e308, so 1e309 counts as no number rather than as out of range. Some
    // messages are given only by their opening words, which is why the check below searches
    // instead of comparing.
    const Case cases[] = {
        {"letters", kXPlus, "abc", "Please enter a number."},
        {"below zero", kXPlus, "-1", "Please enter a number between"},
        {"beyond a double", kXPlus, "1e309", "Please enter a number."},
        {"a plus minus limit", kXMinus, "0.001", "Please enter a number between"},
        {"an angle beyond a half turn", kAnglePlus, "181", "Please enter a number between"},
        {"Vordel zero", 5178, "0", "Please enter a number between"},
        {"positional zero", 5418, "0", "Please enter a number between"},
        {"inch decimals not whole", kInchDecimals, "5.5", "Please enter an integer."},
        {"inch decimals above 5", kInchDecimals, "6", "Please enter an integer between 0 and 5."},
        {"metric decimals above 4", 5420, "5", "Please enter an integer between 0 and 4."},
        {"angle decimals above 3", 5421, "4", "Please enter an integer between 0 and 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UINT stayed = 0;
        Run([&](CDialogScript& d) {
            Show(d, DefaultTolPage::IDD);
            d.Type(c.id, c.text);
            d.Click(IDOK);
            stayed = ActiveTemplate(d);
            EXPECT_TRUE(d.IsOpen());
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(stayed, DefaultTolPage::IDD);
        EXPECT_NE(m_script.LastMessage().find(c.message), std::string::npos) << m_script.LastMessage();
        EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.003984063745) << "nothing stored";
        EXPECT_EQ(GetProfileInt(kSystemSettings, "Tol Col", -1), -1) << "nothing stored";
    }
}

// The fifth preset has four angle decimals built in, although typing 4 is refused with a limit of
// 3. An untouched 4 has to pass, or OK could not close the sheet with that preset in use.
TEST_F(DefaultTolPageTest, TheBuiltInFourAngleDecimalsStayAccepted)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultTolPage::IDD);
        d.Click(2121);
        EXPECT_EQ(d.Text(5421), "4");
        d.Click(IDOK);
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(g_anglePrecision[4], 4);
}

TEST_F(DefaultTolPageTest, OkKeepsLegitimateStoredAndTypedValues)
{
    // The box is typed into only when id is not 0, so one loop covers both limits read from the
    // tables and limits entered by hand. value points into a global table, which OK writes.
    struct Case {
        const char* name;
        std::function<void()> stored;  // the tables before the sheet opens
        UINT id;                       // a box typed into, or 0
        const char* text;
        double* value;                 // what OK must leave in the table
        double expected;
    };
    // Zero is a legal limit on either side, and 0.0004, which three decimals show as 0.000, must
    // come back as 0.0004 and not as 0.
    const Case cases[] = {
        {"a one-sided preset as stored", [] { g_tolMinusX[0] = 0.0; }, 0, "", &g_tolMinusX[0], 0.0},
        {"a limit shown as 0.000 at three decimals", [] { g_tolPlusY[0] = 0.0004; }, 0, "", &g_tolPlusY[0], 0.0004},
        {"a 120 degree angle limit as stored", [] { g_tolPlusAngle[0] = 120.0; }, 0, "", &g_tolPlusAngle[0], 120.0},
        {"a one-sided preset typed", [] {}, kXMinus, "0", &g_tolMinusX[0], 0.0},
        {"a zero plus limit typed", [] {}, kXPlus, "0", &g_tolPlusX[0], 0.0},
        {"a 120 degree angle limit typed", [] {}, kAnglePlus, "120", &g_tolPlusAngle[0], 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.stored();
        bool closed = false;
        Run([&](CDialogScript& d) {
            Show(d, DefaultTolPage::IDD);
            if (c.id != 0) {
                d.Type(c.id, c.text);
                // The plus box fills its minus box; the case's value alone is under test.
                if (c.id == kXPlus)
                    d.Type(kXMinus, "-0.004");
            }
            d.Click(IDOK);
            closed = !d.IsOpen();
            if (!closed)
                d.Click(IDCANCEL);
        });
        EXPECT_TRUE(closed) << m_script.LastMessage();
        EXPECT_DOUBLE_EQ(*c.value, c.expected);
        // Back to the built-in presets for the next case.
        g_tolPlusX[0] = g_tolPlusY[0] = 0.003984063745;
        // OK also rounds the built-in X limits to 0.004, so they are put back even after cases
        // that did not touch them.
        g_tolMinusX[0] = -0.003984063745;
        g_tolPlusAngle[0] = 0.5;
    }
}
