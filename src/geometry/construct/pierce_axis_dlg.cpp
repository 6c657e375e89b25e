/*
 * Offers three axis buttons and returns the choice as the modal result. Before DoModal the caller
 * uses LabelAxisButtons for a line or EnableAxisButtons for a plane; these only store captions and
 * enabled flags. OnInitDialog and DoDataExchange later carry them to the controls.
 */
#include "geometry/construct/pierce_axis_dlg.h"

#include "geometry/construct/axis_button_labels.h"
#include "geometry/construct/axis_dialog_template.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_map.h"

CPierceAxisDlg::CPierceAxisDlg(CWnd* parent) : CDialog(kAxisDialogTemplate, parent)
{
    // The base class receives only the template's id, so the template itself must be registered
    // before the window is created.
    RegisterAxisDialogTemplate();
}

BEGIN_MESSAGE_MAP(CPierceAxisDlg, CDialog)
    ON_BN_CLICKED(kAxisButtonX, OnAxisX)
    ON_BN_CLICKED(kAxisButtonY, OnAxisY)
    ON_BN_CLICKED(kAxisButtonZ, OnAxisZ)
END_MESSAGE_MAP()

void CPierceAxisDlg::LabelAxisButtons(const double piercePoint[3], const double parallelFlags[3], bool showValues,
                                      char planeCode)
{
    // The prompt is left as it stands here; only the plane variant sets it.
    const AxisButtonLabels labels = LabelLineAxisButtons(piercePoint, parallelFlags, showValues, planeCode);
    for (int axis = 0; axis < 3; ++axis) {
        m_captions[axis] = labels.captions[axis];
        m_enabled[axis] = labels.enabled[axis] ? 1 : 0;
    }
}

void CPierceAxisDlg::EnableAxisButtons(const double intercepts[3], const double limitFlags[3],
                                       const std::string& prompt, bool showValues)
{
    const AxisButtonLabels labels = LabelPlaneAxisButtons(intercepts, limitFlags, showValues);
    for (int axis = 0; axis < 3; ++axis) {
        m_captions[axis] = labels.captions[axis];
        m_enabled[axis] = labels.enabled[axis] ? 1 : 0;
    }
    m_prompt = prompt;
}

BOOL CPierceAxisDlg::OnInitDialog()
{
    const UINT buttons[3] = {kAxisButtonX, kAxisButtonY, kAxisButtonZ};
    CDialog::OnInitDialog();
    for (int axis = 0; axis < 3; ++axis)
        if (CWnd* button = GetDlgItem(static_cast<int>(buttons[axis])))
            button->EnableWindow(m_enabled[axis] != 0);
    return TRUE;
}

void CPierceAxisDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kAxisPrompt, m_prompt);
    DDX_Text(pDX, kAxisButtonX, m_captions[0]);
    DDX_Text(pDX, kAxisButtonY, m_captions[1]);
    DDX_Text(pDX, kAxisButtonZ, m_captions[2]);
}

void CPierceAxisDlg::OnOK()
{
    // Ends directly, without the base class step that in MFC first reads the controls back into
    // the members.
    EndDialog(IDOK);
}

void CPierceAxisDlg::OnAxisX()
{
    Choose('6');
}

void CPierceAxisDlg::OnAxisY()
{
    Choose('9');
}

void CPierceAxisDlg::OnAxisZ()
{
    Choose('8');
}

void CPierceAxisDlg::Choose(char code)
{
    // The character value is the result: '6' gives 54, '8' 56 and '9' 57, all distinct from IDOK
    // (1) and IDCANCEL (2).
    EndDialog(code);
}
