#include "scanning/scan_engine.h"

#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/services/status_line.h"
#include "platform/text.h"
#include "scanning/scan_context.h"
#include "model/stylus_db.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"

namespace {

constexpr unsigned kCapturePrompt = 713;
constexpr unsigned kPausedPrompt = 801;
constexpr unsigned kScanDataCloud = 111;
// Each single move of a scan carries this tag: the run decodes no tags of a scan.
constexpr double kMoveTag = 0.001;

int AxisOf(LinearDirection d)
{
    return d == LinearDirection::kPlusY || d == LinearDirection::kMinusY ? 1 : 0;
}

int SignOf(LinearDirection d)
{
    return d == LinearDirection::kPlusX || d == LinearDirection::kPlusY ? +1 : -1;
}

} // namespace

void ScanEngine::SetPath(std::vector<Vec3> path, const ScanRunSettings& settings)
{
    m_path = std::move(path);
    m_settings = settings;
    m_index = 0;
}

bool ScanEngine::Prepare()
{
    if (m_path.empty())
        return false;
    m_session.Begin(kWaitForIp);
    m_session.SetRequiredHits(0);
    m_index = 0;
    m_paused = false;
    m_running = true;
    m_session.SetHitsToGo(-1);
    return true;
}

bool ScanEngine::OnIpButton()
{
    if (!m_running || m_session.Command() != kWaitForIp)
        return false;
    return Step();
}

void ScanEngine::OnTouch()
{
    if (m_running && !m_paused)
        Step();
}

bool ScanEngine::Step()
{
    m_host.ShowPrompt(kCapturePrompt);
    if (!m_motion.CheckReady()) {
        // The operator did not let the machine move: nothing goes out, the scan waits
        // paused for Continue or Restart.
        m_paused = true;
        m_pauseTime = m_scan.Now();
        m_host.ShowPrompt(kPausedPrompt);
        return false;
    }
    if (m_motion.GetMotionMode() != 1)
        m_motion.SetMotionMode(1);
    if (m_index == 0) {
        m_session.Begin(kScanning);
        m_startTime = m_scan.Now();
        // The controller expects the scan's probe points, or a path queued ahead of it
        // would keep its probing moves waiting.
        m_motion.SetPointCount(static_cast<int>(m_path.size()));
    }
    m_session.SetCommand(kScanning);
    m_session.SetHitsToGo(m_session.RequiredHits());
    m_status.SetStatusTextId(kScanDataCloud);
    if (m_index >= static_cast<int>(m_path.size())) {
        Finish();
        return true;
    }
    if (m_settings.constantClearance) {
        SendWholePath();
        ++m_index;
        return true;
    }
    if (m_index > 1 && m_index % 2 == 0)
        UpdateEstimate();

    Vec3 p = m_path[static_cast<std::size_t>(m_index)];
    Vec3 q = p + m_settings.offset;
    const std::vector<Vec3> hits = HitPoints();
    if (m_settings.linear == LinearDirection::kNone) {
        p.z = m_depth.Predict(m_index, p.z, hits, m_settings.grid, m_settings.tipRadius);
        q.z = p.z + m_settings.offset.z;
        p.z -= m_settings.overTravel;
    } else {
        const int axis = AxisOf(m_settings.linear);
        const int sign = SignOf(m_settings.linear);
        const auto a = static_cast<std::size_t>(axis);
        p[a] = m_reach.Predict(m_index, p[a], hits, axis, sign, m_settings.grid, -sign * m_settings.tipRadius);
        q[a] = p[a] + m_settings.offset[a];
        p[a] += sign * m_settings.overTravel;
    }
    // Every stand-off enters the recorded motion path, so that each touch of the path is
    // approached along the line the scan probed it on.
    m_host.RecordStandOff(q);
    if (m_settings.applyTipOffset) {
        double pa[3], qa[3];
        p.ToArray(pa);
        q.ToArray(qa);
        const int tip = g_stylusDb.GetCurrentTipNumber();
        g_stylusDb.ApplyTipOffset(pa, pa, tip, false, true);
        g_stylusDb.ApplyTipOffset(qa, qa, tip, false, true);
        p = Vec3::FromArray(pa);
        q = Vec3::FromArray(qa);
    }
    Drive(p, q);
    ++m_index;
    return true;
}

void ScanEngine::Drive(Vec3 target, Vec3 standOff)
{
    double t[3], s[3];
    target.ToArray(t);
    standOff.ToArray(s);
    m_lastStandOff = standOff;
    m_motion.SetProbeSpeed(m_settings.probeSpeed);
    m_motion.MoveBlendedTagged(s, kMoveTag);
    m_motion.ProbeAt(t, kMoveTag);
    m_motion.MoveBlendedTagged(s, kMoveTag);
}

void ScanEngine::SendWholePath()
{
    if (m_index == 0)
        SendPathFrom(0);
}

void ScanEngine::SendPathFrom(std::size_t first)
{
    for (std::size_t i = first; i < m_path.size(); ++i) {
        const Vec3& point = m_path[i];
        Vec3 q = point + m_settings.offset;
        // One clearance height for the whole scan: the scan level in machine coordinates.
        q.z = m_settings.clearanceZ + m_settings.offset.z;
        Vec3 p = point;
        p.z -= m_settings.overTravel;
        m_host.RecordStandOff(q);
        Drive(p, q);
    }
}

void ScanEngine::UpdateEstimate()
{
    const double perPoint = (m_scan.Now() - m_startTime) / m_index;
    m_pauseTime = m_startTime + perPoint * static_cast<double>(m_path.size());
    m_host.ShowEstimate(m_pauseTime);
}

std::vector<Vec3> ScanEngine::HitPoints() const
{
    std::vector<Vec3> points;
    const auto hits = m_session.Hits();
    // Only the last two hits steer the prediction.
    const std::size_t first = hits.size() > 2 ? hits.size() - 2 : 0;
    for (std::size_t i = first; i < hits.size(); ++i)
        points.push_back(Vec3::FromArray(hits[i].m_position));
    return points;
}

void ShowScanEnded(IStatusLine& status, const ent_tp* scan)
{
    if (scan)
        status.SetStatusText(Format("Scan complete: %d points taken.", static_cast<int>(scan->m_hitCount)));
}

void ScanEngine::Finish()
{
    EndScan(true);
}

void ScanEngine::EndScan(bool endMotion)
{
    m_running = false;
    const bool grid = m_settings.linear == LinearDirection::kNone;
    const ent_tp* scan =
        m_session.StoreScanFeature(cmd::kLineScanning, grid && m_settings.clip, grid ? m_settings.clipZ : 0.0);
    m_session.SetCommand(0);
    m_session.SetHitsToGo(-1);
    ShowScanEnded(m_status, scan);
    if (endMotion)
        m_motion.EndProgramMotion();
    m_host.ScanEnded();
}

void ScanEngine::Pause()
{
    if (!m_running)
        return;
    m_paused = true;
    m_pauseTime = m_scan.Now();
    m_host.ShowPrompt(kPausedPrompt);
}

void ScanEngine::Continue()
{
    if (!m_running || !m_paused)
        return;
    m_paused = false;
    m_startTime += m_scan.Now() - m_pauseTime;
    Step();
}

void ScanEngine::Restart()
{
    m_index = 0;
    m_paused = false;
    Prepare();
}

bool ScanEngine::ResumeAfterError(bool pointMissed)
{
    if (!m_running || m_session.Command() != kScanning)
        return false;
    if (m_settings.constantClearance) {
        // The whole path went out at once: the point under way is the one after the
        // touches taken. A passed-over point counts as touched, so the last touch still
        // ends the scan.
        std::size_t next = m_session.Hits().size();
        if (pointMissed) {
            ++next;
            ++m_index;
        }
        if (next < m_path.size()) {
            m_motion.SetMotionMode(1);
            m_motion.SetPointCount(static_cast<int>(m_path.size() - next));
            SendPathFrom(next);
        } else if (!m_paused) {
            Finish();
        }
        return true;
    }
    // Each step sends one point and counts it: the point under way is the one before.
    if (!pointMissed && m_index > 0)
        --m_index;
    if (pointMissed) {
        // The probe stopped beyond the point: back to its stand-off before going on.
        double s[3];
        m_lastStandOff.ToArray(s);
        m_motion.SetMotionMode(1);
        m_motion.MoveBlendedTagged(s, kMoveTag);
    }
    if (!m_paused) {
        m_motion.SetPointCount(static_cast<int>(m_path.size()) - m_index);
        Step();
    }
    return true;
}

bool ScanEngine::Complete()
{
    if (!m_running || !m_paused)
        return false;
    EndScan(false);
    return true;
}
