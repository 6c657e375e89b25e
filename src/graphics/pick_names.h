// The names picking reports: a feature glyph is its unique id x 10000, a CAD face
// 5000 + its index, a CAD curve 20000 + its index, the selection preview 49000/49001,
// the probe-hit cross 60005 and the deviation line 60006. The value ranges overlap
// (feature 1 is 10000, inside the face range), so every pick also carries the kind of
// object it came from, and the kind, never the value, decides what was picked.
#pragma once
#include <cstdint>

enum class PickKind : std::uint8_t { None, Feature, CadFace, CadCurve, Preview1, Preview2, ProbeHit, DeviationLine };

struct PickName {
    PickKind kind = PickKind::None;
    std::uint32_t name = 0;
    friend bool operator==(const PickName&, const PickName&) = default;
};

inline constexpr std::uint32_t kFeaturePickFactor = 10000;
inline constexpr std::uint32_t kCadFaceBase = 5000;
inline constexpr std::uint32_t kCadCurveBase = 20000;
inline constexpr std::uint32_t kPreviewName1 = 49000;
inline constexpr std::uint32_t kPreviewName2 = 49001;
inline constexpr std::uint32_t kProbeHitName = 60005;
inline constexpr std::uint32_t kDeviationLineName = 60006;
/// Highest feature id whose pick name fits 32 bits.
inline constexpr std::uint32_t kMaxPickableFeatureId = 0xFFFFFFFFu / kFeaturePickFactor;

[[nodiscard]] inline PickName FeaturePick(std::uint32_t featureId)
{
    return {PickKind::Feature, featureId <= kMaxPickableFeatureId ? featureId * kFeaturePickFactor : 0};
}
/// How many faces and curves get a pick name: the face names end where the curve names
/// begin, the curve names where the preview names begin.
inline constexpr std::uint32_t kMaxCadFaces = kCadCurveBase - kCadFaceBase;
inline constexpr std::uint32_t kMaxCadCurves = kPreviewName1 - kCadCurveBase;

/// The pick of face or curve index; an index beyond the name range gives no name (kind
/// None), never another entity's.
[[nodiscard]] inline PickName CadFacePick(std::uint32_t index)
{
    return index < kMaxCadFaces ? PickName{PickKind::CadFace, kCadFaceBase + index} : PickName{};
}
[[nodiscard]] inline PickName CadCurvePick(std::uint32_t index)
{
    return index < kMaxCadCurves ? PickName{PickKind::CadCurve, kCadCurveBase + index} : PickName{};
}

/// The CAD face or curve pick with the name; kind None for a name outside their ranges.
[[nodiscard]] inline PickName CadPickOfName(std::uint32_t name)
{
    if (name >= kCadFaceBase && name < kCadCurveBase)
        return {PickKind::CadFace, name};
    if (name >= kCadCurveBase && name < kPreviewName1)
        return {PickKind::CadCurve, name};
    return {};
}
/// The feature id of a feature pick; 0 for any other kind.
[[nodiscard]] inline std::uint32_t PickedFeatureId(const PickName& pick)
{
    return pick.kind == PickKind::Feature ? pick.name / kFeaturePickFactor : 0;
}
/// The CAD face or curve index of a pick of that kind; -1 for any other kind.
[[nodiscard]] inline long PickedCadIndex(const PickName& pick)
{
    if (pick.kind == PickKind::CadFace)
        return static_cast<long>(pick.name) - kCadFaceBase;
    if (pick.kind == PickKind::CadCurve)
        return static_cast<long>(pick.name) - kCadCurveBase;
    return -1;
}
