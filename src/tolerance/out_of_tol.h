// "Out of Form Error": a measured feature's form error exceeds the multi-point error
// limit; the operator accepts the measurement or measures the feature again. Probe hits
// are ignored while it is open (g_formErrorDialogOpen).
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/gdi_objects.h"

#include <string>

class COutOfTol : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    enum : unsigned { IDD = 228, kLimit = 2039, kExcess = 2040, kReMeasure = 5437 };
    explicit COutOfTol(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// "Accept Meas.".
    void OnOK() override;
    /// "&Re-Meas. Feature" and Escape.
    void OnCancel() override;

    double m_formError = 0.0; ///< inches

    /// The limit and the excess in red on the button face; the base's colours otherwise.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    void OnReMeasure();
    std::string m_limitText, m_excessText;
    CBrush m_face{GetSysColor(COLOR_BTNFACE)};
};

/// Plays "MultipointErrorLimitExceeded" and asks; true when the operator chose to
/// measure again.
[[nodiscard]] bool AskFormLimitExceeded(double formError, CWnd* parent);
