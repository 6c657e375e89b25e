// True position with material condition: the size bonus, the datum bonus of a circle datum,
// the diametral position deviation and its direction. Plain numbers in, numbers out, all
// lengths in one unit (the caller's), angles in degrees; rules as ASME Y14.5 states them.
#pragma once

#include <optional>
#include <span>

/// Order as the feature's format bits give it: MMC bit 8, LMC bit 9, RFS bit 10.
enum class MaterialCondition { Mmc = 0, Lmc = 1, Rfs = 2 };

/// A size tolerance: nominal with signed limits (minus is entered negative).
struct SizeTolerance {
    double nominal = 0.0;
    double plus = 0.0;
    double minus = 0.0;
    [[nodiscard]] double Upper() const { return nominal + plus; }
    [[nodiscard]] double Lower() const { return nominal + minus; }
};

/// Size codes of circles, cylinders, cones and spheres.
[[nodiscard]] constexpr bool IsInternalSize(char sizeCode) { return sizeCode == '2' || sizeCode == '4'; }
[[nodiscard]] constexpr bool IsRadiusSize(char sizeCode) { return sizeCode == '4' || sizeCode == '8'; }

/// The bonus a material condition adds to a diametral position tolerance: how far the
/// actual size has departed from the condition's limit. MMC of an internal feature (ID,
/// IR) is its lower limit and of an external one (OD, OR) its upper limit; LMC the other
/// way round. Radius forms double the departure (the zone is diametral). Never negative;
/// 0 for RFS, and 0 without a size tolerance (nullopt): a bonus against no nominal would
/// be a bonus against size 0.
[[nodiscard]] double MaterialBonus(MaterialCondition condition, char sizeCode, double actualSize,
                                   const std::optional<SizeTolerance>& size);

/// The bonus a circle datum passes on when an origin is set on it: its departure from
/// MMC (internal size - lower, external upper - size, doubled for radius forms). nullopt
/// when the size lies outside its limits (the datum then gives no bonus) or the code is
/// none of '2', '4', '6', '8'.
[[nodiscard]] std::optional<double> DatumBonusFromSize(char sizeCode, double actualSize, const SizeTolerance& size);

/// Twice the length of the nominal-minus-actual vector (the diametral zone a position
/// needs). Empty input gives 0.
[[nodiscard]] double PositionDeviation(std::span<const double> differences);

/// Direction from the nominal towards the actual position in degrees, -180..180, from the
/// in-plane differences d1 = nominal1 - actual1, d2 = nominal2 - actual2. A position at
/// its nominal (shorter than 1e-7) gives 180.
[[nodiscard]] double PositionAngle(double d1, double d2);

/// Stated position tolerance plus the bonus plus the datum bonus.
[[nodiscard]] inline double TotalPositionZone(double stated, double bonus, double datumBonus)
{
    return stated + bonus + datumBonus;
}
