// The "Enter Comment" dialog (159): the text of a comment, user prompt or active comment
// step. OK records the step unless the dialog only edits a text; PE records it tagged for
// print exception; in stage mode the dialog only shows a message and offers Stage.
#pragma once
#include "controls/dialog_default.h"
#include "results/program_step_table.h"

#include <string>

class ICommentHost;
class IMeasuredCommand;
class IRunProgress;

class CComment : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kTemplate = 159;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kText = 1032;
    static constexpr UINT kStage = 4;
    static constexpr UINT kPrintException = 78;
    /// As many characters as the program step keeps, so nothing typed is cut off.
    static constexpr int kMaxChars = static_cast<int>(kProgramStepTextMax);

    /// A user prompt holds the run while it is open.
    CComment(ICommentHost& host, const IMeasuredCommand& measured, IRunProgress& run, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPrintException();
    void OnStage();

    std::string m_comment;      ///< the text (1032)
    std::string m_prompt;       ///< the prompt above it (5147)
    bool m_stageMode = false;   ///< only a message: Stage offered, the text read-only
    bool m_stageChosen = false; ///< Stage was pressed
    bool m_editOnly = false;    ///< the caller takes the text back; no step is added

private:
    /// Takes the texts and records the step; false when the text is empty.
    bool AddStep(bool printException);

    ICommentHost& m_host;
    const IMeasuredCommand& m_measured; ///< its command is the step's kind
    IRunProgress& m_run;
};
