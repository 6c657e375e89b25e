// What the ASCII polyline import needs of the rest of the program besides the measured
// command: the file prompt, the progress box and the feature store. The shell implements it over the
// main frame; tests give a scripted one.
#pragma once
#include <string>

class FeatureStore;
class ent_tp;

class IAsciiImportHost {
public:
    virtual ~IAsciiImportHost() = default;

    /// The open-file dialog for ASCII import files; false when cancelled.
    virtual bool PromptImportFile(std::string& path) = 0;
    /// The single progress box of the measure commands with its first line; the second
    /// line follows with SetProgressLine.
    virtual void ShowProgress(const std::string& line1) = 0;
    virtual void SetProgressLine(const std::string& line2) = 0;
    virtual void CloseProgress() = 0;

    [[nodiscard]] virtual FeatureStore& GetFeatureStore() = 0;
    /// After the features went in: the results list shows them and the recovery copy follows.
    virtual void FeaturesAdded() = 0;
};
