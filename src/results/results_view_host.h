// What the results view asks of the program around it beyond the feature store: the
// program's file path for the header lines, the command in progress, the recovery copy and
// the machine kind. The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>

class ent_tp;

class IResultsViewHost {
public:
    virtual ~IResultsViewHost() = default;
    /// The open program's file path; empty while it is untitled.
    [[nodiscard]] virtual std::string GetProgramPath() = 0;
    /// The command id of the measurement in progress; 0 for none.
    [[nodiscard]] virtual std::int32_t GetCurrentCommand() = 0;
    /// The command in progress is finished: its id goes back to 0.
    virtual void ClearCurrentCommand() = 0;
    /// Writes the recovery copy of the program.
    virtual void SaveRecoveryCopy() = 0;
    /// The machine drives its axes (DCC).
    [[nodiscard]] virtual bool IsDccMachine() = 0;
    /// Lays out the main window's child windows again (screen mode, list width) and
    /// repaints it; nothing without a window.
    virtual void ArrangeChildWindows() {}
    /// Fits a new feature of the measure command's kind through the feature's hits (the
    /// results list's convert commands); nothing without the machine area.
    virtual void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand)
    {
        (void)feature;
        (void)measureCommand;
    }
};
