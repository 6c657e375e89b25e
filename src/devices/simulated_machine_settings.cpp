/*
 * Turns the simulated machine's profile entries into a settings structure and back, and supplies
 * two values from outside the profile: a noise seed and a time scale. Loading starts from the
 * structure's defaults and replaces them with stored entries that are usable, so a bad number
 * costs only its own entry. A time scale from the command line goes into a static variable that
 * loading consults last, so the switch must be parsed before the settings are loaded. Saving
 * groups its writes in one batch and reports failure if a write or the commit fails.
 */
#include "devices/simulated_machine_settings.h"

#include "platform/number_text.h"
#include "platform/profile.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kSection = "Simulator";
constexpr double kMinTimeScale = 0.01;
constexpr double kMaxTimeScale = 100000.0;
double s_timeScaleOverride = 0.0;
// The System Options name the analogue scanning probe as a probe on a head, or as the
// sensor itself (a head model that takes no other probe).
constexpr int kScanningProbeModel = 6;
constexpr int kScanningSensorModel = 20;

// A value out of range is replaced by the default, not clamped: a "Part Rotation" of 400 loads as
// 0, not 360. Both limits are themselves accepted.
double ReadDouble(const char* entry, double defaultValue, double minimum, double maximum)
{
    const std::string text = GetProfileString(kSection, entry);
    if (text.empty())
        return defaultValue;
    const double value = TextToDouble(text);
    return std::isfinite(value) && value >= minimum && value <= maximum ? value : defaultValue;
}

} // namespace

std::uint32_t SimulatorStartSeed()
{
    // A session that must repeat itself (the tests, a fault being chased) names its seed.
    if (const char* named = std::getenv(kSimulatorSeedVariable)) {
        double value = 0.0;
        // A double holds every 32-bit whole number exactly, so the range check before the cast
        // loses nothing. Text that is refused falls through to the clock seed without a message.
        if (ParseWholeNumber(named, value) && value >= 0.0 && value <= 4294967295.0)
            return static_cast<std::uint32_t>(value);
    }
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The process id goes into the upper half, so two processes that read the same clock tick
    // still mix different values.
    const std::uint64_t mixed = ticks ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    // Two starts a moment apart still differ in many bits (the finaliser of SplitMix64).
    std::uint64_t z = mixed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

SSimulatedMachineSettings LoadSimulatorSettings(std::uint32_t startSeed)
{
    SSimulatedMachineSettings s;
    const int type = GetProfileInt(kSection, "Interface Type", s.interfaceType);
    // The check comes before the narrowing: 40000 cast straight to a 16-bit short would become
    // -25536.
    if (type >= -32768 && type <= 32767)
        s.interfaceType = static_cast<short>(type);
    s.partFile = GetProfileString(kSection, "Part File", s.partFile);
    s.partOffset = {ReadDouble("Part Offset X", 0.0, -1000.0, 1000.0), ReadDouble("Part Offset Y", 0.0, -1000.0, 1000.0),
                    ReadDouble("Part Offset Z", 0.0, -1000.0, 1000.0)};
    s.partRotation = ReadDouble("Part Rotation", 0.0, -360.0, 360.0);
    s.showPendant = GetProfileInt(kSection, "Show Pendant", s.showPendant) != 0;
    s.tipRadius = ReadDouble("Tip Radius", s.tipRadius, 0.0, 10.0);
    s.noise = ReadDouble("Noise", kDefaultSimulatorNoise, 0.0, 1.0);
    // Without a seed of the profile's, each start has noise of its own: a fixed default made
    // the first run after every start the same, hit for hit.
    s.seedFixed = !GetProfileString(kSection, "Seed").empty();
    // The entry passes through a signed int both ways. Seed 4294967295 is stored as -1, and the
    // cast back gives 4294967295 again.
    s.seed = s.seedFixed ? static_cast<std::uint32_t>(GetProfileInt(kSection, "Seed", 1)) : startSeed;
    const int step = GetProfileInt(kSection, "Step Time", s.stepMs);
    if (step >= 1 && step <= 1000)
        s.stepMs = step;
    s.timeScale = ReadDouble("Time Scale", s.timeScale, kMinTimeScale, kMaxTimeScale);
    if (s_timeScaleOverride > 0.0)
        s.timeScale = s_timeScaleOverride;
    s.startHomed = GetProfileInt(kSection, "Start Homed", s.startHomed) != 0;
    s.startMotorsOn = GetProfileInt(kSection, "Start Motors On", s.startMotorsOn) != 0;
    s.scanningProbe = ScanningProbeNamed();
    return s;
}

bool ScanningProbeNamed()
{
    // The default of -1 matches neither model, so an absent entry does not count as a scanning
    // probe.
    return GetProfileInt("PROBE SYSTEM", "Probe Model", -1) == kScanningProbeModel ||
           GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1) == kScanningSensorModel;
}

bool SaveSimulatorSettings(const SSimulatedMachineSettings& s)
{
    CProfileWriteBatch batch;
    bool ok = WriteProfileInt(kSection, "Interface Type", s.interfaceType);
    // The write stands to the left of "&& ok", so it is still attempted after an earlier one has
    // failed.
    ok = WriteProfileString(kSection, "Part File", s.partFile) && ok;
    ok = WriteProfileString(kSection, "Part Offset X", FormatFixed(s.partOffset.x, 6)) && ok;
    ok = WriteProfileString(kSection, "Part Offset Y", FormatFixed(s.partOffset.y, 6)) && ok;
    ok = WriteProfileString(kSection, "Part Offset Z", FormatFixed(s.partOffset.z, 6)) && ok;
    ok = WriteProfileString(kSection, "Part Rotation", FormatFixed(s.partRotation, 6)) && ok;
    ok = WriteProfileInt(kSection, "Show Pendant", s.showPendant ? 1 : 0) && ok;
    ok = WriteProfileString(kSection, "Tip Radius", FormatFixed(s.tipRadius, 8)) && ok;
    ok = WriteProfileString(kSection, "Noise", FormatFixed(s.noise, 8)) && ok;
    // A seed drawn at start is left out; stored, it would be read as fixed by the next load.
    if (s.seedFixed)
        ok = WriteProfileInt(kSection, "Seed", static_cast<int>(s.seed)) && ok;
    ok = WriteProfileInt(kSection, "Step Time", s.stepMs) && ok;
    ok = WriteProfileString(kSection, "Time Scale", FormatFixed(s.timeScale, 6)) && ok;
    ok = WriteProfileInt(kSection, "Start Homed", s.startHomed ? 1 : 0) && ok;
    ok = WriteProfileInt(kSection, "Start Motors On", s.startMotorsOn ? 1 : 0) && ok;
    // Commit also stands first, so the writes that succeeded are committed even when another
    // failed.
    return batch.Commit() && ok;
}

bool SetSimulatorTimeScaleOverride(double scale)
{
    // NaN fails this comparison and is caught by the finite check below. A refused scale leaves
    // the previous override in force.
    if (scale <= 0.0) {
        s_timeScaleOverride = 0.0;
        return true;
    }
    if (!std::isfinite(scale) || scale < kMinTimeScale || scale > kMaxTimeScale)
        return false;
    s_timeScaleOverride = scale;
    return true;
}

bool ParseTimeScaleSwitch(int argc, const char* const* argv, std::string& error)
{
    static const std::string kSwitch = "--time-scale";
    // The loop goes on after a match, so the last of several valid switches wins.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        if (arg == kSwitch) {
            if (i + 1 >= argc) {
                error = "--time-scale needs a number";
                return false;
            }
            value = argv[++i];
        } else if (arg.rfind(kSwitch + "=", 0) == 0) {
            value = arg.substr(kSwitch.size() + 1);
        } else {
            continue;
        }
        // The whole text must be the number.
        double scale = 0.0;
        // The setter takes 0 as "no override" and returns true, hence the separate test of the
        // sign. "--time-scale=0" therefore clears an earlier override and is still reported as an
        // error.
        if (!ParseWholeNumber(value, scale) || !SetSimulatorTimeScaleOverride(scale) || scale <= 0.0) {
            error = "--time-scale: \"" + value + "\" is not a number from 0.01 to 100000";
            return false;
        }
    }
    return true;
}
