/*
 * Runs the base sheet's set-up and returns TRUE for default focus.
 */
#include "controls/my_default_sheet.h"

IMPLEMENT_DYNAMIC(MyDefaultSheet, CPropertySheet)

BOOL MyDefaultSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    return TRUE;
}
