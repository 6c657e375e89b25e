/*
 * Decides which of the fixed tag rows a feature offers and copies the stored defaults into its
 * print flags. BuildTagRows resets each row, then KindTagRows picks one function by the kind's
 * result class, and that function marks rows through the shared Rows helper. The real-time codes
 * come last, because they depend on which rows ended up present and on the characteristic each one
 * holds. TagRowValue and ApplyTagDefaults both read a finished TagRowSet, so the set has to be
 * built from the same feature first.
 */
#include "results/report_controls/feature_tag_rows.h"

#include "model/reported_value.h"
#include "model/creation_code.h"

#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/unit_scale.h"
#include "model/size_mode.h"
#include "model/option_bits.h"
#include "model/step_table.h"

#include <cmath>
#include <initializer_list>

namespace {

// Indexed by TagRow, so the order must follow that enum. The doubled ampersand shows as a single
// one in a static control, where a lone & would underline the next letter.
const char* const kDefaultLabel[kTagRowCount] = {"X Axis:", "Y-Axis:", "Z-Axis:", "Pol-R", "Pol Angle:",
                                                 "Vordel:", "Text:", "Diameter", "Inc. Angle", "AX/Y",
                                                 "AY/Z", "AZ/X", "GD&&T Tol", "GD&&T Angle"};

// Writes straight into the caller's TagRowSet, which must outlive this object. The dialog order
// comes from the row index, so the order of the calls does not affect how rows are listed.
class Rows {
public:
    explicit Rows(TagRowSet& set) : m_set(set) {}
    // Adding a row twice is harmless: the last characteristic wins. Nothing here removes a row
    // again; CircleTagRows does that on the set itself.
    void Add(int row, int characteristic)
    {
        m_set.present[static_cast<size_t>(row)] = true;
        m_set.characteristic[static_cast<size_t>(row)] = characteristic;
    }
    // Changes only the text; the row still needs Add to become present.
    void Label(int row, const char* text) { m_set.label[static_cast<size_t>(row)] = text; }
    /// X, Y or Z by a keypad code.
    void Axis(char code)
    {
        // Two codes lead to each axis. Any other code adds nothing, so a feature can be taggable
        // and still have no rows, as a point with code '3' is.
        switch (code) {
        case '4': case '6': Add(kTagX, charindex::kX); break;
        case '1': case '9': Add(kTagY, charindex::kY); break;
        case '2': case '8': Add(kTagZ, charindex::kZ); break;
        default: break;
        }
    }
    void Angles()
    {
        Add(kTagAxy, charindex::kAngleXy);
        Add(kTagAyz, charindex::kAngleYz);
        Add(kTagAzx, charindex::kAngleZx);
    }
    // The position rows exist only while the bilateral format bit is clear. They carry the special
    // negative characteristics, which TagRowValue and the dialog treat separately from table
    // values.
    void Gdt(const ent_tp& f, bool withAngle = true)
    {
        if (f.m_formatFlags.IsBitSet(formatbit::kBilateral))
            return;
        Add(kTagGdtTol, kTruePositionRow);
        if (withAngle)
            Add(kTagGdtAngle, kTruePositionAngleRow);
    }
    // Only '4' and '8' mean radius; any other size code falls back to diameter. The characteristic
    // stored here also decides the real-time code of the row later.
    void Size(char sizeCode)
    {
        const bool radius = sizeCode == '4' || sizeCode == '8';
        Add(kTagSize, radius ? charindex::kRadius : charindex::kDiameter);
        Label(kTagSize, radius ? "Radius" : "Diameter");
    }
    /// Location in the plane of a plane code: polar pair or two axes, then GD&T rows.
    bool PlaneLocation(const ent_tp& f, char code, bool polar)
    {
        // Digit and letter name the same plane. The result is a pair of axis indexes, so '4' or
        // 'C' gives 0 and 2, the X and Z rows. An unknown code returns before any row is added,
        // the GD&T rows included.
        int a = -1, b = -1;
        switch (code) {
        case '2': case 'A': a = 0, b = 1; break;
        case '6': case 'B': a = 1, b = 2; break;
        case '4': case 'C': a = 0, b = 2; break;
        default: return false;
        }
        if (polar) {
            Add(kTagPolRad, charindex::kPolarRadius);
            Add(kTagPolAngle, charindex::kPolarAngle);
        } else {
            // The axis index serves as row offset and as characteristic, which holds only while X,
            // Y and Z are numbered 0, 1, 2 in both.
            Add(kTagX + a, a);
            Add(kTagX + b, b);
        }
        Gdt(f);
        return true;
    }

private:
    TagRowSet& m_set;
};

// Needs the final rows: absent ones get code 0, and the size and angle codes are then corrected
// from what the kind's function chose.
void SetRealTimeCodes(const ent_tp& f, TagRowSet& s)
{
    // Indexed by TagRow. The two zeros belong to the text row and the GD&T angle row, which have
    // no real-time code even when present.
    static constexpr char kCode[kTagRowCount] = {'6', '9', '8', 'R', 'P', 'T', 0, '2', 'I', 'A', 'B', 'C', 'G', 0};
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool shaft = f.m_kind == Kind::Cylinder || f.m_kind == Kind::Cone;
    for (int row = 0; row < kTagRowCount; ++row)
        s.realTimeCode[static_cast<size_t>(row)] = s.present[static_cast<size_t>(row)] ? kCode[row] : 0;
    // Looks at the characteristic rather than the feature's size mode, so the code cannot disagree
    // with the label Size has set.
    if (s.present[kTagSize] && s.characteristic[kTagSize] == charindex::kRadius)
        s.realTimeCode[kTagSize] = '4';
    // In polar display the three angle rows take 'J', 'K' and 'L' in place of 'A', 'B' and 'C';
    // kTagAyz is one past kTagAxy and so gets 'K'. This needs the three rows to stay adjacent in
    // the enum. Cylinders and cones keep 'A' to 'C'.
    if (polar && !shaft) {
        for (int row : {kTagAxy, kTagAyz, kTagAzx})
            if (s.present[static_cast<size_t>(row)])
                s.realTimeCode[static_cast<size_t>(row)] = static_cast<char>('J' + (row - kTagAxy));
    }
}

/// What BuildTagRows hands each kind's rows.
struct TagContext {
    const ent_tp& f;
    TagRowSet& s;
    Rows& rows;
    bool polar;
    char code; ///< the plane code
};

// The letters are tested first because digits mean something else here than in PlaneLocation: '6'
// is the X axis for a point, not the YZ plane. The remaining codes therefore go to Axis.
void PointTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    if (t.code == 'A' || t.code == 'B' || t.code == 'C') {
        rows.PlaneLocation(t.f, t.code, t.polar);
    } else if (t.code == '5' || t.code == 'D') {
        // A point in space in polar form has three angles, one per plane, so they use the angle
        // rows and leave the single polar angle row empty.
        if (t.polar) {
            rows.Add(kTagPolRad, charindex::kPolarRadius);
            rows.Add(kTagAxy, charindex::kPolarAngleXy);
            rows.Add(kTagAyz, charindex::kPolarAngleYz);
            rows.Add(kTagAzx, charindex::kPolarAngleZx);
        } else {
            rows.Add(kTagX, charindex::kX);
            rows.Add(kTagY, charindex::kY);
            rows.Add(kTagZ, charindex::kZ);
        }
        // A point in space gets the tolerance row but no angle row.
        rows.Gdt(t.f, false);
    } else {
        rows.Axis(t.code);
    }
}

// Location and angle are chosen independently: the direction code picks one or two axes, the
// projection plane picks the angles. Direction '9' with projection 'A' gives the Y row and the XY
// angle.
void LineTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    const char pierce = t.f.m_directionCode;
    switch (pierce) {
    case 'A': rows.Add(kTagX, charindex::kX); rows.Add(kTagY, charindex::kY); break;
    case 'B': rows.Add(kTagY, charindex::kY); rows.Add(kTagZ, charindex::kZ); break;
    case 'C': rows.Add(kTagX, charindex::kX); rows.Add(kTagZ, charindex::kZ); break;
    default: rows.Axis(pierce); break;
    }
    switch (t.f.GetProjectionPlane()) {
    case 'A': rows.Add(kTagAxy, charindex::kAngleXy); break;
    case 'B': rows.Add(kTagAyz, charindex::kAngleYz); break;
    case 'C': rows.Add(kTagAzx, charindex::kAngleZx); break;
    case '5': rows.Angles(); break;
    default: break;
    }
}

// PlaneLocation is asked for axes even in polar display, because its GD&T rows are wanted either
// way. With a plane code it does not know, a polar circle still gets its radius and angle, but no
// GD&T rows.
void CircleTagRows(const TagContext& t)
{
    t.rows.PlaneLocation(t.f, t.code, false);
    if (t.polar) {
        // The polar pair replaces the axes for any plane code.
        t.s.present[kTagX] = t.s.present[kTagY] = t.s.present[kTagZ] = false;
        t.rows.Add(kTagPolRad, charindex::kPolarRadius);
        t.rows.Add(kTagPolAngle, charindex::kPolarAngle);
    }
    t.rows.Size(SizeModeOf(t.f));
}

// A plane is located along one axis only. A digit direction code names it; for any other code it
// is taken from the normal.
void PlaneTagRows(const TagContext& t)
{
    const char pierce = t.f.m_directionCode;
    if (pierce == '4' || pierce == '6' || pierce == '1' || pierce == '9' || pierce == '2' || pierce == '8') {
        t.rows.Axis(pierce);
    } else {
        // The axis the normal leans on most (the first of equals).
        const double* n = t.f.m_geometry.plane.normal;
        int axis = 0;
        // Absolute values make the direction of the normal irrelevant: (0.1, -0.8, 0.6) selects
        // index 1, the Y row. A zero normal stays at index 0, X.
        for (int i = 1; i < 3; ++i)
            if (std::fabs(n[i]) > std::fabs(n[axis]))
                axis = i;
        t.rows.Add(kTagX + axis, charindex::kX + axis);
    }
    t.rows.Angles();
}

void CylinderTagRows(const TagContext& t)
{
    t.rows.Angles();
    t.rows.PlaneLocation(t.f, t.code, t.polar);
    t.rows.Size(SizeModeOf(t.f));
}

// The form code decides what the cone is reported as: 3 its apex, 1 a size alone, 2 a depth alone,
// and any other value the full set with the included angle.
void ConeTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    switch (t.f.m_geometry.cone.formCode) {
    case 3:
        if (t.polar) {
            rows.Add(kTagPolRad, charindex::kPolarRadius);
            rows.Add(kTagAxy, charindex::kPolarAngleXy);
            rows.Add(kTagAyz, charindex::kPolarAngleYz);
            rows.Add(kTagAzx, charindex::kPolarAngleZx);
        } else {
            rows.Add(kTagX, charindex::kApexX);
            rows.Add(kTagY, charindex::kApexY);
            rows.Add(kTagZ, charindex::kApexZ);
        }
        break;
    case 1:
        rows.Size(SizeModeOf(t.f));
        break;
    // The depth borrows the X row, so it also uses that row's tag bits, its real-time code '6' and
    // the location default.
    case 2:
        rows.Add(kTagX, charindex::kX);
        rows.Label(kTagX, "Eff. Depth");
        break;
    default:
        rows.PlaneLocation(t.f, t.code, t.polar);
        rows.Size(SizeModeOf(t.f));
        rows.Add(kTagIncAngle, charindex::kIncludedAngle);
        rows.Angles();
        break;
    }
}

void SphereTagRows(const TagContext& t)
{
    if (t.polar) {
        t.rows.Add(kTagPolRad, charindex::kPolarRadius);
        t.rows.Angles();
    } else {
        t.rows.Add(kTagX, charindex::kX);
        t.rows.Add(kTagY, charindex::kY);
        t.rows.Add(kTagZ, charindex::kZ);
    }
    t.rows.Size(SizeModeOf(t.f));
}

// A letter code selects one projected angle. Otherwise the construction choice decides between all
// three projections and a single angle, which borrows the XY row under its own label.
void AngleTagRows(const TagContext& t)
{
    if (t.code == 'A')
        t.rows.Add(kTagAxy, charindex::kAngleXy);
    else if (t.code == 'B')
        t.rows.Add(kTagAyz, charindex::kAngleYz);
    else if (t.code == 'C')
        t.rows.Add(kTagAzx, charindex::kAngleZx);
    else if (t.f.m_constructionChoice == 684)
        t.rows.Angles();
    else {
        t.rows.Add(kTagAxy, charindex::kAngle);
        t.rows.Label(kTagAxy, "Theta");
    }
}

// Polar rows replace the axes only for a planar distance; any other distance shows axes even with
// the polar bit set. Codes that name neither a plane nor an axis, such as '5', give all three
// axes.
void DistanceTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    const char code = t.code;
    if (t.polar && t.f.IsPlanarDistance()) {
        rows.Add(kTagPolRad, charindex::kPolarRadius);
        // Adds the letter's offset to the XY characteristic, so 'B' gives the one after it, YZ.
        // The three polar angles must stay consecutive in that order.
        if (code == 'A' || code == 'B' || code == 'C')
            rows.Add(kTagPolAngle, charindex::kPolarAngleXy + (code - 'A'));
        else {
            rows.Add(kTagAxy, charindex::kPolarAngleXy);
            rows.Add(kTagAyz, charindex::kPolarAngleYz);
            rows.Add(kTagAzx, charindex::kPolarAngleZx);
        }
        return;
    }
    switch (code) {
    case 'A': rows.Add(kTagX, charindex::kX); rows.Add(kTagY, charindex::kY); break;
    case 'B': rows.Add(kTagY, charindex::kY); rows.Add(kTagZ, charindex::kZ); break;
    case 'C': rows.Add(kTagZ, charindex::kZ); rows.Add(kTagX, charindex::kX); break;
    case '4': case '6': case '1': case '9': case '2': case '8': rows.Axis(code); break;
    default:
        rows.Add(kTagX, charindex::kX);
        rows.Add(kTagY, charindex::kY);
        rows.Add(kTagZ, charindex::kZ);
        break;
    }
}

/// False for a step without rows.
bool StepTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    const StepInfo* step = FindStep(t.f.m_geometry.step.subId);
    // A sub id that is not in the step table is handled like a step without tags.
    switch (step ? step->tags : StepTags::kNone) {
    case StepTags::kStylus:
        rows.Add(kTagX, charindex::kX);
        rows.Add(kTagY, charindex::kY);
        rows.Add(kTagZ, charindex::kZ);
        rows.Add(kTagSize, charindex::kDiameter);
        rows.Label(kTagSize, "Diameter");
        rows.Add(kTagVordel, charindex::kLength);
        return true;
    case StepTags::kResult:
        rows.Add(kTagVordel, charindex::kX);
        return true;
    case StepTags::kText:
        // The text row has no number, so it holds -1 and TagRowValue returns 0 for it.
        rows.Add(kTagText, -1);
        return true;
    case StepTags::kVectorSet:
        // Translation and rotation steps tag the components of their vector that are set.
        t.s.caption = t.f.m_geometry.step.text;
        // With a vector of (1, 0, -2) only the X and Z rows appear. An all-zero vector leaves the
        // step taggable with no rows.
        for (int i = 0; i < 3; ++i)
            if (t.f.m_location[i] != 0.0)
                rows.Add(kTagX + i, charindex::kX + i);
        return true;
    case StepTags::kNone:
        break;
    }
    return false;
}

// How the slot was created decides the layout. In polar display the four-point intersection type
// has no rows at all, yet KindTagRows still reports it as taggable.
void SlotTagRows(const TagContext& t)
{
    Rows& rows = t.rows;
    const char code = t.code;
    if (CreationOf(t.f) == CreationCode::kIntersect4) {
        if (t.polar)
            return;
        if (code == '2') {
            rows.Add(kTagX, charindex::kX);
            rows.Add(kTagY, charindex::kY);
            rows.Add(kTagAxy, charindex::kAngleXy);
        } else if (code == '6') {
            rows.Add(kTagY, charindex::kY);
            rows.Add(kTagZ, charindex::kZ);
            rows.Add(kTagAyz, charindex::kAngleYz);
        } else if (code == '4') {
            rows.Add(kTagZ, charindex::kZ);
            rows.Add(kTagX, charindex::kX);
            rows.Add(kTagAzx, charindex::kAngleZx);
        }
    } else if (CreationOf(t.f) == CreationCode::kOvalSlot) {
        // The extended length borrows the polar radius row, and with it that row's tag bits and
        // real-time code.
        rows.Add(kTagPolRad, charindex::kLength);
        rows.Label(kTagPolRad, "Ext. Len.");
        switch (t.f.GetProjectionPlane()) {
        case 'A': rows.Add(kTagX, charindex::kX); rows.Add(kTagY, charindex::kY); break;
        case 'B': rows.Add(kTagY, charindex::kY); rows.Add(kTagZ, charindex::kZ); break;
        case 'C': rows.Add(kTagZ, charindex::kZ); rows.Add(kTagX, charindex::kX); break;
        default: break;
        }
        rows.Add(kTagSize, charindex::kWidth);
        rows.Label(kTagSize, "Width");
    } else {
        rows.Axis(t.f.m_geometry.slot.approach1);
        rows.Add(kTagSize, charindex::kWidth);
        rows.Label(kTagSize, "Width");
    }
}

/// The rows of the feature's kind; false for a kind or step without rows.
bool KindTagRows(const TagContext& t)
{
    // True means the kind is covered, not that a row was added. The switch lists each result class
    // without a default label, and the last return catches a value outside the enum.
    const FeatureKindInfo* kind = FindFeatureKind(t.f.m_kind);
    switch (kind ? kind->result : KindResult::kNone) {
    case KindResult::kPoint: PointTagRows(t); return true;
    case KindResult::kLine: LineTagRows(t); return true;
    case KindResult::kCircle: CircleTagRows(t); return true;
    case KindResult::kPlane: PlaneTagRows(t); return true;
    case KindResult::kCylinder: CylinderTagRows(t); return true;
    case KindResult::kCone: ConeTagRows(t); return true;
    case KindResult::kSphere: SphereTagRows(t); return true;
    case KindResult::kAngle: AngleTagRows(t); return true;
    case KindResult::kDistance: DistanceTagRows(t); return true;
    case KindResult::kStep: return StepTagRows(t);
    case KindResult::kSlot: SlotTagRows(t); return true;
    case KindResult::kNone:
    case KindResult::kPointCloud:
    case KindResult::kPlanarProfile:
    case KindResult::kCircularProfile:
    case KindResult::kCadTransform:
    case KindResult::kStylusChange: return false;
    }
    return false;
}

} // namespace

// The caption is set before the kind's rows because vector steps replace it with their own text,
// and the real-time codes are set after them because they read the result.
TagRowSet BuildTagRows(const ent_tp& f, const CObList* program)
{
    TagRowSet s;
    for (int row = 0; row < kTagRowCount; ++row) {
        s.label[static_cast<size_t>(row)] = kDefaultLabel[row];
        // The array starts out as zeros, and 0 is the X characteristic, so an unused row needs -1
        // explicitly.
        s.characteristic[static_cast<size_t>(row)] = -1;
    }
    s.caption = f.GetDescription(program, false, false, 0, false, false);
    Rows rows(s);
    s.taggable = KindTagRows({f, s, rows, f.m_formatFlags.IsBitSet(formatbit::kPolar), f.m_planeCode});
    if (!s.taggable) {
        s.caption = " N/A for Recall ";
        s.present.fill(false);
    }
    SetRealTimeCodes(f, s);
    return s;
}

// Does not look at the present flag: a polar circle's X row is absent but still holds its
// characteristic. Callers check presence themselves.
double TagRowValue(const ent_tp& f, const TagRowSet& s, int row)
{
    const int c = s.characteristic[static_cast<size_t>(row)];
    // Has to come before the test for negatives, since kTruePositionRow is -2. The text row (-1)
    // and the position angle (-3) have no number and give 0.
    if (c == kTruePositionRow)
        return f.GetTruePosition();
    if (c < 0)
        return 0.0;
    return ReportedValue(f, c, false, false);
}

namespace {
bool ApplyKindDefaults(ent_tp& f, const TagRowSet& rows, const std::function<bool(const char*)>& defaultOf);
} // namespace

// Wraps the per-kind work so that each successful exit refreshes the summary bit in one place. If
// the kind is not covered, the word stays exactly as it was.
bool ApplyTagDefaults(ent_tp& f, const TagRowSet& rows, const std::function<bool(const char*)>& defaultOf)
{
    const bool applied = ApplyKindDefaults(f, rows, defaultOf);
    // A word whose last tag was cleared must not keep claiming a tag.
    if (applied)
        f.m_printFlags.UpdateSummary();
    return applied;
}

namespace {

bool ApplyKindDefaults(ent_tp& f, const TagRowSet& rows, const std::function<bool(const char*)>& defaultOf)
{
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    if (!kind)
        return false;
    // Reads one default and writes it to the listed rows. Absent rows keep their bits unless
    // `always` is set; circles, spheres, cylinders and cones use that for size, so a depth-form
    // cone has bit 3 written although it shows no size row.
    const auto set = [&](const std::string& key, std::initializer_list<int> which, bool always = false) {
        const bool on = defaultOf(key.c_str());
        for (int row : which)
            if (always || rows.present[static_cast<size_t>(row)])
                f.m_printFlags.Select(kPeBit[row], on);
    };
    // Steps are handled before the tagDefaults check because they use the fixed key "Text". A
    // measured step without a text row still returns true, with no tag bit changed.
    if (kind->result == KindResult::kStep) {
        if (const StepInfo* step = FindStep(f.m_geometry.step.subId); !step || !step->measuredEntry)
            return false;
        set("Text", {kTagText});
        return true;
    }
    if (!kind->tagDefaults)
        return false;
    const std::string name = kind->tagDefaults;
    const std::initializer_list<int> xyz = {kTagX, kTagY, kTagZ};
    const std::initializer_list<int> location = {kTagX, kTagY, kTagZ, kTagPolRad, kTagPolAngle};
    const std::initializer_list<int> angles = {kTagAxy, kTagAyz, kTagAzx};
    switch (kind->result) {
    // The angle rows count as location here, since a polar point in space keeps its three polar
    // angles there.
    case KindResult::kPoint:
        set(name + " Loc", {kTagX, kTagY, kTagZ, kTagPolRad, kTagPolAngle, kTagAxy, kTagAyz, kTagAzx});
        return true;
    case KindResult::kLine: case KindResult::kPlane:
        set(name + " Loc", xyz);
        set(name + " Ang", angles);
        return true;
    case KindResult::kCircle: case KindResult::kSphere:
        set(name + " Loc", location);
        set(name + " Size", {kTagSize}, true);
        return true;
    case KindResult::kCylinder: case KindResult::kCone:
        set(name + " Loc", location);
        set(name + " Size", {kTagSize}, true);
        set(name + " Ang", angles);
        return true;
    // Only the axis and size rows follow the defaults; the length row and the angle rows keep
    // their bits.
    case KindResult::kSlot:
        set(name + " Loc", xyz);
        set(name + " Size", {kTagSize});
        return true;
    // Angles and distances do have rows, but no defaults apply to them, so their tags are set only
    // by hand or by the auto buttons.
    case KindResult::kNone: case KindResult::kAngle: case KindResult::kDistance: case KindResult::kPointCloud:
    case KindResult::kPlanarProfile: case KindResult::kCircularProfile: case KindResult::kCadTransform:
    case KindResult::kStep: case KindResult::kStylusChange:
        return false;
    }
    return false;
}

} // namespace
