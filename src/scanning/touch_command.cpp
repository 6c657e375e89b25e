/*
 * Sets up and ends commands that wait for touches, and puts the focus on a refused dialog field.
 */
#include "scanning/touch_command.h"

#include "machine/measuring_session.h"
#include "model/services/status_line.h"
#include "platform/ui/edit.h"
#include "platform/ui/wnd.h"
#include "scanning/scan_context.h"

#include <string>

void BeginTouchCommand(ScanContext& context, std::int32_t command, int touches)
{
    context.session.Begin(command);
    context.session.SetRequiredHits(touches);
    context.session.SetHitsToGo(touches);
}

void EndTouchCommand(ScanContext& context)
{
    context.session.Abort();
    context.session.SetHitsToGo(-1);
    context.status.SetStatusText(std::string());
}

void FocusRefusedField(CWnd& dialog, UINT id, bool selectText)
{
    CWnd* field = dialog.GetDlgItem(static_cast<int>(id));
    if (!field)
        return;
    field->SetFocus();
    // A control that is no edit, such as a radio button, only takes the focus; 0 to -1 selects the
    // whole text.
    if (auto* edit = dynamic_cast<CEdit*>(field); edit && selectText)
        edit->SetSel(0, -1);
}
