// What the results view asks of the program around it beyond the program document: the
// command in progress, the machine kind and the fit of a feature through another's hits. The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>

class ent_tp;

class IResultsViewHost {
public:
    virtual ~IResultsViewHost() = default;
    /// The command id of the measurement in progress; 0 for none.
    [[nodiscard]] virtual std::int32_t GetCurrentCommand() = 0;
    /// The command in progress is finished: its id goes back to 0.
    virtual void ClearCurrentCommand() = 0;
    /// The machine drives its axes (DCC).
    [[nodiscard]] virtual bool IsDccMachine() = 0;
    /// Fits a new feature of the measure command's kind through the feature's hits (the
    /// results list's convert commands); nothing without the machine area.
    virtual void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand)
    {
        (void)feature;
        (void)measureCommand;
    }
};
