// Moving the run-time settings between the application profile and the program-wide
// globals and the frame's machine fields, and the non-linear compensation tables from
// "Lerror.DAT".
#include "shell/runtime_settings.h"

#include "devices/interface_type.h"
#include "machine/motion_service.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/lin_error_entry.h"
#include "model/option_bits.h"
#include "model/services/measuring_context.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "shell/runtime_settings_host.h"
#include "machine/probing/linear_comp_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Moves settings between the application profile and the running program in both directions. Each
// loader reads its entries with a default for a missing one and passes them to globals, the motion
// service or the host; each saver writes its group inside one batch and returns what Commit
// reports. The tolerance presets are driven by two tables that loading and saving share, so a key
// has one spelling for both. LoadSystemSettings depends on its order, because later steps refine
// or test words that earlier ones took.
constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr const char* kProbe = "PROBE SYSTEM";
constexpr const char* kComp = "COMP SETTINGS";
constexpr const char* kDcc = "DCC Settings";

// Defaults of the five tolerance presets.
struct PresetDefaults {
    // Magnitudes, all positive; the minus entries negate them when the default is fetched. The
    // linear value serves X, Y, Z and diameters alike.
    double linear, radial, angle, vordel;
    int metric, inch, angular;
};
constexpr PresetDefaults kPresetDefaults[kTolerancePresets] = {
    {0.003984063745, 0.005905511811, 0.5, 0.003984063745, 2, 3, 2},
    {0.001968503937, 0.005905511811, 0.5, 0.001968503937, 3, 5, 3},
    {0.01, 0.005, 1.0, 0.01, 3, 2, 1},
    {0.005, 0.002, 0.5, 0.01, 3, 4, 3},
    {0.005, 0.002, 0.5, 0.01, 4, 4, 4},
};

// The preset entries in their profile order: name format, value array, default.
struct PresetDouble {
    // The %d takes the preset index counted from 0, so the first X entry is "+Tol X Axis 0". The
    // text is the stored key: changing it makes existing profiles fall back to the default.
    const char* format;
    double* values;
    // A function instead of a member pointer, because half of the entries need the sign turned:
    // preset 2 has linear 0.01, so its "-Tol X Axis 2" defaults to -0.01.
    double (*defaultOf)(const PresetDefaults&);
};
// A row added here is both loaded and saved; its array needs room for kTolerancePresets values.
const PresetDouble kPresetDoubles[] = {
    {"+Tol X Axis %d", g_tolPlusX, [](const PresetDefaults& d) { return d.linear; }},
    {"-Tol X Axis %d", g_tolMinusX, [](const PresetDefaults& d) { return -d.linear; }},
    {"+Tol Y Axis %d", g_tolPlusY, [](const PresetDefaults& d) { return d.linear; }},
    {"-Tol Y Axis %d", g_tolMinusY, [](const PresetDefaults& d) { return -d.linear; }},
    {"+Tol Z Axis %d", g_tolPlusZ, [](const PresetDefaults& d) { return d.linear; }},
    {"-Tol Z Axis %d", g_tolMinusZ, [](const PresetDefaults& d) { return -d.linear; }},
    {"+Tol of Diameters %d", g_tolPlusDiameter, [](const PresetDefaults& d) { return d.linear; }},
    {"-Tol of Diameters %d", g_tolMinusDiameter, [](const PresetDefaults& d) { return -d.linear; }},
    {"+Tol of Radial %d", g_tolPlusRadial, [](const PresetDefaults& d) { return d.radial; }},
    {"-Tol of Radial %d", g_tolMinusRadial, [](const PresetDefaults& d) { return -d.radial; }},
    {"+Tol of Angles %d", g_tolPlusAngle, [](const PresetDefaults& d) { return d.angle; }},
    {"-Tol of Angles %d", g_tolMinusAngle, [](const PresetDefaults& d) { return -d.angle; }},
    {"Vordel %d", g_vordelTol, [](const PresetDefaults& d) { return d.vordel; }},
};
struct PresetInt {
    const char* format;
    int* values;
    // A plain member pointer is enough here, since no precision needs its sign changed.
    int PresetDefaults::*defaultValue;
};
const PresetInt kPresetInts[] = {
    {"Metric Precision %d", g_metricPrecision, &PresetDefaults::metric},
    {"Inch Precision %d", g_inchPrecision, &PresetDefaults::inch},
    {"Angle Precision %d", g_anglePrecision, &PresetDefaults::angular},
};

// The option word from its decimal text: truncated toward zero, low 32 bits. A value no
// 64-bit integer holds (inf, 1e300) is not a word at all and gives the default.
std::uint32_t OptionWordFromDouble(double value)
{
    // The limit is a power of two and so exact as a double, which the largest signed 64-bit
    // integer is not.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // takes the default. 0x1002 is 4098, the same word a missing "cflags" entry gives.
    if (!(value > -kLimit && value < kLimit))
        return 0x1002;
    // The signed step keeps negative values defined: -1.0 becomes 0xFFFFFFFF, whereas converting a
    // negative double straight to an unsigned type is undefined. 4294967298.0, which is 2^32 + 2,
    // gives 2.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

} // namespace

// Takes ownership of the host and keeps plain references to the rest. Nothing is read from the
// profile until a loader is called.
RuntimeSettings::RuntimeSettings(std::unique_ptr<IRuntimeSettingsHost> host, IMotionService& motion,
                                 IRunProgress& run, IProgramDocument& document, MeasuringContext& measuring)
    : m_host(std::move(host)), m_motion(motion), m_run(run), m_document(document), m_measuring(measuring)
{
}

// Defined here, where the host interface is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
RuntimeSettings::~RuntimeSettings() = default;

void RuntimeSettings::LoadSystemSettings()
{
    // The date order is that of the date format loaded last time.
    m_document.StampInspectionDate();

    // These measuring codes are fixed starting values, not profile entries, so each load puts them
    // back whatever was chosen before.
    m_measuring.SetApproach('5');
    m_measuring.inside = true;
    m_measuring.radius = false;
    m_measuring.SetWorkingPlane('3');
    m_run.FinishRun();
    g_resultValueLimit = 5000.0;

    g_globalData.Motion().SetBeeperOn(GetProfileBool(kSystem, "Beeper On", true));
    // The whole format word comes first; the unit, angle and polar entries read further down are
    // then applied over it.
    g_globalData.Format().Take(static_cast<std::uint32_t>(GetProfileInt(kSystem, "default settings", 8400)));
    g_dateFormat = GetProfileInt(kSystem, "date format", 0);
    m_host->SetCrossHatch(GetProfileInt(kSystem, "Cross Hatch", 4));

    // An older integer form of the option word moves to the decimal key once.
    const int oldOptions = GetProfileInt(kSystem, "cflags settings", 0);
    // Zero means the old key is missing or has already been moved, so once both writes succeed
    // later loads skip this block. It has to stay ahead of the "cflags" read below, which then
    // finds the moved word.
    if (oldOptions != 0) {
        g_globalData.Options().Take(static_cast<std::uint32_t>(oldOptions));
        // The old key goes only once the new one holds the word, or the options are lost.
        if (WriteProfileDouble(kSystem, "cflags", static_cast<double>(g_optionFlags.GetWord()), 1))
            (void)WriteProfileInt(kSystem, "cflags settings", 0);
    }

    g_reportCompanyName = GetProfileString(kSystem, "Rprt Comp Name", "");
    g_globalData.Format().SetMetric(GetProfileFlag(kSystem, "uom", 0) != 0);
    g_globalData.Format().SetDms(GetProfileFlag(kSystem, "dms", 0) != 0);
    g_globalData.Format().SetPolar(GetProfileFlag(kSystem, "pol", 0) != 0);
    g_globalData.Format().ClearModeChange();
    g_droOn = GetProfileBool(kSystem, "DRO On", false);
    m_motion.SetReverseHitVector(GetProfileBool(kSystem, "Vector", false));

    // A double holds every 32-bit word exactly, including those above 2147483647 that do not fit
    // the int GetProfileInt returns.
    g_globalData.Options().Take(OptionWordFromDouble(GetProfileDouble(kSystem, "cflags", 4098.0)));

    g_multipointErrorLimit = GetProfileDouble(kSystem, "Multipoint Error Limit", 0.001);
    g_ipGeneration = GetProfileDouble(kSystem, "IP Generation", 0.1);
    // Raises zero, negative and very small entries to the floor: 0.005 becomes 0.01, while 0.1
    // stays.
    if (g_ipGeneration < 0.01)
        g_ipGeneration = 0.01;
    g_positionalTol = GetProfileDouble(kSystem, "Positional Tolerance", 0.002);

    g_globalData.Laser().LoadFromProfile();

    for (int n = 0; n < kTolerancePresets; ++n) {
        // The table points at the global arrays themselves, so this assignment is what sets the
        // tolerances.
        for (const PresetDouble& entry : kPresetDoubles)
            entry.values[n] = GetProfileDouble(kSystem, Format(entry.format, n),
                                                      entry.defaultOf(kPresetDefaults[n]));
        for (const PresetInt& entry : kPresetInts)
            entry.values[n] = GetProfileInt(kSystem, Format(entry.format, n), kPresetDefaults[n].*entry.defaultValue);
    }
    g_globalData.Display().LoadFromProfile();
    g_inspectionDir = GetProfileString(kSystem, "Default Inspection Dir", LoadString(6));

    // Automatic direction sensing stays on only for controllers that support it and
    // only while it is enabled.
    const int type = m_motion.GetInterfaceType();
    // Told in both cases, so that loading after a change from type 35 to another one turns the
    // setting off again.
    m_host->SetMmController(type == 35);
    // Either condition alone switches both options off, and nothing here switches them on. The
    // test reads the option word, so it must follow the "cflags" load.
    if (!GetInterfaceTypeInfo(static_cast<short>(type)).keepsAutoDirection
        || !g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault)) {
        g_globalData.Options().SetAutoDirection(false);
        g_globalData.Options().SetFourPointPlane(false);
    }
}

void RuntimeSettings::LoadProbeRackSettings()
{
    g_scrFlagsWord = SCRflags::FromStored(static_cast<std::uint32_t>(GetProfileInt(kProbe, "SCR200", 0)));
    g_globalData.RackTip().Restore(GetProfileInt(kProbe, "SCR200 Bay Loaded", 0),
                                   GetProfileInt(kProbe, "SCR200 Bay Requested", 0));
    // Only bit 0 counts: a stored 3 means loaded, a stored 2 does not.
    g_globalData.Options().SetRackTipLoaded((GetProfileInt(kProbe, "SCR200 Tip Loaded", 0) & 1) != 0);
    // The default -1 matches none of the models, so a missing entry leaves the head as not
    // motorised.
    const int headModel = GetProfileInt(kProbe, "Probe Head Model", -1);
    g_motorisedHead = headModel == 17 || headModel == 18 || headModel == 19;
}

void RuntimeSettings::LoadCompSettings()
{
    // A stored 0 is treated like a missing entry and gives 1.0; other factors, such as 0.9998,
    // pass unchanged.
    auto scale = [](const char* entry) {
        const double value = GetProfileDouble(kComp, entry, 1.0);
        return value == 0.0 ? 1.0 : value;
    };
    // "Liner" is part of the stored key and must match SaveCompSettings; respelling it would lose
    // the factors already in a profile.
    g_axisScaleX = scale("X Axis Liner Error Comp");
    g_axisScaleY = scale("Y Axis Liner Error Comp");
    g_axisScaleZ = scale("Z Axis Liner Error Comp");
    g_axisScaleA = GetProfileDouble(kComp, "A Axis Liner Error Comp", 1.0);
    g_globalData.Motion().SetNonLinearCompensation(GetProfileBool(kComp, "NonLinear", false));
    // The tables are read whether or not the "NonLinear" flag is on.
    LoadNonLinearComp();
}

void RuntimeSettings::LoadDccSettings()
{
    // Must come before the ribbon line, which asks the motion service for this value again.
    m_motion.SetDccMachine(GetProfileInt(kDcc, "DCC", 0));
    g_globalData.Motion().LoadDccFromProfile();
    // With DCC at 0 the ribbon is off even when its entry says true, and the entry is not read.
    m_host->SetMotionRibbon(m_motion.GetDccMachine() != 0 && GetProfileBool(kDcc, "Motion Ribbon", false));
}

void RuntimeSettings::LoadNonLinearComp()
{
    LoadNonLinearCompTables();
}

// In the savers a failed write shows in the batch's Commit, which each returns.
bool RuntimeSettings::SaveSystemSettings()
{
    // Opened before the first write, because the results of the single writes are dropped and only
    // Commit tells the caller of a failure.
    CProfileWriteBatch batch;
    (void)WriteProfileBool(kSystem, "Beeper On", g_globalData.Motion().BeeperOn());
    (void)WriteProfileDouble(kSystem, "cflags", static_cast<double>(g_optionFlags.GetWord()), 1);
    (void)WriteProfileDouble(kSystem, "Multipoint Error Limit", g_multipointErrorLimit, 8);
    (void)WriteProfileInt(kSystem, "date format", g_dateFormat);
    (void)WriteProfileBool(kSystem, "Vector", m_motion.GetReverseHitVector());
    // Minus tolerances are stored with their sign, as the loader expects them back without
    // negating.
    for (int n = 0; n < kTolerancePresets; ++n) {
        for (const PresetDouble& entry : kPresetDoubles)
            (void)WriteProfileDouble(kSystem, Format(entry.format, n), entry.values[n], 8);
        for (const PresetInt& entry : kPresetInts)
            (void)WriteProfileInt(kSystem, Format(entry.format, n), entry.values[n]);
    }
    g_globalData.Display().WriteToProfile();
    return batch.Commit();
}

// The laser entries are saved here with the probe system, although LoadSystemSettings is what
// loads them.
bool RuntimeSettings::SaveProbeSystemSettings()
{
    CProfileWriteBatch batch;
    (void)WriteProfileInt(kProbe, "SCR200 Bay Loaded", g_globalData.RackTip().LoadedBay());
    (void)WriteProfileInt(kProbe, "SCR200 Bay Requested", g_globalData.RackTip().RequestedBay());
    (void)WriteProfileInt(kProbe, "SCR200", static_cast<int>(g_scrFlagsWord.GetWord()));
    g_globalData.Laser().WriteToProfile();
    return batch.Commit();
}

// Writes the factors in use, so a 0 that the loader replaced for X, Y or Z is stored as 1.0.
bool RuntimeSettings::SaveCompSettings()
{
    CProfileWriteBatch batch;
    (void)WriteProfileDouble(kComp, "X Axis Liner Error Comp", g_axisScaleX, 8);
    (void)WriteProfileDouble(kComp, "Y Axis Liner Error Comp", g_axisScaleY, 8);
    (void)WriteProfileDouble(kComp, "Z Axis Liner Error Comp", g_axisScaleZ, 8);
    (void)WriteProfileDouble(kComp, "A Axis Liner Error Comp", g_axisScaleA, 8);
    (void)WriteProfileBool(kComp, "NonLinear", g_globalData.Motion().NonLinearCompensation());
    return batch.Commit();
}

bool RuntimeSettings::SaveDccSettings()
{
    CProfileWriteBatch batch;
    (void)WriteProfileInt(kDcc, "DCC", m_motion.GetDccMachine());
    g_globalData.Motion().WriteDccToProfile();
    (void)WriteProfileBool(kDcc, "Motion Ribbon", m_host->GetMotionRibbon());
    return batch.Commit();
}
