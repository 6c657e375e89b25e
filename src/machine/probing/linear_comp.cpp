/*
 * Dialog that edits the linear compensation points of one axis at a time. ShowAxis reads an axis
 * into the list, the edit handlers change the rows, and WriteShownAxis writes them back when the
 * axis changes, when the compensation box is clicked or on OK. Selecting a row opens a row edit,
 * which hides Append and OK until it ends. m_selecting mutes OnItemChanged while code alters the
 * list, and a timer keeps the three DRO read-outs current.
 */
#include "machine/probing/linear_comp.h"

#include "machine/controller/jostrel.h"
#include "machine/probing/linear_comp_file.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_pt.h"
#include "model/unit_scale.h"
#include "model/vector_math.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "machine/machine_link.h"

namespace {

const CDialogTemplateRegistration kLinearCompTemplate(CLinearComp::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CLinearComp::IDD, "Linear Error Compensation Data", Row{
        ListView(CLinearComp::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL).Size(320, 300),
        Column{
            Grid(2, {Label("DRO Value ->"), Edit(CLinearComp::kDroValue).Width(120),
                     Label("Laser Value ->"), Edit(CLinearComp::kLaserValue).Width(120)}),
            Row{Push(CLinearComp::kAppend, "&Append"), Push(CLinearComp::kUpdate, "&Update"),
                Push(CLinearComp::kDelete, "&Delete"), Push(CLinearComp::kDone, "&Done")},
            Group("Axis", Row{Radio(CLinearComp::kAxisX, "X Axis").Group(), Radio(CLinearComp::kAxisY, "Y Axis"),
                              Radio(CLinearComp::kAxisZ, "Z Axis")}),
            Check(CLinearComp::kDisableComp, "Disable Comp"),
            Group("Active DRO", Row{Static(CLinearComp::kDroIds[0]).Width(90), Static(CLinearComp::kDroIds[1]).Width(90),
                                    Static(CLinearComp::kDroIds[2]).Width(90)}),
            Row{Push(CLinearComp::kTransferDro, "&Xfer DRO Val."), Label("Step Value :"),
                Edit(CLinearComp::kStep).Width(90)},
            Row{Push(CLinearComp::kRelativeMove, "Rel. Move"), Push(CLinearComp::kAbsoluteMove, "Abs. Move")},
            Stretch(),
            OkCancel(),
        },
    }};
});

// Indexed by axis number, 0 to 2, to turn a radio button into an axis and back.
constexpr UINT kAxisIds[3] = {CLinearComp::kAxisX, CLinearComp::kAxisY, CLinearComp::kAxisZ};

} // namespace

BEGIN_MESSAGE_MAP(CLinearComp, CDialog)
    ON_BN_CLICKED(CLinearComp::kAppend, OnAppend)
    ON_BN_CLICKED(CLinearComp::kUpdate, OnUpdate)
    ON_BN_CLICKED(CLinearComp::kDelete, OnDelete)
    ON_CONTROL_RANGE(BN_CLICKED, CLinearComp::kAxisX, CLinearComp::kAxisX, OnAxis)
    ON_CONTROL_RANGE(BN_CLICKED, CLinearComp::kAxisY, CLinearComp::kAxisZ, OnAxis)
    ON_BN_CLICKED(CLinearComp::kDisableComp, OnDisableComp)
    ON_BN_CLICKED(CLinearComp::kTransferDro, OnTransferDro)
    ON_BN_CLICKED(CLinearComp::kRelativeMove, OnRelativeMove)
    ON_BN_CLICKED(CLinearComp::kAbsoluteMove, OnAbsoluteMove)
    ON_NOTIFY(LVN_COLUMNCLICK, CLinearComp::kList, OnColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CLinearComp::kList, OnItemChanged)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CLinearComp::CLinearComp(MachineLink& link, CWnd* parent) : CDialog(IDD, parent), m_link(link) {}

BOOL CLinearComp::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDataExchange dx(this, FALSE);
    // Attaches m_list to its control; this has to happen before the style, column and row calls
    // below.
    DDX_Control(&dx, static_cast<int>(kList), m_list);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetupColumns();
    m_chosenAxis = 0;
    CheckRadioButton(static_cast<int>(kAxisX), static_cast<int>(kAxisZ), static_cast<int>(kAxisX));
    m_shownAxis = -1;
    // Called directly and not through OnAxis, which would first write the shown axis, and there is
    // none yet.
    ShowAxis(0);
    CheckDlgButton(static_cast<int>(kDisableComp), 0);
    // Without a motorized controller the step field and both move buttons are disabled.
    if (!m_link.IsControllerMotorized()) {
        for (UINT id : {kStep, kRelativeMove, kAbsoluteMove})
            if (CWnd* control = GetDlgItem(static_cast<int>(id)))
                control->EnableWindow(FALSE);
    }
    // Called by hand to fill the read-outs at once; it also sets the timer for the following
    // updates.
    OnTimer(kReadoutTimer);
    return TRUE;
}

// Replaces the rows with those of the given axis and drops the selection. Rows of the previous
// axis are discarded, so callers write them first if they are to be kept.
void CLinearComp::ShowAxis(int axis)
{
    m_selecting = true;
    m_list.RemoveAll();
    std::string error;
    for (const SCompPoint& point : ReadCompAxis(axis, &error))
        m_list.AddPoint(point);
    if (!error.empty())
        MessageBox(error, "Linear Error Compensation Data", MB_OK | MB_ICONEXCLAMATION);
    m_list.SortByColumn(0);
    m_selecting = false;
    m_selectedRow = -1;
    m_shownAxis = axis;
}

// Writes all rows in their current order to the axis the list shows, which during a change of axis
// is not yet m_chosenAxis. Reports a failure itself; callers only decide whether to go on.
bool CLinearComp::WriteShownAxis()
{
    const std::vector<SCompPoint> points = m_list.Points();
    if (WriteCompAxis(m_shownAxis, points))
        return true;
    MessageBox("The compensation table could not be written to \"Lerror.DAT\".", "Linear Error Compensation Data",
               MB_OK | MB_ICONEXCLAMATION);
    return false;
}

SCompPoint CLinearComp::EnteredPoint() const
{
    return {TextToDouble(GetDlgItemText(static_cast<int>(kDroValue))),
            TextToDouble(GetDlgItemText(static_cast<int>(kLaserValue)))};
}

// Leaves the row edit: empties both fields and brings back the buttons that OnItemChanged hid. It
// leaves m_selectedRow alone, so callers reset that themselves.
void CLinearComp::EndRowEdit(bool showUpdate)
{
    SetDlgItemText(static_cast<int>(kDroValue), "");
    SetDlgItemText(static_cast<int>(kLaserValue), "");
    for (UINT id : {kAppend, static_cast<UINT>(IDOK)})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_SHOW);
    if (showUpdate)
        if (CWnd* button = GetDlgItem(static_cast<int>(kUpdate)))
            button->ShowWindow(SW_SHOW);
    m_rowEditOpen = false;
}

bool CLinearComp::EnteredTextsAreNumbers()
{
    // "1,5" would enter a row of 1: such a row is not taken.
    return CheckNumberTexts(this, {static_cast<int>(kDroValue), static_cast<int>(kLaserValue)});
}

void CLinearComp::OnAppend()
{
    if (!EnteredTextsAreNumbers())
        return;
    // Adding and sorting may raise item notifications; muted, they cannot open a row edit in
    // between.
    m_selecting = true;
    m_list.AddPoint(EnteredPoint());
    m_list.SortByColumn(0);
    m_selecting = false;
    m_modified = true;
    SetDlgItemText(static_cast<int>(kDroValue), "");
    SetDlgItemText(static_cast<int>(kLaserValue), "");
    // Back to the first field, so that points can be typed one after another.
    if (CWnd* edit = GetDlgItem(static_cast<int>(kDroValue)))
        edit->SetFocus();
}

void CLinearComp::OnUpdate()
{
    if (m_selectedRow < 0 || !EnteredTextsAreNumbers())
        return;
    m_selecting = true;
    m_list.SetPoint(m_selectedRow, EnteredPoint());
    // Deselected before the sort, because SortByColumn selects again whatever was selected. The
    // row would otherwise stay marked while m_selectedRow says none is.
    m_list.SetItemState(m_selectedRow, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SortByColumn(0);
    m_selecting = false;
    m_selectedRow = -1;
    m_modified = true;
    EndRowEdit(true);
}

void CLinearComp::OnDelete()
{
    if (m_selectedRow < 0)
        return;
    m_selecting = true;
    m_list.RemovePoint(m_selectedRow);
    m_selecting = false;
    m_selectedRow = -1;
    m_modified = true;
    EndRowEdit(false);
}

void CLinearComp::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The change comes from this dialog's own code, which sets m_selectedRow itself.
    if (m_selecting)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // One click can raise several notifications; only a real change of the selected row goes on.
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    // Nothing is selected any more. Moving from one row to another may pass through here before
    // the new row opens its own edit.
    if (row < 0) {
        EndRowEdit(true);
        return;
    }
    SetDlgItemText(static_cast<int>(kDroValue), m_list.GetItemText(row, 0));
    SetDlgItemText(static_cast<int>(kLaserValue), m_list.GetItemText(row, 1));
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(kDroValue)))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
    // With Append and OK hidden, a row edit ends by Update, Delete, Cancel or deselecting the row.
    for (UINT id : {kAppend, static_cast<UINT>(IDOK)})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_HIDE);
    m_rowEditOpen = true;
}

void CLinearComp::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(header);
    m_selecting = true;
    m_list.SortByColumn(nm->iSubItem);
    m_selecting = false;
    // The sort keeps the selected point but may move it, say from row 4 to row 0. Update and
    // Delete work by index, so the index has to follow.
    if (m_selectedRow >= 0)
        m_selectedRow = m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CLinearComp::OnAxis(UINT id)
{
    int axis = 0;
    // Stops at 2 at the latest, so an id that is neither X nor Y yields Z.
    while (axis < 2 && kAxisIds[axis] != id)
        ++axis;
    m_chosenAxis = axis;
    if (axis == m_shownAxis)
        return;
    // Leaving an axis writes its rows at once. If that fails, the radio button and m_chosenAxis go
    // back to the shown axis, since ShowAxis would discard the unwritten rows.
    if (!WriteShownAxis()) {
        CheckRadioButton(static_cast<int>(kAxisX), static_cast<int>(kAxisZ), static_cast<int>(kAxisIds[m_shownAxis]));
        m_chosenAxis = m_shownAxis;
        return;
    }
    ShowAxis(axis);
}

void CLinearComp::OnDisableComp()
{
    (void)WriteShownAxis();
    // The check box disables, so the flag is its inverse: unchecked means compensation on, and
    // then the tables are loaded too.
    g_globalData.Motion().SetNonLinearCompensation(IsDlgButtonChecked(static_cast<int>(kDisableComp)) == 0);
    if (g_globalData.Motion().NonLinearCompensation())
        LoadNonLinearCompTables();
}

void CLinearComp::OnTransferDro()
{
    // Copies the read-out as text, so the value carries the five decimals that OnTimer shows.
    SetDlgItemText(static_cast<int>(kDroValue), GetDlgItemText(static_cast<int>(kDroIds[m_chosenAxis])));
}

void CLinearComp::OnTimer(UINT_PTR id)
{
    if (id != kReadoutTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // The timer is stopped while the read-outs are filled and set anew afterwards, so the 100 ms
    // run from the end of one update.
    KillTimer(kReadoutTimer);
    for (int axis = 0; axis < 3; ++axis)
        SetDlgItemText(static_cast<int>(kDroIds[axis]), FormatFixed(m_link.RawPosition()[axis], 5));
    SetTimer(kReadoutTimer, 100);
}

// Moves the chosen axis by the step, or to it, while the other two keep their read-out position.
// Returns without moving when the machine is not DCC, the step is empty or not a number, or there
// is no controller.
void CLinearComp::Jog(bool relative)
{
    if (!m_link.Motion().IsDccMachine())
        return;
    // An empty step moves nothing: an absolute move would otherwise drive the axis to 0.
    const std::string text = GetDlgItemText(static_cast<int>(kStep));
    if (text.empty() || !CheckNumberTexts(this, {static_cast<int>(kStep)}))
        return;
    const double step = TextToDouble(text) / UnitScale();
    double target[3];
    VecCopy(target, m_link.RawPosition(), 3);
    // With the axis at 10 and a step of 2.5, a relative move aims at 12.5 and an absolute one at
    // 2.5.
    target[m_chosenAxis] = relative ? target[m_chosenAxis] + step : step;
    CJostrel* jostrel = m_link.Motion().GetController();
    if (!jostrel)
        return;
    // Remembered before ModeDCC changes it; after the move is issued, any earlier mode but 1 ends
    // in ModeJOY.
    const short mode = jostrel->GetMode();
    jostrel->ModeDCC();
    // The target comes from the machine's own read-out, so it is taken in machine
    // coordinates whatever coordinate system is in force.
    CPmacPt point(CPmacPt::typeInterim);
    VecCopy(point.m_position, target, 3);
    point.m_pcs = 0;
    point.SetCurrentProbe();
    double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
    // Turns the point into the machine coordinates that MoveTo is given; x, y and z are filled
    // here.
    point.GetMachinePosition(nullptr, x, y, z, angle);
    jostrel->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    jostrel->MoveTo(x, y, z, 0.0);
    if (mode != 1)
        jostrel->ModeJOY();
}

void CLinearComp::OnOK()
{
    // A failed write returns before the tables are loaded and leaves the dialog open with its
    // rows.
    if (!WriteShownAxis())
        return;
    LoadNonLinearCompTables();
    EndDialog(IDOK);
}

void CLinearComp::OnCancel()
{
    // The first Cancel only ends an open row edit, discarding the typed values; the next one
    // closes the dialog, asking first if rows were changed.
    if (m_rowEditOpen) {
        // Muted so that deselecting does not run EndRowEdit through OnItemChanged as well.
        m_selecting = true;
        if (m_selectedRow >= 0)
            m_list.SetItemState(m_selectedRow, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_selecting = false;
        m_selectedRow = -1;
        EndRowEdit(true);
        return;
    }
    if (m_modified && MessageBox(LoadString(1469), "Linear Error Compensation Data", MB_OKCANCEL | MB_ICONEXCLAMATION) ==
                          IDCANCEL)
        return;
    EndDialog(IDCANCEL);
}
