/*
 * Runs the System Options sheet for its one command id. The pages share a context, are loaded
 * before the sheet opens and may store while it is open; the settings stored here are written
 * after OK alone. Cleaning up, redrawing and reporting refused writes follow in that order.
 */
#include "shell/options/system_options.h"

#include "model/services/operator_dialogs.h"

#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "shell/command_gate.h"
#include "shell/options/default_cmm_page.h"
#include "shell/options/default_enh_page.h"
#include "shell/options/default_gr_page.h"
#include "shell/options/default_feature_page.h"
#include "shell/options/default_probe_page.h"
#include "shell/options/default_spc_page.h"
#include "shell/options/default_state_page.h"
#include "shell/options/default_tol_page.h"
#include "shell/options/file_loc_page.h"
#include "controls/my_default_sheet.h"

#include <memory>
#include <vector>

bool SystemOptions::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // For a foreign id, enabled is left untouched.
    if (id != kCommand)
        return false;
    enabled = true;
    return true;
}

bool SystemOptions::OnCommand(unsigned id)
{
    if (id != kCommand)
        return false;
    OnSystemOptions();
    return true;
}

void SystemOptions::OnSystemOptions()
{
    // The question asks whether editing is locked, so a true answer means stop.
    if (IsCommandAllowed(GateQuestion::kEditToolsLocked))
        return;

    OptionsContext ctx(m_host, m_status, m_window, m_motion, m_readouts);
    // The pages outlive the sheet, which lets them go when it is destroyed.
    DefaultStatePage state(ctx);
    DefaultFeaturePage feature(ctx);
    DefaultCMMPage cmm(ctx);
    DefaultEnhPage enh(ctx);
    DefaultIOPage io(ctx);
    DefaultTolPage tol(ctx);
    DefaultProbePage probe(ctx);
    FileLocPage files(ctx);
    DefaultGrPage graphics(ctx);
    DefaultSPCPage spc(ctx);
    // Held here because the sheet receives plain pointers; either may be null and is then skipped
    // below.
    std::unique_ptr<CPropertyPage> reportConfig = m_host.CreateReportConfigPage();
    std::unique_ptr<CPropertyPage> toleranceCodes = m_host.CreateToleranceCodesPage();

    cmm.LoadSettings(m_motion.GetReverseHitVector());
    io.LoadSettings();
    spc.LoadSettings();

    {
        MyDefaultSheet sheet("System Options", m_dialogs.GetMainWindow(), 0);
        // This order sets the tab indexes, which "default page" refers to.
        const std::vector<CPropertyPage*> pages = {&state, &feature, &cmm, &enh, &tol, &probe, &files, &graphics, &io, reportConfig.get(), &spc, toleranceCodes.get()};
        for (CPropertyPage* page : pages)
            if (page)
                sheet.AddPage(page);

        int first = GetProfileInt(kSystemSettings, "default page", 0);
        // The page count can vary between runs: a stored 11 is out of range for 10 pages and falls
        // back to 0.
        if (first < 0 || first >= sheet.GetPageCount())
            first = 0;
        sheet.SetActivePage(first);

        if (sheet.DoModal() == IDOK) {
            ctx.Note(cmm.StoreSettings());
            m_motion.SetReverseHitVector(cmm.m_vectorReverse > 0);
            ctx.Note(io.StoreSettings());
        }
    }
    // Runs after Cancel too, since pages can apply changes before the sheet closes.
    m_window.RedrawGraphics();
    // Note only ever raises this flag, so several refused writes give one message.
    if (ctx.writeFailed)
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
}
