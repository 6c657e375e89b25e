/*
 * Routes the four Help commands through a message map: three open the compiled-in guide at a named
 * section by way of ShowGuide, the fourth runs the about box. The guide commands share one help
 * window, a member that lasts between calls until CloseWindow destroys its window.
 */
#include "shell/help/help_commands.h"

#include "machine/controller/jostrel.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "shell/help/about_box.h"
#include "shell/mainframe.h"

#include <cstddef>

extern const unsigned char kUserGuide[];
extern const std::size_t kUserGuideSize;

namespace {

constexpr const char* kGuideTitle = "Kalvex User Guide";
constexpr UINT kProductTitle = 101; // "Kalvex\xAE 301"

} // namespace

std::string_view UserGuideText()
{
    return {reinterpret_cast<const char*>(kUserGuide), kUserGuideSize};
}

// The update handler covers a range of ids, so kIndex and kContents have to lie between kAbout and
// kUsingHelp for it to reach them.
BEGIN_MESSAGE_MAP(CHelpCommands, CCmdTarget)
    ON_COMMAND(HelpCommand::kContents, OnHelpContents)
    ON_COMMAND(HelpCommand::kIndex, OnHelpIndex)
    ON_COMMAND(HelpCommand::kUsingHelp, OnHelpUsing)
    ON_COMMAND(HelpCommand::kAbout, OnAppAbout)
    ON_UPDATE_COMMAND_UI_RANGE(HelpCommand::kAbout, HelpCommand::kUsingHelp, OnUpdateHelp)
END_MESSAGE_MAP()

void CHelpCommands::ShowGuide(const std::string& section)
{
    if (!m_window.Show(kGuideTitle, std::string(UserGuideText()), section, UserGuideImages()))
        AfxMessageBox("The help window could not be opened.", MB_OK | MB_ICONEXCLAMATION);
}

void CHelpCommands::CloseWindow()
{
    if (m_window.GetSafeHwnd())
        m_window.DestroyWindow();
}

void CHelpCommands::OnHelpContents()
{
    ShowGuide("Contents");
}

void CHelpCommands::OnHelpIndex()
{
    ShowGuide("Index");
}

void CHelpCommands::OnHelpUsing()
{
    ShowGuide("Using this guide");
}

void CHelpCommands::OnAppAbout()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CAboutBox box(frame);
    box.m_productTitle = LoadString(kProductTitle);
    // Without a main frame or a controller the type is 0, which the box shows as "n/a".
    box.m_interfaceType = frame && frame->m_jostrel ? frame->m_jostrel->GetInterfaceType() : 0;
    box.DoModal();
    if (frame)
        frame->SetStatusText("");
}
