/*
 * Runs the Tool Bar Status dialog: it fills the dialog from the bars now showing, lets the
 * operator change them, and applies the result on OK. Large read-out mode hides the graphic bar,
 * so that bar's state is kept in the profile under GrFull while the mode lasts. Filling and
 * applying both depend on that entry.
 */
#include "shell/toolbars/tool_bar_config_commands.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/typed_profile.h"
#include "platform/ui/win_constants.h"
#include "shell/toolbars/tool_bar_config_dlg.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

} // namespace

bool ToolBarConfigCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kToolBarStatus)
        return false;
    enabled = true;
    return true;
}

bool ToolBarConfigCommands::OnCommand(unsigned id)
{
    if (id != cmd::kToolBarStatus)
        return false;
    OnToolBarStatus();
    return true;
}

void ToolBarConfigCommands::FillDialog(CToolBarConfigDlg& dialog) const
{
    using namespace toolbar_id;
    const bool largeReadout = m_readouts.IsLargeReadoutVisible();
    dialog.m_fullDro = largeReadout ? 1 : 0;
    // In large read-out mode the graphic bar is hidden, so its visibility says nothing about the
    // choice. The saved entry stands in for it: 1 gives the value 2, and 0 gives 0.
    if (largeReadout)
        dialog.m_graphicTools = GetProfileFlag(kSystem, "GrFull", 1) ? 2 : 0;
    else
        dialog.m_graphicTools = m_host.IsToolBarVisible(kGraphic) ? 1 : 0;
    dialog.m_pcsTools = m_host.IsToolBarVisible(kPcs) ? 1 : 0;
    dialog.m_featureTools = m_host.IsToolBarVisible(kFeature) ? 1 : 0;
    dialog.m_constructTools = m_host.IsToolBarVisible(kConstruction) ? 1 : 0;
    dialog.m_editTools = m_host.IsToolBarVisible(kEdit) ? 1 : 0;
    dialog.m_runTools = m_host.IsToolBarVisible(kRun) ? 1 : 0;
    dialog.m_interfaceStrip = m_host.IsControllerStripVisible() ? 1 : 0;
    dialog.m_motionRibbon = m_host.IsMotorControlsVisible() ? 1 : 0;
}

void ToolBarConfigCommands::Apply(const CToolBarConfigDlg& dialog, bool largeReadoutBefore)
{
    using namespace toolbar_id;
    m_host.ShowToolBar(kConstruction, dialog.m_constructTools != 0);
    m_host.ShowToolBar(kRun, dialog.m_runTools != 0);
    m_host.ShowToolBar(kEdit, dialog.m_editTools != 0);
    m_host.ShowToolBar(kFeature, dialog.m_featureTools != 0);
    m_host.ShowToolBar(kPcs, dialog.m_pcsTools != 0);
    // Must come before the large read-out branch below, which saves this bar's visibility. A
    // choice of 2 shows the bar here, is saved as 1, and the bar is then hidden.
    m_host.ShowToolBar(kGraphic, dialog.m_graphicTools != 0);
    m_host.SetMotorControls(dialog.m_motionRibbon != 0);
    const bool fullDro = dialog.m_fullDro != 0;
    m_readouts.ShowLargeReadout(fullDro);
    m_host.ShowControllerStrip(dialog.m_interfaceStrip != 0);
    // The on-screen read-out is closed only when the large one is chosen, and the profile is
    // written only if it was actually open.
    if (fullDro && m_readouts.CloseOnScreenReadout())
        (void)WriteProfileBool(kSystem, "DRO On", g_droOn);
    g_globalData.Options().SetLargeReadout(fullDro);
    if (fullDro) {
        // The graphic view gives way to the large read-out: its bar goes too, and comes
        // back as it was when the mode ends.
        m_readouts.ShowLargeReadout(true);
        (void)WriteProfileFlag(kSystem, "GrFull", m_host.IsToolBarVisible(kGraphic) ? 1 : 0);
        // Hidden only after its state is saved; the other order would always store 0.
        m_host.ShowToolBar(kGraphic, false);
    } else {
        m_readouts.ShowLargeReadout(false);
        g_globalData.Display().RestoreFullScreen();
        // Only leaving the mode brings back the saved state, which then overrides the dialog's
        // choice for this bar. Without the test, an old entry would undo an ordinary change to the
        // graphic bar.
        if (largeReadoutBefore)
            m_host.ShowToolBar(kGraphic, GetProfileFlag(kSystem, "GrFull", 1) != 0);
    }
    m_host.Relayout();
}

void ToolBarConfigCommands::OnToolBarStatus()
{
    // Read before applying, which records the new mode; afterwards, leaving the mode could not be
    // told from never having been in it.
    const bool largeReadoutBefore = g_optionFlags.IsBitSet(optionbit::kLargeReadout);
    CToolBarConfigDlg dialog(m_host.DialogParent());
    FillDialog(dialog);
    // Anything but OK leaves the bars and the profile as they were.
    if (dialog.DoModal() != IDOK)
        return;
    Apply(dialog, largeReadoutBefore);
}
