/*
 * Keeps an enabled flag and a tick for each of six actions, in arrays that share one slot order.
 * The caller sets them before DoModal; the dialog then copies them to its boxes and reads the
 * ticks back on OK. Preparation has an order: SetOriginOnly(true) clears the axis ticks that
 * SelectAction made, so UpdateAxisChoice has to come after it.
 */
#include "cad/cad_align_selector.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

// Slots 0 to 2 are the origins and 3 to 5 the axes; the loops from 3 to 5 below rely on this
// order.
constexpr int kActions[6] = {CCadAlignSelector::kOriginX, CCadAlignSelector::kOriginY, CCadAlignSelector::kOriginZ,
                             CCadAlignSelector::kAlignX,  CCadAlignSelector::kAlignY,  CCadAlignSelector::kAlignZ};

const CDialogTemplateRegistration kCadAlignSelectorTemplate(CCadAlignSelector::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CCadAlignSelector::IDD, "CAD Align", Column{
        Row{Group("Choose Origin", Column{Check(CCadAlignSelector::kOriginX, "X Axis Origin"),
                                   Check(CCadAlignSelector::kOriginY, "Y Axis Origin"),
                                   Check(CCadAlignSelector::kOriginZ, "Z Axis Origin")}),
            Group("Choose Axis", Column{Check(CCadAlignSelector::kAlignX, "X Axis Align"),
                                  Check(CCadAlignSelector::kAlignY, "Y Axis Align"),
                                  Check(CCadAlignSelector::kAlignZ, "Z Axis Align")})},
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CCadAlignSelector, CDialogDefault)

BEGIN_MESSAGE_MAP(CCadAlignSelector, CDialogDefault)
    ON_CONTROL_RANGE(BN_CLICKED, CCadAlignSelector::kAlignX, CCadAlignSelector::kAlignZ, OnAxisCheck)
END_MESSAGE_MAP()

CCadAlignSelector::CCadAlignSelector(CWnd* parent) : CDialogDefault(IDD, parent) {}

int CCadAlignSelector::Slot(int action)
{
    for (int i = 0; i < 6; ++i)
        if (kActions[i] == action)
            return i;
    return -1;
}

void CCadAlignSelector::SetAllChecks(int value)
{
    for (BYTE& enabled : m_enabled)
        enabled = value ? 1 : 0;
}

void CCadAlignSelector::SelectAction(int action)
{
    const int slot = Slot(action);
    if (slot < 0)
        return;
    m_enabled[slot] = 1;
    m_ticked[slot] = 1;
}

int CCadAlignSelector::IsActionSelected(int action) const
{
    const int slot = Slot(action);
    return slot < 0 ? 0 : m_ticked[slot];
}

void CCadAlignSelector::SetOriginOnly(bool flag)
{
    m_singleAxis = flag ? 1 : 0;
    if (flag)
        for (int i = 3; i < 6; ++i)
            m_ticked[i] = 0;
}

void CCadAlignSelector::UpdateAxisChoice()
{
    // The flags are only ever 0 or 1, so their sum counts the enabled axes. With none or several,
    // the ticks stay as they are.
    if (m_enabled[3] + m_enabled[4] + m_enabled[5] != 1)
        return;
    for (int i = 3; i < 6; ++i)
        m_ticked[i] = m_enabled[i];
}

void CCadAlignSelector::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, kActions[i], m_ticked[i]);
}

BOOL CCadAlignSelector::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    for (int i = 0; i < 6; ++i)
        if (CWnd* box = GetDlgItem(kActions[i]))
            box->EnableWindow(m_enabled[i] ? TRUE : FALSE);
    return TRUE;
}

void CCadAlignSelector::OnAxisCheck(UINT id)
{
    // Reads the boxes first, so that m_ticked shows whether the click ticked or unticked. With X
    // ticked, a click on Y gives both; X is then cleared and the boxes are rewritten. Unticking
    // clears nothing else, so no axis at all is a valid state.
    UpdateData(TRUE);
    const int clicked = Slot(static_cast<int>(id));
    if (m_singleAxis && clicked >= 3 && m_ticked[clicked])
        for (int i = 3; i < 6; ++i)
            if (i != clicked)
                m_ticked[i] = 0;
    UpdateData(FALSE);
}

void CCadAlignSelector::OnOK()
{
    // The ticks must be fetched while the boxes still exist, since callers ask for them after
    // DoModal has returned.
    UpdateData(TRUE);
    EndDialog(IDOK);
}
