// Tool windows that must never take the keys from the main window: what a window created
// with WS_EX_NOACTIVATE asks of the window manager.
#pragma once

class CWnd;

/// Asks the window manager never to activate the top-level window: a click on one of its
/// buttons leaves the keys with the window that had them. False allows activation again.
/// A window without a handle is left alone.
void SetWindowNoActivate(CWnd& window, bool noActivate);

/// Whether the window was asked never to be activated.
[[nodiscard]] bool IsWindowNoActivate(const CWnd& window);
