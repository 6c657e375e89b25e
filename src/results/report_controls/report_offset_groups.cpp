/*
 * Decides which report offsets a feature can take and moves them between the feature and the
 * dialog's values. GetOffsetGroups looks at the feature's kind, plane code and polar flag and
 * fills a table with one entry per group. GetGroupOffset and StoreGroupOffsets then work from that
 * table alone, so a group not marked as applying is neither read nor written. Lengths are
 * converted by the feature's unit scale on the way in and out; angles are not.
 */
#include "results/report_controls/report_offset_groups.h"

#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/option_bits.h"

namespace {

// These values index the group table and the arrays in Apply, so their order is fixed. Code below
// also relies on the lengths coming first and on the three angles being consecutive.
enum : int { kX, kY, kZ, kPolRad, kPolAngle, kAxy, kAyz, kAzx };

// The characteristics and offset slots of the groups in their plain form.
void Apply(OffsetGroups& g, int group)
{
    static constexpr int kCharacteristic[] = {charindex::kX,          charindex::kY,          charindex::kZ,
                                              charindex::kPolarRadius, charindex::kPolarAngle, charindex::kAngleXy,
                                              charindex::kAngleYz,     charindex::kAngleZx};
    // The polar angle has no slot of its own here, because it depends on the plane; PlaneLocation
    // fills it in.
    static constexpr int kSlot[] = {0, 1, 2, 9, -1, 3, 4, 5};
    // Mark bits are not slot numbers: the XY angle, for instance, uses slot 3 but bit 5.
    static constexpr int kMark[] = {0, 1, 2, 8, 9, 5, 6, 7};
    OffsetGroupInfo& info = g[static_cast<size_t>(group)];
    info.applies = true;
    info.characteristic = kCharacteristic[group];
    info.slots[0] = kSlot[group];
    // X, Y, Z and the polar radius are lengths; every group after them is an angle and must not be
    // scaled.
    info.isLength = group <= kPolRad;
    info.markBit = kMark[group];
}

void ApplyAll(OffsetGroups& g, std::initializer_list<int> groups)
{
    for (int group : groups)
        Apply(g, group);
}

/// Polar-angle slot of a plane code: 6 XY, 7 YZ, 8 ZX; -1 for other codes.
int PolarSlot(char code)
{
    switch (code) {
    case '2': case 'A': return 6;
    case '6': case 'B': return 7;
    case '4': case 'C': return 8;
    default: return -1;
    }
}

// Two codes share each axis: 4 and 6 give X, 1 and 9 give Y, 2 and 8 give Z. Any other code adds
// nothing.
void AxisByCode(OffsetGroups& g, char code)
{
    switch (code) {
    case '4': case '6': Apply(g, kX); break;
    case '1': case '9': Apply(g, kY); break;
    case '2': case '8': Apply(g, kZ); break;
    default: break;
    }
}

/// Location in a plane: polar radius and the plane's polar angle, or two axes.
void PlaneLocation(OffsetGroups& g, char code, bool polar)
{
    const int slot = PolarSlot(code);
    if (slot < 0)
        return;
    if (polar) {
        ApplyAll(g, {kPolRad, kPolAngle});
        // Replaces the -1 set by Apply; for code A the polar angle is stored in slot 6.
        g[kPolAngle].slots[0] = slot;
        return;
    }
    if (slot == 6)
        ApplyAll(g, {kX, kY});
    else if (slot == 7)
        ApplyAll(g, {kY, kZ});
    else
        ApplyAll(g, {kX, kZ});
}

/// Points and cylinders of a code without a plane: the angle groups also set the
/// polar-angle offsets.
void AnglesAlsoPolar(OffsetGroups& g)
{
    for (int group : {kAxy, kAyz, kAzx})
        g[static_cast<size_t>(group)].slots[1] = 6 + (group - kAxy);
}

} // namespace

OffsetGroups GetOffsetGroups(const ent_tp& f)
{
    OffsetGroups g{};
    if (f.m_formatFlags.IsBitSet(formatbit::kDeleted))
        return g;
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const char code = f.m_planeCode;
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    // A kind that is not found is treated like one without offsets.
    switch (kind ? kind->result : KindResult::kNone) {
    case KindResult::kPoint:
        if (code == '5' || code == 'D') {
            if (polar) {
                ApplyAll(g, {kPolRad, kAxy, kAyz, kAzx});
                // In the polar form the angle groups keep their slots but report the polar
                // characteristics, which are expected to be numbered consecutively in the same
                // order.
                for (int group : {kAxy, kAyz, kAzx})
                    g[static_cast<size_t>(group)].characteristic = charindex::kPolarAngleXy + (group - kAxy);
                AnglesAlsoPolar(g);
            } else {
                ApplyAll(g, {kX, kY, kZ});
            }
        } else if (PolarSlot(code) >= 0 && (code == 'A' || code == 'B' || code == 'C')) {
            // Only the letter codes mean a plane for a point. PolarSlot also accepts 2, 4 and 6,
            // but those name a single axis here and fall through to AxisByCode.
            PlaneLocation(g, code, polar);
        } else {
            AxisByCode(g, code);
        }
        break;
    case KindResult::kLine: {
        AxisByCode(g, f.m_directionCode);
        const char plane = f.GetProjectionPlane();
        if (plane == 'A')
            Apply(g, kAxy);
        else if (plane == 'B')
            Apply(g, kAyz);
        else if (plane == 'C')
            Apply(g, kAzx);
        break;
    }
    case KindResult::kCircle:
        PlaneLocation(g, code, polar);
        break;
    case KindResult::kCylinder:
        PlaneLocation(g, code, polar);
        ApplyAll(g, {kAxy, kAyz, kAzx});
        // With a plane code, slots 6 to 8 are left to the polar angle group; without one, the
        // angle groups fill them.
        if (PolarSlot(code) < 0)
            AnglesAlsoPolar(g);
        break;
    case KindResult::kPlane:
        ApplyAll(g, {kAxy, kAyz, kAzx});
        AxisByCode(g, f.m_directionCode);
        break;
    case KindResult::kSphere:
        if (polar)
            ApplyAll(g, {kPolRad, kAxy, kAyz, kAzx});
        else
            ApplyAll(g, {kX, kY, kZ});
        break;
    case KindResult::kAngle:
        // A plain angle borrows the XY angle group, then reports its own characteristic and is
        // marked for degrees, minutes and seconds.
        Apply(g, kAxy);
        g[kAxy].characteristic = charindex::kAngle;
        g[kAxy].asDms = true;
        break;
    case KindResult::kDistance:
        switch (code) {
        case '4': case '6': case '1': case '9': case '2': case '8': AxisByCode(g, code); break;
        case 'A': ApplyAll(g, {kX, kY}); break;
        case 'B': ApplyAll(g, {kY, kZ}); break;
        case 'C': ApplyAll(g, {kX, kZ}); break;
        default: ApplyAll(g, {kX, kY, kZ}); break;
        }
        break;
    case KindResult::kCone:
        if (code == '2')
            ApplyAll(g, {kX, kY});
        else if (code == '6')
            ApplyAll(g, {kY, kZ});
        else if (code == '4')
            ApplyAll(g, {kX, kZ});
        break;
    case KindResult::kNone: case KindResult::kPointCloud: case KindResult::kPlanarProfile:
    case KindResult::kCircularProfile: case KindResult::kCadTransform: case KindResult::kStep:
    case KindResult::kStylusChange: case KindResult::kSlot:
        break;
    }
    return g;
}

double GetGroupOffset(const ent_tp& f, const OffsetGroupInfo& group)
{
    if (!group.applies || group.slots[0] < 0)
        return 0.0;
    // Slots hold unscaled lengths: with a unit scale of 25.4, a stored 0.1 is returned as 2.54.
    const double stored = f.m_reportOffsets[group.slots[0]];
    return group.isLength ? stored * f.GetUnitScale() : stored;
}

// The reverse of GetGroupOffset. Returns how many groups were stored, counting those whose value
// is zero.
int StoreGroupOffsets(ent_tp& f, const OffsetGroups& groups, const std::array<double, kOffsetGroupCount>& values)
{
    int stored = 0;
    const double scale = f.GetUnitScale();
    for (size_t i = 0; i < groups.size(); ++i) {
        const OffsetGroupInfo& group = groups[i];
        if (!group.applies || group.slots[0] < 0)
            continue;
        // A scale of zero would divide by zero, so the value is then stored as given.
        const double value = group.isLength && scale != 0.0 ? values[i] / scale : values[i];
        for (int slot : group.slots)
            if (slot >= 0)
                f.m_reportOffsets[slot] = value;
        // A zero offset clears the mark, so the bit tells whether the group has an offset in
        // force.
        if (group.markBit >= 0)
            f.m_offsetFlags.Select(group.markBit, values[i] != 0.0);
        ++stored;
    }
    return stored;
}
