// The main frame's feature computations and the form and orientation helpers they share.
#include "shell/mainframe.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"

#include <algorithm>

// Returns the largest minus the smallest distance of the hits from the centre: distances of 0.499,
// 0.500 and 0.502 give 0.003. A null or empty list gives 0.
double CMainFrame::RadialFormError(const double centre[3], const CObList* points, char code, short pcs)
{
    if (!points || points->IsEmpty())
        return 0.0;
    const bool inSpace = code == '9';
    // Codes 2, 4 and 6 flatten Z, Y and X in part coordinates; other codes but 9 keep all three
    // axes, and 9 measures in machine coordinates.
    const int dropped = code == '2' ? 2 : (code == '4' ? 1 : (code == '6' ? 0 : -1));
    double c[3];
    VecCopy(c, centre, 3);
    if (!inSpace) {
        MachineToPcs(c, c, pcs, true);
        if (dropped >= 0)
            c[dropped] = 0.0;
    }
    double smallest = 0.0;
    double largest = 0.0;
    bool first = true;
    for (POSITION pos = points->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(points->GetNext(pos));
        double p[3];
        VecCopy(p, hit->m_position, 3);
        if (!inSpace) {
            MachineToPcs(p, p, pcs, true);
            if (dropped >= 0)
                p[dropped] = 0.0;
        }
        const double d = PointDistance(p, c, 3);
        // The first hit seeds both limits; starting from 0, the smallest would stay 0 and the
        // result would be the largest radius.
        if (first) {
            smallest = largest = d;
            first = false;
        }
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
    }
    return largest - smallest;
}

// The sign is judged in part coordinates, but the machine normal is flipped in place. With code 9
// and a part normal of (0, 0.98, 0.2), Y dominates and is positive, so it is negated. A code not
// belonging to the dominant axis leaves the normal alone and is replaced by that axis's default.
void CMainFrame::OrientPlaneNormal(double normal[3])
{
    double n[3];
    MachineToPcsVector(n, normal, g_currentPcs);
    const short axis = VecMaxAbsIndex(n, 3);
    // Per axis: the plus and minus probing codes, and the default for other codes.
    struct AxisCodes {
        char plus;
        char minus;
    };
    const AxisCodes codes[3] = {{'6', '4'}, {'9', '1'}, {'8', '2'}};
    const AxisCodes& c = codes[axis];
    bool negate = false;
    if (g_probeDirection == c.plus)
        negate = n[axis] > 0.0;
    else if (g_probeDirection == c.minus)
        negate = n[axis] < 0.0;
    else
        g_probeDirection = axis == 2 ? '2' : c.plus;
    if (negate)
        VecScale(normal, -1.0, normal, 3);
}
