// The help window: a top-level window that shows a document written in Markdown (UTF-8),
// its headings, lists, tables and the links between its sections.
#pragma once
#include "platform/ui/wnd.h"

#include <string>

class CHelpWindow : public CWnd {
public:
    /// Shows the document in a window of its own (made on first use, brought to the front
    /// after) with the title; `section`, when not empty, is the heading to scroll to.
    /// False when the window could not be made.
    bool Show(const std::string& title, const std::string& markdownUtf8, const std::string& section = {});
    /// The document as the window shows it, as plain text (UTF-8); empty without a window.
    [[nodiscard]] std::string ShownText() const;
    /// Whether the heading is in view, whole; false without a window.
    [[nodiscard]] bool ShowsHeading(const std::string& heading) const;
    /// Follows a link of the document as a click does ("#start-up"); false when it leads
    /// to no section.
    bool FollowLink(const std::string& link);
};
