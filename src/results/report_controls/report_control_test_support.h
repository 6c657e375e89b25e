// Shared by the report controls' tests: a host that counts what the controls ask of the
// program around them.
#pragma once
#include "results/report_controls/report_control_host.h"

#include <string>
#include <vector>

namespace reporttest {

struct ScriptedControlHost : IReportControlHost {
    int highest = 0;
    int selected = 0;
    int zooms = 0, prints = 0, ootClears = 0;
    int top = 0;
    int GetHighestFeatureNumber() override { return highest; }
    int GetSelectedFeatureNumber() override { return selected; }
    int GetResultTopIndex() override { return top; }
    void SetResultTopIndex(int index) override { top = index; }
    void ClearOutOfToleranceSet() override { ++ootClears; }
    void ZoomToFit() override { ++zooms; }
    void PrintFullReport() override { ++prints; }
};

} // namespace reporttest
