#include "probes/probe_sheet.h"

#include "model/stylus_db.h"
#include "probes/tip_activation.h"

ProbeSheet::ProbeSheet(const std::string& caption, CWnd* parent, ProbesContext& context)
    : CPropertySheet(caption, parent), m_ctx(context)
{
    m_startTipNumber = m_ctx.db.GetCurrentTipNumber();
}

ProbeSheet::~ProbeSheet()
{
    // No active tip (a manual load or unload leaves a module the database does not know on
    // the probe) is nothing to activate: its stylus-change step would name an undefined tip.
    const int now = m_ctx.db.GetCurrentTipNumber();
    if (now != m_startTipNumber && m_ctx.db.GetCurrentTip())
        ActivateTip(m_ctx, now, false);
}

BOOL ProbeSheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    m_startTipNumber = m_ctx.db.GetCurrentTipNumber();
    return result;
}
