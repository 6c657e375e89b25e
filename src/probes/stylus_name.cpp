/*
 * Runs the dialog in which the operator adds, selects and removes named stylus databases. The
 * names live in the profile section "Stylus Db" under the keys "1", "2" and so on, and "current"
 * names the one in use. Readers of the list stop at the first key without a value, so a removed
 * name is overwritten with "< Empty >" to keep the later ones reachable. Loading and saving follow
 * "current", which makes the order of saving, changing that entry and loading matter in each
 * handler.
 */
#include "probes/stylus_name.h"

#include "model/stylus_db.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "probes/probes_host.h"
#include "probes/stylus_db_store.h"

namespace {

// Registered when the program starts, before the dialog is first opened. Update and Delete begin
// hidden; ShowButtons swaps them with Append.
const CDialogTemplateRegistration kStylusNameTemplate(CStylusName::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        CStylusName::IDD, "Stylus DataBase",
        Column{Static(CStylusName::kPrompt).Center().Size(420, 60),
               Grid(2, {Label("Enter Name ->"), Edit(CStylusName::kNewName).Width(240), Label("Existing Databases ->"),
                        Combo(CStylusName::kNames).Width(240), Label("Current Database ->"),
                        Static(CStylusName::kCurrent).Width(240)}),
               Row{Push(CStylusName::kAppend, "Append"), Push(CStylusName::kUpdate, "Update").Hidden(),
                   Push(CStylusName::kDelete, "Delete").Hidden(), Stretch(), DefPush(IDOK, "OK"),
                   Push(IDCANCEL, "Cancel")}},
        CDialogTemplate::kDialogStyle | DS_CENTER);
});

constexpr char kSection[] = "Stylus Db";
constexpr char kMainName[] = "Stylus.db";
constexpr char kEmptyName[] = "< Empty >";

std::string Key(int i)
{
    return std::to_string(i);
}

} // namespace

BEGIN_MESSAGE_MAP(CStylusName, CDialog)
    ON_EN_SETFOCUS(CStylusName::kNewName, OnNameFocus)
    ON_CONTROL(CBN_SETFOCUS, CStylusName::kNames, OnListFocus)
    ON_BN_CLICKED(CStylusName::kAppend, OnAppend)
    ON_BN_CLICKED(CStylusName::kUpdate, OnUpdate)
    ON_BN_CLICKED(CStylusName::kDelete, OnDelete)
END_MESSAGE_MAP()

CStylusName::CStylusName(ProbesContext& context, CWnd* parent) : CDialog(IDD, parent), m_ctx(context)
{
    // Shows the file name really used, which differs from the profile entry when that is not a
    // bare file name.
    m_currentName = StylusDbFileName();
}

BOOL CStylusName::OnInitDialog()
{
    // The base class fills the controls from the members first; the list is no part of that
    // exchange and is filled afterwards.
    CDialog::OnInitDialog();
    FillNames();
    return TRUE;
}

void CStylusName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_promptText);
    DDX_Text(pDX, static_cast<int>(kNewName), m_newName);
    DDX_Text(pDX, static_cast<int>(kCurrent), m_currentName);
}

void CStylusName::FillNames()
{
    auto* names = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kNames)));
    if (!names)
        return;
    names->ResetContent();
    for (int i = 1;; ++i) {
        const std::string value = GetProfileString(kSection, Key(i), "");
        if (value.empty())
            break;
        if (value == kEmptyName)
            continue;
        const int index = names->AddString(value);
        // Keeps the profile key with the entry, because positions differ once names were removed.
        // With 1 = "Stylus.db", 2 = "< Empty >" and 3 = "Shop.db", the list has two entries and
        // "Shop.db" carries 3.
        names->SetItemData(index, static_cast<DWORD_PTR>(i));
    }
    if (names->GetCount() == 0) {
        (void)WriteProfileString(kSection, "1", kMainName);
        (void)WriteProfileString(kSection, "current", kMainName);
        m_currentName = StylusDbFileName();
        // This entry gets no key of its own, which is why OnUpdate and OnDelete fall back on the
        // text in the list.
        names->AddString(m_currentName);
    }
    // The list can be used only while the feature counter is 0, so the database is not switched
    // under a program with features.
    names->EnableWindow(m_ctx.host.GetFeatureCounter() == 0);
}

void CStylusName::ShowButtons(bool appending)
{
    for (auto [id, shown] : {std::pair{kAppend, appending}, {kUpdate, !appending}, {kDelete, !appending}})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CStylusName::OnNameFocus()
{
    m_promptText = LoadString(306);
    // Sets this one text directly; UpdateData would also write the old name over what is being
    // typed. The member is kept in step for later exchanges.
    SetDlgItemText(static_cast<int>(kPrompt), m_promptText);
    ShowButtons(true);
}

void CStylusName::OnListFocus()
{
    m_promptText = LoadString(307);
    SetDlgItemText(static_cast<int>(kPrompt), m_promptText);
    ShowButtons(false);
}

void CStylusName::OnAppend()
{
    UpdateData(TRUE);
    if (m_newName.empty())
        return;
    // Shows the reason as the prompt and selects the typed name, so that the next key replaces it.
    auto refuse = [this](const std::string& text) {
        m_promptText = text;
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(kNewName))))
            edit->SetSel(0, -1);
        UpdateData(FALSE);
    };
    // The name becomes a file of the configuration folder: a bare file name only.
    if (!IsBareFileName(m_newName)) {
        refuse("A database name is a file name without folders: no \"/\", \"\\\", \":\" or \"..\".");
        return;
    }
    // Walks the whole list before a place is chosen, since the search for a place stops at the
    // first free key and would miss the same name further on.
    for (int i = 1;; ++i) {
        const std::string value = GetProfileString(kSection, Key(i), "");
        if (value.empty())
            break;
        if (value == m_newName) {
            refuse(LoadString(498));
            return;
        }
    }
    // Takes the first removed name's key, or the one after the last. With "< Empty >" under 2 and
    // a name under 3, the new name goes to 2.
    int key = 1;
    for (;; ++key) {
        const std::string value = GetProfileString(kSection, Key(key), "");
        if (value.empty() || value == kEmptyName)
            break;
    }
    (void)WriteProfileString(kSection, Key(key), m_newName);
    (void)WriteProfileString(kSection, "current", m_newName);
    // "current" already names the new file, so the save that follows writes the tips in memory
    // there: the new database starts as a copy of the present one.
    m_currentName = StylusDbFileName();
    (void)SaveStylusDb(m_ctx.db);
    FillNames();
    UpdateData(FALSE);
}

// The order matters: the tips are saved while "current" still names their file, then the entry
// changes, then the new file is read. If that file is missing or damaged, the tips in memory stay.
void CStylusName::SwitchTo(const std::string& name)
{
    (void)SaveStylusDb(m_ctx.db);
    (void)WriteProfileString(kSection, "current", name);
    (void)LoadStylusDb(m_ctx.db);
    m_currentName = StylusDbFileName();
}

void CStylusName::OnUpdate()
{
    UpdateData(TRUE);
    auto* names = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kNames)));
    const int index = names ? names->GetCurSel() : -1;
    if (index < 0)
        return;
    // The profile text comes first; an entry without a stored key finds nothing under "0" and uses
    // the list's text.
    m_newName = GetProfileString(kSection, Key(static_cast<int>(names->GetItemData(index))), "");
    if (m_newName.empty())
        m_newName = names->GetLBText(index);
    SwitchTo(m_newName);
    UpdateData(FALSE);
}

// Removes a name from the profile only; the database file stays on disk.
void CStylusName::OnDelete()
{
    UpdateData(TRUE);
    auto* names = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kNames)));
    const int index = names ? names->GetCurSel() : -1;
    if (index < 0)
        return;
    const int key = static_cast<int>(names->GetItemData(index));
    m_newName = names->GetLBText(index);
    if (key > 0)
        m_newName = GetProfileString(kSection, Key(key), m_newName);
    // The main database cannot be removed, because it is the one to fall back on when the current
    // one goes.
    if (m_newName == kMainName) {
        m_promptText = LoadString(496);
    } else {
        // Removing the current database returns to the main one. Unlike SwitchTo, this loads
        // without saving the tips in memory first.
        if (m_newName == GetProfileString(kSection, "current", kMainName)) {
            (void)WriteProfileString(kSection, "current", kMainName);
            m_currentName = kMainName;
            (void)LoadStylusDb(m_ctx.db);
        }
        // Marks the key as free instead of clearing it, as an empty value would end the list here
        // and hide the names after it.
        if (key > 0)
            (void)WriteProfileString(kSection, Key(key), kEmptyName);
    }
    FillNames();
    UpdateData(FALSE);
}
