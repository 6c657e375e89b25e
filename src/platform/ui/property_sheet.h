// The property sheet: pages under tabs with OK, Cancel and Apply, or a wizard with Back,
// Next and Finish. Leaving a page validates it first; a page that refuses stays shown.
#pragma once
#include "platform/ui/wnd.h"

#include <string>
#include <vector>

class CPropertyPage;

inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
    DECLARE_MESSAGE_MAP()

public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const std::string& caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    /// The sheet does not own its pages.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] CPropertyPage* GetPage(int index) const;
    [[nodiscard]] int GetPageIndex(const CPropertyPage* page) const;
    [[nodiscard]] CPropertyPage* GetActivePage() const;
    /// Before the sheet is shown, the page it opens on.
    [[nodiscard]] int GetActiveIndex() const;
    /// Leaves the active page (which may refuse) and shows this one.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(const std::string& title, UINT style = 0);
    /// Changes the text on a page's tab (the page's own caption stays).
    BOOL SetTabText(int index, const std::string& text);

    /// IDOK, IDCANCEL, or ID_WIZFINISH for a wizard.
    virtual int DoModal();
    /// A modeless sheet inside a window of a dialog (a placeholder control it fills): the
    /// tabs and pages without buttons; its keys are the dialog's. Shows the start page.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    void EndDialog(int result);

    void SetWizardMode() { m_wizard = true; }
    [[nodiscard]] bool IsWizard() const { return m_wizard; }
    /// PSWIZB_ flags: Finish shows in Next's place, or beside it when Next is asked for too.
    void SetWizardButtons(DWORD flags);
    void SetFinishText(const std::string& text);
    /// As if the operator pressed the button.
    BOOL PressButton(int button);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Button handlers.
    void OnOK();
    void OnCancel();
    void OnApplyNow();
    void OnWizBack();
    void OnWizNext();
    void OnWizFinish();

    /// The layer's own: a page's modified state changed.
    void OnPageModified();

    std::string m_strCaption;
    CWnd* m_pParentWnd = nullptr;

protected:
    BOOL SwitchTo(int index, bool validate);
    /// Holds room for the largest page's template before the first page shows.
    void SizeForLargestPage();
    BOOL CreateSheetWindow();
    /// The tab bar drives the page shown.
    void ConnectTabBar();

    std::vector<CPropertyPage*> m_pages;
    int m_startPage = 0;
    int m_active = -1;
    bool m_wizard = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    bool m_switching = false;
    bool m_child = false;
};
