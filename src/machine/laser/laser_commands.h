// The laser line scanner's commands: collect one line (Insert), the exposure, zeroing the
// scanner window on the surface, the raster scan over the rectangle of two taught corners
// (stepped on the main window's timer 5 and the controller's path codes) and the
// configuration dialog. Enabled while the active tip is a laser.
#pragma once
#include "machine/laser/laser_line.h"
#include "model/vec3.h"
#include "platform/ui/command_area.h"

#include <cstdint>
#include <memory>

class ILaserScanner;
class MachineLink;
class ent_tp;

class LaserCommands : public ICommandArea {
public:
    static constexpr std::uintptr_t kRasterTimer = 5;
    static constexpr unsigned kRasterTickMs = 25;
    /// The step along a raster pass when the profile has none: inches.
    static constexpr double kDefaultRasterStep = 0.05;
    /// The passes of a raster scan lie this far apart in X, inches.
    static constexpr double kPassOffset = 0.45;

    /// The link outlives the area.
    explicit LaserCommands(MachineLink& link);
    ~LaserCommands() override;
    LaserCommands(const LaserCommands&) = delete;
    LaserCommands& operator=(const LaserCommands&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// The scanner the commands read; null: every read fails.
    void SetScanner(std::unique_ptr<ILaserScanner> scanner);
    [[nodiscard]] ILaserScanner* GetScanner() const { return m_scanner.get(); }
    /// At start-up: the scanner initialised from "PROBE SETTINGS"/"RPS cfg Dir" and sent its
    /// exposure, orientation and line mode. False (with only a trace) when it is not ready.
    bool InitialiseScanner();

    /// 538: one line; its points become hits of the measurement in progress, or a
    /// PolyLine feature of their own when none is. False when no line was read.
    bool OnCollectScanLine();
    /// 546: the exposure from a value entry.
    void OnSetLaserExposure();
    /// 547: centres the scanner window on the surface.
    void OnZeroScanner() { (void)ZeroScannerWindow(true); }
    /// The mid depth of the line in view (0 when none): moves the scanner to it when
    /// `move`, or searches above and below for the surface, giving up after one sweep.
    double ZeroScannerWindow(bool move);
    /// 549: the raster over the rectangle of the two taught corners.
    void OnLaserRasterScan();
    /// Timer 5: the next line position of the pass, the next pass, or the end.
    void StepLaserScan();
    /// 550: the configuration dialog.
    void OnLaserConfiguration();
    /// The main window's timer; false when it is another's.
    bool OnTimer(std::uintptr_t id);

    /// The raster step along a pass, inches: "PROBE SETTINGS"/"Raster Step", the default
    /// when it is missing, not a number or not positive.
    [[nodiscard]] static double RasterStep();

    [[nodiscard]] bool IsRasterActive() const { return m_rasterActive; }
    /// The middle depth of the last line collected: the raster keeps the surface there.
    [[nodiscard]] double MidDepth() const { return m_midZ; }
    [[nodiscard]] const CLaserZeroing& Zeroing() const { return m_zeroing; }
    /// Sends the exposure (seconds) to all sensors, in microseconds.
    void SendExposure(double seconds);
    /// The configuration dialog's count: one read; -1, with message, when it failed.
    int CountValidPoints();

private:
    bool ReadLine(short sensor, SLaserPoint* points, int& count);
    ent_tp* StoreLine();
    void MoveToFirstCorner();
    void ShowReadFailure();

    MachineLink& m_link;
    std::unique_ptr<ILaserScanner> m_scanner;
    CLaserZeroing m_zeroing;
    bool m_rasterActive = false;
    bool m_busy = false;
    bool m_savedBlending = false;
    double m_midZ = 0.0;
    Vec3 m_stepVector;
    Vec3 m_rasterPoint;
};
