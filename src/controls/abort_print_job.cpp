/*
 * Shows a small popup with two text lines and a Cancel button while a job runs. The setters store
 * their text and copy it to the controls once the window exists, and Create replays what was
 * stored, so lines may be set before or after it. Cancelling records a flag and leaves the window
 * for its owner to destroy.
 */
#include "controls/abort_print_job.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kAbortPrintJobTemplate(CAbortPrintJob::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CAbortPrintJob::kTemplate, "Abort Printing...", Column{
        Row{Label("Now Printing: "), Static(CAbortPrintJob::kLine1).Width(240)},
        Static(CAbortPrintJob::kLine2).Width(320),
        Row{Stretch(), Push(IDCANCEL, "Cancel"), Stretch()},
    }, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
});

} // namespace

BEGIN_MESSAGE_MAP(CAbortPrintJob, CDialog)
END_MESSAGE_MAP()

CAbortPrintJob::CAbortPrintJob() : CDialog(kTemplate) {}

BOOL CAbortPrintJob::Create(CWnd* parent)
{
    if (!CDialog::Create(kTemplate, parent))
        return FALSE;
    // The controls start out empty, so passing each member back through its setter is what makes
    // earlier text appear.
    SetLine1(m_line1);
    SetLine2(m_line2);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CAbortPrintJob::SetLine1(const std::string& text)
{
    m_line1 = text;
    if (GetSafeHwnd()) {
        SetDlgItemText(kLine1, text);
        // Paints at once, so the new text shows even while the caller handles no messages.
        UpdateWindow();
    }
}

void CAbortPrintJob::SetLine2(const std::string& text)
{
    m_line2 = text;
    if (GetSafeHwnd()) {
        SetDlgItemText(kLine2, text);
        UpdateWindow();
    }
}

void CAbortPrintJob::OnCancel()
{
    // The base OnCancel is not called, so the window stays open after the click.
    m_cancelled = true;
    SetLine2("Cancelling...");
    if (CWnd* button = GetDlgItem(IDCANCEL))
        button->EnableWindow(FALSE);
}
