// Command 10184: the compensation set-up in force, non-linear tables or scale factors.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/probing/linear_comp.h"
#include "machine/probing/scale_setup.h"
#include "model/global_data.h"

// The choice is made once, when the command arrives. DoModal returns only after the dialog closes,
// so the link handed to CLinearComp stays valid for as long as the dialog uses it.
void MachineLink::OnAxisCompensationSetup()
{
    if (g_globalData.Motion().NonLinearCompensation()) {
        CLinearComp dialog(*this);
        dialog.DoModal();
    } else {
        CScaleSetup dialog;
        dialog.DoModal();
    }
}
