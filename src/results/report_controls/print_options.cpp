/*
 * Keeps four check boxes and the shared filter in g_globalData.Print() in step while the dialog is
 * open. A box handler runs one cycle: read the boxes into the members, write the filter, work out
 * Full Report again, then let Finish show the members and rebuild the list. Because the filter is
 * already current after a click, OK has nothing left to store. The dialog result together with
 * m_attachStep tells the caller which button ended it.
 */
#include "results/report_controls/print_options.h"

#include "model/global_data.h"
#include "model/measure_globals.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "results/report_controls/report_control_host.h"

namespace {

// Built during static initialization, so the layout is registered under the same IDD that the
// constructor hands to its base.
const CDialogTemplateRegistration kPrintOptionsTemplate(CPrintOptions::IDD, [] {
    using namespace dlg;
    using D = CPrintOptions;
    // The space after \xA9 ends the hex escape; a hex digit placed there would be read as part of
    // it.
    return CDialogTemplate(D::IDD, "Haxter\xA9 ~ Report Control Center", Row{
        Group("Available Options", Column{Check(D::kFullReport, "&Full Report"), Check(D::kTags, "Print &Tags"),
                                          Check(D::kSpcTags, "&SPC Tags"), Check(D::kOutOfTolerance, "&Out of Tolerance")}),
        Column{DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel"), Push(D::kPrintReport, "&Print Report"),
               Push(D::kAttachStep, "&Attach Step"), Stretch()},
    });
});

} // namespace

// The order of the tests matters: all three switches, then the pairs, then the single ones. Tags
// with SPC fails the first two tests and returns 200; with the single tests first it would stop at
// 40028.
unsigned ReportStepCode(bool tags, bool outOfTolerance, bool spcTags)
{
    if (tags && outOfTolerance && spcTags)
        return 203;
    if (outOfTolerance && spcTags)
        return 201;
    if (tags && spcTags)
        return 200;
    if (tags && outOfTolerance)
        return 199;
    if (spcTags)
        return 40028;
    if (outOfTolerance)
        return 180;
    if (tags)
        return 40052;
    return 1423;
}

IMPLEMENT_DYNAMIC(CPrintOptions, CDialogDefault)

BEGIN_MESSAGE_MAP(CPrintOptions, CDialogDefault)
    ON_BN_CLICKED(CPrintOptions::kFullReport, OnFullReport)
    ON_BN_CLICKED(CPrintOptions::kTags, OnPrintTags)
    ON_BN_CLICKED(CPrintOptions::kOutOfTolerance, OnOutOfTolerance)
    ON_BN_CLICKED(CPrintOptions::kSpcTags, OnSpcTags)
    ON_BN_CLICKED(CPrintOptions::kPrintReport, OnPrintReport)
    ON_BN_CLICKED(CPrintOptions::kAttachStep, OnAttachStep)
END_MESSAGE_MAP()

CPrintOptions::CPrintOptions(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window,
                             CWnd* parent)
    : CDialogDefault(IDD, parent), m_host(host), m_document(document), m_window(window)
{}

// Fills the members from the filter before the base call, which shows them in the boxes. Full
// Report is not stored anywhere: it is 1 exactly when the three switches are 0.
BOOL CPrintOptions::OnInitDialog()
{
    // OK and Attach Step both end with IDOK, so this flag is what tells them apart and must start
    // cleared.
    m_attachStep = false;
    const PrintFilter& filter = g_globalData.Print();
    m_spcTags = filter.SpcTaggedOnly() ? 1 : 0;
    m_tags = filter.TaggedOnly() ? 1 : 0;
    m_outOfTolerance = filter.OutOfTolOnly() ? 1 : 0;
    m_fullReport = (m_spcTags || m_tags || m_outOfTolerance) ? 0 : 1;
    CDialogDefault::OnInitDialog();
    m_toolTips.AddTool(GetDlgItem(kFullReport), "Prints out the full Inspection Report.");
    m_toolTips.AddTool(GetDlgItem(kTags), "Prints out only the 'Tagged' Features and their corresponding results.");
    m_toolTips.AddTool(GetDlgItem(kOutOfTolerance), "Prints out only the results that are out of tolerance.");
    m_toolTips.AddTool(GetDlgItem(kSpcTags), "Report items that are tagged under SPC.");
    return TRUE;
}

void CPrintOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Check(pDX, kFullReport, m_fullReport);
    DDX_Check(pDX, kTags, m_tags);
    DDX_Check(pDX, kOutOfTolerance, m_outOfTolerance);
    DDX_Check(pDX, kSpcTags, m_spcTags);
}

// Every box: the members back into the boxes and the list rebuilt with the switches.
void CPrintOptions::Finish()
{
    UpdateData(FALSE);
    m_window.RebuildResultList(true);
}

// Full Report cannot be clicked off: whatever UpdateData reads, the box is set again and the other
// three are cleared.
void CPrintOptions::OnFullReport()
{
    UpdateData(TRUE);
    g_globalData.Print().PrintAll();
    m_tags = m_outOfTolerance = m_spcTags = 0;
    m_fullReport = 1;
    Finish();
}

void CPrintOptions::OnPrintTags()
{
    UpdateData(TRUE);
    g_globalData.Print().SetTaggedOnly(m_tags != 0);
    // Clearing the last of the three boxes brings Full Report back; setting one of them takes it
    // away.
    m_fullReport = (m_tags || m_outOfTolerance || m_spcTags) ? 0 : 1;
    Finish();
}

void CPrintOptions::OnOutOfTolerance()
{
    UpdateData(TRUE);
    g_globalData.Print().SetOutOfTolOnly(m_outOfTolerance != 0);
    // Out-of-tolerance results need tolerancing on.
    m_document.SetTolerancing(m_outOfTolerance != 0);
    m_fullReport = (m_tags || m_outOfTolerance || m_spcTags) ? 0 : 1;
    Finish();
}

void CPrintOptions::OnSpcTags()
{
    UpdateData(TRUE);
    g_globalData.Print().SetSpcTaggedOnly(m_spcTags != 0);
    m_fullReport = (m_tags || m_outOfTolerance || m_spcTags) ? 0 : 1;
    Finish();
}

// Needs no UpdateData, since the box handlers have already stored the switches. The rebuild comes
// after the set is cleared and before printing, and the dialog stays open.
void CPrintOptions::OnPrintReport()
{
    m_host.ClearOutOfToleranceSet();
    m_window.RebuildResultList(true);
    m_host.PrintFullReport();
}

void CPrintOptions::OnAttachStep()
{
    UpdateData(TRUE);
    m_attachStep = true;
    EndDialog(IDOK);
}

void CPrintOptions::OnOK()
{
    EndDialog(IDOK);
}

// Goes to the full report, not to the switches found on opening: a dialog opened with Tags on
// leaves it off after Cancel. Finish writes to the controls, so it has to run before EndDialog.
void CPrintOptions::OnCancel()
{
    UpdateData(TRUE);
    g_globalData.Print().PrintAll();
    m_tags = m_outOfTolerance = m_spcTags = 0;
    m_fullReport = 1;
    Finish();
    EndDialog(IDCANCEL);
}
