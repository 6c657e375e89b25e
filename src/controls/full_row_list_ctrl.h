// The owner-drawn report list both list controls build on: whole-row selection drawn in
// the colours it remembers from its colour messages, the state images' width taken from
// the image list it is given, and the selection repainted as the focus comes and goes.
#pragma once
#include "platform/ui/list_ctrl.h"

class CFullRowListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CFullRowListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CFullRowListCtrl();
    ~CFullRowListCtrl() override;

    /// Sets the flag and adds (removes) the owner-drawn style, repainting a report list;
    /// returns whether the style changed.
    BOOL EnableFullRowSelection(BOOL on);
    [[nodiscard]] BOOL IsFullRowSelection() const { return m_fullRowSelection; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    LRESULT OnSetImageList(WPARAM which, LPARAM list);
    LRESULT OnSetTextColor(WPARAM, LPARAM color);
    LRESULT OnSetTextBkColor(WPARAM, LPARAM color);
    LRESULT OnSetBkColor(WPARAM, LPARAM color);

protected:
    /// The focused and selected rows change their look with the focus.
    void RepaintSelection(CWnd* other);

    BOOL m_fullRowSelection = TRUE;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    COLORREF m_bkColor;
    int m_stateImageWidth = 0;
};
