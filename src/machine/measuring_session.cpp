/*
 * Holds the hits of the feature being measured and a separate count, which can differ from the
 * list's size once a stored feature has taken the hits. Begin, Complete and Abort empty both
 * through one helper and differ in what becomes of the command. Most changes are silent: observers
 * hear of them through Publish, which ClearHits and AbortDccPoint call last so that the new list
 * is what gets shown.
 */
#include "machine/measuring_session.h"

#include "machine/hit_observer.h"

#include <algorithm>

namespace {

// Begin and Abort throw the hits away as Complete does, without being a Complete.
void ThrowAway(std::vector<hit_tp>& hits, std::int16_t& count)
{
    hits.clear();
    count = 0;
}

} // namespace

void MeasuringSession::Begin(std::int32_t command)
{
    m_command = command;
    ThrowAway(m_hits, m_hitCount);
}

void MeasuringSession::SetRequiredHits(int hits)
{
    // The counts are the 16-bit fields the program's records keep.
    m_requiredHits = static_cast<std::int16_t>(hits);
}

void MeasuringSession::AddHit(const hit_tp& hit)
{
    m_hits.push_back(hit);
    ++m_hitCount;
}

std::optional<hit_tp> MeasuringSession::TakeBackHit()
{
    // Counts down before looking at the list, since ReleaseHits empties the list and leaves the
    // count. A caller that must not go below 0 checks the count first, as AbortDccPoint does.
    --m_hitCount;
    if (m_hits.empty())
        return std::nullopt;
    hit_tp last = m_hits.back();
    m_hits.pop_back();
    return last;
}

void MeasuringSession::MarkLastHit(std::int16_t tag, char approachCode)
{
    if (m_hits.empty())
        return;
    m_hits.back().m_tag = tag;
    m_hits.back().m_approachCode = approachCode;
}

void MeasuringSession::Complete()
{
    ThrowAway(m_hits, m_hitCount);
}

void MeasuringSession::Abort()
{
    m_command = 0;
    ThrowAway(m_hits, m_hitCount);
}


void MeasuringSession::AbortDccPoint()
{
    // Tests the count, not the list: with 3 counted and the hits released, the count still drops
    // to 2 and an empty list is published.
    if (m_command == 0 || m_hitCount <= 0)
        return;
    (void)TakeBackHit();
    Publish();
}

void MeasuringSession::ClearHits()
{
    Complete();
    Publish();
}

void MeasuringSession::StartMeasure(unsigned command)
{
    Begin(static_cast<std::int32_t>(command));
}

void MeasuringSession::Subscribe(IHitObserver& observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void MeasuringSession::Unsubscribe(IHitObserver& observer)
{
    std::erase(m_observers, &observer);
}

void MeasuringSession::Publish()
{
    // An observer may unsubscribe while it is told.
    const std::vector<IHitObserver*> observers = m_observers;
    // The copy holds plain pointers, so an observer removed by an earlier one is still told this
    // time and must live until the loop ends. The hits are passed as a view of the live list, so
    // an observer must not change them.
    for (IHitObserver* observer : observers)
        observer->OnHitsChanged(m_hits);
}

CProfiler* MeasuringSession::LiveProfile() const
{
    for (IHitObserver* observer : m_observers)
        if (auto* profile = dynamic_cast<CProfiler*>(observer))
            return profile;
    return nullptr;
}
