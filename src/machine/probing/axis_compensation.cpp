/*
 * Maps axis readings to corrected values, by table lookup or by one factor per axis.
 * ApplyAxisCompensation uses one way or the other, never both. The lookup relies on entries
 * already sorted by nominal and on slopes worked out when the table was filled.
 */
#include "machine/probing/axis_compensation.h"

#include "model/comp_table.h"
#include "model/global_data.h"
#include "model/lin_error_entry.h"
#include "model/settings_globals.h"

double CompensateAxisValue(const CCompTable& table, double value)
{
    const int n = table.GetSize();
    if (n == 0)
        return value;
    const CLinErrorEntry* first = table.GetAt(0);
    if (n == 1)
        return value * first->m_slope;
    const CLinErrorEntry* last = table.GetAt(n - 1);
    if (value > last->m_nominal)
        return (value - last->m_nominal) * last->m_slope + last->m_actual;
    if (value < first->m_nominal)
        return (value - first->m_nominal) * first->m_slope + first->m_actual;
    int i = n - 1;
    // Searches down for the last nominal not above the value. The negated comparison also steps
    // past entries when the value is NaN, so i ends at -1. With points (0, 0), (5, 5.1) and (10,
    // 10), 7.5 stops at i = 1 and gives 2.5 * 0.98 + 5.1 = 7.55.
    while (i >= 0 && !(table.GetAt(i)->m_nominal <= value))
        --i;
    if (i < 0)
        return value;
    if (i == n - 1)
        return last->m_actual;
    const CLinErrorEntry* at = table.GetAt(i);
    // The slope of a segment is kept on the point that ends it.
    return (value - at->m_nominal) * table.GetAt(i + 1)->m_slope + at->m_actual;
}

void ApplyNonLinearComp(double& x, double& y, double& z)
{
    x = CompensateAxisValue(g_globalData.m_compTableX, x);
    y = CompensateAxisValue(g_globalData.m_compTableY, y);
    z = CompensateAxisValue(g_globalData.m_compTableZ, z);
}

void ApplyAxisCompensation(double point[3])
{
    if (g_globalData.Motion().NonLinearCompensation()) {
        ApplyNonLinearComp(point[0], point[1], point[2]);
        return;
    }
    point[0] *= g_axisScaleX;
    point[1] *= g_axisScaleY;
    point[2] *= g_axisScaleZ;
}
