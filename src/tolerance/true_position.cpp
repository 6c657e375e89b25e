/*
 * Computes size and datum bonuses, the diametral deviation and its direction from plain numbers,
 * without shared state; DatumBonusFromSize checks the size, then relies on MaterialBonus at MMC.
 */
#include "tolerance/true_position.h"

#include "model/angle_math.h"

#include <cmath>

double MaterialBonus(MaterialCondition condition, char sizeCode, double actualSize,
                     const std::optional<SizeTolerance>& size)
{
    if (condition == MaterialCondition::Rfs || !size)
        return 0.0;
    const bool internal = IsInternalSize(sizeCode);
    // The material condition's limit: internal MMC lower, external MMC upper; LMC opposite.
    const bool fromLower = (condition == MaterialCondition::Mmc) == internal;
    // An ID with lower limit 9.9 and actual 10.0 departs by 0.1; as a radius form that counts 0.2.
    const double departure = fromLower ? actualSize - size->Lower() : size->Upper() - actualSize;
    const double bonus = departure * (IsRadiusSize(sizeCode) ? 2.0 : 1.0);
    return bonus > 0.0 ? bonus : 0.0;
}

std::optional<double> DatumBonusFromSize(char sizeCode, double actualSize, const SizeTolerance& size)
{
    if (sizeCode != '2' && sizeCode != '4' && sizeCode != '6' && sizeCode != '8')
        return std::nullopt;
    // A size exactly on a limit is accepted.
    if (actualSize < size.Lower() || actualSize > size.Upper())
        return std::nullopt;
    return MaterialBonus(MaterialCondition::Mmc, sizeCode, actualSize, size);
}

double PositionDeviation(std::span<const double> differences)
{
    double sum = 0.0;
    for (double d : differences)
        sum += d * d;
    return 2.0 * std::sqrt(sum);
}

double PositionAngle(double d1, double d2)
{
    // VecAngleDeg2D gives the direction of nominal - actual; the deviation points back.
    const double t = VecAngleDeg2D(d1, d2);
    // Turns by 180 degrees within range: -90 becomes 90, 90 becomes -90, and 0 becomes 180.
    return t <= 0.0 ? t + 180.0 : t - 180.0;
}
