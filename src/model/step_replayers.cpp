/*
 * Keeps one callable per area in an array indexed by the area's value, and checks the area before
 * the array is touched.
 */
#include "model/step_replayers.h"

namespace {

std::size_t IndexOf(StepArea area)
{
    return static_cast<std::size_t>(area);
}

bool IsArea(StepArea area)
{
    return area != StepArea::kNone && area < StepArea::kCount;
}

} // namespace

bool StepReplayers::Register(StepArea area, Replayer replayer)
{
    // The area test comes first because the slot is read in the same condition. A taken slot is
    // kept, so a replacement needs Unregister first.
    if (!IsArea(area) || !replayer || m_replayers[IndexOf(area)])
        return false;
    m_replayers[IndexOf(area)] = std::move(replayer);
    return true;
}

void StepReplayers::Unregister(StepArea area)
{
    if (IsArea(area))
        m_replayers[IndexOf(area)] = nullptr;
}

bool StepReplayers::IsRegistered(StepArea area) const
{
    return IsArea(area) && static_cast<bool>(m_replayers[IndexOf(area)]);
}

StepReplay StepReplayers::Replay(StepArea area, ent_tp& entry) const
{
    if (!IsRegistered(area))
        return StepReplay::kNotBuilt;
    return m_replayers[IndexOf(area)](entry);
}
