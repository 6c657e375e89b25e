/*
 * Builds the About box from a template registered during static initialisation and found again by
 * dialog id, then fills in the notice when the window opens.
 */
#include "varnoq/about_dlg.h"

#include "platform/ui/dialog_template.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

namespace {

const CDialogTemplateRegistration kAboutDlgTemplate(VarnoqDialogTemplates(), CAboutDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CAboutDlg::IDD, "About Varnoq", Column{
        Label("Varnoq\xA9 SPC  version 2.0"),
        Label("Statistical process control for the statistics databases of Kalvex."),
        Static(CAboutDlg::kNotice).Width(420).Height(60),
        Row{Stretch(), DefPush(IDOK, "OK")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template gives this control an id and a size but no text, so the wording is put in here.
    SetDlgItemText(kNotice, VarnoqString(189));
    return TRUE;
}
