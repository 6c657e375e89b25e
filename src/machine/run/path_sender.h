// Sending the motion paths of a part program to the controller: each record becomes a
// move with a tag naming its feature, record and tip; stylus changes, the last point of a
// stylus-change path and a manual indexing head's changes carry path codes. The look-ahead
// queues the paths of the following features until one that cannot be sent ahead.
#pragma once
#include "machine/motion_service.h"
#include "platform/ob_list.h"

#include <functional>
#include <unordered_set>

class CPmacArray;
class IRunHost;
class IStatusLine;
struct RunContext;
struct RunState;
class ent_tp;

class PathSender {
public:
    /// A tag keeps four decimals for the record: longer paths are refused.
    static constexpr int kMaxPathRecords = 9999;

    PathSender(IRunHost& host, IMotionService& motion, IStatusLine& status, RunState& state, RunContext& context)
        : m_host(host), m_motion(motion), m_status(status), m_state(state), m_context(context)
    {
    }

    /// Sends the path from `firstElement` (1-based; 0 means 1). 1 when something was sent
    /// (or a tip change was handled), else 0; nothing is sent in the manual phase, when the
    /// machine is not ready (the run is paused with a message) or for a path longer than
    /// kMaxPathRecords.
    int SendFeaturePath(const CPmacArray* path, double featureNumber, int firstElement, bool tipChange, int tip,
                        bool markLast, bool skipLeadingInterim);
    /// Queues paths from the entry (null: the head of the run list) until a feature that
    /// cannot be sent ahead; returns the new look-ahead horizon.
    ent_tp* SendNextFeaturePath(ent_tp* entry, int firstElement, bool sendThis);
    /// True when the machine may move: homed and motors on (the operator is asked), or a
    /// manual machine.
    bool CheckDccReady();
    /// Backs the probe out along the path it has just run to its first stand-off point.
    void RetraceToStandOff(const CPmacArray* path);

    /// A motorised head is configured ("Probe Head Model" 8, 9, 10, 11 or 15 with option bit 5).
    [[nodiscard]] static bool IsMotorisedHead();
    /// A manual indexing head ("Probe Head Model" 17, 18 or 19).
    [[nodiscard]] static bool IsManualIndexingHead();
    /// A stylus rack is in use (option bit 6 or 18).
    [[nodiscard]] static bool IsRackPresent();
    /// The path holds a probing move (a point of type measured).
    [[nodiscard]] static bool HasProbingMove(const CPmacArray& path);

    /// The last readiness check refused motion (reset by the next successful check).
    [[nodiscard]] bool WasRefused() const { return m_refused; }
    /// The last path refused for its length; 0 none.
    [[nodiscard]] int RefusedLength() const { return m_refusedLength; }
    /// The entry's path was queued by the look-ahead in this pass.
    [[nodiscard]] bool WasSent(const ent_tp* entry) const { return m_sent.count(entry) != 0; }
    /// A new pass, or the controller's queue emptied: nothing queued yet, and no tip known
    /// from a point sent before.
    void ClearSent()
    {
        m_sent.clear();
        m_lastSentTip = -1;
    }
    /// Entries whose motion their area drives itself when the run reaches them: the
    /// look-ahead stops before such an entry and never sends its path.
    void SetDrivenElsewhere(std::function<bool(const ent_tp&)> test) { m_drivenElsewhere = std::move(test); }
    /// Measurements of the current feature taken again for averaging; the look-ahead
    /// then re-sends an averaged feature without its leading interim points.
    void SetRerunCount(int count) { m_rerunCount = count; }

private:
    void SendMove(double x, double y, double z, double tag, int code);
    void ApplyRotary(double angle);
    void ApplyAttributes(const CObject* record);
    [[nodiscard]] CObList* RunList() const;

    IRunHost& m_host;
    IMotionService& m_motion;
    IStatusLine& m_status;
    RunState& m_state;
    RunContext& m_context;
    bool m_refused = false;
    int m_refusedLength = 0;
    int m_rerunCount = 0;
    std::unordered_set<const ent_tp*> m_sent;
    int m_lastSentTip = -1; ///< the tip of the last point queued in this pass; -1 none
    std::function<bool(const ent_tp&)> m_drivenElsewhere;
};
