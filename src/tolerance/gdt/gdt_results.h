// The result creators of the geometric characteristics: each evaluates its zone, adds a
// kind-1024 result step to the program, opens the tolerance sheet on it and shows its
// lines; and the same steps replayed in a run on the feature measured again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class IGdtHost;
class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class MainObject;
class ent_tp;

/// A datum feature standing for an axis (1, 2, 4), a coordinate plane (8, 16, 32) or the
/// origin (128) of PCS pcs, in machine coordinates; never added to a program. Null for
/// other codes.
[[nodiscard]] std::unique_ptr<ent_tp> CreateDatumFeature(int referenceCode, int pcs);
/// The feature of the program with the number when it is a measured entry: its number, and
/// the feature in out; otherwise 0xFFFF and null.
int FindToleranceFeature(const MainObject* program, int number, ent_tp*& out);
/// What a datum says about its orientation: a line 2/4/1 by its axis code '1'/'2'/'4', a
/// plane 32/8/16 by its plane code '1'/'2'/'4', anything else 0.
[[nodiscard]] std::int32_t DatumOrientationCode(const ent_tp& datum);

class GdtResults {
public:
    /// The host and the services outlive the results.
    GdtResults(IGdtHost& host, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
               IOperatorDialogs& dialogs, IRunProgress& run)
        : m_host(host), m_status(status), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run)
    {
    }

    // Each returns the new record, or null when the evaluation has no result.
    ent_tp* CreateStraightnessResult(ent_tp& feature);
    ent_tp* CreateFlatnessResult(ent_tp& feature);
    ent_tp* CreateCircularityResult(ent_tp& feature);
    ent_tp* CreateCylindricityResult(ent_tp& feature);
    ent_tp* CreateLineAngularityResult(ent_tp& line, int axisCode, int anglePlane, double angle, double length);
    ent_tp* CreatePlaneAngularityResult(ent_tp& plane, int pcsPlane, int angleMask, double first, double second,
                                        double length, double width);
    /// The angles as entered; the evaluation takes each minus 90 (the nominal axis).
    ent_tp* CreateAxisAngularityResult(ent_tp& feature, int pcsPlane, int angleMask, double first, double second,
                                       double length);
    ent_tp* CreatePerpendicularityResult(ent_tp& feature, const ent_tp* datum, double length);
    ent_tp* CreateParallelismResult(ent_tp& feature, const ent_tp* datum, double length);
    ent_tp* CreateConcentricityResult(ent_tp& feature, const ent_tp* datum);

    /// Replays a stored result step on the program's last measurable feature; false when
    /// the step was skipped (no feature, another kind, a datum that cannot be found).
    /// message receives why a step was skipped when the operator should know.
    bool ReplayResultStep(const ent_tp& step, std::string& message);

private:
    /// The hit notice for fewer than 16 hits outside a run.
    void NoticeFewHits(const ent_tp& feature);
    /// Steps 3 to 7 of every creator: zone, sheet, run tolerances, lines, recovery copy.
    ent_tp* Finish(ent_tp* record, double zone);
    ent_tp* AddStored(ent_tp* record, double zone);
    ent_tp* FormResult(int commandId, double zone);

    IGdtHost& m_host;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
};
