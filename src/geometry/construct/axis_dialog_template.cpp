#include "geometry/construct/axis_dialog_template.h"

#include "platform/ui/dialog_template.h"

void RegisterAxisDialogTemplate()
{
    static const CDialogTemplateRegistration registration(kAxisDialogTemplate, [] {
        using namespace dlg;
        return CDialogTemplate{kAxisDialogTemplate, "Select Axis", Column{
            Static(kAxisPrompt).Width(220),
            // The keys X, Y and Z pick an axis; Enter, with no axis button focused, picks none.
            Row{Push(kAxisButtonX, "&X Axis").Width(140).NoTabStop(), Push(kAxisButtonY, "&Y Axis").Width(140).NoTabStop(),
                Push(kAxisButtonZ, "&Z Axis").Width(140).NoTabStop()},
            Label("< X, Y, Z  ,Enter, Esc >"),
            Row{DefPush(IDOK, "OK").Hidden(), Push(IDCANCEL, "Cancel").Hidden()},
        }};
    });
}
