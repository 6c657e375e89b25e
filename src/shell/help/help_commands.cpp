#include "shell/help/help_commands.h"

#include "platform/string_table.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <cstddef>

extern const unsigned char kUserGuide[];
extern const std::size_t kUserGuideSize;

namespace {

constexpr const char* kGuideTitle = "Kalvex User Guide";
constexpr const char* kAboutTemplate = "About Kalvex";
constexpr UINT kVersionText = 1; // string 1: the version

const CDialogTemplateRegistration kAboutBox(kAboutTemplate, [] {
    using namespace dlg;
    return CDialogTemplate{0, "About Kalvex", Column{
        Label("Kalvex"),
        Static(1001, "").Width(260),
        Label("Inspection software for coordinate measuring machines."),
        Label("Help > Contents opens the user guide."),
        Row{Stretch(), DefPush(IDOK, "OK")},
    }};
});

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(kAboutTemplate) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(1001, "Version " + LoadString(kVersionText));
        return TRUE;
    }
};

} // namespace

std::string_view UserGuideText()
{
    return {reinterpret_cast<const char*>(kUserGuide), kUserGuideSize};
}

BEGIN_MESSAGE_MAP(CHelpCommands, CCmdTarget)
    ON_COMMAND(HelpCommand::kContents, OnHelpContents)
    ON_COMMAND(HelpCommand::kIndex, OnHelpIndex)
    ON_COMMAND(HelpCommand::kUsingHelp, OnHelpUsing)
    ON_COMMAND(HelpCommand::kAbout, OnAppAbout)
    ON_UPDATE_COMMAND_UI_RANGE(HelpCommand::kAbout, HelpCommand::kUsingHelp, OnUpdateHelp)
END_MESSAGE_MAP()

void CHelpCommands::ShowGuide(const std::string& section)
{
    if (!m_window.Show(kGuideTitle, std::string(UserGuideText()), section))
        AfxMessageBox("The help window could not be opened.", MB_OK | MB_ICONEXCLAMATION);
}

void CHelpCommands::CloseWindow()
{
    if (m_window.GetSafeHwnd())
        m_window.DestroyWindow();
}

void CHelpCommands::OnHelpContents()
{
    ShowGuide("Contents");
}

void CHelpCommands::OnHelpIndex()
{
    ShowGuide("Index");
}

void CHelpCommands::OnHelpUsing()
{
    ShowGuide("Using this guide");
}

void CHelpCommands::OnAppAbout()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
