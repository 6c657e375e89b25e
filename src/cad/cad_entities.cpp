/*
 * Turns the kernel's canonical surfaces and curves into the program's numeric kind ids, and
 * selections of pick ids into measure commands. A pick id is first matched to the face or curve
 * range, then reduced to a zero-based kernel index by subtracting the start of that range. The
 * classifiers ask the model for the canonical form at that index and map its kind, with kUndefined
 * covering every failure. The functions keep no state, so they can be called in any order.
 */
#include "cad/cad_entities.h"

#include "model/command_ids.h"

#include <cmath>

namespace {

int FaceKindId(IwSurfaceKind kind)
{
    switch (kind) {
    case IwSurfaceKind::Plane:
        return cadkind::kPlane;
    case IwSurfaceKind::Cylinder:
        return cadkind::kCylinder;
    case IwSurfaceKind::Cone:
        return cadkind::kCone;
    case IwSurfaceKind::Sphere:
        return cadkind::kSphere;
    case IwSurfaceKind::Revolution:
        return cadkind::kRevolution;
    case IwSurfaceKind::BSpline:
        return cadkind::kBSplineSurface;
    case IwSurfaceKind::Other:
        break;
    }
    return cadkind::kUndefined;
}

int CurveKindId(IwCurveKind kind)
{
    switch (kind) {
    case IwCurveKind::Line:
        return cadkind::kLine;
    case IwCurveKind::Circle:
        return cadkind::kCircle;
    case IwCurveKind::BSpline:
        return cadkind::kBSplineCurve;
    case IwCurveKind::Other:
        break;
    }
    return cadkind::kUndefined;
}

} // namespace

int ClassifyCadSurface(const IwBrep* model, int faceIndex)
{
    IwCanonicalSurface s;
    // The null test comes first because the || stops there, before the model is dereferenced.
    if (!model || model->GetFaceCanonical(faceIndex, s) != IW_SUCCESS)
        return cadkind::kUndefined;
    return FaceKindId(s.kind);
}

int ClassifyCadCurve(const IwBrep* model, int curveIndex)
{
    IwCanonicalCurve c;
    if (!model || model->GetCurveCanonical(curveIndex, c) != IW_SUCCESS)
        return cadkind::kUndefined;
    return CurveKindId(c.kind);
}

bool GetCadFace(const IwBrep* model, std::uint32_t pickId, IwCanonicalSurface& out)
{
    // The range test must precede the subtraction: ids are unsigned, so 4999 - 5000 would wrap to
    // a huge number. Id 5012 gives face index 12.
    return model && IsFacePick(pickId) &&
           model->GetFaceCanonical(static_cast<int>(pickId - cadpick::kFaceFirst), out) == IW_SUCCESS;
}

bool GetCadCurve(const IwBrep* model, std::uint32_t pickId, IwCanonicalCurve& out)
{
    return model && IsCurvePick(pickId) &&
           model->GetCurveCanonical(static_cast<int>(pickId - cadpick::kCurveFirst), out) == IW_SUCCESS;
}

int ClassifyCadPick(const IwBrep* model, std::uint32_t pickId)
{
    // The face and curve ranges do not overlap, so the order of the two tests does not matter. Id
    // 20003 fails the first and becomes curve index 3.
    if (IsFacePick(pickId))
        return ClassifyCadSurface(model, static_cast<int>(pickId - cadpick::kFaceFirst));
    if (IsCurvePick(pickId))
        return ClassifyCadCurve(model, static_cast<int>(pickId - cadpick::kCurveFirst));
    return cadkind::kUndefined;
}

bool IsCadFaceSelected(std::span<const std::uint32_t> selection)
{
    return selection.size() == 1 && IsFacePick(selection[0]);
}

bool IsCadCurveSelected(std::span<const std::uint32_t> selection)
{
    return selection.size() == 1 && IsCurvePick(selection[0]);
}

bool IsCadEntitySelected(std::span<const std::uint32_t> selection)
{
    return selection.size() == 1 && selection[0] >= cadpick::kFaceFirst;
}

int GetSelectedCadEntityKind(const IwBrep* model, std::span<const std::uint32_t> selection, std::uint32_t& pickId)
{
    // Leaves before pickId is written, so the caller's value survives when nothing suitable is
    // selected.
    if (!IsCadFaceSelected(selection) && !IsCadCurveSelected(selection))
        return 0;
    pickId = selection[0];
    switch (ClassifyCadPick(model, pickId)) {
    case cadkind::kPlane:
        return static_cast<int>(cmd::kMeasurePlane);
    case cadkind::kCylinder:
        return static_cast<int>(cmd::kMeasureCylinder);
    case cadkind::kCone:
        return static_cast<int>(cmd::kMeasureCone);
    case cadkind::kSphere:
        return static_cast<int>(cmd::kMeasureSphere);
    case cadkind::kLine:
        return static_cast<int>(cmd::kMeasureLine);
    case cadkind::kCircle:
        return static_cast<int>(cmd::kMeasureCircle);
    // Cases such as B-splines and surfaces of revolution end here: pickId is set, yet there is no
    // command.
    default:
        return 0;
    }
}

int LargestAbsComponent(const IwVector3d& v)
{
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // The >= comparisons settle ties: (-3, 3, 1) gives 0 and (0, -2, 2) gives 1.
    if (ax >= ay && ax >= az)
        return 0;
    return ay >= az ? 1 : 2;
}

char DominantAxisCode(const IwVector3d& n)
{
    // For (0.1, -0.9, 0.4) the index is 1 and y is negative, so the code is '1'. A zero vector
    // gives index 0 and, not being negative, '6'.
    switch (LargestAbsComponent(n)) {
    case 0:
        return n.x < 0 ? '4' : '6';
    case 1:
        return n.y < 0 ? '1' : '9';
    default:
        return n.z < 0 ? '2' : '8';
    }
}
