// The linear scale factors of the axes and the lengths they come from: the length of a
// known standard (reference) against what the machine reported over it (measured).
// Kept in the profile section "COMP SETTINGS"; the factors are in force in
// `g_axisScaleX` ... `g_axisScaleA`.
#pragma once
#include <optional>
#include <string>

/// Axes of the scale set-up, in the order of its arrays.
enum EScaleAxis { kScaleX = 0, kScaleY = 1, kScaleZ = 2, kScaleA = 3, kScaleAxes = 4 };

struct SScaleSetupValues {
    double reference[kScaleAxes] = {1.0, 1.0, 1.0, 1.0}; ///< inches
    double measured[kScaleAxes] = {1.0, 1.0, 1.0, 1.0};  ///< inches
    double factor[kScaleAxes] = {1.0, 1.0, 1.0, 1.0};
    bool useCompEntry = false; ///< the factors are typed in rather than computed from lengths
};

/// The lengths and "Use Comp Entry" from "COMP SETTINGS" (absent or empty entries: 1.0
/// and off), the factors from the ones in force.
[[nodiscard]] SScaleSetupValues LoadScaleSetupValues();

/// Puts the factors in force and writes every value to "COMP SETTINGS" in one profile
/// write (10 decimals, "Use Comp Entry" as 0 or 1); false when it could not be written,
/// the factors being in force all the same.
bool StoreScaleSetupValues(const SScaleSetupValues& values);

/// reference / measured; none for a measured length of 0.
[[nodiscard]] std::optional<double> FactorFromLengths(double reference, double measured);
/// reference / factor; none for a factor of 0.
[[nodiscard]] std::optional<double> MeasuredFromFactor(double reference, double factor);

/// A computed value as the set-up shows it: with its sign and 8 decimals ("%+.8lf").
[[nodiscard]] std::string ScaleValueText(double value);
