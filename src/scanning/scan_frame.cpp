/*
 * Copies the origin and axes of a table entry into a frame; for 0 or a number outside the table
 * the default axes stay.
 */
#include "scanning/scan_frame.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/view_tp.h"

ScanFrame ScanFrame::FromPcs(short pcs)
{
    ScanFrame frame;
    if (pcs <= 0 || pcs >= kPcsTableSize)
        return frame;
    const view_tp& entry = Pcs().Entry(pcs);
    frame.origin = Vec3::FromArray(entry.m_origin);
    for (int i = 0; i < 3; ++i)
        frame.axes[i] = Vec3::FromArray(entry.m_axes[i]);
    return frame;
}
