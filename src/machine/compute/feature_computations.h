// The feature computations: the measured hits into a stored feature of each kind
// (fit, form test, tip compensation, codes, record), and the form and orientation helpers
// they share. The main frame owns one and routes completion to it.
#pragma once
#include "model/fit_mode.h"
#include "model/hit_tp.h"
#include "model/vec3.h"

#include <functional>
#include <memory>
#include <span>

class CComputeHooks;
class IComputeHost;
class IHitSource;
class IProgramDocument;
class IMotionService;
class IRunProgress;
struct MeasuringContext;

class FeatureComputations {
public:
    /// The host, the document, the hits, the measuring codes, the motion service and the run
    /// outlive the computations. The hits and the codes are the measuring session's; a stored
    /// feature takes the hits.
    FeatureComputations(IComputeHost& host, IProgramDocument& document, IHitSource& hits, MeasuringContext& measuring,
                        IMotionService& motion, IRunProgress& run);
    /// The computations own the host.
    FeatureComputations(std::unique_ptr<IComputeHost> host, IProgramDocument& document, IHitSource& hits,
                        MeasuringContext& measuring, IMotionService& motion, IRunProgress& run);
    ~FeatureComputations();
    FeatureComputations(const FeatureComputations&) = delete;
    FeatureComputations& operator=(const FeatureComputations&) = delete;

    /// Largest minus smallest distance of the hits (hit_tp) from the centre (machine
    /// coordinates): in space for code '9'; otherwise in PCS pcs with '2' dropping Z, '4' Y
    /// and '6' X. 0 without hits.
    [[nodiscard]] static double RadialFormError(const double centre[3], std::span<const hit_tp> points, char code,
                                                short pcs);
    /// Turns a plane normal (machine coordinates) out of the material, against the probing
    /// direction (the measuring approach) along its dominant axis in the current PCS; a probing
    /// direction of another axis becomes that axis' default ('6', '9' or '2'). Returns the
    /// approach the plane was probed with.
    [[nodiscard]] static char OrientPlaneNormal(double normal[3], char approach);
    /// The mode says how the hits were taken (measured hits are ball centres compensated by
    /// the active tip; fitted ones have no tip and no form test for lines, planes and
    /// circles); the feature keeps it as its creation code. A refused fit shows its message
    /// and stores nothing; the hits then stay.
    void ComputeLine(FitMode mode, bool addReferences);
    void ComputePlane(FitMode mode, bool addReferences);
    void ComputeCircle(FitMode mode, bool addReferences);
    void ComputeSphere(FitMode mode);
    void ComputeCylinder(FitMode mode);
    void ComputeCone(FitMode mode);

    /// What the computations report to (messages, questions, the tolerance sheet, the
    /// result lines); null: silent. The measure commands store their own features through it.
    [[nodiscard]] CComputeHooks* Hooks();

    /// A line measured automatically (FitMode::kAutoMeasured) teaches the Auto-Line: its end points, moved onto the
    /// surface (machine coordinates, inches), go here instead of into a stored line.
    /// Without a receiver the line is stored.
    std::function<void(Vec3 start, Vec3 end)> m_lineTaught;
    /// A circle measured automatically is offered here first: its centre in the current PCS
    /// (the axial coordinate the mean of the hits'), radius (inches) and the angles of its
    /// first and last hit (degrees, 0 to 360). True when the receiver took it: nothing is
    /// stored then.
    std::function<bool(Vec3 centre, double radius, double startDegrees, double stopDegrees)> m_circleTaught;

private:
    std::unique_ptr<IComputeHost> m_ownedHost;
    IComputeHost& m_host;
    IProgramDocument& m_document;
    IHitSource& m_hits;
    MeasuringContext& m_measuring;
    IMotionService& m_motion;
    IRunProgress& m_run;
};
