// What Varnoq's command objects need from the main window: an owner for their dialogs,
// the selection in the feature tree, and a refresh after the data changed. The window
// implements it; tests give the commands a scripted host.
#pragma once
#include <string>

class CWnd;

class IVarnoqHost {
public:
    virtual ~IVarnoqHost() = default;

    /// The owner of dialogs and message boxes; may be null.
    virtual CWnd* HostWindow() = 0;
    /// Rebuilds what shows the working database (tree, later the charts); the selection
    /// is kept where its header still exists.
    virtual void RefreshViews() = 0;
    /// Shows the open database's path in the title.
    virtual void UpdateTitle() = 0;
    /// The characteristic name of the selected header (the parent of a selected
    /// measurement); empty when nothing is selected.
    [[nodiscard]] virtual std::string SelectedHeaderName() const = 0;
    /// The selected measurement's 1-based position in that header of the working
    /// database; 0 when a header (or nothing) is selected.
    [[nodiscard]] virtual int SelectedMeasurement() const = 0;
    /// Decimal places of values on screen.
    [[nodiscard]] virtual int DisplayPrecision() const = 0;
};
