// The number pad as the frame's machine link meets it.
#include "shell/mainframe.h"

#include "controls/number_pad.h"

int CMainFrame::CancelNumberPadPick()
{
    return CNumberPad::CancelPick();
}
