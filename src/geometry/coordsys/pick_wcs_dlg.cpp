/*
 * Asks for a PCS serial, one of its axes and whether to activate on acceptance, and leaves the
 * answers in public members. A change of the number looks the PCS up in the global table and
 * presets the axis from its entry, after which the operator may pick another. DoDataExchange reads
 * the axis back from the radios, so these and m_axis have to agree.
 */
#include "geometry/coordsys/pick_wcs_dlg.h"

#include "model/globals.h"
#include "model/text_format.h"
#include "platform/ui/button.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

void RegisterPickWcsDlgTemplate()
{
    static const CDialogTemplateRegistration registration(CPickWCSDlg::IDD, [] {
        using namespace dlg;
        using T = CPickWCSDlg;
        return CDialogTemplate{T::IDD, "Wobble Coordinate System", Column{
            Static(T::kPrompt).Width(260).Height(36),
            Row{Label("PCS Number"), Edit(T::kPcsNumber).Width(60)},
            Group("Choose Axis", Row{Radio(T::kAxisX, "X Axis").Group(), Radio(T::kAxisY, "Y Axis"),
                                     Radio(T::kAxisZ, "Z Axis")}),
            Check(T::kActivate, "Activate on < Accept >"),
            OkCancel(),
        }};
    });
}

} // namespace

CPickWCSDlg::CPickWCSDlg(CWnd* parent) : CDialogDefault(IDD, parent)
{
    RegisterPickWcsDlgTemplate();
}

// The id of the Z radio, 381, lies outside the run 1001 to 1002, so it needs a range of its own
// for the same handler.
BEGIN_MESSAGE_MAP(CPickWCSDlg, CDialogDefault)
    ON_EN_SETFOCUS(CPickWCSDlg::kPcsNumber, OnPcsNumberFocus)
    ON_EN_CHANGE(CPickWCSDlg::kPcsNumber, OnPcsNumberChange)
    ON_CONTROL_RANGE(BN_CLICKED, CPickWCSDlg::kAxisX, CPickWCSDlg::kAxisY, OnAxis)
    ON_CONTROL_RANGE(BN_CLICKED, CPickWCSDlg::kAxisZ, CPickWCSDlg::kAxisZ, OnAxis)
END_MESSAGE_MAP()

BOOL CPickWCSDlg::OnInitDialog()
{
    m_prompt = LoadResString(277);
    const BOOL result = CDialogDefault::OnInitDialog();
    return result;
}

void CPickWCSDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPcsNumber, m_pcsNumber);
    DDX_Check(pDX, kActivate, m_activate);
    DDX_Text(pDX, kPrompt, m_prompt);
    // The radios are not in id order, so each is exchanged on its own.
    const UINT ids[3] = {kAxisX, kAxisY, kAxisZ};
    for (int i = 0; i < 3; ++i) {
        auto* radio = dynamic_cast<CButton*>(GetDlgItem(ids[i]));
        if (!radio)
            continue;
        if (pDX->m_bSaveAndValidate) {
            // If no radio is checked, m_axis keeps its earlier value.
            if (radio->GetCheck())
                m_axis = i;
        } else {
            radio->SetCheck(m_axis == i ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void CPickWCSDlg::OnAxis(UINT id)
{
    m_axis = id == kAxisX ? 0 : id == kAxisY ? 1 : 2;
}

void CPickWCSDlg::OnPcsNumberFocus()
{
    m_prompt = LoadResString(277);
    if (CWnd* prompt = GetDlgItem(kPrompt))
        prompt->SetWindowText(m_prompt);
}

void CPickWCSDlg::OnPcsNumberChange()
{
    CWnd* edit = GetDlgItem(kPcsNumber);
    if (!edit)
        return;
    // The lookup runs at each change: typing 12 looks up 1, then 12. Empty or non-numeric text
    // becomes 0.
    m_pcsNumber = std::atoi(edit->GetWindowText().c_str());
    const int found = Pcs().EntryOfSerial(m_pcsNumber);
    // X is the fallback for an unknown serial, entry 0 or a primary axis outside 0 to 2. Each
    // change of the number thus replaces an axis picked before it.
    m_axis = 0;
    if (found > 0 && Pcs().Entry(found).m_primaryAxis >= 0 && Pcs().Entry(found).m_primaryAxis <= 2)
        m_axis = Pcs().Entry(found).m_primaryAxis;
    const UINT ids[3] = {kAxisX, kAxisY, kAxisZ};
    // No UpdateData runs here, so the radios are set directly; otherwise the next save would read
    // the old axis back from them.
    for (int i = 0; i < 3; ++i)
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(ids[i])))
            radio->SetCheck(m_axis == i ? BST_CHECKED : BST_UNCHECKED);
}
