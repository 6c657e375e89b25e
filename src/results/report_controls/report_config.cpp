/*
 * Implements a property page that shows the report settings and stores them when the page is
 * applied. On activation the company name comes from the global data and the three switches from
 * the profile, and the data exchange then moves them into the controls. Applying runs the other
 * way: controls to members first, then members to the profile, the global name and the tracking
 * callback.
 */
#include "results/report_controls/report_config.h"

#include "model/global_data.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/property_sheet.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

const CDialogTemplateRegistration kReportConfigTemplate(CReportConfig::IDD, [] {
    using namespace dlg;
    using P = CReportConfig;
    return CDialogTemplate(
        P::IDD, "Report Config",
        Column{Group("Company Information", Row{Static(P::kLabel, "Enter Company Name :").Style(SS_LEFTNOWORDWRAP), Edit(P::kCompanyName).Width(260)}),
               Group(5079, "Report Characteristics",
                     Column{Check(P::kShadedBars, "Print Background Shaded Bars"),
                            Check(P::kDeviationGraph, "Print Deviation form Nominal Graph")}),
               Group(5131, "Ambrit - Part Program Tracking", Check(P::kTracking, "Activate Ambrit")), Stretch()},
        WS_CHILD);
});

/// The profile's 0/1 switches; an absent key reads as its default.
int Flag(const char* key, int fallback)
{
    // The -1 default marks an absent key, so a stored 0 is still told apart from no entry. With
    // fallback 1, a stored 0 gives 0, a stored 5 gives 1 and no entry gives 1.
    const int value = GetProfileInt(kSystem, key, -1);
    return value == -1 ? fallback : (value != 0 ? 1 : 0);
}

} // namespace

CReportConfig::CReportConfig(std::function<void(bool)> setTracking)
    : CPropertyPage(IDD), m_setTracking(std::move(setTracking))
{
}

void CReportConfig::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kLabel, m_label);
    DDX_Text(pDX, kCompanyName, m_companyName);
    DDX_Check(pDX, kShadedBars, m_shadedBars);
    DDX_Check(pDX, kDeviationGraph, m_deviationGraph);
    DDX_Check(pDX, kTracking, m_tracking);
}

BOOL CReportConfig::OnSetActive()
{
    m_companyName = g_globalData.m_reportCompanyName;
    // The label goes through the data exchange too, so it must be set before UpdateData(FALSE), or
    // an empty string would replace the template's text.
    m_label = "Enter Company Name :";
    m_shadedBars = Flag("Rprt bars", 1);
    m_deviationGraph = Flag("Rprt dev nom", 1);
    m_tracking = Flag("QX", 0);
    const BOOL result = CPropertyPage::OnSetActive();
    if (m_hWnd)
        UpdateData(FALSE);
    return result;
}

BOOL CReportConfig::OnApply()
{
    // A page never shown has nothing of the operator's to store.
    if (!m_hWnd)
        return TRUE;
    // Members hold the values of the last activation until this call, so it has to come before the
    // writes.
    UpdateData(TRUE);
    if (CPropertySheet* sheet = GetSheet())
        WriteProfileInt(kSystem, "default page", sheet->GetActiveIndex());
    WriteProfileInt(kSystem, "Rprt bars", m_shadedBars ? 1 : 0);
    WriteProfileInt(kSystem, "Rprt dev nom", m_deviationGraph ? 1 : 0);
    WriteProfileString(kSystem, "Rprt Comp Name", m_companyName);
    // The next report prints the new name.
    g_globalData.m_reportCompanyName = m_companyName;
    // The callback is optional, and calling an empty std::function would throw.
    if (m_setTracking)
        m_setTracking(m_tracking != 0);
    WriteProfileInt(kSystem, "QX", m_tracking ? 1 : 0);
    return CPropertyPage::OnApply();
}
