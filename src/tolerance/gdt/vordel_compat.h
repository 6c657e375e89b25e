// Which geometric characteristics fit a feature and its reference, the entry check of the
// wizard's number fields, and the feature's description on the wizard's first page.
#pragma once
#include <cstdint>
#include <string>

class ent_tp;

namespace gdt {
/// Characteristic codes of the wizard and its records.
enum Characteristic : int {
    kNone = 0, kStraightness = 1, kFlatness = 2, kCircularity = 3, kCylindricity = 4,
    kAngularity = 5, kPerpendicularity = 6, kParallelism = 7, kConcentricity = 8,
};
/// Reference choices of the first page.
enum ReferenceChoice : int { kPcsChoice = 0, kLastFeatureChoice = 1, kFeatureNumberChoice = 2 };
/// Bit of a characteristic code (1..8) in a compatibility set; symmetry is bit 8.
[[nodiscard]] constexpr std::uint32_t CharacteristicBit(int code) { return code > 0 ? 1u << (code - 1) : 0u; }
inline constexpr std::uint32_t kSymmetryBit = 1u << 8;
} // namespace gdt

/// The characteristics offered for the feature against the PCS (choice 0, datum ignored)
/// or against a datum feature (choices 1 and 2; none without a datum). Orientation is
/// offered only against a datum in the feature's own PCS, where it can be evaluated.
[[nodiscard]] std::uint32_t GetCompatibleCharacteristics(int referenceChoice, const ent_tp* feature,
                                                         const ent_tp* datum);
/// Digits with at most one '.' and one leading '-', and at least one digit.
[[nodiscard]] bool IsNumberText(const std::string& text);
/// "2D XY Line", "ID XY", "Z Plane", "OD ZX Cylinder", "ID Sphere"...; empty for other kinds.
[[nodiscard]] std::string DescribeToleranceFeature(const ent_tp& feature);
