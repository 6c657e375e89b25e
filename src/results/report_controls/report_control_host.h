// What the report controls ask of the program around them beyond the program document, the
// operator's dialogs and the run: the results list (scroll position, the feature its
// context menu was opened on, the out-of-tolerance set), program steps and the graphic
// window. The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>

class CWnd;
class ent_tp;

class IReportControlHost {
public:
    virtual ~IReportControlHost() = default;
    /// The highest feature number of the program (the frame's feature counter).
    [[nodiscard]] virtual int GetHighestFeatureNumber() = 0;
    /// The number of the one feature selected in the results list or the 3-D view; 0 when
    /// none or several are.
    [[nodiscard]] virtual int GetSelectedFeatureNumber() { return 0; }
    [[nodiscard]] virtual int GetResultTopIndex() = 0;
    virtual void SetResultTopIndex(int index) = 0;
    /// Empties the results list's out-of-tolerance set (a rebuild refills it).
    virtual void ClearOutOfToleranceSet() = 0;
    /// Fits the graphic window to what it shows.
    virtual void ZoomToFit() = 0;
    /// File > Print: the full report with the switches in force.
    virtual void PrintFullReport() = 0;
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
