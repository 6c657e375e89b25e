// Measure > Text (10108, y), Measure > User Prompt (10208, Shift+Y) and the active comment
// (188, Alt+Y): each opens the "Enter Comment" dialog, whose OK records a text step.
#pragma once
#include "platform/ui/command_area.h"
#include "shell/dialogs/comment_host.h"

#include <string>

class CWnd;
class IMeasuredCommand;
class IRunProgress;

class ProgramTextCommands : public ICommandArea {
public:
    /// The host, the measured command and the run outlive the commands.
    ProgramTextCommands(ICommentHost& host, IMeasuredCommand& measured, IRunProgress& run, CWnd* parent = nullptr)
        : m_host(host), m_measured(measured), m_run(run), m_parent(parent)
    {
    }

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    void OnInsertComment();
    void OnInsertUserPrompt();
    void OnInsertActiveComment();
    /// The comment dialog on a text that the caller keeps (no step is recorded), under
    /// the string-table prompt; true with the operator's text unless cancelled.
    bool EditText(std::string& text, unsigned promptId);
    /// The comment dialog as a message with OK, Stage and Cancel (no step is recorded):
    /// IDOK or IDCANCEL, stage telling that Stage closed it.
    int AskWithStage(const std::string& prompt, bool& stage);

private:
    /// Sets the current command, runs the dialog with the prompt, then ends the command.
    void RunComment(int currentCommand, unsigned promptId);

    ICommentHost& m_host;
    IMeasuredCommand& m_measured;
    IRunProgress& m_run;
    CWnd* m_parent;
};
