// Command 10184: the compensation set-up in force, non-linear tables or scale factors.
#include "shell/mainframe.h"

#include "machine/probing/linear_comp.h"
#include "machine/probing/scale_setup.h"
#include "model/global_data.h"

void CMainFrame::OnAxisCompensationSetup()
{
    if (g_nonLinearComp) {
        CLinearComp dialog(*this);
        dialog.DoModal();
    } else {
        CScaleSetup dialog;
        dialog.DoModal();
    }
}
