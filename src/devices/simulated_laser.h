// A simulated laser line scanner carried by the simulated machine: each read casts its
// line of points across the part below the machine's position, along machine X, and
// returns their depths within the scanner window.
#pragma once
#include "devices/laser_scanner.h"

#include <cstdint>
#include <random>

class CSimulatedMachine;

class CSimulatedLaser : public ILaserScanner {
public:
    /// Width of the line across the window and the depth seen either side of the
    /// scanner's reference, inches.
    static constexpr double kWindowWidth = 2.0;
    static constexpr double kWindowDepth = 0.5;
    /// Exposures (microseconds) shorter than this give too little light for any point.
    static constexpr int kLeastExposure = 1000;

    /// The machine must outlive the scanner. Noise (standard deviation of the depth,
    /// inches) and seed as the machine's hits have them.
    explicit CSimulatedLaser(const CSimulatedMachine& machine);

    short Init(const std::string& configPath) override;
    void Set(short sensor, int parameter, int value) override;
    int Read(short sensor, int& count, SLaserPoint* points) override;

    /// Every read fails from now on (a broken cable), or works again.
    void SetReadFailure(bool failing) { m_readFailure = failing; }
    [[nodiscard]] bool IsInitialised() const { return m_initialised; }
    [[nodiscard]] int GetLineMode() const { return m_lineMode; }
    /// Horizontal orientation 2 (-X): the records of a line run from +X to -X.
    [[nodiscard]] bool RunsTowardMinusX() const { return m_towardMinusX; }
    [[nodiscard]] int GetExposure() const { return m_exposure; }
    [[nodiscard]] int GetReads() const { return m_reads; }

    /// The surface height under (x, y) between zLow and zHigh in machine coordinates, as
    /// the part stands on the table now; false when nothing is there.
    [[nodiscard]] bool SurfaceHeight(double x, double y, double zLow, double zHigh, double& z) const;

private:
    const CSimulatedMachine& m_machine;
    bool m_initialised = false;
    bool m_readFailure = false;
    int m_lineMode = 2;
    bool m_towardMinusX = false;
    int m_exposure = 8333;
    int m_reads = 0;
    std::mt19937 m_random;
};
