#include "scanning/scan_replay.h"

#include "devices/motion_tag.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/services/status_line.h"
#include "model/global_data.h"
#include "platform/string_table.h"
#include "scanning/scan_context.h"

#include <algorithm>

namespace {

constexpr unsigned kPerformScan = 529;

} // namespace

std::vector<ScanReplayMove> BuildScanReplayMoves(const CPmacArray& path)
{
    std::vector<ScanReplayMove> moves;
    bool touches = false;
    const CPmacPt* previous = nullptr;
    for (int i = 0; i < path.GetSize(); ++i) {
        const auto* point = dynamic_cast<const CPmacPt*>(path.GetAt(i));
        if (!point) {
            previous = nullptr;
            continue;
        }
        ScanReplayMove move;
        move.record = i + 1;
        move.tip = point->GetProbeNumber();
        double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
        switch (point->GetType()) {
        case CPmacPt::typeInterim:
        case CPmacPt::typeStandOff:
            point->GetMachinePosition(nullptr, x, y, z, angle);
            break;
        case CPmacPt::typeMeasured:
            point->GetMachinePosition(previous ? previous : point, x, y, z, angle);
            move.probe = true;
            touches = true;
            break;
        default:
            previous = point;
            continue;
        }
        move.point = {x, y, z};
        moves.push_back(move);
        previous = point;
    }
    if (!touches)
        moves.clear();
    return moves;
}

StepReplay ScanReplay::Start(const ent_tp& entry)
{
    m_running = false;
    m_moves = entry.m_motionPath ? BuildScanReplayMoves(*entry.m_motionPath) : std::vector<ScanReplayMove>{};
    if (m_moves.empty())
        return StepReplay::kNotBuilt;
    // The operator's answer to the homing and motors prompts decides: no move without it.
    if (!m_motion.CheckReady()) {
        m_moves.clear();
        return StepReplay::kFailed;
    }
    // The scan's recorded path begins at its first stand-off: the probe travels there at
    // the higher of the two heights, clear of the part between the features.
    const Vec3 here = Vec3::FromArray(g_machinePosition);
    const Vec3 first = m_moves.front().point;
    const double height = std::max(here.z, first.z);
    std::vector<ScanReplayMove> approach;
    if (here.z < height)
        approach.push_back({{here.x, here.y, height}, false, 0, m_moves.front().tip});
    if (first.z < height)
        approach.push_back({{first.x, first.y, height}, false, 0, m_moves.front().tip});
    m_moves.insert(m_moves.begin(), approach.begin(), approach.end());
    m_touches = 0;
    for (const ScanReplayMove& move : m_moves)
        m_touches += move.probe ? 1 : 0;
    m_featureNumber = entry.m_featureNumber;
    m_next = 0;
    m_running = true;
    m_session.Begin(kScanning);
    m_session.SetRequiredHits(m_touches);
    m_session.SetHitsToGo(m_touches);
    m_status.SetStatusText(LoadString(kPerformScan));
    m_motion.BeginProgramMotion();
    m_motion.SetProbeSpeed(g_globalData.Motion().ProbingSpeed());
    m_motion.SetPointCount(m_touches);
    SendUpToNextTouch();
    return StepReplay::kWaiting;
}

void ScanReplay::OnTouch()
{
    if (!m_running)
        return;
    const int taken = m_session.HitCount();
    m_session.SetHitsToGo(m_touches - taken);
    SendUpToNextTouch();
    if (taken < m_touches)
        return;
    m_running = false;
    m_session.SetCommand(0);
    m_session.SetHitsToGo(-1);
    m_status.SetStatusText(std::string());
    m_session.StoreScanFeature(cmd::kLineScanning, false, 0.0);
}

bool ScanReplay::ResumeAfterError(bool pointMissed)
{
    if (!m_running)
        return false;
    m_motion.BeginProgramMotion();
    // The probing move under way is the last one sent.
    std::size_t probe = m_next;
    while (probe > 0 && !m_moves[probe - 1].probe)
        --probe;
    if (probe > 0) {
        --probe;
        if (pointMissed) {
            // Back out along the way it came, then on with the moves after it.
            if (probe > 0) {
                double back[3];
                m_moves[probe - 1].point.ToArray(back);
                m_motion.MoveBlendedTagged(back, TagOf(m_moves[probe - 1]));
            }
            m_moves.erase(m_moves.begin() + static_cast<std::ptrdiff_t>(probe));
            m_next = probe;
            --m_touches;
            m_session.SetRequiredHits(m_touches);
        } else {
            // Again from the move after the touch before it.
            std::size_t from = probe;
            while (from > 0 && !m_moves[from - 1].probe)
                --from;
            m_next = from;
        }
    }
    const int taken = m_session.HitCount();
    m_session.SetHitsToGo(m_touches - taken);
    m_motion.SetProbeSpeed(g_globalData.Motion().ProbingSpeed());
    m_motion.SetPointCount(m_touches - taken);
    if (taken >= m_touches) {
        OnTouch(); // the passed-over touch was the last one
        return true;
    }
    SendUpToNextTouch();
    return true;
}

void ScanReplay::SendUpToNextTouch()
{
    while (m_next < m_moves.size()) {
        const ScanReplayMove& move = m_moves[m_next++];
        double point[3];
        move.point.ToArray(point);
        if (move.probe) {
            m_motion.ProbeAt(point, TagOf(move));
            return;
        }
        m_motion.MoveBlendedTagged(point, TagOf(move));
    }
}

double ScanReplay::TagOf(const ScanReplayMove& move) const
{
    // The tag names the feature and the tip (the run takes the tip of a touch from it); a
    // record beyond the tag's four decimals is named by none.
    const int record = move.record <= 9999 ? move.record : 0;
    return EncodeTag(m_featureNumber, record, move.tip);
}
