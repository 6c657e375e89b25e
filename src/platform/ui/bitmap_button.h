// A push button drawn with pictures: up, down (pressed), focused and disabled faces.
#pragma once
#include "platform/ui/button.h"
#include "platform/ui/gdi_objects.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)

public:
    /// Bitmap resources by id; 0 for a face the button does without. False when the up
    /// picture cannot be loaded.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    /// Sizes the button to its up picture.
    void SizeToContent();
    /// Draws the face for the button's state.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

protected:
    /// The button becomes owner-drawn when it is bound to a dialog's control.
    void PreSubclassWindow() override;
};
