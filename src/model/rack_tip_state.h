// Which stylus-rack bay's tip is on the probe and which bay a pick-up was sent for. The
// option word's "tip from the rack loaded" bit says whether the loaded bay counts; the
// methods keep the two together. The rack moves, the run's rack path codes and the rack
// page change them; the run-time settings restore them from the profile at start.
#pragma once
#include <deque>

class CMMflags;

class RackTipState {
public:
    /// The option word holds the tip-loaded bit and outlives the state.
    explicit RackTipState(CMMflags& options) : m_options(options) {}
    RackTipState(const RackTipState&) = delete;
    RackTipState& operator=(const RackTipState&) = delete;

    /// The bay whose tip is on the probe, 1 to 6; 0 none.
    [[nodiscard]] int LoadedBay() const { return m_loadedBay; }
    /// The bay a pick-up was last sent for; 0 none.
    [[nodiscard]] int RequestedBay() const { return m_requestedBay; }
    /// The loaded bay is one of the rack's six.
    [[nodiscard]] bool IsLoadedBayInRack() const { return m_loadedBay >= 1 && m_loadedBay <= 6; }

    /// The bays as the profile kept them; the tip-loaded bit is left as it is.
    void Restore(int loadedBay, int requestedBay);
    /// A pick-up from the bay was sent.
    void RequestBay(int bay);
    /// A tip fitted by hand into the bay stays on the probe.
    void KeepTipOnProbe(int bay);
    /// The rack reports the requested tip on the probe: its bay is the loaded one.
    void RequestedTipArrived();
    /// No rack tip is on the probe any more.
    void TipRemoved();
    /// A loaded bay that is not recorded as loaded, or lies outside the rack, is forgotten.
    void ForgetUnknownTip();

    /// A park was sent to the bay: its tip is released there when the rack reports the
    /// probe empty (one report per park, in the order sent). newTip: a tip fitted by hand,
    /// whose bay is known to hold it only from then on.
    void ParkSent(int bay, bool newTip);
    /// The rack reported the probe empty: the bay of the new tip whose park ended there, 0
    /// when that park carried a tip the bay already held or none was sent.
    [[nodiscard]] int ParkEnded();
    /// Parks sent before a new rack operation never report any more (the controller
    /// dropped them with a trip, or they ended): none is awaited.
    void ForgetParks() { m_parks.clear(); }

    /// Back to the start values (no bays, no parks awaited).
    void Reset()
    {
        m_loadedBay = m_requestedBay = 0;
        m_parks.clear();
    }

private:
    CMMflags& m_options;
    int m_loadedBay = 0;
    int m_requestedBay = 0;
    std::deque<int> m_parks; ///< the bays of the parks awaited; a new tip's bay negated
};
