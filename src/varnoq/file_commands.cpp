/*
 * Carries out the database commands on the document's open database and tells the host to redraw
 * views and title. Commands that would drop the open data pass through SaveChangesFirst, which may
 * lead into OnFileSave and from there into OnFileSaveAs when there is no path yet. Loads run
 * through LoadHolder and end in AfterLoad, while saves run through SaveHolder, and the modified
 * flag is cleared only after that succeeded. OnAppend reuses OpenDatabase and then puts back the
 * path, unlock state and modified flag of the database it extended.
 */
#include "varnoq/file_commands.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/append_options_dlg.h"
#include "varnoq/edit_lock.h"
#include "varnoq/measurement_list.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_host.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr char kFilter[] = "Varnoq Db (*.VNQ)|*.VNQ|";
constexpr unsigned kAskSaveOpened = 182;
constexpr unsigned kAskSaveBeforeLeaving = 183;

bool FileExists(const std::string& path)
{
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreachable path counts as not existing.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

} // namespace

FileCommands::FileCommands(VarnoqDocument& document, IVarnoqHost& host)
    : m_document(document), m_host(host), m_lockWait(BoundedFolderLockWait(kFolderLockWaitLimit))
{
}

namespace {
// The operator's choice when another program keeps the database's folder locked: the
// window waits only a bounded time, then says who holds it.
bool RetryHeld(const VarnoqResult& result, const std::string& prefix, const char* cancelled)
{
    // The caller's text completes the sentence after "Cancel", so it has to start with a verb and
    // end with a full stop.
    const std::string text = prefix + result.error + "\n\nRetry waits for it again; Cancel " + cancelled;
    return AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY;
}
} // namespace

std::unique_ptr<CVarnoqDb> FileCommands::LoadHolder(const std::string& path)
{
    for (;;) {
        // Every try gets a new holder, so nothing read by an earlier attempt is carried into the
        // next one.
        auto loaded = std::make_unique<CVarnoqDb>();
        loaded->SetLockWait(m_lockWait, PastLockWait::kRefuse);
        const VarnoqResult result = loaded->Load(path);
        // Tested before ok(), because only a held folder is worth another try; other failures show
        // their message and end the load.
        if (result.held) {
            if (RetryHeld(result, {}, "leaves the open database as it is."))
                continue;
            return nullptr;
        }
        if (!result.ok()) {
            AfxMessageBox(result.error, MB_ICONEXCLAMATION);
            return nullptr;
        }
        // Notes do not make the load fail: they are shown and the holder is still returned.
        if (!result.notes.empty())
            AfxMessageBox(VarnoqNotesMessage(path, result.notes), MB_ICONEXCLAMATION);
        return loaded;
    }
}

bool FileCommands::SaveHolder(CVarnoqDb& db, const std::string& path, const std::string& prefix)
{
    for (;;) {
        db.SetLockWait(m_lockWait);
        const VarnoqResult result = db.Save(path);
        if (result.ok())
            return true;
        if (result.held) {
            // Retry saves the same holder again, with whatever it holds in memory; Cancel returns
            // false without clearing the modified flag.
            if (RetryHeld(result, prefix, "keeps your changes here, unsaved."))
                continue;
            return false;
        }
        AfxMessageBox(prefix + result.error, MB_ICONEXCLAMATION);
        return false;
    }
}

bool FileCommands::SaveChangesFirst(unsigned question)
{
    if (!m_document.IsModified())
        return true;
    const int answer = AfxMessageBox(VarnoqString(question), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return false;
    // No lets the caller go on and drop the changes; Yes depends on the save, so a cancelled Save
    // As also stops the caller.
    if (answer == IDNO)
        return true;
    return OnFileSave(); // goes on only when the data is safe on disk
}

void FileCommands::OnFileNew()
{
    if (!SaveChangesFirst(kAskSaveOpened))
        return;
    // Freed before the refresh, so that views and title are drawn from the emptied document.
    m_document.Free();
    m_host.RefreshViews();
    m_host.UpdateTitle();
}

bool FileCommands::OpenDatabase(unsigned id)
{
    // An append adds to the open database instead of replacing it, so there is nothing to save
    // first.
    const bool appending = id == kAppend;
    if (!appending && !SaveChangesFirst(kAskSaveOpened))
        return false;
    m_recent.Read();
    std::string path;
    if (id >= kRecentFirst && id <= kRecentLast) {
        // The menu id gives the list position: 57616 is entry 0 and 57619 is entry 3. An empty
        // entry opens nothing.
        path = m_recent.GetAt(static_cast<int>(id - kRecentFirst));
        if (path.empty())
            return false;
    } else {
        // Open starts from the file used last; an append has no preset and starts in the database
        // folder.
        const std::string preset = appending ? std::string() : GetProfileString("Varnoq", "Last Opened File");
        CFileDialog dialog(TRUE, "VNQ", preset.empty() ? nullptr : preset.c_str(),
                           OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, m_host.HostWindow());
        if (preset.empty())
            dialog.m_ofn.lpstrInitialDir = DatabaseFolder();
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
    }

    std::unique_ptr<CVarnoqDb> loaded = LoadHolder(path);
    if (!loaded)
        return false; // the open database stays as it was
    if (appending) {
        CVarnoqDb& open = m_document.EnsureOpen();
        CObList& headers = loaded->Headers();
        // A header is taken off the loaded list before the open database gets it, so no header is
        // in both lists when the loaded holder is destroyed on return.
        while (!headers.IsEmpty())
            open.AddHeader(static_cast<CVarnoqObject*>(headers.RemoveHead()));
    } else {
        loaded->SetPath(path);
        // An unlock does not carry over to another database; the first overwrite has to ask again.
        loaded->m_editUnlocked = false;
        m_document.ReplaceOpen(std::move(loaded));
    }
    // This also clears the flag after an append, so OnAppend has to set it again once the headers
    // are in.
    m_document.Open()->m_modified = false;
    AfterLoad(path);
    return true;
}

void FileCommands::AfterLoad(const std::string& path)
{
    // Rebuilt before the refresh, so the views show the new working data. After an append the path
    // here is that of the added file, which therefore becomes the last opened and a recent one.
    m_document.RebuildWorking();
    m_host.RefreshViews();
    (void)WriteProfileString("Varnoq", "Last Opened File", path);
    m_host.UpdateTitle();
    if (!path.empty()) {
        // Read again right before the change, so the new entry is added to the stored list and not
        // to an older copy in memory.
        m_recent.Read();
        m_recent.Add(path);
        (void)m_recent.Write();
    }
}

namespace {
// Adds up the measurement counts of the headers; a database without a header list counts as 0.
std::size_t MeasurementTotal(const CVarnoqDb& db)
{
    std::size_t total = 0;
    if (const CObList* list = db.GetHeaders())
        for (POSITION pos = list->GetHeadPosition(); pos;)
            total += static_cast<std::size_t>(static_cast<const CVarnoqObject*>(list->GetNext(pos))->GetCount());
    return total;
}
} // namespace

bool FileCommands::StoreAs(CVarnoqDb& db, const std::string& path)
{
    // Taken before the save, because saving can change db itself. With 2 headers and 5
    // measurements before and 2 and 6 after, the views are rebuilt; equal counts leave them alone.
    const int headersBefore = db.GetHeaderCount();
    const std::size_t measurementsBefore = MeasurementTotal(db);
    if (!SaveHolder(db, path, {}))
        return false;
    // What another program added to the file meanwhile was merged in: show it.
    if (&db == m_document.Open() &&
        (db.GetHeaderCount() != headersBefore || MeasurementTotal(db) != measurementsBefore)) {
        m_document.RebuildWorking();
        m_host.RefreshViews();
    }
    return true;
}

bool FileCommands::OnFileSave()
{
    CVarnoqDb* db = m_document.Open();
    if (!db)
        return false;
    // A database that was never stored has no path, so the Save As result becomes the result of
    // the save.
    if (db->GetPath().empty())
        return OnFileSaveAs();
    // The lock guards existing data, so a path whose file is gone is written without asking.
    if (FileExists(db->GetPath()) && !RequestEditUnlock(*db, m_host.HostWindow()))
        return false;
    if (!StoreAs(*db, db->GetPath()))
        return false; // modified flag and data stay; the window stays open
    db->m_modified = false;
    m_host.UpdateTitle();
    return true;
}

bool FileCommands::OnFileSaveAs()
{
    CVarnoqDb* db = m_document.Open();
    if (!db)
        return false;
    m_recent.Read();
    CFileDialog dialog(FALSE, "VNQ", db->GetPath().empty() ? nullptr : db->GetPath().c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, m_host.HostWindow());
    if (db->GetPath().empty())
        dialog.m_ofn.lpstrInitialDir = DatabaseFolder();
    if (dialog.DoModal() != IDOK)
        return false;
    const std::string path = dialog.GetPathName();
    // Replacing a stored database overwrites measurements: the edit lock guards it.
    if (FileExists(path) && !RequestEditUnlock(*db, m_host.HostWindow()))
        return false;
    // The new path is adopted only after this succeeded, so a failure leaves the database tied to
    // its old file.
    if (!SaveHolder(*db, path, VarnoqString(187) + "\n"))
        return false;
    // Has to be compared before SetPath, which would make both paths equal. Saving under another
    // name ends the unlock, saving under the same name keeps it.
    const bool samePath = path == db->GetPath();
    db->SetPath(path);
    if (!samePath)
        db->m_editUnlocked = false;
    m_recent.Add(path);
    (void)m_recent.Write();
    db->m_modified = false;
    m_host.UpdateTitle();
    return true;
}

void FileCommands::OnAppend()
{
    CVarnoqDb* open = m_document.Open();
    if (!open || !RequestEditUnlock(*open, m_host.HostWindow()))
        return;
    int headerControl = 0;
    int dateControl = 0;
    {
        CAppendOptionsDlg options(m_host.HostWindow());
        if (options.DoModal() != IDOK)
            return;
        headerControl = options.m_headerControl;
        dateControl = options.m_dateControl;
    }
    // Noted before the load, so they can be put back on the extended database afterwards.
    const std::string path = open->GetPath();
    const bool wasUnlocked = open->m_editUnlocked;
    if (!OpenDatabase(kAppend))
        return;
    // Only 0 combines equal names; any other choice leaves the added headers behind the open ones.
    // The working data is rebuilt again because combining may replace the headers AfterLoad just
    // used.
    if (headerControl == 0) {
        CombineHeaders(dateControl);
        m_document.RebuildWorking();
        m_host.RefreshViews();
    }
    CVarnoqDb* db = m_document.Open();
    db->SetPath(path);
    db->m_editUnlocked = wasUnlocked;
    // The added headers exist only in memory so far, and OpenDatabase has just cleared the flag.
    db->m_modified = true;
    m_host.UpdateTitle();
}

void FileCommands::CombineHeaders(int dateControl)
{
    CVarnoqDb* open = m_document.Open();
    if (!open || !open->GetHeaders())
        return;
    // The result is built from copies in a separate holder, so the open database stays untouched
    // until it is known that a name occurs twice.
    CVarnoqDb combined;
    bool duplicate = false;
    const CObList& headers = *open->GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos;) {
        const auto* header = static_cast<const CVarnoqObject*>(headers.GetNext(pos));
        CVarnoqObject* found = combined.FindHeader(header->GetName());
        // The first header of a name sets the position and the stored fields of the result; later
        // ones add only measurements and links.
        if (!found) {
            auto* copy = new CVarnoqObject;
            copy->CopyAll(*header); // every stored field: links, creation stamp, not-captured mark
            combined.AddHeader(copy);
            continue;
        }
        duplicate = true;
        // A header with no measurements yet takes all of them.
        const COleDateTime newest = found->GetCount() ? found->GetLastDate() : COleDateTime();
        // The newest date was taken before this loop, so measurements added here do not raise the
        // limit. With 10, 20, 30 present and 15, 25, 35 coming in, dateControl 0 adds just 35 and
        // gives 4, while 1 adds all three and gives 6.
        for (const CVarnoqData* data : MeasurementsOf(*header)) {
            if (dateControl == 1 || data->m_timeStamp.m_dt > newest.m_dt)
                found->AddCopy(*data);
        }
        // Links count from 1. A path that is already known keeps the link it has, including its
        // last-taken date; a new one brings its own.
        for (int n = 1; n <= header->GetPathCount(); ++n) {
            const CVarnoqPaths* link = header->GetPathLink(n);
            bool known = false;
            for (int k = 1; k <= found->GetPathCount() && !known; ++k)
                known = found->GetPathLink(k)->m_path == link->m_path;
            if (!known)
                found->AddPathLink(link->m_path, link->m_newestOnly)->m_lastTaken = link->m_lastTaken;
        }
    }
    if (!duplicate)
        return;
    // From here on the earlier header pointers of the open database must not be used; the combined
    // headers take their place in the order of first appearance.
    open->RemoveAllHeaders();
    CObList& merged = combined.Headers();
    while (!merged.IsEmpty())
        open->AddHeader(static_cast<CVarnoqObject*>(merged.RemoveHead()));
}

bool FileCommands::OpenCommandLineDatabase(const std::string& path)
{
    if (path.empty())
        return false;
    // No save question is asked here, so the caller must not have unsaved changes open.
    std::unique_ptr<CVarnoqDb> loaded = LoadHolder(path);
    if (!loaded)
        return false;
    loaded->SetPath(path);
    m_document.ReplaceOpen(std::move(loaded));
    AfterLoad(path);
    return true;
}

bool FileCommands::QueryClose()
{
    return SaveChangesFirst(kAskSaveBeforeLeaving);
}

std::string FileCommands::RecentMenuText(int index)
{
    // Read for every text, so the menu follows the stored list.
    m_recent.Read();
    return m_recent.GetMenuText(index);
}
