/*
 * Finds the menu paths in a guide's text and checks whether a menu holds such a path.
 * MenuPathsInGuide first notes where each section starts, then gives every bold path the last
 * heading before it. MenuHasPath goes down the menu one level per item. Guide spans and menu
 * labels both pass through Plain, so line breaks and non-ASCII signs cannot make them differ.
 */
#include "support/guide_menu_paths.h"

#include "platform/ui/menu.h"

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

// Spaces and line breaks collapse to one space; signs outside ASCII ("©") are dropped.
std::string Plain(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            continue;
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space) {
            // A space is added only after other text, so leading blanks vanish and the blanks on
            // both sides of a dropped sign become one.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Turns "&Print...\tCtrl+P" into "Print". A doubled "&&" stands for one visible "&".
std::string ShownText(const std::string& menuText)
{
    std::string text = menuText.substr(0, menuText.find('\t'));
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    shown = Plain(shown);
    if (shown.size() > 3 && shown.ends_with("..."))
        shown.resize(shown.size() - 3);
    return shown;
}

} // namespace

std::string UserGuidePath()
{
    return KALVEX_USER_GUIDE;
}

std::string GuideMenuPath::Text() const
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " > ") + item;
    return text;
}

std::vector<GuideMenuPath> MenuPathsInGuide(std::string_view guide)
{
    // Where each section begins, and its heading.
    std::vector<std::pair<std::size_t, std::string>> sections;
    for (std::size_t line = 0; line < guide.size();) {
        // A last line without a newline ends at the text's size; line then passes the size and the
        // loop stops.
        const std::size_t end = std::min(guide.find('\n', line), guide.size());
        // The blank in the third place keeps "###" headings out.
        if (guide.substr(line, 3) == "## ")
            sections.emplace_back(line, Plain(guide.substr(line + 3, end - line - 3)));
        line = end + 1;
    }
    std::vector<GuideMenuPath> paths;
    for (std::size_t pos = 0;;) {
        const std::size_t open = guide.find("**", pos);
        // An opening mark without a closing one ends the search.
        const std::size_t close = open == std::string_view::npos ? open : guide.find("**", open + 2);
        if (close == std::string_view::npos)
            break;
        pos = close + 2;
        const std::string span = Plain(guide.substr(open + 2, close - open - 2));
        if (span.find(" > ") == std::string::npos)
            continue;
        GuideMenuPath path;
        // Sections are in text order, so the last match is the nearest heading; a path before the
        // first heading keeps an empty section.
        for (const auto& [start, heading] : sections)
            if (start < open)
                path.section = heading;
        std::size_t from = 0;
        for (std::size_t at; (at = span.find(" > ", from)) != std::string::npos; from = at + 3)
            path.items.push_back(span.substr(from, at - from));
        // The rest after the last separator is the final item: "File > Print" gives "File" and
        // "Print".
        path.items.push_back(span.substr(from));
        paths.push_back(std::move(path));
    }
    return paths;
}

bool MenuHasPath(const CMenu& menu, const std::vector<std::string>& items)
{
    if (items.empty())
        return false;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (ShownText(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)) != items.front())
            continue;
        // The last item may be a command or a submenu.
        if (items.size() == 1)
            return true;
        // A command has no submenu. When the rest of the path is not found below this item, the
        // loop goes on, since a later item may show the same text.
        if (const CMenu* sub = menu.GetSubMenu(i);
            sub && MenuHasPath(*sub, std::vector<std::string>(items.begin() + 1, items.end())))
            return true;
    }
    return false;
}

} // namespace testsupport
