#include "shell/kalvex_app.h"

#include "devices/controller_table.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "shell/cmm_interface.h"
#include "shell/crash_recovery.h"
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

BOOL CInspectionApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_help.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr int kNotChosen = 99;
constexpr unsigned kRecoverPartCommand = 10014; // File > Recover > Part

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
        // A first start on the simulated machine opens its pendant, the only way to move
        // the probe without hardware; the pendant's own box turns that off.
        if (interfaceValue == kSimulatorInterface && ::GetProfileString("Simulator", "Show Pendant").empty()) {
            (void)::WriteProfileInt("Simulator", "Show Pendant", 1);
            // And a part to measure on the table, which the pendant can change.
            if (::GetProfileString("Simulator", "Part File").empty())
                (void)::WriteProfileString("Simulator", "Part File", "example:block_with_bore");
        }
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
    // Asked before the new program's report header can write the recovery copy.
    const ERecoveryChoice recovery = OfferRecovery(MarkRunningAndCheckUncleanEnd(), frame->GetRecoveryPath());
    frame->PostMessage(WM_COMMAND, 1004);
    if (recovery == ERecoveryChoice::Recover)
        frame->PostMessage(WM_COMMAND, kRecoverPartCommand);
    return TRUE;
}

int CInspectionApp::ExitInstance()
{
    m_help.CloseWindow();
    if (m_pMainWnd)
        MarkCleanExit();
    HoldRecoveryCopy(false);
    CWnd* frame = m_pMainWnd;
    m_pMainWnd = nullptr;
    delete frame;
    m_instanceLock.Release();
    return 0;
}
