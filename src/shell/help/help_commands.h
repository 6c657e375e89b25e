// The Help menu: Contents and Index open the user guide that comes with the program in a
// help window, Using Help opens its first section, About shows the about box. The
// application routes these commands here, as they belong to no document or area.
#pragma once
#include "model/command_ids.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/help_window.h"

#include <string>
#include <string_view>
#include <vector>

/// Command ids of the Help menu.
namespace HelpCommand {
inline constexpr unsigned kAbout = cmd::kAppAbout;
inline constexpr unsigned kIndex = cmd::kHelpIndex;
inline constexpr unsigned kContents = cmd::kHelpContents;
inline constexpr unsigned kUsingHelp = cmd::kHelpUsing;
} // namespace HelpCommand

/// The user guide's text (docs/user-guide.md, compiled in), UTF-8 Markdown.
[[nodiscard]] std::string_view UserGuideText();
/// The guide's pictures (docs/images, compiled in), named as the guide names them
/// ("images/pendant.png").
[[nodiscard]] std::vector<HelpImage> UserGuideImages();

class CHelpCommands : public CCmdTarget {
    DECLARE_MESSAGE_MAP()

public:
    void OnHelpContents();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnAppAbout();
    void OnUpdateHelp(CCmdUI* ui) { ui->Enable(TRUE); }

    /// Closes the help window (at exit, before the toolkit goes).
    void CloseWindow();
    /// The help window; no window before the first command.
    [[nodiscard]] const CHelpWindow& Window() const { return m_window; }

private:
    void ShowGuide(const std::string& section);

    CHelpWindow m_window;
};
