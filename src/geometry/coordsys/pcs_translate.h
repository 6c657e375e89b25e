// "PCS Translate": a shift along the current PCS axes, typed or plus/minus the last
// feature's radius along chosen axis directions; tells the command which step to record.
#pragma once
#include "controls/dialog_default.h"
#include "model/step_table.h"

#include <cstdint>
#include <string>

class FeatureStore;

class CPcsTranslate : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 177;
    static constexpr UINT kX = 2039;
    static constexpr UINT kY = 2040;
    static constexpr UINT kZ = 2041;
    static constexpr UINT kA = 2042;
    static constexpr UINT kCurrentPcs = 2044;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kUnits = 5282;
    static constexpr UINT kRadius = 5307;
    static constexpr UINT kXPlus = 5406;   // the six boxes in mask-bit order, from bit 8
    static constexpr UINT kZMinus = 5411;
    static constexpr UINT kEnterValues = 5668;
    static constexpr UINT kUseLastFeature = 5123;

    /// store gives the last feature for "Use Last Feature"; null: none.
    explicit CPcsTranslate(FeatureStore* store, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Closes only with valid entries; the step shifts the origin by a radius
    /// with "Use Last Feature", else it translates the PCS.
    void OnOK() override;
    /// 1 when X, Y and Z are all empty; else 0 with the values in inches along the current
    /// PCS axes, the step id and the direction mask (bits 8-13).
    int GetValues(double& x, double& y, double& z, int& stepId, std::uint32_t& mask) const;
    /// Checks the three entries; false (prompt 156, the first bad entry focused with its
    /// text selected) for an entry that is not blank or one signed decimal.
    bool ValidateEntries();
    /// Enables the direction pairs a plane code allows ('2'/'A' X Y, '4'/'C' X Z, '6'/'B'
    /// Y Z, '5'/'9'/'D' all); others none.
    void EnableDirectionChecks(char code);

    std::string m_value[3] = {"0.0", "0.0", "0.0"};
    std::string m_radiusText;
    std::string m_prompt;
    std::string m_units;
    int m_checks[6] = {};   ///< X+, X-, Y+, Y-, Z+, Z- (mask bits 8..13)
    int m_source = 0;       ///< 0 "Enter Values", 1 "Use Last Feature"
    double m_radius = 0.0;  ///< display units
    int m_currentPcs = 0;
    bool m_valid = true;
    int m_stepId = RecordingCode(StepId::kPcsTranslate);
    std::uint32_t m_mask = 0;

private:
    void OnSourceChoice();
    void OnDirectionCheck(UINT id);
    /// A keystroke in X, Y or Z: the prompt tells whether the entries are valid.
    void OnEntryChange();
    /// The first of X, Y, Z that is not blank or one signed decimal; 0 when none.
    [[nodiscard]] UINT FirstBadEntry() const;

    FeatureStore* m_store;
    bool m_writing = false; ///< the members are being written to the controls
};
