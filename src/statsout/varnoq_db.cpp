#include "statsout/varnoq_db.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kDefaultDataFolder = 7; // the SPC data folder

// FNV-1a over the fields that identify a header (its name) or a measurement (its header,
// value, time stamp, texts and run index).
class Fingerprint {
public:
    explicit Fingerprint(char kind) { Add(&kind, 1); }
    Fingerprint& Add(const void* data, std::size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    Fingerprint& Add(const std::string& text)
    {
        const std::uint64_t n = text.size();
        Add(&n, sizeof n);
        return Add(text.data(), text.size());
    }
    template <typename T>
    Fingerprint& AddValue(T value)
    {
        return Add(&value, sizeof value);
    }
    [[nodiscard]] std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

std::uint64_t HeaderPrint(const CVarnoqObject& h)
{
    return Fingerprint('H').Add(h.GetName()).Value();
}

// The measurements' prints live in memory only and are made for every measurement a file
// holds, a million at a time: eight bytes a step, the header's name hashed once.
class WordPrint {
public:
    explicit WordPrint(std::uint64_t seed) : m_hash(seed) {}
    WordPrint& Word(std::uint64_t w)
    {
        m_hash = (m_hash ^ w) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 32;
        return *this;
    }
    WordPrint& Double(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return Word(bits);
    }
    WordPrint& Text(const std::string& text)
    {
        Word(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, 8);
            Word(w);
        }
        if (i < text.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, text.size() - i);
            Word(w);
        }
        return *this;
    }
    [[nodiscard]] std::uint64_t Value() const { return m_hash ^ (m_hash >> 29); }

private:
    std::uint64_t m_hash;
};

std::uint64_t HeaderSeed(const std::string& header)
{
    return Fingerprint('M').Add(header).Value();
}

// Two chains over the fields, joined at the end: each step of a chain waits for the one
// before, and two chains run side by side.
std::uint64_t MeasurementPrint(std::uint64_t headerSeed, const CVarnoqData& d)
{
    WordPrint a(headerSeed);
    WordPrint b(headerSeed ^ 0xD6E8FEB86659FD93ull);
    a.Double(d.m_value).Text(d.m_comment).Text(d.m_serialNumber).Text(d.m_fixture2);
    b.Double(d.m_timeStamp.m_dt)
        .Word(static_cast<std::uint32_t>(d.m_timeStamp.m_status) |
              static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.m_notIncluded)) << 32)
        .Word(static_cast<std::uint32_t>(d.m_runIndex))
        .Text(d.m_operator)
        .Text(d.m_fixture1)
        .Text(d.m_fixture3);
    return a.Word(b.Value()).Value();
}

template <typename F>
void ForEachMeasurement(const CVarnoqObject& h, F&& f)
{
    if (h.m_data)
        for (const CVarnoqData* data : *h.m_data)
            f(*data);
}

struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
};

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
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

bool SameFile(const CVarnoqDb::DiskState& disk, const FileIdentity& now)
{
    if (!disk.exists || !now.exists)
        return disk.exists == now.exists;
    return disk.device == now.device && disk.inode == now.inode && disk.size == now.size &&
           disk.modifiedNs == now.modifiedNs;
}

} // namespace

VarnoqFolderLock::VarnoqFolderLock(const std::string& path, bool exclusive)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    int rc = 0;
    do
        rc = ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

VarnoqFolderLock::~VarnoqFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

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
    if (full.has_parent_path()) {
        std::error_code error;
        if (std::filesystem::path absolute = std::filesystem::absolute(full, error); !error)
            full = absolute;
        lastFolderOfName[full.filename().string()] = full.string();
    } else if (const auto known = lastFolderOfName.find(full.string()); known != lastFolderOfName.end()) {
        full = known->second;
    }
    const std::uint64_t key = Fingerprint('P').Add(full.lexically_normal().string()).Value();
    return folder + name + Format("-%012llx", static_cast<unsigned long long>(key & 0xFFFFFFFFFFFFull)) + ".VNQ";
}

VarnoqResult ParseVarnoqDatabase(std::span<const std::uint8_t> bytes, CObList& headers)
{
    try {
        CArchive ar(bytes);
        return ParseVarnoqDatabase(ar, headers);
    } catch (const std::bad_alloc&) {
        return {"not enough memory to read the file"};
    }
}

VarnoqResult ParseVarnoqDatabase(CArchive& ar, CObList& headers)
{
    CObList read;
    try {
        read.Serialize(ar);
        int index = 0;
        for (POSITION pos = read.GetHeadPosition(); pos; ++index) {
            const CObject* element = read.GetNext(pos);
            if (!element || !element->IsKindOf(RUNTIME_CLASS(CVarnoqObject)))
                ar.Fail(CArchiveException::badClass,
                        Format("record %d of the file is %s, not a header", index + 1,
                               element ? element->GetRuntimeClass()->m_lpszClassName : "empty"));
        }
        if (ar.Remaining() != 0)
            ar.Fail(CArchiveException::genericException,
                    Format("%zu bytes follow the last header", ar.Remaining()));
    } catch (const CArchiveException& e) {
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
    while (!read.IsEmpty())
        headers.AddTail(read.RemoveHead());
    return {};
}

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
    const_cast<CObList*>(headers)->Serialize(ar);
    return ar.TakeBuffer();
}

CVarnoqDb::~CVarnoqDb()
{
    RemoveAllHeaders();
    delete m_headers;
}

namespace {
// The file's headers; a missing file reads as none. False with the error otherwise.
bool ReadDatabaseFile(const std::string& path, CObList& read, std::string& error)
{
    // Read in pieces as it is parsed: a database of a million measurements is not first
    // copied whole into fresh memory.
    VarnoqResult result;
    try {
        CFileReader file(path);
        CArchive ar(file.GetSize(), [&file](std::uint8_t* buffer, std::size_t size) { return file.Read(buffer, size); });
        result = ParseVarnoqDatabase(ar, read);
    } catch (const CFileException& e) {
        if (e.m_cause == CFileException::fileNotFound)
            return true;
        error = Format("The statistics database %s could not be read (%s).", path.c_str(), e.what());
        return false;
    }
    if (!result.ok()) {
        error = Format("The statistics database %s is damaged or not a statistics database, and was not "
                       "opened: %s.",
                       path.c_str(), result.error.c_str());
        return false;
    }
    return true;
}

void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
} // namespace

VarnoqResult CVarnoqDb::Load(const std::string& path)
{
    const VarnoqFolderLock lock(path, false);
    const FileIdentity identity = IdentityOf(path);
    CObList read;
    std::string error;
    if (!ReadDatabaseFile(path, read, error))
        return {error};
    m_disk.path = path;
    m_disk.known = true;
    m_disk.exists = identity.exists;
    m_disk.device = identity.device;
    m_disk.inode = identity.inode;
    m_disk.size = identity.size;
    m_disk.modifiedNs = identity.modifiedNs;
    Remember(path, &read);
    CObList& headers = Headers();
    while (!read.IsEmpty())
        headers.AddTail(read.RemoveHead());
    return {};
}

void CVarnoqDb::Remember(const std::string& path, const CObList* fileHeaders)
{
    m_disk.path = path;
    m_disk.seen.clear();
    if (!fileHeaders)
        return;
    std::size_t prints = 0;
    for (POSITION pos = fileHeaders->GetHeadPosition(); pos;) {
        const auto& h = *static_cast<const CVarnoqObject*>(fileHeaders->GetNext(pos));
        prints += 1 + (h.m_data ? h.m_data->size() : 0);
    }
    m_disk.seen.reserve(prints);
    for (POSITION pos = fileHeaders->GetHeadPosition(); pos;) {
        const auto& h = *static_cast<const CVarnoqObject*>(fileHeaders->GetNext(pos));
        m_disk.seen.push_back(HeaderPrint(h));
        const std::uint64_t seed = HeaderSeed(h.GetName());
        ForEachMeasurement(h, [&](const CVarnoqData& d) { m_disk.seen.push_back(MeasurementPrint(seed, d)); });
    }
    // Sorted when a merge first asks: most databases are never changed by another program
    // while open, and sorting a million prints took a good part of opening them.
    m_disk.sorted = false;
}

void CVarnoqDb::MergeAdditions(CObList& fileHeaders)
{
    if (!m_disk.sorted) {
        std::sort(m_disk.seen.begin(), m_disk.seen.end());
        m_disk.sorted = true;
    }
    auto seen = [this](std::uint64_t print) {
        return std::binary_search(m_disk.seen.begin(), m_disk.seen.end(), print);
    };
    while (!fileHeaders.IsEmpty()) {
        auto* theirs = static_cast<CVarnoqObject*>(fileHeaders.RemoveHead());
        CVarnoqObject* ours = FindHeader(theirs->GetName());
        if (!ours && !seen(HeaderPrint(*theirs))) {
            AddHeader(theirs); // a header the other program made
            continue;
        }
        // Measurements the other program added to a header we have (or removed: its new
        // measurements come back with it rather than being lost).
        std::vector<const CVarnoqData*> added;
        const std::uint64_t seed = HeaderSeed(theirs->GetName());
        ForEachMeasurement(*theirs, [&](const CVarnoqData& d) {
            if (!seen(MeasurementPrint(seed, d)))
                added.push_back(&d);
        });
        if (!ours && !added.empty()) {
            ours = new CVarnoqObject;
            ours->Copy(*theirs);
            AddHeader(ours);
        }
        if (ours) {
            std::vector<std::uint64_t> have;
            ForEachMeasurement(*ours, [&](const CVarnoqData& d) { have.push_back(MeasurementPrint(seed, d)); });
            std::sort(have.begin(), have.end());
            for (const CVarnoqData* d : added)
                if (!std::binary_search(have.begin(), have.end(), MeasurementPrint(seed, *d)))
                    ours->AddCopy(*d);
        }
        delete theirs;
    }
}

VarnoqResult CVarnoqDb::Save(const std::string& path)
{
    if (path.empty())
        return {"The statistics database has no file name yet."};
    const VarnoqFolderLock lock(path, true);
    // Changed since this holder last read or wrote it: another program saved meanwhile.
    if (m_disk.known && m_disk.path == path && !SameFile(m_disk, IdentityOf(path))) {
        CObList theirs;
        std::string error;
        if (!ReadDatabaseFile(path, theirs, error))
            return {Format("%s The statistics database was changed by another program since it was opened and "
                           "could not be read again, so it was not saved.",
                           error.c_str())};
        MergeAdditions(theirs);
        DeleteAll(theirs);
    }
    try {
        WriteFileAtomically(path, StoreVarnoqDatabase(m_headers));
    } catch (const CException& e) {
        return {Format("The statistics database could not be saved as %s (%s). The file on disk is unchanged.",
                       path.c_str(), e.what())};
    }
    const FileIdentity identity = IdentityOf(path);
    m_disk.known = true;
    m_disk.exists = identity.exists;
    m_disk.device = identity.device;
    m_disk.inode = identity.inode;
    m_disk.size = identity.size;
    m_disk.modifiedNs = identity.modifiedNs;
    Remember(path, m_headers);
    return {};
}

bool CVarnoqDb::LoadOrSave(bool store, bool quiet, const std::string& path)
{
    const VarnoqResult result = store ? Save(path) : Load(path);
    if (!result.ok() && !quiet)
        AfxMessageBox(result.error, MB_ICONEXCLAMATION);
    return result.ok();
}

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
        if (header->m_featureId == featureId && header->m_characteristic == static_cast<std::uint8_t>(code))
            return true;
    }
    return false;
}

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

CVarnoqObject* CVarnoqDb::FindHeader(const std::string& name) const
{
    POSITION pos = FindFeature(name);
    return pos ? static_cast<CVarnoqObject*>(m_headers->GetAt(pos)) : nullptr;
}

CObList& CVarnoqDb::Headers()
{
    if (!m_headers)
        m_headers = new CObList;
    return *m_headers;
}

void CVarnoqDb::AddHeader(CVarnoqObject* header)
{
    Headers().AddTail(header);
}

bool CVarnoqDb::RemoveHeader(const std::string& name)
{
    POSITION pos = FindFeature(name);
    if (!pos)
        return false;
    delete m_headers->GetAt(pos);
    m_headers->RemoveAt(pos);
    return true;
}

void CVarnoqDb::RemoveAllHeaders()
{
    if (!m_headers)
        return;
    while (!m_headers->IsEmpty())
        delete m_headers->RemoveHead();
}
