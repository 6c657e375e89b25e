/*
 * Shows a controller motion error and carries the operator's answer back to the owner. SetError
 * turns a code and a motion tag into texts, numbers and button states, which are kept in members
 * so that it works before or after the window exists. Creation copies the members into the
 * controls, and later setters write straight through. OK and Continue both end in Close, which
 * clears m_open; OK may first post the stop command, and Continue calls its handler afterwards.
 */
#include "machine/controller/dcc_error_dlg.h"

#include "devices/motion_tag.h"
#include "machine/controller/dcc_error_table.h"
#include "platform/soft_assert.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

// Registered during static initialisation, before any dialog is created by its id. The button
// labels here are what the operator sees for codes whose table entry leaves setButtons false.
const CDialogTemplateRegistration kDccErrorDlgTemplate(CDccErrorDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CDccErrorDlg::IDD, "DCC Error", Column{
        Static(CDccErrorDlg::kTitle).Center().Width(360),
        Static(CDccErrorDlg::kMessage, "Error Message").Center().Width(360).Height(64),
        Row{Label("Feature:"), Static(CDccErrorDlg::kFeature).Width(60), Stretch(), Label("Step:"),
            Static(CDccErrorDlg::kStep).Width(60)},
        Row{Stretch(), DefPush(IDOK, "OK"), Push(CDccErrorDlg::kContinue, "Continue")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CDccErrorDlg, CDialog)

BEGIN_MESSAGE_MAP(CDccErrorDlg, CDialog)
    ON_BN_CLICKED(CDccErrorDlg::kContinue, OnContinue)
END_MESSAGE_MAP()

CDccErrorDlg::CDccErrorDlg(CWnd* owner) : CDialog(IDD, owner) {}

// The member is stored even without a window; DoDataExchange puts it on screen once the window is
// created. The other text and number setters work the same way.
void CDccErrorDlg::SetTitle(const std::string& text)
{
    m_title = text;
    if (m_hWnd)
        SetDlgItemText(kTitle, text);
}

void CDccErrorDlg::SetMessage(const std::string& text)
{
    m_message = text;
    if (m_hWnd)
        SetDlgItemText(kMessage, text);
}

void CDccErrorDlg::SetFeatureNumber(int number)
{
    m_featureNumber = number;
    if (m_hWnd)
        SetDlgItemInt(kFeature, number);
}

void CDccErrorDlg::SetStepNumber(int number)
{
    m_stepNumber = number;
    if (m_hWnd)
        SetDlgItemInt(kStep, number);
}

void CDccErrorDlg::SetError(int code, double tag)
{
    // For example, tag 12.00345 gives feature 12 and step 34; the remaining 0.00005 is the stylus
    // part and is not shown.
    const STagParts parts = DecodeTag(tag);
    SetFeatureNumber(parts.feature);
    SetStepNumber(parts.pointValue);
    SetErrorCode(code);
    const DccErrorText text = DescribeDccError(code);
    SetTitle(text.title);
    SetMessage(text.message);
    if (text.setButtons) {
        SetContinueText(text.continueText);
        SetOkText(text.okText);
    }
    m_stopOnOk = text.stopOnOk;
}

void CDccErrorDlg::SetContinueText(const std::string& text)
{
    m_continueTextSet = true;
    m_continueText = text;
    ApplyButtons();
}

void CDccErrorDlg::SetOkText(const std::string& text)
{
    m_okTextSet = true;
    m_okText = text;
    ApplyButtons();
}

// The two flags tell "never set" from "set to empty": an unset button keeps its present state,
// while an empty text hides and disables Continue but only disables OK.
void CDccErrorDlg::ApplyButtons()
{
    if (!m_hWnd)
        return;
    if (CWnd* button = GetDlgItem(kContinue); button && m_continueTextSet) {
        button->ShowWindow(m_continueText.empty() ? SW_HIDE : SW_SHOW);
        button->EnableWindow(!m_continueText.empty());
        if (!m_continueText.empty())
            button->SetWindowText(m_continueText);
    }
    if (CWnd* button = GetDlgItem(IDOK); button && m_okTextSet) {
        button->EnableWindow(!m_okText.empty());
        if (!m_okText.empty())
            button->SetWindowText(m_okText);
    }
}

BOOL CDccErrorDlg::CreateModeless()
{
    if (!Create(IDD, m_pParentWnd))
        return FALSE;
    m_open = true;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

// Both flags are set first because DoModal returns only after the dialog has ended, and Close
// needs m_modal while it runs.
int CDccErrorDlg::RunModal()
{
    m_open = true;
    m_modal = true;
    return DoModal();
}

BOOL CDccErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Button texts set before creation had no controls to go to, so they are applied now.
    ApplyButtons();
    return TRUE;
}

void CDccErrorDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kTitle, m_title);
    DDX_Text(pDX, kMessage, m_message);
    DDX_Text(pDX, kFeature, m_featureNumber);
    DDX_Text(pDX, kStep, m_stepNumber);
}

// A modal dialog must end through EndDialog so that DoModal returns; a modeless one is destroyed
// directly. m_open is cleared first, so a closed handler that calls OkIfOpen or ContinueIfOpen has
// no effect.
void CDccErrorDlg::Close()
{
    m_open = false;
    if (m_modal)
        EndDialog(IDOK);
    else if (m_hWnd)
        DestroyWindow();
    if (m_closedHandler)
        m_closedHandler();
}

void CDccErrorDlg::OnOK()
{
    // Posted rather than sent, so the owner handles the stop from its message queue after this
    // dialog has closed.
    if (m_stopOnOk && m_pParentWnd)
        m_pParentWnd->PostMessage(WM_COMMAND, kStopCommand);
    Close();
}

void CDccErrorDlg::OnContinue()
{
    DebugTrace("Continue\n");
    Close();
    // Last: the owner may delete this dialog.
    if (m_continueHandler) {
        // The copy keeps the callable alive if the handler deletes the dialog, which would destroy
        // the member while it is running.
        const auto handler = m_continueHandler;
        handler(m_errorCode, 0, m_featureNumber, m_stepNumber);
    }
}

void CDccErrorDlg::OkIfOpen()
{
    if (m_open)
        OnOK();
}

void CDccErrorDlg::ContinueIfOpen()
{
    if (m_open)
        OnContinue();
}
