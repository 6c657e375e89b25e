// The modeless progress window (711) of long operations over many items: a bar, the count
// text "Processing %d of %d" and the name of the current item. While one is open,
// `g_progress` points at it.
#pragma once
#include "platform/ui/progress_ctrl.h"
#include "controls/dialog_default.h"

#include <string>

class CProgress : public CDialogDefault {
    DECLARE_DYNAMIC(CProgress)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 711;
    static constexpr UINT kBar = 5397;
    static constexpr UINT kLower = 5643;
    static constexpr UINT kUpper = 5644;
    static constexpr UINT kCount = 5147;
    static constexpr UINT kItem = 2175;

    /// Creates the window at once, hidden until the caller shows it; when that fails
    /// `g_progress` is set to null.
    explicit CProgress(CWnd* parent);
    ~CProgress() override;

    /// The bar over the template's control, its range (16-bit values) and step, the
    /// position at the lower limit, the texts, centred on the parent.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The current limits to the bar, step 1, the position back to the lower limit.
    void ResetRange();
    /// One item further: the bar steps, the item text is shown, and the count reads the
    /// item's number of the upper limit (1 of n at the first step, n of n at the last).
    void Step(const std::string& itemText);

    CProgressCtrl m_bar;
    int m_lower = 0;
    int m_position = 0;
    int m_upper = 10;
    std::string m_countText;
    std::string m_itemText;
};

/// The progress window while one is open, else null.
extern CProgress* g_progress;
