// The main frame's tool-bar resources.
#pragma once
#include "platform/ui/win_types.h"

#include <vector>

/// Registers the tool bars 879, 308, 310, 312, 314, 316 and the alternative images 341,
/// 880 and 881 with their picture strips; repeated calls do nothing.
void RegisterMainFrameBars();
/// The button ids of a tool-bar resource (ID_SEPARATOR for gaps); empty for other ids.
[[nodiscard]] const std::vector<UINT>& ToolBarButtons(UINT barId);
