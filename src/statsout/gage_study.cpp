/*
 * Runs the setup dialog for a gage study and steps through the study's runs. Everything about a
 * study (its size, operator names, position and owning program) lives in one profile section, so
 * the progress functions work from stored values and use no dialog members. OnOK writes a fresh
 * study with its counters at zero. After that, each GetNextRun call with store set moves it on by
 * one run, until IsStudyInProgress finds the completed count has reached operators times trials
 * times parts. The study's records sit in a separate SPC file per program, which must be empty,
 * absent or deleted before a study is started or ended here.
 */
#include "statsout/gage_study.h"

#include "platform/ole_date_time.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/spc_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kSection[] = "Gage RR";

// The doubled ampersand shows as a single one, because a static control takes a lone ampersand as
// a mnemonic prefix.
constexpr char kOperatorsHelp[] = "Enter the Number of Operators for this gage R&&R Study.";
constexpr char kTrialsHelp[] = "Select the Number of Trials to be used in this study.";
constexpr char kPartsHelp[] = "Select the Number of Parts used in this study. NOTE: The number of parts is validated as "
                              "the number of operators multiplied by the number of parts is >= 15 !";
constexpr char kNameHelp[] = "Enter the name of the operator.";
constexpr char kInvalidHelp[] = "With only 2 operators selected, you can only choose 8-10 for the number of parts! "
                                "Please select a new value!";

// Registered during static initialisation under the dialog's IDD. The grid has two columns, so
// labels and their controls must stay in alternating order.
const CDialogTemplateRegistration kGageStudyTemplate(CGageStudy::IDD, [] {
    using namespace dlg;
    using D = CGageStudy;
    return CDialogTemplate(D::IDD, "Gage R & R Setup", Column{
        Grid{2, {Label("Number of Operators:"), Combo(D::kOperators).Width(60),
                 Label("Number of Trials:"), Combo(D::kTrials).Width(60),
                 Label("Number of Parts:"), Combo(D::kParts).Width(60),
                 Label("Operator 1:"), Edit(D::kOperatorName[0]).Width(180),
                 Label("Operator 2:"), Edit(D::kOperatorName[1]).Width(180),
                 Label("Operator 3:"), Edit(D::kOperatorName[2]).Width(180),
                 Label("Total Runs:"), Static(D::kTotalRuns).Width(60)}},
        Group(D::kCurrentLabels[3], "Current R && R Study",
              Grid{2, {Static(D::kCurrentLabels[0], "Operator:"), Static(D::kCurrentOperator).Width(160),
                       Static(D::kCurrentLabels[1], "Completed Part Number:"), Static(D::kCompletedRuns).Width(60),
                       Static(D::kCurrentLabels[2], "Trial:"), Static(D::kCurrentTrial).Width(60)}}),
        Static(D::kHelpText).Width(360).Height(48),
        Row{Push(D::kViewReport, "&View Report"), Push(D::kStartOver, "Start &Over"), Stretch(),
            DefPush(IDOK, "&Save"), Push(IDCANCEL, "Cancel")},
    });
});

// Strips the directory and the last extension: "C:\parts\A12.prg" gives "A12" and "a.b.c" gives
// "a.b". Without a separator, find_last_of returns npos, and adding 1 wraps to 0, so the whole
// name is kept.
std::string ProgramTitle(const std::string& fileName)
{
    std::string title = fileName.substr(fileName.find_last_of("/\\") + 1);
    if (const std::size_t dot = title.rfind('.'); dot != std::string::npos)
        title.resize(dot);
    return title;
}

} // namespace

IMPLEMENT_DYNAMIC(CGageStudy, CDialog)

BEGIN_MESSAGE_MAP(CGageStudy, CDialog)
    ON_BN_CLICKED(CGageStudy::kStartOver, OnStartOver)
    ON_CBN_SELCHANGE(CGageStudy::kOperators, OnOperatorsChanged)
    ON_CBN_SELCHANGE(CGageStudy::kTrials, OnTrialsChanged)
    ON_CBN_SELCHANGE(CGageStudy::kParts, OnPartsChanged)
    ON_CONTROL(CBN_SETFOCUS, CGageStudy::kOperators, OnOperatorsFocus)
    ON_CONTROL(CBN_SETFOCUS, CGageStudy::kTrials, OnTrialsFocus)
    ON_CONTROL(CBN_SETFOCUS, CGageStudy::kParts, OnPartsFocus)
    ON_EN_SETFOCUS(CGageStudy::kOperatorName[0], OnNameFocus)
    ON_EN_SETFOCUS(CGageStudy::kOperatorName[1], OnNameFocus)
    ON_EN_SETFOCUS(CGageStudy::kOperatorName[2], OnNameFocus)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGageStudy::CGageStudy(CWnd* parent) : CDialog(IDD, parent), m_background(GetSysColor(COLOR_BTNFACE)) {}

// Works out who measures what next; with store false it is a pure look-ahead. Trials change
// fastest, then operators, then parts. With 2 operators and 3 trials, run 5 is part 1 (4 / 6 + 1),
// operator 2 (4 % 6 / 3 + 1), trial 2; run 7 starts part 2 with operator 1 and trial 1.
bool CGageStudy::GetNextRun(std::string& op, int& trial, int& part, bool store)
{
    const int operators = GetProfileInt(kSection, "No Oper", 2);
    const int trials = GetTrials();
    const int currentTrial = GetProfileInt(kSection, "Current Trial", 0);
    // Wraps from the last trial back to 1; a stored 0 means no run has been handed out yet.
    trial = currentTrial == 0 || trials <= 0 ? 1 : currentTrial % trials + 1;
    // "Current Part" holds the running number of the last stored run, not a part number; the part
    // is derived from it below.
    const int run = GetProfileInt(kSection, "Current Part", 0) + 1;
    const int perPart = trials * operators;
    // The perPart and trials checks keep a stored zero from causing a division by zero; part and
    // operator then fall back to 1.
    part = run == 1 || perPart <= 0 ? 1 : (run - 1) / perPart + 1;
    const int operatorIndex = perPart <= 0 || trials <= 0 ? 1 : (run - 1) % perPart / trials + 1;
    op = GetProfileString(kSection, Format("Oper %d", operatorIndex), "");
    if (store) {
        WriteProfileString(kSection, "Current Oper", op);
        WriteProfileInt(kSection, "Current Trial", trial);
        WriteProfileInt(kSection, "Current Part", run);
        WriteProfileInt(kSection, "Completed Parts", GetCompletedRuns() + 1);
    }
    return true;
}

// A study runs only while its flag is set, it belongs to this program and runs remain. The
// finished output means the study is this program's but no longer running, which also holds after
// Start Over.
bool CGageStudy::IsStudyInProgress(const std::string& programFileName, bool& finished)
{
    const bool ours = !programFileName.empty() && GetProfileString(kSection, "Current File", "") == programFileName;
    const bool running = GetProfileInt(kSection, "In Progress", 0) >= 1 && ours && GetCompletedRuns() < GetTotalRuns();
    finished = ours && !running;
    // This query also writes: whenever the answer is false, the stored flag is cleared.
    if (!running)
        WriteProfileInt(kSection, "In Progress", 0);
    return running;
}

bool CGageStudy::IsStudyInProgress(const std::string& programFileName)
{
    bool finished = false;
    return IsStudyInProgress(programFileName, finished);
}

// Clears a note of the exact form "Trial 2 of Part 3", and the operator too if it matches one of
// the three stored names. Returns false with both texts untouched when the note has any other
// form.
bool CGageStudy::DropStudyTexts(std::string& op, std::string& note)
{
    int trial = 0;
    int part = 0;
    char tail = 0;
    // The extra %c catches trailing text, since sscanf then returns 3. Formatting the numbers
    // again rejects variants sscanf accepts, such as "Trial 02 of Part 3".
    if (std::sscanf(note.c_str(), "Trial %d of Part %d%c", &trial, &part, &tail) != 2 ||
        note != Format("Trial %d of Part %d", trial, part))
        return false;
    note.clear();
    for (int i = 1; i <= 3; ++i)
        if (!op.empty() && op == GetProfileString(kSection, Format("Oper %d", i), ""))
            op.clear();
    return true;
}

std::string CGageStudy::GetProgressText()
{
    return Format("%d of %d Completed", GetCompletedRuns(), GetTotalRuns());
}

// With the default values this is 2 * 2 * 10 = 40 runs.
int CGageStudy::GetTotalRuns()
{
    return GetProfileInt(kSection, "No Oper", 2) * GetTrials() * GetParts();
}

int CGageStudy::GetTrials()
{
    return GetProfileInt(kSection, "No Trials", 2);
}

int CGageStudy::GetParts()
{
    return GetProfileInt(kSection, "No Parts", 10);
}

// Counts runs, despite the key's name, so it is comparable with GetTotalRuns.
int CGageStudy::GetCompletedRuns()
{
    return GetProfileInt(kSection, "Completed Parts", 0);
}

// An empty result means the program name yields no title; ConfirmDeleteStudyFile then has nothing
// to delete.
std::string CGageStudy::StudyFilePath(const std::string& programFileName)
{
    const std::string title = ProgramTitle(programFileName);
    return title.empty() ? std::string() : SpcFilePath(title + "_GageRR.SPC");
}

int CGageStudy::AddComboItem(UINT id, const std::string& text, DWORD_PTR value)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (!combo)
        return -1;
    const int index = combo->AddString(text);
    // AddString returns a negative value on failure, so item data is attached only to an entry
    // that exists.
    if (index >= 0)
        combo->SetItemData(index, value);
    return index;
}

BOOL CGageStudy::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* n : {"2", "3"}) {
        AddComboItem(kOperators, n, 0);
        AddComboItem(kTrials, n, 0);
    }
    for (int n = 5; n <= 10; ++n)
        AddComboItem(kParts, Format("%d", n), static_cast<DWORD_PTR>(n));
    const struct { UINT id; const char* key; int fallback; } combos[] = {
        {kOperators, "No Oper", 2}, {kTrials, "No Trials", 2}, {kParts, "No Parts", 10}};
    // Selects by text, so list order does not matter. A stored value that is not in the list
    // leaves no selection, which ComboValue reads as 0 and Validate rejects.
    for (const auto& c : combos)
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(c.id)))
            combo->SetCurSel(combo->FindStringExact(-1, Format("%d", GetProfileInt(kSection, c.key, c.fallback))));
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(kOperatorName[i], GetProfileString(kSection, Format("Oper %d", i + 1), ""));
    if (CWnd* third = GetDlgItem(kOperatorName[2]))
        third->EnableWindow(ComboValue(kOperators) != 2);
    ShowTotal();
    const int trial = GetProfileInt(kSection, "Current Trial", 1);
    const int run = GetProfileInt(kSection, "Current Part", 1);
    SetDlgItemText(kCurrentTrial, Format("%d", trial));
    SetDlgItemText(kCompletedRuns, Format("%d", run));
    SetDlgItemText(kCurrentOperator, GetProfileString(kSection, "Current Oper", ""));
    const bool inProgress = GetProfileInt(kSection, "In Progress", 0) != 0;
    for (UINT id : {kCurrentOperator, kCompletedRuns, kCurrentTrial, kCurrentLabels[0], kCurrentLabels[1],
                    kCurrentLabels[2], kCurrentLabels[3]})
        if (CWnd* label = GetDlgItem(id))
            label->EnableWindow(inProgress);
    SetWindowText(Format("Gage R & R Setup - < %s >", m_programFileName.c_str()));
    if (CWnd* combo = GetDlgItem(kOperators))
        combo->SetFocus();
    // FALSE tells the dialog manager that focus has already been set; TRUE would move it to the
    // default control.
    return FALSE;
}

// Reads the number from the selected entry's text, not its item data; a missing control or no
// selection gives 0.
int CGageStudy::ComboValue(UINT id) const
{
    const auto* combo = static_cast<const CComboBox*>(const_cast<CGageStudy*>(this)->GetDlgItem(id));
    if (!combo || combo->GetCurSel() < 0)
        return 0;
    return std::atoi(combo->GetLBText(combo->GetCurSel()).c_str());
}

void CGageStudy::ShowTotal()
{
    SetDlgItemText(kTotalRuns, Format("%d", ComboValue(kOperators) * ComboValue(kTrials) * ComboValue(kParts)));
}

// Requires at least 15 operator-part combinations: 2 * 7 = 14 fails, 2 * 8 = 16 and 3 * 5 = 15
// pass. So with 3 operators every offered part count is accepted.
bool CGageStudy::Validate()
{
    // Must be set before the focus moves and the help text changes, because OnPartsFocus and
    // OnCtlColor both read it.
    m_invalid = ComboValue(kParts) * ComboValue(kOperators) <= 14;
    if (!m_invalid) {
        SetDlgItemText(kHelpText, kPartsHelp);
        ShowTotal();
        return true;
    }
    MessageBeep(MB_ICONHAND);
    if (CWnd* parts = GetDlgItem(kParts))
        parts->SetFocus();
    SetDlgItemText(kHelpText, kInvalidHelp);
    return false;
}

// Returns true when the caller may go on: there is no path, the file is empty or its size cannot
// be read, or the user agreed and the delete worked. A refusal or a failed delete returns false.
bool CGageStudy::ConfirmDeleteStudyFile(const char* why)
{
    const std::string path = StudyFilePath(m_programFileName);
    std::error_code error;
    // file_size must come first in this test, as it is what sets error; a missing file ends up
    // here through that error.
    if (path.empty() || std::filesystem::file_size(path, error) == 0 || error)
        return true;
    const std::string question = Format("%s\n\n%s holds the records of the earlier Gage R&R study. Delete them?\n"
                                        "The program's production SPC file is not touched.",
                                        why, path.c_str());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    std::filesystem::remove(path, error);
    if (error) {
        AfxMessageBox(Format("%s could not be deleted (%s).", path.c_str(), error.message().c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Both checks come before the first write, so a rejected setup or a refused delete leaves the
// stored study as it was.
void CGageStudy::OnOK()
{
    if (!Validate())
        return;
    if (!ConfirmDeleteStudyFile("Saving starts a new study."))
        return;
    WriteProfileInt(kSection, "No Oper", ComboValue(kOperators));
    WriteProfileInt(kSection, "No Trials", ComboValue(kTrials));
    WriteProfileInt(kSection, "No Parts", ComboValue(kParts));
    for (int i = 0; i < 3; ++i) {
        WriteProfileString(kSection, Format("Oper %d", i + 1), GetDlgItemText(static_cast<int>(kOperatorName[i])));
    }
    // The OLE date counts days, so six decimals resolve to about 0.09 seconds.
    WriteProfileString(kSection, "Study ID", Format("%.6lf", COleDateTime::GetCurrentTime().m_dt));
    // Zero for both counters makes the next GetNextRun return run 1: trial 1, part 1, operator 1.
    WriteProfileInt(kSection, "Current Trial", 0);
    WriteProfileInt(kSection, "Current Part", 0);
    WriteProfileString(kSection, "Current Oper", "");
    WriteProfileInt(kSection, "In Progress", 1);
    WriteProfileString(kSection, "Current File", m_programFileName);
    WriteProfileInt(kSection, "Completed Parts", 0);
    EndDialog(IDOK);
}

// Ends the study without saving the dialog's fields. Closing with IDCANCEL gives the caller the
// same result as Cancel.
void CGageStudy::OnStartOver()
{
    if (!ConfirmDeleteStudyFile("Start Over ends the study."))
        return;
    WriteProfileInt(kSection, "In Progress", 0);
    EndDialog(IDCANCEL);
}

// The part count is not checked again here; OnOK runs Validate before saving.
void CGageStudy::OnOperatorsChanged()
{
    if (CWnd* third = GetDlgItem(kOperatorName[2]))
        third->EnableWindow(ComboValue(kOperators) == 3);
    ShowTotal();
}

void CGageStudy::OnTrialsChanged()
{
    ShowTotal();
}

void CGageStudy::OnPartsChanged()
{
    Validate();
}

void CGageStudy::OnOperatorsFocus()
{
    SetDlgItemText(kHelpText, kOperatorsHelp);
}

void CGageStudy::OnTrialsFocus()
{
    SetDlgItemText(kHelpText, kTrialsHelp);
}

void CGageStudy::OnPartsFocus()
{
    // Keeps the error message visible when Validate moves the focus to this combo box.
    if (!m_invalid)
        SetDlgItemText(kHelpText, kPartsHelp);
}

void CGageStudy::OnNameFocus()
{
    SetDlgItemText(kHelpText, kNameHelp);
}

// Colours only the help text, red while the part count is rejected and black otherwise.
HBRUSH CGageStudy::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CWnd* help = GetDlgItem(kHelpText);
    // Compares window handles, so a different CWnd object for the same window still matches.
    if (nCtlColor != CTLCOLOR_STATIC || !pDC || !pWnd || !help || help->m_hWnd != pWnd->m_hWnd)
        return nullptr;
    pDC->SetTextColor(m_invalid ? RGB(255, 0, 0) : RGB(0, 0, 0));
    pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    // The brush is a member because it is still used for painting after this handler returns.
    return m_background;
}
