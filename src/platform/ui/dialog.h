// Dialogs built from registered templates (dialog_template.h), modal through the modal
// driver or modeless. Controls are addressed by their ids; DoDataExchange moves values
// between members and controls; OnOK validates and keeps the dialog open on a bad value.
#pragma once
#include "platform/ui/wnd.h"

class CDataExchange;
struct CDialogTemplate;
class CDialogTemplateSet;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()

public:
    /// For dialogs that create their window later with an explicit template.
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(const char* templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    /// Shows the dialog modally; returns the EndDialog result, or -1 when the window
    /// could not be made (no such template).
    virtual int DoModal();
    /// Creates the dialog modeless; false when there is no such template.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(const char* templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const CDialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    /// Ends a modal dialog with the result (its window closes when DoModal returns).
    void EndDialog(int result);
    /// A modeless dialog that takes the operator's input alone while it is shown, without
    /// a modal loop: the progress window of work its caller drives and pumps.
    void BlockOtherWindows();

    virtual BOOL OnInitDialog();
    /// Takes the values from the controls (UpdateData) and ends with IDOK; stays open when
    /// a value is refused.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    /// TRUE: controls to members, with validation; FALSE: members to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void SetDefID(UINT id);
    [[nodiscard]] DWORD GetDefID() const;

    /// Enter and Escape as a dialog treats them: the default button and Cancel.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    [[nodiscard]] int GetModalResult() const { return m_nModalResult; }
    [[nodiscard]] bool IsModalEnded() const { return m_modalEnded; }

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    const char* m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    /// Looks the template up in a program's own set instead of the shared one; call it in the
    /// constructor of that program's dialogs.
    void UseTemplateSet(CDialogTemplateSet& set) { m_templates = &set; }
    /// Builds the window and its controls, then runs OnInitDialog.
    BOOL CreateFromTemplate(const CDialogTemplate& dialogTemplate, CWnd* parent, bool modal);
    [[nodiscard]] const CDialogTemplate* FindTemplate() const;

    int m_nModalResult = -1;
    bool m_modalEnded = false;
    UINT m_defId = IDOK;

private:
    CDialogTemplateSet* m_templates = nullptr; ///< null: the shared set
};
