// The statistics database: the ".VNQ" file (a count and one object reference per
// header, nothing else) and the holder both programs keep it in. Parsing and storing are
// pure functions over bytes; the holder adds the file, written through a temporary file.
#pragma once
#include "platform/ob_list.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CArchive;
class CVarnoqObject;

/// What a read or write of the database came to; the error names the cause and, for a
/// damaged file, the byte offset.
struct VarnoqResult {
    VarnoqResult() = default;
    /// A failure with that text (or success when it is empty).
    VarnoqResult(std::string failure) : error(std::move(failure)) {}

    std::string error; ///< empty on success
    /// On success, what the file holds that needs the user's eye: headers with a value
    /// that is not a number, each named (see VarnoqNonFiniteText).
    std::vector<std::string> notes;
    /// The failure is that another program held the database's folder past the wait.
    bool held = false;
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// How a folder lock that another program holds is waited for: called after each refused
/// try with the number of tries so far, it pauses and returns true to try again, or
/// returns false to give up. An empty wait blocks until the lock is free.
using FolderLockWait = std::function<bool(int tries)>;
/// Tries every `pause` for up to `limit` of the steady clock, counted afresh from the first
/// refused try of each lock, so one wait serves any number of locks.
[[nodiscard]] FolderLockWait BoundedFolderLockWait(std::chrono::milliseconds limit,
                                                   std::chrono::milliseconds pause = std::chrono::milliseconds(100));
/// How long both programs wait for a statistics database's folder before they give up.
inline constexpr std::chrono::seconds kFolderLockWaitLimit{10};

/// What a Load does when the folder stays held past the wait.
enum class PastLockWait {
    kReadUnlocked, ///< reads anyway: a save replaces the file whole
    kRefuse,       ///< reads nothing and fails with `held` set
};

/// The processes holding a lock on the file of that device and inode, from the text of
/// /proc/locks (its "FLOCK"/"POSIX" lines; waiters, marked "->", are left out).
[[nodiscard]] std::vector<int> LockHolders(std::string_view procLocks, unsigned major, unsigned minor,
                                           std::uint64_t inode);
/// Who holds a lock on the folder of `path`, for a message: "process 4711 (kalvex)", the
/// processes joined by " and "; "another program" when the system does not say.
[[nodiscard]] std::string FolderLockHolderText(const std::string& path);


/// One line per header of the list that holds a nominal, tolerance, limit or
/// measurement value that is not a finite number, naming the header and the fields.
[[nodiscard]] std::vector<std::string> VarnoqNonFiniteNotes(const CObList& headers);
/// The message shown for such notes: what was found in the file, that the rest opened,
/// and how to mend it. Empty when there are no notes.
[[nodiscard]] std::string VarnoqNotesMessage(const std::string& path, const std::vector<std::string>& notes);

/// Parses a whole database image. On success the headers are appended to `headers`
/// (CVarnoqObject records the caller then owns) and values that are not numbers are
/// named in the notes, the headers holding them read like any other; on any failure,
/// including bytes left after the last header, `headers` is unchanged. Never throws.
[[nodiscard]] VarnoqResult ParseVarnoqDatabase(std::span<const std::uint8_t> bytes, CObList& headers);
/// The same from a loading archive, which may read its bytes in pieces from a file: an
/// error its source throws (CFileException) passes on, with nothing handed over.
[[nodiscard]] VarnoqResult ParseVarnoqDatabase(CArchive& ar, CObList& headers);

/// The file image of a header list (null: no list), newest schemas. Throws
/// CArchiveException only when the list holds something that is not a header.
[[nodiscard]] std::vector<std::uint8_t> StoreVarnoqDatabase(const CObList* headers);

/// The statistics database of a part program: "SYSTEM SETTINGS" / "Default Varnoq Dir",
/// then the program's file name without its extension, "-", twelve hex digits of a hash
/// of the program's whole absolute path, and ".VNQ": two programs of one name in
/// different folders keep separate histories. A bare file name (the main window keeps only
/// that after a run) stands for the last full path of that name seen here. Empty for a
/// program without a file name.
[[nodiscard]] std::string StatisticsDatabasePath(const std::string& programPath);

class CVarnoqDb {
public:
    /// Empty path, no list, both flags clear.
    CVarnoqDb() = default;
    /// Deletes every header (and with them their measurements and links), then the list.
    ~CVarnoqDb();
    CVarnoqDb(const CVarnoqDb&) = delete;
    CVarnoqDb& operator=(const CVarnoqDb&) = delete;

    /// Appends the file's headers to the list (creating it when missing). A missing file
    /// reads as no headers. On failure the list is left exactly as it was. Remembers what
    /// the file held, so that a later Save to the same path keeps what others add meanwhile.
    [[nodiscard]] VarnoqResult Load(const std::string& path);
    /// Writes the list to a temporary file in the same folder and renames it over the
    /// path; on failure the old file is untouched. Both programs keep a database open
    /// while the user works, so when the file was changed since this holder loaded or
    /// saved it, the other writer's changes are merged in first (see Merge); when both
    /// changed one thing differently nothing is written and the error names it. The read,
    /// merge and write run under an advisory lock of the file's folder, so two saves never
    /// interleave.
    [[nodiscard]] VarnoqResult Save(const std::string& path);
    /// How Load and Save wait for the folder lock (empty: without limit, the default).
    /// Past the wait Load does as `past` says, and Save writes nothing and fails with
    /// `held` set; both errors name the database and who holds it.
    void SetLockWait(FolderLockWait wait, PastLockWait past = PastLockWait::kReadUnlocked)
    {
        m_lockWait = std::move(wait);
        m_pastLockWait = past;
    }
    /// Load or Save; a failure is shown in a message box unless quiet. True on success.
    bool LoadOrSave(bool store, bool quiet, const std::string& path);

    /// The first header of that exact name, or null.
    [[nodiscard]] POSITION FindFeature(const std::string& name) const;
    /// A header of that exact name exists.
    [[nodiscard]] bool HasFeature(const std::string& name) const { return FindFeature(name) != nullptr; }
    /// A header tracks the characteristic code of the feature with that unique id.
    [[nodiscard]] bool HasFeatureTag(std::int32_t featureId, char code) const;
    /// The first header tracking that code of the feature, or null.
    [[nodiscard]] CVarnoqObject* FindFeatureTag(std::int32_t featureId, char code) const;
    /// Some header tracks a characteristic of the feature with that unique id.
    [[nodiscard]] bool HasFeatureId(std::int32_t featureId) const;
    [[nodiscard]] CVarnoqObject* FindHeader(const std::string& name) const;
    /// The list, created when missing.
    CObList& Headers();
    [[nodiscard]] const CObList* GetHeaders() const { return m_headers; }
    [[nodiscard]] int GetHeaderCount() const { return m_headers ? m_headers->GetCount() : 0; }
    /// Appends a header the holder then owns.
    void AddHeader(CVarnoqObject* header);
    /// Removes and deletes the first header of that name; false when there is none.
    bool RemoveHeader(const std::string& name);
    /// Deletes every header; the list stays, empty.
    void RemoveAllHeaders();

    [[nodiscard]] const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    /// The serial number Kalvex keeps beside the headers (never stored): "1" while none is set.
    [[nodiscard]] std::string GetSerialNumber() const { return m_secondText.empty() ? "1" : m_secondText; }
    void SetSerialNumber(const std::string& serial) { m_secondText = serial; }

    bool m_modified = false;
    bool m_editUnlocked = false;
    std::string m_secondText; ///< Kalvex keeps the serial number here

    /// Headers and measurements of the file that the last Load or Save of this holder saw,
    /// as fingerprints; what a concurrent writer added is what is not among them.
    struct DiskState {
        std::string path;
        bool known = false;
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
        std::vector<std::uint64_t> seen; ///< headers' names, measurements' prints and identities
        bool sorted = true; ///< seen is sorted
        /// Each header's name print and settings print (VarnoqHeaderFieldsPrint), by name print.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> fields;
    };

private:
    void Remember(const std::string& path, const CObList* fileHeaders);
    void RememberFields(const CObList& fileHeaders);
    /// Brings into the list what another program changed in the file since this holder last
    /// read or wrote it (the file's headers; the list empties as they are taken): headers
    /// and measurements it added, settings it edited, measurements it changed or removed
    /// and headers it removed (what is new here stays). Refused, with nothing changed, when
    /// both changed the settings of one header or one measurement differently.
    [[nodiscard]] VarnoqResult Merge(CObList& fileHeaders);
    /// Puts the header's measurements that the file did not hold after the others, in time
    /// order, with run indices that rise above the others'.
    void OrderNewMeasurements(CVarnoqObject& header) const;

    CObList* m_headers = nullptr;
    std::string m_path;
    DiskState m_disk;
    FolderLockWait m_lockWait;
    PastLockWait m_pastLockWait = PastLockWait::kReadUnlocked;
};

/// Holds an exclusive (or shared) advisory lock on the folder of `path` while alive, so
/// the programs that keep statistics databases there never interleave a read-merge-write.
class VarnoqFolderLock {
public:
    /// With a wait, a lock another program holds is tried again as long as it says (see
    /// FolderLockWait); without one the lock is waited for without limit.
    VarnoqFolderLock(const std::string& path, bool exclusive, const FolderLockWait& wait = {});
    ~VarnoqFolderLock();
    VarnoqFolderLock(const VarnoqFolderLock&) = delete;
    VarnoqFolderLock& operator=(const VarnoqFolderLock&) = delete;
    /// False when the folder could not be opened or locked (the caller goes on unlocked).
    [[nodiscard]] bool Held() const { return m_fd >= 0; }
    /// Another program held the lock for the whole wait.
    [[nodiscard]] bool TimedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};
