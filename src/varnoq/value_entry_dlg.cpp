/*
 * Asks for one number within a range and keeps the dialog open until the entry is accepted. The
 * caller sets the limits and string ids with SetValues, OnInitDialog turns them into texts, and
 * DoDataExchange moves those texts to and from the controls. OnOK hands the typed text to
 * CheckValueEntry, a free function that needs no window, and closes only when that returns no
 * message.
 */
#include "varnoq/value_entry_dlg.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

#include <cmath>
#include <cstdlib>

namespace {

const CDialogTemplateRegistration kValueEntryDlgTemplate(VarnoqDialogTemplates(), CValueEntryDlg::IDD, [] {
    using namespace dlg;
    using D = CValueEntryDlg;
    // The space after \xA9 ends the hex escape; a letter from A to F right behind it would be read
    // as part of the escape.
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Data Entry", Column{
        Group("Data Entry", Row{Static(D::kPrompt).Right().Width(110), Edit(D::kValue).Width(140)}),
        Group("Valid Range", Row{Static(D::kMinimum).Right().Width(110), Label("To :"), Static(D::kMaximum).Width(110)}),
        Static(D::kNote).Center().Size(360, 54),
        OkCancel(),
    });
});

} // namespace

std::string CheckValueEntry(const std::string& text, double minimum, double maximum, bool integerMode, double& value)
{
    // Only a text that is one number as a whole: "1,5" is not 1, "abc" not 0.
    if (!ParseWholeNumber(text, value)) {
        // The caller gets 0 whatever the parser left behind, and neither the range nor the oddness
        // is tested.
        value = 0;
        return VarnoqString(204);
    }
    if (integerMode)
        value = std::trunc(value); // the integer part, as the C conversion reads "7.9"
    std::string message;
    // Written as a negated comparison so that a NaN, which fails every comparison, would be
    // refused too. Both limits themselves are accepted.
    if (!(value >= minimum) || value > maximum)
        message = VarnoqString(204);
    // A negative odd number leaves -1 here, not 1, so the test is against 0: -3 passes and -2 is
    // refused.
    if (integerMode && static_cast<long long>(value) % 2 == 0)
        message += (message.empty() ? "" : "\n") + VarnoqString(205);
    return message;
}

BEGIN_MESSAGE_MAP(CValueEntryDlg, CDialog)
    ON_EN_CHANGE(CValueEntryDlg::kValue, OnEditUpdate)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CValueEntryDlg, CDialog)

CValueEntryDlg::CValueEntryDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

void CValueEntryDlg::SetValues(double minimum, double value, double maximum, int precision, unsigned promptId,
                               unsigned noteId, bool integerMode)
{
    m_minimum = minimum;
    m_value = value;
    m_maximum = maximum;
    m_precision = precision;
    m_promptId = promptId;
    m_noteId = noteId;
    m_integerMode = integerMode;
}

// Rounds toward minus infinity, not toward zero: 12.7 gives 12, but -2.5 gives -3.
int CValueEntryDlg::GetIntValue() const
{
    return static_cast<int>(std::floor(m_value));
}

// The texts must be ready before the base call, which copies them into the controls.
BOOL CValueEntryDlg::OnInitDialog()
{
    m_maximumText = Format("%.*lf", m_precision, m_maximum);
    m_minimumText = Format("%.*lf", m_precision, m_minimum);
    m_valueText = Format("%.*lf", m_precision, m_value);
    if (m_noteId)
        m_note = VarnoqString(m_noteId);
    m_prompt = VarnoqString(m_promptId);
    CDialog::OnInitDialog(); // fills the controls
    return TRUE;
}

void CValueEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPrompt, m_prompt);
    DDX_Text(pDX, kMinimum, m_minimumText);
    DDX_Text(pDX, kMaximum, m_maximumText);
    DDX_Text(pDX, kNote, m_note);
    DDX_Text(pDX, kValue, m_valueText);
}

void CValueEntryDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    double value = 0;
    const std::string message = CheckValueEntry(m_valueText, m_minimum, m_maximum, m_integerMode, value);
    m_value = value;
    if (message.empty()) {
        EndDialog(IDOK);
        return;
    }
    // The refusal takes the place of the note, and the whole entry is selected so that typing
    // replaces it.
    SetDlgItemText(kNote, message);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(kValue)))) {
        GotoDlgCtrl(edit);
        edit->SetSel(0, -1);
    }
}

// The first change after a refusal puts the standing note back, or clears the line when there is
// none.
void CValueEntryDlg::OnEditUpdate()
{
    SetDlgItemText(kNote, m_noteId ? VarnoqString(m_noteId) : std::string());
}
