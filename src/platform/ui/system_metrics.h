// The screen's size, for windows that place themselves beside the main window.
#pragma once

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

/// SM_CXSCREEN, SM_CYSCREEN: the primary screen's width and height in pixels; 0 for other
/// indexes or without a screen.
[[nodiscard]] int GetSystemMetrics(int index);
