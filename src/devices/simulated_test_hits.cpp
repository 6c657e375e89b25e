// The Test key of the simulated machine: hits on the face of the part nearest the probe,
// each found by probing the part along the face's normal, as a touch by hand would.
#include "devices/simulated_machine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

constexpr double kApproach = 0.25; // inches of free travel before the surface
constexpr double kOvertravel = 0.25;

SSimVector TurnAboutZ(SSimVector p, double cx, double cy, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double x = p.x - cx, y = p.y - cy;
    return {cx + c * x - s * y, cy + s * x + c * y, p.z};
}

// Two unit vectors that make a right-handed frame with the unit `n`; `hint` (projected)
// is the first when it is not along `n`.
void Basis(SSimVector n, SSimVector hint, SSimVector& u, SSimVector& v)
{
    u = Normalized(hint - Dot(hint, n) * n);
    if (u == SSimVector{})
        u = Normalized(std::abs(n.x) < 0.9 ? Cross(n, {1, 0, 0}) : Cross(n, {0, 1, 0}));
    v = Cross(n, u);
}

// How far `rel` (from the face's centre) is from the face itself: a rectangle or disc
// counts only where it is, so a probe high above a block is not "at" a side face whose
// plane it happens to stand in.
double DistanceToFace(const SPartPrimitive& p, SSimVector rel, SSimVector axis, SSimVector udir)
{
    const double across = Dot(rel, axis);
    const SSimVector inPlane = rel - across * axis;
    double outside = 0.0;
    if (p.sizeU > 0.0) {
        SSimVector u, v;
        Basis(axis, udir, u, v);
        const double du = std::max(0.0, std::abs(Dot(inPlane, u)) - 0.5 * p.sizeU);
        const double dv = std::max(0.0, std::abs(Dot(inPlane, v)) - 0.5 * p.sizeV);
        outside = std::hypot(du, dv);
    } else if (p.radius > 0.0) {
        outside = std::max(0.0, Length(inPlane) - p.radius);
    }
    return std::hypot(across, outside);
}

struct SProbe {
    SSimVector start;
    SSimVector direction;
    double length;
};

} // namespace

SSimVector CSimulatedMachine::PartToWorld(SSimVector p) const
{
    const double cx = m_settings.tableCentreX, cy = m_settings.tableCentreY;
    return TurnAboutZ(TurnAboutZ(p, cx, cy, m_settings.partRotation) + m_settings.partOffset, cx, cy, m_angle);
}

SSimVector CSimulatedMachine::PartDirectionToWorld(SSimVector d) const
{
    return TurnAboutZ(d, 0.0, 0.0, m_settings.partRotation + m_angle);
}

std::vector<SSimulatedTestHit> CSimulatedMachine::TakeTestHits(EPartPrimitive kind, int count, int levels,
                                                               bool alongLine)
{
    std::vector<SSimulatedTestHit> hits;
    if (!m_part || count <= 0)
        return hits;
    levels = std::clamp(levels, 1, count);
    const double r = TipRadius();
    // The probes below are planned for the ball's centre; the contacts come back as the
    // reference point, as the controller reports it.
    const SSimVector offset = ProbeOffset();
    const SSimVector ball = m_position + offset;

    // The face of that kind nearest the probe.
    int chosen = -1;
    double nearest = std::numeric_limits<double>::infinity();
    const std::vector<SPartPrimitive>& primitives = m_part->Primitives();
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const SPartPrimitive& p = primitives[i];
        if (p.kind != kind)
            continue;
        const SSimVector at = PartToWorld(p.at);
        const SSimVector axis = PartDirectionToWorld(p.direction);
        const SSimVector rel = ball - at;
        double distance = 0.0;
        switch (p.kind) {
        case EPartPrimitive::Plane:
            distance = DistanceToFace(p, rel, axis, PartDirectionToWorld(p.udir));
            if (p.sizeU == 0.0 && p.radius == 0.0) {
                if (alongLine)
                    continue; // an unbounded plane has no edge to measure
                distance += 1000.0; // an unbounded plane (the table) only when nothing else
            }
            break;
        case EPartPrimitive::Sphere: distance = std::abs(Length(rel) - p.radius); break;
        case EPartPrimitive::Cylinder: distance = std::abs(Length(rel - Dot(rel, axis) * axis) - p.radius); break;
        case EPartPrimitive::Cone: distance = Length(rel); break;
        }
        if (distance < nearest) {
            nearest = distance;
            chosen = static_cast<int>(i);
        }
    }
    if (chosen < 0)
        return hits;
    const SPartPrimitive& p = primitives[static_cast<std::size_t>(chosen)];
    const SSimVector at = PartToWorld(p.at);
    const SSimVector axis = PartDirectionToWorld(p.direction);

    // Candidate probings, more than needed: a hole or another face may take some.
    std::vector<SProbe> probes;
    const int tries = 4 * count;
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0)); // spreads points evenly
    switch (p.kind) {
    case EPartPrimitive::Plane: {
        SSimVector u, v;
        Basis(axis, PartDirectionToWorld(p.udir), u, v);
        if (alongLine) {
            // Along the face's most nearly horizontal direction, across it where the probe is.
            const bool alongU = std::abs(u.z) <= std::abs(v.z);
            const SSimVector along = alongU ? u : v, across = alongU ? v : u;
            const double halfAlong = 0.5 * (p.sizeU > 0.0 ? (alongU ? p.sizeU : p.sizeV) : 1.6 * p.radius);
            const double halfAcross = 0.5 * (p.sizeU > 0.0 ? (alongU ? p.sizeV : p.sizeU) : 0.6 * p.radius);
            const double offset = std::clamp(Dot(m_position - at, across), -0.8 * halfAcross, 0.8 * halfAcross);
            for (int k = 0; k < tries; ++k) {
                // Evenly from one end to the other, then the gaps between them.
                const int round = k / count, slot = k % count;
                const double t = count == 1 ? 0.5 : (slot + 0.5 * (round % 2)) / (count - 1.0 + 0.5 * (round % 2));
                const SSimVector s = at + offset * across + (0.8 * halfAlong * (2.0 * t - 1.0)) * along;
                probes.push_back({s + (r + kApproach) * axis, -axis, kApproach + kOvertravel});
            }
            break;
        }
        double spread = 1.0;
        SSimVector centre = at;
        if (p.sizeU > 0.0)
            spread = 0.45 * std::min(p.sizeU, p.sizeV);
        else if (p.radius > 0.0)
            spread = 0.8 * p.radius;
        else
            centre = ball - Dot(ball - at, axis) * axis; // under the probe
        for (int k = 0; k < tries; ++k) {
            // A sunflower pattern: the first points on the rim, later ones further in.
            const double rho = spread * std::sqrt(1.0 - static_cast<double>(k) / tries);
            const double angle = golden * k;
            const SSimVector s = centre + rho * (std::cos(angle) * u + std::sin(angle) * v);
            probes.push_back({s + (r + kApproach) * axis, -axis, kApproach + kOvertravel});
        }
        break;
    }
    case EPartPrimitive::Sphere: {
        const double sign = p.inside ? -1.0 : 1.0;
        for (int k = 0; k < tries; ++k) {
            // Points on the upper half, the first at the top.
            const double z = 1.0 - 0.8 * static_cast<double>(k) / std::max(1, count - 1);
            const double ring = std::sqrt(std::max(0.0, 1.0 - z * z));
            const double angle = golden * k;
            const SSimVector n{ring * std::cos(angle), ring * std::sin(angle), std::max(z, -0.2)};
            const SSimVector dir = Normalized(n);
            const double from = p.radius + sign * (r + kApproach);
            probes.push_back({at + std::max(0.0, from) * dir, -sign * dir, kApproach + kOvertravel});
        }
        break;
    }
    case EPartPrimitive::Cylinder:
    case EPartPrimitive::Cone: {
        SSimVector u, v;
        Basis(axis, {1, 0, 0}, u, v);
        double lo = 0.0, hi = 0.0;
        if (p.kind == EPartPrimitive::Cylinder) {
            if (p.length > 0.0) {
                lo = 0.2 * p.length;
                hi = 0.8 * p.length;
            } else {
                lo = hi = Dot(ball - at, axis);
            }
        } else {
            const double to = p.rangeTo > 0.0 ? p.rangeTo : p.rangeFrom + 1.0;
            lo = p.rangeFrom + 0.3 * (to - p.rangeFrom);
            hi = p.rangeFrom + 0.7 * (to - p.rangeFrom);
        }
        const int perLevel = (count + levels - 1) / levels;
        for (int k = 0; k < tries; ++k) {
            const int level = (k / perLevel) % levels;
            const double h = levels == 1 ? 0.5 * (lo + hi) : lo + (hi - lo) * level / (levels - 1);
            const double radius = p.kind == EPartPrimitive::Cylinder ? p.radius : h * std::tan(p.halfAngle);
            const double angle = 2.0 * std::numbers::pi * (k % perLevel) / perLevel + 0.3 * (k / (perLevel * levels));
            const SSimVector e = std::cos(angle) * u + std::sin(angle) * v;
            const SSimVector onAxis = at + h * axis;
            if (p.inside) {
                const double from = std::max(0.0, radius - r - kApproach);
                probes.push_back({onAxis + from * e, e, (radius - r - from) + kOvertravel});
            } else {
                probes.push_back({onAxis + (radius + r + kApproach) * e, -e, kApproach + kOvertravel});
            }
        }
        break;
    }
    }

    for (const SProbe& probe : probes) {
        if (static_cast<int>(hits.size()) == count)
            break;
        const std::optional<SPartContact> contact = FindContact(probe.start - offset, probe.direction, probe.length);
        if (!contact || contact->primitive != chosen)
            continue;
        SSimVector centre = contact->centre;
        if (m_settings.noise > 0.0) {
            const double nx = Gaussian(), ny = Gaussian(), nz = Gaussian();
            centre = centre + SSimVector{nx, ny, nz} * m_settings.noise;
        }
        hits.push_back({ToController(centre), probe.direction});
    }
    return hits;
}

std::optional<SSimulatedTestHit> CSimulatedMachine::TakeTestPoint(std::optional<SSimVector> direction, double reach)
{
    if (!m_part || reach <= 0.0)
        return std::nullopt;
    const SSimVector ball = m_position + ProbeOffset();
    struct SWay {
        SSimVector direction;
        int face; ///< the plane whose normal it follows; -1 for a given direction
    };
    std::vector<SWay> ways;
    if (direction) {
        ways.push_back({Normalized(*direction), -1});
    } else {
        const std::vector<SPartPrimitive>& primitives = m_part->Primitives();
        for (std::size_t i = 0; i < primitives.size(); ++i) {
            const SPartPrimitive& p = primitives[i];
            if (p.kind != EPartPrimitive::Plane)
                continue;
            const SSimVector axis = PartDirectionToWorld(p.direction);
            if (Dot(ball - PartToWorld(p.at), axis) > 0.0) // on the face's open side
                ways.push_back({-axis, static_cast<int>(i)});
        }
    }
    std::optional<SPartContact> best;
    SSimVector bestDirection;
    for (const SWay& way : ways) {
        const std::optional<SPartContact> contact = FindContact(m_position, way.direction, reach);
        if (!contact || (way.face >= 0 && contact->primitive != way.face))
            continue;
        if (!best || contact->distance < best->distance) {
            best = contact;
            bestDirection = way.direction;
        }
    }
    if (!best)
        return std::nullopt;
    SSimVector centre = best->centre;
    if (m_settings.noise > 0.0) {
        const double nx = Gaussian(), ny = Gaussian(), nz = Gaussian();
        centre = centre + SSimVector{nx, ny, nz} * m_settings.noise;
    }
    return SSimulatedTestHit{ToController(centre), bestDirection};
}
