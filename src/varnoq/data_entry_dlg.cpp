/*
 * Lets the operator enter, correct or delete one measurement. The caller fills the public members,
 * OnInitDialog turns the value and time stamp into text, and OnOK parses that text back only where
 * it differs from what was first shown. Deleting goes through the edit lock and a confirmation,
 * and is reported by a flag beside the same IDOK result as an ordinary save.
 */
#include "varnoq/data_entry_dlg.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "varnoq/edit_lock.h"
#include "varnoq/notes_dlg.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

const CDialogTemplateRegistration kDataEntryDlgTemplate(VarnoqDialogTemplates(), CDataEntryDlg::IDD, [] {
    using namespace dlg;
    using D = CDataEntryDlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 - Data Entry", Column{
        Row{Label("Feature ID :"), Static(D::kFeatureId).Width(220)},
        Static(D::kPrompt, VarnoqString(168)),
        Grid(2, {Label("Value :"), Edit(D::kValue).Width(140),
                 Label("Date :"), Edit(D::kDate).Width(140),
                 Label("Time :"), Edit(D::kTime).Width(140),
                 Label("Serial Number :"), Edit(D::kSerial).Width(200),
                 Label(VarnoqString(167)), Row{Edit(D::kComment).Width(200), Push(D::kPickCode, "<< ?")},
                 Label("Operator :"), Edit(D::kOperator).Width(200)}),
        Group("Fixture Usage", Row{Edit(D::kFixture1).Width(90), Edit(D::kFixture2).Width(90),
                                   Edit(D::kFixture3).Width(90)}),
        Static(D::kMessage).Width(420),
        Row{Push(D::kDelete, "Delete"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

// Only the two extra buttons need entries; OK reaches OnOK through the virtual function of the
// base class.
BEGIN_MESSAGE_MAP(CDataEntryDlg, CDialog)
    ON_BN_CLICKED(CDataEntryDlg::kPickCode, OnPickCode)
    ON_BN_CLICKED(CDataEntryDlg::kDelete, OnDelete)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDataEntryDlg, CDialog)

CDataEntryDlg::CDataEntryDlg(CWnd* parent)
    : CDialog(IDD, parent), m_timeStamp(COleDateTime::GetCurrentTime())
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CDataEntryDlg::OnInitDialog()
{
    // The texts must be ready before the base call below, which runs DoDataExchange to fill the
    // controls. The shown copies let OnOK tell an edited field from an untouched one.
    m_valueText = m_shownValue = Format("%.*lf", 5, m_value);
    m_dateText = m_shownDate = m_timeStamp.Format("%m/%d/%Y");
    m_timeText = m_shownTime = m_timeStamp.Format("%H:%M:%S");
    CDialog::OnInitDialog();
    SetDlgItemText(kFeatureId, m_featureName);
    if (CWnd* remove = GetDlgItem(kDelete))
        remove->ShowWindow(m_allowDelete ? SW_SHOW : SW_HIDE);
    if (auto* value = static_cast<CEdit*>(GetDlgItem(kValue))) {
        GotoDlgCtrl(value);
        value->SetSel(0, -1);
    }
    // FALSE tells the framework that the focus is already set; TRUE would move it to the first
    // control.
    return FALSE;
}

void CDataEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions and moves plain text only, so a bad number or date is caught in
    // OnOK, with its own message.
    DDX_Text(pDX, kValue, m_valueText);
    DDX_Text(pDX, kDate, m_dateText);
    DDX_Text(pDX, kTime, m_timeText);
    DDX_Text(pDX, kSerial, m_serial);
    DDX_Text(pDX, kComment, m_comment);
    DDX_Text(pDX, kOperator, m_operator);
    DDX_Text(pDX, kFixture1, m_fixture1);
    DDX_Text(pDX, kFixture2, m_fixture2);
    DDX_Text(pDX, kFixture3, m_fixture3);
}

// Only shows the message and selects the faulty field for retyping; the caller must still return
// without EndDialog to keep the dialog open.
bool CDataEntryDlg::Refuse(const std::string& text, UINT focusId)
{
    SetDlgItemText(kMessage, text);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(focusId))) {
        GotoDlgCtrl(edit);
        edit->SetSel(0, -1);
    }
    return false;
}

void CDataEntryDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    double value = m_value;
    // The field shows five decimals, so parsing an untouched text would round the value: 1.2345678
    // is shown as 1.23457 but stays 1.2345678 unless edited.
    if (m_valueText != m_shownValue && !ParseWholeNumber(m_valueText, value)) {
        Refuse(Format("The measured value \"%s\" is not a number.", m_valueText.c_str()), kValue);
        return;
    }
    m_value = value;
    if (m_dateText == m_shownDate && m_timeText == m_shownTime) {
        EndDialog(IDOK); // untouched: the stored time stays exact
        return;
    }
    COleDateTime date;
    COleDateTime time;
    if (!date.ParseDate(m_dateText)) {
        Refuse(VarnoqString(169), kDate);
        return;
    }
    if (!time.ParseTime(m_timeText)) {
        Refuse(VarnoqString(169), kTime);
        return;
    }
    // An OLE date counts days, with the time of day as the fraction: day 45000 plus 0.25 is 06:00
    // on that day.
    m_timeStamp = COleDateTime(date.m_dt + time.m_dt);
    EndDialog(IDOK);
}

void CDataEntryDlg::OnPickCode()
{
    CNotesDlg notes(this);
    notes.m_selectMode = true;
    if (notes.DoModal() != IDOK || notes.m_pickedCode.empty())
        return;
    // Reads the control rather than m_comment, which lacks anything typed since the last exchange.
    // Picking B after A gives "A, B".
    std::string comment = GetDlgItemText(kComment);
    comment = comment.empty() ? notes.m_pickedCode : comment + ", " + notes.m_pickedCode;
    SetDlgItemText(kComment, comment);
}

void CDataEntryDlg::OnDelete()
{
    if (!m_editUnlocked) {
        CEditPasswordDlg lock(this);
        lock.DoModal();
        // Keeping the answer spares a second password prompt if the confirmation below is
        // declined, and hands the state back to the caller.
        m_editUnlocked = lock.m_unlocked;
        if (!m_editUnlocked)
            return;
    }
    if (AfxMessageBox(VarnoqString(223), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The caller must test this flag before treating IDOK as a save; the current field texts are
    // not read on this path.
    m_deleteRequested = true;
    EndDialog(IDOK);
}
