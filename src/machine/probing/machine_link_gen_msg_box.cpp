// The machine link shows and closes the self-closing message box.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/probing/gen_msg_box.h"
#include "platform/ui/win_constants.h"

void MachineLink::ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose)
{
    // A box left open would stay on screen with nothing to close it.
    CloseGenMsgBox();
    auto* box = new CGenMsgBox;
    if (!box->Create("GenMsgBox")) {
        delete box;
        return;
    }
    g_genMsgBox = box;
    box->ShowWindow(SW_SHOWNOACTIVATE);
    box->m_elapsed = 0.0;
    box->Start(textId1, textId2, beep, autoClose);
}

void MachineLink::CloseGenMsgBox()
{
    if (g_genMsgBox)
        g_genMsgBox->Close();
}
