// What the run engine asks of the program around it beyond the shared services (status
// line, program document, operator dialogs, the measuring session, the motion service): the
// run list, printing, the active tip, the operator's windows and the end-of-run outputs. The shell implements it over the main frame; tests script one.
#pragma once
#include <string>

class CObList;

class IRunHost {
public:
    virtual ~IRunHost() = default;

    // The programs (the result program itself is the program document's).
    /// The program the run replaces is gone: the result program has no file yet (the
    /// program path is emptied).
    virtual void DetachProgramFile() = 0;
    /// Results list cleared, the header date set to now.
    virtual void ClearResultsForRun() = 0;
    /// The report-header prompt; false when the operator cancelled (no run).
    [[nodiscard]] virtual bool AskReportHeader() = 0;
    /// The stylus check before a run: unqualified or pre-qualified tips send the operator
    /// to the stylus manager; false when cancelled or the program's tips cannot be picked up.
    [[nodiscard]] virtual bool CheckStyliForRun() = 0;
    /// Name without folder and extension of the file last loaded or saved; empty for none.
    [[nodiscard]] virtual std::string GetProgramFileTitle() = 0;
    /// Saves the result program; with the Save As dialog when asked. False when not saved.
    virtual bool SaveProgram(bool askForName) = 0;
    /// The Save As dialog for inspection files proposing `path`; the program is written where
    /// the operator chose and `path` becomes that. False when cancelled or failed.
    virtual bool SaveProgramAs(std::string& path) = 0;

    // The results list and the report.
    /// Prints the report the command names (57607 full report, 642 concise, out of tolerance
    /// with 180); false when no window took the command.
    virtual bool PrintReport(unsigned commandId) = 0;

    // The run's flow.
    /// Posts one of the run's messages (0x401, 0x403, 0x40C) to the engine.
    virtual void PostRunMessage(unsigned message) = 0;

    /// Makes the tip active (with the head's move); false when the stylus database lacks it.
    virtual bool ActivateTip(int tipNumber) = 0;

    // The screen.
    [[nodiscard]] virtual bool IsProfilerOpen() = 0;
    /// Results and graphic selections cleared.
    virtual void ClearSelections() = 0;

    // The end of a run.
    /// Stylus database saved, SPC file, tracking control, statistics database, Gage R&R.
    virtual void WriteRunOutputs(const std::string& spcFileName) = 0;
    /// The restart options (or, with the fast-start option, a new program).
    virtual void ShowRestartOptions() = 0;
};
