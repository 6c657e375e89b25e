// Message boxes with string-table texts, icons and button sets, and the beep; all go
// through the modal driver, so tests answer them.
#pragma once
#include "platform/ui/win_constants.h"

#include <string>

class CWnd;

/// A message box with the application's name as caption; returns the answer (IDOK ...).
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);
/// The same with the text of a string id.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
/// A message box with an owner and caption.
int AfxShowMessage(CWnd* owner, const std::string& text, const std::string& caption, UINT type);

/// MB_OK: the default beep; an MB_ICON value: that icon's sound.
void MessageBeep(UINT type);

/// The caption of the program's message boxes ("Kalvex" unless changed).
[[nodiscard]] const std::string& AfxGetAppName();
void AfxSetAppName(const std::string& name);
