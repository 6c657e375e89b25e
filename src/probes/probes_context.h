// What the stylus pages share: the database they edit, the host around them, the status
// line, the program document, the main window and the operator's dialogs, the measuring
// session their qualification hits go to, the motion service that moves the machine and
// the head, and the run that goes on after a stylus change.
#pragma once

class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IOperatorDialogs;
class IProbesHost;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class StylusDb;

struct ProbesContext {
    StylusDb& db;
    IProbesHost& host;
    IStatusLine& status;
    IProgramDocument& document;
    IMainWindowService& window;
    IOperatorDialogs& dialogs;
    IMeasuringSession& session;
    IMotionService& motion;
    IRunProgress& run;
};

/// Template ids of the manager's pages.
namespace probe_page {
inline constexpr unsigned kSelect = 403;
inline constexpr unsigned kEnterDiameter = 409;
inline constexpr unsigned kHead = 411;
inline constexpr unsigned kRackBay = 419;
inline constexpr unsigned kCapture = 485;
inline constexpr unsigned kLaser = 828;
inline constexpr unsigned kQualify = 4048;
inline constexpr unsigned kReQualify = 4050;
} // namespace probe_page
