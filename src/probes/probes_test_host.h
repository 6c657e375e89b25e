// A scripted host for the probes area's tests: records what the area asks of the main
// window and answers from its fields.
#pragma once
#include "probes/probes_host.h"

#include <string>
#include <vector>

// A test sets the answers before the wizard runs and reads the records afterwards; no call here
// has an effect beyond these fields.
class ScriptedProbesHost : public IProbesHost {
public:
    void SetBigStatusText(const std::string& text) override { bigStatusText = text; }
    bool IsDccAligned() override { return dccAligned; }
    bool AskFormLimitExceeded(double formError) override
    {
        // Kept so a test can see the error that was asked about; the initial -1 means the question
        // never came.
        askedFormError = formError;
        return measureAgain;
    }
    // Three calls share one list, so a test can check their order as well as their number.
    void EndMeasurement() override { keys.push_back("F5"); }
    void ToggleProbeEnable() override { keys.push_back("Space"); }
    void CollectScanLine() override { keys.push_back("Insert"); }
    int GetFeatureCounter() override { return featureCounter; }
    bool AddStylusChangeStep(const Stylus_tp&) override
    {
        // Counted even when canAddStep makes the call fail, so refused attempts show too.
        ++stylusSteps;
        return canAddStep;
    }
    void SetPromptOpen(bool open) override { promptOpen = open; }
    double RadialFormError(const double*, char planeCode) override
    {
        // Only the plane is recorded; the array is ignored and the answer is the fixed formError.
        formErrorPlane = planeCode;
        return formError;
    }
    void LaserSet(int parameter, int sensor, int value) override
    {
        laserCalls.push_back({parameter, sensor, value});
    }
    void ProbeTypeActivated(int probeType) override { activatedTypes.push_back(probeType); }

    struct LaserCall {
        int parameter, sensor, value;
        // Lets a test compare whole lists of laser calls directly.
        bool operator==(const LaserCall&) const = default;
    };

    std::string bigStatusText;
    bool dccAligned = false;
    bool measureAgain = false;
    double askedFormError = -1.0;
    std::vector<std::string> keys;
    int featureCounter = 0;
    int stylusSteps = 0;
    bool canAddStep = true;
    bool promptOpen = false;
    double formError = 0.0;
    char formErrorPlane = 0;
    std::vector<LaserCall> laserCalls;
    std::vector<int> activatedTypes; ///< the probe type of each tip made active
};
