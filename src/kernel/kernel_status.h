// Status values of the modelling-kernel calls: 1000 is success, anything else a failure
// whose code says what went wrong. Kernel calls never throw.
#pragma once

using IwStatus = int;

inline constexpr IwStatus IW_SUCCESS = 1000;
/// A failure without a more precise code (also: no solution object qualified).
inline constexpr IwStatus IW_ERR_GENERAL = 1001;
/// An argument outside what the call accepts (negative radius, empty range ...).
inline constexpr IwStatus IW_ERR_BAD_ARGUMENT = 1002;
/// Zero-length or parallel vectors where a direction or a plane is needed.
inline constexpr IwStatus IW_ERR_DEGENERATE = 1003;
/// The geometry engine underneath refused or failed the construction.
inline constexpr IwStatus IW_ERR_ENGINE = 1004;

/// Reports a failed kernel status to the debug trace (standard error) with the place.
void iwos_ErrorMessage(IwStatus status, const char* where);
