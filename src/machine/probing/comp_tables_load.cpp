// Filling the program's compensation tables from "Lerror.DAT". Apart from the file's reader,
// so that the reader builds alone (the fuzz target links only it and the platform).
#include "machine/probing/linear_comp_file.h"
#include "model/comp_table.h"
#include "model/global_data.h"
#include "model/lin_error_entry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

void LoadNonLinearCompTables()
{
    CCompTable* tables[3] = {&g_globalData.m_compTableX, &g_globalData.m_compTableY, &g_globalData.m_compTableZ};
    for (CCompTable* table : tables)
        table->RemoveAll();

    for (int axis = 0; axis < 3; ++axis) {
        // One read of the file per axis; an axis with a value that is not finite is left
        // uncompensated rather than corrected by garbage.
        std::string error;
        CLinErrorEntry* previous = nullptr;
        for (const SCompPoint& point : ReadCompAxis(axis, &error)) {
            auto* entry = new CLinErrorEntry;
            entry->m_nominal = point.nominal;
            entry->m_actual = point.actual;
            if (!previous) {
                entry->m_slope = entry->m_nominal == 0.0 ? 1.0 : entry->m_actual / entry->m_nominal;
            } else {
                // Two points at one nominal make a segment of no length: it scales nothing.
                const double run = entry->m_nominal - previous->m_nominal;
                entry->m_slope = run == 0.0 ? 1.0 : (entry->m_actual - previous->m_actual) / run;
            }
            tables[axis]->Add(entry);
            previous = entry;
        }
        if (!error.empty())
            AfxMessageBox(error + "\nThe axis is not compensated.", MB_OK | MB_ICONEXCLAMATION);
    }
}
