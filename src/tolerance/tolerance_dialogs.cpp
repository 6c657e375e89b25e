/*
 * Registers the templates of two dialogs and moves their control states to and from public
 * members. The format dialog derives its starting choice from the program-wide format flags and
 * closes on a radio click; the step dialog only exchanges three check boxes. Neither writes to the
 * program's flags here, so a caller has to apply the members itself.
 */
#include "tolerance/tolerance_dialogs.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kFormatTemplate(CTolFormat::IDD, [] {
    using namespace dlg;
    // The order of the radios gives m_choice its meaning: the index counts from the button marked
    // Group(), so LMC, third in the row, is 2.
    return CDialogTemplate(CTolFormat::IDD, "Tolerance Format",
                           Column{Label("Select the Tolerancing Method of Choice."),
                                  Row{Radio(CTolFormat::kBilateral, "&Bilateral").Group(), Radio(CTolFormat::kMmc, "&MMC"),
                                      Radio(CTolFormat::kLmc, "&LMC"), Radio(CTolFormat::kRfs, "&RFS")},
                                  Row{Stretch(), Push(IDCANCEL, "Cancel")}});
});

const CDialogTemplateRegistration kStepTemplate(CTolStep::IDD, [] {
    using namespace dlg;
    // The print box is disabled, so the operator cannot change it, yet it still takes part in the
    // exchange.
    return CDialogTemplate(
        CTolStep::IDD, "Out-of-Tolerance Notification",
        Column{Group("Notification Messages",
                     Column{Check(CTolStep::kFlash, "Send a Flash to the Monitor."),
                            Check(CTolStep::kPort, "Notify the Controller through the I/O Port."),
                            Check(CTolStep::kPrint, "Print a Notification Message.").Disabled()}),
               Label("Select all that apply to your operation.\nThis will become a program step within the part "
                     "inspection."),
               OkCancel()});
});

} // namespace

// The range includes both end ids, so the four radio ids must stay consecutive for one handler to
// serve them all.
BEGIN_MESSAGE_MAP(CTolFormat, CDialogDefault)
    ON_CONTROL_RANGE(BN_CLICKED, CTolFormat::kBilateral, CTolFormat::kRfs, OnChoose)
END_MESSAGE_MAP()

CTolFormat::CTolFormat(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL CTolFormat::OnInitDialog()
{
    // A later bit wins when several are set; none leaves Bilateral.
    m_choice = 0;
    if (g_formatFlags.IsBitSet(formatbit::kBilateral))
        m_choice = 0;
    if (g_formatFlags.IsBitSet(formatbit::kMmc))
        m_choice = 1;
    if (g_formatFlags.IsBitSet(formatbit::kLmc))
        m_choice = 2;
    if (g_formatFlags.IsBitSet(formatbit::kRfs))
        m_choice = 3;
    // The base call comes last because it copies m_choice to the radios; a value set after it
    // would not show.
    return CDialogDefault::OnInitDialog();
}

void CTolFormat::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Radio(pDX, kBilateral, m_choice);
}

void CTolFormat::OnChoose(UINT)
{
    // EndDialog does not read the controls, so the clicked radio has to reach m_choice first.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

CTolStep::CTolStep(CWnd* parent) : CDialogDefault(IDD, parent) {}

void CTolStep::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Check(pDX, kFlash, m_flash);
    DDX_Check(pDX, kPort, m_port);
    DDX_Check(pDX, kPrint, m_print);
}
