/*
 * Lays out probing and travel moves over a sphere and sends them to the motion service.
 * SetParameters comes first, then OffsetStartPoint or SetCentre places the centre, which
 * SetParameters leaves alone. RefineFromFit can then replace the centre and correct the radius
 * once from four hits before Run sends the path. The approach radius is the sum of stand-off,
 * nominal radius and correction, and is recomputed whenever one of them changes.
 */
#include "machine/paths/auto_sphere_moves.h"

#include "geometry/fit/hit_fits.h"
#include "machine/motion_service.h"
#include "model/global_data.h"
#include "platform/auto_qual_profile.h"
#include "platform/typed_profile.h"

#include <cmath>
#include <numbers>

namespace {

// A direction read back from a file or computed from a hit is unit only to rounding.
constexpr double kUnitTolerance = 1e-6;

bool IsFinite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool CAutoSphereMoves::SetParameters(double radius, Vec3 direction, Vec3 start, int pointsPerRing)
{
    m_radius = radius;
    m_direction = direction;
    m_start = start;
    m_pointsPerRing = pointsPerRing;
    m_refinePending = true;
    m_radiusCorrection = 0.0;
    // The stand-off is read from the profile again on each call, so a value given through
    // SetStandOff lasts only until the next SetParameters.
    m_standOff = GetProfileDouble(autoqual::kSection, autoqual::kStandoffKey, autoqual::kDefaultStandoffInches);
    m_approachRadius = m_standOff + m_radius + m_radiusCorrection;
    m_valid = std::isfinite(radius) && radius >= 0.005 && IsFinite(direction) && IsFinite(start)
              && std::abs(Norm(direction) - 1.0) <= kUnitTolerance && autoqual::HitsPerRingAccepted(pointsPerRing)
              && autoqual::StandoffAccepted(m_standOff);
    return m_valid;
}

// Moves by the full radius along one axis, not along the direction itself: direction (0.6, 0,
// -0.8) with radius 0.5 lowers Z by 0.5 and leaves X and Y alone.
void CAutoSphereMoves::OffsetStartPoint()
{
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(m_direction[i]) > std::abs(m_direction[axis]))
            axis = i;
    m_centre = m_start;
    m_centre[axis] += m_direction[axis] >= 0.0 ? m_radius : -m_radius;
}

bool CAutoSphereMoves::RefineFromFit(std::span<const hit_tp> hits)
{
    if (!m_refinePending || hits.size() != 4)
        return false;
    double centre[3] = {0.0, 0.0, 0.0};
    double radius = 0.0;
    FitSphere(hits, centre, radius);
    // Also refuses a NaN radius. The refine flag stays set, so another four hits can be tried.
    if (!(radius > 0.0))
        return false;
    m_centre = Vec3::FromArray(centre);
    // The nominal radius is kept and only the difference stored: 0.503 fitted against 0.5 gives
    // 0.003, and a 0.25 stand-off then makes the approach radius 0.753.
    SetRadiusCorrection(radius - m_radius);
    m_refinePending = false;
    return true;
}

void CAutoSphereMoves::SetRadiusCorrection(double correction)
{
    m_radiusCorrection = correction;
    m_approachRadius = m_standOff + m_radius + m_radiusCorrection;
}

void CAutoSphereMoves::SetStandOff(double standOff)
{
    m_standOff = standOff;
    m_approachRadius = m_standOff + m_radius + m_radiusCorrection;
}

Vec3 CAutoSphereMoves::Direction(double polarDegrees, double azimuthDegrees)
{
    const double t = polarDegrees * std::numbers::pi / 180.0;
    const double p = azimuthDegrees * std::numbers::pi / 180.0;
    return {std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
}

// Aiming below the surface makes the probe touch before it reaches its target: radius 0.5 with an
// overtravel of 0.1 aims 0.4 from the centre.
Vec3 CAutoSphereMoves::GetProbePoint(double polarDegrees, double azimuthDegrees) const
{
    const double overTravel = g_globalData.Motion().OverTravel();
    return m_centre + (m_radius + m_radiusCorrection - overTravel) * Direction(polarDegrees, azimuthDegrees);
}

Vec3 CAutoSphereMoves::GetApproachPoint(double polarDegrees, double azimuthDegrees) const
{
    return m_centre + m_approachRadius * Direction(polarDegrees, azimuthDegrees);
}

std::vector<SphereMove> CAutoSphereMoves::BuildMoves() const
{
    std::vector<SphereMove> moves;
    // This check also keeps a ring count of zero away from the division below.
    if (!m_valid)
        return moves;
    const auto probe = [&](double t, double p) {
        moves.push_back({false, GetApproachPoint(t, p)});
        moves.push_back({true, GetProbePoint(t, p)});
        moves.push_back({false, GetApproachPoint(t, p)});
    };
    probe(0.0, 0.0);
    // Three points per ring give a step of 120 degrees and travel moves of 30. Each ring ends at
    // 360 degrees, which is where the next one begins.
    const double step = 360.0 / m_pointsPerRing;
    for (const double polar : {30.0, 60.0, 90.0}) {
        for (int i = 0; i < m_pointsPerRing; ++i) {
            const double azimuth = i * step;
            probe(polar, azimuth);
            // Along the stand-off sphere to the next point, a quarter step at a time.
            for (int k = 1; k <= 4; ++k)
                moves.push_back({false, GetApproachPoint(polar, azimuth + k * step / 4.0)});
        }
    }
    // The last ring ends at polar angle 90 and azimuth 360, so the retreat climbs from there
    // through 80, 70 and so on to 0, above the pole.
    for (int k = 1; k <= 9; ++k)
        moves.push_back({false, GetApproachPoint(90.0 - k * 10.0, 0.0)});
    return moves;
}

bool CAutoSphereMoves::Run(IMotionService& motion) const
{
    if (!m_valid || !motion.CanDrive())
        return false;
    const std::vector<SphereMove> moves = BuildMoves();
    // Once this succeeds there is no early return, so EndProgramMotion closes the sequence after
    // the last move.
    if (!motion.BeginProgramMotion())
        return false;
    // A speed of zero or less is not sent, and the service keeps the one it has.
    if (const double speed = g_globalData.Motion().ProbingSpeed(); speed > 0.0)
        motion.SetProbeSpeed(speed);
    // Counts probed points, not moves: three per ring make 10 points but 3 + 9 * 7 + 9 = 75 moves.
    motion.SetPointCount(GetTotalPoints());
    for (const SphereMove& move : moves) {
        double point[3];
        move.point.ToArray(point);
        if (move.probing)
            motion.ProbeAt(point, 0.0);
        else
            motion.MoveBlendedTagged(point, 0.0);
    }
    motion.EndProgramMotion();
    return true;
}
