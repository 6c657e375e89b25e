// The automatic sphere probing moves of the stylus calibration: a point at the pole and
// three rings of points 30, 60 and 90 degrees from it, laid out about the machine's Z axis
// through the sphere's centre, each approached from a stand-off sphere and joined by travel
// moves along that sphere. Machine coordinates, inches; angles in degrees.
#pragma once
#include "model/hit_tp.h"
#include "model/vec3.h"

#include <span>
#include <vector>

class IMotionService;

struct SphereMove {
    bool probing = false; ///< a probing move towards the point, else a blended move to it
    Vec3 point;
};

class CAutoSphereMoves {
public:
    virtual ~CAutoSphereMoves() = default;

    /// Stores every value and reports whether they make a path: radius at least 0.005,
    /// a direction of length 1 within 1e-6, 3 to 9 points per ring, all finite, and a stored
    /// stand-off ("PROBE SYSTEM"/"Standoff", default 0.25) inside its range (0.1 to 2 in).
    /// Clears the radius correction and sets the refine flag.
    bool SetParameters(double radius, Vec3 direction, Vec3 start, int pointsPerRing);
    [[nodiscard]] bool IsValid() const { return m_valid; }

    /// Centre := start moved by the radius along the direction's dominant axis (the first
    /// one on a tie), with the sign of that component (plus for 0).
    void OffsetStartPoint();
    /// Points per ring x 3 + 1.
    [[nodiscard]] int GetTotalPoints() const { return m_pointsPerRing * 3 + 1; }

    /// While the refine flag is set and exactly four hits are given: the centre and the
    /// radius correction from their sphere; the flag is cleared. False when nothing changed.
    bool RefineFromFit(std::span<const hit_tp> hits);
    void SetRadiusCorrection(double correction);
    void SetStandOff(double standOff);
    void SetCentre(Vec3 centre) { m_centre = centre; }

    /// Polar angle from +Z, azimuth from +X towards +Y. The probe target lies the
    /// overtravel ("DCC Settings"/"OverTravel") inside the surface.
    [[nodiscard]] Vec3 GetProbePoint(double polarDegrees, double azimuthDegrees) const;
    [[nodiscard]] Vec3 GetApproachPoint(double polarDegrees, double azimuthDegrees) const;

    /// The whole path in order: the pole, the three rings with their travel moves (four
    /// quarter steps from one point to the next, on to 360 degrees after the last), and
    /// the retreat over the top in 10-degree steps. Empty while the parameters are invalid.
    [[nodiscard]] std::vector<SphereMove> BuildMoves() const;

    /// Sends the path through the motion service with the probing speed and point count.
    /// False, sending nothing, when the parameters are invalid or the machine cannot drive.
    bool Run(IMotionService& motion) const;

    [[nodiscard]] Vec3 GetCentre() const { return m_centre; }
    [[nodiscard]] double GetApproachRadius() const { return m_approachRadius; }
    [[nodiscard]] bool IsRefinePending() const { return m_refinePending; }

private:
    [[nodiscard]] static Vec3 Direction(double polarDegrees, double azimuthDegrees);

    bool m_refinePending = true;
    bool m_valid = false;
    double m_standOff = 0.25;
    double m_radius = 1.0;
    double m_radiusCorrection = 0.0;
    double m_approachRadius = 1.25;
    Vec3 m_start;
    Vec3 m_direction{0.0, 0.0, 1.0};
    Vec3 m_centre;
    int m_pointsPerRing = 3;
};
