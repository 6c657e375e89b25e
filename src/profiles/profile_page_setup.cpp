/*
 * Runs the margin dialog of the profile printouts. OnInitDialog shows the stored thousandths of an
 * inch as inches, and OnOK passes the typed texts through ReadPageMargins and copies the result to
 * the caller's array only when all four are accepted. The control ids, the names and the margin
 * arrays share one order, top, bottom, left, right, so an index means the same margin in each.
 */
#include "profiles/profile_page_setup.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"

namespace {

using D = CProfilePageSetup;
constexpr UINT kIds[4] = {D::kTop, D::kBottom, D::kLeft, D::kRight};
constexpr const char* kNames[4] = {"top", "bottom", "left", "right"};
constexpr double kMaxMarginInches = 3.0;

// Registered during static initialisation, under the IDD that the constructor passes to CDialog.
const CDialogTemplateRegistration kProfilePageSetupTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Page Setup", Column{
        Group("Margins (inches)", Grid(4, {
            Label("&Left:"), Edit(D::kLeft).Width(70), Label("&Right:"), Edit(D::kRight).Width(70),
            Label("&Top:"), Edit(D::kTop).Width(70), Label("&Bottom:"), Edit(D::kBottom).Width(70),
        })),
        OkCancel(),
    });
});

} // namespace

bool ReadPageMargins(const std::string texts[4], double thousandths[4], std::string& message)
{
    double inches[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ParseWholeNumber(texts[i], inches[i]) || inches[i] < 0.0 || inches[i] > kMaxMarginInches) {
            message = Format("Enter the %s margin in inches, from 0 to 3.", kNames[i]);
            return false;
        }
    }
    // Converted in a second loop so that a refused margin leaves the caller's values untouched;
    // 0.75 inches becomes 750.
    for (int i = 0; i < 4; ++i)
        thousandths[i] = inches[i] * 1000.0;
    return true;
}

// Only a reference is kept, so the caller's array must outlive the dialog.
CProfilePageSetup::CProfilePageSetup(double (&margins)[4], CWnd* parent) : CDialog(IDD, parent), m_margins(margins) {}

BOOL CProfilePageSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(kIds[i], Format("%.3f", m_margins[i] / 1000.0));
    return TRUE;
}

void CProfilePageSetup::OnOK()
{
    std::string texts[4];
    for (int i = 0; i < 4; ++i)
        texts[i] = GetDlgItemText(kIds[i]);
    double margins[4];
    std::string message;
    if (!ReadPageMargins(texts, margins, message)) {
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        // Finds the first refused field again to select its text for retyping. The test has to
        // match the one in ReadPageMargins, or the focus goes to the wrong field or to none.
        for (int i = 0; i < 4; ++i) {
            double value = 0.0;
            if (!ParseWholeNumber(texts[i], value) || value < 0.0 || value > kMaxMarginInches) {
                if (auto* edit = static_cast<CEdit*>(GetDlgItem(kIds[i]))) {
                    edit->SetFocus();
                    edit->SetSel(0, -1);
                }
                break;
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        m_margins[i] = margins[i];
    EndDialog(IDOK);
}
