// The arithmetic of a device context's mapping modes: logical units to device pixels and
// back, for the pixel mode and the two English modes printed pages use (y grows upwards).
// Pure integer-in, integer-out; the device context applies it to every drawing call.
#pragma once
#include "platform/ui/win_types.h"

inline constexpr int MM_LOENGLISH = 4; ///< 1 logical unit = 0.01 in, y up
inline constexpr int MM_HIENGLISH = 5; ///< 1 logical unit = 0.001 in, y up

struct DcMapping {
    int mode = 1; ///< MM_TEXT
    int dpiX = 96;
    int dpiY = 96;
    CPoint viewportOrg; ///< device units
    CPoint windowOrg;   ///< logical units

    /// Logical units per inch: 100 (low English), 1000 (high English), 0 for pixels.
    [[nodiscard]] int UnitsPerInch() const;
    /// Whether logical y grows upwards on the device.
    [[nodiscard]] bool YUp() const { return UnitsPerInch() != 0; }
    /// A point, origins applied; rounds to the nearest pixel (halves away from zero).
    [[nodiscard]] CPoint LPtoDP(CPoint p) const;
    [[nodiscard]] CPoint DPtoLP(CPoint p) const;
    /// Lengths (no origin, no sign change): logical to device and back.
    [[nodiscard]] int LengthToDeviceX(int length) const;
    [[nodiscard]] int LengthToDeviceY(int length) const;
    [[nodiscard]] int LengthToLogicalX(int length) const;
    [[nodiscard]] int LengthToLogicalY(int length) const;
};
