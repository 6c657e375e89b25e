// What the scanning area reaches outside itself: its host (what is truly the scans' own
// need of the main window) and the shared services. Handed to every scan dialog.
#pragma once
#include "machine/scan_events.h"
#include "model/vec3.h"

class CPmacArray;
class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class ent_tp;

class IScanHost {
public:
    virtual ~IScanHost() = default;
    /// Seconds on the program's clock (the device clock while the simulator runs).
    [[nodiscard]] virtual double Now() = 0;
};

struct ScanContext {
    IScanHost& host;
    IMeasuringSession& session;
    IMotionService& motion;
    IStatusLine& status;
    IProgramDocument& document;
    IMainWindowService& window;
    IOperatorDialogs& dialogs;
    IRunProgress& run;
};
