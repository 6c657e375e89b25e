// The "Probes / Sensors" page through the real sheet: the probes each head takes, the note,
// the rack box, what leaving stores, the set-up buttons, and the reference sphere check.
#include "shell/options/default_probe_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

#include <vector>

namespace {

// The page keeps its control numbers in an unnamed namespace, so the tests repeat them and must be
// changed along with them.
constexpr UINT kHeads = 5283;
constexpr UINT kProbes = 5284;

std::vector<std::string> Entries(CDialogScript& d, UINT id)
{
    std::vector<std::string> texts;
    // The cast gives null for a missing control or one of another type, and the list then stays
    // empty.
    auto* combo = dynamic_cast<CComboBox*>(d.Item(id));
    if (!combo)
        return texts;
    for (int i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetLBText(i));
    return texts;
}

int Position(CDialogScript& d, UINT id, const std::string& text)
{
    const std::vector<std::string> texts = Entries(d, id);
    // The whole text must match, including a superscript mark: under PH6A plain "TP2-5 Way" is not
    // found.
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text)
            return static_cast<int>(i);
    return -1;
}

void Choose(CDialogScript& d, UINT id, const std::string& text)
{
    const int at = Position(d, id, text);
    // A failed ASSERT leaves only this helper, not the test that called it; the selection is
    // skipped and the test goes on.
    ASSERT_GE(at, 0) << text;
    d.Select(id, at);
}

} // namespace

TEST_F(SystemOptionsTest, ProbesPageOffersTheProbesOfTheHead)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultProbePage::IDD);
        EXPECT_EQ(d.Text(1482), "1.00000");
        Choose(d, kHeads, "PH6A");
        // PH6A is code 4, which offers codes 0, 1, 2, 3, 5, 7 and 9. Only the first two carry the
        // mark.
        EXPECT_EQ(Entries(d, kProbes), (std::vector<std::string>{"TP2-5 Way\xB9", "TP2-6 Way\xB9", "TP6", "TP6A",
                                                                  "TP200", "VM1M", "TP20"}));
        // TP200 has no mark in the list but is flagged for this head, so the note must appear
        // together with the rack box.
        Choose(d, kProbes, "TP200");
        EXPECT_NE(d.Text(5147).find("Autojoint"), std::string::npos);
        EXPECT_TRUE(d.IsVisible(5498));
        EXPECT_EQ(d.Text(5498), "Enable the SCR200");
        Choose(d, kProbes, "VM1M");
        EXPECT_EQ(d.Text(5147), "");
        EXPECT_FALSE(d.IsVisible(5498));
        // The same check box now serves the other rack, so its caption has to change.
        Choose(d, kProbes, "TP20");
        EXPECT_EQ(d.Text(5498), "Enable the MCR20");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_probes_sensors.png"));
        EXPECT_FALSE(Position(d, kHeads, "MSP-2") >= 0) << "only for interface types 15 and 16";
        d.Click(IDCANCEL);
    });
}

TEST_F(SystemOptionsTest, ProbesPageStoresTheChoiceWhenLeft)
{
    // Expected codes, option bits and profile keys after one pass through the page. A null angleA
    // means the angle is not checked, as hard probes write none.
    struct Case {
        const char* name;
        const char* head;
        const char* probe;   // null: none chosen
        bool rack;
        int headCode, probeCode;
        bool indexingBit, scrBit, mcrBit, hardProbes;
        int scrKey, mcrKey;  // "Rack 0 OnLine" after; -1 not written
        const char* angleA;
    };
    // Both rack bits are set before; a rack probe sets its own bit and leaves the other.
    const Case cases[] = {
        {"PH10 with TP200 and the rack", "PH10", "TP200", true, 11, 5, true, true, true, false, 1, -1, "7.50"},
        {"MIH with TP20 and the rack", "MIH *No Prompt", "TP20", true, 7, 9, false, true, true, false, -1, 1, "-1.00"},
        {"hard probes", "Hard Probes", nullptr, false, 16, -1, false, false, false, true, 0, 0, nullptr},
        {"a new head leaves no probe", "PH1", nullptr, false, 1, -1, false, false, false, false, 0, 0, "-1.00"},
    };
    // In the first case PH10 is code 11, an indexing head, so "Angle A" becomes 7.50. TP200 writes
    // only the SCR200 key, so the MCR20 key stays absent and its bit stays set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("probe-page"));
        // With both bits set beforehand, the cases without a probe can show that the bits are
        // really cleared.
        g_globalData.Options().Take((1u << optionbit::kFirstRackType) | (1u << optionbit::kSecondRackType));
        // The flag is global and the hard probes case turns it on, so each case starts it again
        // from false.
        g_hardProbeSupport = false;
        Run([&](CDialogScript& d) {
            Show(d, DefaultProbePage::IDD);
            Choose(d, kHeads, c.head);
            if (c.probe)
                Choose(d, kProbes, c.probe);
            // The box starts unticked in the fresh profile, so one click enables the rack; it is
            // shown only once a rack probe is chosen.
            if (c.rack)
                d.Click(5498);
            // Changing the page is what stores the choice; the cancel afterwards must not take it
            // back.
            Show(d, DefaultStatePage::IDD);
            d.Click(IDCANCEL);
        });
        // The default is -9 because -1 is a real stored value here, meaning nothing was chosen.
        EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "Probe Head Model", -9), c.headCode);
        EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "Probe Model", -9), c.probeCode);
        EXPECT_EQ(g_optionFlags.IsBitSet(optionbit::kIndexingHead), c.indexingBit);
        EXPECT_EQ(g_optionFlags.IsBitSet(optionbit::kFirstRackType), c.scrBit);
        EXPECT_EQ(g_optionFlags.IsBitSet(optionbit::kSecondRackType), c.mcrBit);
        EXPECT_EQ(g_hardProbeSupport, c.hardProbes);
        EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "Hard Probe Support", -1), c.hardProbes ? 1 : 0);
        EXPECT_EQ(GetProfileInt("SCR200", "Rack 0 OnLine", -1), c.scrKey);
        EXPECT_EQ(GetProfileInt("MCR20", "Rack 0 OnLine", -1), c.mcrKey);
        if (c.angleA) {
            EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Angle A"), c.angleA);
        }
        // The option word is stored as a number under "cflags" and has to agree with the bits in
        // memory.
        EXPECT_DOUBLE_EQ(GetProfileDouble(kSystemSettings, "cflags", -1), g_optionFlags.GetWord());
    }
}

TEST_F(SystemOptionsTest, ProbesPageReadsTheStoredChoice)
{
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 11));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Model", 5));
    ASSERT_TRUE(WriteProfileInt("SCR200", "Rack 0 OnLine", 1));
    ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Ref Sphere", "1.0"));
    // The stored 1.0 is in inches, so metric display has to show 25.40000. The flag is global and
    // is put back at the end so that later tests still see inches.
    g_formatFlags.SetFormat(formatbit::kMetric, true);
    m_motion.interfaceType = 15;
    Run([&](CDialogScript& d) {
        Show(d, DefaultProbePage::IDD);
        EXPECT_EQ(d.Text(kHeads), "PH10");
        EXPECT_EQ(d.Text(kProbes), "TP200");
        EXPECT_EQ(d.GetCheck(5498), 1);
        EXPECT_TRUE(d.IsVisible(5217));
        EXPECT_TRUE(d.IsVisible(5659)) << "PH10 has settings of its own";
        EXPECT_EQ(d.Text(1482), "25.40000");
        EXPECT_GE(Position(d, kHeads, "MSP-2"), 0);
        // The button stores the selection and reads the head back as 11, which leads to the page
        // set for indexing heads.
        d.Click(5217);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(m_host.Called("results full screen"));
    EXPECT_TRUE(m_host.Called("probe manager 234"));
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

TEST_F(SystemOptionsTest, ProbesPageRefusesAReferenceSphereThatIsNoDiameter)
{
    struct Case { const char* name; const char* text; const char* message; };
    // 1e309 is above the largest double, about 1.8e308, so it is refused as no number, like the
    // letters, and not as out of range.
    const Case cases[] = {
        {"letters", "abc", "Please enter a number."},
        {"zero", "0", "Please enter a number between 0.01 and 10."},
        {"below zero", "-1", "Please enter a number between 0.01 and 10."},
        {"beyond a double", "1e309", "Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CDialogScript& d) {
            Show(d, DefaultProbePage::IDD);
            d.Type(1482, c.text);
            Show(d, DefaultStatePage::IDD);
            // The attempt to change pages must fail and leave this page in front.
            EXPECT_EQ(ActiveTemplate(d), DefaultProbePage::IDD);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.LastMessage(), c.message);
        // The "absent" default tells a key that was never written from one that holds an empty
        // text.
        EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Ref Sphere", "absent"), "absent");
    }
    // After the refusals, a valid diameter must get through. In inches the factor is 1, so 0.75 is
    // stored unchanged with five decimals.
    Run([&](CDialogScript& d) {
        Show(d, DefaultProbePage::IDD);
        d.Type(1482, "0.75");
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Ref Sphere"), "0.75000");
}

TEST_F(SystemOptionsTest, ProbesPageRackButtonNamesTheRackTheBoxEnables)
{
    // With "Enable the MCR20" ticked the button read "SCR200 Setup".
    struct Case { const char* probe; const char* box; const char* button; };
    const Case cases[] = {{"TP200", "Enable the SCR200", "SCR200 Setup"}, {"TP20", "Enable the MCR20", "MCR20 Setup"}};
    Run([&](CDialogScript& d) {
        Show(d, DefaultProbePage::IDD);
        Choose(d, kHeads, "PH6A");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.probe);
            Choose(d, kProbes, c.probe);
            // The tick carries over from TP200 to TP20, so a second click would switch the rack
            // off and hide the button under test.
            if (d.GetCheck(5498) != 1)
                d.Click(5498);
            EXPECT_EQ(d.Text(5498), c.box);
            EXPECT_TRUE(d.IsVisible(5217));
            EXPECT_EQ(d.Text(5217), c.button);
        }
        d.Click(IDCANCEL);
    });
}
