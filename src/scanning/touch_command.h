// What the scan set-up dialogs share beyond their own fields: a command that waits for a
// number of touches (a teach, a capture, a probed scan), its end without a feature, and a
// refused field taking the focus.
#pragma once
#include "platform/ui/win_types.h"

#include <cstdint>

class CWnd;
struct ScanContext;

/// The session waits for `touches` touches under `command`: the required count and the
/// count still to go.
void BeginTouchCommand(ScanContext& context, std::int32_t command, int touches);
/// The command of touches under way ends and makes no feature: the session drops it and
/// its touches, none are left to go and the status line is emptied.
void EndTouchCommand(ScanContext& context);
/// The refused field of `dialog` takes the focus; an edit's text is selected when
/// `selectText`. Nothing happens while the dialog has no window.
void FocusRefusedField(CWnd& dialog, UINT id, bool selectText);
