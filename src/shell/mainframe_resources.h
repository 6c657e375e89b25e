// The main frame's resources: menu 101 with its popups, the frame's context menus 321
// (tool bars), 744 and 745 (large read-out), and the accelerator tables 101 (normal),
// 256 (reduced, during a feature insertion) and 257 (off-line).
#pragma once
#include "platform/ui/accelerator.h"

#include <vector>

/// Resource ids of the frame's menus and accelerator tables.
namespace FrameResource {
inline constexpr UINT kMainMenu = 101;
inline constexpr UINT kToolBarMenu = 321;
inline constexpr UINT kFullDroMcsMenu = 744;
inline constexpr UINT kFullDroPcsMenu = 745;
inline constexpr UINT kNormalKeys = 101;
inline constexpr UINT kReducedKeys = 256;
inline constexpr UINT kOfflineKeys = 257;
} // namespace FrameResource

/// Registers the menus and accelerator tables under their ids; calling it again is harmless.
void RegisterMainFrameResources();

/// The keys of accelerator table 101, 256 or 257; empty for another id.
[[nodiscard]] std::vector<ACCEL> MainFrameAccelerators(UINT tableId);
