// What the vector-point area reaches outside itself: its host (what is truly the vector
// points' own need of the main window) and the shared services.
#pragma once
#include "model/vec3.h"

#include <cstdint>
#include <vector>

class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IOperatorDialogs;
class IRunProgress;
class IProgramDocument;
class IStatusLine;

class IVectorPointHost {
public:
    virtual ~IVectorPointHost() = default;
    /// The normal the hit handling compensates and records the point along (machine, unit).
    virtual void SetVectorPointNormal(Vec3 machine) = 0;
    /// The nominal the touch against the CAD model records (current PCS, inches).
    virtual void SetCadNominal(Vec3 pcs) = 0;
    /// The shell's completion of the current command (with no hits it shows the count).
    virtual void CompleteFeature() = 0;
    /// The pick ids selected in the graphic window.
    [[nodiscard]] virtual std::vector<std::uint32_t> SelectedPickIds() = 0;
    /// Switches the display unit between inch and metric, recording the unit step.
    virtual void ToggleInchMetric() = 0;
    /// "Confirm UOM": false when cancelled, else metric tells the unit chosen.
    [[nodiscard]] virtual bool ConfirmFileUnit(bool& metric) = 0;
};

struct VectorPointContext {
    IVectorPointHost& host;
    IMeasuringSession& session;
    IMotionService& motion;
    IStatusLine& status;
    IProgramDocument& document;
    IMainWindowService& window;
    IOperatorDialogs& dialogs;
    IRunProgress& run;
};
