// How the constructions classify their operands: the kind mask and the orientation masks
// of a feature, and which pairs each two-operand construction accepts.
#pragma once
#include "model/axis_mask.h"
#include "model/kind_mask.h"

#include <cstdint>

class ent_tp;

/// ORs the feature's kind bit: 1 point (and four-point intersect), 2 line, 4 circle (and
/// thread location), 8 plane, 16 cylinder, 32 cone, 64 sphere; other kinds add nothing.
void AddFeatureKind(CKindMask& mask, const ent_tp& feature);
/// Clears the mask and sets the feature's one orientation bit (none for some codes).
void SetAxisMaskFromFeature(CAxisMask& mask, const ent_tp& feature);
/// Clears the mask and sets one bit for the angle construction: a line by its projection
/// plane (8, 16, 32), a plane, cylinder or cone 64.
void SetAngleMaskFromFeature(CAxisMask& mask, const ent_tp& feature);
/// Every coordinate, direction, radius and angle the feature's kind keeps, and its
/// location, is a finite number: a feature that fails this yields no construction.
[[nodiscard]] bool HasFiniteGeometry(const ent_tp& feature);
/// Kinds 1, 2, 4, 8, 16, 32, 64, 83, 84 and 4096.
[[nodiscard]] bool IsShapeFeature(const ent_tp& feature);

/// The OR of the two kind masks.
[[nodiscard]] std::uint32_t PairKindMask(const ent_tp& a, const ent_tp& b);
/// The OR of the two orientation masks.
[[nodiscard]] std::uint32_t PairAxisMask(const ent_tp& a, const ent_tp& b);

// The compatibility tests; a null operand is never compatible.
[[nodiscard]] bool CanConstructDistance(const ent_tp* a, const ent_tp* b, std::int16_t currentPcs);
[[nodiscard]] bool CanConstructIntersect(const ent_tp* a, const ent_tp* b);
[[nodiscard]] bool CanConstructBisector(const ent_tp* a, const ent_tp* b);
[[nodiscard]] bool CanConstructAngle(const ent_tp* a, const ent_tp* b);

/// The plane code a distance reports for the pair's orientation mask ('6', '9', '8', 'A',
/// 'B', 'C', '5'), or 0 when the pair has none.
[[nodiscard]] char DistancePlaneCode(std::uint32_t axisMask);
/// The codes that report a distance along one axis, with absolute components.
[[nodiscard]] bool IsAxialDistanceCode(char code);
