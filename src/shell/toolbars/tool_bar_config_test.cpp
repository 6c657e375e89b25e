/*
 * Runs the tool-bar configuration command against a scripted dialog and an in-memory frame. Each
 * test queues what the operator will do, sends the command, and then compares the host's bars, the
 * option bits and the profile with what OK or Cancel should have left. The script must be queued
 * before the command, because the dialog opens and closes inside OnCommand.
 */
#include "shell/toolbars/tool_bar_config_commands.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "shell/toolbars/tool_bar_config_dlg.h"
#include "controls/window_placement.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using D = CToolBarConfigDlg;

// Stands in for both the frame and the read-out display, keeping each state in a plain field the
// tests can set and compare.
class ScriptedToolBarHost : public IToolBarConfigHost, public IReadoutDisplay {
public:
    CWnd* DialogParent() override { return nullptr; }
    bool IsToolBarVisible(unsigned barId) const override
    {
        // Looks up without inserting, so asking about an unknown bar gives false and leaves the
        // map as it was.
        const auto it = bars.find(barId);
        return it != bars.end() && it->second;
    }
    // Adds an entry for an id not yet in the map, so a call for an unexpected bar would make the
    // whole-map comparisons fail.
    void ShowToolBar(unsigned barId, bool show) override { bars[barId] = show; }
    bool IsLargeReadoutVisible() const override { return largeReadout; }
    void ShowLargeReadout(bool show) override { largeReadout = show; }
    bool IsControllerStripVisible() const override { return strip; }
    void ShowControllerStrip(bool show) override { strip = show; }
    bool IsMotorControlsVisible() const override { return motors; }
    void SetMotorControls(bool show) override { motors = show; }
    bool CloseOnScreenReadout() override
    {
        // The old state is taken before clearing, since the caller is told whether the read-out
        // had been on.
        const bool was = g_droOn;
        g_droOn = false;
        return was;
    }
    void Relayout() override { ++relayouts; }
    void SyncDroWindow() override {}
    void ToggleOnScreenDro() override { g_droOn = !g_droOn; }

    // The opening state: graphic, PCS and feature bars shown; construction, run and edit bars
    // hidden.
    std::map<unsigned, bool> bars = {{879, true}, {308, true}, {310, true}, {312, false}, {314, false}, {316, false}};
    bool largeReadout = false;
    bool strip = false;
    bool motors = false;
    int relayouts = 0;
};

class ToolBarConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog and the command both write to the profile, so it is pointed at a temporary
        // folder first.
        SetProfileFolder(testsupport::MakeTempDir("toolbars"));
        ResetProgramGlobals();
    }
    void TearDown() override
    {
        // The script collects its errors instead of stopping the test; here they become failures.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        SetProfileFolder("");
        ResetProgramGlobals();
    }

    CScriptedDriver m_script;
    ScriptedToolBarHost m_host;
    // One host object fills both roles. The commands keep references to it, so it is declared
    // first and must stay the same object.
    ToolBarConfigCommands m_commands{m_host, m_host};
};

TEST_F(ToolBarConfigTest, BoxesOpenAsTheBarsAreAndOkAppliesThem)
{
    // The strip starts shown so that the single click below tests hiding it, while the motion
    // ribbon tests showing.
    m_host.strip = true;
    m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(D::kFullDro), 0);
        EXPECT_EQ(d.GetCheck(D::kGraphicTools), 1);
        EXPECT_EQ(d.GetCheck(D::kPcsTools), 1);
        EXPECT_EQ(d.GetCheck(D::kFeatureTools), 1);
        EXPECT_EQ(d.GetCheck(D::kConstructTools), 0);
        EXPECT_EQ(d.GetCheck(D::kEditTools), 0);
        EXPECT_EQ(d.GetCheck(D::kRunTools), 0);
        EXPECT_EQ(d.GetCheck(D::kInterfaceStrip), 1);
        EXPECT_EQ(d.GetCheck(D::kMotionRibbon), 0);
        d.Click(D::kPcsTools);
        d.Click(D::kConstructTools);
        d.Click(D::kRunTools);
        d.Click(D::kInterfaceStrip);
        d.Click(D::kMotionRibbon);
        d.Click(IDOK);
    });
    ASSERT_TRUE(m_commands.OnCommand(cmd::kToolBarStatus));
    // Nothing left in the script proves that the dialog really opened.
    EXPECT_EQ(m_script.Remaining(), 0u);
    // The three bars clicked change over: 308 goes from shown to hidden, 312 and 314 from hidden
    // to shown. The others keep their state.
    const std::map<unsigned, bool> expected = {{879, true}, {308, false}, {310, true},
                                               {312, true}, {314, true},  {316, false}};
    EXPECT_EQ(m_host.bars, expected);
    EXPECT_FALSE(m_host.strip);
    EXPECT_TRUE(m_host.motors);
    EXPECT_FALSE(m_host.largeReadout);
    // Five changes still cause a single new layout.
    EXPECT_EQ(m_host.relayouts, 1);
}

TEST_F(ToolBarConfigTest, CancelChangesNoBarButKeepsThePosition)
{
    m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
        d.Click(D::kFullDro);
        d.Click(D::kPcsTools);
        d.Click(IDCANCEL);
    });
    const auto before = m_host.bars;
    ASSERT_TRUE(m_commands.OnCommand(cmd::kToolBarStatus));
    EXPECT_EQ(m_host.bars, before);
    EXPECT_FALSE(m_host.largeReadout);
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kLargeReadout));
    EXPECT_EQ(m_host.relayouts, 0);
    CWindowPlacement placement;
    // No placement was stored beforehand, so one that reads back must have been written by Cancel.
    EXPECT_TRUE(ReadWindowPlacement(placement, "Settings", "ToolControlPos"));
}

TEST_F(ToolBarConfigTest, FullDroHidesTheGraphicBarAndGivesItBackAfterwards)
{
    struct Case {
        const char* name;
        bool graphicBarBefore;
    };
    const Case cases[] = {{"graphic bar shown", true}, {"graphic bar hidden", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramGlobals();
        // Assigns into the existing host, so the references held by m_commands stay valid for the
        // next case.
        m_host = ScriptedToolBarHost{};
        m_host.bars[879] = c.graphicBarBefore;
        // Starts on, so that the false checked after OK shows the command closed it.
        g_droOn = true;

        // On: the large read-out replaces the graphic view; the on-screen read-out closes.
        m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
            d.Click(D::kFullDro);
            d.Click(IDOK);
        });
        ASSERT_TRUE(m_commands.OnCommand(cmd::kToolBarStatus));
        EXPECT_TRUE(m_host.largeReadout);
        EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kLargeReadout));
        EXPECT_FALSE(m_host.bars[879]);
        // The bar's earlier state is kept here for the way back. The default of -5 can be neither
        // 0 nor 1, so a missing entry fails the check.
        EXPECT_EQ(GetProfileFlag("SYSTEM SETTINGS", "GrFull", -5), c.graphicBarBefore ? 1 : 0);
        EXPECT_FALSE(g_droOn);
        // The host's close only clears the global, so this entry has to be written by the command.
        EXPECT_EQ(GetProfileFlag("SYSTEM SETTINGS", "DRO On", -5), 0);

        // While the large read-out shows, "Graphic Tools" is indeterminate when the bar was
        // shown before; off again brings the bar back as it was.
        const int expectedGraphic = c.graphicBarBefore ? 2 : 0;
        // Capturing by reference works because the script runs inside OnCommand below, while
        // expectedGraphic is still in scope.
        m_script.OnDialog(D::kTemplate, [&](CDialogScript& d) {
            EXPECT_EQ(d.GetCheck(D::kFullDro), 1);
            EXPECT_EQ(d.GetCheck(D::kGraphicTools), expectedGraphic);
            d.Click(D::kFullDro);
            d.Click(IDOK);
        });
        ASSERT_TRUE(m_commands.OnCommand(cmd::kToolBarStatus));
        EXPECT_FALSE(m_host.largeReadout);
        EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kLargeReadout));
        EXPECT_EQ(m_host.bars[879], c.graphicBarBefore);
    }
}

TEST_F(ToolBarConfigTest, ShowsItsToolTipsWhenTheyAreOn)
{
    // The tips depend on this option, so it is set before the dialog opens.
    g_optionFlags.SetOption(optionbit::kToolTips);
    m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
        d.Hover(D::kFullDro);
        // Checks the pairing in the dialog's tip table: the box must show the text of its own
        // string id.
        EXPECT_EQ(d.ShownToolTip(), "Enable the Large DRO. Note: eliminates the Graphics View.");
        d.Hover(D::kInterfaceStrip);
        EXPECT_EQ(d.ShownToolTip(), "Toggle the CMM Interface Data Feedback Display.");
        d.SaveImage(testsupport::OutputDir() + "/tool_bar_configuration.png");
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(m_commands.OnCommand(cmd::kToolBarStatus));
}

} // namespace
