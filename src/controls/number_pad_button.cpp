/*
 * Turns characters typed on a key of the pad into BN_CLICKED commands to the parent, the same
 * message a mouse click gives, so the pad needs one command path for both.
 */
#include "controls/number_pad_button.h"

#include "platform/ui/message_map.h"
#include "controls/number_pad.h"

IMPLEMENT_DYNAMIC(CNumberPadButton, CButton)

BEGIN_MESSAGE_MAP(CNumberPadButton, CButton)
    ON_WM_GETDLGCODE()
    ON_WM_CHAR()
END_MESSAGE_MAP()

UINT CNumberPadButton::OnGetDlgCode()
{
    // Without this code the dialog manager keeps typed characters for itself and OnChar gets none.
    return DLGC_WANTCHARS;
}

void CNumberPadButton::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* pad = GetParent();
    if (!pad)
        return;
    if (nChar == ' ') {
        pad->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    if (nChar >= '1' && nChar <= '9') {
        // '1' takes index 0 and '7' index 6; '0' is outside the range and goes on as a character.
        const UINT id = CNumberPad::kKeyIds[nChar - '1'];
        auto* key = dynamic_cast<CButton*>(pad->GetDlgItem(static_cast<int>(id)));
        if (!key)
            return;
        key->SetState(TRUE);
        key->SetState(FALSE);
        pad->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(key->m_hWnd));
        return;
    }
    pad->SendMessage(WM_CHAR, nChar, MAKELPARAM(static_cast<WORD>(nRepCnt), static_cast<WORD>(nFlags)));
}
