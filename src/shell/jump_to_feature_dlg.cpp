/*
 * Asks for a feature number and closes with OK only when it lies within the range shown.
 * DoDataExchange fills the controls from the members, and OnOK reads the text back, checks it and
 * stores the result in m_number.
 */
#include "shell/jump_to_feature_dlg.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr UINT kToolTip = 33;

const CDialogTemplateRegistration kJumpToFeatureDlgTemplate(CJumpToFeatureDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CJumpToFeatureDlg::IDD, "Jump To Feature Number", Column{
        Row{Label("Feature #:"), Edit(CJumpToFeatureDlg::kNumber).Width(80)},
        Group("Valid Range", Row{Static(CJumpToFeatureDlg::kLowest).Center().Stretch(), Label("to"),
                                 Static(CJumpToFeatureDlg::kHighest).Center().Stretch()}),
        OkCancel(),
    });
});

// Reads leading digits only: "12abc" gives 12, and text without a number gives 0. Values beyond
// int are clamped, so a huge number cannot wrap round into the valid range.
int LeadingInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

IMPLEMENT_DYNAMIC(CJumpToFeatureDlg, CDialogDefault)

CJumpToFeatureDlg::CJumpToFeatureDlg(int highest, CWnd* parent) : CDialogDefault(IDD, parent), m_highest(highest) {}

BOOL CJumpToFeatureDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_toolTips.AddTool(GetDlgItem(kNumber), kToolTip);
    UpdateData(FALSE);
    return TRUE;
}

void CJumpToFeatureDlg::DoDataExchange(CDataExchange* pDX)
{
    // Ties m_edit to the control, which OnOK needs to set the focus and the selection.
    DDX_Control(pDX, kNumber, m_edit);
    DDX_Text(pDX, kNumber, m_text);
    DDX_Text(pDX, kLowest, m_lowest);
    DDX_Text(pDX, kHighest, m_highest);
}

void CJumpToFeatureDlg::OnOK()
{
    if (!CheckIntegerTexts(this, {kNumber}))
        return;
    m_text = GetDlgItemText(kNumber);
    const int number = LeadingInteger(m_text);
    // The lowest number is 1 by default, so the 0 read from text without digits is refused here as
    // well.
    if (number < m_lowest || number > m_highest) {
        m_edit.SetFocus();
        m_edit.SetSel(0, -1);
        return;
    }
    // Written only on success; after a refused entry it keeps its former value.
    m_number = number;
    EndDialog(IDOK);
}
