// "Page Setup" of the profile printouts: the four page margins. The printouts keep them in
// thousandths of an inch; the dialog shows and takes inches.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

/// The margins typed in inches as thousandths of an inch (top, bottom, left, right); false
/// with the operator's message when one is not a number from 0 to 3 inches.
[[nodiscard]] bool ReadPageMargins(const std::string texts[4], double thousandths[4], std::string& message);

class CProfilePageSetup : public CDialog {
public:
    static constexpr UINT IDD = 8205;
    static constexpr UINT kTop = 8206, kBottom = 8207, kLeft = 8208, kRight = 8209;

    /// margins: top, bottom, left, right in thousandths of an inch; changed only on OK.
    CProfilePageSetup(double (&margins)[4], CWnd* parent);

    BOOL OnInitDialog() override;
    /// Keeps the dialog open with a message while a margin is refused.
    void OnOK() override;

private:
    double (&m_margins)[4];
};
