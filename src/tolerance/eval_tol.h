// "Feature ReRun Evaluation Values": the evaluation limit that widens a size feature's
// tolerance into its re-run limits, the maximum re-run tries, averaging and the return to
// the stand-off, with the diameters measured so far and their average.
#pragma once
#include "controls/dialog_default.h"

#include <string>
#include <vector>

class ent_tp;

/// The list lines of the measured values: each non-zero value "%.*lf", then
/// "Average < %.*lf >" of the values listed (a zero is no measurement and is left out of
/// the average as it is out of the list); "< no measured values >" when none is listed.
[[nodiscard]] std::vector<std::string> EvalMeasurementLines(const std::vector<double>& values, int precision);

class CEvalTol : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    enum : unsigned {
        IDD = 892, kDescription = 5488, kLimit = 5022, kTries = 5023, kTolLimits = 5024, kRerunLimits = 5025,
        kValues = 5230, kHelp = 5147, kClearList = 1000, kActive = 5048, kAutoReverse = 5049,
    };
    explicit CEvalTol(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stores 781, 709, 780 and 788 only when the limit is above 0 and the tries lie in
    /// 2..25; otherwise the help line says why and the dialog stays open, nothing stored.
    void OnOK() override;

    ent_tp* m_feature = nullptr; ///< not owned

private:
    void OnLimitChange();
    void OnClearList();
    void ShowRerunLimits(double limitShown);
    void FillValues();
    void Refuse(unsigned id, const std::string& text);

    double m_unit = 1.0;
    int m_precision = 4;
    double m_nominal = 0.0, m_plus = 0.0, m_minus = 0.0; ///< display units
    std::string m_description, m_limit, m_tries, m_tolLimits, m_rerunLimits, m_help;
    int m_active = 0;
    int m_autoReverseToSo = 1;
};
