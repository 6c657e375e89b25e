// "Process Control Tolerance Limits": up to three inner levels (zones A, B, C) of one
// tolerance row of a feature, kept in the feature's attributes under the row's label id.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class ent_tp;

class CTolCode : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    enum : unsigned {
        IDD = 835, kRowLabel = 5301, kActual = 5302, kNominal = 5303, kPlus = 5304, kMinus = 5305,
        kLabelA = 5311, kLabelB = 5312, kLabelC = 5313,
        kPlusA = 5022, kMinusA = 5023, kPlusB = 5024, kMinusB = 5025, kPlusC = 2040, kMinusC = 2041,
        kDefaults = 598, kClearAll = 1000, kThreeLevel = 5048,
    };
    explicit CTolCode(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stores each zone with both texts, removes a zone with an empty one, and the
    /// three-level switch; lengths in inches (angle rows unscaled).
    void OnOK() override;

    bool m_singleSided = false; ///< form rows: no minus limits
    int m_precision = 4;        ///< 2..10, else 4
    bool m_angle = false;       ///< an angle row: values are degrees, never scaled
    unsigned m_labelId = 0;     ///< the row's label string id, which keys its zones
    ent_tp* m_feature = nullptr; ///< not owned
    std::string m_actual, m_nominal, m_plus, m_minus;
    std::string m_zone[6];      ///< A plus, A minus, B plus, B minus, C plus, C minus
    int m_threeLevel = 0;

private:
    void OnDefaults();
    void OnClearAll();
    void OnThreeLevel();
    void OnPlusChange(UINT id);
    void OnPlusA() { OnPlusChange(kPlusA); }
    void OnPlusB() { OnPlusChange(kPlusB); }
    void OnPlusC() { OnPlusChange(kPlusC); }
    void ApplyThreeLevel();
    [[nodiscard]] double Unit() const;

    std::string m_rowLabel, m_labels[3];
    bool m_filling = false;
};
