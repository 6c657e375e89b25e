/*
 * Shows program-wide switches and puts them in force when the page is left. OnSetActive gathers
 * the members from the option bits, the profile and the motion object, and the click handlers
 * adjust boxes that depend on the controller. OnKillActive checks the input first, then updates
 * the live options, writes the profile in one batch and finally has the host and window catch up.
 * The order matters there, because several profile entries are written from the live state and not
 * from the members.
 */
#include "shell/options/default_enh_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr UINT kToolTipsBox = 303;
constexpr UINT kFastAccess = 304;
constexpr UINT kDcc = 5087;
constexpr UINT kNiDio = 5088;
constexpr UINT kPdiso = 5089;
constexpr UINT kNonLinear = 5090;
constexpr UINT kSkipRecover = 5091;
constexpr UINT kAutoSensing = 5092;
constexpr UINT kFixtures = 5094;
constexpr UINT kFullDro = 5095;
constexpr UINT kIpGeneration = 5097;
constexpr UINT kIpZone = 5374;
constexpr UINT kFullPrecision = 5739;
constexpr UINT kFeatureBar = 310;
constexpr double kSmallestIpZone = 0.01; // inches

const CDialogTemplateRegistration kDefaultEnhPageTemplate(DefaultEnhPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultEnhPage::IDD, "Enhanced Features",
        Column{Grid(2, {Check(kToolTipsBox, "Use Tool Tip Help"), Check(kFastAccess, "Use Fast Access Menu"),
                        Check(kDcc, "Enable DCC Motors"), Check(kNiDio, "NI PCI-DIO-96"),
                        Check(kPdiso, "Keithley PDISO-8"), Check(kNonLinear, "Non-Linear Compensation"),
                        Check(kSkipRecover, "Skip Save Recover"), Check(kFixtures, "Enable Fixture Reporting"),
                        Check(kAutoSensing, "Enable Auto Sensing"), Check(kFullDro, "Enable Full DRO"),
                        Check(kFullPrecision, "Full Prec. GDT Calculations"), Space(0)}),
               Row{Check(kIpGeneration, "Enable IP Generation"), Space(12), Label("IP Zone :"),
                   Edit(kIpZone).Width(80), Stretch()},
               Stretch()},
        WS_CHILD);
});

// Any non-zero check value sets the bit. Writing goes through the options object of the global
// data, while Option below reads g_optionFlags directly.
void SetOption(int bit, int value)
{
    g_globalData.Options().SetEnhancement(bit, value != 0);
}

int Option(int bit)
{
    return g_optionFlags.IsBitSet(bit) ? 1 : 0;
}

} // namespace

// Membership in a fixed list decides: type 6 is listed and gives true, type 7 is not and gives
// false. A new interface type counts as unable to sense until it is added here.
bool InterfaceSensesDirection(int interfaceType)
{
    static const int kSensing[] = {1, 4, 5, 6, 10, 11, 12, 14, 15, 16, 17, 35};
    return std::find(std::begin(kSensing), std::end(kSensing), interfaceType) != std::end(kSensing);
}

BEGIN_MESSAGE_MAP(DefaultEnhPage, CPropertyPage)
    ON_BN_CLICKED(kToolTipsBox, OnToolTipsClicked)
    ON_BN_CLICKED(kFastAccess, OnOptionClicked)
    ON_BN_CLICKED(kNiDio, OnOptionClicked)
    ON_BN_CLICKED(kPdiso, OnOptionClicked)
    ON_BN_CLICKED(kDcc, OnDccMotors)
    ON_BN_CLICKED(kAutoSensing, OnAutoSensing)
END_MESSAGE_MAP()

BOOL DefaultEnhPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    // These literal numbers repeat the control constants above, 5087 being kDcc for example, so
    // renumbering a control means changing both places.
    CreateToolTips({{303, 303}, {304, 304}, {5087, 5087}, {5088, 5088}, {5089, 5089}, {5090, 5090}, {5091, 5091},
                    {5092, 5092}, {5094, 5094}, {5095, 5095}});
    return TRUE;
}

void DefaultEnhPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, static_cast<int>(kToolTipsBox), m_toolTips);
    DDX_Check(pDX, static_cast<int>(kFastAccess), m_fastAccess);
    DDX_Check(pDX, static_cast<int>(kDcc), m_dccMotors);
    DDX_Check(pDX, static_cast<int>(kNiDio), m_niDio96);
    DDX_Check(pDX, static_cast<int>(kPdiso), m_pdiso8);
    DDX_Check(pDX, static_cast<int>(kNonLinear), m_nonLinear);
    DDX_Check(pDX, static_cast<int>(kSkipRecover), m_skipRecover);
    DDX_Check(pDX, static_cast<int>(kFixtures), m_fixtureReporting);
    DDX_Check(pDX, static_cast<int>(kAutoSensing), m_autoSensing);
    DDX_Check(pDX, static_cast<int>(kFullDro), m_fullDro);
    DDX_Check(pDX, static_cast<int>(kIpGeneration), m_ipGeneration);
    DDX_Text(pDX, static_cast<int>(kIpZone), m_ipZone);
    DDX_Check(pDX, static_cast<int>(kFullPrecision), m_fullPrecision);
}

void DefaultEnhPage::OnOptionClicked()
{
    UpdateData(TRUE);
    MarkModified();
}

void DefaultEnhPage::OnDccMotors()
{
    UpdateData(TRUE);
    UpdateIpControls();
    MarkModified();
}

// Runs on a click and again from OnKillActive, so a tick that was loaded and never clicked is
// tested too. With interface type 7 a tick falls back to 0; with type 6 it stays.
void DefaultEnhPage::OnAutoSensing()
{
    UpdateData(TRUE);
    if (m_autoSensing && !InterfaceSensesDirection(m_ctx.motion.GetInterfaceType()))
        m_autoSensing = 0;
    // Puts the member back into the box, so the operator sees a refused tick disappear.
    ShowControls();
}

void DefaultEnhPage::UpdateIpControls()
{
    // Edits still in the controls are read first, because the ShowControls at the end would
    // otherwise overwrite them with older member values.
    UpdateData(TRUE);
    const bool blocked = m_ctx.host.IsControllerMotorized() && m_dccMotors != 0;
    if (blocked) {
        // This clears the live option at once, without waiting for the page to be left, and it can
        // happen as soon as the page is shown. Unticking the DCC motors later enables the box
        // again but does not bring its tick back.
        g_globalData.Options().SetIpGeneration(false);
        m_ipGeneration = 0;
    }
    for (UINT id : {kIpGeneration, kIpZone})
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(!blocked);
    ShowControls();
}

BOOL DefaultEnhPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    m_toolTips = Option(optionbit::kToolTips);
    m_fastAccess = Option(optionbit::kFastAccessMenus);
    // The motion object is asked here, not the "DCC" profile entry, and any non-zero machine value
    // shows as a tick.
    m_dccMotors = m_ctx.motion.GetDccMachine() != 0 ? 1 : 0;
    m_niDio96 = GetProfileBool(kSystemSettings, "NI PCI-DIO-96", false) ? 1 : 0;
    m_pdiso8 = GetProfileBool(kSystemSettings, "PDISO-8", false) ? 1 : 0;
    m_nonLinear = GetProfileBool("COMP SETTINGS", "NonLinear", false) ? 1 : 0;
    m_skipRecover = Option(optionbit::kNoRecoveryCopy);
    m_fixtureReporting = GetProfileInt(kSystemSettings, "Fixture Reporting", 0) != 0 ? 1 : 0;
    m_autoSensing = Option(optionbit::kAutoDirectionDefault);
    m_fullDro = GetProfileBool(kSystemSettings, "Full DRO", false) ? 1 : 0;
    m_ipGeneration = Option(optionbit::kIpGeneration);
    // The bit means reduced precision while the box means full precision, so the value is inverted
    // here and inverted back in OnKillActive.
    m_fullPrecision = g_optionFlags.IsBitSet(optionbit::kGdtReducedPrecision) ? 0 : 1;
    m_ipZone = FormatValueTrimmed(g_ipGeneration * UnitFactor(), 2);
    // The controls must be filled before UpdateIpControls, which begins by reading them into the
    // members; in the other order it would replace the values just loaded.
    ShowControls();
    UpdateIpControls();
    return TRUE;
}

BOOL DefaultEnhPage::OnKillActive()
{
    // A zone typed as "0,5" or "abc" keeps the page, rather than becoming the smallest zone.
    if (!CheckNumberTexts(this, {kIpZone}) || !TakeControls())
        return FALSE;
    ISystemOptionsHost& host = m_ctx.host;
    // Taken before the option bits change below, since SyncIpGeneration needs the earlier state at
    // the end.
    const bool ipGenerationWasOn = g_optionFlags.IsBitSet(optionbit::kIpGeneration);
    m_ctx.motion.SetDccMachine(m_dccMotors);
    SetOption(optionbit::kFastAccessMenus, m_fastAccess);
    SetOption(optionbit::kToolTips, m_toolTips);
    SetOption(optionbit::kNoRecoveryCopy, m_skipRecover);
    g_globalData.Motion().SetNonLinearCompensation(m_nonLinear != 0);

    // Has to come before the next two calls, so that a tick the controller cannot honour is
    // cleared before it reaches either direction bit.
    OnAutoSensing();
    SetOption(optionbit::kAutoDirectionDefault, m_autoSensing);
    SetOption(optionbit::kAutoDirection, m_autoSensing);
    SetOption(optionbit::kIpGeneration, m_ipGeneration);
    SetOption(optionbit::kGdtReducedPrecision, m_fullPrecision == 0);

    // A blank zone reads as 0 and becomes the smallest zone.
    double zone = 0.0;
    if (!ParseNumberText(m_ipZone, zone))
        zone = 0.0;
    // The text is in display units and the global in inches. With a factor of 25.4, "2.54" gives
    // 0.1 and is kept, while "0.25" gives about 0.0098 and is raised to 0.01.
    g_ipGeneration = std::max(zone / UnitFactor(), kSmallestIpZone);

    CProfileWriteBatch batch;
    // The on-screen read-out is toggled only while it is on, because a toggle would otherwise
    // switch it on beside the large one. "DRO On" is written after the toggle to record the state
    // it leaves.
    if (m_fullDro && g_droOn) {
        m_ctx.readouts.ToggleOnScreenDro();
        (void)WriteProfileBool(kSystemSettings, "DRO On", g_droOn);
    }
    // The bit must be set before the "Full DRO" entry is written further down, as that entry is
    // taken from the flag.
    SetOption(optionbit::kLargeReadout, m_fullDro);
    m_ctx.readouts.ShowLargeReadout(m_fullDro != 0);
    // As at start-up: the large read-out stands where the graphic tools were.
    host.ShowGraphicToolBar(m_fullDro == 0);

    StoreDefaultPage();
    (void)WriteProfileInt("DCC Settings", "DCC", m_ctx.motion.GetDccMachine());
    (void)WriteProfileBool("COMP SETTINGS", "NonLinear", g_globalData.Motion().NonLinearCompensation());
    (void)WriteProfileBool(kSystemSettings, "PDISO-8", m_pdiso8 != 0);
    (void)WriteProfileBool(kSystemSettings, "NI PCI-DIO-96", m_niDio96 != 0);
    (void)WriteOptionWord();
    (void)WriteProfileInt(kSystemSettings, "Fixture Reporting", m_fixtureReporting);
    (void)WriteProfileBool(kSystemSettings, "Full DRO", g_optionFlags.IsBitSet(optionbit::kLargeReadout));
    (void)WriteProfileDouble(kSystemSettings, "IP Generation", g_ipGeneration, 2);
    // The outcome goes to Note only; the page is left even when the profile could not be written,
    // and the live settings stay changed.
    m_ctx.Note(batch.Commit());

    host.SyncIpGeneration(ipGenerationWasOn);
    m_ctx.window.UpdateToolBarImages(kFeatureBar);
    m_ctx.window.ArrangeChildWindows();
    host.RefreshMotorStatus();
    return TRUE;
}
