// What the main frame asks of the controller wrapper.
#include "shell/mainframe.h"

#include "devices/interface_type.h"
#include "machine/controller/jostrel.h"

bool CMainFrame::IsControllerMotorized() const
{
    return m_jostrel && GetInterfaceTypeInfo(m_jostrel->GetInterfaceType()).motorized;
}
