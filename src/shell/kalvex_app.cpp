#include "shell/kalvex_app.h"

#include "devices/controller_table.h"
#include "library/library_store.h"
#include "model/command_ids.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "results/report/report_commands.h"
#include "shell/cmm_interface.h"
#include "shell/crash_recovery.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/screen_saver.h"
#include "shell/splash.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

CInspectionApp theApp;

BOOL CInspectionApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_help.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr int kNotChosen = 99;
constexpr unsigned kRecoverPartCommand = cmd::kRecoverPart; // File > Recover > Part

// No interface yet (99), or one whose controller could not be made (-1): ask again.
bool NeedsInterface(int value)
{
    return value == kNotChosen || value == -1;
}

} // namespace

BOOL CInspectionApp::InitInstance()
{
    if (!m_instanceLock.Acquire(kInstanceLockName)) {
        // Another copy holds the lock: it stays the one that runs. A lock that cannot be
        // used is the operator's to mend.
        if (!m_instanceLock.GetError().empty())
            AfxMessageBox(m_instanceLock.GetError(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    SetProfileProgram("Kalvex");
    // Only one copy runs now: what a crash left half-written in the program's own folders
    // (the profile, the stylus database, the CAD backup, the feature library) goes. The
    // folders of inspections, SPC files and statistics databases may be Varnoq's too: there
    // only what nobody has written for an hour; the report folder may be set to one of
    // them, or to a folder other computers write to, so it is taken as shared too.
    std::string data = ProgramDataFolder();
    data.pop_back();
    for (const std::string& folder : {GetProfileFolder(), data, data + "/cad", LibraryFolder()})
        (void)RemoveStaleTempFiles(folder);
    const std::int64_t anHourAgo =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() -
        3600;
    const std::pair<const char*, std::string> shared[] = {
        {"Default Inspection Dir", LoadString(6)}, {"Default SPC Dir", LoadString(7)}, {"Default Varnoq Dir", ""}};
    for (const auto& [key, byDefault] : shared)
        if (const std::string folder = ToLocalPath(::GetProfileString(kSystem, key, byDefault)); !folder.empty())
            (void)RemoveStaleTempFiles(folder, anHourAgo);
    (void)RemoveStaleTempFiles(ReportCommands::ReportFolder(), anHourAgo);
    // A profile that cannot be read was set aside when it was first read: say so before
    // anything is asked, so that the operator knows why the program starts as new.
    for (const std::string& notice : CheckProfile())
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);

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
    if (!WriteProfileDouble(kSystem, "Version", 500000001.0, 1))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);

    // The controls are built in: only an interface without a controller is reported.
    if (!FindControllerEntry(interfaceValue)) {
        AfxShowMessage(nullptr, "The Interface Controller did not register", "AutoReg Error", MB_OK);
        ::WriteProfileInt(kSystem, "Interface", -1);
    }
    CSplash::EnableSplash(TRUE);
    CSplash::ShowSplash();
    DisableScreenSaver();

    auto* frame = new CMainFrame;
    if (!frame->CreateMainWindow()) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->m_files->UpdateTitle();
    // The private profile files the devices read while the window was made.
    for (const std::string& notice : TakeProfileNotices())
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
    // Asked before the new program's report header can write the recovery copy.
    const ERecoveryChoice recovery = OfferRecovery(MarkRunningAndCheckUncleanEnd(), frame->m_files->GetRecoveryPath());
    frame->PostMessage(WM_COMMAND, cmd::kStartSession);
    if (recovery == ERecoveryChoice::Recover)
        frame->PostMessage(WM_COMMAND, kRecoverPartCommand);
    return TRUE;
}

int CInspectionApp::ExitInstance()
{
    m_help.CloseWindow();
    CSplash::CloseSplash();
    if (m_pMainWnd)
        MarkCleanExit();
    HoldRecoveryCopy(false);
    CWnd* frame = m_pMainWnd;
    m_pMainWnd = nullptr;
    delete frame;
    m_instanceLock.Release();
    return 0;
}
