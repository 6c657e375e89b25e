/*
 * Decides which characteristics the wizard may offer for a feature, checks typed numbers and words
 * the feature's description. GetCompatibleCharacteristics picks one of two rule sets, against the
 * PCS or against a datum feature, and both answer with a bit set made by Bits, where 0 means
 * nothing fits. The description is put together from string table entries chosen by the feature's
 * kind and codes. The functions keep no state and only read the records.
 */
#include "tolerance/gdt/vordel_compat.h"

#include "model/ent_tp.h"
#include "platform/string_table.h"

#include <cctype>
#include <cmath>

namespace {

using namespace gdt;

// Code c sets bit c - 1 and symmetry sets bit 8: flatness (2) with parallelism (7) gives 0x02 |
// 0x40 = 0x42, or 0x142 with symmetry.
std::uint32_t Bits(std::initializer_list<int> codes, bool symmetry = false)
{
    std::uint32_t set = symmetry ? kSymmetryBit : 0u;
    for (const int c : codes)
        set |= CharacteristicBit(c);
    return set;
}

bool IsCircleLike(int kind) { return kind == Kind::Circle || kind == Kind::ThreadLocation; }
bool IsAxis(int kind) { return kind == Kind::Cylinder || kind == Kind::Cone; }

std::uint32_t AgainstPcs(const ent_tp& f)
{
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        switch (f.m_planeCode) {
        case '2': case '4': case '5': case '6': case 'A': case 'B': case 'C': case 'D':
            return Bits({kConcentricity});
        default:
            return 0;
        }
    case FeatureKind::kLine: return Bits({kStraightness, kAngularity, kPerpendicularity, kParallelism}, true);
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: return Bits({kCircularity, kConcentricity});
    case FeatureKind::kPlane: return Bits({kFlatness, kAngularity, kPerpendicularity, kParallelism}, true);
    case FeatureKind::kCylinder: return Bits({kCylindricity, kAngularity, kPerpendicularity, kParallelism, kConcentricity});
    case FeatureKind::kCone: return Bits({kAngularity, kPerpendicularity, kParallelism, kConcentricity});
    case FeatureKind::kSphere: return Bits({kCircularity});
    // Naming the kinds that offer nothing, instead of using a default, lets a compiler's switch
    // warning point out a kind added later.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return 0;
}

// Form characteristics such as flatness do not appear here, since they need no reference. The
// feature's kind selects the branch and the datum's kind is tested inside it, so swapping the two
// can change the answer.
std::uint32_t AgainstDatum(const ent_tp& f, const ent_tp& d)
{
    const bool samePcs = f.m_pcsNumber == d.m_pcsNumber;
    const bool samePlane = f.m_planeCode == d.m_planeCode;
    const int dk = d.m_kind;
    if (f.m_kind == Kind::Line)
        return dk == Kind::Line && samePcs && samePlane ? Bits({kPerpendicularity, kParallelism}) : 0;
    if (IsCircleLike(f.m_kind)) {
        const bool fits = dk == Kind::Point || IsCircleLike(dk) || dk == Kind::Line || IsAxis(dk);
        return fits && samePcs && samePlane ? Bits({kConcentricity}) : 0;
    }
    if (f.m_kind == Kind::Plane || IsAxis(f.m_kind)) {
        // Orientation needs both in one PCS; concentricity converts the locations.
        const std::uint32_t orientation = samePcs ? Bits({kPerpendicularity, kParallelism}, true) : 0;
        if (dk == Kind::Circle)
            return samePlane ? Bits({kConcentricity}) : 0;
        // A cylinder and a cone in one PCS with equal plane codes get 0x160 | 0x80 = 0x1E0; in
        // different PCSs only concentricity, 0x80, remains.
        if (IsAxis(dk))
            return orientation | (samePlane ? Bits({kConcentricity}) : 0);
        if (dk == Kind::Plane)
            return orientation;
        return 0;
    }
    // A sphere has no orientation, so neither the PCS nor the plane code is compared.
    if (f.m_kind == Kind::Sphere)
        return dk == Kind::Circle || dk == Kind::Sphere || dk == Kind::ThreadLocation ? Bits({kConcentricity}) : 0;
    return 0;
}

// The empty result for other codes is a signal: the line and circle descriptions test it to choose
// their fallback wording.
std::string PlaneText(char code)
{
    switch (code) {
    case '2': return LoadString(1042);
    case '4': return LoadString(1043);
    case '6': return LoadString(1044);
    default: return std::string();
    }
}

std::string SizeText(char sizeCode)
{
    switch (sizeCode) {
    case '2': return "ID";
    case '4': return "IR";
    case '6': return "OD";
    case '8': return "OR";
    default: return "D";
    }
}

} // namespace

std::uint32_t GetCompatibleCharacteristics(int referenceChoice, const ent_tp* feature, const ent_tp* datum)
{
    if (!feature)
        return 0;
    // Any choice other than kPcsChoice is treated as a reference to a datum feature.
    if (referenceChoice == kPcsChoice)
        return AgainstPcs(*feature);
    return datum ? AgainstDatum(*feature, *datum) : 0;
}

bool IsNumberText(const std::string& text)
{
    int digits = 0, points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // above 127 can have.
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c == '.')
            ++points;
        else if (c != '-' || i != 0)
            return false;
    }
    // Counting digits rejects "", "-" and "."; "-.5" and "5." pass. A '+', a comma or an exponent
    // has already been refused in the loop.
    return digits > 0 && points <= 1;
}

std::string DescribeToleranceFeature(const ent_tp& f)
{
    switch (f.KindOf()) {
    case FeatureKind::kLine: {
        const char p = f.m_planeCode;
        // Codes 'A', 'C' and 'B' are worded like '2', '4' and '6'. A code that still has no plane
        // text gets string 1053 in place of 1052 and the plane name.
        const char plane = p == 'A' ? '2' : p == 'C' ? '4' : p == 'B' ? '6' : p;
        const std::string text = PlaneText(plane);
        return (text.empty() ? LoadString(1053) : LoadString(1052) + " " + text) + " " + LoadString(1077);
    }
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation: {
        const std::string plane = PlaneText(f.m_planeCode);
        return SizeText(f.m_geometry.circle.sizeMode) + " " + (plane.empty() ? LoadString(1053) : plane);
    }
    case FeatureKind::kPlane: {
        char code = f.m_axisCode;
        // These codes name no axis themselves, so the largest component of the normal decides,
        // regardless of sign. A normal of (0.1, -0.9, 0.2) gives '9' and so string 1040; on a tie
        // x goes before y and y before z.
        if (code == '3' || code == '5' || code == '7') {
            const double* n = f.m_geometry.plane.normal;
            const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
            code = ax >= ay && ax >= az ? '6' : (ay >= az ? '9' : '8');
        }
        std::string axis;
        switch (code) {
        case '1': case '9': axis = LoadString(1040); break;
        case '2': case '8': axis = LoadString(1041); break;
        case '4': case '6': axis = LoadString(1039); break;
        default: break;
        }
        return axis + " " + LoadString(1083);
    }
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: {
        // The size mode has to be read from the geometry member that belongs to the kind.
        const char size = f.m_kind == Kind::Cylinder ? f.m_geometry.cylinder.sizeMode : f.m_geometry.cone.sizeMode;
        return SizeText(size) + " " + PlaneText(f.m_planeCode) + " " +
               LoadString(f.m_kind == Kind::Cylinder ? 1080 : 1081);
    }
    case FeatureKind::kSphere: return SizeText(f.m_geometry.sphere.sizeMode) + " " + LoadString(1082);
    case FeatureKind::kPoint: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return std::string();
}
