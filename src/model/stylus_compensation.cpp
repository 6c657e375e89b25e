// Tip-radius compensation of the stylus database: from ball centre to surface point.
#include "model/stylus_db.h"

#include "model/pcs_transform.h"
#include "model/vector_math.h"

namespace {

// Point kinds of the IR and OR point commands: moved radially in the working plane.
constexpr int kInsideRadialPoint = 211;
constexpr int kOutsideRadialPoint = 212;

} // namespace

void StylusDb::CompensateTipRadius(double point[3], short pcs, int tipNumber, char approachCode, int pointKind) const
{
    const double r = GetTipRadius(tipNumber);
    double p[3];
    MachineToPcs(p, point, pcs, true);
    bool radial = false;
    switch (approachCode) {
    case '1': p[1] -= r; break;
    case '2': p[2] -= r; break;
    case '4': p[0] -= r; break;
    case '6': p[0] += r; break;
    case '8': p[2] += r; break;
    case '9': p[1] += r; break;
    case 'A': p[2] = 0.0; radial = true; break;
    case 'B': p[0] = 0.0; radial = true; break;
    case 'C': p[1] = 0.0; radial = true; break;
    case '5':
    case 'D': radial = true; break;
    default: break;
    }
    if (radial) {
        // Unit vector from the point towards the PCS origin (zero at the origin).
        double towards[3] = {-p[0], -p[1], -p[2]};
        VecNormalize(towards, towards, 3);
        if (pointKind == kOutsideRadialPoint)
            VecLinComb(p, 1.0, p, r, towards, 3);
        else if (pointKind == kInsideRadialPoint)
            VecLinComb(p, 1.0, p, -r, towards, 3);
    }
    PcsToMachine(point, p, pcs, true);
}
