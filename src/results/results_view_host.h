// What the results view asks of the program around it beyond the shared services: the fit
// of a feature through another's hits. The shell implements it over the main frame; tests
// script one.
#pragma once

class ent_tp;

class IResultsViewHost {
public:
    virtual ~IResultsViewHost() = default;
    /// Fits a new feature of the measure command's kind through the feature's hits (the
    /// results list's convert commands); nothing without the machine area.
    virtual void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand)
    {
        (void)feature;
        (void)measureCommand;
    }
};
