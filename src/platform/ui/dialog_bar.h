// A bar made from a dialog template: its controls' update handlers run in the update pass.
#pragma once
#include "platform/ui/control_bar.h"

class CDialogTemplateSet;

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)

public:
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    /// The same with the template from a program's own set.
    BOOL Create(CWnd* parent, CDialogTemplateSet& templates, UINT templateId, UINT style, UINT id);
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;
};
