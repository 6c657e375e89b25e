/*
 * Keeps the list of measurement headers in memory and moves it to and from a database file that
 * several programs may share. Load reads the file under a shared folder lock and keeps hashes
 * ("prints") of what it held in m_disk; Save takes the exclusive lock and compares the file's
 * identity with m_disk. If another program has written meanwhile, Save first runs Merge, a
 * three-way merge with m_disk as the common base, and refuses when both sides changed the same
 * thing differently. After a write, Remember makes the saved state the next base. Parsing works on
 * a private list, so a damaged file leaves the headers already held untouched.
 */
#include "statsout/varnoq_db.h"

#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_prints.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned kDefaultDataFolder = 7; // the SPC data folder

// Depends on the name alone, so two headers of one name share a print. Changes of settings show up
// only in VarnoqHeaderFieldsPrint.
std::uint64_t HeaderPrint(const CVarnoqObject& h)
{
    return VarnoqHeaderPrint(h.GetName());
}

// A header without a measurement list counts as having none, so callers need no null test of their
// own.
template <typename F>
void ForEachMeasurement(const CVarnoqObject& h, F&& f)
{
    if (h.m_data)
        for (const CVarnoqData* data : *h.m_data)
            f(*data);
}

// What stat tells about a file at one moment. With exists false the other fields stay zero and
// mean nothing.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
};

// Whatever makes stat fail, not just a missing file, gives exists = false.
FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return id;
    id.exists = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    // One number in nanoseconds, so two writes within the same second can still differ: 2 s and 5
    // ns become 2000000005.
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

// Missing then and missing now counts as unchanged; appearing or vanishing counts as a change. For
// a file present both times, one differing field is enough, so a rewrite of equal size is still
// noticed by its inode or time.
bool SameFile(const CVarnoqDb::DiskState& disk, const FileIdentity& now)
{
    if (!disk.exists || !now.exists)
        return disk.exists == now.exists;
    return disk.device == now.device && disk.inode == now.inode && disk.size == now.size &&
           disk.modifiedNs == now.modifiedNs;
}

} // namespace

// Makes the callback that VarnoqFolderLock asks after each busy try: true means try again, false
// means give up. With a limit of 1000 ms and a pause of 300 ms it sleeps 300, 300, 300 and 100 ms
// and refuses on the fifth call, leaving aside the time the tries take. A limit of zero refuses at
// once.
FolderLockWait BoundedFolderLockWait(std::chrono::milliseconds limit, std::chrono::milliseconds pause)
{
    return [limit, pause, until = std::optional<std::chrono::steady_clock::time_point>()](int tries) mutable {
        const auto now = std::chrono::steady_clock::now();
        // Try 1 starts the clock anew, so one callback can serve many locks in turn, each with the
        // full limit.
        if (!until || tries <= 1)
            until = now + limit;
        if (now >= *until)
            return false;
        // The last pause is cut to the time left, so the sleep does not aim past the limit.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, *until - now));
        return true;
    };
}

// Picks the process ids out of the text of /proc/locks. For major 8, minor 2 and inode 131090 the
// wanted word is "08:02:131090", so the sample line below yields 4711. Ids come in the order of
// the text, each once.
std::vector<int> LockHolders(std::string_view procLocks, unsigned major, unsigned minor, std::uint64_t inode)
{
    // "1: FLOCK  ADVISORY  WRITE 4711 08:02:131090 0 EOF"; a waiter reads "1: -> FLOCK ...".
    std::vector<int> holders;
    const std::string wanted = Format("%02x:%02x:%llu", major, minor, static_cast<unsigned long long>(inode));
    while (!procLocks.empty()) {
        const std::size_t end = procLocks.find('\n');
        const std::string_view line = procLocks.substr(0, end);
        // A last line without a newline has end == npos; dropping the whole rest is what ends the
        // loop then.
        procLocks.remove_prefix(end == std::string_view::npos ? procLocks.size() : end + 1);
        std::vector<std::string_view> words;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t start = line.find_first_not_of(' ', at);
            if (start == std::string_view::npos)
                break;
            // The last word has no blank after it, so find gives npos and min turns that into the
            // end of the line.
            const std::size_t stop = std::min(line.find(' ', start), line.size());
            words.push_back(line.substr(start, stop - start));
            at = stop;
        }
        // number, kind, mode, access, pid, device:inode, start, end
        if (words.size() < 6 || words[1] == "->" || words[5] != wanted)
            continue;
        int pid = 0;
        for (const char c : words[4]) {
            // The bound is tested before the multiplication, so the largest result is 99999999 *
            // 10 + 9 = 999999999, which fits an int. A sign or letter resets the id to 0, and the
            // test for pid > 0 below then drops the line.
            if (c < '0' || c > '9' || pid > 99999999) {
                pid = 0;
                break;
            }
            pid = pid * 10 + (c - '0');
        }
        // One process can hold several locks on the same folder, and the message should name it
        // once.
        if (pid > 0 && std::find(holders.begin(), holders.end(), pid) == holders.end())
            holders.push_back(pid);
    }
    return holders;
}

namespace {

// "data/a.VNQ" gives "data", "/a.VNQ" gives "/" and a bare "a.VNQ" gives ".", so the result can
// always be opened as a folder name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Used for texts that only improve a message, so a failed read gives an empty string instead of an
// error. The limit is 4 MiB (1 << 22 bytes).
std::string ReadSmallFile(const std::string& path)
{
    try {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytesUpTo(path, 1u << 22);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    } catch (const CException&) {
        return {};
    }
}

} // namespace

// Names the lock's holders for an error message, such as "process 4711 (name) and process 4712".
// It looks up the folder, not the file, because the folder is what VarnoqFolderLock locks. The
// table is read after the wait has ended, so the holder may be gone by then; the text falls back
// to "another program".
std::string FolderLockHolderText(const std::string& path)
{
    struct stat st {};
    if (::stat(FolderOf(path).c_str(), &st) != 0)
        return "another program";
    std::string text;
    for (const int pid : LockHolders(ReadSmallFile("/proc/locks"), major(st.st_dev), minor(st.st_dev), st.st_ino)) {
        if (pid == ::getpid())
            continue; // this program's own waiting lock
        std::string name = ReadSmallFile(Format("/proc/%d/comm", pid));
        // The kernel ends comm with a newline, which would otherwise break the message inside the
        // brackets.
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        text += (text.empty() ? "" : " and ") + Format("process %d", pid) + (name.empty() ? "" : " (" + name + ")");
    }
    return text.empty() ? "another program" : text;
}

// Locks the folder rather than the database, so the lock works before the file exists and covers
// the other databases of that folder too. m_fd >= 0 means the lock is held. A folder that cannot
// be opened leaves m_fd negative without a timeout, and Load and Save then go on unlocked.
VarnoqFolderLock::VarnoqFolderLock(const std::string& path, bool exclusive, const FolderLockWait& wait)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Without a callback flock blocks until the lock is free. With one, LOCK_NB makes it return at
    // once when busy, so that the callback decides how long to go on.
    const int mode = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? LOCK_NB : 0);
    int tries = 0;
    for (;;) {
        if (::flock(m_fd, mode) == 0)
            return;
        // A signal cut the call short; that says nothing about the lock, so it is not counted as a
        // try.
        if (errno == EINTR)
            continue;
        // Taken before the callback runs, since its sleep may change errno. Only a busy lock is
        // worth waiting for; another failure ends the loop without asking the callback and is not
        // reported as a timeout.
        const bool busy = errno == EWOULDBLOCK;
        if (!busy || !wait(++tries)) {
            m_timedOut = busy;
            break;
        }
    }
    ::close(m_fd);
    // Keeps the destructor from closing the number a second time, when it might already belong to
    // another open file.
    m_fd = -1;
}

VarnoqFolderLock::~VarnoqFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

// Builds folder + name + "-" + 12 hex digits + ".VNQ", where the digits come from the program's
// full path. "/a/part.prg" and "/b/part.prg" thus both start with "part-" but get different keys.
// A path with no name before its extension, such as "/a/" or "/a/.prg", gives an empty result,
// which Save refuses.
std::string StatisticsDatabasePath(const std::string& programPath)
{
    size_t slash = programPath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    if (name.empty())
        return {};
    std::string folder =
        ToLocalPath(GetProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", LoadString(kDefaultDataFolder)));
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // The file name alone would give two programs of one name one history. After a run the
    // main window keeps only the program's file name; it stands for the last full path of
    // that name this program saw.
    static std::map<std::string, std::string> lastFolderOfName;
    std::filesystem::path full = ToLocalPath(programPath);
    // A path with a folder is made absolute and noted under its file name; a bare name is looked
    // up there. After "/a/part.prg", a call with "part.prg" gives the same key. A bare name not
    // seen before is hashed as it stands, so its key differs from that of the full path.
    if (full.has_parent_path()) {
        std::error_code error;
        if (std::filesystem::path absolute = std::filesystem::absolute(full, error); !error)
            full = absolute;
        lastFolderOfName[full.filename().string()] = full.string();
    } else if (const auto known = lastFolderOfName.find(full.string()); known != lastFolderOfName.end()) {
        full = known->second;
    }
    // The normal form makes "/a/x/../part.prg" and "/a/part.prg" one key. It works on the text
    // only, so links on disk are not followed.
    const std::uint64_t key = VarnoqTextPrint('P', full.lexically_normal().string());
    // The mask keeps 48 bits, which is exactly the 12 hex digits that %012llx prints.
    return folder + name + Format("-%012llx", static_cast<unsigned long long>(key & 0xFFFFFFFFFFFFull)) + ".VNQ";
}

// The other overload reports its own shortage of memory; the catch here also covers setting up the
// archive.
VarnoqResult ParseVarnoqDatabase(std::span<const std::uint8_t> bytes, CObList& headers)
{
    try {
        CArchive ar(bytes);
        return ParseVarnoqDatabase(ar, headers);
    } catch (const std::bad_alloc&) {
        return {"not enough memory to read the file"};
    }
}

// Gives one line per header that holds a NaN or an infinity, for example: "D1": its nominal and 2
// measurements (run index 3, 7). Nothing is changed or refused here; Load hands the lines on with
// a successful result.
std::vector<std::string> VarnoqNonFiniteNotes(const CObList& headers)
{
    struct Field {
        double CVarnoqObject::*member;
        const char* name;
    };
    // The settings that are checked, through pointers to members. A new floating-point setting
    // needs a row here, or its bad values go unreported.
    static constexpr Field kFields[] = {
        {&CVarnoqObject::m_nominal, "nominal"},
        {&CVarnoqObject::m_plusTol, "plus tolerance"},
        {&CVarnoqObject::m_minusTol, "minus tolerance"},
        {&CVarnoqObject::m_manualUcl, "upper control limit"},
        {&CVarnoqObject::m_manualLcl, "lower control limit"},
        {&CVarnoqObject::m_limit1Upper, "limit 1 upper"},
        {&CVarnoqObject::m_limit1Lower, "limit 1 lower"},
        {&CVarnoqObject::m_limit3Upper, "limit 3 upper"},
        {&CVarnoqObject::m_limit3Lower, "limit 3 lower"},
    };
    std::vector<std::string> notes;
    for (POSITION pos = headers.GetHeadPosition(); pos;) {
        const auto* h = dynamic_cast<const CVarnoqObject*>(headers.GetNext(pos));
        if (!h)
            continue;
        std::string fields;
        for (const Field& f : kFields)
            if (!std::isfinite(h->*f.member))
                fields += (fields.empty() ? "" : ", ") + std::string(f.name);
        int values = 0;
        std::string runs;
        ForEachMeasurement(*h, [&](const CVarnoqData& d) {
            if (std::isfinite(d.m_value))
                return;
            // Every bad value is counted but only the first five are listed: seven give "7
            // measurements (run index 1, 2, 3, 4, 5, ...)".
            if (++values <= 5)
                runs += Format("%s%d", runs.empty() ? "" : ", ", d.m_runIndex);
        });
        if (fields.empty() && values == 0)
            continue;
        std::string what;
        if (!fields.empty())
            what = "its " + fields;
        if (values)
            what += Format("%s%d measurement%s (run index %s%s)", what.empty() ? "" : " and ", values,
                           values == 1 ? "" : "s", runs.c_str(), values > 5 ? ", ..." : "");
        notes.push_back(Format("\"%s\": %s", h->GetName().c_str(), what.c_str()));
    }
    return notes;
}

std::string VarnoqNotesMessage(const std::string& path, const std::vector<std::string>& notes)
{
    if (notes.empty())
        return {};
    std::string list;
    for (const std::string& note : notes)
        list += "\n  " + note;
    return Format("The statistics database %s holds values that are not numbers:%s\n\nThe rest of it opened. "
                  "Correct or remove these values (in Varnoq: edit the header or the measurement, or remove the "
                  "record); charts and statistics leave out measurements that are not numbers.",
                  path.c_str(), list.c_str());
}

// Reads into a private list and hands it over only when the whole archive has parsed, so on
// failure the caller's list is as it was. Archive errors and lack of memory come back as the
// result's error text; other exceptions pass through after the clean-up.
VarnoqResult ParseVarnoqDatabase(CArchive& ar, CObList& headers)
{
    CObList read;
    try {
        read.Serialize(ar);
        int index = 0;
        for (POSITION pos = read.GetHeadPosition(); pos; ++index) {
            const CObject* element = read.GetNext(pos);
            // Load, Merge and RememberFields cast the elements to CVarnoqObject without a test, so
            // a stray class must be stopped here. The index counts from zero and the message from
            // one: a bad third element is reported as record 3.
            if (!element || !element->IsKindOf(RUNTIME_CLASS(CVarnoqObject)))
                ar.Fail(CArchiveException::badClass,
                        Format("record %d of the file is %s, not a header", index + 1,
                               element ? element->GetRuntimeClass()->m_lpszClassName : "empty"));
        }
        // A later save writes only the headers that were parsed, so bytes left over would be lost
        // without notice if the file were accepted.
        if (ar.Remaining() != 0)
            ar.Fail(CArchiveException::genericException,
                    Format("%zu bytes follow the last header", ar.Remaining()));
    } catch (const CArchiveException& e) {
        // Elements may not have passed the class check yet, hence DeleteArchivedObject in place of
        // a plain delete.
        while (!read.IsEmpty())
            DeleteArchivedObject(read.RemoveHead());
        return {e.what()};
    } catch (const std::bad_alloc&) {
        while (!read.IsEmpty())
            DeleteArchivedObject(read.RemoveHead());
        return {"not enough memory to read the file"};
    } catch (...) {
        while (!read.IsEmpty())
            DeleteArchivedObject(read.RemoveHead());
        throw;
    }
    VarnoqResult result;
    // Must come before the hand-over below, which empties the list.
    result.notes = VarnoqNonFiniteNotes(read);
    // Ownership moves with the pointers; the headers are added after those the caller already had.
    while (!read.IsEmpty())
        headers.AddTail(read.RemoveHead());
    return result;
}

// No list at all is stored as a count of zero, so it reads back as an empty database. The class
// check comes before writing because the reader would refuse a file with another kind of record.
std::vector<std::uint8_t> StoreVarnoqDatabase(const CObList* headers)
{
    CArchive ar;
    if (!headers) {
        ar.WriteCount(0);
        return ar.TakeBuffer();
    }
    for (POSITION pos = headers->GetHeadPosition(); pos;) {
        const CObject* element = headers->GetNext(pos);
        if (!element || !element->IsKindOf(RUNTIME_CLASS(CVarnoqObject)))
            ar.Fail(CArchiveException::badClass, "the header list holds a record that is not a header");
    }
    // Serialize serves reading as well as writing and so is not const; here the archive is
    // storing.
    const_cast<CObList*>(headers)->Serialize(ar);
    return ar.TakeBuffer();
}

// The headers go first, since the list holds plain pointers and they would be out of reach once it
// is gone.
CVarnoqDb::~CVarnoqDb()
{
    RemoveAllHeaders();
    delete m_headers;
}

namespace {
// The fewest bytes a stored measurement takes: its class tag, included flag, value, time
// stamp and six empty texts.
constexpr std::size_t kLeastMeasurementBytes = 2 + 4 + 8 + 12 + 6;

// The file's headers; a missing file reads as none. False with the error otherwise. With
// `prints`, the prints of what was read are added to it.
bool ReadDatabaseFile(const std::string& path, CObList& read, std::string& error,
                      std::vector<std::uint64_t>* prints = nullptr, std::vector<std::string>* notes = nullptr)
{
    // Read in pieces as it is parsed: a database of a million measurements is not first
    // copied whole into fresh memory.
    VarnoqResult result;
    try {
        LoadArchiveFile(path, [&](CArchive& ar) {
            std::optional<VarnoqReadPrints> collecting;
            if (prints) {
                try {
                    // A size guess that saves regrowing the vector during the read: 32,000 bytes
                    // left, at 32 bytes per measurement, reserve 1,001 entries.
                    prints->reserve(ar.Remaining() / kLeastMeasurementBytes + 1);
                } catch (const std::bad_alloc&) {
                    // the prints grow as they come
                }
                // Nothing calls this object afterwards; its lifetime is what counts. It is made
                // just before the parse and ends with the lambda, so it spans this one read.
                collecting.emplace(*prints);
            }
            result = ParseVarnoqDatabase(ar, read);
        });
    } catch (const CFileException& e) {
        // A database that was never saved is not an error: the caller gets true and an empty list.
        if (e.m_cause == CFileException::fileNotFound)
            return true;
        error = Format("The statistics database %s could not be read (%s).", path.c_str(), e.what());
        return false;
    }
    if (notes)
        *notes = std::move(result.notes);
    if (!result.ok()) {
        error = Format("The statistics database %s is damaged or not a statistics database, and was not "
                       "opened: %s.",
                       path.c_str(), result.error.c_str());
        return false;
    }
    return true;
}

// The list comes from ReadDatabaseFile, whose parser has checked the classes, so a plain delete
// will do.
void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
} // namespace

// Adds the file's headers to those already held, without clearing them first. A failed read
// changes neither the headers nor m_disk. When the lock wait runs out, kRefuse gives a result
// marked as held; otherwise the file is read without the lock.
VarnoqResult CVarnoqDb::Load(const std::string& path)
{
    const VarnoqFolderLock lock(path, false, m_lockWait);
    if (lock.TimedOut() && m_pastLockWait == PastLockWait::kRefuse) {
        VarnoqResult held(Format("The statistics database %s is held by %s, which kept its folder locked for the "
                                 "whole wait, so it was not opened.",
                                 path.c_str(), FolderLockHolderText(path).c_str()));
        held.held = true;
        return held;
    }
    // Taken before the read on purpose. If the file is replaced in between, the stored identity is
    // the older one, so the next Save sees a difference and merges; taken afterwards, it would
    // hide the change.
    const FileIdentity identity = IdentityOf(path);
    CObList read;
    std::string error;
    std::vector<std::uint64_t> prints; // what the file held, made as it is read
    std::vector<std::string> notes;
    if (!ReadDatabaseFile(path, read, error, &prints, &notes))
        return {error};
    m_disk.path = path;
    m_disk.known = true;
    m_disk.exists = identity.exists;
    m_disk.device = identity.device;
    m_disk.inode = identity.inode;
    m_disk.size = identity.size;
    m_disk.modifiedNs = identity.modifiedNs;
    m_disk.seen = std::move(prints);
    m_disk.sorted = false; // see Remember
    // Has to run while the list is still full; the loop below moves the headers out.
    RememberFields(read);
    CObList& headers = Headers();
    while (!read.IsEmpty())
        headers.AddTail(read.RemoveHead());
    VarnoqResult loaded;
    loaded.notes = std::move(notes);
    return loaded;
}

// Rebuilds the merge base from the headers just written. Three kinds of print share m_disk.seen:
// one per header name, and per measurement one for its state and one for its identity. A changed
// record is recognised in Merge by an identity that is known with a state that is not. Save sets
// the file's identity fields itself.
void CVarnoqDb::Remember(const std::string& path, const CObList* fileHeaders)
{
    m_disk.path = path;
    m_disk.seen.clear();
    m_disk.fields.clear();
    if (!fileHeaders)
        return;
    std::size_t prints = 0;
    for (POSITION pos = fileHeaders->GetHeadPosition(); pos;) {
        const auto& h = *static_cast<const CVarnoqObject*>(fileHeaders->GetNext(pos));
        // A header with 3 measurements adds 1 + 2 * 3 = 7 entries.
        prints += 1 + 2 * (h.m_data ? h.m_data->size() : 0);
    }
    m_disk.seen.reserve(prints);
    for (POSITION pos = fileHeaders->GetHeadPosition(); pos;) {
        const auto& h = *static_cast<const CVarnoqObject*>(fileHeaders->GetNext(pos));
        m_disk.seen.push_back(HeaderPrint(h));
        const std::uint64_t seed = VarnoqHeaderSeed(h.GetName());
        ForEachMeasurement(h, [&](const CVarnoqData& d) {
            m_disk.seen.push_back(VarnoqMeasurementPrint(seed, d));
            m_disk.seen.push_back(VarnoqMeasurementIdentity(seed, d));
        });
    }
    RememberFields(*fileHeaders);
    // Sorted when a merge first asks: most databases are never changed by another program
    // while open, and sorting a million prints took a good part of opening them.
    m_disk.sorted = false;
}

// Keeps a pair of name print and settings print per header, sorted by name so that Merge can find
// it by binary search. The sort is stable, so the first of several headers with one name stays in
// front, where lower_bound lands.
void CVarnoqDb::RememberFields(const CObList& fileHeaders)
{
    m_disk.fields.clear();
    for (POSITION pos = fileHeaders.GetHeadPosition(); pos;) {
        const auto& h = *static_cast<const CVarnoqObject*>(fileHeaders.GetNext(pos));
        m_disk.fields.emplace_back(HeaderPrint(h), VarnoqHeaderFieldsPrint(h));
    }
    // The first header of a name is the one edits reach.
    std::stable_sort(m_disk.fields.begin(), m_disk.fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

namespace {

// The settings of a header besides its name and lists.
void CopySettings(CVarnoqObject& to, const CVarnoqObject& from)
{
    // A setting missing from this list would keep its old value here when Merge takes over the
    // other program's edit, and the next write would then undo that edit in the file.
    to.m_nominal = from.m_nominal;
    to.m_plusTol = from.m_plusTol;
    to.m_minusTol = from.m_minusTol;
    to.m_limit1Upper = from.m_limit1Upper;
    to.m_limit1Lower = from.m_limit1Lower;
    to.m_manualUcl = from.m_manualUcl;
    to.m_manualLcl = from.m_manualLcl;
    to.m_limit3Upper = from.m_limit3Upper;
    to.m_limit3Lower = from.m_limit3Lower;
    to.m_lookback = from.m_lookback;
    to.m_subgroupSize = from.m_subgroupSize;
    to.m_characteristic = from.m_characteristic;
    to.m_featureId = from.m_featureId;
    to.m_textA = from.m_textA;
    to.m_textB = from.m_textB;
    to.m_created = from.m_created;
    to.m_notCaptured = from.m_notCaptured;
    to.m_date1 = from.m_date1;
    to.m_date2 = from.m_date2;
    to.m_date3 = from.m_date3;
    to.m_flags = from.m_flags;
}

// One print per measurement, equal records included, in the order that Holds needs.
std::vector<std::uint64_t> SortedPrints(const CVarnoqObject& h, std::uint64_t seed)
{
    std::vector<std::uint64_t> prints;
    ForEachMeasurement(h, [&](const CVarnoqData& d) { prints.push_back(VarnoqMeasurementPrint(seed, d)); });
    std::sort(prints.begin(), prints.end());
    return prints;
}

bool Holds(const std::vector<std::uint64_t>& sorted, std::uint64_t print)
{
    return std::binary_search(sorted.begin(), sorted.end(), print);
}

std::string Describe(const CVarnoqData& d)
{
    return Format("run index %d of %s", d.m_runIndex, d.FormatTimeStamp().c_str());
}

} // namespace

// Merges what another program wrote (theirs) into the headers here (ours), with m_disk as the
// state both started from. The checks for clashes come first, so a refusal leaves our headers
// unchanged and theirs still in fileHeaders for the caller to delete. After that, headers removed
// there are cleared here, and each of their headers is taken off the list and either adopted or
// merged and deleted.
VarnoqResult CVarnoqDb::Merge(CObList& fileHeaders)
{
    // The searches below, and the one in OrderNewMeasurements, give wrong answers on an unsorted
    // list.
    if (!m_disk.sorted) {
        std::sort(m_disk.seen.begin(), m_disk.seen.end());
        m_disk.sorted = true;
    }
    auto seen = [this](std::uint64_t print) { return std::binary_search(m_disk.seen.begin(), m_disk.seen.end(), print); };
    // The settings print a name had when the base was taken, or nothing if the file had no such
    // header.
    auto baseFields = [this](std::uint64_t namePrint) -> std::optional<std::uint64_t> {
        const auto at = std::lower_bound(m_disk.fields.begin(), m_disk.fields.end(), namePrint,
                                         [](const auto& entry, std::uint64_t key) { return entry.first < key; });
        if (at == m_disk.fields.end() || at->first != namePrint)
            return std::nullopt;
        return at->second;
    };

    // First every change both programs made to one thing: then the save is refused and
    // nothing here has changed.
    std::vector<const CVarnoqObject*> theirsList;
    for (POSITION pos = fileHeaders.GetHeadPosition(); pos;)
        theirsList.push_back(static_cast<const CVarnoqObject*>(fileHeaders.GetNext(pos)));
    for (const CVarnoqObject* theirs : theirsList) {
        const CVarnoqObject* ours = FindHeader(theirs->GetName());
        if (!ours)
            continue;
        const std::optional<std::uint64_t> base = baseFields(HeaderPrint(*theirs));
        if (base) {
            const std::uint64_t t = VarnoqHeaderFieldsPrint(*theirs), o = VarnoqHeaderFieldsPrint(*ours);
            // With a base of 10, theirs 11 and ours 12 is a clash. Theirs 11 and ours 11 is the
            // same edit made twice, and if one side still has 10 only the other changed it; both
            // cases pass.
            if (t != *base && o != *base && t != o)
                return {Format("Another program changed the settings of the header \"%s\" since this database was "
                               "opened, and so did you.",
                               theirs->GetName().c_str())};
        }
        const std::uint64_t seed = VarnoqHeaderSeed(theirs->GetName());
        // Holds our new records as well as our changed ones, since neither has a known state; the
        // test of seen(identity) below tells them apart.
        std::map<std::uint64_t, const CVarnoqData*> ourEdits; // identity -> our changed record
        ForEachMeasurement(*ours, [&](const CVarnoqData& d) {
            if (!seen(VarnoqMeasurementPrint(seed, d)))
                ourEdits.emplace(VarnoqMeasurementIdentity(seed, d), &d);
        });
        std::string clash;
        ForEachMeasurement(*theirs, [&](const CVarnoqData& d) {
            if (!clash.empty() || seen(VarnoqMeasurementPrint(seed, d)))
                return;
            const std::uint64_t identity = VarnoqMeasurementIdentity(seed, d);
            const auto mine = ourEdits.find(identity);
            // A clash needs a record the file once held, changed on both sides to different
            // states. Changed on one side and removed on the other is no clash: the changed record
            // survives in the steps below.
            if (seen(identity) && mine != ourEdits.end() &&
                VarnoqMeasurementPrint(seed, *mine->second) != VarnoqMeasurementPrint(seed, d))
                clash = Format("Another program changed the measurement %s of the header \"%s\" since this "
                               "database was opened, and so did you.",
                               Describe(d).c_str(), theirs->GetName().c_str());
        });
        if (!clash.empty())
            return {clash};
    }

    // Headers the other program removed: what the file held of them goes, what is new stays.
    std::vector<std::uint64_t> theirNames;
    for (const CVarnoqObject* theirs : theirsList)
        theirNames.push_back(HeaderPrint(*theirs));
    std::sort(theirNames.begin(), theirNames.end());
    for (POSITION pos = m_headers ? m_headers->GetHeadPosition() : nullptr; pos;) {
        // GetNext moves pos on before the header may be removed, so the walk can continue after
        // RemoveAt(at).
        const POSITION at = pos;
        auto* ours = static_cast<CVarnoqObject*>(m_headers->GetNext(pos));
        const std::uint64_t name = HeaderPrint(*ours);
        // A name the base does not know is a header made here, and one still in their list was not
        // removed.
        if (!seen(name) || Holds(theirNames, name))
            continue;
        const std::uint64_t seed = VarnoqHeaderSeed(ours->GetName());
        if (ours->m_data && !ours->m_dataBorrowed) {
            VarnoqMeasurements& records = *ours->m_data;
            // Records new or changed here move to the front in their old order, the rest to the
            // back. A partition keeps each pointer exactly once, unlike std::remove_if, so the
            // tail can be deleted before it is erased.
            const auto gone = std::stable_partition(records.begin(), records.end(), [&](const CVarnoqData* d) {
                return !seen(VarnoqMeasurementPrint(seed, *d));
            });
            CVarnoqData::DeleteAll(std::span<CVarnoqData* const>(gone, records.end()));
            records.erase(gone, records.end());
        }
        const std::optional<std::uint64_t> base = baseFields(name);
        // The header itself goes only if no records are left and its settings are still those of
        // the base; an edit made here keeps it alive.
        if (ours->GetCount() == 0 && base && *base == VarnoqHeaderFieldsPrint(*ours)) {
            delete ours;
            m_headers->RemoveAt(at);
        }
    }

    while (!fileHeaders.IsEmpty()) {
        auto* theirs = static_cast<CVarnoqObject*>(fileHeaders.RemoveHead());
        const std::uint64_t name = HeaderPrint(*theirs);
        CVarnoqObject* ours = FindHeader(theirs->GetName());
        // Unknown to the base and absent here means newly made there, so the object itself is
        // adopted. A second new header of the same name then finds this one and is merged into it.
        if (!ours && !seen(name)) {
            AddHeader(theirs); // a header the other program made
            continue;
        }
        const std::uint64_t seed = VarnoqHeaderSeed(theirs->GetName());
        // Measurements the other program added, or the new state of ones it changed.
        std::vector<const CVarnoqData*> added;
        // These pointers lead into theirs, as do those in changed and taken, so theirs may be
        // deleted only after their last use.
        ForEachMeasurement(*theirs, [&](const CVarnoqData& d) {
            if (!seen(VarnoqMeasurementPrint(seed, d)))
                added.push_back(&d);
        });
        if (!ours) {
            // Removed here but added to there: the header returns with what is new.
            if (!added.empty()) {
                ours = new CVarnoqObject;
                ours->Copy(*theirs);
                CopySettings(*ours, *theirs);
                for (const CVarnoqData* d : added)
                    ours->AddCopy(*d);
                AddHeader(ours);
            }
            delete theirs;
            continue;
        }
        if (const std::optional<std::uint64_t> base = baseFields(name);
            base && VarnoqHeaderFieldsPrint(*theirs) != *base && VarnoqHeaderFieldsPrint(*ours) == *base)
            CopySettings(*ours, *theirs); // their edit of the settings
        std::vector<const CVarnoqData*> taken; // their changed records, now in place here
        if (ours->m_data && !ours->m_dataBorrowed) {
            // What the file held when this holder saw it and the other program changed takes
            // its new state where it stands; what it removed goes.
            std::map<std::uint64_t, const CVarnoqData*> changed; // identity -> their new state
            // Only records the base knew can be changes; the others are additions and are appended
            // further down.
            for (const CVarnoqData* d : added)
                if (const std::uint64_t identity = VarnoqMeasurementIdentity(seed, *d); seen(identity))
                    changed.emplace(identity, d);
            const std::vector<std::uint64_t> still = SortedPrints(*theirs, seed);
            VarnoqMeasurements& records = *ours->m_data;
            // Say the file held A, B and C, and the other program changed B and removed C. A is
            // still in their list and stays, B takes its new state in place, C matches nothing and
            // is deleted. Records new or changed here stay because their state is unknown to the
            // base. The lambda also copies and erases, which works because stable_partition calls
            // it once per record.
            const auto gone = std::stable_partition(records.begin(), records.end(), [&](CVarnoqData* d) {
                const std::uint64_t print = VarnoqMeasurementPrint(seed, *d);
                if (!seen(print) || Holds(still, print))
                    return true;
                const auto edit = changed.find(VarnoqMeasurementIdentity(seed, *d));
                if (edit == changed.end())
                    return false;
                d->Copy(*edit->second);
                taken.push_back(edit->second);
                // Each new state is used once, so a second old record of the same identity cannot
                // take it too.
                changed.erase(edit);
                return true;
            });
            CVarnoqData::DeleteAll(std::span<CVarnoqData* const>(gone, records.end()));
            records.erase(gone, records.end());
        }
        std::sort(taken.begin(), taken.end());
        // Taken after the changes above, so that a record both programs added in the same state is
        // not added twice.
        const std::vector<std::uint64_t> have = SortedPrints(*ours, seed);
        bool took = false;
        for (const CVarnoqData* d : added)
            if (!std::binary_search(taken.begin(), taken.end(), d) && !Holds(have, VarnoqMeasurementPrint(seed, *d))) {
                ours->AddCopy(*d);
                took = true;
            }
        // Without additions the order and the run indices stay as they are.
        if (took)
            OrderNewMeasurements(*ours);
        delete theirs;
    }
    return {};
}

// Suppose the file held run indices 1 to 3 and both programs added a 4, ours at 10:00 and theirs
// at 9:30. Theirs sorts first and keeps 4; ours is no longer above the last index and becomes 5.
// Needs m_disk.seen sorted, which Merge sees to before calling.
void CVarnoqDb::OrderNewMeasurements(CVarnoqObject& header) const
{
    if (!header.m_data)
        return;
    // The measurements the file did not hold (edits keep their place) when this holder last
    // saw it, from both writers: after the others, in time order, each with a run index of
    // its own.
    const std::uint64_t seed = VarnoqHeaderSeed(header.GetName());
    VarnoqMeasurements& records = *header.m_data;
    const auto fresh = std::stable_partition(records.begin(), records.end(), [&](const CVarnoqData* d) {
        return std::binary_search(m_disk.seen.begin(), m_disk.seen.end(), VarnoqMeasurementIdentity(seed, *d));
    });
    // Being stable, it leaves records of equal time in list order, so ours come before the
    // appended ones.
    std::stable_sort(fresh, records.end(), [](const CVarnoqData* a, const CVarnoqData* b) {
        return a->m_timeStamp.m_dt < b->m_timeStamp.m_dt;
    });
    // Starting at 0 makes the first new record of an otherwise empty header at least 1.
    std::int32_t last = 0;
    for (auto it = records.begin(); it != fresh; ++it)
        last = std::max(last, (*it)->m_runIndex);
    for (auto it = fresh; it != records.end(); ++it) {
        // An index already above the last one is kept, so gaps remain: 3 followed by 7 stays 7.
        if ((*it)->m_runIndex <= last)
            (*it)->m_runIndex = last + 1;
        last = (*it)->m_runIndex;
    }
}

// Works in a fixed order under the lock: compare, merge, write, then take the new base. Unlike
// Load, it refuses whenever the lock wait runs out, whatever m_pastLockWait says, because writing
// without the lock could overwrite another program's save.
VarnoqResult CVarnoqDb::Save(const std::string& path)
{
    if (path.empty())
        return {"The statistics database has no file name yet."};
    const VarnoqFolderLock lock(path, true, m_lockWait);
    if (lock.TimedOut()) {
        VarnoqResult held(Format("The statistics database %s is held by %s, which kept its folder locked for the "
                                 "whole wait, so it was not saved.",
                                 path.c_str(), FolderLockHolderText(path).c_str()));
        held.held = true;
        return held;
    }
    // Changed since this holder last read or wrote it: another program saved meanwhile.
    if (m_disk.known && m_disk.path == path && !SameFile(m_disk, IdentityOf(path))) {
        // Merging needs a base, so it happens only for the path last loaded or saved here. Saving
        // under another name replaces the file there without a merge.
        CObList theirs;
        std::string error;
        // No prints are collected on this read: Merge still needs the old ones in m_disk.seen as
        // its base.
        if (!ReadDatabaseFile(path, theirs, error))
            return {Format("%s The statistics database was changed by another program since it was opened and "
                           "could not be read again, so it was not saved.",
                           error.c_str())};
        const VarnoqResult merged = Merge(theirs);
        // Runs before the result is tested, since a refused merge leaves their headers in the
        // list.
        DeleteAll(theirs);
        if (!merged.ok())
            return {merged.error + " Your changes were not saved, and the file keeps the other program's. "
                                   "Open it again to see them, or save yours under another name."};
    }
    try {
        WriteFileAtomically(path, StoreVarnoqDatabase(m_headers));
    } catch (const CException& e) {
        return {Format("The statistics database could not be saved as %s (%s). The file on disk is unchanged.",
                       path.c_str(), e.what())};
    }
    // Read while the lock object still lives, so a program that respects the lock cannot replace
    // the file between the write and this look.
    const FileIdentity identity = IdentityOf(path);
    m_disk.known = true;
    m_disk.exists = identity.exists;
    m_disk.device = identity.device;
    m_disk.inode = identity.inode;
    m_disk.size = identity.size;
    m_disk.modifiedNs = identity.modifiedNs;
    // What was written, merged records included, becomes the base for the next comparison.
    Remember(path, m_headers);
    return {};
}

// The quiet flag silences the message boxes but not the return value. Notes come only from
// loading, as a successful Save returns none; they are shown although the load counts as a
// success.
bool CVarnoqDb::LoadOrSave(bool store, bool quiet, const std::string& path)
{
    const VarnoqResult result = store ? Save(path) : Load(path);
    if (!result.ok() && !quiet)
        AfxMessageBox(result.error, MB_ICONEXCLAMATION);
    if (result.ok() && !quiet && !result.notes.empty())
        AfxMessageBox(VarnoqNotesMessage(path, result.notes), MB_ICONEXCLAMATION);
    return result.ok();
}

// Returns the first header of that exact name, so later ones with the same name are out of reach
// for FindHeader and RemoveHeader. The position is kept before GetNext moves on.
POSITION CVarnoqDb::FindFeature(const std::string& name) const
{
    if (!m_headers)
        return nullptr;
    for (POSITION pos = m_headers->GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (static_cast<CVarnoqObject*>(m_headers->GetNext(pos))->GetName() == name)
            return at;
    }
    return nullptr;
}

bool CVarnoqDb::HasFeatureTag(std::int32_t featureId, char code) const
{
    if (!m_headers)
        return false;
    for (POSITION pos = m_headers->GetHeadPosition(); pos;) {
        const auto* header = static_cast<const CVarnoqObject*>(m_headers->GetNext(pos));
        // The cast matters where char is signed: the byte 0xE9 would be compared as -23 and never
        // equal the stored 233.
        if (header->m_featureId == featureId && header->m_characteristic == static_cast<std::uint8_t>(code))
            return true;
    }
    return false;
}

// Same test as HasFeatureTag, but gives the first match. The header still belongs to this object
// and must not be deleted by the caller.
CVarnoqObject* CVarnoqDb::FindFeatureTag(std::int32_t featureId, char code) const
{
    if (!m_headers)
        return nullptr;
    for (POSITION pos = m_headers->GetHeadPosition(); pos;) {
        auto* header = static_cast<CVarnoqObject*>(m_headers->GetNext(pos));
        if (header->m_featureId == featureId && header->m_characteristic == static_cast<std::uint8_t>(code))
            return header;
    }
    return nullptr;
}

bool CVarnoqDb::HasFeatureId(std::int32_t featureId) const
{
    if (!m_headers)
        return false;
    for (POSITION pos = m_headers->GetHeadPosition(); pos;)
        if (static_cast<const CVarnoqObject*>(m_headers->GetNext(pos))->m_featureId == featureId)
            return true;
    return false;
}

// A position is found only if the list exists, so m_headers needs no test of its own. The pointer
// is good until that header is removed, which a Save with a merge can also do.
CVarnoqObject* CVarnoqDb::FindHeader(const std::string& name) const
{
    POSITION pos = FindFeature(name);
    return pos ? static_cast<CVarnoqObject*>(m_headers->GetAt(pos)) : nullptr;
}

// The list is made on first use. Until then m_headers is null, which the searches and
// StoreVarnoqDatabase treat as empty.
CObList& CVarnoqDb::Headers()
{
    if (!m_headers)
        m_headers = new CObList;
    return *m_headers;
}

// Takes ownership: the header must come from new and is deleted here later. Names are not checked
// for duplicates.
void CVarnoqDb::AddHeader(CVarnoqObject* header)
{
    Headers().AddTail(header);
}

bool CVarnoqDb::RemoveHeader(const std::string& name)
{
    POSITION pos = FindFeature(name);
    if (!pos)
        return false;
    // The object is fetched through the position, so it must be deleted before RemoveAt makes that
    // position invalid.
    delete m_headers->GetAt(pos);
    m_headers->RemoveAt(pos);
    return true;
}

// Empties the list but keeps it, so a reference from Headers() stays valid. m_disk is not touched,
// so a later merge takes these headers as removed here.
void CVarnoqDb::RemoveAllHeaders()
{
    if (!m_headers)
        return;
    while (!m_headers->IsEmpty())
        delete m_headers->RemoveHead();
}
