// What the geometric-tolerance area asks of the program around it: the part program, the
// program steps and result lines, the tolerance sheet, notices and the status line. The
// shell implements it over the main frame; tests script one.
#pragma once
#include <string>

class CWnd;
class FeatureStore;
class ent_tp;

class IGdtHost {
public:
    virtual ~IGdtHost() = default;
    /// The open part program's feature store.
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// Parent of the wizard and the message boxes; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// Adds the program step of the command id (10631 ... 10635) with the value, as the
    /// results list builds steps; the new record or null.
    virtual ent_tp* AddProgramStep(int commandId, double value) = 0;
    /// The Feature Tolerance sheet of the record (it shows nothing while tolerance entry is
    /// off or a run goes on).
    virtual void EditFeatureTolerance(ent_tp* record) = 0;
    /// The record's lines in the results list.
    virtual void ShowFeatureResult(ent_tp* record) = 0;
    virtual void SaveRecoveryCopy() = 0;
    /// The status line; empty shows the ready text.
    virtual void SetStatusText(const std::string& text) = 0;
    /// The main window's current command id back to none.
    virtual void ClearCurrentCommand() = 0;
    /// A self-closing notice that beeps once (five seconds); the work goes on at once.
    virtual void ShowNotice(const std::string& text) = 0;
};
