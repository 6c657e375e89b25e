// A host for Varnoq's command objects in tests: the selection is set by the test and
// refreshes are counted; no window.
#pragma once
#include "varnoq/varnoq_host.h"

#include <string>

class ScriptedVarnoqHost : public IVarnoqHost {
public:
    CWnd* HostWindow() override { return nullptr; }
    void RefreshViews() override { ++refreshes; }
    void UpdateTitle() override { ++titles; }
    [[nodiscard]] std::string SelectedHeaderName() const override { return selectedHeader; }
    [[nodiscard]] int SelectedMeasurement() const override { return selectedMeasurement; }
    [[nodiscard]] int DisplayPrecision() const override { return precision; }

    std::string selectedHeader;
    int selectedMeasurement = 0;
    int precision = 5;
    int refreshes = 0;
    int titles = 0;
};
