/*
 * Registers two dialog templates during static initialisation and runs the modeless windows built
 * from them. Both windows fill in their font and texts in OnInitDialog, and both finish by
 * destroying themselves and advancing the run. The prompt also keeps the operator-wait flag set
 * from a successful Create until Continue is accepted.
 */
#include "controls/user_prompt_dlg.h"

#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"

namespace {

const CDialogTemplateRegistration kUserPrompt(CUserPromptDlg::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CUserPromptDlg::kTemplate, "User Prompt", Column{
        EditBox(CUserPromptDlg::kText, 4, ES_MULTILINE | ES_READONLY | ES_CENTER).Width(420),
        Row{Stretch(), DefPush(IDOK, "Continue"), Stretch()},
    });
});

const CDialogTemplateRegistration kInLineText(CInLineText::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CInLineText::kTemplate, "In-Line Text Entry", Column{
        Static(CInLineText::kPrompt).Width(420).Height(50),
        Edit(CInLineText::kText).Width(420),
        OkCancel(),
    });
});

} // namespace

BOOL CUserPromptDlg::Create(CWnd* parent)
{
    if (!CDialogDefault::Create(kTemplate, parent))
        return FALSE;
    // Set only once the window exists, so a failed creation does not leave the run waiting for a
    // button nobody can press.
    m_run.SetWaitingForOperator(true);
    return TRUE;
}

BOOL CUserPromptDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // A font handle left from an earlier Create is reused. The font is a member because the
    // control uses it without owning it.
    if (CWnd* text = GetDlgItem(kText); text && (m_font.GetSafeHandle() || m_font.CreateFont(24, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")))
        text->SetFont(&m_font);
    SetDlgItemText(kText, m_prompt);
    CenterWindow();
    return TRUE;
}

void CUserPromptDlg::SetPromptText(const std::string& text)
{
    m_prompt = text;
    // Before the window exists only m_prompt changes, and OnInitDialog shows it later.
    if (GetSafeHwnd())
        SetDlgItemText(kText, text);
}

void CUserPromptDlg::SetPromptText(unsigned stringId)
{
    SetPromptText(LoadString(stringId));
}

void CUserPromptDlg::OnOK()
{
    if (m_run.IsMachineMoving())
        return;
    m_run.SetWaitingForOperator(false);
    DestroyWindow();
    m_run.AdvanceAfterFeature();
}

BOOL CInLineText::Create(CWnd* parent)
{
    return CDialog::Create(kTemplate, parent);
}

BOOL CInLineText::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* prompt = GetDlgItem(kPrompt); prompt && (m_font.GetSafeHandle() || m_font.CreateFont(24, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")))
        prompt->SetFont(&m_font);
    SetDlgItemText(kPrompt, m_prompt);
    SetDlgItemText(kText, m_text);
    CenterWindow();
    return TRUE;
}

void CInLineText::OnOK()
{
    // Read before DestroyWindow, while the edit box still exists, and before the run advances.
    m_text = GetDlgItemText(kText);
    m_run.AdvanceAfterFeature();
    DestroyWindow();
}

void CInLineText::OnCancel()
{
    // m_text keeps its earlier value, so anything typed is dropped.
    m_run.AdvanceAfterFeature();
    DestroyWindow();
}
