/*
 * Shows the text entry dialog and, on OK or PE, passes the typed text to the host as a step of the
 * measured command's kind. The command and the stage flag decide in OnInitDialog which buttons
 * show, so callers set them and the texts before DoModal. OK and PE both end through AddStep,
 * whose result becomes the dialog's: IDOK for a text, IDCANCEL for an empty one.
 */
#include "shell/dialogs/comment.h"

#include "model/command_ids.h"
#include "model/services/measured_command.h"
#include "model/services/run_progress.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "shell/dialogs/comment_host.h"

namespace {

constexpr int kCommentCommand = 1148; // the current command of Measure > Text
constexpr UINT kTextTip = 1032;       // "Enter text to place on report here."
constexpr UINT kPrintExceptionTip = 281;

const CDialogTemplateRegistration kCommentTemplate(CComment::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CComment::kTemplate, "Enter Comment", Column{
        Static(CComment::kPrompt).Width(360).Height(40),
        EditBox(CComment::kText, 4).Width(360),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(CComment::kStage, "&Stage"), Push(CComment::kPrintException, "&PE"),
            Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CComment, CDialogDefault)
    ON_BN_CLICKED(CComment::kPrintException, OnPrintException)
    ON_BN_CLICKED(CComment::kStage, OnStage)
END_MESSAGE_MAP()

CComment::CComment(ICommentHost& host, const IMeasuredCommand& measured, IRunProgress& run, CWnd* parent)
    : CDialogDefault(kTemplate, parent), m_host(host), m_measured(measured), m_run(run)
{
}

void CComment::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Text(pDX, kText, m_comment);
    DDX_Text(pDX, kPrompt, m_prompt);
}

BOOL CComment::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kText)))
        edit->LimitText(kMaxChars);
    m_toolTips.AddTool(GetDlgItem(kText), kTextTip);
    m_toolTips.AddTool(GetDlgItem(kPrintException), kPrintExceptionTip);
    const int command = m_measured.Command();
    GetDlgItem(kPrintException)->ShowWindow(command == kCommentCommand ? SW_SHOW : SW_HIDE);
    if (command == static_cast<int>(cmd::kInsertUserPrompt))
        m_run.SetWaitingForOperator(true);
    // Comes after the command's own choice of buttons, so stage mode hides PE even when the
    // command is 1148.
    if (m_stageMode) {
        GetDlgItem(kStage)->ShowWindow(SW_SHOW);
        GetDlgItem(kPrintException)->ShowWindow(SW_HIDE);
        GetDlgItem(kText)->EnableWindow(FALSE);
    } else {
        GetDlgItem(kStage)->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

bool CComment::AddStep(bool printException)
{
    // Checked before the edit-only flag, so an emptied text ends as a cancel there too and the
    // caller sees no new text.
    if (m_comment.empty())
        return false;
    if (!m_editOnly)
        m_host.AddTextStep(m_measured.Command(), m_comment, printException);
    // The flag holds for one accepted text only; a dialog object shown again must have it set
    // anew.
    m_editOnly = false;
    return true;
}

void CComment::OnOK()
{
    // When the exchange fails the dialog stays open and nothing is recorded.
    if (!UpdateData(TRUE))
        return;
    m_run.SetWaitingForOperator(false);
    // Must return before AddStep: a stage message normally has no comment text, and the empty text
    // would turn OK into IDCANCEL.
    if (m_stageMode) {
        m_stageChosen = false;
        EndDialog(IDOK);
        return;
    }
    EndDialog(AddStep(false) ? IDOK : IDCANCEL);
}

void CComment::OnPrintException()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(AddStep(true) ? IDOK : IDCANCEL);
}

void CComment::OnStage()
{
    m_stageChosen = true;
    // Ends with IDOK just as OK does; m_stageChosen is what tells the two apart.
    EndDialog(IDOK);
}

void CComment::OnCancel()
{
    m_run.SetWaitingForOperator(false);
    EndDialog(IDCANCEL);
}
