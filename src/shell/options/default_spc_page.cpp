/*
 * Lets the user choose how SPC text files are written and what a completed run records. Each
 * activation loads the stored values, puts them on the controls and then runs the handler of the
 * chosen format, so opening the page and clicking a format take the same path. The handlers read
 * the controls into the members, change the members and show them again; whatever is not on the
 * controls before such a read is lost. Leaving the page writes the members to the profile, and the
 * statistics choice to the program's option flags.
 */
#include "shell/options/default_spc_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "statsout/realtime_spc_record.h"

namespace {

constexpr UINT kExtended = 5679;
constexpr UINT kComma = 5680;
constexpr UINT kOptionsGroup = 5685;
constexpr UINT kResultsOnly = 40222;
constexpr UINT kNote = 5147;
constexpr UINT kNoteText = 265;
constexpr UINT kRealTimeRecord = 5690;
constexpr UINT kCollectStatistics = 5691;
// Option n's box, in the order of the keys "SPC Opt001" to "SPC Opt005".
constexpr UINT kOptionBox[5] = {5686, 5688, 5687, 5689, kResultsOnly};

const CDialogTemplateRegistration kDefaultSpcPageTemplate(DefaultSPCPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultSPCPage::IDD, "SPC Formats",
        // Two columns, each no taller than the other pages: in one the page was the tallest
        // of the sheet, which grows to the tallest page it has shown.
        Row{Column{Group("Format", Column{Radio(kExtended, "Extended Format").Group(), Radio(kComma, "Comma Delimited")}),
                   Group(kOptionsGroup, "Select Options",
                         Column{Check(5686, "Include File Name").Group(), Check(5688, "Include Serial Number"),
                                Check(5687, "Include date and Time"), Check(5689, "Include Fixtures Used"),
                                Check(kResultsOnly, "Results Only")}),
                   Stretch()},
            Column{Static(kNote).Size(280, 36),
                   Group("Real-Time SPC Record",
                         Column{Check(kRealTimeRecord, "Append a real-time record after each run").Group(),
                                Label("Tab-separated, in the SPC Data folder, named after the program (.RTS).")
                                    .Size(280, 34)}),
                   Group("Varnoq Statistics",
                         Column{Check(kCollectStatistics, "Collect statistics for Varnoq after each run").Group(),
                                Label("Each completed run adds its VQ tag values to the program's statistics "
                                      "database.")
                                    .Size(280, 34)}),
                   Stretch()}},
        WS_CHILD);
});

} // namespace

// The four include boxes and the two record boxes need no handler, because their ticks are picked
// up with the next full read of the controls.
BEGIN_MESSAGE_MAP(DefaultSPCPage, CPropertyPage)
    ON_BN_CLICKED(kExtended, OnExtendedFormat)
    ON_BN_CLICKED(kComma, OnCommaDelimited)
    ON_BN_CLICKED(kResultsOnly, ApplyResultsOnly)
END_MESSAGE_MAP()

BOOL DefaultSPCPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CreateToolTips({{kExtended, kNoteText}});
    return TRUE;
}

void DefaultSPCPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kExtended), m_spcFormat);
    // The array index ties box, member and key together: i = 1 is box 5688, the serial number,
    // stored as "SPC Opt002". Reordering kOptionBox would attach stored ticks to other boxes.
    for (int i = 0; i < 5; ++i)
        DDX_Check(pDX, static_cast<int>(kOptionBox[i]), m_options[i]);
    DDX_Text(pDX, static_cast<int>(kNote), m_spcNote);
    DDX_Check(pDX, static_cast<int>(kRealTimeRecord), m_realTimeRecord);
    DDX_Check(pDX, static_cast<int>(kCollectStatistics), m_collectStatistics);
}

void DefaultSPCPage::LoadSettings()
{
    m_spcFormat = GetProfileInt(kSystemSettings, "SPC Output Format", 1);
    // The radio pair has just the indexes 0 and 1. A missing entry gives 1, comma delimited, while
    // a stored 7 or -1 becomes 0, extended.
    if (m_spcFormat < 0 || m_spcFormat > 1)
        m_spcFormat = 0;
    LoadOptions();
    m_spcNote = LoadString(kNoteText);
    m_realTimeRecord = GetProfileFlag(kSystemSettings, kRealTimeSpcRecordKey, 0);
    // This tick mirrors the running option flags rather than a profile entry of its own, so
    // OnKillActive compares it with the same bit.
    m_collectStatistics = g_optionFlags.IsBitSet(optionbit::kStatistics) ? 1 : 0;
}

void DefaultSPCPage::LoadOptions()
{
    static const int kDefaults[5] = {1, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        m_options[i] = GetProfileFlag(kSystemSettings, Format("SPC Opt%03d", i + 1), kDefaults[i]);
}

void DefaultSPCPage::ShowOptionControls(bool show)
{
    const int how = show ? SW_SHOW : SW_HIDE;
    if (CWnd* group = GetDlgItem(static_cast<int>(kOptionsGroup)))
        group->ShowWindow(how);
    for (UINT id : kOptionBox)
        if (CWnd* box = GetDlgItem(static_cast<int>(id)))
            box->ShowWindow(how);
}

void DefaultSPCPage::OnExtendedFormat()
{
    // The click has changed the radio but not m_spcFormat; without this read, ShowControls would
    // put the old format back.
    UpdateData(TRUE);
    ShowOptionControls(false);
    ShowControls();
}

void DefaultSPCPage::OnCommaDelimited()
{
    UpdateData(TRUE);
    ShowOptionControls(true);
    // Ticks not yet stored are dropped.
    LoadOptions();
    // The reloaded options must reach the boxes here, since ApplyResultsOnly starts by reading the
    // boxes and would otherwise bring the dropped ticks back.
    ShowControls();
    ApplyResultsOnly();
    ShowControls();
}

void DefaultSPCPage::ApplyResultsOnly()
{
    // Reads first so that a tick just clicked counts. Options {1, 1, 1, 0, 1} become {0, 0, 0, 0,
    // 1}; unticking "Results Only" afterwards enables the four boxes again but leaves them
    // unticked.
    UpdateData(TRUE);
    const bool resultsOnly = m_options[4] != 0;
    // Stops before index 4 so that "Results Only" itself stays enabled and can be unticked.
    for (int i = 0; i < 4; ++i) {
        if (resultsOnly)
            m_options[i] = 0;
        if (CWnd* box = GetDlgItem(static_cast<int>(kOptionBox[i])))
            box->EnableWindow(!resultsOnly);
    }
    ShowControls();
}

BOOL DefaultSPCPage::OnSetActive()
{
    LoadSettings();
    // The handlers below begin with a read of the controls, so the loaded values have to be shown
    // before either one runs.
    ShowControls();
    if (m_spcFormat == 1)
        OnCommaDelimited();
    else
        OnExtendedFormat();
    ShowControls();
    ApplyResultsOnly();
    CPropertyPage::OnSetActive();
    return TRUE;
}

BOOL DefaultSPCPage::OnKillActive()
{
    // Returning FALSE keeps the page active, and nothing has been written at this point.
    if (!TakeControls())
        return FALSE;
    CProfileWriteBatch batch;
    (void)WriteProfileInt(kSystemSettings, "SPC Output Format", m_spcFormat == 1 ? 1 : 0);
    StoreDefaultPage();
    (void)WriteProfileFlag(kSystemSettings, kRealTimeSpcRecordKey, m_realTimeRecord);
    // The flags and the option word are left alone when the tick agrees with the bit, so passing
    // through the page does not rewrite them.
    if (g_optionFlags.IsBitSet(optionbit::kStatistics) != (m_collectStatistics != 0)) {
        g_globalData.Options().SetStatistics(m_collectStatistics != 0);
        (void)WriteOptionWord();
    }
    // With the extended format the boxes are hidden, and the stored options keep their last
    // comma-delimited values.
    if (m_spcFormat == 1)
        for (int i = 0; i < 5; ++i)
            (void)WriteProfileFlag(kSystemSettings, Format("SPC Opt%03d", i + 1), m_options[i]);
    m_ctx.Note(batch.Commit());
    return TRUE;
}
