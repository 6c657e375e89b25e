// The Help menu: the user guide that comes with the program in a help window, at its
// contents or its index, and the about box; the application routes the commands.
#include "shell/help/help_commands.h"
#include "shell/help/about_box.h"

#include "platform/string_table.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe_resources.h"
#include "support/guide_menu_paths.h"

#include <gtest/gtest.h>

TEST(CHelpCommandsTest, TheGuideCoversTheWholeRoad)
{
    const std::string_view guide = UserGuideText();
    for (const char* heading :
         {"## Contents", "## Start-up", "## The pendant of the simulated machine", "## The example parts",
          "## Qualifying a stylus", "## Measuring", "## Aligning the part", "## Constructing", "## Tolerances",
          "## Form and profiles", "## Running a program", "## Scanning and vector points", "## The laser scanner",
          "## The rack and the probe head", "## Editing the program", "## Libraries and fast start",
          "## CAD models", "## Printing the report", "## Statistics and Varnoq", "## Varnoq",
          "## Saving and opening", "## After a crash", "## System Options", "## Keys", "## The graphic window",
          "## Index"}) {
        SCOPED_TRACE(heading);
        // The appended line feed makes the heading end where the line ends, so "## Measuring" is
        // not met by a longer heading that begins the same way. The list is a minimum: a section
        // added to the guide passes, a renamed one fails.
        EXPECT_NE(guide.find(std::string(heading) + "\n"), std::string_view::npos);
    }
}

// Every "**Menu > Item**" of the guide outside the Varnoq section is in Kalvex's menu bar
// (that section's paths are Varnoq's, checked by Varnoq's tests).
TEST(CHelpCommandsTest, EveryMenuPathTheGuideNamesIsInTheMenus)
{
    RegisterMainFrameResources();
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(FrameResource::kMainMenu));
    std::size_t checked = 0;
    for (const testsupport::GuideMenuPath& path : testsupport::MenuPathsInGuide(UserGuideText())) {
        if (path.section == "Varnoq")
            continue;
        SCOPED_TRACE(path.section);
        EXPECT_TRUE(testsupport::MenuHasPath(bar, path.items)) << path.Text();
        ++checked;
    }
    // Guards against an empty pass: if the path finder recognised nothing, the loop would check
    // nothing and the test would still succeed. Paths of the Varnoq section do not count towards
    // the 60.
    EXPECT_GE(checked, 60u) << "the guide's menu paths are written in bold, items apart by \" > \"";
}

// Turns the check round: the two helpers used above must also be able to say no, or the test of
// the guide would prove nothing.
TEST(CHelpCommandsTest, AMenuPathThatIsNotInTheMenusIsFound)
{
    RegisterMainFrameResources();
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(FrameResource::kMainMenu));
    struct Case { const char* text; bool inMenu; };
    const Case cases[] = {{"**File > Print**", true},          // "&Print..."
                          {"**File > Recover > Part**", true},  // in a popup
                          {"**Analysis > Setup Gage R&R**", true},
                          {"**Haxter > Libraries**", true},     // the sign after the name is dropped
                          {"**Machine > Interface Configuration**", false},
                          {"**File > Print > Part**", false},   // a command has no items
                          {"**Tolerances > Feature\n  Tolerance**", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<testsupport::GuideMenuPath> paths = testsupport::MenuPathsInGuide(c.text);
        // Each text holds exactly one path, even the last, whose line break falls inside the bold
        // part. The assertion also protects front(), which must not be called on an empty vector.
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(testsupport::MenuHasPath(bar, paths.front().items), c.inMenu);
    }
    // Bold text without " > " is no menu path, and neither is a path that is not in bold.
    EXPECT_TRUE(testsupport::MenuPathsInGuide("**Esc** and **F5**, Help > Contents unbolded").empty());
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

    // The window is still open from Contents; Index has to move it to the other section, hence the
    // check that the first heading is no longer shown.
    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kIndex, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(help.Window().ShowsHeading("Index"));
    EXPECT_FALSE(help.Window().ShowsHeading("Contents"));
    // ShowGuide reports a window that would not open through a message box, so an empty list means
    // both commands got through.
    EXPECT_TRUE(driver.MessageBoxes().empty());
    help.CloseWindow();
    EXPECT_FALSE(help.Window().GetSafeHwnd());
}

TEST(CHelpCommandsTest, TheGuideShowsItsPictures)
{
    CScriptedDriver driver;
    CHelpCommands& help = theApp.Help();
    ASSERT_TRUE(theApp.OnCmdMsg(HelpCommand::kContents, CN_COMMAND, nullptr, nullptr));
    const std::vector<std::pair<std::string, bool>> shown = help.Window().ShownImages();
    // The pendant, the direction pad and the Feature Tolerance sheet at least.
    ASSERT_GE(shown.size(), 3u);
    for (const auto& [name, read] : shown) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(read) << "a picture the guide names is compiled in and reads";
    }
    // The other direction: each compiled-in picture must be the target of a Markdown link in the
    // guide. An image named "images/pendant.png" is searched for as "](images/pendant.png)", so a
    // mention in plain text is not enough.
    for (const HelpImage& image : UserGuideImages())
        EXPECT_NE(std::string(UserGuideText()).find("](" + image.name + ")"), std::string::npos)
            << image.name << " is shown somewhere";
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
    // Id 1 is the string the about box loads for its version field. The shown text was copied out
    // inside the handler, while the dialog was still open.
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
    // Window() hands out a const reference, but following a link needs a window that may change.
    // The m_window member itself is not const, which is what makes the cast permissible.
    auto& window = const_cast<CHelpWindow&>(help.Window());
    struct Case { const char* link; const char* heading; };
    // A link is the heading in lower case with hyphens for spaces, and a hyphen already there
    // stays: "Start-up" becomes "#start-up". "Varnoq" is also the last word of another heading, so
    // both sections are tried.
    const Case cases[] = {{"#start-up", "Start-up"},
                          {"#the-pendant-of-the-simulated-machine", "The pendant of the simulated machine"},
                          {"#the-example-parts", "The example parts"},
                          {"#the-graphic-window", "The graphic window"},
                          {"#statistics-and-varnoq", "Statistics and Varnoq"},
                          {"#varnoq", "Varnoq"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_TRUE(window.FollowLink(c.link));
        EXPECT_TRUE(window.ShowsHeading(c.heading));
    }
    EXPECT_FALSE(window.FollowLink("#no-such-section"));
    help.CloseWindow();
}
