/*
 * Reduces a mask to one code character. Exact pairs of plane bits are matched first; other masks
 * are judged by their line directions.
 */
#include "model/axis_mask.h"

char CAxisMask::GetPlaneCode() const
{
    // The whole mask must match: 24 gives '9', but 25 falls through to the sums.
    switch (m_mask) {
    case kPlaneXY | kPlaneYZ: return '9';
    case kPlaneXY | kPlaneZX: return '6';
    case kPlaneYZ | kPlaneZX: return '8';
    case kPlaneXY | kSpatial: return 'A';
    case kPlaneYZ | kSpatial: return 'B';
    case kPlaneZX | kSpatial: return 'C';
    default: break;
    }
    // A line direction counts only when some feature lies in a plane containing it.
    int sum = 0;
    if ((m_mask & kLineX) && (m_mask & (kPlaneXY | kPlaneZX | kSpatial)))
        sum += 1;
    if ((m_mask & kLineY) && (m_mask & (kPlaneXY | kPlaneYZ | kSpatial)))
        sum += 2;
    if ((m_mask & kLineZ) && (m_mask & (kPlaneYZ | kPlaneZX | kSpatial)))
        sum += 4;
    // Mask 11 sums 1 + 2 = 3, hence 'A'; a single direction gives 0.
    switch (sum) {
    case 3: return 'A';
    case 5: return 'C';
    case 6: return 'B';
    case 7: return '5';
    default: return 0;
    }
}
