/*
 * Turns a window placement into one profile text and back, and takes it from or applies it to a
 * live window. Saving goes from GetWindowPlacementOf to WriteWindowPlacement; restoring goes from
 * ReadWindowPlacement to ApplyWindowPlacement.
 */
#include "controls/window_placement.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/wnd.h"

#include <cstdio>
#include <string>

bool ReadWindowPlacement(CWindowPlacement& placement, std::string_view section, std::string_view entry)
{
    const std::string text = GetProfileString(section, entry);
    if (text.empty())
        return false;
    // Parsed into a local, so a text that stops after nine numbers leaves the caller's placement
    // untouched.
    CWindowPlacement read;
    int consumed = 0;
    const int fields = std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%n", &read.flags, &read.showCmd,
                                   &read.minX, &read.minY, &read.maxX, &read.maxY, &read.left, &read.top,
                                   &read.right, &read.bottom, &consumed);
    // The %n conversion does not add to the count, so a full text gives exactly 10.
    if (fields != 10)
        return false;
    read.length = sizeof(CWindowPlacement);
    placement = read;
    return true;
}

bool WriteWindowPlacement(const CWindowPlacement& placement, std::string_view section, std::string_view entry)
{
    const std::string text = Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd,
                                    placement.minX, placement.minY, placement.maxX, placement.maxY, placement.left,
                                    placement.top, placement.right, placement.bottom);
    return WriteProfileString(section, entry, text);
}

CWindowPlacement GetWindowPlacementOf(const CWnd& window)
{
    // The minimised and maximised positions keep their -1 defaults; only the rectangle and show
    // state are taken from the window.
    CWindowPlacement p;
    CRect rect;
    window.GetWindowRect(&rect);
    p.left = rect.left;
    p.top = rect.top;
    p.right = rect.right;
    p.bottom = rect.bottom;
    p.showCmd = window.IsIconic() ? kShowMinimized : window.IsZoomed() ? kShowMaximized : kShowNormal;
    if (window.IsZoomed())
        p.flags |= kPlacementRestoreToMaximized;
    return p;
}

void ApplyWindowPlacement(CWnd& window, const CWindowPlacement& placement)
{
    // An empty or inverted rectangle, such as the all-zero default, does not move the window. The
    // rectangle 10,20,1034,788 becomes a move to 10,20 with width 1024 and height 768.
    if (placement.right > placement.left && placement.bottom > placement.top)
        window.MoveWindow(placement.left, placement.top, placement.right - placement.left,
                          placement.bottom - placement.top);
    switch (placement.showCmd) {
    case kShowMaximized: window.ShowWindow(SW_SHOWMAXIMIZED); break;
    case kShowMinimized: window.ShowWindow(SW_MINIMIZE); break;
    default: break;
    }
}
