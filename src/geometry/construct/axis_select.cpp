/*
 * Runs the axis choice as a modal dialog. The data exchange ties the caption and prompt members to
 * the controls, so a caller fills them before DoModal. An axis button stores its code and ends the
 * dialog with that same code, while Enter stores 0 and ends with IDOK.
 */
#include "geometry/construct/axis_select.h"

#include "geometry/construct/axis_dialog_template.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_map.h"

CAxisSelect::CAxisSelect(CWnd* parent) : CDialog(kAxisDialogTemplate, parent)
{
    RegisterAxisDialogTemplate();
}

BEGIN_MESSAGE_MAP(CAxisSelect, CDialog)
    ON_BN_CLICKED(kAxisButtonX, OnAxisX)
    ON_BN_CLICKED(kAxisButtonY, OnAxisY)
    ON_BN_CLICKED(kAxisButtonZ, OnAxisZ)
END_MESSAGE_MAP()

BOOL CAxisSelect::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CAxisSelect::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kAxisButtonX, m_captionX);
    DDX_Text(pDX, kAxisButtonY, m_captionY);
    DDX_Text(pDX, kAxisButtonZ, m_captionZ);
    DDX_Text(pDX, kAxisPrompt, m_prompt);
}

void CAxisSelect::OnOK()
{
    m_resultCode = 0;
    EndDialog(IDOK);
}

void CAxisSelect::OnAxisX()
{
    Choose('6');
}

void CAxisSelect::OnAxisY()
{
    Choose('9');
}

void CAxisSelect::OnAxisZ()
{
    Choose('8');
}

void CAxisSelect::Choose(char code)
{
    // The character code is also the return value: '6' is 54, which cannot be mistaken for IDOK
    // (1) or IDCANCEL (2).
    m_resultCode = code;
    EndDialog(code);
}
