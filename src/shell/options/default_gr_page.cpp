/*
 * Edits the graphic switches, the snap angle and two colours, with different moments of storing.
 * The switches are written by StoreSwitches, both on Apply and on leaving the page; the snap angle
 * is written only on leaving. Colours bypass the page's members and go to the profile as soon as
 * the colour dialog is confirmed. After storing switches, the host reloads its graphic settings
 * before the window is arranged and redrawn.
 */
#include "shell/options/default_gr_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cmath>

namespace {

constexpr const char* kGraphic = "Graphic Settings";
constexpr UINT kQuickZooms = 5740;
constexpr UINT kPlane = 5048;
constexpr UINT kCylinder = 5049;
constexpr UINT kSphere = 5050;
constexpr UINT kCone = 5051;
constexpr UINT kClouds = 5751;
constexpr UINT kSnap = 5022;
constexpr UINT kBackground = 1000;
constexpr UINT kSolid = 1001;
constexpr UINT kFeatureBar = 310;
constexpr int kCustomColours = 16;
// Equals 0xFFFFFF, all three colour bytes at 255; it is a double because the custom colours are
// read and written as doubles.
constexpr double kWhite = 16777215.0;

const CDialogTemplateRegistration kDefaultGrPageTemplate(DefaultGrPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultGrPage::IDD, "Graphic Controls",
        Column{Group("Feature Display", Grid(2, {Check(kPlane, "Check1"), Check(kCylinder, "Check1"),
                                                 Check(kSphere, "Check1"), Check(kCone, "Check1")})),
               Group("Drawing Aids",
                     Column{Check(kQuickZooms, "Activate Quick Zooms"), Check(kClouds, "Data Clouds as Points"),
                            Row{Label("Snap Angle :"), Edit(kSnap).Width(60), Stretch()}}),
               Row{Push(kBackground, "Set Background Color"), Push(kSolid, "Set Solid Color"), Stretch()},
               Stretch()},
        WS_CHILD);
});

// Turns a stored fraction into a colour byte, rounding down: 0.5 gives 127.5 and so 127. The clamp
// keeps the result within 0 to 255, so 1.7 gives 255 and -0.2 gives 0, and no component can spill
// into its neighbour when ChooseColor shifts them together.
int Component(const char* key)
{
    const double value = GetProfileDouble(kGraphic, key, 0.0);
    return static_cast<int>(std::floor(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
}

} // namespace

BEGIN_MESSAGE_MAP(DefaultGrPage, CPropertyPage)
    ON_BN_CLICKED(kQuickZooms, OnSwitchClicked)
    ON_BN_CLICKED(kPlane, OnSwitchClicked)
    ON_BN_CLICKED(kCylinder, OnSwitchClicked)
    ON_BN_CLICKED(kSphere, OnSwitchClicked)
    ON_BN_CLICKED(kCone, OnSwitchClicked)
    ON_BN_CLICKED(kClouds, OnSwitchClicked)
    ON_BN_CLICKED(kBackground, OnBackgroundColor)
    ON_BN_CLICKED(kSolid, OnSolidColor)
END_MESSAGE_MAP()

BOOL DefaultGrPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    CreateToolTips({{kQuickZooms, 5740}});
    return TRUE;
}

void DefaultGrPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, static_cast<int>(kQuickZooms), m_quickZooms);
    DDX_Check(pDX, static_cast<int>(kPlane), m_showPlane);
    DDX_Check(pDX, static_cast<int>(kCylinder), m_showCylinder);
    DDX_Check(pDX, static_cast<int>(kSphere), m_showSphere);
    DDX_Check(pDX, static_cast<int>(kCone), m_showCone);
    DDX_Check(pDX, static_cast<int>(kClouds), m_cloudsAsPoints);
    DDX_Text(pDX, static_cast<int>(kSnap), m_snapAngle);
    // An angle outside 1 to 180 fails the exchange, which stops both OnKillActive and OnApply
    // before they store anything.
    DDV_MinMaxInt(pDX, m_snapAngle, 1, 180);
}

BOOL DefaultGrPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    m_quickZooms = GetProfileFlag(kSystemSettings, "Quick Zooms", 0);
    m_showPlane = GetProfileFlag(kSystemSettings, "plane", 0);
    m_showCylinder = GetProfileFlag(kSystemSettings, "cylinder", 0);
    m_showSphere = GetProfileFlag(kSystemSettings, "sphere", 0);
    m_showCone = GetProfileFlag(kSystemSettings, "cone", 0);
    m_cloudsAsPoints = GetProfileFlag(kGraphic, "Data Cloud", 0);
    m_snapAngle = GetProfileInt(kGraphic, "Snap Angle", 15);
    // The template gives these four boxes only a placeholder caption, so their real captions are
    // set from the string table whenever the page becomes active.
    SetDlgItemText(static_cast<int>(kPlane), LoadString(1083));
    SetDlgItemText(static_cast<int>(kCylinder), LoadString(1080));
    SetDlgItemText(static_cast<int>(kSphere), LoadString(1082));
    SetDlgItemText(static_cast<int>(kCone), LoadString(1081));
    ShowControls();
    return TRUE;
}

void DefaultGrPage::StoreSwitches()
{
    // The live option is set first because the "Quick Zooms" entry and the narrow-results test
    // below read the flag, not the member. The option word is written after that test, so that it
    // is saved with the narrow results already cleared.
    g_globalData.Options().SetQuickZooms(m_quickZooms > 0);
    CProfileWriteBatch batch;
    (void)WriteProfileBool(kSystemSettings, "Quick Zooms", g_optionFlags.IsBitSet(optionbit::kQuickZooms));
    (void)WriteProfileFlag(kSystemSettings, "plane", m_showPlane);
    (void)WriteProfileFlag(kSystemSettings, "cylinder", m_showCylinder);
    (void)WriteProfileFlag(kSystemSettings, "sphere", m_showSphere);
    (void)WriteProfileFlag(kSystemSettings, "cone", m_showCone);
    (void)WriteProfileFlag(kGraphic, "Data Cloud", m_cloudsAsPoints);
    // The narrow results list goes with the quick zooms.
    if (!g_optionFlags.IsBitSet(optionbit::kQuickZooms))
        g_globalData.Options().SetNarrowResults(false);
    (void)WriteOptionWord();
    // Committed before the host reloads, so that a reload from the profile finds the new values.
    m_ctx.Note(batch.Commit());
    m_ctx.host.ReloadGraphicSettings();
    m_ctx.window.ArrangeChildWindows();
    m_ctx.window.RedrawGraphics();
}

BOOL DefaultGrPage::OnKillActive()
{
    if (!TakeControls())
        return FALSE;
    {
        // The inner braces end this batch before StoreSwitches opens its own, which keeps the two
        // from nesting.
        CProfileWriteBatch batch;
        (void)WriteProfileInt(kGraphic, "Snap Angle", m_snapAngle);
        StoreDefaultPage();
        m_ctx.Note(batch.Commit());
    }
    m_ctx.host.SetSnapAngle(m_snapAngle);
    StoreSwitches();
    m_ctx.window.UpdateToolBarImages(kFeatureBar);
    return TRUE;
}

// Does only the switch part of OnKillActive. A changed snap angle is checked and taken into its
// member here, but it reaches the profile and the host when the page is left.
BOOL DefaultGrPage::OnApply()
{
    if (!TakeControls())
        return FALSE;
    StoreSwitches();
    return TRUE;
}

// The three arguments are profile entry names for the colour's components. True means that a
// colour was chosen, even if the commit failed, since that outcome goes to Note alone.
bool DefaultGrPage::ChooseColor(const char* red, const char* green, const char* blue)
{
    // A COLORREF has red in the lowest byte, then green, then blue: entries 1.0, 0.5 and 0.0 give
    // 255, 127 and 0, which combine to 0x007FFF.
    const COLORREF start = static_cast<COLORREF>(Component(red) | (Component(green) << 8) | (Component(blue) << 16));
    // The custom colours of the colour dialog: kept as the profile has them.
    double custom[kCustomColours];
    for (int i = 0; i < kCustomColours; ++i)
        custom[i] = GetProfileDouble(kGraphic, Format("CC %d", i), kWhite);
    CColorDialog dialog(start, CC_FULLOPEN | CC_RGBINIT, this);
    // Cancelling returns before a batch is opened, so the profile stays untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    const COLORREF chosen = dialog.GetColor();
    // Each byte is shifted down and divided by 255.0 to give a fraction from 0 to 1, the form
    // Component reads back.
    CProfileWriteBatch batch;
    (void)WriteProfileDouble(kGraphic, red, (chosen & 0xFF) / 255.0, 6);
    (void)WriteProfileDouble(kGraphic, green, ((chosen >> 8) & 0xFF) / 255.0, 6);
    (void)WriteProfileDouble(kGraphic, blue, ((chosen >> 16) & 0xFF) / 255.0, 6);
    // Entries that were missing are created as white here. The cast drops any fraction and the
    // mask keeps the low 24 bits, so 16777216 would be written as 0.
    for (int i = 0; i < kCustomColours; ++i)
        (void)WriteProfileDouble(kGraphic, Format("CC %d", i),
                                 static_cast<double>(static_cast<long long>(custom[i]) & 0xFFFFFF), 6);
    m_ctx.Note(batch.Commit());
    return true;
}

// The refresh is requested only after a confirmed choice, when the new components have already
// been handed to the profile.
void DefaultGrPage::OnBackgroundColor()
{
    if (ChooseColor("BackR", "BackG", "BackB"))
        m_ctx.host.RefreshGraphicBackground();
}

// Stores the choice under its own three entries and, unlike the background, asks the host for no
// refresh.
void DefaultGrPage::OnSolidColor()
{
    (void)ChooseColor("R", "G", "B");
}
