/*
 * Asks for one number in a modal dialog. Setup stores the limits, start value and string ids, and
 * OnInitDialog turns them into text members that DoDataExchange moves to the controls, so Setup
 * has to come before DoModal. OnOK reads the text back and either shows an error and stays open,
 * or stores m_value and m_result and closes.
 */
#include "controls/data_entry.h"

#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kOutOfRange = 1175; // "Enter a value between the valid ranges listed."
constexpr UINT kNotOdd = 647;      // "The entry required must be an odd integer (3,7,etc.)"

const CDialogTemplateRegistration kDataEntryTemplate(CDataEntry::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CDataEntry::IDD, "Enter Values", Column{
        Group("", Row{Static(CDataEntry::kPrompt).Right().Stretch(), Edit(CDataEntry::kEntry).Width(110)}),
        Group("Valid Range", Row{Static(CDataEntry::kMinimum).Center().Stretch(), Label("to"),
                                 Static(CDataEntry::kMaximum).Center().Stretch()}),
        // As many lines as the message has: the cone's run to five, with their example last.
        Static(CDataEntry::kMessage).Width(300),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CDataEntry, CDialog)

BEGIN_MESSAGE_MAP(CDataEntry, CDialog)
    ON_EN_CHANGE(CDataEntry::kEntry, OnChangeEntry)
END_MESSAGE_MAP()

CDataEntry::CDataEntry(CWnd* parent) : CDialog(IDD, parent) {}

void CDataEntry::Setup(double minimum, double value, double maximum, int decimals, int messageId, int promptId,
                       bool oddIntegerMode)
{
    m_minimum = minimum;
    m_value = value;
    m_maximum = maximum;
    m_decimals = decimals;
    m_messageId = messageId;
    m_promptId = promptId;
    m_oddIntegerMode = oddIntegerMode;
}

BOOL CDataEntry::OnInitDialog()
{
    // Decimals outside what a number can show are held to it.
    const int decimals = std::clamp(m_decimals, 0, 20);
    // Rounding affects the shown text only; OnOK compares the entry with the unrounded members.
    m_minimumText = Format("%.*lf", decimals, m_minimum);
    m_maximumText = Format("%.*lf", decimals, m_maximum);
    m_entryText = Format("%.*lf", decimals, m_value);
    if (!m_messageTextSet)
        m_messageText = LoadString(static_cast<unsigned>(m_messageId));
    m_promptText = LoadString(static_cast<unsigned>(m_promptId));
    // A separate copy is needed because OnOK overwrites m_messageText with the error text;
    // OnChangeEntry restores the line from here.
    m_configuredMessage = m_messageText;
    // Comes last because the base call runs the data exchange, which needs the text members
    // filled.
    return CDialog::OnInitDialog();
}

void CDataEntry::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPrompt, m_promptText);
    DDX_Text(pDX, kMaximum, m_maximumText);
    DDX_Text(pDX, kMinimum, m_minimumText);
    DDX_Text(pDX, kMessage, m_messageText);
    DDX_Text(pDX, kEntry, m_entryText);
}

void CDataEntry::OnChangeEntry()
{
    SetDlgItemText(kMessage, m_configuredMessage);
}

void CDataEntry::OnOK()
{
    // Copies the typed text into m_entryText; without it the starting text would be parsed.
    if (!UpdateData(TRUE))
        return;
    // The whole text must be one finite number: "0,002" is not 0, "1.5x" not 1.5, "abc" not 0.
    double value = 0;
    const bool number = ParseWholeNumber(m_entryText, value);
    long integer = 0;
    if (number && m_oddIntegerMode) {
        // The integer part, as the C conversion reads "5.9" as 5.
        integer = static_cast<long>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
        // The range test sees the cut value too: with a maximum of 9, an entry of 9.9 counts as 9
        // and is accepted.
        value = static_cast<double>(integer);
    }
    UINT error = 0;
    // Text that is no number may leave value at 0, which can lie in range, so it needs its own
    // test.
    if (!number || value < m_minimum || value > m_maximum)
        error = kOutOfRange;
    // Runs second, so its message wins when an entry is both even and out of range. Comparing with
    // 0 lets negative odd numbers pass, since -3 % 2 is -1 in C++.
    if (number && m_oddIntegerMode && integer % 2 == 0)
        error = kNotOdd;
    if (error) {
        m_messageText = LoadString(error);
        SetDlgItemText(kMessage, m_messageText);
        if (auto* entry = dynamic_cast<CEdit*>(GetDlgItem(kEntry))) {
            entry->SetFocus();
            // Selects the whole entry, so the next key typed replaces it.
            entry->SetSel(0, -1);
        }
        return;
    }
    m_value = value;
    // floor takes -2.5 to -3, where a plain cast would give -2. The clamp comes before the cast
    // because converting a double outside the int range is undefined.
    m_result = static_cast<int>(std::clamp(std::floor(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    EndDialog(IDOK);
}
