/*
 * Maps the rack's geometry and occupancy to profile entries and supplies defaults where entries
 * are missing. Default points are built from rack constants, turned into the axes of a mounting
 * position and then mirrored. Reading multiplies by a unit factor and writing divides by it, so
 * the profile stays in inches. Occupancy is kept in a global flag word that changes in memory
 * first and reaches the profile through a separate save.
 */
#include "machine/rack/rack_settings.h"

#include "model/global_data.h"
#include "model/flag_words.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"

namespace {

constexpr int kDecimals = 8;

// Rack constants (inches): where the bays lie along the rack, how far out the staging
// points stand, and the pick-up and bay levels.
struct RackConstants {
    double along[6];
    double out;
    double pickUpLevel;
    double bayLevel;
};

RackConstants ConstantsOf(RackType type)
{
    // The bays form two groups of three: the usual step is 1.181102, but from the third to the
    // fourth it is 4.921259 - 2.362204 = 2.559055.
    if (type == RackType::Scr200)
        return {{0.0, 1.181102, 2.362204, 4.921259, 6.102361, 7.283464}, -0.875, 0.0, -0.175};
    RackConstants c{{}, -0.68, 0.13, 0.0};
    // Evenly spaced at 30 mm, converted to inches: the last bay lies at 150 / 25.4 = 5.9055.
    for (int k = 0; k < 6; ++k)
        c.along[k] = k * 30.0 / 25.4;
    return c;
}

// A point given along the rack (s), out of it (o) and up (u), in the frame's axes.
Vec3 Place(int preset, double s, double o, double u)
{
    // The first four positions keep up on the third axis and turn the rack in quarter steps. The
    // next four put up on the negative second axis, and the last four put it on the first axis.
    switch (preset) {
    case 5641: return {s, o, u};
    case 5642: return {o, -s, u};
    case 5643: return {-s, -o, u};
    case 5644: return {-o, s, u};
    case 5645: return {s, -u, o};
    case 5646: return {o, -u, s};
    case 5647: return {-s, -u, -o};
    case 5648: return {-o, -u, s};
    case 5649: return {u, s, o};
    case 5650: return {u, o, -s};
    case 5651: return {u, -s, -o};
    case 5652: return {u, -o, s};
    default: return {};
    }
}

Vec3 ReadPoint(const std::string& section, const char* stem, const Vec3& fallback, double factor)
{
    Vec3 p;
    // The fallback is in inches like the stored value, so the factor applies to both.
    for (int i = 0; i < 3; ++i)
        p[i] = GetProfileDouble(section, Format("%s%d", stem, i), fallback[i]) * factor;
    return p;
}

bool WritePoint(const std::string& section, const char* stem, const Vec3& p, double factor)
{
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = WriteProfileDouble(section, Format("%s%d", stem, i), p[i] / factor, kDecimals) && ok;
    return ok;
}

// The two rack types use separate bits of one word: bay 3 is bit 2 for the SCR200 and bit 8 for
// the MCR20. The bay is not checked here, so callers must test the range 1 to 6 first.
int BayBit(int bay)
{
    return ConfiguredRackType() == RackType::Scr200 ? bay - 1 : bay + 5;
}

} // namespace

RackType ConfiguredRackType()
{
    // With neither rack bit set this still answers MCR20, so whether a rack is fitted has to be
    // asked through IsRackInstalled.
    return g_optionFlags.IsBitSet(optionbit::kFirstRackType) ? RackType::Scr200 : RackType::Mcr20;
}

bool IsRackInstalled()
{
    return g_optionFlags.IsBitSet(optionbit::kFirstRackType) || g_optionFlags.IsBitSet(optionbit::kSecondRackType);
}

const char* RackSection(RackType type)
{
    return type == RackType::Scr200 ? "SCR200" : "MCR20";
}

std::string BaySection(RackType type, int bay)
{
    return Format("%s-1 Bay %d", RackSection(type), bay - 1);
}

std::array<BayPoints, 6> PresetBayPoints(RackType type, int preset, const bool flip[3])
{
    const RackConstants c = ConstantsOf(type);
    std::array<BayPoints, 6> bays{};
    // Works on a copy and after the placing, so a flip concerns an axis of the frame, not a
    // direction of the rack.
    const auto mirrored = [&](Vec3 p) {
        for (int i = 0; i < 3; ++i)
            if (flip[i])
                p[i] = -p[i];
        return p;
    };
    for (int k = 0; k < 6; ++k) {
        const double s = c.along[k];
        // For the second SCR200 bay in position 5641 this gives nominal (1.181102, 0, -0.175) and
        // pick-up position (1.181102, 0, 0). The two staging points have the same levels but lie
        // at -0.875 on the second axis.
        bays[k].nominal = mirrored(Place(preset, s, 0.0, c.bayLevel));
        bays[k].pickUpPosition = mirrored(Place(preset, s, 0.0, c.pickUpLevel));
        bays[k].pickUpStaging = mirrored(Place(preset, s, c.out, c.pickUpLevel));
        bays[k].loadStaging = mirrored(Place(preset, s, c.out, c.bayLevel));
    }
    return bays;
}

BayPoints DefaultBayPoints(RackType type, int bay)
{
    // Guards the array index below; a bay out of range reads as zeros.
    if (bay < 1 || bay > 6)
        return {};
    const bool noFlip[3] = {false, false, false};
    return PresetBayPoints(type, kFirstRackPreset, noFlip)[bay - 1];
}

BayPoints ReadBayPoints(int bay, double factor)
{
    const RackType type = ConfiguredRackType();
    const BayPoints d = DefaultBayPoints(type, bay);
    const std::string section = BaySection(type, bay);
    // The order follows the members of BayPoints. "Rack pu" is the staging point and "Rack punom"
    // the position inside the bay.
    return {ReadPoint(section, "Rack n", d.nominal, factor), ReadPoint(section, "Rack pu", d.pickUpStaging, factor),
            ReadPoint(section, "Rack punom", d.pickUpPosition, factor),
            ReadPoint(section, "Rack load", d.loadStaging, factor)};
}

bool WriteBayPoints(RackType type, int bay, const BayPoints& p, double factor)
{
    // Written as a negation so that NaN is refused as well as zero and negative factors, before
    // WritePoint divides by it.
    if (bay < 1 || bay > 6 || !(factor > 0.0))
        return false;
    const std::string section = BaySection(type, bay);
    CProfileWriteBatch batch;
    bool ok = WritePoint(section, "Rack n", p.nominal, factor);
    ok = WritePoint(section, "Rack pu", p.pickUpStaging, factor) && ok;
    ok = WritePoint(section, "Rack punom", p.pickUpPosition, factor) && ok;
    ok = WritePoint(section, "Rack load", p.loadStaging, factor) && ok;
    return ok;
}

RackFrame ReadRackFrame(RackType type)
{
    const char* section = RackSection(type);
    RackFrame f;
    for (int i = 0; i < 3; ++i)
        f.origin[i] = GetProfileDouble(section, Format("Rack 0 Orient%d", i), 0.0);
    // Missing entries give the identity matrix, so a rack without stored rows reads as parallel to
    // the machine axes.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            f.rows[r][c] = GetProfileDouble(section, Format("Rack 0 m%d%d", r, c), r == c ? 1.0 : 0.0);
    return f;
}

bool WriteRackFrame(RackType type, const RackFrame& f)
{
    const char* section = RackSection(type);
    CProfileWriteBatch batch;
    bool ok = WriteProfileInt(section, "Rack 0 OnLine", 1);
    for (int i = 0; i < 3; ++i)
        ok = WriteProfileDouble(section, Format("Rack 0 Orient%d", i), f.origin[i], kDecimals) && ok;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ok = WriteProfileDouble(section, Format("Rack 0 m%d%d", r, c), f.rows[r][c], kDecimals) && ok;
    return WriteProfileInt(section, "Is Available", 1) && ok;
}

bool IsRackAvailable(RackType type)
{
    return GetProfileInt(RackSection(type), "Is Available", 0) != 0;
}

bool IsBayOccupied(int bay)
{
    // The range test comes first, so BayBit never sees a bay outside 1 to 6. Which bit is read
    // depends on the rack type configured at the time of the call.
    return bay >= 1 && bay <= 6 && g_scrFlagsWord.IsBitSet(BayBit(bay));
}

bool SetBayBit(int bay, bool occupied)
{
    if (bay < 1 || bay > 6)
        return false;
    // Changes memory only; the caller has to write the word to the profile if the change is to
    // last.
    g_scrFlagsWord.SetBay(BayBit(bay), occupied);
    return true;
}

bool SaveRackState()
{
    CProfileWriteBatch batch;
    // The whole word goes under this one key, including the bits of the MCR20 bays.
    bool ok = WriteProfileInt("PROBE SYSTEM", "SCR200", static_cast<int>(g_scrFlagsWord.GetWord()));
    ok = WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", g_globalData.RackTip().LoadedBay()) && ok;
    return WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", g_globalData.RackTip().RequestedBay()) && ok;
}
