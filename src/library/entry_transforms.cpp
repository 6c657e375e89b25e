/*
 * Moves library records between the two forms they are held in: machine coordinates inside a
 * program, and coordinates relative to a reference inside an entry. MakeEntryRelative renews
 * numbers, ids and references, works out one TransformFrame from the reference record, and passes
 * each record through TransformRecord and TransformMotionPath in the relative direction. Insertion
 * uses the same two functions in the absolute direction with an offset as the shift.
 * TransformRecord moves the geometry and, through PositionItems, the nominals in the record's
 * tolerance list. Shifts are in inches, and nominals in each record's own display units.
 */
#include "library/entry_transforms.h"

#include "model/angle_math.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/line_plane.h"
#include "model/planar_constructions.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/step_table.h"
#include "model/tolerance_table.h"
#include "model/vector_math.h"
#include "tolerance/tolerance_items.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Keeps the division by a component of a plane's normal finite when that component is 0. A plane 5
// from the origin with normal (0, 0, 1) then meets Z at almost 5 and X at 5e7.
constexpr double kPlaneEpsilon = 1e-7;

// The two branches undo each other, so their orders mirror: relative goes to the PCS and then
// subtracts, absolute adds and then goes to the machine. In both, the shift is applied along PCS
// axes; adding it on the machine side would move the record wrongly in a turned PCS.
void Position(TransformDirection d, double* q, const TransformFrame& f)
{
    if (d == TransformDirection::kRelative) {
        MachineToPcs(q, q, f.pcs, true);
        for (int i = 0; i < 3; ++i)
            q[i] -= f.shift[i];
    } else {
        double t[3] = {q[0] + f.shift[0], q[1] + f.shift[1], q[2] + f.shift[2]};
        PcsToMachine(q, t, f.pcs, true);
    }
}

// Directions have no place, so the frame's shift is not applied, and the conversion is called with
// false where positions pass true.
void Direction(TransformDirection d, double* v, short pcs)
{
    if (d == TransformDirection::kRelative)
        MachineToPcs(v, v, pcs, false);
    else
        PcsToMachine(v, v, pcs, false);
}

void ToPcs(double* out, const double* machine, short pcs)
{
    MachineToPcs(out, machine, pcs, true);
}

// The position items of a record, read from and written back to its tolerance list.
class PositionItems {
public:
    // Reads the tolerance table once; the methods below change it and write single items back.
    // Without usable nominals the shift is zero, so values stay as they are. For a metric record a
    // shift of 2 inches becomes 50.8.
    PositionItems(ent_tp& record, TransformDirection d, const TransformFrame& f) : m_record(record), m_d(d), m_u(f.nominals)
    {
        FillToleranceTable(record, m_table, true);
        // n is in inches; the nominals are in the record's display units.
        const double scale = record.GetUnitScale();
        for (int i = 0; i < 3; ++i)
            m_n[i] = f.nominals ? f.nominalShift[i] * scale : 0.0;
    }

    // Guards Nominal, which indexes the table without a check. Call it first for any letter that
    // may be absent.
    bool Has(char letter) const
    {
        const int slot = ToleranceSlotOfLetter(letter);
        return slot >= 0 && m_table[slot].flag != 0;
    }
    double& Nominal(char letter) { return m_table[ToleranceSlotOfLetter(letter)].nominal; }

    // An item the record does not have is left absent and not created.
    void Axis(char letter, int component)
    {
        if (!Has(letter))
            return;
        Nominal(letter) += Sign() * m_n[component];
        Write(letter);
    }
    // With both items present they shift as a pair. With one or none, Single moves whichever
    // exists by its own component.
    void Planar(char plane, char first, char second)
    {
        if (!Has(first) || !Has(second))
            return Single(first, second, plane);
        ShiftPlanarNominal(m_d, plane, m_n, Nominal(first), Nominal(second));
        Write(first);
        Write(second);
    }
    void Spatial()
    {
        // Missing axes count as 0 for the calculation, and Put then discards them, so a sphere
        // with only X and Z items gains no Y.
        double x = Has('X') ? Nominal('X') : 0, y = Has('Y') ? Nominal('Y') : 0, z = Has('Z') ? Nominal('Z') : 0;
        ShiftSpatialNominal(m_d, m_n, x, y, z);
        Put('X', x);
        Put('Y', y);
        Put('Z', z);
    }
    // Radius and angle both depend on the full shift, so neither can be corrected when the other
    // is missing.
    void Polar(char plane, char angle)
    {
        if (!Has('E') || !Has(angle))
            return;
        ShiftPolarNominal(m_d, plane, m_n, Nominal('E'), Nominal(angle));
        Write('E');
        Write(angle);
    }

private:
    double Sign() const { return m_d == TransformDirection::kRelative ? -1.0 : 1.0; }
    // One of a planar pair exists: it moves by its own component.
    void Single(char first, char second, char plane)
    {
        // The components follow the order of the letters passed in. Plane C is called with Z
        // before X, so its first component is 2 and its second 0.
        static constexpr struct { char plane; int a, b; } kAxes[] = {
            {'2', 0, 1}, {'A', 0, 1}, {'6', 1, 2}, {'B', 1, 2}, {'4', 2, 0}, {'C', 2, 0}};
        for (const auto& k : kAxes)
            if (k.plane == plane) {
                Axis(first, k.a);
                Axis(second, k.b);
            }
    }
    void Put(char letter, double value)
    {
        if (!Has(letter))
            return;
        Nominal(letter) = value;
        Write(letter);
    }
    void Write(char letter)
    {
        // The tolerances go back as they were read; only the nominal has changed.
        const ToleranceSlot& s = m_table[ToleranceSlotOfLetter(letter)];
        (void)SetTolerance(&m_record, letter, s.nominal, s.plus, s.minus, m_u ? 1 : 0);
    }

    ent_tp& m_record;
    TransformDirection m_d;
    bool m_u;
    double m_n[3];
    ToleranceSlot m_table[kToleranceSlots] = {};
};

// Two codes share each axis. Other codes give -1, which callers must test before using the result
// as an index.
int AxisOfCode(char code)
{
    switch (code) {
    case '4': case '6': return 0;
    case '1': case '9': return 1;
    case '2': case '8': return 2;
    default: return -1;
    }
}

void SingleAxisItems(PositionItems& items, char code)
{
    static const char kLetters[] = {'X', 'Y', 'Z'};
    const int axis = AxisOfCode(code);
    if (axis >= 0)
        items.Axis(kLetters[axis], axis);
}

void PlanarOrPolar(PositionItems& items, char plane, bool polar)
{
    struct Row { char codes[2]; char angle; char first, second; };
    static constexpr Row kRows[] = {{{'2', 'A'}, 'I', 'X', 'Y'}, {{'6', 'B'}, 'J', 'Y', 'Z'}, {{'4', 'C'}, 'K', 'Z', 'X'}};
    // Digit and letter codes of a plane are treated alike, so '4' and 'C' both mean ZX, with angle
    // letter K. A code outside the table changes nothing.
    for (const Row& r : kRows)
        if (plane == r.codes[0] || plane == r.codes[1]) {
            if (polar)
                items.Polar(r.codes[0] == '2' ? 'A' : r.codes[0] == '6' ? 'B' : 'C', r.angle);
            else
                items.Planar(r.codes[1], r.first, r.second);
        }
}

bool IsPolar(const ent_tp& record)
{
    return record.m_formatFlags.IsBitSet(formatbit::kPolar);
}

void PointItems(PositionItems& items, const ent_tp& r)
{
    // The order of tests matters because codes differ by kind. For a point, code 2 is the single
    // axis Z, while PlanarOrPolar would read it as the XY plane, so points reach it with letter
    // codes alone.
    const char code = r.m_planeCode;
    if (code == '5' || code == 'D')
        items.Spatial();
    else if (code == 'A' || code == 'B' || code == 'C')
        PlanarOrPolar(items, code, IsPolar(r));
    else
        SingleAxisItems(items, code);
}

} // namespace

bool IsPcsStep(const ent_tp& record)
{
    const StepInfo* row = FindStep(LibraryStepId(record));
    // A step the table does not know is not a PCS step. Kept and replayed steps both count, since
    // both differ from kCopied.
    return row && row->library != StepLibrary::kCopied;
}

// m_location is rebuilt in the absolute direction alone and from geometry that has already been
// moved, so Position has to run before it in each case.
void TransformRecord(TransformDirection d, ent_tp& r, const TransformFrame& f)
{
    const bool absolute = d == TransformDirection::kAbsolute;
    GeometryBlock& g = r.m_geometry;
    PositionItems items(r, d, f);
    switch (r.KindOf()) {
    case FeatureKind::kPoint:
        Position(d, g.point.position, f);
        Position(d, g.point.position2, f);
        if (absolute)
            ToPcs(r.m_location, g.point.position, f.pcs);
        PointItems(items, r);
        break;
    case FeatureKind::kLine: {
        Position(d, g.line.start, f);
        Position(d, g.line.end, f);
        if (absolute) {
            // The location of a line depends on its plane code, while the item that shifts further
            // down goes by the direction code.
            if (r.m_planeCode == '9') {
                short axis = 0;
                double angle = 0;
                r.GetProjectedLine(r.m_location, axis, angle, false, 0);
            } else {
                double a[3], b[3], zero[3] = {}, near[3] = {};
                ToPcs(a, g.line.start, f.pcs);
                ToPcs(b, g.line.end, f.pcs);
                LineAxisIntercept(a, b, r.m_location, r.m_planeCode, zero, near);
            }
        }
        SingleAxisItems(items, r.m_directionCode);
        break;
    }
    case FeatureKind::kCircle: case FeatureKind::kThreadLocation:
        Position(d, g.circle.centre, f);
        if (absolute)
            ToPcs(r.m_location, g.circle.centre, Pcs().Current());
        PlanarOrPolar(items, r.m_planeCode, IsPolar(r));
        break;
    case FeatureKind::kPlane: {
        Position(d, g.plane.point, f);
        Direction(d, g.plane.normal, f.pcs);
        double p[3], n[3];
        ToPcs(p, g.plane.point, f.pcs);
        MachineToPcs(n, g.plane.normal, f.pcs, false);
        if (absolute) {
            // This is the plane's distance from the PCS origin along its normal. Divided by one
            // component of the normal, it gives the point where the plane crosses that axis.
            const double dist = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
            for (int i = 0; i < 3; ++i)
                r.m_location[i] = dist / (n[i] + kPlaneEpsilon);
        }
        int axis = AxisOfCode(r.m_directionCode);
        // These codes name no fixed axis, so the axis the normal leans to most is used. For any
        // other code without an axis, no item is shifted.
        if (axis < 0 && (r.m_directionCode == '3' || r.m_directionCode == '5' || r.m_directionCode == '7'))
            axis = VecMaxAbsIndex(n, 3);
        static const char kLetters[] = {'X', 'Y', 'Z'};
        if (axis >= 0)
            items.Axis(kLetters[axis], axis);
        break;
    }
    case FeatureKind::kCylinder: case FeatureKind::kCone: {
        double* a = g.cylinder.axisPoint1; // the cone's axis points sit at the same offsets
        double* b = g.cylinder.axisPoint2;
        Position(d, a, f);
        Position(d, b, f);
        if (absolute) {
            double pa[3], pb[3], dir[3];
            ToPcs(pa, a, f.pcs);
            ToPcs(pb, b, f.pcs);
            for (int i = 0; i < 3; ++i)
                dir[i] = pb[i] - pa[i];
            // The location is where the axis pierces the coordinate plane most nearly square to
            // it. An axis through (1, 2, 4) and (1, 2, 10) runs along Z, so it is cut at Z = 0 and
            // gives (1, 2, 0).
            double normal[3] = {};
            normal[VecMaxAbsIndex(dir, 3)] = 1.0;
            const double origin[3] = {};
            (void)IntersectLinePlane(r.m_location, pa, pb, origin, normal);
        }
        if (IsPolar(r)) {
            // Here the angle item carries the letter of the axis across the plane, Z for XY, not
            // the I, J and K used for circles. Other plane codes give 0 and skip the shift.
            const char angle = r.m_planeCode == '2' ? 'Z' : r.m_planeCode == '4' ? 'Y' : r.m_planeCode == '6' ? 'X' : 0;
            const char plane = r.m_planeCode == '2' ? 'A' : r.m_planeCode == '4' ? 'C' : 'B';
            if (angle)
                items.Polar(plane, angle);
        } else {
            PlanarOrPolar(items, r.m_planeCode, false);
        }
        break;
    }
    case FeatureKind::kSphere:
        Position(d, g.sphere.centre, f);
        if (absolute)
            ToPcs(r.m_location, g.sphere.centre, f.pcs);
        items.Spatial();
        break;
    case FeatureKind::kIntersect4:
        // The creation code decides what has to move: one point with I, but a point and two stored
        // ends with O.
        if (r.m_creationCode == 'I') {
            Position(d, g.slot.point, f);
            if (absolute)
                ToPcs(r.m_location, g.slot.point, f.pcs);
            const char code = r.m_planeCode;
            if (code == '5' || code == 'D')
                items.Spatial();
            else
                PlanarOrPolar(items, code == '2' ? 'A' : code == '6' ? 'B' : code == '4' ? 'C' : code, IsPolar(r));
        } else if (r.m_creationCode == 'O') {
            Position(d, g.slot.point, f);
            double ends[2][3] = {};
            // Without attributes the loop does not run, and just the point and its nominals move.
            for (int k = 0; k < 2 && r.m_attributes; ++k) {
                const int id = k == 0 ? 925 : 926;
                if (!r.m_attributes->GetTriple(id, 0, ends[k]))
                    continue;
                if (absolute) {
                    double t[3];
                    for (int i = 0; i < 3; ++i)
                        t[i] = ends[k][i] + f.shift[i];
                    PcsToMachine(ends[k], t, f.pcs, true);
                    // Builds the midpoint in two steps. The first end overwrites the old location
                    // with its half and the second adds its own: X values of 2 and 6 give 1 + 3 =
                    // 4. It uses t, which is still in PCS coordinates.
                    for (int i = 0; i < 3; ++i)
                        r.m_location[i] = k == 0 ? t[i] / 2 : r.m_location[i] + t[i] / 2;
                } else {
                    Position(d, ends[k], f);
                }
                r.m_attributes->SetTriple(id, 0, ends[k][0], ends[k][1], ends[k][2]);
            }
            items.Spatial();
        }
        break;
    // Records of these kinds come out unchanged. A motion path they may have is moved separately
    // by TransformMotionPath.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
}

// Moves the stored path points along with their record. With stop set, after a PCS step, they keep
// their coordinates but still get the current PCS number.
void TransformMotionPath(TransformDirection d, bool stop, ent_tp& record, const double shift[3])
{
    if (!record.m_motionPath)
        return;
    const double sign = d == TransformDirection::kRelative ? -1.0 : 1.0;
    for (int i = 0; i < record.m_motionPath->GetSize(); ++i) {
        CObject* item = record.m_motionPath->GetAt(i);
        // The list holds general objects, so null slots and items of another class are skipped
        // before the cast.
        if (!item || !item->IsKindOf(RUNTIME_CLASS(CPmacPt)))
            continue;
        auto* pt = static_cast<CPmacPt*>(item);
        pt->m_pcs = Pcs().Current();
        if (!stop)
            for (int k = 0; k < 3; ++k)
                pt->m_position[k] += sign * shift[k];
    }
}

// The order of first and second must match the plane: X Y, Y Z, or Z X. For plane C and n = (1, 2,
// 3), first is a Z value and gains 3, second an X value and gains 1. An unknown plane leaves both
// alone.
void ShiftPlanarNominal(TransformDirection d, char plane, const double n[3], double& first, double& second)
{
    int a = -1, b = -1;
    if (plane == '2' || plane == 'A') { a = 0; b = 1; }
    else if (plane == '6' || plane == 'B') { a = 1; b = 2; }
    else if (plane == '4' || plane == 'C') { a = 2; b = 0; }
    if (a < 0)
        return;
    const double sign = d == TransformDirection::kRelative ? -1.0 : 1.0;
    first += sign * n[a];
    second += sign * n[b];
}

void ShiftSpatialNominal(TransformDirection d, const double n[3], double& x, double& y, double& z)
{
    const double sign = d == TransformDirection::kRelative ? -1.0 : 1.0;
    x += sign * n[0];
    y += sign * n[1];
    z += sign * n[2];
}

// A polar nominal cannot be shifted directly, so it is turned into coordinates, shifted and turned
// back. In XY, radius 10 at 0 degrees moved by (0, 10, 0) becomes (10, 10, 0), which is radius
// 14.142 at 45 degrees. An unknown plane returns with both values untouched.
void ShiftPolarNominal(TransformDirection d, char plane, const double n[3], double& radius, double& angle)
{
    const double a = angle * 0.01745329251994329;
    double v[3] = {};
    const bool xy = plane == '2' || plane == 'A', yz = plane == '6' || plane == 'B', zx = plane == '4' || plane == 'C';
    if (xy) { v[0] = radius * std::cos(a); v[1] = radius * std::sin(a); }
    else if (yz) { v[1] = radius * std::cos(a); v[2] = radius * std::sin(a); }
    else if (zx) { v[0] = radius * std::cos(a); v[2] = radius * std::sin(a); }
    else return;
    const double sign = d == TransformDirection::kRelative ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i)
        v[i] += sign * n[i];
    radius = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double r = PlaneAngle(v, xy ? 'A' : yz ? 'B' : 'C');
    // Brings the angle into -180 to 180 degrees, so the stored nominal does not grow by full
    // turns.
    WrapAngle(-M_PI, M_PI, r);
    if (zx) {
        // The nominal's angle is counted from X towards Z, so the result is turned round: a point
        // on X gives 90 degrees from PlaneAngle and becomes 0. The subtraction can leave the
        // range, hence the second wrap.
        r = -(r - M_PI / 2); // PlaneAngle gives atan2(x, z) for the ZX plane
        WrapAngle(-M_PI, M_PI, r);
    }
    angle = r * kDegreesPerRadian;
}

// Gives the nominal position of the reference in inches, 0 for axes it does not fix. On false, out
// may be partly filled, as when X exists and Y does not; MakeEntryRelative passes the result on as
// frame.nominals, and PositionItems then ignores the values.
bool GetReferenceNominal(const ent_tp& r, double out[3])
{
    out[0] = out[1] = out[2] = 0;
    ToleranceSlot t[kToleranceSlots] = {};
    FillToleranceTable(r, t, true);
    auto has = [&](char letter) { const int s = ToleranceSlotOfLetter(letter); return s >= 0 && t[s].flag != 0; };
    auto nom = [&](char letter) { return t[ToleranceSlotOfLetter(letter)].nominal; };
    // Takes the named items into out; false when one is missing.
    auto take = [&](std::initializer_list<std::pair<char, int>> items) {
        for (const auto& [letter, axis] : items) {
            if (!has(letter))
                return false;
            out[axis] = nom(letter);
        }
        return true;
    };
    // The axes are passed with the cosine axis first. ZX therefore uses 0 and 2, the same layout
    // as in ShiftPolarNominal, so that subtracting the reference from itself cancels.
    auto polar = [&](char angleLetter, int a, int b) {
        if (!has('E') || !has(angleLetter))
            return false;
        const double rad = nom(angleLetter) * 0.01745329251994329;
        out[a] = nom('E') * std::cos(rad);
        out[b] = nom('E') * std::sin(rad);
        return true;
    };
    bool found = false;
    const bool isPolar = IsPolar(r);
    const char code = r.m_planeCode;
    switch (r.KindOf()) {
    case FeatureKind::kPoint:
        // A code that names neither plane nor axis still counts as found, with a nominal of zero;
        // a named item that is missing does not.
        if (code == 'A') found = isPolar ? polar('I', 0, 1) : take({{'X', 0}, {'Y', 1}});
        else if (code == 'B') found = isPolar ? polar('J', 1, 2) : take({{'Y', 1}, {'Z', 2}});
        else if (code == 'C') found = isPolar ? polar('K', 0, 2) : take({{'Z', 2}, {'X', 0}});
        else if (code == '5' || code == 'D') found = take({{'X', 0}, {'Y', 1}, {'Z', 2}});
        else if (AxisOfCode(code) >= 0) found = take({{"XYZ"[AxisOfCode(code)], AxisOfCode(code)}});
        else found = true;
        break;
    case FeatureKind::kLine: {
        const char c = r.m_directionCode;
        if (c == 'A') found = take({{'X', 0}, {'Y', 1}});
        else if (c == 'B') found = take({{'Y', 1}, {'Z', 2}});
        else if (c == 'C') found = take({{'Z', 2}, {'X', 0}});
        else if (AxisOfCode(c) >= 0) found = take({{"XYZ"[AxisOfCode(c)], AxisOfCode(c)}});
        else found = true;
        break;
    }
    case FeatureKind::kCircle: case FeatureKind::kThreadLocation:
        if (code == '2' || code == 'A') found = isPolar ? polar('I', 0, 1) : take({{'X', 0}, {'Y', 1}});
        else if (code == '4' || code == 'C') found = isPolar ? polar('K', 0, 2) : take({{'Z', 2}, {'X', 0}});
        else if (code == '6' || code == 'B') found = isPolar ? polar('J', 1, 2) : take({{'Y', 1}, {'Z', 2}});
        else found = true;
        break;
    case FeatureKind::kPlane: {
        int axis = AxisOfCode(r.m_directionCode);
        // Without an axis in the direction code, the normal is turned into the record's own PCS
        // and its largest component picks the axis, so the index below is valid in either case.
        if (axis < 0) {
            double n[3];
            MachineToPcs(n, r.m_geometry.plane.normal, static_cast<short>(r.m_pcsNumber), false);
            axis = VecMaxAbsIndex(n, 3);
        }
        found = take({{"XYZ"[axis], axis}});
        break;
    }
    case FeatureKind::kCylinder: case FeatureKind::kCone:
        // Other plane codes leave found false, unlike those of points and circles.
        if (code == '2') found = isPolar ? polar('Z', 0, 1) : take({{'X', 0}, {'Y', 1}});
        else if (code == '4') found = isPolar ? polar('Y', 0, 2) : take({{'Z', 2}, {'X', 0}});
        else if (code == '6') found = isPolar ? polar('X', 1, 2) : take({{'Y', 1}, {'Z', 2}});
        break;
    case FeatureKind::kSphere:
        found = take({{'X', 0}, {'Y', 1}, {'Z', 2}});
        break;
    // These kinds give no nominal, so a reference of such a kind leaves the nominals of the entry
    // unshifted.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    // Display units back to inches, as the shifts are held.
    const double scale = r.GetUnitScale();
    for (int i = 0; i < 3; ++i)
        out[i] /= scale;
    return found;
}

namespace {

// The reference's actual position, the components its kind fixes.
void ReferenceShift(const ent_tp& ref, double s[3])
{
    const double* loc = ref.m_location;
    auto pick = [&](bool x, bool y, bool z) {
        s[0] = x ? loc[0] : 0;
        s[1] = y ? loc[1] : 0;
        s[2] = z ? loc[2] : 0;
    };
    auto byPlane = [&](char c) {
        switch (c) {
        case '5': case 'D': pick(true, true, true); break;
        case 'A': pick(true, true, false); break;
        case 'B': pick(false, true, true); break;
        case 'C': pick(true, false, true); break;
        case '4': case '6': pick(true, false, false); break;
        case '1': case '9': pick(false, true, false); break;
        case '2': case '8': pick(false, false, true); break;
        default: pick(false, false, false); break;
        }
    };
    switch (ref.KindOf()) {
    case FeatureKind::kIntersect4: byPlane(ref.GetProjectionPlane()); break;
    case FeatureKind::kThreadLocation: case FeatureKind::kCircle: case FeatureKind::kSphere: pick(true, true, true); break;
    case FeatureKind::kCylinder: case FeatureKind::kCone:
        // Takes the two axes of the plane the feature lies in. Code 2 gives X and Y, code 4 X and
        // Z, code 6 Y and Z; the direction along the axis is not fixed.
        pick(ref.m_planeCode == '2' || ref.m_planeCode == '4', ref.m_planeCode == '2' || ref.m_planeCode == '6',
             ref.m_planeCode == '4' || ref.m_planeCode == '6');
        break;
    case FeatureKind::kPoint: byPlane(ref.m_planeCode); break;
    case FeatureKind::kLine: byPlane(ref.m_directionCode); break;
    // A plane fixes one component, worked out from its geometry instead of m_location: the
    // crossing with the chosen axis plus the report offset for that axis.
    case FeatureKind::kPlane: {
        double p[3], n[3];
        ToPcs(p, ref.m_geometry.plane.point, static_cast<short>(ref.m_pcsNumber));
        MachineToPcs(n, ref.m_geometry.plane.normal, static_cast<short>(ref.m_pcsNumber), false);
        int axis = AxisOfCode(ref.m_directionCode);
        if (axis < 0)
            axis = VecMaxAbsIndex(n, 3);
        const double dist = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
        s[0] = s[1] = s[2] = 0;
        s[axis] = dist / (n[axis] + kPlaneEpsilon) + ref.m_reportOffsets[axis];
        break;
    }
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    // With such a reference the records still change to PCS coordinates, but are not shifted.
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: pick(false, false, false); break;
    }
}

} // namespace

// Numbers come first, then ids, then what refers to ids, then positions. An entry without a
// numbered record is left entirely as it is.
void MakeEntryRelative(LibraryRecords& entry, int reference)
{
    if (entry.empty())
        return;
    int base = -1;
    for (const auto& r : entry)
        if (r->m_featureNumber != 0) {
            // The first numbered record becomes 1 and the others keep their distance to it.
            // Features 3 to 8 give base 2 and become 1 to 6, while 3, 4, 7 would become 1, 2, 5.
            base = r->m_featureNumber - 1;
            break;
        }
    if (base < 0)
        return;
    ent_tp* ref = nullptr;
    for (auto& r : entry)
        if (r->m_featureNumber != 0) {
            // The reference is named by its number in the program, so it has to be compared before
            // the subtraction below changes that number. The first match is used.
            if (reference != 0 && r->m_featureNumber == reference && !ref)
                ref = r.get();
            r->m_featureNumber -= base;
        }

    std::uint32_t highest = 0;
    for (const auto& r : entry)
        highest = std::max(highest, r->m_uniqueId);
    std::vector<std::uint32_t> map(static_cast<std::size_t>(highest) + 1, 0);
    std::uint32_t next = 0;
    ent_tp* firstWithId = nullptr;
    for (auto& r : entry)
        if (r->m_uniqueId != 0) {
            if (!firstWithId)
                firstWithId = r.get();
            // Ids are given out in entry order, so 103 to 108 become 1 to 6. The table is complete
            // before any reference is mapped, so the order of a recall and its source does not
            // matter here.
            map[r->m_uniqueId] = ++next;
            r->m_uniqueId = next;
        }
    auto mapped = [&](std::int64_t id) -> std::int32_t {
        // A reference to a record outside the entry becomes 0 and cannot point at an unrelated
        // record by chance.
        return id > 0 && id <= static_cast<std::int64_t>(highest) ? static_cast<std::int32_t>(map[static_cast<std::size_t>(id)]) : 0;
    };
    for (auto& r : entry) {
        if (r->m_creationCode == 'R')
            r->m_referenceNumber = mapped(r->m_referenceNumber);
        if (r->m_attributes)
            r->m_attributes->OffsetRefs(-base);
        const int step = LibraryStepId(*r);
        if (const StepInfo* row = FindStep(step); row && row->NamesDatum(r->m_geometry.step.value)) {
            std::int32_t id = 0;
            // The datum's id lies inside the raw geometry bytes, so it is copied out, mapped and
            // copied back. KeepPcsStep and the insertion loop meet it at this same place.
            std::memcpy(&id, r->m_geometry.bytes + 264, sizeof id);
            id = mapped(id);
            std::memcpy(r->m_geometry.bytes + 264, &id, sizeof id);
        }
    }

    TransformFrame frame;
    // Shift and nominal are taken before the loop below, because the reference is one of the
    // records that loop moves. Read later, it would already lie at the origin.
    if (ref) {
        frame.pcs = static_cast<short>(ref->m_pcsNumber);
        ReferenceShift(*ref, frame.shift);
        frame.nominals = GetReferenceNominal(*ref, frame.nominalShift);
    } else {
        // Without a reference, the PCS of the first record with an id is used, and no shift is
        // worked out.
        frame.pcs = firstWithId ? static_cast<short>(firstWithId->m_pcsNumber) : 0;
        frame.nominals = firstWithId != nullptr;
    }
    bool afterPcsStep = false;
    for (auto& r : entry) {
        // Set before the step's own path is handled, so that path is not shifted either, matching
        // the order in InsertLibraryEntry.
        if (IsPcsStep(*r))
            afterPcsStep = true;
        TransformRecord(TransformDirection::kRelative, *r, frame);
        TransformMotionPath(TransformDirection::kRelative, afterPcsStep, *r, frame.shift);
    }
}
