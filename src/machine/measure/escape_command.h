// Esc (command 10188) outside a run: the measuring command that waits for hits ends, its
// hits dropped and its prompt cleared, so a point started by a stray digit key is left.
#pragma once

class CMainFrame;

/// True when Esc ended a waiting command; false during a run (the run's stop is its own)
/// or when no command waits.
bool EndWaitingCommandOnEscape(CMainFrame& frame);
