// The System Options sheet through the scripted driver: the gate, the first page, the
// page that was left, OK and Cancel, the preloaded CMM and Digital I/O pages, refused writes.
#include "shell/options/system_options.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/typed_profile.h"
#include "shell/options/default_cmm_page.h"
#include "shell/options/default_spc_page.h"
#include "shell/options/default_state_page.h"
#include "shell/options/default_tol_page.h"
#include "model/settings_globals.h"
#include "shell/options/options_test_support.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// With the "KDM" switch set the command returns without a sheet, a message, a host call or a
// redraw. The test reads this from what stays untouched.
TEST_F(SystemOptionsTest, TheEditLockKeepsTheSheetShut)
{
    ASSERT_TRUE(WriteProfileBool(kSystemSettings, "KDM", true));
    // This handler is queued but must not run. A sheet that did open would use it up and leave
    // Remaining() at 0 instead of 1.
    m_script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    m_options.OnSystemOptions();
    EXPECT_EQ(m_script.Remaining(), 1u) << "no sheet was shown";
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_window.m_graphicsRedraws, 0);
}

TEST_F(SystemOptionsTest, TheCommandIsTheAreasAndAlwaysEnabled)
{
    // Starts false so that the true checked below has to come from OnUpdateCommand.
    bool enabled = false;
    EXPECT_TRUE(m_options.OnUpdateCommand(SystemOptions::kCommand, enabled));
    EXPECT_TRUE(enabled);
    // An id other than kCommand must be declined by both calls, whatever state `enabled` holds
    // from the call before.
    EXPECT_FALSE(m_options.OnUpdateCommand(10178, enabled));
    EXPECT_FALSE(m_options.OnCommand(10178));
}

TEST_F(SystemOptionsTest, OpensOnTheStoredPageOrTheFirstWhenItIsOutOfRange)
{
    struct Case { const char* name; int stored; bool first; };
    // -99 is this table's own mark for "write nothing". That case has to come first: nothing here
    // deletes "default page", so after a later case the key would no longer be absent. The sheet
    // has ten pages, so the valid indices are 0 to 9 and 12 is already out of range.
    const Case cases[] = {{"absent", -99, true}, {"minus one", -1, true}, {"two", 2, false},
                          {"twelve", 12, true}, {"far beyond", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != -99) {
            ASSERT_TRUE(WriteProfileInt(kSystemSettings, "default page", c.stored));
        }
        // No case expects -1, so a handler that never ran fails the comparison below.
        int shown = -1;
        Run([&](CDialogScript& d) {
            EXPECT_EQ(d.Window().GetWindowText(), "System Options");
            shown = Sheet(d).GetActiveIndex();
            d.Click(IDCANCEL);
        });
        // A stored 2 opens page 2, while -1, 12 and 1000 open page 0.
        EXPECT_EQ(shown, c.first ? 0 : c.stored);
        EXPECT_GT(m_window.m_graphicsRedraws, 0) << "the graphic window redraws after the sheet";
    }
}

// Pages store when they are left, not when the sheet closes. Cancel therefore does not take back
// what an earlier page turn has written.
TEST_F(SystemOptionsTest, CancelAfterLeavingAPageKeepsWhatThatPageStored)
{
    Run([&](CDialogScript& d) {
        Show(d, DefaultSPCPage::IDD);
        d.Click(5679); // extended format
        // Turning to the state page is the step that makes the SPC page store its format and its
        // own index. Without it the later checks would have nothing to find.
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    // The fallback of -1 differs from the expected 0, so a key that was never written cannot pass.
    EXPECT_EQ(GetProfileInt(kSystemSettings, "SPC Output Format", -1), 0);
    // The SPC page was the one left: the next sheet opens there.
    UINT opened = 0;
    // The second sheet shows which index the first one left behind. Cancel did not replace it with
    // the state page, which was the active one.
    Run([&](CDialogScript& d) {
        opened = ActiveTemplate(d);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(opened, DefaultSPCPage::IDD);
}

// The reverse vector is the exception to storing on a page turn: the tick waits for OK, and then
// reaches both the motion object and the profile.
TEST_F(SystemOptionsTest, TheReverseVectorChangesOnlyWithOk)
{
    struct Case { const char* name; UINT button; bool stored; };
    const Case cases[] = {{"cancel", IDCANCEL, false}, {"ok", IDOK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch and its profile entry are both put back for each case, because the click
        // toggles the box and needs it to start cleared.
        m_motion.reverseHitVector = false;
        ASSERT_TRUE(WriteProfileBool(kSystemSettings, "Vector", false));
        Run([&](CDialogScript& d) {
            Show(d, DefaultCMMPage::IDD);
            EXPECT_EQ(d.GetCheck(5048), 0);
            d.Click(5048);
            // Leaving the CMM page before the button is pressed lets the cancel case prove that a
            // page turn alone stores nothing here.
            Show(d, DefaultStatePage::IDD);
            d.Click(c.button);
        });
        EXPECT_EQ(m_motion.reverseHitVector, c.stored);
        // The fallback is the opposite of the expected value, so a missing "Vector" entry fails in
        // both cases.
        EXPECT_EQ(GetProfileBool(kSystemSettings, "Vector", !c.stored), c.stored);
    }
}

TEST_F(SystemOptionsTest, CmmAndDigitalIoPagesStoreOnOk)
{
    struct Case {
        const char* name;
        bool metric;
        const char* stored;  // "In Position" before; null: absent
        const char* shown;
        const char* typed;   // null: unchanged
        double after;        // "In Position" after OK
    };
    // The profile holds inches whatever the display unit, at 25.4 mm to the inch. A stored 0.01
    // shows as 0.254 in metric, and a typed 2.54 is stored as 2.54 / 25.4 = 0.1. With no entry the
    // value is 1 inch, shown as "1" or "25.4".
    const Case cases[] = {
        {"absent, inch", false, nullptr, "1", nullptr, 1.0},
        {"absent, metric", true, nullptr, "25.4", nullptr, 1.0},
        {"metric shows millimetres and keeps the inches", true, "0.01", "0.254", nullptr, 0.01},
        {"typed in millimetres", true, "0.01", "0.254", "2.54", 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        // Cleared for each case because the case before ended with it true. The box must start
        // unticked for the click on 5436 to set it.
        g_cmmHealthy = false;
        // An absent case has to delete the entry, since OK in the preceding case wrote one.
        ASSERT_TRUE(c.stored ? WriteProfileString(kSystemSettings, "In Position", c.stored)
                             : DeleteProfileEntry(kSystemSettings, "In Position"));
        Run([&](CDialogScript& d) {
            Show(d, DefaultCMMPage::IDD);
            EXPECT_EQ(d.Text(5491), c.shown);
            if (c.typed)
                d.Type(5491, c.typed);
            // The CMM page is left here while Digital I/O is still active at OK, so one run covers
            // a page that was turned away from and one that was not.
            Show(d, DefaultIOPage::IDD);
            EXPECT_EQ(d.GetCheck(5436), 0);
            d.Click(5436);
            d.Click(IDOK);
        });
        // Compared with a small tolerance because the metric cases pass through a conversion to
        // millimetres and back.
        EXPECT_NEAR(GetProfileDouble(kSystemSettings, "In Position", -1), c.after, 1e-9);
        EXPECT_TRUE(g_cmmHealthy);
        EXPECT_TRUE(GetProfileBool(kSystemSettings, "CMM Healthy", false));
    }
    // The format flags are global and outlive this test, so the unit goes back to inches for the
    // tests that follow.
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

TEST_F(SystemOptionsTest, TheDigitalIoPageWritesNoDefaultPage)
{
    // With no page stored the sheet opens on the state page, and leaving it writes index 0.
    // Turning back then leaves Digital I/O, index 8, which must not overwrite that 0.
    Run([&](CDialogScript& d) {
        Show(d, DefaultIOPage::IDD);
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(GetProfileInt(kSystemSettings, "default page", -5), 0) << "the state page, left last";
}

TEST_F(SystemOptionsTest, InterfaceShowsTheRestartNoteOnlyAfterOk)
{
    struct Case { const char* name; bool answer; size_t messages; };
    const Case cases[] = {{"cancelled", false, 0}, {"chosen", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.interfaceAnswer = c.answer;
        // The script's message list keeps growing over the cases, so each case counts from where
        // it started.
        const size_t before = m_script.MessageBoxes().size();
        Run([&](CDialogScript& d) {
            Show(d, DefaultCMMPage::IDD);
            // Control 1000 on the CMM page asks the host to run the interface choice, which the
            // test host answers with interfaceAnswer.
            d.Click(1000);
            // The sheet itself is cancelled in both cases. The restart note depends on the answer
            // to the interface choice, not on how the sheet closes.
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.MessageBoxes().size() - before, c.messages);
        if (c.messages) {
            EXPECT_NE(m_script.LastMessage().find("after restarting the application"), std::string::npos);
        }
    }
}

TEST_F(SystemOptionsTest, ARefusedProfileWriteIsReportedWhenTheSheetCloses)
{
    SetProfileFolder(m_dir + "/blocked");
    // A folder takes the name of the profile file, so the file cannot be opened for writing and
    // the stores at OK fail.
    fs::create_directories(m_dir + "/blocked/Kalvex.ini");
    Run([&](CDialogScript& d) { d.Click(IDOK); });
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_NE(m_script.LastMessage().find("could not be written"), std::string::npos);
}

// The order matters beyond looks, because "default page" holds a position: Report States is 0,
// Digital I/O is 8 and SPC Formats is 9. Moving a page changes what stored indices mean.
TEST_F(SystemOptionsTest, ThePagesStandInTheirOrder)
{
    std::vector<std::string> captions;
    Run([&](CDialogScript& d) {
        for (int i = 0; i < Sheet(d).GetPageCount(); ++i)
            captions.push_back(Sheet(d).GetPage(i)->GetCaption());
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Report States", "Feature Characteristics", "CMM Characteristics",
                                                  "Enhanced Features", "Tolerance", "Probes / Sensors", "File Locations",
                                                  "Graphic Controls", "Digital I/O", "SPC Formats"}));
}

TEST_F(SystemOptionsTest, OkStoresEveryPage)
{
    // The values the settings loader gives a new installation; the presets come from Reset
    // Defaults. Every question about a missing default folder takes its default answer, Yes.
    g_multipointErrorLimit = 0.001;
    g_positionalTol = 0.002;
    Run([&](CDialogScript& d) {
        // Each page is shown once, in order, so the last one, index 9, is still active when OK is
        // pressed.
        for (int i = 0; i < Sheet(d).GetPageCount(); ++i) {
            d.SelectPage(i);
            EXPECT_EQ(Sheet(d).GetActiveIndex(), i);
            const UINT page = ActiveTemplate(d);
            // On the tolerance page control 1000 is Reset Defaults, which fills in the presets.
            // The same id on the CMM page starts the interface choice, so the page has to be
            // checked before the click.
            if (page == DefaultTolPage::IDD)
                d.Click(1000);
            if (page == DefaultCMMPage::IDD || page == DefaultIOPage::IDD) {
                EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + (page == DefaultCMMPage::IDD
                                                                      ? "/options_cmm_characteristics.png"
                                                                      : "/options_digital_io.png")));
            }
        }
        d.Click(IDOK);
    });
    const std::pair<const char*, const char*> keys[] = {
        {kSystemSettings, "uom"},          {kSystemSettings, "Min. Pts Line"}, {kSystemSettings, "In Position"},
        {"DCC Settings", "DCC"},           {kSystemSettings, "Tol Col"},       {"PROBE SYSTEM", "Probe Head Model"},
        {kSystemSettings, "Default SPC Dir"}, {"Graphic Settings", "Snap Angle"}, {kSystemSettings, "CMM Healthy"},
        {kSystemSettings, "SPC Output Format"}, {kSystemSettings, "cflags"},
    };
    // The text "absent" is the fallback, so the check asks whether an entry was written at all,
    // not what it holds.
    for (const auto& [section, key] : keys)
        EXPECT_NE(GetProfileString(section, key, "absent"), "absent") << section << " / " << key;
    EXPECT_EQ(GetProfileInt(kSystemSettings, "default page", -1), 9) << "the SPC page was active at OK";
}

TEST_F(SystemOptionsTest, ToolTipsFollowTheToolTipOption)
{
    struct Case { const char* name; bool on; UINT page; UINT control; const char* tip; };
    const Case cases[] = {
        {"tolerance limit", true, DefaultTolPage::IDD, 5406, "Enter the upper tolerance limit for the X reported position."},
        {"inch decimals", true, DefaultTolPage::IDD, 5419,
         "Enter the decimal place precision for reporting in inch format. Max 5."},
        {"read-out on, as the system crosses them", true, DefaultStatePage::IDD, 5227,
         "Sets the system default to show the on-screen Digital Readout at startup."},
        {"tips off", false, DefaultTolPage::IDD, 5406, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kToolTips, c.on);
        // The tips-off case expects an empty text, so the start value must differ from it to
        // reveal a handler that never ran.
        std::string shown = "unset";
        Run([&](CDialogScript& d) {
            Show(d, c.page);
            d.Hover(c.control);
            shown = d.ShownToolTip();
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(shown, c.tip);
    }
}

// Every page fits the sheet as its first page makes it, so that going through the pages never
// grows the window (the SPC Formats page once made it half as tall again, and it stayed so):
// opened on any page, the sheet is no taller than opened on the first.
TEST_F(SystemOptionsTest, NoPageIsLargerThanTheSheetOpensWith)
{
    int pages = 0;
    // A first sheet is opened just to count the pages, so the loop follows the sheet when pages
    // are added.
    Run([&](CDialogScript& d) {
        pages = Sheet(d).GetPageCount();
        d.Click(IDCANCEL);
    });
    ASSERT_GT(pages, 1);
    std::vector<std::pair<std::string, CSize>> sizes;
    for (int i = 0; i < pages; ++i) {
        ASSERT_TRUE(WriteProfileInt(kSystemSettings, "default page", i));
        Run([&](CDialogScript& d) {
            // Pending messages are handled before measuring, so that work still queued from the
            // opening is counted in the size.
            d.Pump();
            CRect window;
            d.Window().GetWindowRect(&window);
            sizes.emplace_back(Sheet(d).GetPage(Sheet(d).GetActiveIndex())->GetCaption(), window.Size());
            d.Click(IDCANCEL);
        });
    }
    // Shows that every start page gave a measurement, and that sizes.front() below exists and
    // belongs to page 0.
    ASSERT_EQ(sizes.size(), static_cast<std::size_t>(pages));
    for (const auto& [page, size] : sizes) {
        EXPECT_LE(size.cy, sizes.front().second.cy) << page;
    }
}

// Opened on the Enhanced Features page it was 1066x280 and grew at the first larger page:
// the sheet is one size whatever page it opens on, and turning every page keeps it.
TEST_F(SystemOptionsTest, TheSheetIsOneSizeOnEveryPage)
{
    int pages = 0;
    Run([&](CDialogScript& d) {
        pages = Sheet(d).GetPageCount();
        d.Click(IDCANCEL);
    });
    ASSERT_GT(pages, 1);
    // Set by the first measurement of the first run and kept over all the runs. Every later page
    // of every sheet is held to that one size.
    std::optional<CSize> first;
    for (int start = 0; start < pages; ++start) {
        ASSERT_TRUE(WriteProfileInt(kSystemSettings, "default page", start));
        Run([&](CDialogScript& d) {
            d.Pump();
            for (int i = 0; i < pages; ++i) {
                // Starts with the page the sheet opened on and wraps round. With ten pages and
                // start 8 the order is 8, 9, 0, 1 and so on to 7.
                d.SelectPage((start + i) % pages);
                d.Pump();
                CRect window;
                d.Window().GetWindowRect(&window);
                const std::string page = Sheet(d).GetPage(Sheet(d).GetActiveIndex())->GetCaption();
                if (!first)
                    first = window.Size();
                EXPECT_EQ(window.Width(), first->cx) << "opened on page " << start << ", showing " << page;
                EXPECT_EQ(window.Height(), first->cy) << "opened on page " << start << ", showing " << page;
            }
            d.Click(IDCANCEL);
        });
    }
}
