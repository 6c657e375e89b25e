// The numbered characteristics of a feature (0 to 42), as ent_tp::GetCharacteristicValue
// turns them into numbers. The 26 tolerance slots (tolerance_table.h) share the numbers of
// the first 26; the letters are the tolerance letters of those slots.
#pragma once

namespace charindex {
inline constexpr int kX = 0;
inline constexpr int kY = 1;
inline constexpr int kZ = 2;
inline constexpr int kRadius = 3;             ///< R (a cone: its diameter)
inline constexpr int kAngleXy = 4;            ///< I: the direction's angle in the XY plane
inline constexpr int kAngleYz = 5;            ///< J
inline constexpr int kAngleZx = 6;            ///< K
inline constexpr int kIncludedAngle = 7;      ///< C: a cone's
inline constexpr int kPolarRadius = 13;       ///< E
inline constexpr int kFormResult = 14;        ///< M: the result value of a form or orientation step
inline constexpr int kPolarAngle = 16;        ///< W: the polar angle in the working plane
inline constexpr int kDiameter = 18;
inline constexpr int kPolarAngleXy = 19;
inline constexpr int kPolarAngleYz = 20;
inline constexpr int kPolarAngleZx = 21;
inline constexpr int kLength = 22;            ///< V: a slot's or a tolerance zone's length
inline constexpr int kAngle = 23;             ///< an angle feature's angle; a step's first angle
inline constexpr int kSecondAngle = 24;       ///< a step's second angle
inline constexpr int kWidth = 25;             ///< U: a slot's or a tolerance zone's width
inline constexpr int kVectorI = 30;           ///< 30 to 32: a point's direction, a vector point's approach
inline constexpr int kVectorJ = 31;
inline constexpr int kVectorK = 32;
inline constexpr int kOppositeAngleXy = 34;   ///< 34 to 36: kAngleXy to kAngleZx of the opposite direction
inline constexpr int kOppositeAngleYz = 35;
inline constexpr int kOppositeAngleZx = 36;
inline constexpr int kMarkValue = 37;         ///< the value a point keeps from its intersection
inline constexpr int kVectorDeviation = 38;   ///< a vector point's deviation along its vector
inline constexpr int kLateralDeviation = 39;  ///< and its distance across it
inline constexpr int kApexX = 40;             ///< 40 to 42: a cone's apex
inline constexpr int kApexY = 41;
inline constexpr int kApexZ = 42;
inline constexpr int kLast = kApexZ;
} // namespace charindex
