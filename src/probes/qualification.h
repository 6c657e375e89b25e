// Qualifying a tip on the reference sphere: the fit of the qualification hits, the tip's
// diameter from the fitted radius and the sphere's diameter, storing the result in the
// tip being qualified, and the automatic calibration's probing plan. Inches.
#pragma once
#include "machine/motion_service.h"
#include "model/direction_codes.h"
#include "model/hit_tp.h"
#include "probes/probes_context.h"

#include <optional>
#include <span>
#include <vector>

/// "PROBE SYSTEM"/"Ref Sphere", inches (default 1.0).
[[nodiscard]] double ReferenceSphereDiameter();

/// True for the ball (543, 10015 to 10018), cylinder and video (145, 10019 to 10022) and
/// taper (10023 to 10026) qualification commands.
[[nodiscard]] bool IsStylusQualificationCommand(int command);

/// The fit of the qualification hits for a qualification command: a sphere for the ball
/// commands, else a circle in the hits' working plane.
struct QualificationFit {
    bool fitted = false;
    double centre[3] = {0.0, 0.0, 0.0}; ///< machine coordinates
    double radius = 0.0;                ///< the ball centres' radius about the centre
    char planeCode = '9';               ///< '9' space, else the plane of the circle
    std::optional<PlaneCode> foundPlane; ///< the hits' plane, when the circle fit had hits enough
};
/// `workingPlane` is the measuring plane before the fit: a circle without hits enough to
/// find its own plane is reported in it.
[[nodiscard]] QualificationFit FitQualification(std::span<const hit_tp> hits, int command, char workingPlane);

/// 2 |R - D/2|: the ball centres lie the tip radius outside the sphere (or inside a ring).
[[nodiscard]] double QualifiedTipDiameter(double fittedRadius, double sphereDiameter);

/// What a stored qualification gave, for the operator to see.
struct QualificationOutcome {
    int tipNumber = -1;
    double diameter = 0.0;  ///< inches
    double formError = 0.0; ///< the hits' radial spread about the centre, inches
};

/// Completes a qualification command: fits the session's hits, checks the form error with
/// the operator, and when `storeResult`, stores the diameter and centre in the tip being
/// qualified. True when a result was stored; `outcome`, when given, then says what it was.
/// Nothing is stored when the operator measures again or the fit gives no radius.
bool CompleteQualification(ProbesContext& ctx, int command, bool storeResult,
                           QualificationOutcome* outcome = nullptr);

/// Stores a qualification in the tip being qualified (nothing without one): re-qualifying
/// the master marks the other ball tips for re-qualification; a new tip gets the next
/// number; the tip is put in the list, made active and the database saved.
void StoreQualification(ProbesContext& ctx, const double centre[3], double diameter);

/// The automatic calibration's moves from one hit taken along the stylus normal: the
/// hit's pole, then three rings of `perRing` points (kept to 3..9) at 30, 60 and 90
/// degrees from it, each approached from `standOff` outside the sphere of `sphereRadius`
/// whose centre lies a sphere radius beyond the hit along the probing direction.
[[nodiscard]] std::vector<ProbeMove> AutoSpherePlan(double sphereRadius, const double probingDirection[3],
                                                    const double hit[3], int perRing, double standOff);

/// Arms and, on the operator's OK, runs the automatic calibration from the hit through the
/// motion service (CAutoSphereMoves: the pole and three rings about the machine's Z axis):
/// command 10016 with 3 n + 1 hits required. Returns the number of hits armed; 0, arming
/// and moving nothing, when the sphere, the direction (not of unit length) or the hit is
/// not usable.
int AutoCalibrate(ProbesContext& ctx, const double hit[3], const double probingDirection[3]);
