// The row drawing shared by the owner-drawn list controls: the whole row highlighted when
// selected, the state and small images, and each column's text shortened with "..." to fit.
#pragma once
#include "platform/ui/win_constants.h"

#include <functional>
#include <string>

class CListCtrl;
class CWnd;

/// Item texts are kept to 259 characters (a 260-character buffer with its terminator).
inline constexpr int kListTextLength = 260;

/// The text as drawn in `width` pixels with `allowance` pixels to spare: unchanged when it
/// fits (or is empty); otherwise characters come off the end, the first always staying,
/// until the rest and "..." fit, and "..." is appended. `extent` measures a text.
[[nodiscard]] std::string ShortenToFit(const std::string& text, int width, int allowance,
                                       const std::function<int(const std::string&)>& extent);

/// The colours a list remembers from its colour messages.
struct CListColours {
    COLORREF text = 0;
    COLORREF textBackground = 0;
    COLORREF background = 0;
};

/// Draws one row of an owner-drawn report list.
void DrawFullRow(CListCtrl& list, const DRAWITEMSTRUCT& item, const CListColours& colours, int stateImageWidth);

/// Repaints the focused and selected rows of a full-row report list when the focus moves to
/// or from `other` (nothing when `other` is one of the list's own children).
void RepaintFullRowSelection(CListCtrl& list, CWnd* other, bool fullRowSelection);
