#include "shell/restart.h"

#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/date_time.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "shell/external_program_commands.h"
#include "shell/external_programs.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "controls/window_placement.h"
#include "statsout/gage_study.h"

namespace {

constexpr unsigned kStillInDcc = 44;
constexpr unsigned kStartFromLauncher = 10001;
constexpr int kTwoLines = 36;   ///< pixels of a static that shows two lines
constexpr int kThreeLines = 54; ///< and three

const CDialogTemplateRegistration kRestartTemplate(CRestart::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CRestart::IDD, "Restart Options", Column{
        Row{Push(CRestart::kRestart, "&Restart").Width(110), Static(CRestart::kFileName).Width(300)},
        // The texts are set at initialisation, so each static is sized for the lines it gets:
        // two for the Run Steps text, three for the study's next run. The study's text holds
        // "R & R", which must not be read as a shortcut marker.
        Row{Push(CRestart::kRunSteps, "R&un Steps").Width(110).Disabled(), Static(5496).Size(300, kTwoLines)},
        Row{Push(CRestart::kNew, "&New").Width(110), Static(5497).Width(300)},
        Row{Push(CRestart::kPrint, "&Print Report").Width(110), Static(5310).Width(300)},
        Row{Push(CRestart::kNextGage, "Next Gage R&&R").Width(110),
            Static(CRestart::kGageText).Style(SS_NOPREFIX).Size(300, kThreeLines)},
    });
});

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

BOOL CRestart::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kFileName, m_texts[0]);
    SetDlgItemText(5496, m_texts[1]);
    SetDlgItemText(5497, m_texts[2]);
    SetDlgItemText(5310, m_texts[3]);
    // A study whose last run is done offers no next run: it is asked whether it still runs
    // for this program, which also ends a finished one.
    const bool gage = GetProfileInt("Gage RR", "In Progress", 0) != 0 && CGageStudy::IsStudyInProgress(m_programFileName);
    if (gage) {
        std::string op;
        int trial = 0;
        int part = 0;
        CGageStudy::GetNextRun(op, trial, part, false);
        SetDlgItemText(kGageText, Format("Run next Gage R & R Study Part.\nOperator %s (Trial %d of Part %d)\n%s",
                                         op.c_str(), trial, part, CGageStudy::GetProgressText().c_str()));
    }
    for (UINT id : {kNextGage, kGageText})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->ShowWindow(gage ? SW_SHOW : SW_HIDE);
    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, "Settings", "Restart"))
        ApplyWindowPlacement(*this, placement);
    return TRUE;
}

BOOL CRestart::PreTranslateMessage(MSG* pMsg)
{
    // F12 starts the statistics program from here as from the main window, so that the run's
    // charts can be looked at before choosing what follows.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F12 && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && m_runStatistics) {
        m_runStatistics();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CRestart::SavePlacement()
{
    if (GetSafeHwnd())
        (void)WriteWindowPlacement(GetWindowPlacementOf(*this), "Settings", "Restart");
}

BOOL CRestart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons report their focus changes too; only a click acts.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kRestart:
        m_choice = Choice::kRestart;
        SavePlacement();
        EndDialog(IDOK);
        return TRUE;
    case kNew:
        if (m_controller && m_dccMachine && m_controller->GetMode() == 1) {
            AfxMessageBox(kStillInDcc, MB_ICONEXCLAMATION);
            return TRUE;
        }
        m_choice = Choice::kNew;
        SavePlacement();
        EndDialog(IDOK);
        return TRUE;
    case kPrint:
        if (m_print)
            m_print();
        return TRUE;
    case kNextGage:
        m_choice = Choice::kNextGage;
        SavePlacement();
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CRestart::OnCancel()
{
    SavePlacement();
    CDialog::OnCancel();
}

void ShowRestartOptions(CMainFrame& frame, const std::function<void()>& restart)
{
    if (g_optionFlags.IsBitSet(optionbit::kFastAccessMenus)) {
        frame.m_files->NewProgram(kStartFromLauncher);
        return;
    }
    // Only the title drops the folder: the path stays whole for the files and programs that
    // are found from it (the statistics database, reports).
    frame.m_files->ShowTitleWithoutFolder();
    CRestart dialog(frame.GetSafeHwnd() ? &frame : nullptr);
    dialog.m_texts[0] = FileNameOf(frame.m_files->m_titlePath);
    dialog.m_texts[1] = LoadString(5496);
    dialog.m_texts[2] = LoadString(5497);
    dialog.m_texts[3] = LoadString(5310);
    dialog.m_controller = frame.m_jostrel;
    dialog.m_dccMachine = frame.m_machine->Motion().IsDccMachine();
    dialog.m_programFileName = frame.m_files->GetProgramFileName();
    dialog.m_runStatistics = [&frame] { (void)frame.m_externalPrograms.OnRunExternalProgram(ExternalCommand::kStatistics); };
    dialog.m_print = [&frame] {
        if (frame.GetSafeHwnd())
            frame.OnCmdMsg(cmd::kFilePrint, CN_COMMAND, nullptr, nullptr);
    };
    dialog.DoModal();
    // Restart and New start the run's clock again; the next Gage R&R trial keeps it.
    if (dialog.m_choice == CRestart::Choice::kRestart || dialog.m_choice == CRestart::Choice::kNew)
        frame.m_run->engine.StartRunClock();
    switch (dialog.m_choice) {
    case CRestart::Choice::kRestart:
        if (frame.m_graphicWin)
            frame.m_graphicWin->ResetGraphics();
        restart();
        break;
    case CRestart::Choice::kNextGage:
        // The study's parts are measured one after another on the picture as it stands.
        restart();
        break;
    case CRestart::Choice::kNew:
        if (frame.GetSafeHwnd())
            frame.PostMessage(WM_COMMAND, cmd::kFileNew);
        break;
    case CRestart::Choice::kNone:
        break;
    }
}
