/*
 * Tracks a pick-up in two steps, the bay requested and then the bay loaded once the tip arrives,
 * and moves the option bit along with the loaded bay. Parks are tracked apart from this, in a
 * first-in, first-out queue that gives up one entry per report.
 */
#include "model/rack_tip_state.h"

#include "model/flag_words.h"
#include "model/option_bits.h"

void RackTipState::Restore(int loadedBay, int requestedBay)
{
    m_loadedBay = loadedBay;
    m_requestedBay = requestedBay;
}

void RackTipState::RequestBay(int bay)
{
    m_requestedBay = bay;
}

void RackTipState::KeepTipOnProbe(int bay)
{
    m_loadedBay = bay;
    m_options.SetOption(optionbit::kRackTipLoaded);
}

void RackTipState::RequestedTipArrived()
{
    // Copied before the request is zeroed below, or the arrived bay would be lost.
    m_loadedBay = m_requestedBay;
    m_options.SetOption(optionbit::kRackTipLoaded);
    m_requestedBay = 0;
}

void RackTipState::TipRemoved()
{
    m_options.ClearOption(optionbit::kRackTipLoaded);
    m_loadedBay = 0;
}

void RackTipState::ForgetUnknownTip()
{
    if (!m_options.IsBitSet(optionbit::kRackTipLoaded))
        m_loadedBay = 0;
    if (!IsLoadedBayInRack())
        TipRemoved();
}

void RackTipState::ParkSent(int bay, bool newTip)
{
    // The sign carries newTip: a new tip for bay 3 is queued as -3 and ParkEnded later returns 3;
    // a known tip is queued as 3 and gives 0.
    m_parks.push_back(newTip ? -bay : bay);
}

int RackTipState::ParkEnded()
{
    if (m_parks.empty())
        return 0;
    const int park = m_parks.front();
    m_parks.pop_front();
    return park < 0 ? -park : 0;
}
