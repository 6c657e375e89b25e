// The end of each message the program handles at its loop's own level: a window message or
// a posted call, together with every message its handler sent on the way. The event loop and
// each modal dialog's loop are levels of their own, so a click on a dialog's Apply ends
// there while the command that opened the dialog goes on. Whoever must see the outcome of
// each operator action once (the open program's change check) observes these ends.
#pragma once
#include "platform/ui/win_types.h"

#include <functional>

/// Calls `observer` after each message that ends at its loop's level, until removed; drawing
/// and pointer-hover messages end nothing. Returns the id RemoveMessageEndObserver takes.
int AddMessageEndObserver(std::function<void()> observer);
void RemoveMessageEndObserver(int id);

/// One message being handled, from its delivery to the end of its handler.
class CMessageScope {
public:
    explicit CMessageScope(UINT message);
    ~CMessageScope();
    CMessageScope(const CMessageScope&) = delete;
    CMessageScope& operator=(const CMessageScope&) = delete;

private:
    bool m_ends;
};

/// A modal loop while it runs: the messages it delivers end at its level.
class CModalLevel {
public:
    CModalLevel();
    ~CModalLevel();
    CModalLevel(const CModalLevel&) = delete;
    CModalLevel& operator=(const CModalLevel&) = delete;

private:
    int m_outer;
};
