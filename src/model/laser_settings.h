// The laser line scanner's settings: exposure, sensor mode and points per line. The
// run-time settings load and save them with "PROBE SYSTEM"; the laser dialogs and the
// activation of a qualified laser tip change them through the methods below.
#pragma once

class Stylus_tp;

class LaserSettings {
public:
    [[nodiscard]] double Exposure() const { return m_exposure; }
    /// 0 or 1 a single sensor, 2 automatic selection.
    [[nodiscard]] int Sensor() const { return m_sensor; }
    /// Points per line, 240 or 480.
    [[nodiscard]] int Density() const { return m_density; }
    /// The scanner's line-mode code for the density: 3 for 480 points, else 2.
    [[nodiscard]] int LineMode() const { return m_density == 480 ? 3 : 2; }

    void SetExposure(double exposure) { m_exposure = exposure; }
    /// The sensor mode and density the operator chose for a qualification.
    void ChooseScanner(int sensor, int density);
    /// A qualified laser tip becomes active: its sensor mode and density (kept in the tip's
    /// rack and bay fields) become the scanner's.
    void TakeFromTip(const Stylus_tp& tip);
    /// A laser tip being qualified keeps the scanner's sensor mode and density.
    void StoreInTip(Stylus_tp& tip) const;

    /// "Exposure", "Sensor" and "Density" of "PROBE SYSTEM".
    void LoadFromProfile();
    /// Writes the three entries in that order; a refused write shows in the caller's batch.
    void WriteToProfile() const;

    /// Back to the start values (all 0).
    void Reset() { *this = LaserSettings(); }

private:
    double m_exposure = 0.0;
    int m_sensor = 0;
    int m_density = 0;
};
