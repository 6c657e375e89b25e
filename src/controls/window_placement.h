// Where a window was on screen, kept in the profile as one text of ten numbers: flags,
// show command, minimised position, maximised position and the normal rectangle.
#pragma once
#include <string_view>

class CWnd;

struct CWindowPlacement {
    unsigned length = sizeof(CWindowPlacement);
    unsigned flags = 0;       ///< 2: restore to maximised
    unsigned showCmd = 1;     ///< 1 normal, 2 minimised, 3 maximised
    int minX = -1, minY = -1; ///< minimised position
    int maxX = -1, maxY = -1; ///< maximised position
    int left = 0, top = 0, right = 0, bottom = 0; ///< the normal rectangle
};

inline constexpr unsigned kPlacementRestoreToMaximized = 2;
inline constexpr unsigned kShowNormal = 1;
inline constexpr unsigned kShowMinimized = 2;
inline constexpr unsigned kShowMaximized = 3;

/// True, with the placement filled in, only when the entry holds all ten numbers
/// ("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d"); otherwise false and the placement is unchanged.
bool ReadWindowPlacement(CWindowPlacement& placement, std::string_view section, std::string_view entry);
/// Writes the ten numbers; false when the profile could not be written.
bool WriteWindowPlacement(const CWindowPlacement& placement, std::string_view section, std::string_view entry);

/// The window's placement now: its normal rectangle (screen coordinates) and whether it is
/// minimised or maximised.
[[nodiscard]] CWindowPlacement GetWindowPlacementOf(const CWnd& window);
/// Moves the window to the normal rectangle, then shows it as the show command says.
void ApplyWindowPlacement(CWnd& window, const CWindowPlacement& placement);
