/*
 * Resolves wizard moves by comparing the wanted template id with the pages of the owning sheet, so
 * GoTo can refuse one the sheet lacks.
 */
#include "probes/stylus_page.h"

#include "platform/ui/property_sheet.h"

bool StylusPage::SheetHasPage(UINT templateId) const
{
    CPropertySheet* sheet = GetSheet();
    // A page outside a sheet finds nothing, so GoTo then answers -1.
    if (!sheet)
        return false;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == templateId)
            return true;
    return false;
}

LRESULT StylusPage::GoTo(UINT templateId, std::string& prompt)
{
    if (SheetHasPage(templateId))
        return static_cast<LRESULT>(templateId);
    prompt = "This probe option has no page in this Probes / Sensor Manager.";
    return -1;
}

void StylusPage::SetButtons(DWORD flags)
{
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(flags);
}
