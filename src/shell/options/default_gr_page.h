// "Graphic Controls": the graphic window's defaults (quick zooms, the surface types drawn,
// data clouds as points, the snap angle) and its background and solid colours. The
// switches are stored when the page is left and on OK or Apply; a colour at once.
#pragma once
#include "shell/options/options_page.h"

class DefaultGrPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4027;
    explicit DefaultGrPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    void OnBackgroundColor();
    void OnSolidColor();
    void OnSwitchClicked() { MarkModified(); }

    int m_quickZooms = 0;
    int m_showPlane = 0;
    int m_showCylinder = 0;
    int m_showSphere = 0;
    int m_showCone = 0;
    int m_cloudsAsPoints = 0;
    int m_snapAngle = 15; ///< degrees

private:
    /// Runs the colour dialog on the colour of the three keys; true when one was chosen.
    bool ChooseColor(const char* red, const char* green, const char* blue);
    void StoreSwitches();
};
