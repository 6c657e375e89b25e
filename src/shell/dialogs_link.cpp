/*
 * Offers a command to the areas in m_areas in list order and stops at the first that returns true.
 */
#include "shell/dialogs_link.h"

CDialogsLink::CDialogsLink(CMainFrame& frame, bool& controllerStrip)
    : asciiImport(frame), programText(frame), toolBars(frame, controllerStrip)
{
    // These pointers aim at this object's own members, so a copied list would still refer to the
    // original.
    m_areas = {&asciiImport.import, &programText.commands, &toolBars.commands};
}

bool CDialogsLink::OnUpdateCommand(unsigned id, bool& enabled) const
{
    for (const ICommandArea* area : m_areas)
        if (area->OnUpdateCommand(id, enabled))
            return true;
    return false;
}

bool CDialogsLink::OnCommand(unsigned id)
{
    for (ICommandArea* area : m_areas)
        if (area->OnCommand(id))
            return true;
    return false;
}
