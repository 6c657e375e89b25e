#include "shell/kalvex_app.h"

#include "devices/controller_table.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "shell/cmm_interface.h"
#include "shell/mainframe.h"
#include "shell/screen_saver.h"

#include <string>

CInspectionApp theApp;

// Writes that the profile cannot carry out are ignored here: a lost setting only means
// its default next time, and the profile layer has already logged the cause.
void CInspectionApp::WriteProfileBool(std::string_view section, std::string_view entry, bool value)
{
    (void)::WriteProfileInt(section, entry, value ? 1 : 0);
}

void CInspectionApp::WriteProfileFlag(std::string_view section, std::string_view entry, int value)
{
    (void)::WriteProfileInt(section, entry, value != 0 ? 1 : 0);
}

void CInspectionApp::WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals)
{
    (void)::WriteProfileString(section, entry, FormatFixed(value, decimals));
}

void CInspectionApp::WriteProfileFloat(std::string_view section, std::string_view entry, float value, int decimals)
{
    WriteProfileDouble(section, entry, static_cast<double>(value), decimals);
}

bool CInspectionApp::GetProfileBool(std::string_view section, std::string_view entry, bool defaultValue)
{
    const int value = ::GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0;
}

int CInspectionApp::GetProfileFlag(std::string_view section, std::string_view entry, int defaultValue)
{
    const int value = ::GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0 ? 1 : 0;
}

double CInspectionApp::GetProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = ::GetProfileString(section, entry);
    if (text.empty())
        return defaultValue;
    return TextToDouble(text);
}

float CInspectionApp::GetProfileFloat(std::string_view section, std::string_view entry, float defaultValue)
{
    const std::string text = ::GetProfileString(section, entry);
    if (text.empty())
        return defaultValue;
    return static_cast<float>(TextToDouble(text));
}

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr int kNotChosen = 99;

// No interface yet (99), or one whose controller could not be made (-1): ask again.
bool NeedsInterface(int value)
{
    return value == kNotChosen || value == -1;
}

} // namespace

BOOL CInspectionApp::InitInstance()
{
    if (!m_instanceLock.Acquire(kInstanceLockName))
        return FALSE;
    SetProfileProgram("Kalvex");

    int interfaceValue = GetProfileInt(kSystem, "Interface", kNotChosen);
    if (NeedsInterface(interfaceValue)) {
        if (AfxMessageBox(286u, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
        CCmmInterface dialog;
        dialog.DoModal();
        interfaceValue = GetProfileInt(kSystem, "Interface", kNotChosen);
        if (NeedsInterface(interfaceValue))
            return FALSE;
    }
    WriteProfileDouble(kSystem, "Version", 500000001.0, 1);

    // The controls are built in: only an interface without a controller is reported.
    if (!FindControllerEntry(interfaceValue)) {
        AfxShowMessage(nullptr, "The Interface Controller did not register", "AutoReg Error", MB_OK);
        ::WriteProfileInt(kSystem, "Interface", -1);
    }
    DisableScreenSaver();

    auto* frame = new CMainFrame;
    if (!frame->CreateMainWindow()) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->UpdateTitle();
    frame->PostMessage(WM_COMMAND, 1004);
    return TRUE;
}

int CInspectionApp::ExitInstance()
{
    CWnd* frame = m_pMainWnd;
    m_pMainWnd = nullptr;
    delete frame;
    m_instanceLock.Release();
    return 0;
}
