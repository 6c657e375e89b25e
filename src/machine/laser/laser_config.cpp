/*
 * Lets the operator set the scanner's exposure, orientation, point filter and raster step while
 * watching how many points of a line are valid. A changed exposure goes to the scanner at once and
 * one line is read back for the count and the bar, so the scanner follows the typing before OK.
 * The automatic search uses the same send-then-count cycle over a range of exposures. OK checks
 * every number first, and only then stores the settings and sends them to the scanner.
 */
#include "machine/laser/laser_config.h"

#include "machine/laser/laser_commands.h"
#include "devices/laser_scanner.h"
#include "model/global_data.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/progress_ctrl.h"

namespace {

constexpr const char* kProbeSettings = "PROBE SETTINGS";
// The exposure limits are in seconds, from 1 microsecond to 16.6 milliseconds, both included.
constexpr double kLeastExposure = 0.000001;
constexpr double kMostExposure = 0.0166;
constexpr double kExposureStep = 0.001;
constexpr double kExposureMargin = 0.002;
constexpr unsigned kOutOfRange = 551;
constexpr unsigned kExposurePrompt = 552;
constexpr unsigned kSearching = 553;
constexpr const char* kBadRasterStep = "The raster step must be a length greater than 0.";

// Registered under the dialog's id during static initialisation, so the template is there before a
// dialog is created. `Group()` on the first radio button of each pair keeps the horizontal and
// vertical choices independent.
const CDialogTemplateRegistration kLaserConfigTemplate(CLDUConfig::IDD, [] {
    using namespace dlg;
    using D = CLDUConfig;
    return CDialogTemplate(D::IDD, "RPS-150 Configuration", Column{
        Row{Group("Horizontal", Row{Radio(D::kPlusX, "+ X").Group(), Radio(D::kMinusX, "- X")}),
            Group("Vertical", Row{Radio(D::kPlusZ, "+ Z").Group(), Radio(D::kMinusZ, "- Z")})},
        Row{Label("Exposure:").Width(110), Edit(D::kExposure).Width(90), Push(D::kAutoExposure, "Auto Exposure")},
        Row{Label("Filter:").Width(110), Edit(D::kFilter).Width(90)},
        Row{Label("Raster Step:").Width(110), Edit(D::kRasterStep).Width(90)},
        Row{Progress(D::kProgress).Width(220), Static(D::kValidCount).Width(60)},
        Static(D::kStatus).Width(340),
        Row{Push(D::kCentreFocus, "Center Focus"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

// Both comparisons are false for a NaN, so it counts as out of range.
bool InRange(double exposure)
{
    return exposure >= kLeastExposure && exposure <= kMostExposure;
}

} // namespace

BEGIN_MESSAGE_MAP(CLDUConfig, CDialogDefault)
    ON_EN_CHANGE(CLDUConfig::kExposure, OnExposureUpdate)
    ON_EN_SETFOCUS(CLDUConfig::kExposure, OnExposureFocus)
    ON_EN_KILLFOCUS(CLDUConfig::kExposure, OnExposureBlur)
    ON_BN_CLICKED(CLDUConfig::kCentreFocus, OnCentreFocus)
    ON_BN_CLICKED(CLDUConfig::kAutoExposure, OnAutoExposure)
END_MESSAGE_MAP()

CLDUConfig::CLDUConfig(LaserCommands& laser, CWnd* parent) : CDialogDefault(IDD, parent), m_laser(laser) {}

BOOL CLDUConfig::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    SetDlgItemText(kExposure, Format("%.*lf", 6, g_globalData.Laser().Exposure()));
    // Only a stored 1 selects +X. A missing value, read as 2, and other numbers select -X; below,
    // 3 selects +Z in the same way.
    CheckRadioButton(kPlusX, kMinusX, GetProfileInt(kProbeSettings, "RPS H Orient", 2) == 1 ? kPlusX : kMinusX);
    CheckRadioButton(kPlusZ, kMinusZ, GetProfileInt(kProbeSettings, "RPS V Orient", 3) == 3 ? kPlusZ : kMinusZ);
    SetDlgItemText(kFilter, Format("%.*lf", 4, GetProfileDouble(kProbeSettings, "Filter", 0.001)));
    SetDlgItemText(kRasterStep, Format("%.*lf", 4, LaserCommands::RasterStep()));
    if (auto* progress = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress)))
        progress->SetRange32(0, g_globalData.Laser().Density() == 480 ? 480 : 240);
    SetProgress(CountValidPoints());
    return TRUE;
}

// A failed count of -1 empties the bar.
void CLDUConfig::SetProgress(int position)
{
    if (auto* progress = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress)))
        progress->SetPos(position < 0 ? 0 : position);
}

// After a failed read the old number stays on display, and the -1 is passed on so that callers can
// tell.
int CLDUConfig::CountValidPoints()
{
    const int count = m_laser.CountValidPoints();
    if (count >= 0)
        SetDlgItemText(kValidCount, Format("%d", count));
    return count;
}

// Runs at each change of the text, so half-typed values such as "0.0" get here too; they lie below
// the least exposure and are sent as 0.
void CLDUConfig::OnExposureUpdate()
{
    // Text that is no number ("1,5" would send 1) is sent as out of range.
    double exposure = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(kExposure), exposure) || !InRange(exposure))
        exposure = 0.0;
    m_laser.SendExposure(exposure);
    SetProgress(CountValidPoints());
}

void CLDUConfig::OnExposureFocus()
{
    SetDlgItemText(kStatus, LoadString(kExposurePrompt));
}

void CLDUConfig::OnExposureBlur()
{
    SetDlgItemText(kStatus, std::string());
}

void CLDUConfig::OnCentreFocus()
{
    (void)m_laser.ZeroScannerWindow(true);
}

void CLDUConfig::OnAutoExposure()
{
    SetDlgItemText(kStatus, LoadString(kSearching));
    double best = kMostExposure;
    // Lower than a real count, so the first exposure tried is taken even when it yields no points.
    int bestCount = -10000;
    for (int i = 0;; ++i) {
        // Computed from `i` rather than added up, so rounding errors do not grow. The last
        // exposure tried is 0.016001 s at `i` = 16, since 0.017001 is over the limit.
        const double exposure = kLeastExposure + i * kExposureStep;
        if (exposure > kMostExposure)
            break;
        m_laser.SendExposure(exposure);
        const int count = m_laser.CountValidPoints();
        if (count < 0)
            return; // the scanner failed: its message was shown
        SetProgress(count);
        // Strictly greater, so among equal counts the shortest exposure wins.
        if (count > bestCount) {
            bestCount = count;
            best = exposure;
        }
    }
    // With no points at any exposure the brightest one stays.
    m_autoExposure = bestCount > 0 ? std::min(best + kExposureMargin, kMostExposure) : kMostExposure;
    SetDlgItemText(kExposure, Format("%.*lf", 6, m_autoExposure));
    SetDlgItemText(kStatus, std::string());
    m_laser.SendExposure(m_autoExposure);
    SetProgress(CountValidPoints());
}

// Each failed check returns with the dialog open and nothing stored.
void CLDUConfig::OnOK()
{
    double exposure = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(kExposure), exposure) || !InRange(exposure)) {
        SetDlgItemText(kStatus, LoadString(kOutOfRange));
        return;
    }
    double step = 0.0;
    // Written as a negated comparison so that a NaN is refused as well.
    if (!ParseWholeNumber(GetDlgItemText(kRasterStep), step) || !(step > 0.0)) {
        SetDlgItemText(kStatus, kBadRasterStep);
        return;
    }
    // Must come before the conversion below, which gives no sign of its own when the text is not a
    // number.
    if (!CheckNumberTexts(this, {kFilter}))
        return;
    const double filter = TextToDouble(GetDlgItemText(kFilter));
    g_globalData.Laser().SetExposure(exposure);
    // The codes match those `OnInitDialog` reads back: 1 and 2 for +X and -X, 3 and 4 for +Z and
    // -Z.
    const int horizontal = IsDlgButtonChecked(kMinusX) ? 2 : 1;
    const int vertical = IsDlgButtonChecked(kMinusZ) ? 4 : 3;
    {
        CProfileWriteBatch batch;
        WriteProfileString(kProbeSettings, "Filter", Format("%.6lf", filter));
        // Six decimals keep whole microseconds, so even the least exposure, 0.000001, does not
        // turn into zero.
        WriteProfileString(kProbeSettings, "Exposure", Format("%.6lf", exposure));
        WriteProfileString(kProbeSettings, "Raster Step", Format("%.6lf", step));
        WriteProfileInt(kProbeSettings, "RPS H Orient", horizontal);
        WriteProfileInt(kProbeSettings, "RPS V Orient", vertical);
    }
    m_laser.SendExposure(exposure);
    // Without a scanner the settings are still stored, and only the sending is left out.
    if (ILaserScanner* scanner = m_laser.GetScanner()) {
        scanner->Set(kLaserAllSensors, laserparam::kHorizontal, horizontal);
        scanner->Set(kLaserAllSensors, laserparam::kVertical, vertical);
    }
    EndDialog(IDOK);
}
