#include "varnoq/varnoq_dialog_templates.h"

#include "platform/ui/dialog_template.h"

CDialogTemplateSet& VarnoqDialogTemplates()
{
    // Never destroyed: the templates register during static initialisation.
    static auto* set = new CDialogTemplateSet();
    return *set;
}
