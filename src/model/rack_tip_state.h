// Which stylus-rack bay's tip is on the probe and which bay a pick-up was sent for. The
// option word's "tip from the rack loaded" bit says whether the loaded bay counts; the
// methods keep the two together. The rack moves, the run's rack path codes and the rack
// page change them; the run-time settings restore them from the profile at start.
#pragma once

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

    /// Back to the start values (no bays).
    void Reset() { m_loadedBay = m_requestedBay = 0; }

private:
    CMMflags& m_options;
    int m_loadedBay = 0;
    int m_requestedBay = 0;
};
