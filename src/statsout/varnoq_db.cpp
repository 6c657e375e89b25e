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
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kDefaultDataFolder = 7; // the SPC data folder

std::uint64_t HeaderPrint(const CVarnoqObject& h)
{
    return VarnoqHeaderPrint(h.GetName());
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
    const std::uint64_t key = VarnoqTextPrint('P', full.lexically_normal().string());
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
// The fewest bytes a stored measurement takes: its class tag, included flag, value, time
// stamp and six empty texts.
constexpr std::size_t kLeastMeasurementBytes = 2 + 4 + 8 + 12 + 6;

// The file's headers; a missing file reads as none. False with the error otherwise. With
// `prints`, the prints of what was read are added to it.
bool ReadDatabaseFile(const std::string& path, CObList& read, std::string& error,
                      std::vector<std::uint64_t>* prints = nullptr)
{
    // Read in pieces as it is parsed: a database of a million measurements is not first
    // copied whole into fresh memory.
    VarnoqResult result;
    try {
        LoadArchiveFile(path, [&](CArchive& ar) {
            std::optional<VarnoqReadPrints> collecting;
            if (prints) {
                try {
                    prints->reserve(ar.Remaining() / kLeastMeasurementBytes + 1);
                } catch (const std::bad_alloc&) {
                    // the prints grow as they come
                }
                collecting.emplace(*prints);
            }
            result = ParseVarnoqDatabase(ar, read);
        });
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
    std::vector<std::uint64_t> prints; // what the file held, made as it is read
    if (!ReadDatabaseFile(path, read, error, &prints))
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
        const std::uint64_t seed = VarnoqHeaderSeed(h.GetName());
        ForEachMeasurement(h, [&](const CVarnoqData& d) { m_disk.seen.push_back(VarnoqMeasurementPrint(seed, d)); });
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
        const std::uint64_t seed = VarnoqHeaderSeed(theirs->GetName());
        ForEachMeasurement(*theirs, [&](const CVarnoqData& d) {
            if (!seen(VarnoqMeasurementPrint(seed, d)))
                added.push_back(&d);
        });
        if (!ours && !added.empty()) {
            ours = new CVarnoqObject;
            ours->Copy(*theirs);
            AddHeader(ours);
        }
        if (ours) {
            std::vector<std::uint64_t> have;
            ForEachMeasurement(*ours, [&](const CVarnoqData& d) { have.push_back(VarnoqMeasurementPrint(seed, d)); });
            std::sort(have.begin(), have.end());
            for (const CVarnoqData* d : added)
                if (!std::binary_search(have.begin(), have.end(), VarnoqMeasurementPrint(seed, *d)))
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
