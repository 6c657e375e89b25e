/*
 * Edits a working copy of one motion attribute. The constructor copies the attribute's values into
 * members, the exchange moves them to and from the controls, and OK writes them back once the
 * whole exchange has passed. Cancelling therefore leaves the attribute as it was.
 */
#include "machine/paths/motion_attrib_dialog.h"

#include "model/pmac_attrib.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace {

constexpr double kMaxEntry = 1.0e6;

const CDialogTemplateRegistration kMotionAttribDialogTemplate(CMotionAttribDialog::IDD, [] {
    using namespace dlg;
    using D = CMotionAttribDialog;
    return CDialogTemplate(D::IDD, "Motion Attributes", Column{
        Row{Label("Speed").Width(140), Edit(D::kSpeed).Width(90)},
        Row{Label("Probe Speed").Width(140), Edit(D::kProbeSpeed).Width(90)},
        Row{Label("Stand Off Distance").Width(140), Edit(D::kStandOff).Width(90)},
        Row{Label("Overtravel Distance").Width(140), Edit(D::kOverTravel).Width(90)},
        Check(D::kBlend, "Blend"),
        OkCancel(),
    });
});

} // namespace

CMotionAttribDialog::CMotionAttribDialog(CPmacAttrib& attribute, CWnd* parent)
    : CDialogDefault(IDD, parent), m_attribute(attribute), m_speed(attribute.m_traverseSpeed),
      m_probeSpeed(attribute.m_probeSpeed), m_standOff(attribute.m_standOff), m_overTravel(attribute.m_overTravel),
      m_blend(attribute.m_blend ? 1 : 0)
{
}

BOOL CMotionAttribDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // The stand-off is for reading only: its edit is greyed here, it has no range check in the
    // exchange, and OK does not copy it back.
    if (CWnd* standOff = GetDlgItem(kStandOff))
        standOff->EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CMotionAttribDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kSpeed, m_speed);
    DDV_MinMaxDouble(pDX, m_speed, 0.0, kMaxEntry);
    DDX_Text(pDX, kProbeSpeed, m_probeSpeed);
    DDV_MinMaxDouble(pDX, m_probeSpeed, 0.0, kMaxEntry);
    DDX_Text(pDX, kStandOff, m_standOff);
    DDX_Text(pDX, kOverTravel, m_overTravel);
    DDV_MinMaxDouble(pDX, m_overTravel, 0.0, kMaxEntry);
    DDX_Check(pDX, kBlend, m_blend);
}

void CMotionAttribDialog::OnOK()
{
    // A refused entry keeps the dialog open. The attribute has not been touched by then, so it
    // can't end up half changed.
    if (!UpdateData(TRUE))
        return;
    m_attribute.m_traverseSpeed = m_speed;
    m_attribute.m_probeSpeed = m_probeSpeed;
    m_attribute.m_overTravel = m_overTravel;
    m_attribute.m_blend = m_blend;
    EndDialog(IDOK);
}
