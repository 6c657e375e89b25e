// The framework's persistent object format, byte for byte: little-endian numbers,
// length-prefixed texts, and object and class references with a shared index counter.
// A storing archive fills a byte buffer; a loading archive reads from a byte span whose
// every count and length is checked against the bytes that remain.
#pragma once
#include "platform/exceptions.h"
#include "platform/object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    /// A storing archive writing into its own buffer (see Buffer()).
    CArchive();
    /// A loading archive over bytes that must outlive it.
    explicit CArchive(std::span<const std::uint8_t> data);
    /// The bytes must outlive the archive: a temporary buffer would dangle.
    explicit CArchive(std::vector<std::uint8_t>&&) = delete;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    [[nodiscard]] bool IsLoading() const { return m_loading; }
    [[nodiscard]] bool IsStoring() const { return !m_loading; }

    /// The bytes written so far (storing archives).
    [[nodiscard]] const std::vector<std::uint8_t>& Buffer() const { return m_out; }
    [[nodiscard]] std::vector<std::uint8_t> TakeBuffer() { return std::move(m_out); }
    /// Read position and bytes left (loading archives).
    [[nodiscard]] std::size_t Position() const { return m_pos; }
    [[nodiscard]] std::size_t Remaining() const { return m_in.size() - m_pos; }

    // Raw bytes. Read throws endOfFile when fewer bytes remain.
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);

    /// Numbers, little-endian, of their own width.
    template <typename T>
        requires std::is_arithmetic_v<T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <typename T>
        requires std::is_arithmetic_v<T>
    CArchive& operator>>(T& value)
    {
        Read(&value, sizeof value);
        return *this;
    }

    /// Texts: a 1-byte length below 255, else 0xFF and 16 bits below 0xFFFE, else
    /// 0xFF, 0xFFFF and 32 bits; then the characters without terminator.
    CArchive& operator<<(const std::string& text);
    CArchive& operator>>(std::string& text);

    /// A fixed-size, zero-terminated text field of `size` bytes: written padded with
    /// zeros (cut to size-1 characters); read and cut at the first zero or the field end.
    void WriteFixedText(const std::string& text, std::size_t size);
    [[nodiscard]] std::string ReadFixedText(std::size_t size);

    /// Element counts: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
    void WriteCount(std::size_t count);
    /// Reads a count and checks that `minBytesPerItem` x count bytes can still follow.
    [[nodiscard]] std::size_t ReadCount(std::size_t minBytesPerItem = 2);

    /// An object reference: the absent tag, a back reference, or the class reference
    /// followed by the object's Serialize.
    void WriteObject(const CObject* object);
    /// Reads an object reference. With `required`, the object must be of that class or
    /// one derived from it (badClass). The caller owns the returned object; on any
    /// exception nothing read by this call is left allocated.
    [[nodiscard]] CObject* ReadObject(const CRuntimeClass* required);

    /// The schema stored in the class record of the object being read, once; later
    /// calls give 0xFFFFFFFF, as the framework does.
    [[nodiscard]] unsigned GetObjectSchema();

    /// Back references to objects read earlier are refused by default: the system's
    /// files give each object one owner, and two owners of one object would free it twice.
    void SetSharedObjectsAllowed(bool allowed) { m_sharedAllowed = allowed; }

    /// Throws CArchiveException with the cause, adding the read or write offset.
    [[noreturn]] void Fail(CArchiveException::Cause cause, const std::string& what) const;

    /// Nesting of objects inside objects that a loading archive accepts.
    static constexpr int kMaxDepth = 64;

private:
    void WriteClass(const CRuntimeClass* cls);
    // Returns the class of a new object, or null with `objectTag` set for a reference.
    const CRuntimeClass* ReadClass(const CRuntimeClass* required, std::uint32_t& objectTag);

    struct LoadEntry {
        const CRuntimeClass* cls; // set for class entries
        CObject* object;          // set for object entries
        unsigned schema;          // class entries: the schema the class record stored
    };

    bool m_loading;
    std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;

    std::uint32_t m_mapCount = 1; // index 0 is the absent object
    std::unordered_map<const void*, std::uint32_t> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    unsigned m_objectSchema = 0xFFFFFFFFu;
    bool m_sharedAllowed = false;
    int m_depth = 0;
    bool m_failed = false;
};

/// Deletes an object read from an archive together with everything it holds. Lists and
/// arrays do not own their elements, but every object a loading archive creates has exactly
/// one holder, so a load that fails part way frees the elements of such containers too.
void DeleteArchivedObject(CObject* object);

/// Reads an object reference that must be of class T (or derived), typed.
template <typename T>
[[nodiscard]] T* ReadObjectAs(CArchive& ar)
{
    return static_cast<T*>(ar.ReadObject(T::GetThisClass()));
}
