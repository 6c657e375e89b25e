// The true-position pages of the "Feature Tolerance" sheet: the nominal position against
// the actual, the stated position tolerance, the material-condition bonus of a size
// feature, the datum bonus, the total zone, the diametral deviation and its direction.
// Leaving the page stores them as the letters F, G, A, P with the position and size rows.
#pragma once
#include "model/tolerance_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_page.h"
#include "tolerance/tolerance_page_choice.h"
#include "tolerance/tolerance_page_ids.h"
#include "tolerance/true_position.h"

#include <string>
#include <vector>

class PositionPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    /// kind: SizePosition, PointPosition2D or PointPosition3D.
    PositionPage(TolerancePageKind kind, ToleranceSheetContext& context);
    [[nodiscard]] static unsigned TemplateOf(TolerancePageKind kind);

    // Control ids.
    enum : unsigned {
        kRowLabel1 = 5303, kRowLabel2 = 5304, kRowLabel3 = 5305,
        kRowActual1 = 5456, kRowActual2 = 5460, kRowActual3 = 5461,
        kRowNominal1 = 5457, kRowNominal2 = 5464, kRowNominal3 = 5465,
        kSizeLabel = 5442, kSizeActual = 5462, kSizeNominal = 5468, kSizePlus = 5466, kSizeMinus = 5467,
        kDeviation = 5463, kFeatureTol = 5448, kPositionAngle = 5449,
        kConditionText = 5533, kBonusText = 5451, kApplyDbt = 5452, kDbtValue = 5450,
        kTotalLabel = 5454, kTotalValue = 5453, kMmcButton = 5535, kLmcButton = 5536, kRfsButton = 5537,
        kZones = 1000, ///< "<<": the process-control levels of the position
        kPositionLabel = 615,
    };

    void SetFeature();
    /// Rows, limits, condition and datum bonus from the feature; then the zone.
    void ShowRows();
    /// Bonus, datum bonus and total from the texts; then the deviation.
    void UpdateZone();
    /// Deviation and its angle from the row nominals and actuals.
    void UpdatePosition();
    /// Stores the rows and F, G, A, P, and the format bits.
    void ApplyRows();

    [[nodiscard]] MaterialCondition Condition() const { return m_condition; }
    [[nodiscard]] double Bonus() const { return m_bonus; }
    [[nodiscard]] double Total() const { return m_total; }
    [[nodiscard]] double Deviation() const { return m_deviation; }
    [[nodiscard]] bool Incomplete() const { return m_incomplete; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnCancel() override;

private:
    void OnRowNominal(UINT id);
    void OnZoneEdit();
    void OnSizePlus();
    void OnApplyDbt();
    void OnPositionAngle();
    void OnCondition(UINT id);
    void OnSizeLabel();
    void OnZones();
    void ShowZoneTexts();
    /// The edits read as numbers (not a polar angle), each with the name the page shows it by.
    [[nodiscard]] std::vector<NamedEdit> NumberFields() const;
    /// Every text of NumberFields blank or a number.
    [[nodiscard]] bool NumbersReadable() const;
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] double Unit() const;
    [[nodiscard]] double DatumBonus() const; ///< inches, of the coordinate system the page uses
    [[nodiscard]] char SizeCode() const;
    void SetSizeCode(char code);
    void StoreOrRemove(char letter, const std::string& nominal, double plus, double minus, bool& stored);

    TolerancePageKind m_kind;
    ToleranceSheetContext& m_ctx;
    ToleranceSlot m_table[kToleranceSlots] = {};
    int m_linearPrecision = 4;
    int m_anglePrecision = 4;
    MaterialCondition m_condition = MaterialCondition::Rfs;
    bool m_datumAvailable = false;
    int m_applyDbt = 0;
    bool m_polar = false;
    char m_rowLetter[3] = {0, 0, 0};
    double m_rowActual[3] = {0, 0, 0};    ///< display units, with the report offset
    double m_rowPlus[3] = {0, 0, 0};
    double m_rowMinus[3] = {0, 0, 0};
    double m_positionAngle = 0.0;
    double m_bonus = 0.0;
    double m_total = 0.0;
    double m_deviation = 0.0;
    bool m_incomplete = false;
    bool m_filling = false;
    bool m_plusMirrored = false;        ///< the size's plus was typed in since the page was filled
    std::string m_minusBeforeMirror;    ///< the size's minus shown before the plus was typed in

    std::string m_number, m_description, m_help;
    std::string m_rowLabel[3], m_rowActualText[3], m_rowNominal[3];
    std::string m_sizeLabel, m_sizeActual, m_sizeNominal, m_sizePlus, m_sizeMinus;
    std::string m_featureTol, m_deviationText, m_angleText, m_conditionText, m_bonusText, m_dbtText;
    std::string m_totalLabel, m_totalText;
};
