/*
 * Runs a dialog that appends manual steps to the program document. OK turns the typed description
 * into a step, while the Header and Footer buttons add fixed text from the string table. These
 * paths meet in AddStep, which reports the command number, creates the record and hands it to the
 * main window. Adding a step leaves the dialog open, so several can be entered in one session.
 */
#include "machine/paths/man_step.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"

namespace {

constexpr unsigned kToolTip = 1625;
constexpr unsigned kFooterText = 1626;
constexpr unsigned kHeaderText = 1627;
constexpr unsigned kValueColumns = 1628;
// The record's print word: a manual step leaves room for the values written by hand.
constexpr int kManualStepPrintBit = 12;

const CDialogTemplateRegistration kManStepTemplate(CManStep::IDD, [] {
    using namespace dlg;
    using D = CManStep;
    return CDialogTemplate(D::IDD, "Manual Insertion of Measured Features", Column{
        Label("Enter a description for the required manual step:"),
        Edit(D::kDescription).Width(300),
        Row{Push(D::kHeader, "Header"), Push(D::kFooter, "Footer"), Stretch(), DefPush(IDOK, "OK"),
            Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CManStep, CDialogDefault)
    ON_BN_CLICKED(CManStep::kHeader, OnHeader)
    ON_BN_CLICKED(CManStep::kFooter, OnFooter)
END_MESSAGE_MAP()

CManStep::CManStep(IProgramDocument& document, IMainWindowService& window, std::function<void(int)> setCommand,
                   CWnd* parent)
    : CDialogDefault(IDD, parent), m_document(document), m_window(window), m_setCommand(std::move(setCommand))
{
}

BOOL CManStep::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kDescription)))
        edit->SetLimitText(kMaxDescription);
    m_toolTips.AddTool(GetDlgItem(kDescription), kToolTip);
    return TRUE;
}

void CManStep::AddStep(int command, const std::string& text)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_setCommand)
        m_setCommand(command);
    ent_tp* record = m_document.AddProgramStep(command, 0.0, text);
    // A null record skips the print flag but is still passed to ShowFeatureResult.
    if (record && command == cmd::kManualStepEntry)
        record->m_printFlags.Select(kManualStepPrintBit);
    m_window.ShowFeatureResult(record);
}

void CManStep::OnOK()
{
    std::string description = GetDlgItemText(kDescription);
    // Caps the text here too, since the limit set in OnInitDialog is skipped if the cast to CEdit
    // fails.
    if (description.size() > static_cast<std::size_t>(kMaxDescription))
        description.resize(kMaxDescription);
    // OK on an empty field adds nothing and closes the dialog.
    if (description.empty()) {
        EndDialog(IDOK);
        return;
    }
    // Pads the description to 33 characters so the value columns line up: a 10-character text gets
    // 23 spaces. Longer text is not cut and pushes the columns right.
    AddStep(1625, Format("%-33s", description.c_str()) + LoadString(kValueColumns));
    // Clearing the field readies it for the next step and lets a second OK close the dialog.
    SetDlgItemText(kDescription, std::string());
    if (CWnd* edit = GetDlgItem(kDescription))
        edit->SetFocus();
}

void CManStep::OnHeader()
{
    AddStep(219, LoadString(kHeaderText));
}

void CManStep::OnFooter()
{
    AddStep(218, LoadString(kFooterText));
}
