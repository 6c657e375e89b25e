/*
 * Turns hits taken on a reference sphere or ring into a tip's diameter and centre, and plans or
 * starts the moves that take such hits. A completed command runs through CompleteQualification:
 * the session's hits are fitted, a plane found by the fit goes to the measuring state, the form
 * error may be put to the operator, and the result goes to StoreQualification. That step uses up
 * two pieces of shared state, the database's m_qualifyTip and the session's hits, so both must be
 * in place beforehand. AutoCalibrate arms the session under a ball command, so its hits suit the
 * sphere fit. AutoSpherePlan is pure geometry and touches no shared state.
 */
#include "probes/qualification.h"

#include "machine/paths/auto_sphere_moves.h"
#include "model/command_ids.h"

#include "geometry/fit/hit_fits.h"
#include "machine/measuring_session.h"
#include "probes/probes_host.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/vector_math.h"
#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "probes/probes_profile.h"
#include "probes/stylus_db_ops.h"
#include "probes/stylus_db_store.h"
#include "probes/tip_activation.h"
#include "probes/stylus_texts.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kAutoCalibrateBall = 10016;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsBallCommand(int command)
{
    return command == cmd::kDigitizeRefSphere || InRange(command, 10015, 10018);
}

// Two unit vectors that with `axis` make a right-handed orthonormal frame.
void FrameAbout(const double axis[3], double u[3], double v[3])
{
    // The helper is X unless the axis leans close to X, then Y. Crossing with a nearly parallel
    // helper would give a vector too short to normalise well.
    const double helper[3] = {std::fabs(axis[0]) < 0.9 ? 1.0 : 0.0, std::fabs(axis[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    VecCross(u, axis, helper, 3);
    VecNormalize(u, u, 3);
    // No normalising here: axis and u are perpendicular unit vectors, provided the caller passes a
    // unit axis.
    VecCross(v, axis, u, 3);
}

} // namespace

double ReferenceSphereDiameter()
{
    return ProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0);
}

bool IsStylusQualificationCommand(int command)
{
    return command == cmd::kQualifyVideoCrossHair || IsBallCommand(command) || InRange(command, 10019, 10026);
}

QualificationFit FitQualification(std::span<const hit_tp> hits, int command, char workingPlane)
{
    QualificationFit fit;
    if (IsBallCommand(command)) {
        // The sphere fit's success is read from the radius alone, which starts at 0.
        FitSphere(hits, fit.centre, fit.radius);
        fit.planeCode = '9';
        fit.fitted = fit.radius > 0.0;
    } else if (IsStylusQualificationCommand(command)) {
        short pcs = 0;
        PlaneCode found = PlaneCode::XY;
        const FitStatus status = FitQualifyHits(hits, fit.centre, fit.radius, pcs, found);
        fit.fitted = status == FitStatus::Fitted;
        // Any other status keeps the plane, so foundPlane can be set while fitted is false.
        if (status != FitStatus::TooFewPoints)
            fit.foundPlane = found;
        // The fit names the circle's plane in the current coordinate system.
        const char plane = fit.foundPlane ? ToChar(*fit.foundPlane) : workingPlane;
        // Only '6', '4' and '2' name a circle's plane; any other code becomes '9', space.
        fit.planeCode = plane == '6' || plane == '4' || plane == '2' ? plane : '9';
    }
    return fit;
}

double QualifiedTipDiameter(double fittedRadius, double sphereDiameter)
{
    // A radius of 0.5625 on a 1.0 sphere gives 2 * 0.0625 = 0.125; 0.4375, from inside a ring,
    // gives the same because the sign is dropped.
    return 2.0 * std::fabs(fittedRadius - sphereDiameter / 2.0);
}

bool CompleteQualification(ProbesContext& ctx, int command, bool storeResult, QualificationOutcome* outcome)
{
    IProbesHost& host = ctx.host;
    const double sphereDiameter = ReferenceSphereDiameter();
    const QualificationFit fit = FitQualification(ctx.session.Hits(), command, ctx.session.Measuring().Plane());
    if (fit.foundPlane)
        ctx.session.Measuring().TakeFittedPlane(*fit.foundPlane);
    if (!IsStylusQualificationCommand(command))
        return false;
    const double formError = host.RadialFormError(fit.centre, fit.planeCode);
    // A true answer means measure again: the tip stays in m_qualifyTip and the hits stay in the
    // session. A plane found by the fit has already been taken over by then.
    if (formError > g_multipointErrorLimit && !g_formatFlags.IsBitSet(formatbit::kSkipMultiPointCheck)) {
        if (host.AskFormLimitExceeded(formError))
            return false;
    }
    // Negated rather than written as <= 0, so a NaN radius is turned away too.
    if (!(fit.radius > 0.0))
        return false;
    const double diameter = QualifiedTipDiameter(fit.radius, sphereDiameter);
    ctx.session.SetHitsToGo(-1);
    if (storeResult && ctx.db.m_qualifyTip) {
        StoreQualification(ctx, fit.centre, diameter);
        // The tip stored is the active one now.
        if (outcome)
            *outcome = QualificationOutcome{ctx.db.GetCurrentTipNumber(), diameter, formError};
    }
    ctx.dialogs.CloseGenMsgBox();
    return storeResult;
}

void StoreQualification(ProbesContext& ctx, const double centre[3], double diameter)
{
    StylusDb& db = ctx.db;
    IProbesHost& host = ctx.host;
    Stylus_tp* tip = db.m_qualifyTip;
    if (!tip)
        return;
    // The master is recognised by pointer, so re-qualifying it needs m_qualifyTip to be the
    // database's own object, not a copy.
    if (tip == db.m_masterTip)
        MarkTipsForRequalify(db);
    tip->m_diameter = diameter;
    VecCopy(tip->m_centre, centre, 3);
    if (tip->m_probeType == Stylus_tp::kLaser) {
        g_globalData.Laser().StoreInTip(*tip);
    }
    // -1 marks a new tip. The number must be settled before the tip is activated by number; a
    // re-qualified tip keeps its own.
    if (tip->m_tipNumber == -1)
        tip->m_tipNumber = NextTipNumber(db);
    db.ReplaceTip(tip);
    SetActiveTip(db, host, tip->m_tipNumber, tip->m_probeType);
    // Dropped without a delete: the object now lives on in the tip list.
    db.m_qualifyTip = nullptr;
    (void)SaveStylusDb(db);
    // The qualification hits are used up: a feature or laser line measured next starts empty.
    ctx.session.Abort();
    // Published after the abort, so observers are shown the emptied hit list.
    ctx.session.Publish();
    ctx.status.SetStatusText(std::string());
}

std::vector<ProbeMove> AutoSpherePlan(double sphereRadius, const double probingDirection[3], const double hit[3],
                                      int perRing, double standOff)
{
    std::vector<ProbeMove> moves;
    double toward[3];
    VecNormalize(toward, probingDirection, 3);
    if (VecNorm(toward, 3) == 0.0 || sphereRadius <= 0.0)
        return moves;
    perRing = std::clamp(perRing, 3, 9);
    // The sphere's centre estimated one sphere radius beyond the hit; the pole faces the probe.
    double centre[3];
    // Hit z 3.6, probing down, radius 0.5: the centre is at z 3.1.
    VecLinComb(centre, 1.0, hit, sphereRadius, toward, 3);
    double pole[3];
    VecScale(pole, -1.0, toward, 3);
    double u[3];
    double v[3];
    FrameAbout(pole, u, v);
    // Approaches lie on a sphere of radius sphereRadius + standOff and aim at the centre, so each
    // touch runs along the surface normal.
    auto add = [&](const double w[3]) {
        ProbeMove m{};
        VecLinComb(m.approach, 1.0, centre, sphereRadius + standOff, w, 3);
        VecCopy(m.target, centre, 3);
        moves.push_back(m);
    };
    add(pole);
    // The last ring is the equator. With 4 per ring the plan has 1 + 3 * 4 = 13 moves.
    for (const double polarDegrees : {30.0, 60.0, 90.0}) {
        const double polar = polarDegrees * std::numbers::pi / 180.0;
        for (int k = 0; k < perRing; ++k) {
            const double azimuth = 2.0 * std::numbers::pi * k / perRing;
            double w[3];
            for (int i = 0; i < 3; ++i)
                w[i] = std::cos(polar) * pole[i] + std::sin(polar) * (std::cos(azimuth) * u[i] + std::sin(azimuth) * v[i]);
            add(w);
        }
    }
    return moves;
}

int AutoCalibrate(ProbesContext& ctx, const double hit[3], const double probingDirection[3])
{
    IProbesHost& host = ctx.host;
    const double radius = ReferenceSphereDiameter() / 2.0;
    const int perRing = std::clamp(GetProfileInt("PROBE SYSTEM", "Hits per Ring", 4), 3, 9);
    CAutoSphereMoves moves;
    // Invalid parameters arm nothing and never move the machine.
    if (!moves.SetParameters(radius, Vec3::FromArray(probingDirection), Vec3::FromArray(hit), perRing))
        return 0;
    moves.OffsetStartPoint();
    const int total = moves.GetTotalPoints();
    // Armed before the operator is asked, so after Cancel the command still waits for the same
    // number of hits taken by hand.
    ctx.session.Begin(kAutoCalibrateBall);
    ctx.session.SetRequiredHits(total);
    ctx.session.SetHitsToGo(total);
    host.SetBigStatusText(std::string());
    if (AfxMessageBox("Press OK to start Auto Calibration", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        (void)moves.Run(ctx.motion);
    return total;
}
