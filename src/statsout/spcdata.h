// "Data Characteristics" (391): the settings of one tracked characteristic (name, nominal,
// tolerances, subgroups, control limits, the not-captured mark), and the copy of a
// feature's SPC tag list. The Feature Tags dialog fills it from a statistics header and
// writes its results back (FillSpcDataFromHeader, StoreSpcDataToHeader).
#pragma once
#include "platform/ui/dialog.h"

#include <array>
#include <string>

class CVarnoqDb;
class CVarnoqObject;
class ent_tp;

class spcdata : public CDialog {
    DECLARE_DYNAMIC(spcdata)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 391;
    static constexpr UINT kName = 5712;
    static constexpr UINT kLabel = 5374;
    static constexpr UINT kNominal = 26;
    static constexpr UINT kPlus = 5376;
    static constexpr UINT kMinus = 5377;
    static constexpr UINT kUpperLimit = 5503;
    static constexpr UINT kLowerLimit = 5504;
    static constexpr UINT kLookback = 5499;
    static constexpr UINT kSubgroupSize = 5500;
    static constexpr UINT kUpperCaption = 5099;
    static constexpr UINT kLowerCaption = 5100;
    static constexpr UINT kManualLimits = 5048;
    static constexpr UINT kNotCapturedText = 5671;
    static constexpr UINT kBottomText = 5147;
    static constexpr UINT kClearData = 5518;
    static constexpr UINT kDelete = 2002;

    /// The dialog object, not shown: texts empty, integers 0, flags clear.
    explicit spcdata(CWnd* parent = nullptr);

    /// The feature's number and current value text, the row's nominal (kept) and the
    /// characteristic code: the label and the name "<number> <label>" follow the code.
    void SetCharacteristic(int featureNumber, const std::string& valueText, double nominal, char code);
    /// The short label of a characteristic code; "?" for a code without one.
    [[nodiscard]] static const char* CodeLabel(char code);
    /// The database whose names a renamed characteristic must not take; null: no check.
    void SetDatabase(const CVarnoqDb* database, const std::string& ownName);

    /// Replaces the target's SPC tags by copies of the source's (a source without a tag
    /// list leaves the target without one). Nothing happens unless both are given.
    void CopySpcTags(ent_tp* target, const ent_tp* source);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Closes only with a subgroup size above 0 and a nominal; a name that is empty or
    /// taken by another header of the database is refused with a message.
    void OnOK() override;
    void OnChangePlus();
    void OnChangeNominal();
    void OnDelete();
    void OnManualLimits();
    void OnClearData();

    std::string m_name;
    std::string m_label;
    std::string m_nominal;
    std::string m_plus;
    std::string m_minus;
    std::string m_upperLimit;
    std::string m_lowerLimit;
    int m_lookback = 0;
    int m_subgroupSize = 0;
    /// The two further limit pairs of a header, carried for the caller without an edit.
    std::array<std::string, 4> m_carriedLimits;
    int m_manualLimits = 0;
    std::string m_valueText;
    int m_featureNumber = 0;
    double m_rowNominal = 0.0;
    bool m_showDelete = false;
    bool m_notCaptured = false;
    int m_nameEditable = 0;

private:
    void ShowDeleteState();
    void EnableLimits();

    const CVarnoqDb* m_database = nullptr;
    std::string m_ownName;
    bool m_loading = false;
};

/// Fills the dialog's fields from a header: the nine values as "%.*lf" with the precision,
/// the subgroup settings, the name, the manual-limits flag and the not-captured mark; the
/// Delete button is offered.
void FillSpcDataFromHeader(spcdata& dialog, const CVarnoqObject& header, int precision);
/// Writes the dialog's fields into the header: texts read as decimals (text that is no
/// number gives 0), the subgroup settings, the name, the manual-limits flag and the mark.
void StoreSpcDataToHeader(const spcdata& dialog, CVarnoqObject& header);
