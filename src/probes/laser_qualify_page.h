// The laser scanner's qualification page of the stylus manager, between the qualify page
// and the capture page: points per line, the sensor, and the exposure, sent to the scanner
// before its lines are captured on the reference sphere.
#pragma once
#include "probes/stylus_page.h"

#include <string>

class LDI : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 828,
        k240 = 5021,
        k480 = 5035,
        kExposureSlider = 5196,
        kExposure = 5022,
        kSensor0 = 5036,
        kSensor1 = 5037,
        kAutoSelect = 5352,
        kStatus = 5147,
    };
    /// The exposure the scanner qualifies with, microseconds, whatever the page holds.
    static constexpr int kQualifyExposure = 5000;
    /// The slider's unit: a tenth of a millisecond.
    static constexpr double kSliderUnit = 0.0001;

    explicit LDI(ProbesContext& context) : StylusPage(IDD, context) {}

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    /// Takes the density, the sensor and the exposure (an exposure that is not a number
    /// from 0.000001 to 0.0166 keeps the page, with the reason), sends them and goes to
    /// the capture page.
    LRESULT OnWizardNext() override;
    /// The slider writes its exposure into the text.
    void OnHScroll(UINT code, UINT position, CWnd* bar);

    std::string m_statusText;
};
