// Dialog template 4016 "Select Axis", shared by the axis choice and the pierce-axis
// dialogs: three axis buttons, the prompt, and hidden OK and Cancel for Enter and Escape.
#pragma once
#include "platform/ui/win_types.h"

inline constexpr UINT kAxisDialogTemplate = 4016;
inline constexpr UINT kAxisButtonX = 2111;
inline constexpr UINT kAxisButtonY = 2112;
inline constexpr UINT kAxisButtonZ = 2113;
inline constexpr UINT kAxisPrompt = 5147;

/// Registers the template when it is not yet registered; the dialogs' constructors call it.
void RegisterAxisDialogTemplate();
