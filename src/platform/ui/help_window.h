// The help window: a top-level window that shows a document written in Markdown (UTF-8),
// its headings, lists, tables, pictures and the links between its sections.
#pragma once
#include "platform/ui/wnd.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/// A picture the document names ("images/pendant.png" in `![...](images/pendant.png)`),
/// as the bytes of its PNG file; the bytes outlive the window.
struct HelpImage {
    std::string name;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

class CHelpWindow : public CWnd {
public:
    /// Shows the document in a window of its own (made on first use, brought to the front
    /// after) with the title; `section`, when not empty, is the heading to scroll to.
    /// False when the window could not be made.
    /// The pictures come from `images` only, never from files.
    bool Show(const std::string& title, const std::string& markdownUtf8, const std::string& section = {},
              std::vector<HelpImage> images = {});
    /// The document as the window shows it, as plain text (UTF-8); empty without a window.
    [[nodiscard]] std::string ShownText() const;
    /// Whether the heading is in view, whole; false without a window.
    [[nodiscard]] bool ShowsHeading(const std::string& heading) const;
    /// Each picture the shown document names, in order, and whether it was found and read.
    [[nodiscard]] std::vector<std::pair<std::string, bool>> ShownImages() const;
    /// Follows a link of the document as a click does ("#start-up"); false when it leads
    /// to no section.
    bool FollowLink(const std::string& link);
};
