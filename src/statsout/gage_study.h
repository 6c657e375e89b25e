// "Gage R & R Setup" (902) and the bookkeeping of the one Gage R&R study: which run comes
// next (operator, trial, part), whether a study runs for a program, its progress. The
// study lives in profile section "Gage RR"; its records go to a file of their own beside
// the program's SPC file, so the production history is never touched by a study.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

#include <string>

class CGageStudy : public CDialog {
    DECLARE_DYNAMIC(CGageStudy)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 902;
    static constexpr UINT kOperators = 5743;
    static constexpr UINT kTrials = 5744;
    static constexpr UINT kParts = 5745;
    static constexpr UINT kOperatorName[3] = {5025, 2040, 2041};
    static constexpr UINT kTotalRuns = 5655;
    static constexpr UINT kHelpText = 5147;
    static constexpr UINT kCurrentOperator = 2042;
    static constexpr UINT kCompletedRuns = 2049;
    static constexpr UINT kCurrentTrial = 2050;
    static constexpr UINT kCurrentLabels[4] = {2048, 2051, 2052, 5131};
    static constexpr UINT kViewReport = 1000;
    static constexpr UINT kStartOver = 1001;

    explicit CGageStudy(CWnd* parent = nullptr);

    /// The run that comes next; with store, it is counted. Always true.
    static bool GetNextRun(std::string& op, int& trial, int& part, bool store);
    /// A study runs for the program (file name with extension) and has runs left. finished
    /// tells that the study belongs to the program but no longer runs. A false result ends
    /// the study ("In Progress" 0).
    static bool IsStudyInProgress(const std::string& programFileName, bool& finished);
    static bool IsStudyInProgress(const std::string& programFileName);
    /// A study's run named its operator and its note ("Trial %d of Part %d") in the report
    /// header. Outside the study those texts are not true of the part: a note of that form
    /// is emptied, and with it an operator named by the study. False when nothing changed.
    static bool DropStudyTexts(std::string& op, std::string& note);
    /// "%d of %d Completed".
    [[nodiscard]] static std::string GetProgressText();
    /// Operators x trials x parts.
    [[nodiscard]] static int GetTotalRuns();
    [[nodiscard]] static int GetTrials();
    [[nodiscard]] static int GetParts();
    [[nodiscard]] static int GetCompletedRuns();
    /// The study's own file for a program: the SPC folder, the program's file name without
    /// its extension and "_GageRR.SPC"; empty for an untitled program.
    [[nodiscard]] static std::string StudyFilePath(const std::string& programFileName);

    /// Adds the text with the item value; the index, or -1.
    int AddComboItem(UINT id, const std::string& text, DWORD_PTR value);

    BOOL OnInitDialog() override;
    /// Save: refused while parts x operators < 15; an earlier study's file is deleted only
    /// when the operator agrees.
    void OnOK() override;
    void OnStartOver();
    void OnOperatorsChanged();
    void OnTrialsChanged();
    /// Parts changed: validated at once.
    void OnPartsChanged();
    void OnOperatorsFocus();
    void OnTrialsFocus();
    void OnPartsFocus();
    void OnNameFocus();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    std::string m_programFileName; ///< shown in the caption, stored as "Current File"
    bool m_invalid = false;

private:
    [[nodiscard]] int ComboValue(UINT id) const;
    void ShowTotal();
    bool Validate();
    /// Deletes the study file after asking, when it holds records; false when kept.
    bool ConfirmDeleteStudyFile(const char* why);

    CBrush m_background;
};
