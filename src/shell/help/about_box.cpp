/*
 * Builds the dialog template and fills its three text fields once, as the box opens. The caller
 * sets the title and the type code first; OnInitDialog then turns the code into text through
 * InterfaceTypeName and keeps that text in the object, so it can still be read after the box
 * closes.
 */
#include "shell/help/about_box.h"

#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"

namespace {

constexpr UINT kVersionText = 1; // "v.5.00.001.001"
constexpr UINT kNotAvailable = 1257;

const CDialogTemplateRegistration kAboutBoxTemplate(CAboutBox::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(0, "About", Column{
        Static(CAboutBox::kTitle).Width(300),
        Group("Kalvex Version", Column{
            Static(CAboutBox::kVersion).Width(280),
            Row{Label("Version :"), Static(CAboutBox::kInterface).Width(230)},
        }),
        Label("Inspection software for coordinate measuring machines."),
        Row{Stretch(), DefPush(IDOK, "OK")},
    });
});

} // namespace

std::string InterfaceTypeName(int typeCode)
{
    struct Entry {
        int code;
        UINT text;
    };
    static constexpr Entry kNames[] = {{1, 337}, {2, 338}, {3, 339}, {4, 340}, {5, 341}, {10, 795}, {11, 796},
                                       {12, 797}, {35, 797}, {14, 216}, {15, 228}, {16, 263}, {17, 218}};
    // The codes are not in order, so the table is searched from the front. Code 35 gives the same
    // string as 12, id 797; code 0 matches no entry and ends at kNotAvailable.
    for (const Entry& e : kNames)
        if (e.code == typeCode)
            return LoadString(e.text);
    return LoadString(kNotAvailable);
}

CAboutBox::CAboutBox(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CAboutBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_interfaceName = InterfaceTypeName(m_interfaceType);
    SetDlgItemText(kTitle, m_productTitle);
    SetDlgItemText(kVersion, LoadString(kVersionText));
    SetDlgItemText(kInterface, m_interfaceName);
    return TRUE;
}
