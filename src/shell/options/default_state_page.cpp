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

constexpr UINT kFontSize = 5023;
constexpr int kMinFontSize = 60;
constexpr int kMaxFontSize = 360;
constexpr UINT kUpdate = 2003;
constexpr UINT kFontNote = 705;

const CDialogTemplateRegistration kDefaultStatePageTemplate(DefaultStatePage::IDD, [] {
    using namespace dlg;
    auto pair = [](const char* title, UINT first, const char* a, UINT second, const char* b) {
        return Group(title, Column{Radio(first, a).Group(), Radio(second, b)});
    };
    return CDialogTemplate(
        DefaultStatePage::IDD, "Report States",
        Column{Row{pair("Units", 2022, "Inch", 2023, "Metric"), pair("Angles", 2027, "Deg.Dec", 102, "D-M-S"),
                   pair("Form", 2024, "Cart.", 5223, "Polar")},
               Row{pair("Date", 5021, "mm/dd/yy", 5035, "dd/mm/yy"), pair("Screen", 2028, "CAD On", 5225, "CAD Off"),
                   pair("Read-out", 2101, "DRO Off", 5227, "DRO On")},
               Group("Display Font Size",
                     Row{Label("Pt Size 1/10:"), Edit(kFontSize).Width(60).Group(), Label("( Default 120 )"), Stretch()}),
               Row{Label("Activate these changes for current inspection:"), Stretch(), Push(kUpdate, "Update")},
               Stretch()},
        WS_CHILD);
});

void SetBit(int bit, int value)
{
    g_formatFlags.SetBit(bit, value != 0);
}

} // namespace

BEGIN_MESSAGE_MAP(DefaultStatePage, CPropertyPage)
    ON_BN_CLICKED(2022, OnRadioClicked)
    ON_BN_CLICKED(2023, OnRadioClicked)
    ON_BN_CLICKED(2027, OnRadioClicked)
    ON_BN_CLICKED(102, OnRadioClicked)
    ON_BN_CLICKED(2024, OnRadioClicked)
    ON_BN_CLICKED(5223, OnRadioClicked)
    ON_BN_CLICKED(5021, OnRadioClicked)
    ON_BN_CLICKED(5035, OnRadioClicked)
    ON_BN_CLICKED(2028, OnRadioClicked)
    ON_BN_CLICKED(5225, OnRadioClicked)
    ON_BN_CLICKED(2101, OnRadioClicked)
    ON_BN_CLICKED(5227, OnRadioClicked)
    ON_BN_CLICKED(kUpdate, OnUpdate)
END_MESSAGE_MAP()

void DefaultStatePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, 2022, m_units);
    DDX_Radio(pDX, 2027, m_dms);
    DDX_Radio(pDX, 2024, m_polar);
    DDX_Radio(pDX, 5021, m_dateFormat);
    DDX_Radio(pDX, 2028, m_display);
    DDX_Radio(pDX, 2101, m_droOn);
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
    m_dateFormat = GetProfileInt(kSystemSettings, "date format", 0) != 0 ? 1 : 0;
    m_display = GetProfileBool(kSystemSettings, "Display", false) ? 1 : 0;
    m_droOn = GetProfileBool(kSystemSettings, "DRO On", false) ? 1 : 0;
    m_fontSize = GetProfileInt(kSystemSettings, "Dspl font size", 120);
}

void DefaultStatePage::WarnFontSizeChange()
{
    if (GetProfileInt(kSystemSettings, "Dspl font size", 120) != m_fontSize)
        AfxMessageBox(kFontNote, MB_OKCANCEL | MB_ICONEXCLAMATION);
}

void DefaultStatePage::StoreSettings()
{
    WarnFontSizeChange();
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
    g_dateFormat = m_dateFormat;
    SetBit(formatbit::kMetric, m_units);
    SetBit(formatbit::kDms, m_dms);
    SetBit(formatbit::kPolar, m_polar);
    g_droOn = m_droOn != 0;
    g_resultsFullScreen = m_display != 0;
    m_ctx.window.ArrangeChildWindows();
    m_ctx.readouts.SyncDroWindow();
    m_ctx.status.SetStatusText("");
    WarnFontSizeChange();
}
