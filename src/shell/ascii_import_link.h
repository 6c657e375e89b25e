// The ASCII import area's host over the main frame: the file prompt, the progress box,
// the hit list and the feature store. The frame owns it with the area's object.
#pragma once
#include "shell/import/ascii_import.h"
#include "shell/import/ascii_import_host.h"

class CMainFrame;

class CAsciiImportHost : public IAsciiImportHost {
public:
    explicit CAsciiImportHost(CMainFrame& frame) : m_frame(frame) {}

    bool PromptImportFile(std::string& path) override;
    void ShowProgress(const std::string& line1) override;
    void SetProgressLine(const std::string& line2) override;
    void CloseProgress() override;
    FeatureStore& GetFeatureStore() override;
    void FeaturesAdded() override;

private:
    CMainFrame& m_frame;
};

/// The ASCII import area in the frame: its host and its object.
struct CAsciiImportLink {
    explicit CAsciiImportLink(CMainFrame& frame);
    CAsciiImportHost host;
    AsciiImport import;
};
