// Size averaging of a run: a measured circle, sphere or cylinder whose program feature asks
// for it is measured again until the mean of its sizes lies inside the size tolerance or
// the set of cycles is full; the "Feature Averaging" window lists the sizes meanwhile.
#pragma once

class CWnd;
class ent_tp;
struct RunContext;

class SizeAveraging {
public:
    /// -1: no averaging (keep the radius); 0: measure again; 1: `radius` (inches) now holds
    /// the averaged size. Only a run's feature (the program feature it measures) that is a
    /// re-run candidate of a DCC machine with attribute 780 set averages. The window opens
    /// over `parent` on the first value.
    int Evaluate(const RunContext& run, bool dccMachine, double& radius, CWnd* parent = nullptr);
    /// After a feature was stored: its attribute 1088 entries become the averaged sizes
    /// (none unless averaging ended with an average), then the averaging ends and its
    /// window closes.
    void FeatureStored(ent_tp* record);

    [[nodiscard]] bool IsActive() const { return m_active; }
    [[nodiscard]] int Counter() const { return m_counter; }

private:
    bool m_active = false;
    int m_counter = 0;
    int m_lastAnswer = -1;
};
