// The simulated machine's analogue scanning probe: the scan codes of the controller, and a
// 2-D scan that follows the part's contour at the scan speed, streaming a point each pitch
// as a probe event, level after level up the +Z steps.
#include "devices/simulated_machine.h"

#include "devices/jostrel_events.h"

#include <algorithm>
#include <cmath>

namespace {

// Codes of the analogue probe: a base and the value added to it.
constexpr int kStartCircleFirst = 0;  // 0 to 3: the approach of a circle measurement
constexpr int kStartTwoDFirst = 10;   // 10 to 13: start a 2-D scan in the approach
constexpr int kStartThreeD = 40;
constexpr int kPitchBase = 200;
constexpr int kStepBase = 300;
constexpr int kCountBase = 400;
constexpr int kSpeedBase = 1000;
constexpr int kTipBase = 2000;
constexpr int kTipLast = 2099;

// How far off the surface the probe looks for it again after each pitch along the contour.
constexpr double kFollowStandOff = 0.05; // inches
// How far off the surface, along its normal at the last point, a scan leaves the ball, so
// that the move after it starts clear of the part as after a touch.
constexpr double kScanEndClearance = 0.1; // inches
// The planned move of a 3-D scan, in place of a 2-D scan's approach.
constexpr int kThreeDApproach = 100;

SSimVector ApproachDirection(int approach)
{
    switch (approach) {
    case 0: return {1.0, 0.0, 0.0};
    case 2: return {-1.0, 0.0, 0.0};
    case 3: return {0.0, -1.0, 0.0};
    default: return {0.0, 1.0, 0.0};
    }
}

// The surface normal's part in the plane of the scan (unit); the approach reversed when the
// normal stands upright.
SSimVector PlaneNormal(SSimVector normal, SSimVector approach)
{
    const SSimVector flat = Normalized({normal.x, normal.y, 0.0});
    return Length(flat) > 0.0 ? flat : -approach;
}

} // namespace

void CSimulatedMachine::SendScanCode(short code)
{
    if (m_settings.scanningProbe && m_method21)
        TakeMethod21AsDiameter(*m_method21);
    Log("SendScanCode", code, 0.0, 0.0);
    m_lastScanCode = code;
    if (!m_settings.scanningProbe)
        return; // no scanning probe on the machine: the codes go nowhere
    if (code >= kTipBase && code <= kTipLast)
        m_scan.tip = code - kTipBase;
    else if (code >= kSpeedBase && code < kTipBase)
        m_scan.speedMm = code - kSpeedBase;
    else if (code >= kCountBase && code < kCountBase + 100)
        m_scan.levels = std::max(1, code - kCountBase);
    else if (code >= kStepBase && code < kStepBase + 100)
        m_scan.stepMm = code - kStepBase;
    else if (code >= kPitchBase && code < kPitchBase + 3)
        m_scan.pitchIndex = code - kPitchBase;
    else if (code >= kStartTwoDFirst && code < kStartTwoDFirst + 4)
        StartTwoDScan(code - kStartTwoDFirst);
    else if (code >= kStartCircleFirst && code < kStartCircleFirst + 4)
        m_scan.approach = code - kStartCircleFirst; // the circle's own touches measure it
    else if (code == kStartThreeD)
        StartThreeDScan();
}

void CSimulatedMachine::TakeMethod21AsDiameter(double millimetres)
{
    std::deque<SMove>& queue = m_rackChange ? m_rackMoves : m_path;
    if (!queue.empty() && queue.back().kind == EMoveKind::Rotate && !queue.back().started &&
        queue.back().angle == millimetres)
        queue.pop_back();
    Log("ProbeDiameter", millimetres, 0.0, 0.0);
    m_scan.diameterMm = millimetres;
}

void CSimulatedMachine::StartThreeDScan()
{
    SMove move;
    move.kind = EMoveKind::Scan;
    move.target = m_position;
    move.scanApproach = kThreeDApproach;
    Queue(move);
}

std::vector<SSimulatedTestHit> CSimulatedMachine::PlanThreeDScan(SSimVector start, SSimVector end) const
{
    std::vector<SSimulatedTestHit> points;
    // The surface at the start: the nearest contact of a short probe along each axis.
    std::optional<SPartContact> first;
    for (const SSimVector axis : {SSimVector{1, 0, 0}, SSimVector{-1, 0, 0}, SSimVector{0, 1, 0},
                                  SSimVector{0, -1, 0}, SSimVector{0, 0, 1}, SSimVector{0, 0, -1}}) {
        const std::optional<SPartContact> c = FindContact(start - kFollowStandOff * axis, axis, 2.0 * kFollowStandOff);
        if (c && (!first || Length(c->centre - start) < Length(first->centre - start)))
            first = c;
    }
    if (!first)
        return points;
    const double pitch = kScanPitch * static_cast<double>(1 << std::clamp(m_scan.pitchIndex, 0, 2));
    SSimVector centre = first->centre;
    SSimVector n = Normalized(PartDirectionToWorld(first->normal));
    points.push_back({centre, -n});
    const SSimVector chord = end - centre;
    for (int i = 1; i < kMaxLevelPoints; ++i) {
        const SSimVector toEnd = end - centre;
        if (Dot(toEnd, chord) <= 0.0)
            break; // past the end
        // Across the surface towards the end, a pitch or what is left of the way.
        const SSimVector across = toEnd - Dot(toEnd, n) * n;
        const double left = Length(across);
        if (left < 0.5 * pitch)
            break; // the end is reached, to half a pitch
        const double step = std::min(pitch, left);
        const SSimVector probeFrom = centre + step * Normalized(across) + kFollowStandOff * n;
        const std::optional<SPartContact> next = FindContact(probeFrom, -n, 2.0 * kFollowStandOff + pitch);
        if (!next)
            break; // the surface ends
        centre = next->centre;
        n = Normalized(PartDirectionToWorld(next->normal));
        points.push_back({centre, -n});
    }
    return points;
}

void CSimulatedMachine::StartTwoDScan(int approach)
{
    m_scan.approach = approach;
    SMove move;
    move.kind = EMoveKind::Scan;
    move.target = m_position;
    move.scanApproach = approach;
    Queue(move);
}

std::vector<SSimulatedTestHit> CSimulatedMachine::PlanTwoDScan(SSimVector from, int approach) const
{
    std::vector<SSimulatedTestHit> points;
    const SSimVector a = ApproachDirection(approach);
    const double pitch = kScanPitch * static_cast<double>(1 << std::clamp(m_scan.pitchIndex, 0, 2));
    const double step = m_scan.stepMm / 25.4;
    for (int level = 0; level < std::max(1, m_scan.levels); ++level) {
        const SSimVector start = from + SSimVector{0.0, 0.0, level * step};
        if (start.z > m_settings.volumeMax.z)
            break;
        const std::optional<SPartContact> first = FindContact(start, a, kScanReach);
        if (!first)
            continue; // nothing at this height
        SSimVector centre = first->centre;
        SSimVector n = PlaneNormal(PartDirectionToWorld(first->normal), a);
        const SSimVector levelStart = centre;
        points.push_back({centre, -n});
        double travelled = 0.0;
        for (int i = 1; i < kMaxLevelPoints; ++i) {
            // One pitch along the contour (counter-clockwise about the material seen from
            // above), then back onto the surface across it.
            const SSimVector tangent{-n.y, n.x, 0.0};
            const SSimVector probeFrom = centre + pitch * tangent + kFollowStandOff * n;
            const std::optional<SPartContact> next = FindContact(probeFrom, -n, 2.0 * kFollowStandOff + pitch);
            if (!next)
                break; // the face ends
            travelled += Length(next->centre - centre);
            centre = next->centre;
            n = PlaneNormal(PartDirectionToWorld(next->normal), a);
            if (travelled > 4.0 * pitch && Length(centre - levelStart) < pitch)
                break; // round the contour once
            points.push_back({centre, -n});
        }
    }
    return points;
}

void CSimulatedMachine::AdvanceScan(SMove& move, double& budget)
{
    if (!move.scan) {
        // Planned from where the probe stands when the scan begins, a point a pitch.
        auto vertices = std::make_shared<std::vector<SScanVertex>>();
        const SSimVector from = m_position;
        if (move.scanApproach == kThreeDApproach) {
            // Onto the surface at the start from off it, then along it.
            const std::vector<SSimulatedTestHit> points = PlanThreeDScan(m_scan.threeDStart, m_scan.threeDEnd);
            if (!points.empty()) {
                const SSimVector approach = points[0].centre - kFollowStandOff * points[0].direction;
                // The way to the start is a straight move: the part in it trips the probe there.
                const double length = Length(approach - from);
                const std::optional<SPartContact> blocked =
                    length > 0.0 ? FindContact(from, (approach - from) * (1.0 / length), length) : std::nullopt;
                if (blocked) {
                    vertices->push_back({blocked->centre, points[0].direction, false});
                    move.stop = EStop::Trip;
                } else {
                    vertices->push_back({approach, points[0].direction, false});
                    for (const SSimulatedTestHit& p : points)
                        vertices->push_back({p.centre, p.direction, true});
                }
            }
        }
        double lastZ = from.z;
        for (const SSimulatedTestHit& p : move.scanApproach == kThreeDApproach ? std::vector<SSimulatedTestHit>()
                                                                                : PlanTwoDScan(from, move.scanApproach)) {
            if (std::abs(p.centre.z - lastZ) > 1e-9)
                vertices->push_back({{from.x, from.y, p.centre.z}, p.direction, false}); // the next level's start
            lastZ = p.centre.z;
            vertices->push_back({p.centre, p.direction, true});
        }
        if (!vertices->empty() && vertices->back().point) {
            const SScanVertex& last = vertices->back();
            vertices->push_back({last.position - kScanEndClearance * last.direction, last.direction, false});
        }
        move.scan = vertices;
        move.scanNext = 0;
    }
    const double speed = m_scan.speedMm > 0.0 ? m_scan.speedMm / 25.4 : m_probeSpeed;
    std::vector<SScanVertex>& vertices = *move.scan;
    while (budget > 0.0 && move.scanNext < vertices.size()) {
        const SScanVertex& v = vertices[move.scanNext];
        const double distance = Length(v.position - m_position);
        const double reach = speed * budget;
        if (distance > reach) {
            m_position = m_position + (v.position - m_position) * (reach / distance);
            budget = 0.0;
            return;
        }
        m_position = v.position;
        budget = std::max(0.0, budget - distance / speed);
        ++move.scanNext;
        if (v.point)
            EmitHit(v.position, JostrelHitCode::kTrigger, 0.0, v.direction, true);
    }
    if (move.scanNext >= vertices.size() && move.stop == EStop::Trip) {
        EmitPosition();
        const double tag = move.tag;
        ClearMotion();
        EmitError(JostrelErrorCode::kUnexpectedTrip, tag);
        return;
    }
    if (move.scanNext >= vertices.size()) {
        EmitPosition();
        // The scan is over: after its last point the host is told so.
        EmitHit(m_position, JostrelHitCode::kFinishFeature, 0.0, {}, false);
        PopCurrentMove();
    }
}
