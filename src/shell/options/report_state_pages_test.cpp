// The "Report States" and "SPC Formats" pages through the real sheet: what they show from
// the profile, what leaving them stores, and what "Update" changes at once.
#include "shell/options/default_spc_page.h"
#include "shell/options/default_state_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/typed_profile.h"
#include "platform/text.h"
#include "shell/options/options_test_support.h"

namespace {

// Each pair holds the radio button ticked for an empty profile, then its alternative.
constexpr UINT kStateIds[][2] = {{2022, 2023}, {2027, 102}, {2024, 5223}, {5021, 5035}, {2028, 5225}, {2101, 5227}};

} // namespace

TEST_F(SystemOptionsTest, ReportStatesShowTheDefaultsOfAnEmptyProfile)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultStatePage::IDD);
        for (const auto& pair : kStateIds) {
            EXPECT_EQ(d.GetCheck(pair[0]), 1) << pair[0];
            EXPECT_EQ(d.GetCheck(pair[1]), 0) << pair[1];
        }
        EXPECT_EQ(d.Text(5023), "120");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_report_states.png"));
        d.Click(IDCANCEL);
    });
}

// Each case changes one control, leaves the page and cancels. The chosen value must reach its
// profile key while the format word in force stays the same.
TEST_F(SystemOptionsTest, LeavingReportStatesStoresTheStartUpDefaultsOnly)
{
    struct Case {
        const char* name;
        UINT click;          // radio clicked, 0 none
        const char* font;    // typed font size, null none
        const char* key;
        int stored;
        size_t messages;     // font size note
    };
    const Case cases[] = {
        {"metric", 2023, nullptr, "uom", 1, 0},
        {"degrees minutes seconds", 102, nullptr, "dms", 1, 0},
        {"polar", 5223, nullptr, "pol", 1, 0},
        {"day first", 5035, nullptr, "date format", 1, 0},
        {"CAD off", 5225, nullptr, "Display", 1, 0},
        {"read-out on", 5227, nullptr, "DRO On", 1, 0},
        {"font size", 0, "100", "Dspl font size", 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops cached profile values before the folder changes, so nothing from the previous case
        // is read back.
        ResetProfileCache();
        SetProfileFolder(testsupport::MakeTempDir("report-states"));
        // Gives every case the same known format word, so that any change to the running format
        // shows up below.
        g_globalData.Format().Take(8400);
        // The driver keeps the messages of all earlier cases, so only the difference from this
        // count belongs to the current one.
        const size_t before = m_script.MessageBoxes().size();
        Run([&](CDialogScript& d) {
            Show(d, DefaultStatePage::IDD);
            if (c.click)
                d.Click(c.click);
            if (c.font)
                d.Type(5023, c.font);
            Show(d, DefaultSPCPage::IDD);
            d.Click(IDCANCEL);
        });
        // The fallback -7 is not an expected value in the table, so a key that was never written
        // cannot pass.
        EXPECT_EQ(GetProfileInt(kSystemSettings, c.key, -7), c.stored);
        EXPECT_EQ(m_script.MessageBoxes().size() - before, c.messages);
        EXPECT_EQ(g_formatFlags.GetWord(), 8400u) << "the running program keeps its format";
        EXPECT_EQ(GetProfileInt(kSystemSettings, "default settings", -1), 8400);
    }
}

// Covers both sides of the range and a text that is no number; 59 is one below the lowest accepted
// size of 60.
TEST_F(SystemOptionsTest, ReportStatesRefuseAFontSizeOutOfRange)
{
    struct Case { const char* name; const char* text; const char* message; };
    const Case cases[] = {{"far too large", "99999", "Please enter an integer between 60 and 360."},
                          {"too small", "59", "Please enter an integer between 60 and 360."},
                          {"not a number", "big", "Please enter an integer."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("report-font"));
        Run([&](CDialogScript& d) {
            Show(d, DefaultStatePage::IDD);
            d.Type(5023, c.text);
            // OK must be refused and the sheet must stay open; Cancel then closes it without
            // storing the font size, so the fallback -1 comes back below.
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.LastMessage(), c.message);
        EXPECT_EQ(GetProfileInt(kSystemSettings, "Dspl font size", -1), -1);
    }
}

TEST_F(SystemOptionsTest, UpdateAppliesTheReportStatesAtOnce)
{
    // 8400 is 8192 + 128 + 64 + 16, that is bits 13, 7, 6 and 4. Bits 0, 1 and 11, checked at the
    // end, are therefore clear at the start and can only have been set during the run.
    g_globalData.Format().Take(8400);
    Run([&](CDialogScript& d) {
        Show(d, DefaultStatePage::IDD);
        d.Click(2023);
        d.Click(102);
        d.Click(5223);
        d.Click(5035);
        d.Click(5225);
        d.Click(5227);
        // Applies the six choices to the running program; the Cancel after it must not undo them.
        d.Click(2003);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(g_formatFlags.IsBitSet(0));
    EXPECT_TRUE(g_formatFlags.IsBitSet(11));
    EXPECT_TRUE(g_formatFlags.IsBitSet(1));
    EXPECT_EQ(g_dateFormat, 1);
    EXPECT_TRUE(g_globalData.Display().FullScreen());
    EXPECT_TRUE(g_droOn);
    EXPECT_TRUE(m_host.Called("sync dro"));
    // The fixture starts this text as "unset", so an empty text proves that the status line was
    // written.
    EXPECT_EQ(m_status.m_text, "");
    EXPECT_EQ(GetProfileInt(kSystemSettings, "uom", -1), -1) << "Update writes nothing";
}

// Each case starts from a stored format or none, makes its clicks and leaves the page. Format 1
// also writes the five option keys, while format 0 leaves them absent.
TEST_F(SystemOptionsTest, SpcFormatsShowAndStoreTheOptions)
{
    struct Case {
        const char* name;
        const char* format;   // stored "SPC Output Format", null absent
        std::vector<UINT> clicks;
        int formatAfter;
        int optionsAfter[5];  // -1: not written
        int realTimeAfter;    // "SPC RealTime Record"
    };
    const Case cases[] = {
        {"empty profile, left as shown", nullptr, {}, 1, {1, 1, 1, 0, 0}, 0},
        {"results only unticks the includes", nullptr, {40222}, 1, {0, 0, 0, 0, 1}, 0},
        {"extended writes only the format", nullptr, {5679}, 0, {-1, -1, -1, -1, -1}, 0},
        {"an unknown format reads as extended", "7", {}, 0, {-1, -1, -1, -1, -1}, 0},
        {"fixtures ticked", "1", {5689}, 1, {1, 1, 1, 1, 0}, 0},
        {"the real-time record after each run, in either format", "0", {5690}, 0, {-1, -1, -1, -1, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("spc-formats"));
        if (c.format) {
            ASSERT_TRUE(WriteProfileString(kSystemSettings, "SPC Output Format", c.format));
        }
        Run([&](CDialogScript& d) {
            Show(d, DefaultSPCPage::IDD);
            // A missing key counts as format 1, whereas any other stored text, such as "7", shows
            // the page in format 0.
            const bool comma = c.format == nullptr || std::string(c.format) == "1";
            EXPECT_EQ(d.GetCheck(5680), comma ? 1 : 0);
            EXPECT_EQ(d.IsVisible(5686), comma);
            EXPECT_TRUE(d.IsVisible(5690));
            EXPECT_EQ(d.GetCheck(5690), 0) << "off in a new profile";
            for (UINT id : c.clicks)
                d.Click(id);
            // True only for the results-only case, where the include box must be both disabled and
            // unticked.
            if (c.formatAfter == 1 && c.optionsAfter[4] == 1) {
                EXPECT_FALSE(d.IsEnabled(5686));
                EXPECT_EQ(d.GetCheck(5686), 0);
            }
            Show(d, DefaultStatePage::IDD);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(GetProfileInt(kSystemSettings, "SPC Output Format", -1), c.formatAfter);
        // Key numbers start at 1 and are padded to three digits: i = 0 reads "SPC Opt001" and i =
        // 4 reads "SPC Opt005".
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GetProfileInt(kSystemSettings, Format("SPC Opt%03d", i + 1), -1), c.optionsAfter[i]) << i;
        // Written in either format; a stored 0 differs from the fallback -1, so this also proves
        // that the key exists.
        EXPECT_EQ(GetProfileInt(kSystemSettings, "SPC RealTime Record", -1), c.realTimeAfter);
    }
}

// Runs through both starting states, with and without a click, and compares the option bit in
// memory and, after a click, in the profile.
TEST_F(SystemOptionsTest, SpcFormatsPageSwitchesStatisticsCollection)
{
    struct Case { const char* name; bool on; bool click; bool onAfter; };
    const Case cases[] = {
        {"off in a new installation, left off", false, false, false},
        {"switched on", false, true, true},
        {"switched off again", true, true, false},
        {"left on", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("spc-statistics"));
        // The page takes its tick from this global word, so the bit must be set before the sheet
        // opens.
        g_optionFlags.SetOption(optionbit::kStatistics, c.on);
        Run([&](CDialogScript& d) {
            Show(d, DefaultSPCPage::IDD);
            EXPECT_EQ(d.GetCheck(5691), c.on ? 1 : 0);
            if (c.click)
                d.Click(5691);
            Show(d, DefaultStatePage::IDD);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(g_optionFlags.IsBitSet(optionbit::kStatistics), c.onAfter);
        // Without a click the profile need not hold the word at all, so the stored bit is checked
        // only after a change.
        if (c.click) {
            // The option word is kept as a decimal number, so it is converted back to an integer
            // before the bit is shifted out.
            const auto stored = static_cast<std::uint32_t>(GetProfileDouble(kSystemSettings, "cflags", 0.0));
            EXPECT_EQ((stored >> optionbit::kStatistics) & 1u, c.onAfter ? 1u : 0u) << "kept for the next start";
        }
    }
    // g_optionFlags outlives the fixture; clearing the bit keeps the last case from affecting
    // later tests.
    g_optionFlags.SetOption(optionbit::kStatistics, false);
}

// Checks only that the page can be shown and its image saved; the picture itself is not compared
// with anything.
TEST_F(SystemOptionsTest, SpcFormatsScreenshot)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultSPCPage::IDD);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_spc_formats.png"));
        d.Click(IDCANCEL);
    });
}
