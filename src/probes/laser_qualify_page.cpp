/*
 * Shows the global laser settings for editing and, on Next, stores them and prepares the scanner
 * for qualification. The exposure text is what counts: the slider only writes into it, and Next
 * reads the text, not the slider. Nothing is stored or sent until Next has accepted the exposure,
 * so going back drops the edits.
 */
#include "probes/laser_qualify_page.h"

#include "model/global_data.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/slider_ctrl.h"
#include "probes/probes_host.h"

#include <cmath>

namespace {

constexpr int kExposureParameterA = 8;
constexpr int kExposureParameterB = 9;
constexpr int kLineModeParameter = 32;
constexpr int kAllSensors = -1;
constexpr double kLeastExposure = 0.000001;
// In seconds, as is the lower bound, while kQualifyExposure is in microseconds.
constexpr double kMostExposure = 0.0166;
constexpr unsigned kOutOfRange = 551;

const CDialogTemplateRegistration kLaserQualifyPageTemplate(LDI::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        LDI::IDD, "Laser Design Scanning Laser Qualification",
        Column{Group("Point Density", Row{Radio(LDI::k240, "240 pps").Group(), Radio(LDI::k480, "480 pps"), Stretch()}),
               Group("Exposure", Row{Slider(LDI::kExposureSlider).Width(220), Edit(LDI::kExposure).Width(90),
                                     Stretch()}),
               Group("Sensor", Row{Radio(LDI::kSensor0, "Sensor 0").Group(), Radio(LDI::kSensor1, "Sensor 1"),
                                   Radio(LDI::kAutoSelect, "Auto-Select"), Stretch()}),
               Static(LDI::kStatus).Size(380, 36), Stretch()},
        WS_CHILD);
});

int SliderPosition(double exposure)
{
    // Rounded rather than cut, as the division can land just below a whole number: 0.0166 becomes
    // 166, the end of the slider, and 0.008333 becomes 83.
    return static_cast<int>(std::lround(exposure / LDI::kSliderUnit));
}

} // namespace

BEGIN_MESSAGE_MAP(LDI, CPropertyPage)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

BOOL LDI::OnSetActive()
{
    CPropertyPage::OnSetActive();
    const LaserSettings& laser = g_globalData.Laser();
    CheckRadioButton(k240, k480, laser.Density() == 240 ? k240 : k480);
    const UINT sensors[3] = {kSensor0, kSensor1, kAutoSelect};
    // A stored sensor outside 0 to 2 shows as sensor 0, which also keeps the index inside the
    // array.
    CheckRadioButton(kSensor0, kAutoSelect, sensors[laser.Sensor() >= 0 && laser.Sensor() <= 2 ? laser.Sensor() : 0]);
    // Next reads this text back, so a stored 0.008333 shows as 0.0083 and is saved as 0.0083 even
    // if the operator leaves it alone.
    SetDlgItemText(static_cast<int>(kExposure), Format("%.*lf", 4, laser.Exposure()));
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(static_cast<int>(kExposureSlider)))) {
        slider->SetRange(0, SliderPosition(kMostExposure));
        slider->SetPos(SliderPosition(laser.Exposure()));
    }
    // Removes a refusal left from an earlier visit to the page.
    m_statusText.clear();
    SetDlgItemText(static_cast<int>(kStatus), m_statusText);
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

LRESULT LDI::OnWizardBack()
{
    return probe_page::kQualify;
}

void LDI::OnHScroll(UINT, UINT, CWnd* bar)
{
    // The id check comes before the cast below, which is valid only for the page's own slider.
    if (!bar || bar->GetDlgCtrlID() != static_cast<int>(kExposureSlider))
        return;
    const double exposure = static_cast<CSliderCtrl*>(bar)->GetPos() * kSliderUnit;
    SetDlgItemText(static_cast<int>(kExposure), Format("%.*lf", 4, exposure < kLeastExposure ? kLeastExposure : exposure));
}

LRESULT LDI::OnWizardNext()
{
    double exposure = 0.0;
    // Checked before anything is changed: -1 keeps the page, with the settings and the scanner as
    // they were. Both bounds are accepted themselves.
    if (!ParseWholeNumber(GetDlgItemText(static_cast<int>(kExposure)), exposure) || exposure < kLeastExposure ||
        exposure > kMostExposure) {
        m_statusText = LoadString(kOutOfRange);
        SetDlgItemText(static_cast<int>(kStatus), m_statusText);
        return -1;
    }
    LaserSettings& laser = g_globalData.Laser();
    laser.ChooseScanner(IsDlgButtonChecked(static_cast<int>(kAutoSelect)) ? 2
                        : IsDlgButtonChecked(static_cast<int>(kSensor1)) ? 1
                                                                          : 0,
                        IsDlgButtonChecked(static_cast<int>(k480)) ? 480 : 240);
    laser.SetExposure(exposure);
    IProbesHost& host = m_ctx.host;
    // The scanner gets the fixed qualification exposure; the operator's value is only stored in
    // the settings.
    host.LaserSet(kExposureParameterA, kAllSensors, kQualifyExposure);
    host.LaserSet(kExposureParameterB, kAllSensors, kQualifyExposure);
    // Read after ChooseScanner, since the mode goes with the scanner chosen: the tests expect 3
    // for 480 points with sensor 0 and 2 for 240 points with auto-select.
    host.LaserSet(kLineModeParameter, kAllSensors, laser.LineMode());
    return probe_page::kCapture;
}
