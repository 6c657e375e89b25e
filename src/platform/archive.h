// The framework's persistent object format, byte for byte: little-endian numbers,
// length-prefixed texts, and object and class references with a shared index counter.
// A storing archive fills a byte buffer; a loading archive reads from a byte span, or from
// a source in pieces through a window of its own, and checks every count and length
// against the bytes that remain.
#pragma once
#include "platform/exceptions.h"
#include "platform/object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Where a storing archive can send its bytes as it goes.
class CArchiveSink {
public:
    /// Takes the next bytes; may throw, which ends the archive's use.
    virtual void Put(std::span<const std::uint8_t> bytes) = 0;

protected:
    ~CArchiveSink() = default;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    /// A storing archive writing into its own buffer (see Buffer()).
    CArchive();
    /// A storing archive handing its bytes to the sink a chunk at a time, and the rest at
    /// Flush: a large file is written without its whole image in memory. Buffer() holds
    /// only what the sink has not been given yet.
    explicit CArchive(CArchiveSink& sink);
    /// A loading archive over bytes that must outlive it.
    explicit CArchive(std::span<const std::uint8_t> data);
    /// The bytes must outlive the archive: a temporary buffer would dangle.
    explicit CArchive(std::vector<std::uint8_t>&&) = delete;
    /// Fills `buffer` with up to `size` bytes of the input and returns how many; 0 only at
    /// its end. Errors are thrown and pass through the archive's reads.
    using Source = std::function<std::size_t(std::uint8_t* buffer, std::size_t size)>;
    /// A loading archive over `size` bytes that `source` gives in turn, kept a window of
    /// `window` bytes (or the longest text) at a time: a large file is read without a copy
    /// of it in fresh memory. A source that ends early fails the read with endOfFile.
    CArchive(std::size_t size, Source source, std::size_t window = kDefaultWindow);
    static constexpr std::size_t kDefaultWindow = std::size_t{256} << 10;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    [[nodiscard]] bool IsLoading() const { return m_loading; }
    [[nodiscard]] bool IsStoring() const { return !m_loading; }

    /// The bytes written so far (storing archives).
    [[nodiscard]] const std::vector<std::uint8_t>& Buffer() const;
    [[nodiscard]] std::vector<std::uint8_t> TakeBuffer();
    /// Gives the sink every byte written so far (storing archives with a sink).
    void Flush();
    /// Read position and bytes left (loading archives).
    [[nodiscard]] std::size_t Position() const { return m_base + m_pos; }
    [[nodiscard]] std::size_t Remaining() const { return m_size - m_base - m_pos; }

    // Raw bytes. Read throws endOfFile when fewer bytes remain.
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);

    /// Numbers, little-endian, of their own width. Inline, as a file holds millions of
    /// them; growth, the wrong direction and the end of the bytes go through Write and Read
    /// (a storing archive has no input, a loading one no room for output).
    template <typename T>
        requires std::is_arithmetic_v<T>
    CArchive& operator<<(T value)
    {
        if (static_cast<std::size_t>(m_chunkEnd - m_cursor) >= sizeof value) {
            std::memcpy(m_cursor, &value, sizeof value);
            m_cursor += sizeof value;
        } else {
            Write(&value, sizeof value);
        }
        return *this;
    }
    template <typename T>
        requires std::is_arithmetic_v<T>
    CArchive& operator>>(T& value)
    {
        if (m_in.size() - m_pos >= sizeof value) {
            std::memcpy(&value, m_in.data() + m_pos, sizeof value);
            m_pos += sizeof value;
        } else {
            Read(&value, sizeof value);
        }
        return *this;
    }

    /// Texts: a 1-byte length below 255, else 0xFF and 16 bits below 0xFFFE, else
    /// 0xFF, 0xFFFF and 32 bits; then the characters without terminator.
    CArchive& operator<<(const std::string& text);
    CArchive& operator>>(std::string& text);
    /// The next text as a view into the loading archive's bytes (valid while they are,
    /// and for an archive reading a source until its next read). Inline for the short
    /// texts at hand, as records hold several each.
    [[nodiscard]] std::string_view ReadTextView()
    {
        if (m_pos < m_in.size()) {
            const std::size_t n = m_in[m_pos];
            if (n < 0xFF && m_in.size() - m_pos - 1 >= n) {
                const std::string_view text(reinterpret_cast<const char*>(m_in.data() + m_pos + 1), n);
                m_pos += 1 + n;
                return text;
            }
        }
        return ReadTextViewSlowly();
    }

    /// The next `size` bytes, taken, when a loading archive holds them at hand; null,
    /// taking nothing, otherwise. A record of fixed fields reads them in one step through
    /// it, and field by field after a null, so that a short input fails where it ends.
    [[nodiscard]] const std::uint8_t* TakeBytes(std::size_t size)
    {
        if (m_in.size() - m_pos < size)
            return nullptr;
        const std::uint8_t* bytes = m_in.data() + m_pos;
        m_pos += size;
        return bytes;
    }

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
    [[nodiscard]] CObject* ReadObject(const CRuntimeClass* required)
    {
        // Most records are new objects of the class the record before named: inline, as a
        // program holds hundreds of thousands of them.
        if (m_loading && !m_failed && m_in.size() - m_pos >= 2 && m_lastClass < m_loadedClasses.size()) {
            const LoadedClass& last = m_loadedClasses[m_lastClass];
            std::uint16_t tag = 0;
            std::memcpy(&tag, m_in.data() + m_pos, sizeof tag);
            if (last.index < kLastShortClassIndex && tag == (kClassReference | last.index) &&
                (!required || last.cls == required)) {
                m_pos += sizeof tag;
                m_objectSchema = last.schema;
                return ReadNewObject(last.cls);
            }
        }
        return ReadObjectSlowly(required);
    }

    /// Writes the elements as WriteObject writes a CObList holding them; null writes the
    /// absent object. For owners that keep their elements in a vector.
    template <typename T>
    void WriteObjectList(const std::vector<T*>* elements)
    {
        if (!elements) {
            WriteObject(nullptr);
            return;
        }
        WriteListHeader(elements->size());
        for (const T* element : *elements)
            WriteObject(element);
    }
    /// Reads an object reference that must name a CObList and appends its elements to
    /// `elements` instead of making the list; false for the absent object. The archive
    /// counts the list and its elements as ReadObject does, and on any exception nothing
    /// read by this call is left allocated. Not for archives that allow shared objects.
    bool ReadObjectList(std::vector<CObject*>& elements);
    /// The same, and `firstOther` tells where the first element that is absent or not of
    /// `elementClass` (or derived) lies among those appended: their count when there is
    /// none. The list is read whole either way; the caller decides. The classes are known
    /// as the elements are read, so a list of a million is not gone through again.
    bool ReadObjectList(std::vector<CObject*>& elements, const CRuntimeClass* elementClass, std::size_t& firstOther);

    /// The schema stored in the class record of the object being read, once; later
    /// calls give 0xFFFFFFFF, as the framework does.
    [[nodiscard]] unsigned GetObjectSchema()
    {
        const unsigned schema = m_objectSchema;
        m_objectSchema = 0xFFFFFFFFu;
        return schema;
    }

    /// Back references to objects read earlier are refused by default: the system's
    /// files give each object one owner, and two owners of one object would free it twice.
    /// Allowing them is asked before the first object is read (genericException after).
    void SetSharedObjectsAllowed(bool allowed);

    /// Throws CArchiveException with the cause, adding the read or write offset.
    [[noreturn]] void Fail(CArchiveException::Cause cause, const std::string& what) const;

    /// Nesting of objects inside objects that a loading archive accepts.
    static constexpr int kMaxDepth = 64;

private:
    // Which objects were stored, and at what index. A save enters hundreds of thousands
    // of objects and almost never meets one again, so the test of "seen" is a bit per
    // 8 bytes of address in bitmaps of 1 MiB of address space each (the objects of a
    // program lie close together), and the indices are a list in order, searched through
    // a map built at the first object met again. Freed with the archive.
    class StoreIndex {
    public:
        StoreIndex() = default;
        ~StoreIndex();
        StoreIndex(const StoreIndex&) = delete;
        StoreIndex& operator=(const StoreIndex&) = delete;
        /// The index of an object stored before; 0 when it was not.
        [[nodiscard]] std::uint32_t Find(const void* key);
        /// Enters the next index: an object not stored before, or null for a class.
        void Append(const void* key);

    private:
        struct Region;
        struct Log;
        // The bitmap word of the address, made when absent.
        std::uint64_t& BitsOf(std::uintptr_t address);

        std::unique_ptr<Log> m_log; // made at the first entry, as is everything else
        std::uintptr_t m_lastRegion = 0;
        std::uint64_t* m_lastBits = nullptr;
    };

    struct StoredClass {
        const CRuntimeClass* cls;
        std::uint32_t index;
    };
    struct LoadedClass {
        std::uint32_t index; // rising: searched by halves
        const CRuntimeClass* cls;
        unsigned schema; // the schema the class record stored
    };

    // A 16-bit reference to class record i is this bit and i, for i below the last index.
    static constexpr std::uint16_t kClassReference = 0x8000;
    static constexpr std::uint32_t kLastShortClassIndex = 0x7FFF;
    // ReadObject for any other tag, a short window and the errors.
    [[nodiscard]] CObject* ReadObjectSlowly(const CRuntimeClass* required);
    // ReadTextView for long texts, the end of the window and a storing archive.
    [[nodiscard]] std::string_view ReadTextViewSlowly();
    // Makes room for `size` more bytes of output.
    void Reserve(std::size_t size);
    [[nodiscard]] std::size_t BytesWritten() const;
    void WriteClass(const CRuntimeClass* cls);
    // The class record and the count of a list object that exists only as its elements.
    void WriteListHeader(std::size_t count);
    // A new object of the class, registered and read (the class record already read).
    CObject* ReadNewObject(const CRuntimeClass* cls);
    // Returns the class of a new object, or null with `objectTag` set for a reference.
    const CRuntimeClass* ReadClass(const CRuntimeClass* required, std::uint32_t& objectTag);
    [[nodiscard]] CObject* LoadedObject(std::uint32_t index) const;
    // The object a tag names that is no new object: the absent one, or one read before.
    CObject* ReadReference(std::uint32_t objectTag, const CRuntimeClass* required);
    // Whether a back reference names an object read before (or being read).
    [[nodiscard]] bool NamesObject(std::uint32_t index) const;
    [[nodiscard]] const LoadedClass* LoadedClassAt(std::uint32_t index) const;
    // Moves the unread bytes to the front of the window and reads until at least `size`
    // are there (a source's archive), or fails with endOfFile.
    void Refill(std::size_t size);
    bool m_loading;
    // Storing: the bytes go into chunks that never move, joined when the buffer is asked
    // for. One growing buffer would copy the file over and over into fresh memory, and
    // chunks this small come from the heap, whose memory a later save can use again.
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t used; // set when the next chunk starts
    };
    std::vector<Chunk> m_chunks;
    CArchiveSink* m_sink = nullptr; // with a sink there is one chunk, emptied into it
    std::size_t m_flushed = 0;      // bytes given to the sink
    std::uint8_t* m_cursor = nullptr;
    std::uint8_t* m_chunkEnd = nullptr;
    mutable std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in; // the bytes, or the window on a source's bytes
    std::size_t m_pos = 0;              // in m_in
    std::size_t m_base = 0;             // where m_in starts in the input
    std::size_t m_size = 0;             // of the whole input
    Source m_source;
    std::unique_ptr<std::uint8_t[]> m_window;
    std::size_t m_windowSize = 0;

    std::uint32_t m_mapCount = 1; // index 0 is the absent object
    StoreIndex m_storeIndex;
    std::vector<StoredClass> m_storedClasses; // a few: searched in turn
    // Loading with shared objects allowed: per index the object read, or for a class
    // record 1 + 2 x its place in m_loadedClasses (objects are aligned, so the low bit
    // tells them apart); 0 for the absent object and for objects whose read failed.
    // Without shared objects no object is named twice: the classes alone are kept, and a
    // file of a million records keeps no word for each.
    std::vector<std::uintptr_t> m_loaded;
    std::vector<LoadedClass> m_loadedClasses;
    std::size_t m_lastClass = 0; // the one the last class record or reference named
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
