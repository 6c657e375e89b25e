#include "shell/jostrel.h"

#include "devices/jostrel_control.h"

short CJostrel::GetInterfaceType() const
{
    return m_control ? m_control->GetInterfaceType() : 0;
}
