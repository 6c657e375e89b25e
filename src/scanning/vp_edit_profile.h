// "Vector Point Profile Adjustment" (886): the profile band of measured vector points and,
// for a single point, its nominal position. The caller fills the members in inches and
// reads them back in display units after OK.
#pragma once
#include "platform/ui/dialog.h"

#include <array>
#include <string>

class CVPEditProfile : public CDialog {
    DECLARE_DYNAMIC(CVPEditProfile)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 886;
    static constexpr UINT kNumber = 5132;
    static constexpr UINT kPlus = 5376;
    static constexpr UINT kMinus = 5377;
    /// Nominal X, Y, Z edits and the actual X, Y, Z texts.
    static constexpr UINT kNominal[3] = {5024, 5025, 2040};
    static constexpr UINT kActual[3] = {1001, 1002, 381};

    explicit CVPEditProfile(CWnd* parent = nullptr);

    /// Shows plus, minus and (for one point) the nominals times the unit factor.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stays open while plus or minus, or for one point a nominal, is empty; otherwise the
    /// values take their texts (display units).
    void OnOK() override;
    /// Typing in plus: minus becomes its negation.
    void OnChangePlus();

    std::string m_numberText;
    std::array<std::string, 3> m_actualText;
    double m_plus = 0.0;   ///< inches on entry, display units after OK
    double m_minus = 0.0;
    std::array<double, 3> m_nominal{};
    double m_unitFactor = 1.0;
    int m_selectionCount = 0;

private:
    std::string m_plusText;
    std::string m_minusText;
    std::array<std::string, 3> m_nominalText;
    bool m_loading = false;
};
