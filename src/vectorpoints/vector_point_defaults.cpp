/*
 * Moves a VectorPointDefaults between memory and the application profile, under one section for
 * the general values and one for the search pattern. Load reads key by key with a fallback for
 * each, so an empty profile still yields a complete object. Save writes the same keys back,
 * carries on after a failed write and reports the failure in its one result. SaveTarget rewrites
 * the XYZ target alone and is also a step of Save, so both use the same keys and precision.
 */
#include "vectorpoints/vector_point_defaults.h"

#include "platform/profile.h"
#include "platform/typed_profile.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr const char* kDcc = "DCC Settings";

Vec3 LoadTriple(const char* x, const char* y, const char* z, Vec3 fallback)
{
    return {GetProfileDouble(kSystem, x, fallback.x), GetProfileDouble(kSystem, y, fallback.y),
            GetProfileDouble(kSystem, z, fallback.z)};
}

bool SaveTriple(const char* x, const char* y, const char* z, Vec3 v, int decimals)
{
    bool ok = WriteProfileDouble(kSystem, x, v.x, decimals);
    // The write stands left of &&, so Y and Z are still written after X failed; the other order
    // would skip them.
    ok = WriteProfileDouble(kSystem, y, v.y, decimals) && ok;
    return WriteProfileDouble(kSystem, z, v.z, decimals) && ok;
}

} // namespace

VpMethod VpMethodFrom(int value)
{
    switch (value) {
    // The cast is reached for these numbers alone: 242 gives kXyz, while 245 or 0 gives kNoData. A
    // new VpMethod value must be added here too, or Load turns it into kNoData.
    case 240: case 241: case 242: case 243: case 244: case 938:
        return static_cast<VpMethod>(value);
    default:
        return VpMethod::kNoData;
    }
}

VectorPointDefaults VectorPointDefaults::Load()
{
    VectorPointDefaults d;
    d.method = VpMethodFrom(GetProfileInt(kSystem, "Vec Point Mode", 240));
    d.standOff = GetProfileDouble(kSystem, "Vec Point SO", 0.15);
    d.ijk = LoadTriple("Vec Point I", "Vec Point J", "Vec Point K", {0, 0, 1});
    d.target = LoadTriple("Vec Point X", "Vec Point Y", "Vec Point Z", {});
    d.step = LoadTriple("Vec Point X Step", "Vec Point Y Step", "Vec Point Z Step", {});
    d.upper = GetProfileDouble(kSystem, "Vpt High", 0.001);
    d.lower = GetProfileDouble(kSystem, "Vpt Low", -0.001);
    d.probeDev = GetProfileDouble(kSystem, "Vpt Probe", 0.0002);
    // Save stores the enum's own number, 246 or 270; anything but 270 is read back as kNormal.
    d.evaluation = GetProfileInt(kSystem, "Vpt Method", 246) == 270 ? VpEvaluation::kParaxial : VpEvaluation::kNormal;
    d.lastFile = GetProfileString(kSystem, "Last Vector File", "");
    d.hitCount = GetProfileInt(kDcc, "Vpt Scan Ct", 3);
    d.searchDiameter = GetProfileDouble(kDcc, "Vpt Scan D", 0.3);
    return d;
}

bool VectorPointDefaults::Save() const
{
    bool ok = WriteProfileInt(kSystem, "Vec Point Mode", static_cast<int>(method));
    ok = WriteProfileDouble(kSystem, "Vec Point SO", standOff, 8) && ok;
    ok = SaveTriple("Vec Point I", "Vec Point J", "Vec Point K", ijk, 10) && ok;
    ok = SaveTarget() && ok;
    ok = SaveTriple("Vec Point X Step", "Vec Point Y Step", "Vec Point Z Step", step, 10) && ok;
    ok = WriteProfileDouble(kSystem, "Vpt High", upper, 8) && ok;
    ok = WriteProfileDouble(kSystem, "Vpt Low", lower, 8) && ok;
    ok = WriteProfileDouble(kSystem, "Vpt Probe", probeDev, 8) && ok;
    ok = WriteProfileInt(kSystem, "Vpt Method", static_cast<int>(evaluation)) && ok;
    ok = WriteProfileString(kSystem, "Last Vector File", lastFile) && ok;
    ok = WriteProfileInt(kDcc, "Vpt Scan Ct", hitCount) && ok;
    return WriteProfileDouble(kDcc, "Vpt Scan D", searchDiameter, 8) && ok;
}

bool VectorPointDefaults::SaveTarget() const
{
    return SaveTriple("Vec Point X", "Vec Point Y", "Vec Point Z", target, 10);
}
