// Varnoq's modeless progress window (dialog 131): a bar between its two ends, the count
// "Processing %d of %d" in the message line and the item being worked on.
#pragma once
#include "platform/ui/progress_ctrl.h"
#include "varnoq/bitmap_dlg.h"

#include <string>

class CProgressDlg : public CBitmapDlg {
    DECLARE_DYNAMIC(CProgressDlg)

public:
    static constexpr UINT IDD = 131;
    static constexpr UINT kMessage = 1002;
    static constexpr UINT kItem = 1033;
    static constexpr UINT kBar = 1034;
    static constexpr UINT kLow = 1035;
    static constexpr UINT kHigh = 1036;

    /// Creates the window at once (shown, centred); Created() says whether that worked.
    explicit CProgressDlg(CWnd* parent);
    ~CProgressDlg() override;

    [[nodiscard]] bool Created() const { return m_hWnd != nullptr; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The ends to the bar (16-bit), step 1, the position back to the low end.
    void ResetRange();
    /// One item further: the bar steps, the count reads "Processing <position> of <high>".
    void Step(const std::string& itemText);

    CProgressCtrl m_bar;
    int m_low = 0;
    int m_position = 0;
    int m_high = 10;
    std::string m_message;
    std::string m_item;
};
