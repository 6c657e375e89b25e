// The CAD model's faces and curves as the rest of the program names them: pick ids
// (faces 5000 + index, curves 20000 + index), kind ids (915 plane ... 1334 undefined)
// and the selection rules of the features-from-CAD and alignment commands.
#pragma once
#include "kernel/brep.h"

#include <cstdint>
#include <span>

namespace cadpick {
inline constexpr std::uint32_t kFaceFirst = 5000;
inline constexpr std::uint32_t kFaceLast = 19999;
inline constexpr std::uint32_t kCurveFirst = 20000;
inline constexpr std::uint32_t kCurveLast = 48999;
} // namespace cadpick

namespace cadkind {
inline constexpr int kPlane = 915;
inline constexpr int kCylinder = 916;
inline constexpr int kCone = 917;
inline constexpr int kSphere = 918;
inline constexpr int kLine = 953;
inline constexpr int kCircle = 954;
inline constexpr int kBSplineCurve = 976;
inline constexpr int kRevolution = 977;
inline constexpr int kBSplineSurface = 986;
inline constexpr int kUndefined = 1334;
} // namespace cadkind

[[nodiscard]] inline bool IsFacePick(std::uint32_t id) { return id >= cadpick::kFaceFirst && id <= cadpick::kFaceLast; }
[[nodiscard]] inline bool IsCurvePick(std::uint32_t id) { return id >= cadpick::kCurveFirst && id <= cadpick::kCurveLast; }

/// Kind id of face index: 915 plane, 916 cylinder, 917 cone, 918 sphere, 977 surface of
/// revolution, 986 B-spline surface, 1334 otherwise (also for an index outside the model
/// or no model).
[[nodiscard]] int ClassifyCadSurface(const IwBrep* model, int faceIndex);
/// Kind id of curve index: 953 line, 954 arc or circle, 976 B-spline curve, 1334.
[[nodiscard]] int ClassifyCadCurve(const IwBrep* model, int curveIndex);
/// The analytic form of the face or curve behind a pick id; false for other ids,
/// indexes outside the model or no model.
bool GetCadFace(const IwBrep* model, std::uint32_t pickId, IwCanonicalSurface& out);
bool GetCadCurve(const IwBrep* model, std::uint32_t pickId, IwCanonicalCurve& out);
/// Kind id of the entity behind a pick id (1334 when none).
[[nodiscard]] int ClassifyCadPick(const IwBrep* model, std::uint32_t pickId);

/// Exactly one id selected and it is a face, a curve, or either.
[[nodiscard]] bool IsCadFaceSelected(std::span<const std::uint32_t> selection);
[[nodiscard]] bool IsCadCurveSelected(std::span<const std::uint32_t> selection);
[[nodiscard]] bool IsCadEntitySelected(std::span<const std::uint32_t> selection);

/// The measure command matching the one selected CAD entity (plane 10056, cylinder
/// 10060, cone 10062, sphere 10058, line 10052, circle 10054), else 0. pickId is set
/// whenever one face or curve is selected.
[[nodiscard]] int GetSelectedCadEntityKind(const IwBrep* model, std::span<const std::uint32_t> selection,
                                           std::uint32_t& pickId);

/// Index (0 x, 1 y, 2 z) of the component of largest magnitude; ties go to the earlier.
[[nodiscard]] int LargestAbsComponent(const IwVector3d& v);
/// Keypad direction code of a normal by its largest component in magnitude: '4'/'6'
/// -X/+X, '1'/'9' -Y/+Y, '2'/'8' -Z/+Z.
[[nodiscard]] char DominantAxisCode(const IwVector3d& normal);
