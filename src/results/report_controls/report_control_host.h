// What the report controls ask of the program around them: the program and the main
// window, the run, the results list (rebuild, scroll position, the feature its context
// menu was opened on, the out-of-tolerance set), program steps, the recovery copy and the
// graphic window. The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>

class CWnd;
class MainObject;
class ent_tp;

class IReportControlHost {
public:
    virtual ~IReportControlHost() = default;
    /// The open program; null before one exists.
    [[nodiscard]] virtual MainObject* GetProgram() = 0;
    /// The open program's file path; empty while it is untitled.
    [[nodiscard]] virtual std::string GetProgramPath() = 0;
    /// Parent of the dialogs; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// A part program runs.
    [[nodiscard]] virtual bool IsRunning() = 0;
    /// The highest feature number of the program (the frame's feature counter).
    [[nodiscard]] virtual int GetHighestFeatureNumber() = 0;
    /// The number of the feature the results list's context menu was opened on, while a
    /// command of that menu is carried out; 0 for a command of the main window.
    [[nodiscard]] virtual int GetContextFeatureNumber() = 0;
    /// Rebuilds the results list (only while it is shown).
    virtual void RebuildResultList() = 0;
    [[nodiscard]] virtual int GetResultTopIndex() = 0;
    virtual void SetResultTopIndex(int index) = 0;
    /// Empties the results list's out-of-tolerance set (a rebuild refills it).
    virtual void ClearOutOfToleranceSet() = 0;
    /// Writes the recovery copy of the program.
    virtual void SaveRecoveryCopy() = 0;
    /// Fits the graphic window to what it shows.
    virtual void ZoomToFit() = 0;
    /// File > Print: the full report with the switches in force.
    virtual void PrintReport() = 0;
    /// Adds the step of the command code (value 1, no text), shows it in the list and
    /// makes the code the current command; null when the code makes no step.
    virtual ent_tp* AddProgramStep(int code) = 0;
    /// Redraws the feature palette bar (its images follow the program's state).
    virtual void UpdateFeatureBar() = 0;
    /// Moves the dialog to where the profile entry of section "Settings" keeps it; nothing
    /// when the entry holds no placement.
    virtual void RestoreDialogPlacement(CWnd& dialog, const char* entry)
    {
        (void)dialog;
        (void)entry;
    }
    /// Keeps the dialog's placement in the profile entry of section "Settings".
    virtual void SaveDialogPlacement(const CWnd& dialog, const char* entry)
    {
        (void)dialog;
        (void)entry;
    }
};
