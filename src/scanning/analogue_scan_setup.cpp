/*
 * Keeps the scan speed in the profile in inches per second, shows it scaled to the display unit,
 * and opens the session command a scan runs under.
 */
#include "scanning/analogue_scan_setup.h"

#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/unit_scale.h"
#include "platform/text.h"
#include "platform/typed_profile.h"

IMPLEMENT_DYNAMIC(CAnalogueScanSetup, CDialog)

bool CAnalogueScanSetup::Metric()
{
    // Inches must have a scale of exactly 1.0; any other counts as metric.
    return UnitScale(&g_formatFlags) != 1.0;
}

std::string CAnalogueScanSetup::SpeedText()
{
    return Format("%.*lf", 2, GetProfileDouble(kSection, "Scan Speed", 1.0) * UnitScale(&g_formatFlags));
}

void CAnalogueScanSetup::SaveSpeed(double speedInches)
{
    (void)WriteProfileDouble(kSection, "Scan Speed", speedInches, 4);
}

void CAnalogueScanSetup::BeginScanCommand()
{
    m_ctx.session.Begin(cmd::kSp600ScanComplete);
    m_ctx.session.SetRequiredHits(0);
}
