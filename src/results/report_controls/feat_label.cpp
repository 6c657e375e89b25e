/*
 * Asks for the name of one feature and reports the outcome through the dialog result together with
 * m_name. IDOK with text means a new name, IDOK with an empty m_name means removal, and IDCANCEL
 * means no change. The caller fills m_name and m_number before showing the dialog.
 */
#include "results/report_controls/feat_label.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kFeatLabelTemplate(CFeatLabel::IDD, [] {
    using namespace dlg;
    using D = CFeatLabel;
    return CDialogTemplate(D::IDD, "Feature Name", Column{
        Label("Enter the name to be used for this feature."),
        Edit(D::kName).Width(300),
        Row{Label("Feature Number:"), Static(D::kNumber).Width(60), Stretch()},
        Row{Stretch(), DefPush(IDOK, "OK"), Push(D::kRemove, "&Remove"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CFeatLabel, CDialog)

BEGIN_MESSAGE_MAP(CFeatLabel, CDialog)
    ON_BN_CLICKED(CFeatLabel::kRemove, OnRemove)
END_MESSAGE_MAP()

CFeatLabel::CFeatLabel(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFeatLabel::OnInitDialog()
{
    // The limit only stops typing; text set by the program is not cut, so DoDataExchange checks
    // the length again.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kName)))
        edit->LimitText(kMaxName);
    CDialog::OnInitDialog();
    if (m_toolTip.Create(this)) {
        m_toolTip.AddTool(GetDlgItem(kName), "Enter a Label that will be used to identify this feature.");
        m_toolTip.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    }
    return TRUE;
}

BOOL CFeatLabel::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages only when they are relayed. Messages can arrive before it is
    // created, hence the handle test.
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CFeatLabel::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kName, m_name);
    DDV_MaxChars(pDX, m_name, kMaxName);
    DDX_Text(pDX, kNumber, m_number);
}

// UpdateData has already overwritten m_name, so after IDCANCEL the caller must go by the result,
// not by m_name.
void CFeatLabel::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An emptied edit is no way to remove a name: that is what Remove is for.
    EndDialog(m_name.empty() ? IDCANCEL : IDOK);
}

// Skips UpdateData, so whatever stands in the edit is ignored.
void CFeatLabel::OnRemove()
{
    m_name.clear();
    EndDialog(IDOK);
}
