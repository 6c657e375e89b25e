/*
 * Lets the operator save a PCS of the program into numbered fixture slots of the profile, relabel
 * or unassign a slot, or attach a step that writes it. The list shows slot k in row k - 1, and
 * selecting a row starts an edit that Update, Delete or Cancel ends. Append and Update pull the
 * typed number and label with UpdateData(TRUE), write through SaveFromPcs at the click and reset
 * the fields in EndEdit. Whether OK is visible doubles as the flag for an edit in progress.
 */
#include "geometry/coordsys/fcs_manager.h"

#include "geometry/coordsys/cs_details.h"
#include "geometry/coordsys/fcs_store.h"
#include "geometry/coordsys/pcs_commands.h"
#include "model/globals.h"
#include "model/text_format.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

void RegisterFcsManagerTemplate()
{
    // The static local makes the registration once, at the first construction of the dialog; later
    // ones find it done.
    static const CDialogTemplateRegistration registration(CFcs::IDD, [] {
        using namespace dlg;
        return CDialogTemplate{CFcs::IDD, "Fixture Coordinate System Manager", Column{
            Static(5147, "Enter the PCS number you would like to save as a Fixture Coordinate System.").Width(360),
            Group("Part Coordinate System Insertion",
                  Row{Static(CFcs::kRange, "PCS Number ->").Right().Width(120), Edit(CFcs::kPcsNumber).Width(60),
                      Push(CFcs::kDetails, "&Details").Width(80).Hidden()}),
            Group("Part Coordinate System Decsription", EditBox(CFcs::kLabel, 2).Width(340)),
            ListView(CFcs::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL).Size(340, 140),
            Row{Push(CFcs::kAppend, "&Append"), Push(CFcs::kUpdate, "&Update"), Push(CFcs::kDelete, "&Delete"),
                Push(CFcs::kAttachStep, "Attach Step"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
        }};
    });
}

} // namespace

CFcs::CFcs(PcsCommands& commands, CWnd* parent) : CDialogDefault(IDD, parent), m_commands(commands)
{
    RegisterFcsManagerTemplate();
}

BEGIN_MESSAGE_MAP(CFcs, CDialogDefault)
    ON_NOTIFY(LVN_ITEMCHANGED, CFcs::kList, OnListChange)
    ON_BN_CLICKED(CFcs::kAppend, OnAppend)
    ON_BN_CLICKED(CFcs::kUpdate, OnUpdate)
    ON_BN_CLICKED(CFcs::kDelete, OnDelete)
    ON_BN_CLICKED(CFcs::kAttachStep, OnAttachStep)
    ON_BN_CLICKED(CFcs::kDetails, OnDetails)
    ON_EN_UPDATE(CFcs::kPcsNumber, OnPcsNumberChange)
END_MESSAGE_MAP()

BOOL CFcs::OnInitDialog()
{
    const BOOL result = CDialogDefault::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_modified = false;
    ShowDetailsButton(false);
    m_list.InsertColumn(0, "FCS No.", LVCFMT_LEFT, 75);
    m_list.InsertColumn(1, "FCS Label", LVCFMT_LEFT, 250);
    const int count = FcsSlotCount();
    // Rows are laid out in slot order from 1, so row k - 1 holds slot k; OnAppend relies on this
    // when it takes the row count plus one as the next slot.
    for (int k = 1; k <= count; ++k) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), Format("%d", k));
        m_list.SetItemText(row, 1, FcsLabel(k));
    }
    return result;
}

void CFcs::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPcsNumber, m_pcsNumberText);
    DDX_Text(pDX, kLabel, m_label);
}

void CFcs::ShowEditButtons(bool show)
{
    for (UINT id : {kAppend, kUpdate, static_cast<UINT>(IDOK)})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFcs::OnListChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A notification that leaves the same row selected must not reload the fields, or it would
    // wipe a label being typed.
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    // Reads the typed PCS number into its member first, or UpdateData(FALSE) below would overwrite
    // it with the old text.
    UpdateData(TRUE);
    if (row < 0) {
        m_label.clear();
        m_fcsNumber = 0;
        ShowEditButtons(true);
    } else {
        m_fcsNumber = std::atoi(m_list.GetItemText(row, 0).c_str());
        m_label = m_list.GetItemText(row, 1);
        // An edit of the row is in progress until Update, Delete or Cancel.
        ShowEditButtons(false);
        if (CWnd* update = GetDlgItem(kUpdate))
            update->ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
    // Set after UpdateData(FALSE), because a rewrite of the number box that raised EN_UPDATE would
    // let OnPcsNumberChange set the button by the number alone.
    ShowDetailsButton(row >= 0);
    GotoDlgCtrl(GetDlgItem(kPcsNumber));
}

void CFcs::ShowDetailsButton(bool show)
{
    if (CWnd* details = GetDlgItem(kDetails))
        details->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFcs::OnPcsNumberChange()
{
    CWnd* edit = GetDlgItem(kPcsNumber);
    if (!edit)
        return;
    // 1000 + an entry number asks for the details of that table entry.
    ShowDetailsButton(std::atoi(edit->GetWindowText().c_str()) > 999);
}

void CFcs::OnDetails()
{
    if (!CheckIntegerTexts(this, {kPcsNumber}))
        return;
    UpdateData(TRUE);
    const int number = std::atoi(m_pcsNumberText.c_str());
    CCsDetails details(this);
    const bool filled = number < CCsDetails::kFirstPcsNumber ? details.Init(CCsDetails::kFcsMode, m_fcsNumber)
                                                             : details.Init(CCsDetails::kPcsMode, number);
    if (filled)
        details.DoModal();
}

bool CFcs::SaveFromPcs(int slot)
{
    const int serial = std::atoi(m_pcsNumberText.c_str());
    const int entry = Pcs().EntryOfSerial(serial);
    if (entry < 0) {
        AfxMessageBox(1574, MB_ICONEXCLAMATION);
        return false;
    }
    // The row count becomes the stored number of entries, so OnAppend has to insert its row before
    // it calls this: with 3 slots, slot 4 is written with count 4.
    WriteFcs(slot, Pcs().Entry(entry), &m_label, m_list.GetItemCount());
    return true;
}

void CFcs::EndEdit()
{
    m_label.clear();
    m_fcsNumber = 0;
    m_pcsNumberText.clear();
    m_selectedRow = -1;
    UpdateData(FALSE);
    ShowEditButtons(true);
    ShowDetailsButton(false);
    GotoDlgCtrl(GetDlgItem(kPcsNumber));
}

void CFcs::OnAppend()
{
    if (!CheckIntegerTexts(this, {kPcsNumber}))
        return;
    UpdateData(TRUE);
    // Numbers are never reused: a deleted slot keeps its place in the count.
    const int slot = m_list.GetItemCount() + 1;
    const int row = m_list.InsertItem(slot - 1, Format("%d", slot));
    m_list.SetItemText(row, 1, m_label);
    if (!SaveFromPcs(slot)) {
        // Takes the provisional row out again, otherwise the next Append would skip a number; the
        // profile is still untouched, because SaveFromPcs fails before it writes.
        m_list.DeleteItem(row);
        GotoDlgCtrl(GetDlgItem(kPcsNumber));
        return;
    }
    m_modified = true;
    EndEdit();
}

void CFcs::OnUpdate()
{
    if (m_selectedRow < 0 || !CheckIntegerTexts(this, {kPcsNumber}))
        return;
    UpdateData(TRUE);
    const int slot = std::atoi(m_list.GetItemText(m_selectedRow, 0).c_str());
    if (!SaveFromPcs(slot)) {
        GotoDlgCtrl(GetDlgItem(kPcsNumber));
        return;
    }
    // Has to precede the deselection: that notifies OnListChange, which empties m_label.
    m_list.SetItemText(m_selectedRow, 1, m_label);
    m_modified = true;
    m_list.SetItemState(m_selectedRow, 0, LVIS_SELECTED);
    EndEdit();
}

void CFcs::OnDelete()
{
    if (m_selectedRow < 0)
        return;
    const int slot = std::atoi(m_list.GetItemText(m_selectedRow, 0).c_str());
    MarkFcsUnassigned(slot);
    // The row stays, with the placeholder as its label, so the slots after it keep their numbers.
    m_list.SetItemText(m_selectedRow, 1, kFcsNotAssigned);
    m_modified = true;
    m_list.SetItemState(m_selectedRow, 0, LVIS_SELECTED);
    EndEdit();
}

void CFcs::OnAttachStep()
{
    if (m_selectedRow < 0) {
        AfxMessageBox(177, MB_ICONEXCLAMATION);
        return;
    }
    const int fcs = std::atoi(m_list.GetItemText(m_selectedRow, 0).c_str());
    const std::string label = m_list.GetItemText(m_selectedRow, 1);
    if (!CheckIntegerTexts(this, {kPcsNumber}))
        return;
    UpdateData(TRUE);
    const int serial = std::atoi(m_pcsNumberText.c_str());
    // Only serials from 1 to the newest one are attached; for any other number no step is made.
    if (serial > 0 && serial <= Pcs().Serial())
        m_commands.UpdateFcsEntry(serial, fcs, Format(LoadResString(59205).c_str(), fcs, label.c_str(), serial));
    ShowEditButtons(true);
}

void CFcs::OnCancel()
{
    CWnd* ok = GetDlgItem(IDOK);
    // ShowEditButtons(false) hides OK when a row is selected, so a hidden OK means this Cancel
    // ends the edit and leaves the dialog open.
    const bool editing = ok && !ok->IsWindowVisible();
    if (editing) {
        if (m_selectedRow >= 0)
            m_list.SetItemState(m_selectedRow, 0, LVIS_SELECTED);
        // Needed besides the deselection, which leaves the PCS number text standing.
        EndEdit();
        return;
    }
    if (m_modified && AfxMessageBox(1469, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    CDialogDefault::OnCancel();
}
