// "Restart Options" (dialog 390): what follows a finished run: run the program again, a new
// inspection, the report printed (as often as wanted), or the next part of a Gage R&R study.
#pragma once
#include "platform/ui/dialog.h"

#include <functional>
#include <string>

class CJostrel;
class CMainFrame;

class CRestart : public CDialog {
public:
    static constexpr UINT IDD = 390;
    static constexpr UINT kRestart = 5492;
    static constexpr UINT kRunSteps = 5493;
    static constexpr UINT kNew = 5494;
    static constexpr UINT kFileName = 5495;
    static constexpr UINT kPrint = 57607;
    static constexpr UINT kNextGage = 5779;
    static constexpr UINT kGageText = 2039;

    /// What the operator chose; the caller acts on it once the dialog is closed.
    enum class Choice { kNone, kRestart, kNew, kNextGage };

    explicit CRestart(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    /// F12 runs m_runStatistics.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    std::string m_texts[4];       ///< file name, and the texts of strings 5496, 5497 and 5310
    CJostrel* m_controller = nullptr;
    bool m_dccMachine = false;
    /// Prints the report; the dialog stays open.
    std::function<void()> m_print;
    /// Starts the statistics program (F12).
    std::function<void()> m_runStatistics;
    /// The program's file name with extension: a Gage R&R study is offered only for its own
    /// program, while it has runs left.
    std::string m_programFileName;
    Choice m_choice = Choice::kNone;

private:
    void SavePlacement();
};

/// At the end of a run: with the fast-start option a new program; otherwise the dialog,
/// then what was chosen (`restart` starts the run again).
void ShowRestartOptions(CMainFrame& frame, const std::function<void()>& restart);
