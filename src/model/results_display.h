// How results are shown: the hits under each feature, the number of decimals of lengths,
// the results list on the whole screen, the tolerance preset in use and whether tolerances
// are applied. The run-time settings load and save them ("SYSTEM SETTINGS"); the results
// view, the options pages and the tolerance commands change them through the methods below,
// the tolerancing switch only through the program document.
#pragma once

class ResultsDisplay {
public:
    /// Hits listed under their feature ("Display Hits").
    [[nodiscard]] bool HitsShown() const { return m_hitsShown; }
    void ShowHits(bool on) { m_hitsShown = on; }
    void ToggleHits() { m_hitsShown = !m_hitsShown; }

    /// The results list takes the whole screen ("Display").
    [[nodiscard]] bool FullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool on) { m_fullScreen = on; }
    void ToggleFullScreen() { m_fullScreen = !m_fullScreen; }
    /// Back to the full-screen switch the profile keeps (the large read-out gives the screen back).
    void RestoreFullScreen();

    /// Tolerancing switched on ("Tol"); a run sets it per feature to whether the feature has
    /// tolerances. Saved with the program, so the program document is its one writer.
    [[nodiscard]] bool TolerancingOn() const { return m_tolerancingOn; }

    /// The tolerance preset in use, 0 to 4 once the settings are loaded ("Tol Col").
    [[nodiscard]] int ToleranceColumn() const { return m_toleranceColumn; }
    /// The preset in use, 0 when the column is outside the presets.
    [[nodiscard]] int PresetColumn() const;
    void ChooseToleranceColumn(int column) { m_toleranceColumn = column; }

    /// Decimals of lengths shown in results and dialogs.
    [[nodiscard]] int Precision() const { return m_precision; }
    void SetPrecision(int decimals) { m_precision = decimals; }
    /// The precision becomes the preset's metric or inch precision.
    void FollowUnits(bool metric);
    /// The units change: presets 0 and 1 are metric, 2 and 3 inch; the preset moves to its
    /// counterpart in the new units (4 stays) and the precision follows.
    void SwitchUnits(bool metric);

    /// "Display Hits", "Tol", "Display" and "Tol Col" (out of 0 to 4 becomes 4).
    void LoadFromProfile();
    /// "Variable Precision", "Display Hits", "Tol Col" and "Tol"; a refused write shows in the
    /// caller's batch.
    void WriteToProfile() const;
    /// "Tol Col" alone (the default tolerance page); false when the write is refused.
    [[nodiscard]] bool WriteToleranceColumn() const;

    /// Back to the start values (all off, 0).
    void Reset() { *this = ResultsDisplay(); }

private:
    friend class IProgramDocument;
    void SetTolerancing(bool on) { m_tolerancingOn = on; }
    void ToggleTolerancing() { m_tolerancingOn = !m_tolerancingOn; }

    bool m_hitsShown = false;
    bool m_fullScreen = false;
    bool m_tolerancingOn = false;
    int m_toleranceColumn = 0;
    int m_precision = 0;
};
