/*
 * Runs the dialog that recalls a coordinate system by number, or takes a number for a vector, and
 * switches the WCS on or off. Prepare sets the starting choice from the table's numbers and has to
 * run before the box opens, because OnInitDialog and OnOK rely on what it stores. The type
 * buttons, the slider and the number field then change the same members, which DoDataExchange
 * carries to and from the controls. OnOK checks the number and hands the choice to PcsCommands.
 */
#include "geometry/coordsys/pcs_recall.h"

#include "geometry/coordsys/fcs_store.h"
#include "geometry/coordsys/pcs_commands.h"
#include "model/globals.h"
#include "model/text_format.h"
#include "model/wcs_tp.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/slider_ctrl.h"

#include <cstdlib>

namespace {

constexpr UINT kNoSuchPcs = 1574;

void RegisterPcsRecallTemplate()
{
    // A static local, so the template is registered once, however many boxes are made.
    static const CDialogTemplateRegistration registration(CPcsRecall::IDD, [] {
        using namespace dlg;
        using T = CPcsRecall;
        return CDialogTemplate{T::IDD, "Coordinate System Recall", Column{
            // The prompt and the information take up to three lines each (a line of their
            // own and one broken at the width).
            Static(T::kPrompt).Width(380).Height(54),
            Row{Static(T::kRange, "Recall Number ->").Right().Width(200), Edit(T::kNumber).Width(60)},
            Row{Group("Select Type", Column{Radio(T::kPcs, "&PCS").Group(), Radio(T::kFcs, "&FCS"),
                                            Radio(T::kMcs, "&MCS"), Radio(T::kVector, "&Vector")}),
                Group("WCS On/Off", Column{Check(T::kWcs, "&WCS")}),
                Column{Static(T::kSliderMax, "99"), Slider(T::kSlider, TBS_VERT).Height(80),
                       Static(T::kSliderMin, "0")}},
            Static(T::kInformation).Width(380).Height(54),
            OkCancel(),
        }};
    });
}

} // namespace

CPcsRecall::CPcsRecall(PcsCommands& commands, CWnd* parent) : CDialogDefault(IDD, parent), m_commands(commands)
{
    RegisterPcsRecallTemplate();
}

BEGIN_MESSAGE_MAP(CPcsRecall, CDialogDefault)
    ON_BN_CLICKED(CPcsRecall::kPcs, OnSelectPcs)
    ON_BN_CLICKED(CPcsRecall::kFcs, OnSelectFcs)
    ON_BN_CLICKED(CPcsRecall::kMcs, OnSelectMcs)
    ON_BN_CLICKED(CPcsRecall::kVector, OnSelectVector)
    ON_BN_CLICKED(CPcsRecall::kWcs, OnToggleWcs)
    ON_EN_UPDATE(CPcsRecall::kNumber, OnNumberChange)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CPcsRecall::SetRange(int low, int high)
{
    // Changes just the member; the text on screen follows at the next UpdateData(FALSE).
    m_range = Format(LoadResString(1578).c_str(), low, high);
}

void CPcsRecall::Prepare()
{
    m_wcsAllowed = true;
    m_initialWcs = m_wcs = Pcs().Rotary().IsActive() ? 1 : 0;
    m_information = LoadResString(Pcs().Rotary().IsActive() ? 1575 : 1576);
    m_fcsCount = FcsSlotCount();
    m_fcsAllowed = m_fcsCount > 0;
    // With a single system the box offers the other choice: the machine, number 0, while that
    // system is current, and system 1 while the machine is.
    if (Pcs().Serial() == 1 && Pcs().Current() != 0) {
        m_number = 0, m_type = kTypeMcs, m_prompt = LoadResString(1243);
        SetRange(0, 0);
    } else if (Pcs().Serial() == 1) {
        m_number = 1, m_type = kTypePcs, m_prompt = LoadResString(1244);
        SetRange(1, 1);
    } else if (Pcs().Serial() == 0) {
        m_number = 0, m_type = kTypeMcs, m_prompt.clear();
        SetRange(0, 0);
        m_information += LoadResString(1577);
    } else {
        // With several systems the newest is offered first, because the serial is also the highest
        // number that can be recalled.
        m_number = Pcs().Serial(), m_type = kTypePcs, m_prompt = LoadResString(1407);
        SetRange(1, Pcs().Serial());
    }
    const int serial = Pcs().CurrentEntry().m_serial;
    // A current entry without a serial, below 0, counts as 0. OnOK compares with this number to
    // see whether the operator chose something else.
    m_initialNumber = m_vectorNumber = serial < 0 ? 0 : serial;
}

BOOL CPcsRecall::OnInitDialog()
{
    const BOOL result = CDialogDefault::OnInitDialog();
    m_invalid = false;
    const std::pair<UINT, bool> allowed[] = {{kPcs, m_pcsAllowed}, {kMcs, m_mcsAllowed}, {kFcs, m_fcsAllowed},
                                             {kWcs, m_wcsAllowed}};
    for (const auto& [id, on] : allowed)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on);
    const bool typed = m_pcsAllowed || m_fcsAllowed;
    // The machine system has the fixed number 0, so there is nothing to type while it is selected.
    for (UINT id : {kNumber, kRange})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(typed && m_type != kTypeMcs);
    if (m_type == kTypeFcs)
        SetSlider(1, m_fcsCount);
    else if (m_type == kTypeMcs)
        SetSlider(0, 0);
    else
        SetSlider(0, m_number);
    const std::pair<UINT, UINT> tips[] = {{kPcs, 5122}, {kFcs, 5123}, {kMcs, 1573}, {kWcs, 5281}};
    for (const auto& [id, text] : tips)
        if (CWnd* item = GetDlgItem(id))
            m_toolTips.AddTool(item, LoadResString(text));
    return result;
}

void CPcsRecall::SetSlider(int low, int high)
{
    m_sliderMin = low;
    m_sliderMax = high;
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider))) {
        slider->SetRange(low, high, TRUE);
        // The slider starts at its high end, which matches the number the type handlers put in the
        // field.
        slider->SetPos(high);
    }
    SetDlgItemText(kSliderMin, Format("%d", low));
    SetDlgItemText(kSliderMax, Format("%d", high));
}

void CPcsRecall::OnVScroll(UINT, UINT, CWnd* bar)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    if (!slider || bar != slider)
        return;
    // Reads the controls first, so that writing them back below does not undo what the operator
    // set elsewhere in the box.
    UpdateData(TRUE);
    m_number = slider->GetPos();
    UpdateData(FALSE);
    UpdateFcsLabel();
}

void CPcsRecall::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kNumber, m_number);
    // The value is the position in the radio group, counted from 0 in template order: PCS, FCS,
    // MCS, Vector. Moving a button in the template would change the meaning of m_type.
    DDX_Radio(pDX, kPcs, m_type);
    DDX_Check(pDX, kWcs, m_wcs);
    DDX_Text(pDX, kPrompt, m_prompt);
    DDX_Text(pDX, kInformation, m_information);
    DDX_Text(pDX, kRange, m_range);
}

void CPcsRecall::OnNumberChange()
{
    CWnd* edit = GetDlgItem(kNumber);
    if (!edit)
        return;
    // Good enough for a label that follows the typing: "1x" reads as 1 and "abc" as 0. OnOK reads
    // the field again with the strict check.
    m_number = std::atoi(edit->GetWindowText().c_str());
    UpdateFcsLabel();
}

void CPcsRecall::UpdateFcsLabel()
{
    if (m_type != kTypeFcs)
        return;
    const int slot = FindFcsSlot(m_number);
    const std::string label = slot > 0 ? FcsLabel(slot) : std::string();
    m_information = label;
    // Blocks OK for a slot with nothing assigned. A number without a slot gives an empty label and
    // is left for RecallFcs to refuse.
    m_invalid = label == kFcsNotAssigned;
    if (CWnd* info = GetDlgItem(kInformation))
        info->SetWindowText(m_information);
}

void CPcsRecall::OnSelectPcs()
{
    UpdateData(TRUE);
    m_prompt = LoadResString(1407);
    m_number = Pcs().Serial();
    SetRange(1, Pcs().Serial());
    m_information.clear();
    m_invalid = false;
    UpdateData(FALSE);
    SetSlider(0, m_number);
    for (UINT id : {kNumber, kRange})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(TRUE);
    GotoDlgCtrl(GetDlgItem(kNumber));
}

void CPcsRecall::OnSelectVector()
{
    // Shares the PCS setup, then replaces the prompt and lets the range start at 0. The selected
    // type survives, as OnSelectPcs reads it from the buttons first.
    OnSelectPcs();
    m_prompt = LoadResString(29);
    SetRange(0, Pcs().Serial());
    UpdateData(FALSE);
}

void CPcsRecall::OnSelectFcs()
{
    UpdateData(TRUE);
    m_prompt = LoadResString(1596);
    m_number = m_fcsCount;
    SetRange(1, m_fcsCount);
    UpdateData(FALSE);
    SetSlider(1, m_fcsCount);
    for (UINT id : {kNumber, kRange})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(TRUE);
    // Must come after the new number is set, so that the information shows the label of that
    // number and m_invalid matches it.
    UpdateFcsLabel();
    GotoDlgCtrl(GetDlgItem(kNumber));
}

void CPcsRecall::OnSelectMcs()
{
    UpdateData(TRUE);
    m_prompt = LoadResString(1243);
    m_number = 0;
    SetRange(0, 0);
    m_information.clear();
    m_invalid = false;
    UpdateData(FALSE);
    SetSlider(0, 0);
    for (UINT id : {kNumber, kRange})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(FALSE);
}

void CPcsRecall::OnToggleWcs()
{
    UpdateData(TRUE);
    m_information = LoadResString(m_wcs ? 1575 : 1576);
    UpdateData(FALSE);
    // Without a system there is nothing to recall, so the switch takes effect at once and closes
    // the box. Otherwise it waits for OK.
    if (Pcs().Serial() == 0) {
        m_commands.ApplyWcsState(m_wcs != 0);
        m_invalid = false;
        EndDialog(IDOK);
    }
}

void CPcsRecall::OnOK()
{
    if (m_invalid)
        return;
    // "1x" or "abc" is refused here, never recalled as what its leading digits say.
    if (!UpdateData(TRUE))
        return;
    if (m_type == kTypeFcs) {
        if (!m_commands.RecallFcs(m_number)) {
            AfxMessageBox(kNoSuchPcs, MB_ICONEXCLAMATION);
            return;
        }
    } else {
        // These two numbers skip the range check and go on as typed, even when they are above the
        // last serial.
        const bool special = m_number == 404 || m_number == 401;
        if (!special && (m_number > Pcs().Serial() || m_number < 0)) {
            AfxMessageBox(kNoSuchPcs, m_type == kTypeVector ? MB_OK : MB_ICONEXCLAMATION);
            return;
        }
        if (m_type == kTypeVector) {
            // The box recalls nothing for a vector; it just keeps the number. An unchanged number
            // leaves the one set by Prepare.
            if (m_number != m_initialNumber)
                m_vectorNumber = m_number;
        } else {
            // An unchanged number or WCS state is not applied again, so OK on an untouched box has
            // no effect on them. The recall comes before the WCS switch.
            if (m_number != m_initialNumber)
                m_commands.RecallPcs(m_number);
            if (m_wcs != m_initialWcs)
                m_commands.ApplyWcsState(m_wcs != 0);
        }
    }
    EndDialog(IDOK);
}
