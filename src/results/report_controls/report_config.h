// The System Options page "Report Config": the company name of the report header, the
// two report characteristics (shaded bars, deviation graph) and the part-program tracking
// switch. Profile section "SYSTEM SETTINGS"; nothing is written before Apply or OK.
#pragma once
#include "platform/ui/property_page.h"

#include <functional>
#include <string>

class CReportConfig : public CPropertyPage {
public:
    static constexpr UINT IDD = 842;
    static constexpr UINT kLabel = 2039;
    static constexpr UINT kCompanyName = 5023;
    static constexpr UINT kShadedBars = 5048;
    static constexpr UINT kDeviationGraph = 5049;
    static constexpr UINT kTracking = 5050;

    /// setTracking switches the tracking control on or off (called on every Apply).
    explicit CReportConfig(std::function<void(bool)> setTracking = {});

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::string m_label;
    std::string m_companyName;
    int m_shadedBars = 0;
    int m_deviationGraph = 0;
    int m_tracking = 0;

private:
    std::function<void(bool)> m_setTracking;
};
