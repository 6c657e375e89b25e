// The C library's text-to-number conversions (atof, atoi) as the system uses them on
// profile values and file fields, independent of the process locale: the toolkit sets
// the user's locale, but the files always hold a '.' decimal point.
#pragma once
#include <string>
#include <string_view>

/// Leading blanks, an optional sign, then the longest decimal number (with fraction
/// and exponent); the rest is ignored. 0.0 when the text starts with no number.
[[nodiscard]] double TextToDouble(std::string_view text);

/// Leading blanks, an optional sign, then decimal digits; the rest is ignored. 0 when
/// there are no digits; values beyond the int range are clamped to it.
[[nodiscard]] int TextToInt(std::string_view text);

/// A typed value that is a number as a whole: blanks around it, an optional sign, a
/// decimal number with fraction and exponent, finite. False for "abc", "1x", "" or "inf",
/// which the lenient readers above would take as 0 or 1.
[[nodiscard]] bool ParseWholeNumber(std::string_view text, double& value);

/// The value as printf's "%.*f" writes it in the C locale: `decimals` digits after the
/// point, none and no point for 0, six for a negative count.
[[nodiscard]] std::string FormatFixed(double value, int decimals);

/// The locale of a program with a window: the user's for every C library category but
/// numbers, which keep the C locale's '.' (printf, strtod and their kin in files, the
/// profile and the program's own texts). The toolkit calls it as it starts.
void UseUserLocaleExceptNumbers();
