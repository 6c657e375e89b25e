/*
 * Lets an operator pick a part program from tabs of buttons and hands it to the host to run, edit
 * or show statistics. Button clicks and the private message both end in RunSlot, where the mode
 * flags set by the check boxes and the Assign button decide what the press does. The host loads
 * files, checks passwords and starts runs; the dialog itself keeps the modes, the pending
 * assignment and the pages. A successful load or Shut Down ends the dialog with IDOK, while a
 * refused or failed step leaves it open. The last tab used is kept in the profile for the next
 * start.
 */
#include "editing/fast_start.h"

#include "editing/fast_start_host.h"
#include "editing/file_description_dlg.h"
#include "editing/file_prefix.h"
#include "editing/page1_dlg.h"
#include "editing/serial_number_dlg.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/report_header_texts.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

// Apart from kTabLabelLength, which counts characters, these are string table ids, so each number
// must match its entry in the table.
constexpr unsigned kStillInDcc = 44;
constexpr unsigned kNoFeatures = 1242;
constexpr unsigned kPdxExtension = 1011;
constexpr unsigned kStartFile = 1417;
constexpr unsigned kAssignFile = 1414;
constexpr unsigned kClearFile = 1416;
constexpr unsigned kEditFileText = 1424;
constexpr unsigned kStatisticsText = 15;
constexpr unsigned kTabLabelText = 1463;
constexpr unsigned kShowDescriptions = 1418;
constexpr unsigned kShowFiles = 1419;
constexpr unsigned kDefaultTitle = 143;
constexpr int kTabLabelLength = 20;

// Registered during static initialisation, so the template is known before a launcher is built.
// The hidden default OK button at the end gives Enter a command to send, which reaches OnOK.
const CDialogTemplateRegistration kFastStartTemplate(CFastStart::IDD, [] {
    using namespace dlg;
    // Button k gets id 1000 + k and the caption k + 1, so k = 4 gives id 1004 and the access key
    // 5. OnCommand relies on these ids being consecutive.
    auto fileButton = [](int k) {
        return Push(CFastStart::kFirstFileButton + static_cast<UINT>(k), Format("&%d", k + 1)).Width(60);
    };
    return CDialogTemplate(CFastStart::IDD, "Haxter\xA9 ~ Fast Access Menu", Column{
        Row{
            Group("Choose a Fast Start File", Row{
                Column{fileButton(0), fileButton(1), fileButton(2), fileButton(3), fileButton(4), Stretch()},
                Custom(CFastStart::kSheetArea, 520, 230).Stretch(),
            }).Stretch(),
            Column{
                Push(CFastStart::kNextTab, "&+ Index"), Push(CFastStart::kPreviousTab, "&- Index"),
                Push(CFastStart::kPreviousPage, "&Previous Page"), Push(CFastStart::kNextPage, "&Next Page"),
                Push(CFastStart::kDetails, "&Details"), Push(CFastStart::kEscLabel, "< Esc >"), Stretch(),
                Check(CFastStart::kStatistics, "&Varnoq"), Push(CFastStart::kShutDown, "&Shut Down"),
            },
        },
        Static(CFastStart::kInstruction).Width(560),
        Row{Push(CFastStart::kTools, "&Tools"), Push(CFastStart::kAssign, "&Assign"),
            Check(CFastStart::kTabLabels, "Tab &Labels"), Check(CFastStart::kClearEntry, "&Clear Entry"),
            Check(CFastStart::kEditFile, "&Edit File"), Push(CFastStart::kManagePrefixes, "&Manage FP"), Stretch()},
        Row{Static(CFastStart::kTabLabelPrompt, "Label for this Tab ->").Hidden(), Edit(CFastStart::kTabLabelEdit).Width(180).Hidden(),
            Stretch(), Check(CFastStart::kSuppress, "Check here to suppress Fast Start Menus")},
        DefPush(IDOK, "OK").Hidden(),
    });
});

// Cuts the folder and the last extension: "/parts/Bracket.PDX" becomes "Bracket" and "a.b.PDX"
// becomes "a.b". Both slash styles count as separators.
std::string FileTitleOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place is part of the name, so a file called ".PDX" keeps its name instead of
    // becoming empty.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

IMPLEMENT_DYNAMIC(CFastStart, CDialogDefault)

BEGIN_MESSAGE_MAP(CFastStart, CDialogDefault)
    ON_BN_CLICKED(CFastStart::kNextTab, OnNextTab)
    ON_BN_CLICKED(CFastStart::kPreviousTab, OnPreviousTab)
    ON_BN_CLICKED(CFastStart::kNextPage, OnNextPage)
    ON_BN_CLICKED(CFastStart::kPreviousPage, OnPreviousPage)
    ON_BN_CLICKED(CFastStart::kDetails, OnDetails)
    ON_BN_CLICKED(CFastStart::kTools, OnTools)
    ON_BN_CLICKED(CFastStart::kAssign, OnAssign)
    ON_BN_CLICKED(CFastStart::kClearEntry, OnClearEntry)
    ON_BN_CLICKED(CFastStart::kEditFile, OnEditFile)
    ON_BN_CLICKED(CFastStart::kTabLabels, OnTabLabels)
    ON_BN_CLICKED(CFastStart::kManagePrefixes, OnManagePrefixes)
    ON_BN_CLICKED(CFastStart::kStatistics, OnStatistics)
    ON_BN_CLICKED(CFastStart::kShutDown, OnShutDown)
    ON_BN_CLICKED(CFastStart::kSuppress, OnSuppress)
    ON_MESSAGE(CFastStart::kRunSlotMessage, OnRunSlotMessage)
END_MESSAGE_MAP()

CFastStart::CFastStart(IFastStartHost& host, IProgramDocument& document, IRunProgress& run, CWnd* parent)
    : CDialogDefault(IDD, parent), m_host(host), m_document(document), m_run(run)
{
}

CFastStart::~CFastStart()
{
    // The sheet goes before the pages it shows; each page writes its section as it goes.
    if (m_sheet && m_sheet->GetSafeHwnd())
        m_sheet->DestroyWindow();
    // The sheet was given raw pointers to the pages, which m_pages owns, so it has to be gone
    // before the first page is freed.
    m_sheet.reset();
    for (auto& page : m_pages)
        page.reset();
}

BOOL CFastStart::Run()
{
    // TRUE does not mean that a run started: opening for edit, statistics and Shut Down end with
    // IDOK too. The caller tells a shutdown apart by m_shutDown.
    return DoModal() != IDCANCEL ? TRUE : FALSE;
}

// Builds the sheet and its pages before anything asks for the current page, then puts the controls
// into the locked state with no mode active.
BOOL CFastStart::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // The stored value is a zero-based tab index. 0 to 9 are taken as they are; a profile value
    // such as 10 or -1 falls back to the first tab.
    int first = GetProfileInt("SYSTEM SETTINGS", "default fs page", 0);
    if (first < 0 || first >= kPages)
        first = 0;
    m_sheet = std::make_unique<MyDefaultSheet>("Files", this, static_cast<UINT>(first));
    for (int n = 0; n < kPages; ++n) {
        m_pages[static_cast<std::size_t>(n)] = std::make_unique<Page1Dlg>(n);
        m_sheet->AddPage(m_pages[static_cast<std::size_t>(n)].get());
    }
    m_sheet->Create(GetDlgItem(kSheetArea), WS_CHILD | WS_VISIBLE);

    const std::pair<UINT, UINT> tips[] = {{kPreviousPage, 5066}, {kNextPage, 1174}, {kDetails, 5128},
                                          {kTools, 2211},        {kAssign, 5084},   {kTabLabels, 5085},
                                          {kClearEntry, 5130},   {kEditFile, 2210}, {kManagePrefixes, 5215},
                                          {kTabLabelEdit, 5085}, {kSuppress, 5217}};
    for (const auto& [control, text] : tips)
        m_toolTips.AddTool(GetDlgItem(control), LoadString(text));

    // The box says "suppress" while the option says "menus on", so the two are opposites: option
    // set means box unchecked.
    CheckDlgButton(kSuppress, g_optionFlags.IsBitSet(optionbit::kFastAccessMenus) ? BST_UNCHECKED : BST_CHECKED);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kTabLabelEdit)))
        edit->LimitText(kTabLabelLength);
    ShowTabLabelEdit(false);
    ShowTools(false);
    // When administration has locked the edit tools, the Tools button is hidden as well, which
    // leaves no button to unlock them from here.
    const int lockedShow = m_host.AreEditToolsLocked() ? SW_HIDE : SW_SHOW;
    GetDlgItem(kTools)->ShowWindow(lockedShow);
    GetDlgItem(kSuppress)->ShowWindow(lockedShow);
    // The button names the view it switches to. The pages start with descriptions, so it offers
    // the file names.
    SetDlgItemText(kDetails, LoadString(kShowFiles));
    SetInstruction(kStartFile);
    GetDlgItem(kFirstFileButton)->SetFocus();
    // Returning FALSE keeps the dialog manager from moving the focus to its own default control.
    return FALSE; // the focus is set
}

// Yields a valid index in every state: 0 before the sheet exists or when it reports an index
// outside 0 to 9. Handlers therefore use Page(CurrentPage()) without a null test once OnInitDialog
// has made the pages.
int CFastStart::CurrentPage() const
{
    const int active = m_sheet ? m_sheet->GetActiveIndex() : 0;
    return active >= 0 && active < kPages ? active : 0;
}

Page1Dlg* CFastStart::Page(int index) const
{
    return index >= 0 && index < kPages ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

void CFastStart::SetInstruction(unsigned stringId)
{
    SetDlgItemText(kInstruction, LoadString(stringId));
}

// Changes visibility only. Whether the tools may be used is held in m_toolsUnlocked, which the
// callers must set along with it.
void CFastStart::ShowTools(bool show)
{
    for (UINT id : {kAssign, kEditFile, kClearEntry, kTabLabels, kManagePrefixes})
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFastStart::ShowTabLabelEdit(bool show)
{
    GetDlgItem(kTabLabelEdit)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (CWnd* prompt = GetDlgItem(kTabLabelPrompt))
        prompt->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFastStart::SaveDefaultPage() const
{
    WriteProfileInt("SYSTEM SETTINGS", "default fs page", CurrentPage());
}

// The file buttons have no entries in the message map, so their clicks are picked out here by id
// range. The notification code in the high word must be BN_CLICKED; other commands go on to the
// base class.
BOOL CFastStart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstFileButton && id < kFirstFileButton + Page1Dlg::kShown) {
        RunSlot(CurrentPage(), static_cast<int>(id - kFirstFileButton));
        return TRUE;
    }
    return CDialogDefault::OnCommand(wParam, lParam);
}

LRESULT CFastStart::OnRunSlotMessage(WPARAM page, LPARAM slot)
{
    RunSlot(static_cast<int>(page), static_cast<int>(slot));
    return 0;
}

// The common end of a file button press. The slot counts within the window of five that the page
// shows, so with an offset of 5 slot 1 is the seventh entry of the tab. The modes are tested in a
// fixed order, with a waiting assignment first and a plain run last.
void CFastStart::RunSlot(int pageIndex, int slot)
{
    Page1Dlg* page = Page(pageIndex);
    // The page and slot can come straight from a window message, so both are range checked before
    // use.
    if (!page || slot < 0 || slot >= Page1Dlg::kShown)
        return;
    SaveDefaultPage();
    GetDlgItem(kFirstFileButton)->SetFocus();
    // One assignment serves one press: the pending file, description and serial flag go to this
    // slot, then the mode ends and the labels lose their forced enabling.
    if (m_assignMode) {
        page->SetSlotFile(slot, m_pendingFile);
        page->SetSlotDescription(slot, m_pendingDescription);
        page->SetSlotSerialFlag(slot, m_pendingSerial);
        m_assignMode = false;
        for (auto& p : m_pages)
            p->EnableAllSlots(false);
        SetInstruction(kStartFile);
        return;
    }
    if (m_statisticsMode) {
        OpenProgram(*page, slot, true);
        return;
    }
    if (m_editMode) {
        OpenProgram(*page, slot, false);
        return;
    }
    if (m_clearMode) {
        page->ClearSlot(slot);
        SetInstruction(kStartFile);
        m_clearMode = false;
        CheckDlgButton(kClearEntry, BST_UNCHECKED);
        return;
    }
    RunProgram(*page, slot);
}

// Shared by the statistics and edit modes, which differ in their flag, their check box and the
// host call after the load. No serial number is asked here, even for a slot that wants one.
void CFastStart::OpenProgram(Page1Dlg& page, int slot, bool statistics)
{
    const std::string file = page.GetSlotFile(slot);
    // An empty slot has nothing to open, so the press ends the mode and the launcher stays up.
    if (file.empty()) {
        (statistics ? m_statisticsMode : m_editMode) = false;
        CheckDlgButton(statistics ? kStatistics : kEditFile, BST_UNCHECKED);
        SetInstruction(kStartFile);
        return;
    }
    // After a failed load the mode stays on, so the operator can press another button straight
    // away.
    if (m_host.LoadProgram(file, true, 0) != IFastStartHost::Load::kLoaded)
        return;
    if (statistics)
        m_host.ShowStatistics(file);
    else
        m_host.ShowLoadedProgram(file);
    EndDialog(IDOK);
}

// Every reason to stop is checked before the run's texts are touched. A cancelled prompt or a bad
// file therefore leaves the earlier serial number and run name as they were.
void CFastStart::RunProgram(Page1Dlg& page, int slot)
{
    if (m_host.IsRunningDcc()) {
        AfxMessageBox(kStillInDcc, MB_OK);
        return;
    }
    const std::string file = page.GetSlotFile(slot);
    const bool wantsSerial = page.GetSlotSerialFlag(slot) != 0;
    m_host.ShowMainWindow();
    if (file.empty())
        return;
    std::string runFileName = FileTitleOf(file);
    std::string serial;
    if (wantsSerial) {
        CSerialNumberDlg prompt(this);
        if (prompt.DoModal() != IDOK)
            return;
        serial = prompt.GetSerialNumber();
        // The serial number goes between title and extension: "Bracket" with "A12345678" gives
        // "Bracket A12345678.PDX". Without a serial number the name stays "Bracket", with no
        // extension.
        runFileName += " " + serial + LoadString(kPdxExtension);
    }
    // Read into a program of its own first: the open program stays when the file is
    // unreadable or holds nothing to run.
    switch (m_host.LoadProgram(file, false, 2)) {
    // The load reports an unreadable file itself, so a message here would be a second one.
    case IFastStartHost::Load::kUnreadable:
        return;
    case IFastStartHost::Load::kNoFeatures:
        AfxMessageBox(kNoFeatures, MB_OK | MB_ICONEXCLAMATION);
        return;
    case IFastStartHost::Load::kLoaded:
        break;
    }
    // The run's header prompt keeps a serial number given here and asks for one otherwise.
    m_run.NameNextRun(runFileName, wantsSerial);
    // Also set when the slot wants no number: the empty text replaces the one left from an earlier
    // part. It must come before StartRun, which keeps the header's serial number.
    m_document.SetSerialNumber(serial);
    EndDialog(IDOK);
    m_host.StartRun(file);
}

// Enter has two uses. With the label edit visible it stores the text and closes the edit;
// otherwise it opens the edit, provided the tools are unlocked. It never closes the launcher.
void CFastStart::OnOK()
{
    CWnd* edit = GetDlgItem(kTabLabelEdit);
    // The title is read back from the page for the tab, so the tab shows what the page made of the
    // typed text.
    if (edit->IsWindowVisible()) {
        const int n = CurrentPage();
        Page1Dlg* page = Page(n);
        page->SetTitle(GetDlgItemText(kTabLabelEdit));
        m_sheet->SetTabText(n, page->GetTitle());
        ShowTabLabelEdit(false);
    }
    // With the tools unlocked and no label being typed, Enter opens the label edit.
    m_tabLabelMode = !m_tabLabelMode;
    if (m_tabLabelMode && m_toolsUnlocked && !edit->IsWindowVisible()) {
        ShowTabLabelEdit(true);
        SetDlgItemText(kTabLabelEdit, Page(CurrentPage())->GetTitle());
        edit->SetFocus();
        SetInstruction(kTabLabelText);
    } else {
        // The toggle above may have switched the mode on although the tools are locked, so it is
        // taken back here.
        m_tabLabelMode = false;
        SetInstruction(kStartFile);
    }
    CheckDlgButton(kTabLabels, BST_UNCHECKED);
    Invalidate();
}

// Ends the four modes that change a button press. The tab label mode is not among them; OnCancel
// ends that itself.
void CFastStart::EndModes()
{
    m_assignMode = m_clearMode = m_editMode = m_statisticsMode = false;
    for (auto& p : m_pages)
        p->EnableAllSlots(false);
    CheckDlgButton(kClearEntry, BST_UNCHECKED);
    CheckDlgButton(kEditFile, BST_UNCHECKED);
    CheckDlgButton(kStatistics, BST_UNCHECKED);
}

// One press takes one step back. Modes and label editing end together in the first step, the tools
// lock in the next, and only a press with neither active tries to close.
void CFastStart::OnCancel()
{
    SaveDefaultPage();
    bool stepped = false;
    if (m_assignMode || m_clearMode || m_editMode || m_statisticsMode) {
        EndModes();
        stepped = true;
    }
    if (m_tabLabelMode || GetDlgItem(kTabLabelEdit)->IsWindowVisible()) {
        m_tabLabelMode = false;
        ShowTabLabelEdit(false);
        CheckDlgButton(kTabLabels, BST_UNCHECKED);
        stepped = true;
    }
    if (stepped) {
        SetInstruction(kStartFile);
        GetDlgItem(kFirstFileButton)->SetFocus();
        return;
    }
    if (m_toolsUnlocked) {
        m_toolsUnlocked = false;
        ShowTools(false);
        return;
    }
    // The password is asked without storing, so text typed at this point cannot become the first
    // lock.
    if (m_host.AreEditToolsLocked() && !m_host.CheckToolsPassword(false))
        return;
    EndDialog(IDCANCEL);
}

void CFastStart::OnNextTab()
{
    m_sheet->SetActivePage((CurrentPage() + 1) % kPages);
}

void CFastStart::OnPreviousTab()
{
    // Adding kPages - 1 instead of subtracting 1 keeps the remainder from going negative: from tab
    // 0 it is 9 % 10 = 9.
    m_sheet->SetActivePage((CurrentPage() + kPages - 1) % kPages);
}

void CFastStart::OnNextPage()
{
    Page1Dlg* page = Page(CurrentPage());
    // The offset moves by five and stops at the last full window: with 20 slots, 10 goes to 15,
    // and 15 stays at 15 instead of reaching 20.
    page->ShowSlots(std::min(page->GetWindowOffset() + Page1Dlg::kShown, Page1Dlg::kSlots - Page1Dlg::kShown));
    GetDlgItem(kFirstFileButton)->SetFocus();
}

void CFastStart::OnPreviousPage()
{
    Page1Dlg* page = Page(CurrentPage());
    page->ShowSlots(std::max(page->GetWindowOffset() - Page1Dlg::kShown, 0));
    GetDlgItem(kFirstFileButton)->SetFocus();
}

void CFastStart::OnDetails()
{
    m_showingFiles = !m_showingFiles;
    // All pages switch, not just the visible one, so the view stays the same when the operator
    // changes tabs.
    for (auto& p : m_pages)
        m_showingFiles ? p->ShowFileNames() : p->ShowDescriptions();
    SetDlgItemText(kDetails, LoadString(m_showingFiles ? kShowDescriptions : kShowFiles));
}

// Works as a toggle on the visible state of the tools. Hiding needs no password; showing does, and
// a first password typed here is stored as the lock.
void CFastStart::OnTools()
{
    if (GetDlgItem(kAssign)->IsWindowVisible()) {
        m_toolsUnlocked = false;
        ShowTools(false);
        return;
    }
    if (!m_host.CheckToolsPassword(true))
        return;
    m_toolsUnlocked = true;
    ShowTools(true);
}

// Gathers the file and its description first and leaves the slot to the next button press, which
// RunSlot handles. The pending values change only after both dialogs were accepted.
void CFastStart::OnAssign()
{
    if (!m_toolsUnlocked)
        return;
    std::string path;
    if (!m_host.PromptProgramFile(path) || path.empty())
        return;
    CFileDescriptionDlg describe(path, this);
    if (describe.DoModal() != IDOK)
        return;
    m_pendingFile = path;
    m_pendingDescription = describe.m_description;
    m_pendingSerial = describe.m_serialNumber ? 1 : 0;
    m_assignMode = true;
    SetInstruction(kAssignFile);
    // An empty slot's label is normally disabled, so all pages are enabled for the operator to
    // assign to a free one on whichever tab.
    for (auto& p : m_pages)
        p->EnableAllSlots(true);
}

void CFastStart::OnClearEntry()
{
    // A refused click writes the box back from the flag, so the box and the mode agree. While an
    // assignment waits for its button the other modes cannot be changed.
    if (!m_toolsUnlocked || m_assignMode) {
        CheckDlgButton(kClearEntry, m_clearMode ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    m_clearMode = !m_clearMode;
    CheckDlgButton(kClearEntry, m_clearMode ? BST_CHECKED : BST_UNCHECKED);
    SetInstruction(m_clearMode ? kClearFile : kStartFile);
}

void CFastStart::OnEditFile()
{
    if (!m_toolsUnlocked || m_assignMode) {
        CheckDlgButton(kEditFile, m_editMode ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    m_editMode = !m_editMode;
    // Edit and statistics exclude each other, because a press can open the program in one way
    // only; OnStatistics does the same in reverse.
    m_statisticsMode = false;
    CheckDlgButton(kStatistics, BST_UNCHECKED);
    CheckDlgButton(kEditFile, m_editMode ? BST_CHECKED : BST_UNCHECKED);
    SetInstruction(m_editMode ? kEditFileText : kStartFile);
}

void CFastStart::OnTabLabels()
{
    if (!m_toolsUnlocked) {
        CheckDlgButton(kTabLabels, BST_UNCHECKED);
        return;
    }
    // The flag and the edit's visibility change together. Switching off here hides the edit
    // without storing the text; only Enter stores it.
    m_tabLabelMode = !m_tabLabelMode;
    CheckDlgButton(kTabLabels, m_tabLabelMode ? BST_CHECKED : BST_UNCHECKED);
    ShowTabLabelEdit(m_tabLabelMode);
    if (m_tabLabelMode) {
        SetDlgItemText(kTabLabelEdit, Page(CurrentPage())->GetTitle());
        GetDlgItem(kTabLabelEdit)->SetFocus();
    }
    SetInstruction(m_tabLabelMode ? kTabLabelText : kStartFile);
}

void CFastStart::OnManagePrefixes()
{
    if (!m_toolsUnlocked)
        return;
    CFilePrefix builder(this);
    builder.DoModal();
}

// Unlike the tools, this needs no unlocking: any operator can open statistics, except while an
// assignment is waiting.
void CFastStart::OnStatistics()
{
    if (m_assignMode) {
        CheckDlgButton(kStatistics, m_statisticsMode ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    m_editMode = false;
    CheckDlgButton(kEditFile, BST_UNCHECKED);
    m_statisticsMode = !m_statisticsMode;
    CheckDlgButton(kStatistics, m_statisticsMode ? BST_CHECKED : BST_UNCHECKED);
    SetInstruction(m_statisticsMode ? kStatisticsText : kStartFile);
}

void CFastStart::OnShutDown()
{
    // IDOK alone looks like a started program to the caller, so the flag carries the difference.
    m_shutDown = true;
    EndDialog(IDOK);
}

void CFastStart::OnSuppress()
{
    const bool suppressed = IsDlgButtonChecked(kSuppress) == BST_CHECKED;
    // The option is changed before the word is read for the profile; the other way round the old
    // setting would be stored.
    g_globalData.Options().SetFastAccessMenus(!suppressed);
    (void)WriteProfileDouble("SYSTEM SETTINGS", "cflags", static_cast<double>(g_optionFlags.GetWord()), 1);
}
