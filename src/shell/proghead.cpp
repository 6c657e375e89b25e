/*
 * Runs the report header dialog, where the operator edits nine header texts and can also recover,
 * load or run a program or continue a gage study. The texts live in m_texts while the dialog is
 * open; accepting, running or continuing a study saves them to the document and partly to the
 * profile, while recovering or loading leaves without saving. Files are opened by the frame's
 * m_files, and a run is normally started by a posted command after the dialog has been told to
 * end.
 */
#include "shell/proghead.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/program_document.h"
#include "model/option_bits.h"
#include "platform/local_path.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/app.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/recent_file_list.h"
#include "shell/services/frame_services.h"
#include "statsout/gage_study.h"

#include <algorithm>

namespace {

// The position in this table is the index into m_texts and into the document's header texts, so
// the order must match in all three.
constexpr UINT kTextIds[9] = {2039, 2040, 2041, 2042, 2043, 2044, 5687, 5688, 5689};
constexpr int kOperatorText = 3; // indices into the nine texts
constexpr int kNoteText = 5;
constexpr UINT kRunCommand = cmd::kRunProgram;
constexpr UINT kNoFeatures = 1242;
// Modes for OnFileOpen: this one goes with a path already placed in m_programPath, the next is
// passed without setting one.
constexpr int kOpenByName = 2204;
constexpr int kOpenWithDialog = 5084;

const CDialogTemplateRegistration kProgheadTemplate(CProghead::IDD, [] {
    using namespace dlg;
    auto labelled = [](const char* label, UINT id) { return Row{Label(label).Width(80), Edit(id).Width(260)}; };
    return CDialogTemplate(CProghead::IDD, "Inspection Report Header", Row{
        Column{
            labelled("Drawing #:", 2039), labelled("Part Name:", 2040), labelled("Serial #:", 2041),
            labelled("Operator:", 2042), labelled("Date:", 2043),
            Row{Label("Notes:").Width(80), EditBox(CProghead::kNote, 3).Width(260)},
            Group(CProghead::kFixtureGroup, "Fixture Usage",
                  Row{Edit(5687).Width(80), Edit(5688).Width(80), Edit(5689).Width(80)}),
            Combo(CProghead::kRecentFiles).Width(340),
            Static(CProghead::kRecentPath).Width(340),
            Static(CProghead::kGageProgress).Width(340),
        },
        Column{DefPush(IDOK, "&Accept"), Push(CProghead::kRecoverFile, "&Recover File"),
               Push(CProghead::kLoadPartFile, "&Load Part File"), Push(CProghead::kRunFile, "R&un File"),
               Push(CProghead::kLoadLast, "L&oad Last"), Push(CProghead::kGageStudy, "&Gage R&&R"), Stretch(),
               Picture(587, 64, 64)},
    });
});

// The inspection folder at the front of a path goes; other paths stay whole.
std::string DisplayName(const std::string& path)
{
    const std::string& folder = g_inspectionDir;
    // The path must be longer than the folder, so a path equal to it stays whole rather than
    // becoming empty. With the folder "/insp/", "/insp/a.prg" shows as "a.prg"; the comparison is
    // case-sensitive.
    if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}

int ProgramSteps(const CMainFrame& frame)
{
    // No program or no feature list counts as 0 steps, which callers treat like a program too
    // short to run.
    return frame.m_store.Program() && frame.m_store.Program()->m_featureList ? frame.m_store.Program()->m_featureList->GetCount() : 0;
}

} // namespace

void CopyHeaderTextsTo(const IProgramDocument& document, std::string (&texts)[9])
{
    const ReportHeaderTexts::Texts& header = document.HeaderTexts().AllTexts();
    std::copy(header.begin(), header.end(), std::begin(texts));
}

void SaveHeaderTexts(IProgramDocument& document, const std::string (&texts)[9])
{
    ReportHeaderTexts::Texts header;
    std::copy(std::begin(texts), std::end(texts), header.begin());
    document.TakeHeaderTexts(header);
    // Lives until the function returns, so it spans all the writes below. Only texts 0 to 3 and 5
    // go to the profile; 4 and 6 to 8 are kept in the document alone.
    CProfileWriteBatch batch;
    WriteProfileString("SYSTEM SETTINGS", "Drawing Number", texts[0]);
    WriteProfileString("SYSTEM SETTINGS", "Part Name", texts[1]);
    WriteProfileString("SYSTEM SETTINGS", "Serial Number", texts[2]);
    WriteProfileString("SYSTEM SETTINGS", "Operator", texts[3]);
    WriteProfileString("SYSTEM SETTINGS", "Note", texts[5]);
}

IMPLEMENT_DYNAMIC(CProghead, CDialog)

BEGIN_MESSAGE_MAP(CProghead, CDialog)
    ON_BN_CLICKED(CProghead::kRecoverFile, OnRecoverFile)
    ON_BN_CLICKED(CProghead::kLoadPartFile, OnLoadPartFile)
    ON_BN_CLICKED(CProghead::kRunFile, OnRunFile)
    ON_BN_CLICKED(CProghead::kLoadLast, OnLoadLast)
    ON_BN_CLICKED(CProghead::kGageStudy, OnGageStudy)
    ON_CBN_SELCHANGE(CProghead::kRecentFiles, OnSelectRecentFile)
END_MESSAGE_MAP()

CProghead::CProghead(CMainFrame& frame, CWnd* parent) : CDialog(IDD, parent), m_frame(frame) {}

BOOL CProghead::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_recentFiles to its control, so it must
    // come before the list is filled.
    CDialog::OnInitDialog();
    // While a study is in progress its button runs the next part and the line says how far
    // the study has come.
    const bool gage = GetProfileInt("Gage RR", "In Progress", 0) != 0;
    if (gage)
        SetDlgItemText(kGageProgress, Format("%s - (%s)", GetProfileString("Gage RR", "Current File", "").c_str(),
                                             CGageStudy::GetProgressText().c_str()));
    GetDlgItem(kGageStudy)->ShowWindow(gage ? SW_SHOW : SW_HIDE);
    GetDlgItem(kGageProgress)->ShowWindow(gage ? SW_SHOW : SW_HIDE);

    // One step is not enough to run: a count of 1 leaves the button disabled, 2 enables it.
    // OnRunFile applies the same limit.
    GetDlgItem(kRunFile)->EnableWindow(ProgramSteps(m_frame) > 1);
    GetDlgItem(kRunFile)->ShowWindow(SW_SHOW);
    GetDlgItem(kLoadPartFile)->ShowWindow(SW_SHOW);

    const int fixtures = GetProfileInt("SYSTEM SETTINGS", "Fixture Reporting", 0) == 1 ? SW_SHOW : SW_HIDE;
    // The three fixture fields are reached by counting up from kFixture1, so their ids must stay
    // consecutive.
    for (UINT id : {kFixtureGroup, kFixture1, kFixture1 + 1, kFixture1 + 2})
        GetDlgItem(id)->ShowWindow(fixtures);

    CRecentFileList recent;
    recent.Read();
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        const std::string path = recent.GetAt(i);
        if (path.empty())
            continue;
        const int index = m_recentFiles.AddString(DisplayName(path));
        // Empty slots are skipped, so a row's position can differ from its slot. With only slots 0
        // and 2 filled, the second path still carries slot 2, which OnLoadLast uses to find the
        // full path.
        if (index >= 0)
            m_recentFiles.SetItemData(index, static_cast<DWORD_PTR>(i));
    }

    m_toolTips.Create(this);
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    const std::pair<UINT, UINT> tips[] = {{2039, 1176}, {2040, 1177}, {2041, 1178}, {2042, 1179}, {2044, 1209},
                                          {IDOK, 1210}, {kRecoverFile, 1211}, {kRunFile, 1214},
                                          {kLoadPartFile, 1215}};
    for (const auto& [control, text] : tips)
        m_toolTips.AddTool(GetDlgItem(control), text);
    // Has to be registered before the selection below, because OnSelectRecentFile replaces this
    // tip's text with the selected entry.
    m_toolTips.AddTool(GetDlgItem(kLoadLast), std::string());

    if (m_recentFiles.GetCount() > 0) {
        m_recentFiles.SetCurSel(0);
        m_recentPath = m_recentFiles.GetLBText(0);
        // Selecting from code sends no CBN_SELCHANGE, so the handler is called directly to fill
        // the path line and the tip.
        OnSelectRecentFile();
    }
    SetWindowText(Format(LoadString(10012).c_str(), ("Kalvex " + LoadString(1)).c_str()));
    UpdateData(FALSE);
    return TRUE;
}

void CProghead::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kRecentFiles, m_recentFiles);
    DDX_Control(pDX, kNote, m_noteEdit);
    for (int i = 0; i < 9; ++i) {
        DDX_Text(pDX, static_cast<int>(kTextIds[i]), m_texts[i]);
        // The length check follows its own field's exchange at once, because on failure MFC
        // returns the focus to the control exchanged last.
        if (kTextIds[i] == kNote)
            DDV_MaxChars(pDX, m_texts[i], kNoteLength);
    }
}

void CProghead::OnOK()
{
    // A failed check leaves the dialog open with nothing saved.
    if (!UpdateData(TRUE))
        return;
    SaveHeaderTexts(m_frame.m_services->document, m_texts);
    EndDialog(IDOK);
}

void CProghead::OnSelectRecentFile()
{
    const int selected = m_recentFiles.GetCurSel();
    if (selected < 0)
        return;
    // This is the row's display text, possibly without the inspection folder, so it is not used
    // for opening the file.
    m_recentPath = m_recentFiles.GetLBText(selected);
    SetDlgItemText(kRecentPath, m_recentPath);
    m_toolTips.UpdateTipText(m_recentPath, GetDlgItem(kLoadLast));
}

void CProghead::OnRecoverFile()
{
    m_frame.m_files->OnRecoverPart();
    EndDialog(IDCANCEL);
}

void CProghead::OnLoadPartFile()
{
    // Ending the dialog only marks it for closing; the object stays alive until the handler
    // returns, so opening the file afterwards can still use m_frame.
    EndDialog(IDCANCEL);
    m_frame.m_files->OnFileOpen(kOpenWithDialog);
}

void CProghead::OnRunFile()
{
    if (ProgramSteps(m_frame) <= 1) {
        AfxMessageBox(kNoFeatures, MB_ICONEXCLAMATION);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    SaveHeaderTexts(m_frame.m_services->document, m_texts);
    // Returns IDCANCEL although the texts were saved, so the caller can't take this result to mean
    // that the edits were dropped.
    EndDialog(IDCANCEL);
    // The run starts from the event loop, as File > Run does.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kRunCommand);
}

void CProghead::OnGageStudy()
{
    if (!UpdateData(TRUE))
        return;
    int trial = 0;
    int part = 0;
    // Needs the operator's name as typed, hence the UpdateData(TRUE) first; trial and part are
    // filled in by the call.
    CGageStudy::GetNextRun(m_texts[kOperatorText], trial, part, false);
    // Replaces whatever note was typed: trial 2 and part 5 give "Trial 2 of Part 5". It is then
    // shown in the dialog and saved before the program is opened.
    m_texts[kNoteText] = Format("Trial %d of Part %d", trial, part);
    UpdateData(FALSE);
    SaveHeaderTexts(m_frame.m_services->document, m_texts);
    const std::string folder = ToLocalPath(g_inspectionDir);
    const std::string file = GetProfileString("Gage RR", "Current File", "");
    // Adds a slash only where one is missing: "/insp" and "/insp/" both give "/insp/a.prg". An
    // empty folder leaves the file name alone, and is tested first because back() on an empty
    // string is undefined.
    const std::string path = folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
    m_frame.m_files->m_programPath = path;
    m_frame.m_files->OnFileOpen(kOpenByName);
    EndDialog(IDCANCEL);
    // A study's trial is run only on the study's own program: when it could not be opened
    // (the open said why), no other program is run in its place.
    if (m_frame.m_files->m_titlePath != path)
        return;
    // A callback, when set, takes the place of the posted run command; the two never both start a
    // run.
    if (m_startRun)
        m_startRun();
    else if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kRunCommand);
}

void CProghead::OnLoadLast()
{
    EndDialog(IDCANCEL);
    // The combo box can still be read after EndDialog, since its window lasts until the handler
    // returns. Without a selection the dialog simply closes.
    const int selected = m_recentFiles.GetCurSel();
    if (selected < 0)
        return;
    CRecentFileList recent;
    recent.Read();
    // Goes back to the stored list by slot, because the row's text may have lost its folder.
    const std::string path = recent.GetAt(static_cast<int>(m_recentFiles.GetItemData(selected)));
    if (path.empty())
        return;
    m_recentPath = path;
    m_frame.m_files->m_programPath = path;
    m_frame.m_files->OnFileOpen(kOpenByName);
}
