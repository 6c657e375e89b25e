// "Data Characteristics" (dialog 132): a statistics header's name, nominal, tolerances,
// subgroup settings and manual control limits, entered new or edited. All numbers are
// exchanged as texts; a text the operator did not change keeps the stored value exactly.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CVarnoqDb;
class CVarnoqObject;

class CVarnoqHeaderDlg : public CDialog {
    DECLARE_DYNAMIC(CVarnoqHeaderDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 132;
    static constexpr UINT kName = 1076;
    static constexpr UINT kCount = 1024;
    static constexpr UINT kNominal = 1073;
    static constexpr UINT kPlus = 1074;
    static constexpr UINT kMinus = 1075;
    static constexpr UINT kSize = 1041;
    static constexpr UINT kLookback = 1042;
    static constexpr UINT kManual = 1015;
    static constexpr UINT kUclLabel = 1020;
    static constexpr UINT kLclLabel = 1021;
    static constexpr UINT kUcl = 1044;
    static constexpr UINT kLcl = 1045;
    static constexpr UINT kMessage = 1002;
    static constexpr UINT kClearData = 1003;

    /// db: the open database, for the name check; header: the header edited (null: new).
    CVarnoqHeaderDlg(CVarnoqDb* db, CVarnoqObject* header, int precision, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// New header: size 2 or more, a nominal, every number a number, a name not in the
    /// database; the plus, minus, size and lookback go to "Header". Editing: a name, not
    /// another header's, and numbers. A refusal shows in line 1002 and the dialog stays.
    void OnOK() override;
    /// Writes the dialog's values into the header: new headers take every field; an edited
    /// header takes only the numbers whose text changed.
    void ApplyTo(CVarnoqObject& header) const;

    std::string m_name;
    std::string m_nominal, m_plus, m_minus, m_ucl, m_lcl;
    std::string m_hidden[4]; ///< limit pairs 1 and 3, not shown
    int m_size = 2;
    int m_lookback = 5;
    int m_manual = 0;

private:
    void OnPlusChanged();
    void OnManualClicked();
    void OnClearData();
    void EnableLimits();

    CVarnoqDb* m_db;
    CVarnoqObject* m_header;
    int m_precision;
    std::string m_shown[9]; ///< the texts first shown, in the order of ApplyTo
};
