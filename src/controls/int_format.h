// printf-style formatting of string-table texts with integer arguments only: a text whose
// conversions do not fit the arguments is shown with those conversions left as they are,
// never read as pointers or doubles.
#pragma once
#include <initializer_list>
#include <string>

/// %d, %i, %u, %x, %X, %o and %c (with flags, width and precision) take the values in
/// order; %% is a percent sign; any other conversion, or one without a value left, is
/// copied unchanged.
[[nodiscard]] std::string FormatWithInts(const std::string& format, std::initializer_list<int> values);
