// The File menu's database commands: New, Open, the recent files, Save, Save As and
// Append with combining of equal headers. A load goes into a new holder and replaces
// the open database only when it succeeded; a save that fails keeps the data, the
// modified flag and the window.
#pragma once
#include "statsout/varnoq_db.h"
#include "varnoq/recent_files.h"

#include <memory>
#include <string>

class IVarnoqHost;
class VarnoqDocument;

class FileCommands {
public:
    static constexpr unsigned kNew = 57600;
    static constexpr unsigned kOpen = 57601;
    static constexpr unsigned kSave = 57603;
    static constexpr unsigned kSaveAs = 57604;
    static constexpr unsigned kRecentFirst = 57616;
    static constexpr unsigned kRecentLast = 57619;
    static constexpr unsigned kAppend = 32815;

    FileCommands(VarnoqDocument& document, IVarnoqHost& host);

    /// Asks to save a modified database first, then frees both databases.
    void OnFileNew();
    /// Open (57601), a recent file (57616 to 57619) or the file of an Append (32815):
    /// asks to save a modified database first (not for Append); true when a file loaded.
    bool OpenDatabase(unsigned id);
    /// Stores under the database's path (Save As when it has none); the edit lock guards
    /// the overwrite. False (with a message) when nothing was written.
    bool OnFileSave();
    /// Asks for a new path and stores there; the database keeps its old path on failure.
    bool OnFileSaveAs();
    /// Behind the edit lock: the append options, a file, then its headers added behind the
    /// open ones, combined by name when chosen. The open database is marked modified.
    void OnAppend();
    /// Merges headers of equal name into the first of that name (dateControl 0: only
    /// measurements newer than its newest, 1: all); without equal names nothing changes.
    void CombineHeaders(int dateControl);
    /// The start-up open of the path given on the command line; empty does nothing.
    bool OpenCommandLineDatabase(const std::string& path);
    /// Before the window closes: true when it may (saved, not modified, or the operator
    /// said No); false keeps it open.
    bool QueryClose();

    [[nodiscard]] std::string RecentMenuText(int index);

    /// How long Open, Save and Save As wait for a database folder that another program
    /// holds before the operator is asked to retry or cancel (by default kFolderLockWaitLimit).
    void SetLockWait(FolderLockWait wait) { m_lockWait = std::move(wait); }

private:
    /// Loads the file into a new holder; while another program holds its folder past the
    /// wait, asks to retry or cancel. Null (the failure shown) when nothing was loaded.
    std::unique_ptr<CVarnoqDb> LoadHolder(const std::string& path);
    /// Saves db to path; while another program holds the folder past the wait, asks to
    /// retry or cancel. The failure (with `prefix` before it) is shown; true when saved.
    bool SaveHolder(CVarnoqDb& db, const std::string& path, const std::string& prefix);
    /// Asks the string-table question (Yes, No, Cancel; Yes the default) while the open
    /// database is modified; Yes saves. False when the operator cancelled or the save failed.
    bool SaveChangesFirst(unsigned question);
    bool StoreAs(CVarnoqDb& db, const std::string& path);
    void AfterLoad(const std::string& path);

    VarnoqDocument& m_document;
    IVarnoqHost& m_host;
    CVarnoqRecentFiles m_recent;
    FolderLockWait m_lockWait;
};
