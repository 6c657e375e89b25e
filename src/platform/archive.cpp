#include "platform/archive.h"

#include "platform/ob_array.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <bit>
#include <memory>

static_assert(std::endian::native == std::endian::little, "the archive writes host-order numbers");

namespace {
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFEu;
constexpr std::size_t kMaxClassName = 63;
} // namespace

CArchive::CArchive() : m_loading(false)
{
    m_out.reserve(4096);
}

CArchive::CArchive(std::span<const std::uint8_t> data) : m_loading(true), m_in(data)
{
    m_loadArray.push_back({nullptr, nullptr, 0});
}

void CArchive::Fail(CArchiveException::Cause cause, const std::string& what) const
{
    const std::size_t at = m_loading ? m_pos : m_out.size();
    throw CArchiveException(cause, Format("at byte %zu: %s", at, what.c_str()));
}

void CArchive::Write(const void* data, std::size_t size)
{
    if (m_loading)
        Fail(CArchiveException::readOnly, "write to a loading archive");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
}

void CArchive::Read(void* data, std::size_t size)
{
    if (!m_loading)
        Fail(CArchiveException::writeOnly, "read from a storing archive");
    if (size > Remaining())
        Fail(CArchiveException::endOfFile, Format("%zu bytes wanted, %zu left", size, Remaining()));
    if (size)
        std::memcpy(data, m_in.data() + m_pos, size);
    m_pos += size;
}

CArchive& CArchive::operator<<(const std::string& text)
{
    const std::size_t n = text.size();
    if (n < 255) {
        *this << static_cast<std::uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
    } else {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(n);
    }
    Write(text.data(), n);
    return *this;
}

CArchive& CArchive::operator>>(std::string& text)
{
    std::uint8_t b = 0;
    *this >> b;
    std::size_t n = b;
    if (b == 0xFF) {
        std::uint16_t w = 0;
        *this >> w;
        n = w;
        if (w == 0xFFFE)
            Fail(CArchiveException::badSchema, "wide-character text in a byte-text archive");
        if (w == 0xFFFF) {
            std::uint32_t d = 0;
            *this >> d;
            n = d;
        }
    }
    if (n > Remaining())
        Fail(CArchiveException::endOfFile, Format("text of %zu characters, %zu bytes left", n, Remaining()));
    text.assign(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
    m_pos += n;
    return *this;
}

void CArchive::WriteFixedText(const std::string& text, std::size_t size)
{
    if (size == 0)
        return;
    std::vector<char> field(size, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), size - 1));
    Write(field.data(), size);
}

std::string CArchive::ReadFixedText(std::size_t size)
{
    if (size > Remaining())
        Fail(CArchiveException::endOfFile, Format("text field of %zu bytes, %zu left", size, Remaining()));
    const char* field = reinterpret_cast<const char*>(m_in.data() + m_pos);
    m_pos += size;
    const void* zero = std::memchr(field, 0, size);
    return std::string(field, zero ? static_cast<const char*>(zero) - field : size);
}

void CArchive::WriteCount(std::size_t count)
{
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
    } else {
        *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(count);
    }
}

std::size_t CArchive::ReadCount(std::size_t minBytesPerItem)
{
    std::uint16_t w = 0;
    *this >> w;
    std::size_t count = w;
    if (w == 0xFFFF) {
        std::uint32_t d = 0;
        *this >> d;
        count = d;
    }
    if (minBytesPerItem && count > Remaining() / minBytesPerItem)
        Fail(CArchiveException::endOfFile, Format("count %zu cannot fit in the %zu bytes left", count, Remaining()));
    return count;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        if (it->second < kBigObjectTag)
            *this << static_cast<std::uint16_t>(kClassTag | it->second);
        else
            *this << kBigObjectTag << static_cast<std::uint32_t>(kBigClassTag | it->second);
        return;
    }
    const std::size_t nameLength = std::strlen(cls->m_lpszClassName);
    *this << kNewClassTag << static_cast<std::uint16_t>(cls->StoredSchema())
          << static_cast<std::uint16_t>(nameLength);
    Write(cls->m_lpszClassName, nameLength);
    if (m_mapCount >= kMaxMapCount)
        Fail(CArchiveException::genericException, "too many objects in one archive");
    m_storeMap.emplace(cls, m_mapCount++);
}

void CArchive::WriteObject(const CObject* object)
{
    if (m_loading)
        Fail(CArchiveException::readOnly, "write to a loading archive");
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        if (it->second < kBigObjectTag)
            *this << static_cast<std::uint16_t>(it->second);
        else
            *this << kBigObjectTag << it->second;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls->m_pfnCreateObject)
        Fail(CArchiveException::badClass, Format("class %s cannot be archived", cls->m_lpszClassName));
    WriteClass(cls);
    if (m_mapCount >= kMaxMapCount)
        Fail(CArchiveException::genericException, "too many objects in one archive");
    m_storeMap.emplace(object, m_mapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* required, std::uint32_t& objectTag)
{
    std::uint16_t tag = 0;
    *this >> tag;
    std::uint32_t obTag = 0;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        objectTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        if (nameLength == 0 || nameLength > kMaxClassName)
            Fail(CArchiveException::badClass, Format("class name of %u characters", nameLength));
        std::string name(nameLength, '\0');
        Read(name.data(), nameLength);
        cls = CRuntimeClass::FromName(name);
        if (!cls)
            Fail(CArchiveException::badClass, "unknown class \"" + name + "\"");
        if (cls->StoredSchema() != schema) {
            if (!cls->IsVersionable())
                Fail(CArchiveException::badSchema,
                     Format("class %s has schema %u, the file holds %u", cls->m_lpszClassName,
                            cls->StoredSchema(), schema));
        }
        m_objectSchema = schema;
        if (m_mapCount >= kMaxMapCount)
            Fail(CArchiveException::genericException, "too many objects in one archive");
        m_loadArray.push_back({cls, nullptr, schema});
        ++m_mapCount;
    } else {
        const std::uint32_t index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls)
            Fail(CArchiveException::badIndex, Format("class reference %u names no class", index));
        cls = m_loadArray[index].cls;
        // Every object of a class reads with the schema its first class record stored.
        m_objectSchema = m_loadArray[index].schema;
    }
    if (required && !cls->IsDerivedFrom(required))
        Fail(CArchiveException::badClass,
             Format("%s where %s is required", cls->m_lpszClassName, required->m_lpszClassName));
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* required)
{
    if (!m_loading)
        Fail(CArchiveException::writeOnly, "read from a storing archive");
    if (m_failed)
        Fail(CArchiveException::genericException, "read after a failed read");
    std::uint32_t objectTag = 0;
    const CRuntimeClass* cls = ReadClass(required, objectTag);
    if (!cls) {
        if (objectTag == kNullTag)
            return nullptr;
        if (objectTag >= m_loadArray.size() || !m_loadArray[objectTag].object)
            Fail(CArchiveException::badIndex, Format("object reference %u names no object", objectTag));
        if (!m_sharedAllowed)
            Fail(CArchiveException::badIndex, Format("object %u is referenced a second time", objectTag));
        CObject* object = m_loadArray[objectTag].object;
        if (required && !object->IsKindOf(required))
            Fail(CArchiveException::badClass,
                 Format("%s where %s is required", object->GetRuntimeClass()->m_lpszClassName,
                        required->m_lpszClassName));
        return object;
    }

    if (m_depth >= kMaxDepth)
        Fail(CArchiveException::genericException, "objects nested too deeply");
    std::unique_ptr<CObject> object(cls->CreateObject());
    const std::size_t index = m_loadArray.size();
    m_loadArray.push_back({nullptr, object.get(), 0});
    ++m_mapCount;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The object frees what it had attached; the archive is finished.
        m_loadArray[index].object = nullptr;
        m_failed = true;
        --m_depth;
        throw;
    }
    --m_depth;
    return object.release();
}

unsigned CArchive::GetObjectSchema()
{
    const unsigned schema = m_objectSchema;
    m_objectSchema = 0xFFFFFFFFu;
    return schema;
}

void DeleteArchivedObject(CObject* object)
{
    if (!object)
        return;
    if (object->IsKindOf(RUNTIME_CLASS(CObList))) {
        auto* list = static_cast<CObList*>(object);
        while (!list->IsEmpty())
            DeleteArchivedObject(list->RemoveHead());
    } else if (object->IsKindOf(RUNTIME_CLASS(CObArray))) {
        auto* array = static_cast<CObArray*>(object);
        for (int i = 0; i < array->GetSize(); ++i)
            DeleteArchivedObject(array->GetAt(i));
        array->RemoveAll();
    }
    delete object;
}
