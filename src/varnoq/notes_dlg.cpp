/*
 * Edits a list of codes and descriptions held in m_notes, or picks one of its codes when
 * m_selectMode is set before the dialog opens. The code edit drives the rest: selecting a row only
 * writes the code, and the change handler then looks up the description and enables Delete. Append
 * and Delete change m_notes in memory and rebuild the list; the file is written on OK, on Apply,
 * or on Cancel when the user chooses to keep the changes.
 */
#include "varnoq/notes_dlg.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

namespace {

const CDialogTemplateRegistration kNotesDlgTemplate(VarnoqDialogTemplates(), CNotesDlg::IDD, [] {
    using namespace dlg;
    using D = CNotesDlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Cause and Effect Notes DataBase", Column{
        Static(D::kLabel, VarnoqString(178)),
        ListView(D::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL).Size(240, 180),
        Grid(2, {Label("Code :"), Edit(D::kCode).Width(120), Label("Description :"), Edit(D::kDescription).Width(240)}),
        Static(D::kPrompt).Size(360, 34),
        Row{Push(D::kAppend, "A&ppend"), Push(D::kDelete, "&Delete"), Push(D::kApply, "&Apply"), Stretch(),
            DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CNotesDlg, CDialog)
    ON_EN_CHANGE(CNotesDlg::kCode, OnCodeChanged)
    ON_BN_CLICKED(CNotesDlg::kAppend, OnAppend)
    ON_BN_CLICKED(CNotesDlg::kDelete, OnDelete)
    ON_BN_CLICKED(CNotesDlg::kApply, OnApply)
    ON_NOTIFY(LVN_ITEMCHANGED, CNotesDlg::kList, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, CNotesDlg::kList, OnDoubleClick)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CNotesDlg, CDialog)

CNotesDlg::CNotesDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CNotesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "Code", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Description", LVCFMT_LEFT, 160);
    const VarnoqResult loaded = LoadSpcNotes(m_notes);
    if (!loaded.ok())
        AfxMessageBox(loaded.error, MB_ICONEXCLAMATION);
    FillList();
    // No code has been entered yet, so there is nothing to delete; OnCodeChanged enables the
    // button once the edit holds a known code.
    GetDlgItem(kDelete)->EnableWindow(FALSE);
    GetDlgItem(kDelete)->ShowWindow(m_selectMode ? SW_HIDE : SW_SHOW);
    GetDlgItem(kAppend)->ShowWindow(m_selectMode ? SW_HIDE : SW_SHOW);
    GetDlgItem(kApply)->ShowWindow(m_selectMode ? SW_SHOW : SW_HIDE);
    // Disabled in select mode, so a description there can only come from a listed code; OnApply's
    // test for an empty description then turns away an unknown one.
    GetDlgItem(kDescription)->EnableWindow(m_selectMode ? FALSE : TRUE);
    SetDlgItemText(kPrompt, VarnoqString(m_selectMode ? 203 : 202));
    return TRUE;
}

// Exact, case-sensitive match; returns the position of the first hit, or -1.
int CNotesDlg::FindCode(const std::string& code) const
{
    for (std::size_t i = 0; i < m_notes.size(); ++i)
        if (m_notes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

void CNotesDlg::FillList()
{
    m_list.DeleteAllItems();
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        const int row = m_list.InsertItem(static_cast<int>(i), m_notes[i].code);
        m_list.SetItemText(row, 1, m_notes[i].description);
        m_list.SetItemData(row, i);
    }
}

void CNotesDlg::OnCodeChanged()
{
    const int found = FindCode(GetDlgItemText(kCode));
    SetDlgItemText(kDescription, found >= 0 ? m_notes[static_cast<std::size_t>(found)].description : "");
    GetDlgItem(kDelete)->EnableWindow(found >= 0);
}

void CNotesDlg::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Losing the selection also raises this notification; the edits then keep their text.
    if (row < 0)
        return;
    SetDlgItemText(kCode, m_list.GetItemText(row, 0));
}

void CNotesDlg::OnAppend()
{
    SpcNote note{GetDlgItemText(kCode), GetDlgItemText(kDescription)};
    const int found = FindCode(note.code);
    // A known code is replaced, not duplicated, and moves to the end: appending 2 to 1, 2, 3 gives
    // 1, 3, 2.
    if (found >= 0)
        m_notes.erase(m_notes.begin() + found);
    m_notes.push_back(std::move(note));
    m_modified = true;
    FillList();
    SetDlgItemText(kCode, "");
    SetDlgItemText(kDescription, "");
    GotoDlgCtrl(GetDlgItem(kCode));
}

void CNotesDlg::OnDelete()
{
    const int found = FindCode(GetDlgItemText(kCode));
    if (found >= 0) {
        m_notes.erase(m_notes.begin() + found);
        // Only a real removal counts as a change, so trying an unknown code does not make Cancel
        // ask.
        m_modified = true;
    }
    FillList();
    SetDlgItemText(kCode, "");
    SetDlgItemText(kDescription, "");
}

void CNotesDlg::OnApply()
{
    if (GetDlgItemText(kCode).empty() || GetDlgItemText(kDescription).empty())
        return;
    OnOK();
}

void CNotesDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnApply();
}

void CNotesDlg::WriteNotes()
{
    const VarnoqResult saved = SaveSpcNotes(m_notes);
    // A failed save is only reported; both callers close the dialog afterwards.
    if (!saved.ok())
        AfxMessageBox(saved.error, MB_ICONEXCLAMATION);
}

void CNotesDlg::OnOK()
{
    m_pickedCode = GetDlgItemText(kCode);
    WriteNotes();
    EndDialog(IDOK);
}

void CNotesDlg::OnCancel()
{
    // Without changes the question is skipped. OK here leaves the file unwritten, and m_pickedCode
    // is not set on either path.
    if (m_modified && AfxMessageBox(VarnoqString(181), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        WriteNotes();
    EndDialog(IDCANCEL);
}
