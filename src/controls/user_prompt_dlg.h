// The run's modeless operator windows: "User Prompt" (376) shows a prompt step's text and
// waits for Continue; "In-Line Text Entry" (852) asks for a text for the report. Both let
// the run go on through the run engine.
#pragma once
#include "controls/dialog_default.h"
#include "model/services/run_progress.h"
#include "platform/ui/gdi_objects.h"

#include <string>

class CUserPromptDlg : public CDialogDefault {
public:
    static constexpr UINT kTemplate = 376;
    static constexpr UINT kText = 5384;

    explicit CUserPromptDlg(IRunProgress& run) : CDialogDefault(kTemplate), m_run(run) {}

    /// Creates the window (modeless) and sets the operator-wait flag. Always TRUE unless
    /// the window cannot be made.
    BOOL Create(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void SetPromptText(const std::string& text);
    void SetPromptText(unsigned stringId);
    /// Continue: nothing while the machine still moves; otherwise the run goes on.
    void OnOK() override;

    std::string m_prompt;

private:
    IRunProgress& m_run;
    CFont m_font;
};

class CInLineText : public CDialog {
public:
    static constexpr UINT kTemplate = 852;
    static constexpr UINT kPrompt = 5096;
    static constexpr UINT kText = 5022;

    explicit CInLineText(IRunProgress& run) : CDialog(kTemplate), m_run(run) {}

    BOOL Create(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    /// OK takes the text; OK and Cancel both let the run go on, then close the window.
    void OnOK() override;
    void OnCancel() override;

    std::string m_prompt;
    std::string m_text;

private:
    IRunProgress& m_run;
    CFont m_font;
};
