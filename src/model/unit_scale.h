// The display factor of lengths, which are held in inches.
#pragma once

class Bitflags;

/// 25.4 when the metric bit (bit 0) of the given format word is set, or, without one,
/// of `g_formatFlags`; else 1.0.
[[nodiscard]] double UnitScale(const Bitflags* flags = nullptr);
