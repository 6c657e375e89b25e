#include "cad/cad_align_selector.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr int kActions[6] = {CCadAlignSelector::kOriginX, CCadAlignSelector::kOriginY, CCadAlignSelector::kOriginZ,
                             CCadAlignSelector::kAlignX,  CCadAlignSelector::kAlignY,  CCadAlignSelector::kAlignZ};

const CDialogTemplateRegistration kTemplate(CCadAlignSelector::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CCadAlignSelector::IDD, "CAD Align", Column{
        Row{Group("Origin", Column{Check(CCadAlignSelector::kOriginX, "X Axis Origin"),
                                   Check(CCadAlignSelector::kOriginY, "Y Axis Origin"),
                                   Check(CCadAlignSelector::kOriginZ, "Z Axis Origin")}),
            Group("Align", Column{Check(CCadAlignSelector::kAlignX, "X Axis Align"),
                                  Check(CCadAlignSelector::kAlignY, "Y Axis Align"),
                                  Check(CCadAlignSelector::kAlignZ, "Z Axis Align")})},
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CCadAlignSelector, CDialogDefault)

BEGIN_MESSAGE_MAP(CCadAlignSelector, CDialogDefault)
    ON_CONTROL_RANGE(BN_CLICKED, CCadAlignSelector::kAlignX, CCadAlignSelector::kAlignZ, OnAlignClicked)
END_MESSAGE_MAP()

CCadAlignSelector::CCadAlignSelector(CWnd* parent) : CDialogDefault(IDD, parent) {}

int CCadAlignSelector::Slot(int action)
{
    for (int i = 0; i < 6; ++i)
        if (kActions[i] == action)
            return i;
    return -1;
}

void CCadAlignSelector::Offer(int action, bool checked)
{
    const int slot = Slot(action);
    if (slot < 0)
        return;
    m_offered[slot] = true;
    m_checked[slot] = checked;
}

bool CCadAlignSelector::IsActionSelected(int action) const
{
    const int slot = Slot(action);
    return slot >= 0 && m_offered[slot] && m_checked[slot];
}

BOOL CCadAlignSelector::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        CheckDlgButton(kActions[i], m_checked[i] ? BST_CHECKED : BST_UNCHECKED);
        if (CWnd* box = GetDlgItem(kActions[i]))
            box->EnableWindow(m_offered[i]);
    }
    return TRUE;
}

void CCadAlignSelector::OnAlignClicked(UINT id)
{
    if (!m_alignExclusive || IsDlgButtonChecked(static_cast<int>(id)) != BST_CHECKED)
        return;
    for (int action : {kAlignX, kAlignY, kAlignZ})
        if (action != static_cast<int>(id))
            CheckDlgButton(action, BST_UNCHECKED);
}

void CCadAlignSelector::OnOK()
{
    for (int i = 0; i < 6; ++i)
        m_checked[i] = m_offered[i] && IsDlgButtonChecked(kActions[i]) == BST_CHECKED;
    EndDialog(IDOK);
}
