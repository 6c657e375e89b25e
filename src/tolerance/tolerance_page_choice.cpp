/*
 * Picks the tolerance pages a feature's sheet shows, in order, and gives each page kind its
 * caption. The feature kind selects the branch; the format flags and one-character codes then
 * split it further, with points and distances going through a helper of their own. Where a
 * bilateral and a position page both apply, the format flag decides which comes first. An empty
 * list means no sheet, and nothing is kept between calls.
 */
#include "tolerance/tolerance_page_choice.h"

#include "model/creation_code.h"

#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/option_bits.h"
#include "model/step_table.h"

namespace {

using enum TolerancePageKind;

// Both pages are returned whatever the format is; the flag changes just their order.
std::vector<TolerancePageKind> Pair(const ent_tp& f, TolerancePageKind bilateral, TolerancePageKind position)
{
    if (f.m_formatFlags.IsBitSet(formatbit::kBilateral))
        return {bilateral, position};
    return {position, bilateral};
}

bool IsFormResult(int subId)
{
    // An id that FindStep does not know gives null and counts as no form result.
    const StepInfo* step = FindStep(subId);
    return step && step->formResult;
}

bool IsOneOf(char c, const char* set)
{
    // The loop ends at the terminator before comparing it, so a code of 0 matches no set.
    for (; *set; ++set)
        if (c == *set)
            return true;
    return false;
}

std::vector<TolerancePageKind> PointOrDistancePages(const ent_tp& f)
{
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool point = f.m_kind == Kind::Point;
    const char code = f.m_planeCode;
    // These codes get the one-row page whether or not the polar flag is set.
    if (IsOneOf(code, "124689"))
        return {BiLat1D};
    if (IsOneOf(code, "357D")) {
        // Polar is tested before Pair: code '5' with the flag gives a point PointPolar3D and a
        // distance BiLat1D.
        if (polar)
            return {point ? PointPolar3D : BiLat1D};
        return Pair(f, BiLat3D, PointPosition3D);
    }
    if (IsOneOf(code, "ABC")) {
        if (point)
            return Pair(f, BiLat2D, PointPosition2D);
        return {polar ? BiLat1D : BiLat2D};
    }
    // A code outside the three sets, such as 'Q' or 0, leaves the feature without a sheet.
    return {};
}

} // namespace

std::vector<TolerancePageKind> ChooseTolerancePages(const ent_tp& f)
{
    switch (f.KindOf()) {
    case FeatureKind::kProgramStep:
        if (IsFormResult(f.m_geometry.step.subId))
            return {Form};
        return {};
    case FeatureKind::kIntersect4:
        if (CreationOf(f) == CreationCode::kOvalSlot)
            return {PointPolar3D};
        if (CreationOf(f) == CreationCode::kIntersect4)
            return Pair(f, BiLat2D, PointPosition2D);
        return {BiLat2D};
    case FeatureKind::kAngle:
        // Choice 684 with plane code '5' gives BiLat3D; with 'A' it falls through to BiLat1D.
        if (f.m_constructionChoice == 684 && !IsOneOf(f.m_planeCode, "ABC"))
            return {BiLat3D};
        return {BiLat1D};
    case FeatureKind::kSphere:
        return {f.m_formatFlags.IsBitSet(formatbit::kPolar) ? SpherePolar : Sphere};
    case FeatureKind::kPoint:
    case FeatureKind::kDistance:
        return PointOrDistancePages(f);
    case FeatureKind::kLine:
        if (f.m_subtype == subtype::kScannedPolyline)
            return {ProfileBand};
        if (IsOneOf(f.m_directionCode, "ABC"))
            return {Line3D};
        return {Line2D};
    case FeatureKind::kCircle:
    case FeatureKind::kThreadLocation:
        if (f.m_planeCode == '5')
            return {};
        return Pair(f, BiLat3D, SizePosition);
    case FeatureKind::kPlane:
        return {Plane};
    case FeatureKind::kCylinder:
        return Pair(f, Cylinder, SizePosition);
    case FeatureKind::kCone:
        if (f.m_geometry.cone.formCode == 1 || f.m_geometry.cone.formCode == 2)
            return {BiLat1D};
        return Pair(f, Cone, SizePosition);
    // These kinds are listed instead of caught by a default, so a compiler that checks enum
    // switches can report a kind added later.
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kStylusChange: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return {};
}

const char* TolerancePageCaption(TolerancePageKind kind)
{
    switch (kind) {
    case BiLat1D: return "BiLateral Tolerance ~ 1D Features";
    case BiLat2D: return "BiLateral Tolerance ~ 2D Features";
    case BiLat3D: return "BiLateral Tolerance";
    case Form: return "Vordel";
    case Line2D: return "BiLateral Tolerance ~ 2D Features";
    case Line3D: return "BiLateral 3D Line";
    case Plane: return "BiLateral Tolerance ~ Plane";
    case Cylinder: return "BiLateral Tolerance ~ Cylinder";
    case Cone: return "BiLateral Tolerance ~ Cone";
    case Sphere: return "BiLateral Tolerance ~ Sphere";
    case SpherePolar: return "BiLateral Tolerance ( Polar ) ~ Sphere";
    case PointPolar3D: return "BiLateral Tolerance ~ Polar 3D";
    case SizePosition: return "Tolerance - MMC / LMC / RFS";
    case PointPosition2D: return "Tolerance - RFS";
    case PointPosition3D: return "Tolerance - MMC / LMC / RFS";
    case ProfileBand: return "";
    }
    return "";
}
