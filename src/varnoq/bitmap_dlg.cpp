/*
 * Colours three known static controls of a dialog and leaves every other control to the default.
 * Each colour request is matched by window handle against the three ids, sets colours on the
 * device context, and returns a brush from a static cache. The brushes outlive the dialogs, so
 * whoever receives one must not delete it.
 */
#include "varnoq/bitmap_dlg.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"

#include <array>
#include <memory>

namespace {
// One brush per coloured control, shared by every such dialog, made on first use.
CBrush& ButtonFaceBrush(std::size_t slot)
{
    static std::array<std::unique_ptr<CBrush>, 3> brushes;
    if (!brushes[slot])
        brushes[slot] = std::make_unique<CBrush>(GetSysColor(COLOR_BTNFACE));
    return *brushes[slot];
}
} // namespace

IMPLEMENT_DYNAMIC(CBitmapDlg, CDialog)

BEGIN_MESSAGE_MAP(CBitmapDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CBitmapDlg::CBitmapDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

HBRUSH CBitmapDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC || !pWnd || !pDC)
        return nullptr;
    const UINT ids[] = {kBlueText, kRedText, kPlainText};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        CWnd* control = GetDlgItem(static_cast<int>(ids[slot]));
        if (!control || control->m_hWnd != pWnd->m_hWnd)
            continue;
        // Slot 2 takes neither branch, so its text keeps the colour already set in the context.
        if (slot == 0)
            pDC->SetTextColor(RGB(0, 0, 255));
        else if (slot == 1)
            pDC->SetTextColor(RGB(255, 0, 0));
        // The background behind the letters must match the brush, or the text would stand in
        // differently coloured boxes.
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        return ButtonFaceBrush(slot);
    }
    return nullptr;
}
