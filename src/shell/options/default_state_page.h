// "Report States": the start-up defaults of units, angle notation, form, date format, CAD
// screen, on-screen read-out and display font size; "Update" applies them at once.
#pragma once
#include "shell/options/options_page.h"

class DefaultStatePage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4023;
    explicit DefaultStatePage(OptionsContext& context) : OptionsPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void LoadSettings();
    void StoreSettings();
    void OnRadioClicked() { SetModified(); }
    void OnUpdate();

    int m_units = 0;
    int m_dms = 0;
    int m_polar = 0;
    int m_display = 0;
    int m_droOn = 0;
    int m_dateFormat = 0;
    int m_fontSize = 120; ///< tenths of a point

private:
    void WarnFontSizeChange();
};
