// Tool tips: texts shown when the mouse rests on a control, while the control is active.
#pragma once
#include "platform/ui/wnd.h"

#include <string>

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* parent, DWORD style = 0);
    /// Tips show only while active (the default after Create).
    void Activate(BOOL active);
    [[nodiscard]] BOOL IsActive() const { return m_active; }
    BOOL AddTool(CWnd* tool, const std::string& text);
    /// The text of a string id.
    BOOL AddTool(CWnd* tool, UINT textId);
    void DelTool(CWnd* tool);
    void UpdateTipText(const std::string& text, CWnd* tool);
    [[nodiscard]] std::string GetText(CWnd* tool) const;
    [[nodiscard]] int GetToolCount() const;
    /// Mouse messages of the tools pass here (PreTranslateMessage); the tips follow the
    /// mouse by themselves, so this only notes the message.
    void RelayEvent(MSG* msg);
    void SetDelayTime(UINT milliseconds) { m_delay = milliseconds; }

    struct Impl;

private:
    Impl* m_impl;
    BOOL m_active = TRUE;
    UINT m_delay = 500;
};
