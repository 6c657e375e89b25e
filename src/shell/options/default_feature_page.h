// "Feature Characteristics": the minimum hits per feature type, the multipoint (form)
// error limit and its skip switch, and the averaging defaults of re-run features on a
// DCC machine. Stored when the page is left.
#pragma once
#include "shell/options/options_page.h"

class DefaultFeaturePage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4028;
    explicit DefaultFeaturePage(OptionsContext& context) : OptionsPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnFieldChanged() { MarkModified(); }

    int m_minPtsLine = 2;
    int m_minPtsCircle = 4;
    int m_minPtsPlane = 4;
    int m_minPtsSphere = 5;
    int m_minPtsCylinder = 6;
    int m_minPtsCone = 7;
    double m_multipointLimit = 0.001; ///< inches, whatever the display
    int m_skipMultiPoint = 0;
    int m_rerunCycles = 5;
    double m_evalTol = 0.0002;        ///< display units while the page is open

private:
    bool m_averagingLoaded = false;
};
