/*
 * Counts nested message scopes and calls the observers when a scope closes back at the depth of
 * the innermost loop. A modal level raises that depth while it lives and then restores the outer
 * one, so scopes and levels must close in the reverse order of opening. The counters are plain
 * globals without locking.
 */
#include "platform/ui/message_end.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/wnd_internal.h"

#include <utility>
#include <vector>

namespace {

int g_depth = 0;      // messages being handled, nested
int g_loopLevel = 0;  // the depth at which the innermost running loop delivers
int g_nextId = 1;
std::vector<std::pair<int, std::function<void()>>>& Observers()
{
    static std::vector<std::pair<int, std::function<void()>>> observers;
    return observers;
}

bool EndsAnAction(UINT message)
{
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_CTLCOLOR:
    case WM_SETCURSOR:
    case WM_DRAWITEM:
    case WM_MOUSEMOVE:
    case WM_GETTEXT:
    case WM_IDLEUPDATECMDUI:
        return false;
    default:
        return true;
    }
}

} // namespace

int AddMessageEndObserver(std::function<void()> observer)
{
    Observers().emplace_back(g_nextId, std::move(observer));
    return g_nextId++;
}

void RemoveMessageEndObserver(int id)
{
    auto& observers = Observers();
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

CMessageScope::CMessageScope(UINT message) : m_ends(EndsAnAction(message))
{
    ++g_depth;
}

CMessageScope::~CMessageScope()
{
    --g_depth;
    if (!m_ends || g_depth != g_loopLevel || Observers().empty())
        return;
    // What the observers do (a message box of their own) ends nothing more.
    ++g_depth;
    // Iterates over a copy, so an observer may add or remove observers; one removed meanwhile is
    // still called this time.
    const auto observers = Observers();
    for (const auto& [id, observer] : observers)
        kxui::GuardedCall(observer);
    --g_depth;
}

CModalLevel::CModalLevel() : m_outer(g_loopLevel)
{
    // Opened from a handler at depth 1, the loop's messages run at 2 and end on returning to 1.
    g_loopLevel = g_depth;
}

CModalLevel::~CModalLevel()
{
    g_loopLevel = m_outer;
}
