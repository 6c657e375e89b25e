/*
 * Turns a motion path, a list that mixes CPmacPt points with CPmacAttrib items, into row texts,
 * taught points, re-teach targets and machine moves. Items are told apart with dynamic_cast, so an
 * index may land on an attribute, and the helpers at the top then walk back to a point. A re-teach
 * cuts the tail off with BeginReTeach, and AppendTaughtHit adds points at the end. RunPathFrom and
 * StepToPoint send moves to IMotionService between motion mode 1 and mode 0. The functions share
 * no state of their own, but g_globalData supplies the display precision and takes attribute
 * settings during a run.
 */
#include "editing/motion_path_edit.h"

#include "machine/motion_service.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a table angle change is noise, not a turn.
constexpr double kAngleStep = 0.0045;
// A hit closer than this to the last point counts as this far from it.
constexpr double kLeastDistance = 1e-8;
// Replaces any distance under kLeastDistance, so 0 becomes 0.00001 and the division in
// AppendTaughtHit never has a zero divisor.
constexpr double kLeastLength = 0.00001;

const CPmacPt* PointAt(const CPmacArray& path, int index)
{
    return dynamic_cast<const CPmacPt*>(path.GetAt(index));
}

// The nearest motion point at or before the index.
const CPmacPt* PointAtOrBefore(const CPmacArray& path, int index)
{
    // An index past the end starts at the last item; a negative one skips the loop and gives null.
    for (int i = std::min(index, path.GetSize() - 1); i >= 0; --i)
        if (const CPmacPt* p = PointAt(path, i))
            return p;
    return nullptr;
}

MachineTarget StoredTarget(const CPmacPt& point)
{
    // Only the three coordinates go through the PCS conversion; the angle is passed on as stored.
    double machine[3];
    PcsToMachine(machine, point.m_position, static_cast<short>(point.m_pcs), true);
    return {machine[0], machine[1], machine[2], point.m_rotaryAngle};
}

const char* TypeText(int type)
{
    switch (type) {
    case CPmacPt::typeInterim: return "IP";
    case CPmacPt::typeMeasured: return "MP";
    case CPmacPt::typeStandOff: return "SO";
    case CPmacPt::typeGeneral: return "GP";
    default: return "";
    }
}

} // namespace

double MotionUnitFactor(bool metric)
{
    return metric ? 25.4 : 1.0;
}

std::vector<std::string> MotionRowTexts(const CObject* item, int row)
{
    // All nine strings exist from the start, so the early returns below still give a full row with
    // empty columns.
    std::vector<std::string> texts(9);
    texts[0] = Format("%d", row + 1);
    if (dynamic_cast<const CPmacAttrib*>(item)) {
        texts[1] = "ATT";
        return texts;
    }
    const auto* point = dynamic_cast<const CPmacPt*>(item);
    if (!point)
        return texts;
    const double factor = MotionUnitFactor(point->IsMetric());
    texts[1] = TypeText(point->GetType());
    // Coordinates are held in inches whatever the metric flag says: 0.5 with the flag set and
    // three decimals shows as 12.700.
    const int decimals = g_globalData.Display().Precision();
    for (int i = 0; i < 3; ++i)
        texts[2 + static_cast<std::size_t>(i)] = Format("%.*lf", decimals, point->m_position[i] * factor);
    texts[5] = Format("%.*lf", g_anglePrecision[g_globalData.Display().ToleranceColumn()], point->m_rotaryAngle);
    texts[6] = point->IsAbsolute() ? "Absolute" : "Relative";
    texts[7] = point->IsMetric() ? "mm" : "in";
    texts[8] = Format("%d", point->m_probe);
    return texts;
}

int AppendTaughtHit(CPmacArray& path, const double hit[3], double angle, short code, const TaughtPointSettings& s)
{
    // Each call makes a new object, because BeginReTeach deletes path items one by one and a point
    // entered twice would be deleted twice.
    auto append = [&](int type, const double position[3]) {
        auto* point = new CPmacPt(type);
        for (int i = 0; i < 3; ++i)
            point->m_position[i] = position[i];
        point->m_rotaryAngle = angle;
        point->m_pcs = s.pcs;
        point->m_probe = s.probe;
        point->m_rotary = s.rotary ? 1 : 0;
        path.Add(point);
    };
    constexpr short kTouch = 1;
    if (code != kTouch) {
        append(CPmacPt::typeInterim, hit);
        return 1;
    }
    // A touch needs a previous point to give the approach direction.
    const CPmacPt* last = path.GetLastPoint();
    if (!last)
        return 0;
    double d[3];
    double length = 0.0;
    for (int i = 0; i < 3; ++i) {
        d[i] = hit[i] - last->m_position[i];
        length += d[i] * d[i];
    }
    length = std::sqrt(length);
    if (length < kLeastDistance)
        length = kLeastLength;
    // The cap keeps the stand-off from falling behind the last point. From (0,0,0) to (3,4,0) the
    // length is 5; a stand-off of 1 gives the factor 4/5 and the point (2.4, 3.2, 0). A hit nearer
    // than the stand-off gives factor 0, the last point itself.
    const double s1 = std::min(length, s.standOff);
    double standOff[3];
    for (int i = 0; i < 3; ++i)
        standOff[i] = last->m_position[i] + d[i] * (length - s1) / length;
    append(CPmacPt::typeStandOff, standOff);
    append(CPmacPt::typeMeasured, hit);
    append(CPmacPt::typeStandOff, standOff);
    return 3;
}

bool PathPointTarget(const CPmacArray& path, int index, MachineTarget& target)
{
    const CPmacPt* point = PointAtOrBefore(path, index);
    if (!point)
        return false;
    target = StoredTarget(*point);
    return true;
}

bool BeginReTeach(CPmacArray& path, int selected, MachineTarget& entry, MachineTarget& exit)
{
    if (!path.GetFirstPoint())
        return false;
    // A selection outside the path counts as row 0, which cuts everything.
    const int from = selected > 0 && selected < path.GetSize() ? selected : 0;
    // When the path opens with an attribute, no point lies at or before the entry row, so the
    // first point further on is used.
    if (!PathPointTarget(path, from > 0 ? from - 1 : 0, entry))
        entry = StoredTarget(*path.GetFirstPoint());
    // Must be read before the loop below deletes the last point.
    exit = StoredTarget(*path.GetLastPoint());
    while (path.GetSize() > from) {
        const int last = path.GetSize() - 1;
        delete path.GetAt(last);
        path.RemoveAt(last);
    }
    return true;
}

void RunPathFrom(const CPmacArray& path, int start, IMotionService& motion, bool dccMode)
{
    motion.SetMotionMode(1);
    // Turns are measured from the last angle sent, not from the previous point, so small steps add
    // up: 0.003 sends nothing, and a following 0.006 turns the table.
    double lastAngle = 0.0;
    for (int i = std::max(start, 0); i < path.GetSize(); ++i) {
        const CObject* item = path.GetAt(i);
        if (const auto* point = dynamic_cast<const CPmacPt*>(item)) {
            double target[3];
            double angle = 0.0;
            if (point->GetType() == CPmacPt::typeMeasured) {
                // A probing move is aimed from the point before it; the first from itself.
                const CPmacPt* before = i > 0 ? PointAtOrBefore(path, i - 1) : nullptr;
                point->GetMachinePosition(before ? before : point, target[0], target[1], target[2], angle);
                motion.ProbeAt(target, 0.0);
            } else {
                point->GetMachinePosition(nullptr, target[0], target[1], target[2], angle);
                motion.MoveTo(target, 0.0);
            }
            if (std::fabs(point->m_rotaryAngle - lastAngle) >= kAngleStep) {
                motion.RotateTo(point->m_rotaryAngle);
                lastAngle = point->m_rotaryAngle;
            }
        } else if (const auto* attribute = dynamic_cast<const CPmacAttrib*>(item)) {
            // The global motion settings follow the attribute in either mode and keep its values
            // after the run; only the speeds depend on dccMode.
            g_globalData.Motion().FollowAttributes(*attribute);
            if (dccMode) {
                motion.SetTraverseSpeed(attribute->m_traverseSpeed);
                motion.SetProbeSpeed(attribute->m_probeSpeed);
            }
        }
    }
    motion.SetMotionMode(0);
}

void StepToPoint(const CPmacPt& point, IMotionService& motion, bool rotaryOption)
{
    if (!motion.AreMotorsOn())
        return;
    motion.SetMotionMode(1);
    const int type = point.GetType();
    // Other types get no move, yet the table still turns for them when the option is on.
    if (type == CPmacPt::typeInterim || type == CPmacPt::typeStandOff) {
        double target[3];
        double angle = 0.0;
        point.GetMachinePosition(nullptr, target[0], target[1], target[2], angle);
        motion.MoveTo(target, 0.0);
    }
    if (rotaryOption)
        motion.RotateTo(point.m_rotaryAngle);
    motion.SetMotionMode(0);
}

POSITION FindPathFeature(const CObList& list, POSITION from, bool forward)
{
    if (!from)
        return nullptr;
    POSITION pos = from;
    // Step over the feature itself.
    if (forward)
        (void)list.GetNext(pos);
    else
        (void)list.GetPrev(pos);
    while (pos) {
        // GetNext and GetPrev advance pos while returning the item, so the item's own position is
        // saved first.
        const POSITION here = pos;
        const auto* f = static_cast<const ent_tp*>(forward ? list.GetNext(pos) : list.GetPrev(pos));
        if (f && f->m_motionPath && !f->m_formatFlags.IsBitSet(formatbit::kDeleted))
            return here;
    }
    return nullptr;
}
