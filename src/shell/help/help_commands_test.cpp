// The Help menu: the user guide that comes with the program in a help window, at its
// contents or its index, and the about box; the application routes the commands.
#include "shell/help/help_commands.h"
#include "shell/help/about_box.h"

#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "shell/kalvex_app.h"

#include <gtest/gtest.h>

TEST(CHelpCommandsTest, TheGuideCoversTheFirstHour)
{
    const std::string_view guide = UserGuideText();
    for (const char* heading : {"## Contents", "## Start-up", "## The pendant of the simulated machine",
                                "## The example parts", "## Qualifying a stylus", "## Measuring",
                                "## Aligning the part", "## Constructing and printing", "## Saving and opening",
                                "## Not in this version", "## Index"}) {
        SCOPED_TRACE(heading);
        EXPECT_NE(guide.find(heading), std::string_view::npos);
    }
}

TEST(CHelpCommandsTest, ContentsAndIndexOpenTheGuideThroughTheApplication)
{
    CScriptedDriver driver;
    CHelpCommands& help = theApp.Help();
    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kContents, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(help.Window().IsWindowVisible());
    EXPECT_NE(help.Window().ShownText().find("moving the probe with"), std::string::npos)
        << "shown as a document, not as Markdown source";
    EXPECT_EQ(help.Window().ShownText().find("## "), std::string::npos);
    EXPECT_TRUE(help.Window().ShowsHeading("Contents"));
    EXPECT_FALSE(help.Window().ShowsHeading("Index"));

    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kIndex, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(help.Window().ShowsHeading("Index"));
    EXPECT_FALSE(help.Window().ShowsHeading("Contents"));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    help.CloseWindow();
    EXPECT_FALSE(help.Window().GetSafeHwnd());
}

TEST(CHelpCommandsTest, AboutShowsTheAboutBoxWithTheVersion)
{
    CScriptedDriver driver;
    std::string version;
    driver.OnDialog([&](CDialogScript& d) {
        version = d.Text(CAboutBox::kVersion);
        d.Click(IDOK);
    });
    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kAbout, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(version, LoadString(1));
    EXPECT_EQ(driver.Remaining(), 0u);
}

TEST(CHelpCommandsTest, HelpCommandsAreEnabled)
{
    for (unsigned id : {HelpCommand::kContents, HelpCommand::kIndex, HelpCommand::kUsingHelp, HelpCommand::kAbout}) {
        SCOPED_TRACE(id);
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(theApp.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    }
}

TEST(CHelpCommandsTest, TheContentsLinksLeadToTheirSections)
{
    CScriptedDriver driver;
    CHelpCommands& help = theApp.Help();
    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kContents, CN_COMMAND, nullptr, nullptr));
    auto& window = const_cast<CHelpWindow&>(help.Window());
    struct Case { const char* link; const char* heading; };
    const Case cases[] = {{"#start-up", "Start-up"},
                          {"#the-pendant-of-the-simulated-machine", "The pendant of the simulated machine"},
                          {"#the-example-parts", "The example parts"},
                          {"#not-in-this-version", "Not in this version"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_TRUE(window.FollowLink(c.link));
        EXPECT_TRUE(window.ShowsHeading(c.heading));
    }
    EXPECT_FALSE(window.FollowLink("#no-such-section"));
    help.CloseWindow();
}
