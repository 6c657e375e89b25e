// The part coordinate system a scan is taught in, as a rigid frame: p_pcs = R (p_machine -
// origin) with R's rows the PCS axes. The path generators take it as a value, so they run
// without the coordinate-system table.
#pragma once
#include "model/vec3.h"

struct ScanFrame {
    Vec3 origin;                            ///< machine coordinates, inches
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< unit X, Y, Z axes in machine coordinates

    [[nodiscard]] Vec3 ToPcs(Vec3 machine) const
    {
        const Vec3 d = machine - origin;
        return {Dot(axes[0], d), Dot(axes[1], d), Dot(axes[2], d)};
    }
    [[nodiscard]] Vec3 ToMachine(Vec3 pcs) const
    {
        return origin + axes[0] * pcs.x + axes[1] * pcs.y + axes[2] * pcs.z;
    }
    [[nodiscard]] Vec3 DirectionToMachine(Vec3 pcs) const
    {
        return axes[0] * pcs.x + axes[1] * pcs.y + axes[2] * pcs.z;
    }

    /// The entry of the coordinate-system table (0: the machine itself); a number outside
    /// the table gives the machine frame.
    [[nodiscard]] static ScanFrame FromPcs(short pcs);
};
