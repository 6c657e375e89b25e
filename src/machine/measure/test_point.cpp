/*
 * Puts up the dialog for typing a hit by hand and passes what was typed to the machine link. A
 * template registered at start-up lays out four edit boxes, and DoDataExchange carries their text
 * to and from the string members. Both "Add / Cont." and OK go through OnAddPoint, which hands the
 * text over as it stands, with no parsing or range check here.
 */
#include "machine/measure/test_point.h"

#include "machine/measure/manual_test_point.h"
#include "model/global_data.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kTestPointTemplate(CTestPoint::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CTestPoint::IDD, "Manual Test Points", Column{
        Grid(2, {Label("X:").Right(), Edit(CTestPoint::kX).Width(110), Label("Y:").Right(),
                 Edit(CTestPoint::kY).Width(110), Label("Z:").Right(), Edit(CTestPoint::kZ).Width(110),
                 Label("Probe:").Right(), Edit(CTestPoint::kProbe).Width(110)}),
        Row{Push(CTestPoint::kAddPoint, "Add / Cont."), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    }};
});

} // namespace

BEGIN_MESSAGE_MAP(CTestPoint, CDialog)
    ON_BN_CLICKED(CTestPoint::kAddPoint, OnAddPoint)
END_MESSAGE_MAP()

CTestPoint::CTestPoint(MachineLink& link, CWnd* parent) : CDialog(IDD, parent), m_link(link) {}

CTestPoint::~CTestPoint() = default;

void CTestPoint::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kX), m_x);
    DDX_Text(pDX, static_cast<int>(kY), m_y);
    DDX_Text(pDX, static_cast<int>(kZ), m_z);
    DDX_Text(pDX, static_cast<int>(kProbe), m_probe);
}

BOOL CTestPoint::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_probe = Format("%d", g_stylusDb.GetCurrentTipNumber());
    FocusFirstField();
    return TRUE;
}

void CTestPoint::FocusFirstField()
{
    // The members must reach the boxes before the selection is made: this call shows the probe
    // number OnInitDialog has just stored.
    UpdateData(FALSE);
    if (auto* x = static_cast<CEdit*>(GetDlgItem(static_cast<int>(kX)))) {
        x->SetFocus();
        // 0 to -1 selects the whole text, so the next X typed replaces the old one.
        x->SetSel(0, -1);
    }
}

void CTestPoint::OnAddPoint()
{
    UpdateData(TRUE);
    SendManualTestPoint(m_link, m_x, m_y, m_z, m_probe);
    FocusFirstField();
}

void CTestPoint::OnOK()
{
    // OK sends a reading of its own: one "Add / Cont." followed by OK gives two hits, even with
    // the boxes unchanged.
    OnAddPoint();
    CDialog::OnOK();
}
