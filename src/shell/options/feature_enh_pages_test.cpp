// The "Feature Characteristics" and "Enhanced Features" pages through the real sheet:
// what they show from the profile and globals, what leaving them stores, and what they refuse.
#include "shell/options/default_enh_page.h"
#include "shell/options/default_feature_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

#include <algorithm>
#include <functional>

TEST_F(SystemOptionsTest, FeatureCharacteristicsShowAndStore)
{
    // act drives the open page; check runs after the sheet has closed and looks at the profile and
    // globals, so it sees what leaving the page stored.
    struct Case {
        const char* name;
        bool metric;
        int dcc;
        std::function<void(CDialogScript&)> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an empty profile shows the least hits", false, 0,
         [](CDialogScript& d) {
             const char* shown[] = {"2", "4", "4", "5", "6", "7"};
             for (UINT i = 0; i < 6; ++i)
                 EXPECT_EQ(d.Text(5365 + i), shown[i]);
             EXPECT_FALSE(d.IsEnabled(5022)) << "no averaging on a manual machine";
             EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_feature_characteristics.png"));
         },
         [] {
             // Leaving stores the minimums even when nothing was typed, but the averaging entries
             // stay unwritten while dccMachine is 0.
             EXPECT_EQ(GetProfileInt(kSystemSettings, "Min. Pts Cone", -1), 7);
             EXPECT_EQ(GetProfileString(kSystemSettings, "ReRun Cycles", "absent"), "absent");
             EXPECT_EQ(GetProfileString(kSystemSettings, "Eval Tol", "absent"), "absent");
         }},
        {"a line minimum of 100 is accepted", false, 0, [](CDialogScript& d) { d.Type(5365, "100"); },
         [] { EXPECT_EQ(GetProfileInt(kSystemSettings, "Min. Pts Line", -1), 100); }},
        {"DCC metric averaging limit round trip", true, 1,
         [](CDialogScript& d) {
             EXPECT_TRUE(d.IsEnabled(5023));
             // The default limit is 0.0002 inch, and 0.0002 * 25.4 = 0.00508 mm is shown. The
             // profile gets it back in inches, as 0.00020000.
             EXPECT_EQ(d.Text(5023), "0.00508");
             EXPECT_EQ(d.Text(5022), "5");
             d.Type(5022, "9");
         },
         [] {
             EXPECT_EQ(GetProfileString(kSystemSettings, "Eval Tol"), "0.00020000");
             EXPECT_EQ(GetProfileInt(kSystemSettings, "ReRun Cycles", -1), 9);
         }},
        {"metric multipoint limit stays in inches", true, 0,
         [](CDialogScript& d) {
             // The global holds 0.001 and metric mode shows the same digits; a converted value
             // would read 0.0254.
             EXPECT_EQ(d.Text(5371), "0.001");
             d.Type(5371, "25.4");
         },
         [] {
             EXPECT_DOUBLE_EQ(g_multipointErrorLimit, 25.4);
             EXPECT_EQ(GetProfileString(kSystemSettings, "Multipoint Error Limit"), "25.40000000");
         }},
        {"skip multi-point check", false, 0, [](CDialogScript& d) { d.Click(5372); },
         [] { EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kSkipMultiPointCheck)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile folder for each case, since the checks for absent or defaulted keys could
        // fail on entries written by the case before.
        SetProfileFolder(testsupport::MakeTempDir("feature-page"));
        g_globalData.Format().Take(c.metric ? 1u : 0u);
        g_multipointErrorLimit = 0.001;
        m_motion.dccMachine = c.dcc;
        Run([&](CDialogScript& d) {
            Show(d, DefaultFeaturePage::IDD);
            c.act(d);
            // Changing the tab is what stores the page; the later Cancel does not take it back.
            Show(d, DefaultStatePage::IDD);
            EXPECT_EQ(ActiveTemplate(d), DefaultStatePage::IDD);
            d.Click(IDCANCEL);
        });
        c.check();
    }
    g_globalData.Format().Take(0);
}

// Each message is compared whole, so a changed range must be changed here too.
TEST_F(SystemOptionsTest, FeatureCharacteristicsRefuseValuesOutOfRange)
{
    struct Case { const char* name; UINT id; const char* text; const char* message; };
    const Case cases[] = {
        {"cylinder above 99", 5369, "100", "Please enter an integer between 6 and 99."},
        {"line below 2", 5365, "1", "Please enter an integer between 2 and 32767."},
        {"multipoint too small", 5371, "0.0001", "Please enter a number between 0.0005 and 1."},
        {"not a number", 5371, "abc", "Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CDialogScript& d) {
            Show(d, DefaultFeaturePage::IDD);
            d.Type(c.id, c.text);
            Show(d, DefaultStatePage::IDD);
            EXPECT_EQ(ActiveTemplate(d), DefaultFeaturePage::IDD);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.LastMessage(), c.message);
        // The line minimum must be missing even when another box was refused: the page checks its
        // values before it stores this one.
        EXPECT_EQ(GetProfileInt(kSystemSettings, "Min. Pts Line", -1), -1) << "nothing stored";
    }
}

TEST_F(SystemOptionsTest, EnhancedFeaturesShowAndStore)
{
    struct Case {
        const char* name;
        bool motorized;
        int interfaceType;
        bool metric;
        std::function<void(CDialogScript&)> act;
        // The host and motion service arrive as arguments, so the table entries need no access to
        // the fixture; only the last one captures this, to reach m_window.
        std::function<void(ScriptedOptionsHost&, testsupport::FakeMotionService&)> check;
    };
    const Case cases[] = {
        {"a motorised controller with DCC motors generates no IP", true, 4, false,
         [](CDialogScript& d) {
             d.Click(5087);
             // Switching on the DCC motors of a motorised controller rules out IP generation: both
             // its controls are disabled, and the option bit is cleared on the click, not when the
             // page is left.
             EXPECT_FALSE(d.IsEnabled(5097));
             EXPECT_FALSE(d.IsEnabled(5374));
             EXPECT_EQ(d.GetCheck(5097), 0);
             EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kIpGeneration)) << "cleared before leaving";
         },
         [](ScriptedOptionsHost&, testsupport::FakeMotionService& motion) {
             EXPECT_EQ(motion.dccMachine, 1);
             EXPECT_EQ(GetProfileInt("DCC Settings", "DCC", -1), 1);
         }},
        {"the IP zone has a least value", false, 1, true,
         [](CDialogScript& d) {
             // A zone of 0.1 inch shows as 0.1 * 25.4 = 2.54 mm. The typed 0.1 mm is about 0.0039
             // inch, below the least zone of 0.01 inch, so it is raised to 0.01 and not refused.
             EXPECT_EQ(d.Text(5374), "2.54");
             d.Type(5374, "0.1");
         },
         [](ScriptedOptionsHost&, testsupport::FakeMotionService&) {
             EXPECT_DOUBLE_EQ(g_ipGeneration, 0.01);
             EXPECT_EQ(GetProfileString(kSystemSettings, "IP Generation"), "0.01");
         }},
        {"full DRO closes the on-screen read-out", false, 1, false, [](CDialogScript& d) { d.Click(5095); },
         [](ScriptedOptionsHost& host, testsupport::FakeMotionService&) {
             // The read-out starts switched on, so one toggle closes it and g_droOn ends false;
             // had it been off, a toggle would open it.
             EXPECT_TRUE(host.Called("toggle dro"));
             EXPECT_FALSE(g_droOn);
             EXPECT_EQ(GetProfileInt(kSystemSettings, "DRO On", -1), 0);
             EXPECT_TRUE(host.Called("large readout on"));
             EXPECT_TRUE(host.Called("graphic bar off"));
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kLargeReadout));
             EXPECT_EQ(GetProfileInt(kSystemSettings, "Full DRO", -1), 1);
         }},
        {"a sensing controller keeps auto sensing", false, 1, false, [](CDialogScript& d) { d.Click(5092); },
         [](ScriptedOptionsHost&, testsupport::FakeMotionService&) {
             // One box drives two bits, the default and the current one, so both are checked.
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault));
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirection));
         }},
        {"interface type 2 cannot sense", false, 2, false,
         [](CDialogScript& d) {
             d.Click(5092);
             // The click is taken back at once, so the box already reads 0 before the page is
             // left.
             EXPECT_EQ(d.GetCheck(5092), 0);
         },
         [](ScriptedOptionsHost&, testsupport::FakeMotionService&) {
             EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault));
             EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kAutoDirection));
         }},
        {"full precision off sets bit 24", false, 1, false,
         [](CDialogScript& d) {
             // The box and the bit are opposites: checked means full precision, so clearing the
             // box sets the reduced-precision bit.
             EXPECT_EQ(d.GetCheck(5739), 1);
             d.Click(5739);
         },
         [](ScriptedOptionsHost&, testsupport::FakeMotionService&) {
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kGdtReducedPrecision));
         }},
        {"cards, compensation, fixtures and the word", false, 1, false,
         [](CDialogScript& d) {
             for (UINT id : {5088u, 5089u, 5090u, 5094u, 5091u, 304u})
                 d.Click(id);
         },
         [this](ScriptedOptionsHost&, testsupport::FakeMotionService&) {
             EXPECT_EQ(GetProfileInt(kSystemSettings, "NI PCI-DIO-96", -1), 1);
             EXPECT_EQ(GetProfileInt(kSystemSettings, "PDISO-8", -1), 1);
             EXPECT_EQ(GetProfileInt("COMP SETTINGS", "NonLinear", -1), 1);
             EXPECT_TRUE(g_globalData.Motion().NonLinearCompensation());
             EXPECT_EQ(GetProfileInt(kSystemSettings, "Fixture Reporting", -1), 1);
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kNoRecoveryCopy));
             EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kFastAccessMenus));
             // The profile entry must equal the whole option word after all six clicks. It is read
             // as a double, which holds any unsigned 32-bit value exactly, where a 32-bit int
             // would not.
             EXPECT_DOUBLE_EQ(GetProfileDouble(kSystemSettings, "cflags", -1), g_optionFlags.GetWord());
             EXPECT_NE(std::find(m_window.m_barUpdates.begin(), m_window.m_barUpdates.end(), 310u),
                       m_window.m_barUpdates.end());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("enh-page"));
        g_globalData.Format().Take(c.metric ? 1u : 0u);
        g_ipGeneration = 0.1;
        // IP generation starts on, alone in the option word, so the first case can see it being
        // cleared and no bit from an earlier case remains.
        g_globalData.Options().Take(1u << optionbit::kIpGeneration);
        g_droOn = true;
        g_globalData.Motion().SetNonLinearCompensation(false);
        // New host and motion objects come before the two settings below, which these assignments
        // would otherwise overwrite; the new host also drops the calls recorded by the case
        // before.
        m_host = ScriptedOptionsHost();
        m_window.m_barUpdates.clear();
        m_motion = testsupport::FakeMotionService();
        m_host.motorized = c.motorized;
        m_motion.interfaceType = c.interfaceType;
        Run([&](CDialogScript& d) {
            Show(d, DefaultEnhPage::IDD);
            c.act(d);
            Show(d, DefaultStatePage::IDD);
            d.Click(IDCANCEL);
        });
        c.check(m_host, m_motion);
    }
    g_globalData.Format().Take(0);
}

// Each text could slip through a lenient parser or a missing check: 0,5 reads as 0 up to the
// comma, 0.5in as 0.5 up to the unit, abc as 0, and strtod takes inf as infinity.
TEST_F(SystemOptionsTest, AnIpZoneThatIsNoNumberKeepsThePageAndTheZone)
{
    // "0,5" read as 0 became the smallest zone without a word.
    for (const char* text : {"0,5", "0.5in", "abc", "inf"}) {
        SCOPED_TRACE(text);
        // 0.3 is above the least zone and differs from the 0.1 used elsewhere, so a raised or
        // defaulted value would show up.
        g_ipGeneration = 0.3;
        Run([&](CDialogScript& d) {
            Show(d, DefaultEnhPage::IDD);
            d.Type(5374, text);
            Show(d, DefaultStatePage::IDD);
            EXPECT_EQ(ActiveTemplate(d), DefaultEnhPage::IDD);
            EXPECT_EQ(d.FocusId(), 5374u);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
        EXPECT_EQ(g_ipGeneration, 0.3);
    }
    g_ipGeneration = 0.1;
}

// The typed 0.1 mm is raised to 0.01 inch when the page is left. Coming back, the box shows 0.01 *
// 25.4 = 0.254 mm at two decimals, 0.25, instead of the text that was typed.
TEST_F(SystemOptionsTest, TheIpZoneShowsTheStoredLeastValueNextTime)
{
    g_globalData.Format().Take(1);
    g_ipGeneration = 0.1;
    std::string second;
    Run([&](CDialogScript& d) {
        Show(d, DefaultEnhPage::IDD);
        d.Type(5374, "0.1");
        Show(d, DefaultStatePage::IDD);
        Show(d, DefaultEnhPage::IDD);
        second = d.Text(5374);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_enhanced_features.png"));
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(second, "0.25");
    g_globalData.Format().Take(0);
}
