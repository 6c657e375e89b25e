// The capture page: starts the qualification measurement of the tip being qualified,
// paints the hits still needed, offers multi-point qualification and the automatic
// calibration, and takes F2, F5, Insert and Space while it has the keyboard focus.
#pragma once
#include "model/capture_page.h"
#include "platform/ui/gdi_objects.h"
#include "probes/stylus_page.h"

#include <string>

class StylusCapturePts : public StylusPage, public ICapturePage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 485, kPrompt = 5147, kSphereSize = 5442, kSphereImage = 5646, kCaptureScan = 1000, kAutoCalibrate = 1001,
        kSetDefaultPoints = 40229, kSetRefSphere = 210
    };

    explicit StylusCapturePts(ProbesContext& context) : StylusPage(IDD, context) {}
    ~StylusCapturePts() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    LRESULT OnWizardBack() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPaint();
    void OnSphereImage();
    void OnCaptureScan();
    void OnAutoCalibrate();
    void OnSetDefaultPoints();
    void OnSetRefSphere();

    // ICapturePage
    void SetHitCount(int hits) override;
    void CompleteQualification(int command) override;
    void AutoCalibrate(const double hit[3], const double direction[3]) override;

    /// After a stored qualification: back to the select page.
    void ShowSelectPage();

    int m_hitsShown = 0;
    bool m_laserTip = false;
    double m_refSphereSize = 1.0;
    std::string m_promptText;
    std::string m_sizeText;

private:
    void Release();
    CFont m_bigFont;
};
