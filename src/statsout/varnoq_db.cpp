#include "statsout/varnoq_db.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_object.h"

namespace {

constexpr unsigned kDefaultDataFolder = 7; // the SPC data folder

} // namespace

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
    return folder + name + ".VNQ";
}

VarnoqResult ParseVarnoqDatabase(std::span<const std::uint8_t> bytes, CObList& headers)
{
    CObList read;
    try {
        CArchive ar(bytes);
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

VarnoqResult CVarnoqDb::Load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException& e) {
        if (e.m_cause == CFileException::fileNotFound) {
            Headers();
            return {};
        }
        return {Format("The statistics database %s could not be read (%s).", path.c_str(), e.what())};
    }
    CObList read;
    VarnoqResult result = ParseVarnoqDatabase(bytes, read);
    if (!result.ok())
        return {Format("The statistics database %s is damaged or not a statistics database, and was not "
                       "opened: %s.",
                       path.c_str(), result.error.c_str())};
    CObList& headers = Headers();
    while (!read.IsEmpty())
        headers.AddTail(read.RemoveHead());
    return {};
}

VarnoqResult CVarnoqDb::Save(const std::string& path) const
{
    if (path.empty())
        return {"The statistics database has no file name yet."};
    try {
        WriteFileAtomically(path, StoreVarnoqDatabase(m_headers));
    } catch (const CException& e) {
        return {Format("The statistics database could not be saved as %s (%s). The file on disk is unchanged.",
                       path.c_str(), e.what())};
    }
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
