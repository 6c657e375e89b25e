// The common base of most dialogs: picture buttons for the reserved ids 246, 270 (vector
// point modes) and 5219, 5220, 5658 (Zero X, Y, Z, with tool tips the operator can switch
// off), fixed colours for the reserved static texts 5147, 5282 (blue information lines),
// 5671 (red prompt line) and 5196-5198 (sliders and their labels on the button face), and
// helpers for combo boxes and the prompt line. A dialog gets these by placing the ids.
#pragma once
#include "platform/ui/bitmap_button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <string>

class CDialogDefault : public CDialog {
    DECLARE_DYNAMIC(CDialogDefault)
    DECLARE_MESSAGE_MAP()

public:
    /// No window yet; the buttons and the tool-tip control are plain objects until then.
    CDialogDefault(UINT templateId, CWnd* parent = nullptr);
    CDialogDefault(const char* templateName, CWnd* parent = nullptr);
    /// For dialogs that create their window later with an explicit template.
    CDialogDefault();
    ~CDialogDefault() override;

    /// Tool tips (active when option bit 1 is set as the dialog opens), the picture
    /// buttons of the reserved ids present, then the dialog's own initialisation.
    BOOL OnInitDialog() override;
    /// Every message passes the tool tips first, then the dialog's own handling.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Colours of the reserved static texts; a null brush (default colours) otherwise.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    /// The window's default horizontal-scroll handling; slider dialogs call it first.
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    /// Appends the text with its item data; the new index, or -1 when the combo box
    /// refuses it (or there is no such combo box).
    int AddComboItem(UINT controlId, const std::string& text, DWORD data);
    /// The label string id of the selected approach direction ("[+X]" ...), its approach
    /// code into code; 1257 "n/a" (and code unchanged) for anything else.
    UINT GetSelectedDirection(UINT controlId, char& code);
    /// The string-table text in the prompt line 5671; id 0 empties it.
    void ShowPrompt(UINT stringId);
    /// The string-table text formatted with one integer; id 0 empties the prompt line.
    void ShowPromptFormat(UINT formatId, int value);

    /// The tool-tip control (tests look at it).
    [[nodiscard]] CToolTipCtrl& GetToolTips() { return m_toolTips; }

    static constexpr UINT kPromptLine = 5671;

protected:
    CBitmapButton m_vectorNormal;
    CBitmapButton m_vectorParaxial;
    CBitmapButton m_zeroX;
    CBitmapButton m_zeroY;
    CBitmapButton m_zeroZ;
    CToolTipCtrl m_toolTips;
};

/// Registers the pictures of the reserved buttons (603-608, 733-736); done by the
/// dialog base itself, callable early by whoever needs them sooner.
void RegisterDialogDefaultBitmaps();
