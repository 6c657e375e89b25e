/*
 * Edits the start-up defaults for how values, dates and windows are shown, and can apply them to
 * the running program. Activating the page loads the profile entries into members and shows them;
 * leaving it reads the controls back and stores them. The "Update" button takes the other path: it
 * copies the members into the program's globals and refreshes the windows, but leaves storing to
 * the moment the page is left. Both paths first read and check the controls, and both compare the
 * font size with the stored one to decide on a warning.
 */
#include "shell/options/default_state_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

// The radio pairs, first button of each pair first.
constexpr UINT kInch = 2022;
constexpr UINT kMetric = 2023;
constexpr UINT kDegDecimal = 2027;
constexpr UINT kDegMinSec = 102;
constexpr UINT kCartesian = 2024;
constexpr UINT kPolar = 5223;
constexpr UINT kDateMonthFirst = 5021;
constexpr UINT kDateDayFirst = 5035;
// Here the "on" button comes first, so index 0 means CAD On and 1 means CAD Off. The read-out pair
// below runs the other way: 0 is off and 1 is on.
constexpr UINT kCadOn = 2028;
constexpr UINT kCadOff = 5225;
constexpr UINT kDroOff = 2101;
constexpr UINT kDroOn = 5227;
constexpr UINT kFontSize = 5023;
constexpr int kMinFontSize = 60;
constexpr int kMaxFontSize = 360;
constexpr UINT kUpdate = 2003;
constexpr UINT kFontNote = 705;

const CDialogTemplateRegistration kDefaultStatePageTemplate(DefaultStatePage::IDD, [] {
    using namespace dlg;
    // The first button alone opens a group, so the two buttons exclude each other and the exchange
    // can number them 0 and 1 by position. The ids need not be consecutive: 2027 is paired with
    // 102.
    auto pair = [](const char* title, UINT first, const char* a, UINT second, const char* b) {
        return Group(title, Column{Radio(first, a).Group(), Radio(second, b)});
    };
    return CDialogTemplate(
        DefaultStatePage::IDD, "Report States",
        Column{Row{pair("Units", kInch, "Inch", kMetric, "Metric"),
                   pair("Angles", kDegDecimal, "Deg.Dec", kDegMinSec, "D-M-S"),
                   pair("Form", kCartesian, "Cart.", kPolar, "Polar")},
               Row{pair("Date", kDateMonthFirst, "mm/dd/yy", kDateDayFirst, "dd/mm/yy"),
                   pair("Screen", kCadOn, "CAD On", kCadOff, "CAD Off"),
                   pair("Read-out", kDroOff, "DRO Off", kDroOn, "DRO On")},
               Group("Display Font Size",
                     Row{Label("Pt Size 1/10:"), Edit(kFontSize).Width(60).Group(), Label("( Default 120 )"), Stretch()}),
               Row{Label("Activate these changes for current inspection:"), Stretch(), Push(kUpdate, "Update")},
               Stretch()},
        WS_CHILD);
});

void SetShownAs(int bit, int value)
{
    g_globalData.Format().SetShownAs(bit, value != 0);
}

} // namespace

// A click on a radio just marks the page as changed; the members take the new choice when
// TakeControls next reads the page.
BEGIN_MESSAGE_MAP(DefaultStatePage, CPropertyPage)
    ON_BN_CLICKED(kInch, OnRadioClicked)
    ON_BN_CLICKED(kMetric, OnRadioClicked)
    ON_BN_CLICKED(kDegDecimal, OnRadioClicked)
    ON_BN_CLICKED(kDegMinSec, OnRadioClicked)
    ON_BN_CLICKED(kCartesian, OnRadioClicked)
    ON_BN_CLICKED(kPolar, OnRadioClicked)
    ON_BN_CLICKED(kDateMonthFirst, OnRadioClicked)
    ON_BN_CLICKED(kDateDayFirst, OnRadioClicked)
    ON_BN_CLICKED(kCadOn, OnRadioClicked)
    ON_BN_CLICKED(kCadOff, OnRadioClicked)
    ON_BN_CLICKED(kDroOff, OnRadioClicked)
    ON_BN_CLICKED(kDroOn, OnRadioClicked)
    ON_BN_CLICKED(kUpdate, OnUpdate)
END_MESSAGE_MAP()

void DefaultStatePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Each member receives the position within its pair, so swapping two buttons in the template
    // would reverse the meaning of values already stored. For units, 0 is inch and 1 is metric.
    DDX_Radio(pDX, kInch, m_units);
    DDX_Radio(pDX, kDegDecimal, m_dms);
    DDX_Radio(pDX, kCartesian, m_polar);
    DDX_Radio(pDX, kDateMonthFirst, m_dateFormat);
    DDX_Radio(pDX, kCadOn, m_display);
    DDX_Radio(pDX, kDroOff, m_droOn);
    // The range check has to follow this exchange directly, because it reports a refused value
    // against the control exchanged last.
    DDX_Text(pDX, static_cast<int>(kFontSize), m_fontSize);
    // Tenths of a point: 6 to 36 points keep the results list readable on any screen.
    DDV_MinMaxInt(pDX, m_fontSize, kMinFontSize, kMaxFontSize);
}

BOOL DefaultStatePage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    // The DRO pair's tips are crossed as the system has them.
    CreateToolTips({{2022, 2022}, {2023, 2023}, {2027, 2027}, {102, 102}, {2024, 2024}, {5223, 5223},
                    {2028, 230}, {5225, 5225}, {5227, 2101}, {2101, 5227}});
    LoadSettings();
    ShowControls();
    return TRUE;
}

BOOL DefaultStatePage::OnKillActive()
{
    // A refused value, such as a font size of 50, keeps the page active and leaves the profile as
    // it was.
    if (!TakeControls())
        return FALSE;
    StoreSettings();
    StoreDefaultPage();
    return TRUE;
}

void DefaultStatePage::LoadSettings()
{
    m_units = GetProfileFlag(kSystemSettings, "uom", 0);
    m_dms = GetProfileFlag(kSystemSettings, "dms", 0);
    m_polar = GetProfileFlag(kSystemSettings, "pol", 0);
    // Any stored number other than 0 selects the second button, so a 3 reads as 1, dd/mm/yy.
    m_dateFormat = GetProfileInt(kSystemSettings, "date format", 0) != 0 ? 1 : 0;
    m_display = GetProfileBool(kSystemSettings, "Display", false) ? 1 : 0;
    m_droOn = GetProfileBool(kSystemSettings, "DRO On", false) ? 1 : 0;
    // A missing entry gives 120 tenths, which is 12 points. The limits are not applied here but in
    // DoDataExchange.
    m_fontSize = GetProfileInt(kSystemSettings, "Dspl font size", 120);
}

void DefaultStatePage::WarnFontSizeChange()
{
    // The default must match the one in LoadSettings: with no stored entry and 120 in the box, the
    // two sides are equal and no message appears.
    if (GetProfileInt(kSystemSettings, "Dspl font size", 120) != m_fontSize)
        AfxMessageBox(kFontNote, MB_OKCANCEL | MB_ICONEXCLAMATION);
}

void DefaultStatePage::StoreSettings()
{
    // Has to come before the writes, because it compares with the stored size; once the new size
    // is stored there would be no difference left to warn about.
    WarnFontSizeChange();
    // The results of the single writes are ignored; the outcome of the commit is what goes to
    // m_ctx.Note.
    CProfileWriteBatch batch;
    (void)WriteProfileBool(kSystemSettings, "DRO On", m_droOn != 0);
    (void)WriteProfileBool(kSystemSettings, "Display", m_display != 0);
    (void)WriteProfileInt(kSystemSettings, "default settings", static_cast<int>(g_formatFlags.GetWord()));
    (void)WriteProfileFlag(kSystemSettings, "dms", m_dms);
    (void)WriteProfileFlag(kSystemSettings, "pol", m_polar);
    (void)WriteProfileFlag(kSystemSettings, "uom", m_units);
    (void)WriteProfileInt(kSystemSettings, "date format", m_dateFormat);
    (void)WriteProfileInt(kSystemSettings, "Dspl font size", m_fontSize);
    m_ctx.Note(batch.Commit());
    m_ctx.window.ArrangeChildWindows();
}

void DefaultStatePage::OnUpdate()
{
    if (!TakeControls())
        return;
    // From here on the running program changes. The font size is not among the values applied, and
    // as it is not stored here either, its warning comes again when the page is left.
    g_dateFormat = m_dateFormat;
    SetShownAs(formatbit::kMetric, m_units);
    SetShownAs(formatbit::kDms, m_dms);
    SetShownAs(formatbit::kPolar, m_polar);
    g_droOn = m_droOn != 0;
    // Index 1 is CAD Off, so switching the CAD screen off is what asks for the full screen.
    g_globalData.Display().SetFullScreen(m_display != 0);
    // The windows are arranged and the read-out window synchronised after the display mode and
    // g_droOn are set, so that both calls find the new values.
    m_ctx.window.ArrangeChildWindows();
    m_ctx.readouts.SyncDroWindow();
    m_ctx.status.SetStatusText("");
    WarnFontSizeChange();
}
