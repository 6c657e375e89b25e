/*
 * Turns stored motion paths into controller commands and decides how far ahead of the running
 * program they may be sent. SendNextFeaturePath walks the run list and hands the path of each
 * entry to SendFeaturePath, which sends it record by record through SendMove, ApplyRotary and
 * ApplyAttributes. The entry it returns marks where the sending stopped and can be passed in again
 * to go on from there. RetraceToStandOff drives a path backwards. The last rotary angle and the
 * last tip sent are remembered between calls, so paths must be sent in the order they are to be
 * driven.
 */
#include "machine/run/path_sender.h"

#include "model/feature_subtypes.h"
#include "model/services/run_context.h"
#include "model/services/status_line.h"

#include "machine/run/run_state.h"

#include "devices/motion_tag.h"
#include "machine/controller/dcc_ready.h"
#include "machine/controller/jostrel.h"
#include "machine/run/run_host.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace {

// The smallest rotary change worth a turn of the table, degrees.
constexpr double kRotaryStep = 0.0045;

} // namespace

// Needs both the indexing-head option and one of the listed models; a missing profile entry reads
// as 0 and gives false.
bool PathSender::IsMotorisedHead()
{
    if (!g_optionFlags.IsBitSet(optionbit::kIndexingHead))
        return false;
    const int model = GetProfileInt("PROBE SYSTEM", "Probe Head Model", 0);
    return model == 8 || model == 9 || model == 10 || model == 11 || model == 15;
}

bool PathSender::IsManualIndexingHead()
{
    const int model = GetProfileInt("PROBE SYSTEM", "Probe Head Model", 0);
    return model >= 17 && model <= 19;
}

bool PathSender::IsRackPresent()
{
    return g_optionFlags.IsBitSet(optionbit::kFirstRackType) || g_optionFlags.IsBitSet(optionbit::kSecondRackType);
}

bool PathSender::HasProbingMove(const CPmacArray& path)
{
    // Every item is looked at, the last one too: a path may end with its touch.
    for (int i = 0; i < path.GetSize(); ++i)
        if (const auto* point = dynamic_cast<const CPmacPt*>(path.GetAt(i)); point && point->GetType() == CPmacPt::typeMeasured)
            return true;
    return false;
}

CObList* PathSender::RunList() const
{
    return m_state.runList;
}

// A machine that is not DCC is never asked and never refused. m_refused keeps the outcome of the
// latest check.
bool PathSender::CheckDccReady()
{
    m_refused = m_motion.IsDccMachine() && !AskDccReady(m_motion.GetController());
    return !m_refused;
}

// The blending setting is read for every move, so a change takes effect from the next point on.
// Without a DCC machine or a controller nothing is sent.
void PathSender::SendMove(double x, double y, double z, double tag, int code)
{
    CJostrel* controller = m_motion.GetController();
    if (!m_motion.IsDccMachine() || !controller)
        return;
    if (g_globalData.Motion().Blending()) {
        if (code == PathCode::kNoAction)
            controller->MoveToBlended(x, y, z, tag);
        else
            controller->MoveToBlendedWithCode(x, y, z, tag, code);
    } else {
        if (code == PathCode::kNoAction)
            controller->MoveTo(x, y, z, tag);
        else
            controller->MoveToWithCode(x, y, z, tag, code);
    }
}

void PathSender::ApplyRotary(double angle)
{
    CJostrel* controller = m_motion.GetController();
    // The angle is remembered only when a turn is sent, so small changes add up: from 0, a point
    // at 0.003 sends nothing and one at 0.006 turns the table. The 1e-12 lets a step of exactly
    // 0.0045 pass despite floating-point rounding.
    if (std::fabs(angle - m_state.lastRotaryAngle) >= kRotaryStep - 1e-12 && m_motion.IsDccMachine() && controller) {
        controller->RotateTo(angle);
        m_state.lastRotaryAngle = angle;
    }
}

void PathSender::ApplyAttributes(const CObject* record)
{
    const auto* attributes = dynamic_cast<const CPmacAttrib*>(record);
    if (!attributes)
        return;
    // The globals follow the path even where no controller takes the speeds.
    g_globalData.Motion().FollowAttributes(*attributes);
    CJostrel* controller = m_motion.GetController();
    if (m_motion.IsDccMachine() && controller) {
        controller->SetTraverseSpeed(attributes->m_traverseSpeed);
        controller->SetProbeSpeed(attributes->m_probeSpeed);
    }
}

// Returns 1 when the path was walked or a tip change was handled, and 0 when nothing was done:
// outside the DCC phase, path too long, machine not ready, or no path and no tip change.
// SendNextFeaturePath stops ahead of a feature on 0, so the two must stay distinct. firstElement
// counts from 1; anything lower means the whole path.
int PathSender::SendFeaturePath(const CPmacArray* path, double featureNumber, int firstElement, bool tipChange,
                                int tip, bool markLast, bool skipLeadingInterim)
{
    if (firstElement < 1)
        firstElement = 1;
    // -1 stands for not yet known. The current tip is noted even when the call then ends outside
    // the DCC phase.
    if (m_state.pathTipNumber == -1)
        m_state.pathTipNumber = g_stylusDb.GetCurrentTipNumber();
    if (!m_context.dccPhase)
        return 0;

    const int count = path ? static_cast<int>(path->GetSize()) : 0;
    if (count > 0) {
        if (count > kMaxPathRecords) {
            // Four decimals of the tag name the record; a longer path would run into the
            // feature number.
            m_refusedLength = count;
            AfxMessageBox(Format("The motion path of feature %d has %d records; a path may have at most %d.",
                                 static_cast<int>(featureNumber), count, kMaxPathRecords),
                          MB_ICONEXCLAMATION);
            return 0;
        }
        m_refusedLength = 0;
        if (!CheckDccReady()) {
            // The run is paused along with the refusal, and 0 tells the caller that this path is
            // still to be sent.
            m_state.paused = true;
            m_status.SetStatusTextId(801);
            return 0;
        }
        const bool manualHead = IsManualIndexingHead();
        const bool rack = IsRackPresent();
        bool skip = skipLeadingInterim;
        const CPmacPt* previousPoint = nullptr;
        // The list counts from 0: firstElement 3 starts at index 2, the third record.
        for (int i = firstElement - 1; i < count; ++i) {
            const CObject* record = path->GetAt(i);
            const auto* point = dynamic_cast<const CPmacPt*>(record);
            if (!point) {
                // A record that is no point breaks the pair, so a touch right after it has no
                // previous point and is worked out from itself.
                previousPoint = nullptr;
                if (dynamic_cast<const CPmacAttrib*>(record))
                    ApplyAttributes(record);
                else
                    DebugTrace("Error...\n");
                continue;
            }
            int code = PathCode::kNoAction;
            // The tip changes between two points of the path, or between the last point sent
            // of the feature before and the first of this one (with a rack, the stylus-change
            // step fetches the tip and turns the head itself).
            const bool tipChanges =
                (i > firstElement - 1 && previousPoint && point->GetProbeNumber() != previousPoint->GetProbeNumber()) ||
                (i == firstElement - 1 && m_lastSentTip >= 1 && point->GetProbeNumber() >= 1 &&
                 point->GetProbeNumber() != m_lastSentTip && !rack);
            if (tipChanges) {
                if (manualHead) {
                    // The operator turns the head: the message names the tip to turn to.
                    m_state.stylusChangeTip = point->GetProbeNumber();
                    code = PathCode::kManualHeadChange;
                } else {
                    // With any other head the code of the move is the number of the new tip
                    // itself.
                    code = point->GetProbeNumber();
                }
            }
            // Comes after the tip check on purpose: on the last record the last-point code
            // replaces a tip code.
            if (i == count - 1 && markLast)
                code = PathCode::kLastPoint;
            const double tag = EncodeTag(featureNumber, i + 1, point->GetProbeNumber());
            double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
            switch (point->GetType()) {
            case CPmacPt::typeInterim:
                // With skipLeadingInterim the interim positions are left out up to the first
                // stand-off, which clears the flag; later interim points are sent as usual.
                if (skip)
                    break;
                [[fallthrough]];
            case CPmacPt::typeStandOff:
                if (point->GetType() == CPmacPt::typeStandOff)
                    skip = false;
                point->GetMachinePosition(nullptr, x, y, z, angle);
                SendMove(x, y, z, tag, code);
                break;
            case CPmacPt::typeMeasured:
                // The previous point goes in as the reference for the touch; the first point of a
                // walk refers to itself.
                point->GetMachinePosition(previousPoint ? previousPoint : point, x, y, z, angle);
                if (m_motion.IsDccMachine() && m_motion.GetController())
                    m_motion.GetController()->ProbeAt(x, y, z, tag);
                break;
            default:
                angle = point->m_rotaryAngle;
                break;
            }
            ApplyRotary(point->GetType() == CPmacPt::typeNone ? point->m_rotaryAngle : angle);
            previousPoint = point;
            m_lastSentTip = point->GetProbeNumber();
        }
        return 1;
    }

    // Reached only with an empty or missing path. A tip that differs from pathTipNumber counts as
    // handled even if there is no motorised head to move, so the result is still 1.
    if (tipChange && tip != m_state.pathTipNumber) {
        if (IsMotorisedHead()) {
            if (const Stylus_tp* stylus = g_stylusDb.FindTip(tip)) {
                // The head is turned to the angles of the tip before the host makes that tip
                // active.
                m_motion.MoveHeadTo(stylus->m_angleA, stylus->m_angleB);
                m_host.ActivateTip(tip);
            }
        }
        return 1;
    }
    return 0;
}

// Returns the last entry that was sent or passed over, or the given entry when there was nothing
// to do. A null entry starts at the head of the list; an entry that is not in the list sends
// nothing. With sendThis the walk begins at the entry itself, otherwise behind it.
ent_tp* PathSender::SendNextFeaturePath(ent_tp* entry, int firstElement, bool sendThis)
{
    CObList* list = RunList();
    if (!list)
        return entry;
    POSITION pos = nullptr;
    if (entry) {
        pos = list->Find(entry);
        if (pos && !sendThis)
            list->GetNext(pos);
    } else {
        pos = list->GetHeadPosition();
    }
    ent_tp* previous = entry;
    bool first = true;
    while (pos) {
        auto* candidate = dynamic_cast<ent_tp*>(list->GetNext(pos));
        if (!candidate || candidate->m_formatFlags.IsBitSet(formatbit::kDeleted))
            continue;
        // firstElement belongs only to the first entry that is not deleted; later ones get 0,
        // which SendFeaturePath raises to 1, the full path.
        const int from = first ? firstElement : 0;
        first = false;
        const double number = candidate->m_featureNumber;
        if (candidate->m_kind == Kind::ProgramStep) {
            const StepInfo* step = FindStep(candidate->m_geometry.step.subId);
            const StepPath path = step ? step->path : StepPath::kNone;
            // Returning the entry before the step keeps the step itself ahead, so the next call
            // meets it again.
            if (path == StepPath::kStopsAhead)
                return previous;
            if (path == StepPath::kOwn) {
                // Paths are sent only for the current PCS; an entry of another one ends the walk
                // until that PCS has become current.
                if (candidate->m_pcsNumber != Pcs().Current())
                    return previous;
                SendFeaturePath(candidate->m_motionPath, number, from, false, -1, false, false);
                return candidate;
            }
            if (path == StepPath::kWithFeature) {
                // Such a step goes out only directly behind its own feature: after feature 7 a
                // step numbered 7 is sent, one numbered 8 stops the walk.
                if (!previous || previous->m_featureNumber != candidate->m_featureNumber)
                    return previous;
                SendFeaturePath(candidate->m_motionPath, number, from, false, -1, false, false);
                return candidate;
            }
            previous = candidate;
            continue;
        }
        if (candidate->m_kind == Kind::StylusChange) {
            // Other stylus steps hold nothing to send and are passed over.
            if (candidate->m_subtype != subtype::kTipChange) {
                previous = candidate;
                continue;
            }
            if (candidate->m_pcsNumber != Pcs().Current())
                return previous;
            // A tip change may have an empty path; the tip number then lets SendFeaturePath turn
            // the head instead. Its last point is marked.
            SendFeaturePath(candidate->m_motionPath, number, from, g_optionFlags.IsBitSet(optionbit::kIndexingHead),
                            candidate->m_geometry.stylus.tipNumber, true, false);
            return candidate;
        }
        // The owner's callback can claim a feature that is driven some other way; the walk stops
        // ahead of it.
        if (m_drivenElsewhere && m_drivenElsewhere(*candidate))
            return previous;
        if (candidate->m_pcsNumber != Pcs().Current()) {
            if (candidate->m_featureNumber == 0)
                DebugTrace("Hmmm a Zero part\n");
            return previous;
        }
        const bool averaging = m_motion.IsDccMachine() && candidate->m_attributes &&
                               candidate->m_attributes->GetInt(attr::kAveraging) != 0;
        // On a repeat the leading interim points are left out and the walk ends at once, so only
        // this feature is sent again.
        if (averaging && m_rerunCount != 0) {
            SendFeaturePath(candidate->m_motionPath, number, from, false, -1, false, true);
            m_sent.insert(candidate);
            return candidate;
        }
        // The feature is not entered in m_sent and the walk stops ahead of it, so a later call can
        // try it once more.
        if (SendFeaturePath(candidate->m_motionPath, number, from, false, -1, false, false) == 0)
            return previous;
        m_sent.insert(candidate);
        previous = candidate;
        // An averaging feature is the last of its batch on the first run too, so nothing behind it
        // is sent before its repeats.
        if (averaging)
            return candidate;
    }
    return previous;
}

// Walks from the last record back to the one after the first stand-off: with that stand-off at
// index 1 of six records, indices 5 to 2 are visited. The first stand-off itself is not driven to.
void PathSender::RetraceToStandOff(const CPmacArray* path)
{
    if (!path || path->GetSize() == 0)
        return;
    if (!CheckDccReady())
        return;
    const int firstStandOff = path->IndexOfFirstStandOff();
    CJostrel* controller = m_motion.GetController();
    for (int i = static_cast<int>(path->GetSize()) - 1; i > firstStandOff; --i) {
        const CObject* record = path->GetAt(i);
        if (const auto* point = dynamic_cast<const CPmacPt*>(record)) {
            const int type = point->GetType();
            // Touches are left out, so the way back sends no probing move.
            if (type != CPmacPt::typeInterim && type != CPmacPt::typeStandOff)
                continue;
            double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
            point->GetMachinePosition(nullptr, x, y, z, angle);
            // Blended whatever the setting says, with a tag of 0 in place of a feature and record.
            if (m_motion.IsDccMachine() && controller)
                controller->MoveToBlended(x, y, z, 0.0);
            ApplyRotary(angle);
        } else if (dynamic_cast<const CPmacAttrib*>(record)) {
            ApplyAttributes(record);
        } else {
            DebugTrace("Error...\n");
        }
    }
}
