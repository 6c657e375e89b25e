// Which results the report and the results list keep: all of them, or only the
// out-of-tolerance ones, the tagged features or the features tagged for SPC (the switches
// combine). The print options dialog, the results view's toggle, the report commands and
// the run's report steps choose them through the methods below; the line builders read them.
#pragma once

class PrintFilter {
public:
    [[nodiscard]] bool OutOfTolOnly() const { return m_outOfTolOnly; }
    [[nodiscard]] bool TaggedOnly() const { return m_taggedOnly; }
    [[nodiscard]] bool SpcTaggedOnly() const { return m_spcTaggedOnly; }
    /// True while any switch leaves results out.
    [[nodiscard]] bool Filtering() const { return m_outOfTolOnly || m_taggedOnly || m_spcTaggedOnly; }

    /// The three switches at once (a report step, a report command).
    void Choose(bool outOfTolOnly, bool taggedOnly, bool spcTaggedOnly)
    {
        m_outOfTolOnly = outOfTolOnly;
        m_taggedOnly = taggedOnly;
        m_spcTaggedOnly = spcTaggedOnly;
    }
    /// The full report: every switch off.
    void PrintAll() { Choose(false, false, false); }
    void SetOutOfTolOnly(bool on) { m_outOfTolOnly = on; }
    void SetTaggedOnly(bool on) { m_taggedOnly = on; }
    void SetSpcTaggedOnly(bool on) { m_spcTaggedOnly = on; }
    void ToggleOutOfTolOnly() { m_outOfTolOnly = !m_outOfTolOnly; }

private:
    bool m_outOfTolOnly = false;
    bool m_taggedOnly = false;
    bool m_spcTaggedOnly = false;
};
