// A key of the number pad: it takes the typed characters, so a digit presses the key of
// that digit and a blank presses this one.
#pragma once
#include "platform/ui/button.h"

class CNumberPadButton : public CButton {
    DECLARE_DYNAMIC(CNumberPadButton)
    DECLARE_MESSAGE_MAP()

public:
    /// Asks for all character input.
    UINT OnGetDlgCode();
    /// A blank: a command for this key. A digit 1-9: the key of that digit is pressed
    /// visibly and its command sent. Anything else goes to the pad as a character.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
};
