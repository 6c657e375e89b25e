// A page of a property sheet: a child dialog made when it is first shown. The sheet asks
// it to validate when it is left (OnKillActive), to refresh when it is shown again
// (OnSetActive) and to store its values on OK or Apply (OnApply).
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CPropertySheet;

inline constexpr DWORD PSP_DEFAULT = 0x0;
inline constexpr DWORD PSP_USETITLE = 0x8;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(const char* templateName, UINT captionId = 0);

    /// Shown: refreshes the controls from the members, except the first time (the
    /// creation did that). Returns TRUE.
    virtual BOOL OnSetActive();
    /// Left: takes and validates the controls; FALSE keeps the page showing.
    virtual BOOL OnKillActive();
    /// OK or Apply: calls OnOK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    /// Cancel: calls OnCancel.
    virtual void OnReset();
    /// Cancel was asked for; FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel();
    /// Wizards: 0 goes to the previous (next) page, -1 stays, a template id goes there.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    /// FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();
    void OnOK() override {}
    void OnCancel() override {}

    /// Marks the page changed, which enables the sheet's Apply button.
    void SetModified(BOOL changed = TRUE);
    [[nodiscard]] BOOL IsModified() const { return m_modified; }
    /// The tab text: the title when PSP_USETITLE is set, else the template's caption.
    [[nodiscard]] std::string GetCaption() const;
    [[nodiscard]] CPropertySheet* GetSheet() const { return m_pSheet; }

    struct {
        DWORD dwFlags = PSP_DEFAULT;
        std::string pszTitle;
    } m_psp;

    /// The layer's own: makes the page's window inside its sheet.
    BOOL CreatePage(CPropertySheet* sheet);
    /// The layer's own: the size, in pixels, that the page's template lays out to, measured
    /// on a throwaway window so that the page itself is not made (nor its OnInitDialog run).
    /// (0, 0) without a template.
    [[nodiscard]] CSize TemplateSize() const;
    CPropertySheet* m_pSheet = nullptr;

protected:
    bool m_firstSetActive = true;
    BOOL m_modified = FALSE;
};
