// The Help menu: Contents and Index open the user guide that comes with the program in a
// help window, Using Help opens its first section, About shows the about box. The
// application routes these commands here, as they belong to no document or area.
#pragma once
#include "platform/ui/cmd_target.h"
#include "platform/ui/help_window.h"

#include <string>
#include <string_view>

/// Command ids of the Help menu.
namespace HelpCommand {
inline constexpr unsigned kAbout = 57664;
inline constexpr unsigned kIndex = 57666;
inline constexpr unsigned kContents = 57667;
inline constexpr unsigned kUsingHelp = 57668;
} // namespace HelpCommand

/// The user guide's text (docs/user-guide.md, compiled in), UTF-8 Markdown.
[[nodiscard]] std::string_view UserGuideText();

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
