/*
 * Opens the comment dialog in three ways: to insert a step, to edit a caller's text, and to show a
 * message that offers Stage. Only the insert path changes the measured command, which the dialog
 * reads both while opening and when it records the step. The other two rely on the dialog's flags
 * to keep a step from being added.
 */
#include "shell/dialogs/program_text_commands.h"

#include "model/command_ids.h"
#include "model/services/measured_command.h"
#include "platform/string_table.h"
#include "shell/dialogs/comment.h"

namespace {

constexpr int kCommentCommand = 1148;  // "Comment": the step kind of Measure > Text
constexpr unsigned kCommentPrompt = 1570;
constexpr unsigned kUserPromptPrompt = 1571;

} // namespace

bool ProgramTextCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // For other ids the caller's enabled value is left untouched.
    if (id != cmd::kInsertComment && id != cmd::kInsertUserPrompt && id != cmd::kInsertActiveComment)
        return false;
    enabled = m_host.CanRunProbeCommand(id);
    return true;
}

bool ProgramTextCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kInsertComment: OnInsertComment(); return true;
    case cmd::kInsertUserPrompt: OnInsertUserPrompt(); return true;
    case cmd::kInsertActiveComment: OnInsertActiveComment(); return true;
    default: return false;
    }
}

void ProgramTextCommands::OnInsertComment()
{
    RunComment(kCommentCommand, kCommentPrompt);
}

void ProgramTextCommands::OnInsertUserPrompt()
{
    RunComment(static_cast<int>(cmd::kInsertUserPrompt), kUserPromptPrompt);
}

void ProgramTextCommands::OnInsertActiveComment()
{
    RunComment(static_cast<int>(cmd::kInsertActiveComment), kCommentPrompt);
}

void ProgramTextCommands::RunComment(int currentCommand, unsigned promptId)
{
    // Must come before DoModal: the command decides whether PE shows, whether the run is held and
    // which kind of step is added.
    m_measured.SetCommand(currentCommand);
    CComment dialog(m_host, m_measured, m_run, m_parent);
    dialog.m_prompt = LoadString(promptId);
    dialog.m_comment.clear();
    dialog.DoModal();
    // A text step is finished with its dialog; left set, it would hold the measure
    // commands' hits as if a measurement were still running.
    m_measured.SetCommand(0);
}

bool ProgramTextCommands::EditText(std::string& text, unsigned promptId)
{
    CComment dialog(m_host, m_measured, m_run, m_parent);
    dialog.m_prompt = LoadString(promptId);
    dialog.m_comment = text;
    dialog.m_editOnly = true;
    // The caller's text stays as it was on Cancel and also on OK with an empty field, which the
    // dialog reports as IDCANCEL.
    if (dialog.DoModal() != IDOK)
        return false;
    text = dialog.m_comment;
    return true;
}

int ProgramTextCommands::AskWithStage(const std::string& prompt, bool& stage)
{
    CComment dialog(m_host, m_measured, m_run, m_parent);
    dialog.m_prompt = prompt;
    dialog.m_stageMode = true;
    const int answer = dialog.DoModal();
    // Stage gives IDOK and true, OK gives IDOK and false, Cancel gives IDCANCEL and false.
    stage = answer == IDOK && dialog.m_stageChosen;
    return answer;
}
