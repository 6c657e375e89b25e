// A bilateral page of the "Feature Tolerance" sheet: one row per characteristic with the
// actual value beside editable nominal, plus and minus texts, the preset-page buttons and
// the help line. Which rows a page has comes from BuildToleranceRows.
#pragma once
#include "platform/ui/property_page.h"
#include "tolerance/tolerance_page_ids.h"
#include "tolerance/tolerance_rows.h"
#include "model/tolerance_table.h"

#include <array>
#include <string>

class ToleranceRowPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    /// Pierce-axis radios: a 2-D line's "Primary Axis", "Secondary Axis" (5489, 5490); a
    /// plane's X, Y, Z axis (5140 to 5142, declared here at one base for both).
    enum : unsigned { kPierceFirst = 5489 };
    ToleranceRowPage(TolerancePageKind kind, ToleranceSheetContext& context);

    /// Template id of the page of that kind.
    [[nodiscard]] static unsigned TemplateOf(TolerancePageKind kind);

    /// Binds the page to the sheet's feature and fills its rows.
    void SetFeature();
    /// Row texts from the feature's table, or the presets for rows without a tolerance.
    void ShowRows();
    /// Stores every row: an empty nominal removes the letter; a row shown from the table
    /// and left unchanged keeps its item exactly.
    void ApplyRows();

    [[nodiscard]] const ToleranceRowSet& Rows() const { return m_rows; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    struct RowTexts {
        std::string label, actual, nominal, plus, minus;
        std::string shownNominal, shownPlus, shownMinus; ///< as the table gave them
        std::string minusBeforeMirror; ///< the minus shown before the plus edit began to mirror
        bool fromTable = false;
        bool mirrored = false;
    };
    void OnPreset(UINT id);
    void OnZones(UINT id);
    void OnPierce(UINT id);
    void OnSizeLabel();
    void ShowZoneButtons();
    void OnNominalChange(UINT id);
    void OnPlusChange(UINT id);
    void ShowRow(std::size_t r);
    /// While saving, a changed text that is not blank must be a number: a message naming
    /// the row and column (`field`), and the exchange fails with the focus on the control.
    static void RefuseNoNumber(CDataExchange* pDX, const std::string& text, const std::string& shown,
                               const std::string& field);
    [[nodiscard]] double Read(const ToleranceRowDef& def, const std::string& text) const;
    void StoreRow(std::size_t r);

    TolerancePageKind m_kind;
    ToleranceSheetContext& m_ctx;
    ToleranceRowSet m_rows;
    ToleranceSlot m_table[kToleranceSlots] = {};
    std::array<RowTexts, tolpage::kMaxRows> m_text;
    std::string m_number;
    std::string m_description;
    std::string m_help;
    int m_preset = 0;
    int m_pierceAxis = -1; ///< selected pierce radio, -1 none
    bool m_filling = false;
};
