// The progress window of a long file read: what is read, a bar of the share done and a
// Cancel that asks the read to stop. While it is shown the program's other windows wait,
// and each step lets the windows repaint, so the program stays responsive.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/progress_ctrl.h"

#include <string>

class CImportProgress : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kLine1 = 2170;
    static constexpr UINT kLine2 = 2171;
    static constexpr UINT kBar = 5397;

    CImportProgress();

    /// Creates and shows the window over the parent; false when it cannot be made.
    BOOL Create(CWnd* parent, const std::string& line1, const std::string& line2);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The bar to percent (0 to 100), then the waiting messages are handled; false once
    /// the operator has cancelled.
    bool Step(int percent);
    /// Cancel: the read stops at its next step; the button is disabled meanwhile.
    void OnCancel() override;
    [[nodiscard]] bool IsCancelled() const { return m_cancelled; }
    [[nodiscard]] int GetPercent() const { return m_percent; }

private:
    CProgressCtrl m_bar;
    bool m_cancelled = false;
    int m_percent = 0;
};
