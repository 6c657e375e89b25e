// Settings of the simulated machine: what it reports itself to be, the part on its table,
// its probe, its noise and its motion. Kept in the profile section "Simulator".
#pragma once
#include "devices/sim_vector.h"

#include <cstdint>
#include <string>

struct SSimulatedMachineSettings {
    /// Interface type code the machine reports (4: a motorised machine in inches; a code
    /// without motors makes a manual machine; 35 reports millimetres).
    short interfaceType = 4;
    /// Part on the table: empty for none, a file path, or "example:<name>" (example_parts.h).
    std::string partFile;
    /// Where the part stands: shifted by `partOffset` (inches) from where its file puts it,
    /// after a turn of `partRotation` degrees (counter-clockwise seen from above) about the
    /// vertical line through the table centre.
    SSimVector partOffset{};
    double partRotation = 0.0;
    /// Open the pendant window when the controller starts.
    bool showPendant = false;
    /// Radius of the probe's ball, inches.
    double tipRadius = 1.0 / 25.4;
    /// Standard deviation of the noise added to each reported hit, per axis, inches; 0 none.
    double noise = 0.0;
    /// Seed of the noise: the same seed gives the same hits.
    std::uint32_t seed = 1;
    /// The profile names the seed ("Seed"), so every start repeats the same noise and a save
    /// keeps it; otherwise each start draws its own seed and a save stores none.
    bool seedFixed = false;
    /// Simulated milliseconds between two steps of motion (and two position reports).
    int stepMs = 20;
    /// Simulated time per real time: 1 moves as fast as the machine would; a long part
    /// program runs faster with a larger scale (each step covers stepMs x timeScale).
    double timeScale = 1.0;
    /// State at start: motorised machines start unreferenced with the motors off.
    bool startHomed = false;
    bool startMotorsOn = false;
    SSimVector startPosition{12.0, 14.0, 12.0};
    /// The machine volume, inches; move targets outside it are refused.
    SSimVector volumeMin{0.0, 0.0, 0.0};
    SSimVector volumeMax{24.0, 28.0, 20.0};
    /// Where the home sequence ends.
    SSimVector homePosition{24.0, 28.0, 20.0};
    /// The rotary table turns the part about the vertical line through this point.
    double tableCentreX = 12.0;
    double tableCentreY = 14.0;
    /// Degrees per second of the rotary table.
    double rotarySpeed = 90.0;
    /// An analogue scanning probe is fitted (the System Options' probe model is the
    /// scanning probe): the controller takes scan codes and streams the points of a scan;
    /// method 21 right before a scan code is the probe's diameter, otherwise a turn of the
    /// table.
    bool scanningProbe = false;
};

/// The System Options name the analogue scanning probe: as the probe model, or as the
/// probe / sensor model itself.
[[nodiscard]] bool ScanningProbeNamed();

/// The noise of a profile without "Noise", inches: about a micron, so repeated hits scatter
/// as a real machine's do. The settings' own default stays 0 for exact fixtures.
inline constexpr double kDefaultSimulatorNoise = 0.00004;

/// The environment variable that names the seed of every start (0 to 4294967295).
inline constexpr char kSimulatorSeedVariable[] = "KALVEX_SIMULATOR_SEED";
/// A seed for the noise of this start: the one kSimulatorSeedVariable names, else one from
/// the clock and the process id.
[[nodiscard]] std::uint32_t SimulatorStartSeed();

/// The settings stored under "Simulator"; absent or unusable entries keep their defaults
/// ("Noise" absent: kDefaultSimulatorNoise; "Seed" absent: startSeed, not fixed).
/// A time scale given on the command line (SetSimulatorTimeScaleOverride) wins over
/// "Time Scale".
[[nodiscard]] SSimulatedMachineSettings LoadSimulatorSettings(std::uint32_t startSeed = SimulatorStartSeed());

/// The scale of the command line's "--time-scale"; 0 or less: none. Scales outside
/// 0.01 to 100000 are refused (false).
bool SetSimulatorTimeScaleOverride(double scale);

/// Reads "--time-scale N" or "--time-scale=N" from the arguments; false, with a message in
/// `error`, for a value that is not a number in range. No switch: true, nothing set.
[[nodiscard]] bool ParseTimeScaleSwitch(int argc, const char* const* argv, std::string& error);

/// Stores the settings that the profile keeps ("Interface Type", "Part File", "Part Offset X",
/// "Part Offset Y", "Part Offset Z", "Part Rotation", "Show Pendant", "Tip Radius", "Noise",
/// "Seed" when seedFixed, "Step Time", "Time Scale", "Start Homed", "Start Motors On"); false when the
/// profile could not be written.
bool SaveSimulatorSettings(const SSimulatedMachineSettings& settings);
