// The menu paths the user guide names ("**File > Print**": bold, items apart by " > ") and
// their look-up in a menu bar, so a renamed or removed command fails the guide's tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CMenu;

namespace testsupport {

/// The user guide's source, docs/user-guide.md.
std::string UserGuidePath();

struct GuideMenuPath {
    std::string section; ///< the "## " heading the path stands under
    std::vector<std::string> items;
    [[nodiscard]] std::string Text() const;
};

/// Every bold span of the guide that holds " > ", in the order they stand.
std::vector<GuideMenuPath> MenuPathsInGuide(std::string_view guide);

/// True when the menu has the items one inside the other, compared as a reader sees them:
/// without mnemonics, accelerator text, a trailing "..." or signs outside ASCII.
bool MenuHasPath(const CMenu& menu, const std::vector<std::string>& items);

} // namespace testsupport
