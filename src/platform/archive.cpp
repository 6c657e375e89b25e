/*
 * Stores and loads numbers, texts and object graphs as one tagged byte stream. Writes go through
 * Reserve into chunks, which are kept or handed to a sink; reads come from a span or from a window
 * that Refill slides over a source. WriteObject puts a class record before an object's own fields,
 * or just an index when the object was stored before, and ReadClass, ReadNewObject and
 * ReadReference undo that. Classes and objects draw their indices from one running count, so both
 * sides must count alike. A failure throws with the byte position, and after a failed object the
 * archive reads no further objects.
 */
#include "platform/archive.h"

#include "platform/ob_array.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <unordered_map>

static_assert(std::endian::native == std::endian::little, "the archive writes host-order numbers");

namespace {
constexpr std::uint16_t kNullTag = 0x0000;
// Followed by the schema, the name length and the name of a class met for the first time.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
// Says that the real tag follows in 32 bits, for indices that do not fit beside the 16-bit class
// bit.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// Keeps indices clear of the class bit in kBigClassTag.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFEu;
constexpr std::size_t kMaxClassName = 63;
} // namespace

CArchive::CArchive() : m_loading(false) {}

// The sink is held by address and must outlive the writes. Bytes reach it when the chunk has no
// room left or when Flush is called.
CArchive::CArchive(CArchiveSink& sink) : m_loading(false), m_sink(&sink) {}

// The bytes are not copied, so they must stay in place while the archive reads. Index 0 is filled
// at once because it stands for the absent object.
CArchive::CArchive(std::span<const std::uint8_t> data) : m_loading(true), m_in(data), m_size(data.size())
{
    m_loaded.push_back(0);
}

// The window is at least one byte and at most the whole input: a window of 0 over 100 bytes
// becomes 1, and 4096 over 10 bytes becomes 10.
CArchive::CArchive(std::size_t size, Source source, std::size_t window)
    : m_loading(true), m_size(size), m_source(std::move(source)), m_windowSize(std::min(std::max<std::size_t>(window, 1), size))
{
    m_window = std::make_unique_for_overwrite<std::uint8_t[]>(m_windowSize);
    // An empty view, so that the first read goes through Refill.
    m_in = {m_window.get(), std::size_t{0}};
    m_loaded.push_back(0);
}

void CArchive::SetSharedObjectsAllowed(bool allowed)
{
    // The objects read so far were not kept for back references.
    if (allowed && !m_sharedAllowed && m_loading && m_mapCount > 1)
        Fail(CArchiveException::genericException, "shared objects allowed after the first object was read");
    m_sharedAllowed = allowed;
}

// Does not return. The position is taken before the throw: the read position when loading, the
// bytes written when storing.
void CArchive::Fail(CArchiveException::Cause cause, const std::string& what) const
{
    const std::size_t at = m_loading ? Position() : BytesWritten();
    throw CArchiveException(cause, Format("at byte %zu: %s", at, what.c_str()));
}

namespace {
// Below the size the allocator maps on its own, so chunks come from the heap.
constexpr std::size_t kChunkSize = std::size_t{64} << 10;
} // namespace

// A chunk's used field is set when the next chunk is opened, so the last chunk is measured by the
// cursor instead. Bytes already given to the sink count through m_flushed.
std::size_t CArchive::BytesWritten() const
{
    std::size_t total = m_flushed;
    for (std::size_t i = 0; i + 1 < m_chunks.size(); ++i)
        total += m_chunks[i].used;
    if (!m_chunks.empty())
        total += static_cast<std::size_t>(m_cursor - m_chunks.back().bytes.get());
    return total;
}

// Joins the chunks afresh at each call. The reference shows the state at that call, and its
// contents change with the next Buffer or TakeBuffer. With a sink, only the bytes not yet flushed
// are still here.
const std::vector<std::uint8_t>& CArchive::Buffer() const
{
    m_out.clear();
    m_out.reserve(BytesWritten());
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const std::uint8_t* bytes = m_chunks[i].bytes.get();
        const std::size_t used =
            i + 1 < m_chunks.size() ? m_chunks[i].used : static_cast<std::size_t>(m_cursor - bytes);
        m_out.insert(m_out.end(), bytes, bytes + used);
    }
    return m_out;
}

// Empties the chunks but keeps the object and class indices, so later writes still refer to
// objects in the bytes taken.
std::vector<std::uint8_t> CArchive::TakeBuffer()
{
    std::vector<std::uint8_t> out;
    out.reserve(BytesWritten());
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const std::uint8_t* bytes = m_chunks[i].bytes.get();
        const std::size_t used =
            i + 1 < m_chunks.size() ? m_chunks[i].used : static_cast<std::size_t>(m_cursor - bytes);
        out.insert(out.end(), bytes, bytes + used);
        m_chunks[i].bytes.reset(); // the copy grows as the chunks go
    }
    m_chunks.clear();
    // Two null pointers mean no room, so the next write opens a new chunk.
    m_cursor = m_chunkEnd = nullptr;
    m_out.clear();
    return out;
}

// Does nothing without a sink. With one, Reserve keeps a single chunk, so the last chunk holds all
// that is waiting.
void CArchive::Flush()
{
    if (!m_sink || m_chunks.empty())
        return;
    std::uint8_t* start = m_chunks.back().bytes.get();
    const std::span<const std::uint8_t> bytes(start, static_cast<std::size_t>(m_cursor - start));
    // Counted as written before the sink can throw, so a failure reports where it stopped.
    m_cursor = start;
    m_flushed += bytes.size();
    if (!bytes.empty())
        m_sink->Put(bytes);
}

// Makes room for size bytes in one piece at m_cursor without moving it; the caller copies and
// advances.
void CArchive::Reserve(std::size_t size)
{
    if (m_loading)
        Fail(CArchiveException::readOnly, "write to a loading archive");
    if (static_cast<std::size_t>(m_chunkEnd - m_cursor) >= size)
        return;
    // With a sink the chunk is reused: flushing moves the cursor back to its start, and a new one
    // is made only if that is still too small.
    if (m_sink) {
        Flush();
        if (static_cast<std::size_t>(m_chunkEnd - m_cursor) >= size)
            return;
        // The first chunk, or a write larger than the chunk: one chunk of the size needed.
        const std::size_t chunk = std::max(size, kChunkSize);
        m_chunks.clear();
        m_chunks.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(chunk), 0});
        m_cursor = m_chunks.back().bytes.get();
        m_chunkEnd = m_cursor + chunk;
        return;
    }
    // Closes the chunk at its filled length. With 4000 of 4096 bytes used and 200 wanted, used
    // becomes 4000, the last 96 bytes stay unused, and the write starts a 64 KiB chunk.
    if (!m_chunks.empty())
        m_chunks.back().used = static_cast<std::size_t>(m_cursor - m_chunks.back().bytes.get());
    // Small archives stay small: the first chunk is 4 KiB.
    const std::size_t chunk = std::max(size, m_chunks.empty() ? std::size_t{4096} : kChunkSize);
    m_chunks.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(chunk), 0});
    m_cursor = m_chunks.back().bytes.get();
    m_chunkEnd = m_cursor + chunk;
}

void CArchive::Write(const void* data, std::size_t size)
{
    Reserve(size);
    // An empty write can arrive before there is a chunk, when m_cursor is null, which memcpy must
    // not be given.
    if (size)
        std::memcpy(m_cursor, data, size);
    m_cursor += size;
}

void CArchive::Read(void* data, std::size_t size)
{
    if (!m_loading)
        Fail(CArchiveException::writeOnly, "read from a storing archive");
    // Checked against the whole input before anything moves, so a short read takes no bytes.
    if (size > Remaining())
        Fail(CArchiveException::endOfFile, Format("%zu bytes wanted, %zu left", size, Remaining()));
    // An archive over a span has its whole input in m_in, so only a source gets as far as Refill.
    if (m_in.size() - m_pos < size)
        Refill(size);
    if (size)
        std::memcpy(data, m_in.data() + m_pos, size);
    m_pos += size;
}

// Brings at least size unread bytes together at the front of the window and fills the rest as far
// as it can. With a window of 8, m_pos at 6 and 4 bytes wanted, the 2 unread bytes move to the
// front and up to 6 new ones follow. Views into the window made earlier no longer hold afterwards.
void CArchive::Refill(std::size_t size)
{
    const std::size_t kept = m_in.size() - m_pos;
    if (size > m_windowSize) { // a text longer than the window
        // The unread bytes are copied before the old window is freed. The larger window then stays
        // in use.
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        if (kept)
            std::memcpy(larger.get(), m_in.data() + m_pos, kept);
        m_window = std::move(larger);
        m_windowSize = size;
    } else if (kept) {
        std::memmove(m_window.get(), m_in.data() + m_pos, kept);
    }
    // m_base is the input offset of the window's first byte, so it grows by what m_pos gives up
    // and the read position stays the same.
    m_base += m_pos;
    m_pos = 0;
    m_in = {m_window.get(), kept};
    const std::size_t want = std::min(m_windowSize, m_size - m_base);
    std::size_t have = kept;
    // A source may deliver less than asked for, so it is called until the window is full. A count
    // of 0, or one larger than the room offered, ends the loop.
    while (have < want) {
        const std::size_t n = m_source ? m_source(m_window.get() + have, want - have) : 0;
        if (n == 0 || n > want - have)
            break;
        have += n;
        // Updated after each piece so that the view matches the bytes held even if the next call
        // to the source throws.
        m_in = {m_window.get(), have};
    }
    // Stopping short of a full window is no failure as long as the bytes wanted now are there.
    if (have < size)
        Fail(CArchiveException::endOfFile,
             Format("the input ended %zu bytes before the %zu it was to hold", m_size - m_base - have, m_size));
}

// The length takes 1, 3 or 7 bytes: 254 is FE, 300 is FF 2C 01, and 65534 or more is FF FF FF and
// then 32 bits. 0xFFFE is not used as a length because the reader takes it for the mark of
// wide-character text.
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
    // Copied out, as the view points into the input window, which a later read may move.
    text = ReadTextView();
    return *this;
}

// The view points straight into m_in and, with a source, holds only until a later read refills the
// window.
std::string_view CArchive::ReadTextViewSlowly()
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
    // Comes before Refill so that a damaged length cannot make the window grow past the input.
    if (n > Remaining())
        Fail(CArchiveException::endOfFile, Format("text of %zu characters, %zu bytes left", n, Remaining()));
    if (m_in.size() - m_pos < n)
        Refill(n);
    const std::string_view text(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
    m_pos += n;
    return text;
}

// Cuts the text to size - 1 bytes so that a zero always ends the field: "ABCDE" in a field of 4 is
// stored as A, B, C, 0. The rest of the field is zeroed because a new chunk is not initialized.
void CArchive::WriteFixedText(const std::string& text, std::size_t size)
{
    if (size == 0)
        return;
    Reserve(size);
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(m_cursor, text.data(), n);
    std::memset(m_cursor + n, 0, size - n);
    m_cursor += size;
}

// Takes the whole field from the input but returns only the text before the first zero. A field
// without a zero gives all its bytes.
std::string CArchive::ReadFixedText(std::size_t size)
{
    if (size > Remaining())
        Fail(CArchiveException::endOfFile, Format("text field of %zu bytes, %zu left", size, Remaining()));
    if (m_in.size() - m_pos < size)
        Refill(size);
    const char* field = reinterpret_cast<const char*>(m_in.data() + m_pos);
    m_pos += size;
    const void* zero = std::memchr(field, 0, size);
    return std::string(field, zero ? static_cast<const char*>(zero) - field : size);
}

// 65534 is stored as FE FF; 65535 needs the long form, FF FF FF FF 00 00, because FFFF alone
// announces it.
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
    // Dividing avoids the overflow that count times size could have. With 100 bytes left and 8 per
    // item, 12 passes and 13 fails. A minimum of 0 turns the check off.
    if (minBytesPerItem && count > Remaining() / minBytesPerItem)
        Fail(CArchiveException::endOfFile, Format("count %zu cannot fit in the %zu bytes left", count, Remaining()));
    return count;
}

// Writes the full class record the first time and the class's index after that. Index 5 becomes
// 8005, while index 0x8000 becomes 7FFF followed by 80008000.
void CArchive::WriteClass(const CRuntimeClass* cls)
{
    for (const StoredClass& stored : m_storedClasses) {
        if (stored.cls != cls)
            continue;
        if (stored.index < kBigObjectTag)
            *this << static_cast<std::uint16_t>(kClassTag | stored.index);
        else
            *this << kBigObjectTag << static_cast<std::uint32_t>(kBigClassTag | stored.index);
        return;
    }
    const std::size_t nameLength = std::strlen(cls->m_lpszClassName);
    *this << kNewClassTag << static_cast<std::uint16_t>(cls->StoredSchema())
          << static_cast<std::uint16_t>(nameLength);
    Write(cls->m_lpszClassName, nameLength);
    if (m_mapCount >= kMaxMapCount)
        Fail(CArchiveException::genericException, "too many objects in one archive");
    m_storedClasses.push_back({cls, m_mapCount++});
    // Null takes up the class's place, so that positions in the store index count classes too.
    m_storeIndex.Append(nullptr);
}

// An object is known by its address, so it must stay alive until storing ends; another one created
// at the same address would be written as a reference to it. For the first object in an archive
// the class takes index 1 and the object 2; storing it again writes just the tag 2.
void CArchive::WriteObject(const CObject* object)
{
    if (m_loading)
        Fail(CArchiveException::readOnly, "write to a loading archive");
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (const std::uint32_t index = m_storeIndex.Find(object)) {
        if (index < kBigObjectTag)
            *this << static_cast<std::uint16_t>(index);
        else
            *this << kBigObjectTag << index;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    // Without a create function the reader could not make the object, so storing it is refused
    // before any byte is written.
    if (!cls->m_pfnCreateObject)
        Fail(CArchiveException::badClass, Format("class %s cannot be archived", cls->m_lpszClassName));
    WriteClass(cls);
    if (m_mapCount >= kMaxMapCount)
        Fail(CArchiveException::genericException, "too many objects in one archive");
    // Entered before Serialize runs, so that an object reached again through its own members
    // becomes a reference and not an endless recursion.
    m_storeIndex.Append(object);
    ++m_mapCount;
    const_cast<CObject*>(object)->Serialize(*this);
}

namespace {
constexpr unsigned kRegionShift = 20;                                  // 1 MiB of address space
// 1 MiB / 8 / 64 = 2048 words, a bitmap of 16 KiB for each region.
constexpr std::size_t kRegionWords = (std::size_t{1} << kRegionShift) / 8 / 64; // a bit per 8 bytes
constexpr std::size_t kLogPage = 16384;                                // entries of a log page
// A log entry names an object in 32 bits: the number of its region in the order the
// regions were met, then its 8-byte step in the region. The last region number is
// kNoObject's, which classes and the absent object take.
constexpr unsigned kStepBits = kRegionShift - 3;
constexpr std::uint32_t kStepMask = (std::uint32_t{1} << kStepBits) - 1;
// 15 bits are left for the region, so numbers 0 to 32766 can be used and 32767 is kept back.
constexpr std::uint32_t kRegionNumbers = (std::uint32_t{1} << (32 - kStepBits)) - 1;
constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
static_assert(alignof(CObject) >= 8, "objects are told apart by their 8-byte step");
} // namespace

// A bit is set once an object starting at that 8-byte step has been appended. The number is the
// region's place in regionOf.
struct CArchive::StoreIndex::Region {
    std::unique_ptr<std::uint64_t[]> bits;
    std::uint32_t number;
};

struct CArchive::StoreIndex::Log {
    // Entry i names what index i names, in pages small enough to come from the heap.
    std::vector<std::unique_ptr<std::uint32_t[]>> pages;
    std::size_t size = 0;
    // The bitmap and number of each region of address space met so far, by region.
    std::unordered_map<std::uintptr_t, Region> regions;
    std::vector<std::uintptr_t> regionOf; // by number
    std::uint32_t lastNumber = 0;         // of the region BitsOf looked at last
    // Built from the entries at the first object met again (or when the region numbers
    // run out), and kept up from then on.
    std::unordered_map<const void*, std::uint32_t> indices;
    bool indexed = false;

    void BuildIndex()
    {
        indices.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t entry = pages[i / kLogPage][i % kLogPage];
            if (entry == kNoObject)
                continue;
            // Undoes the packing done in Append: the region's number gives the high address bits,
            // the step the low ones.
            const std::uintptr_t address = (regionOf[entry >> kStepBits] << kRegionShift) |
                                           (std::uintptr_t{entry & kStepMask} << 3);
            indices.emplace(reinterpret_cast<const void*>(address), static_cast<std::uint32_t>(i));
        }
        indexed = true;
    }
};

// Defined here because destroying the log needs the complete Log type.
CArchive::StoreIndex::~StoreIndex() = default;

// Returns the 64-bit word that covers the address; the caller picks the bit. An address whose low
// 20 bits are 0x00458 is step 139 of its region, so it has word 2, bit 11.
std::uint64_t& CArchive::StoreIndex::BitsOf(std::uintptr_t address)
{
    const std::uintptr_t region = address >> kRegionShift;
    const std::size_t word = (address & ((std::uintptr_t{1} << kRegionShift) - 1)) >> 9;
    // Neighbouring objects tend to share a region, so the last one is remembered and the map is
    // skipped. The pointer stays good when the map grows because the bitmap is allocated on its
    // own.
    if (!m_lastBits || m_lastRegion != region) {
        Log& log = *m_log;
        Region& met = log.regions[region];
        if (!met.bits) {
            met.bits = std::make_unique<std::uint64_t[]>(kRegionWords);
            met.number = static_cast<std::uint32_t>(log.regionOf.size());
            log.regionOf.push_back(region);
        }
        m_lastRegion = region;
        m_lastBits = met.bits.get();
        log.lastNumber = met.number;
    }
    return m_lastBits[word];
}

// Returns 0 for an unknown object, which is why index 0 belongs to none. A clear bit settles that
// without the hash map, so an archive that repeats no object does without the map unless region
// numbers run out.
std::uint32_t CArchive::StoreIndex::Find(const void* key)
{
    if (!m_log)
        return 0;
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    if (!(BitsOf(address) & (std::uint64_t{1} << ((address >> 3) & 63))))
        return 0;
    Log& log = *m_log;
    if (!log.indexed)
        log.BuildIndex();
    const auto it = log.indices.find(key);
    return it == log.indices.end() ? 0 : it->second;
}

// Gives the key the next index. A null key uses up an index but cannot be found again.
void CArchive::StoreIndex::Append(const void* key)
{
    if (!m_log) {
        m_log = std::make_unique<Log>();
        // Goes one level deep only, since m_log is set by now.
        Append(nullptr); // index 0, the absent object
    }
    Log& log = *m_log;
    if (log.size % kLogPage == 0)
        log.pages.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kLogPage));
    std::uint32_t entry = kNoObject;
    if (key) {
        const auto address = reinterpret_cast<std::uintptr_t>(key);
        BitsOf(address) |= std::uint64_t{1} << ((address >> 3) & 63);
        // BitsOf has just set lastNumber to this object's region. A number too large to pack
        // switches to the map, built from the earlier entries, which could all be packed.
        if (!log.indexed && log.lastNumber >= kRegionNumbers)
            log.BuildIndex();
        if (log.indexed)
            log.indices.emplace(key, static_cast<std::uint32_t>(log.size));
        else
            entry = (log.lastNumber << kStepBits) | static_cast<std::uint32_t>((address >> 3) & kStepMask);
    }
    log.pages.back()[log.size % kLogPage] = entry;
    ++log.size;
}

// Returns the class when a new object follows. Otherwise it returns null and puts the reference in
// objectTag, 0 for the absent object. m_objectSchema is overwritten by each class record, so a
// Serialize that needs it must take it before reading nested objects.
const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* required, std::uint32_t& objectTag)
{
    std::uint16_t tag = 0;
    *this >> tag;
    // Most records name the class the one before named: that path stays short.
    if ((tag & kClassTag) && tag != kNewClassTag && m_lastClass < m_loadedClasses.size()) [[likely]] {
        const LoadedClass& last = m_loadedClasses[m_lastClass];
        // A class that does not suit the caller falls through to the full path, which reports it.
        if (last.index == static_cast<std::uint32_t>(tag & ~kClassTag) &&
            (!required || last.cls == required || last.cls->IsDerivedFrom(required))) [[likely]] {
            m_objectSchema = last.schema;
            return last.cls;
        }
    }
    // Brings both tag sizes to the 32-bit form: 8005 becomes 80000005, and 0005 stays 5.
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
        // Another schema is accepted only for a versionable class, which can then read by the
        // stored number.
        if (cls->StoredSchema() != schema) {
            if (!cls->IsVersionable())
                Fail(CArchiveException::badSchema,
                     Format("class %s has schema %u, the file holds %u", cls->m_lpszClassName,
                            cls->StoredSchema(), schema));
        }
        m_objectSchema = schema;
        if (m_mapCount >= kMaxMapCount)
            Fail(CArchiveException::genericException, "too many objects in one archive");
        // Classes are kept as odd numbers, 1 for the first and 7 for the fourth. Object pointers
        // are even, so LoadedObject can tell them apart by the low bit.
        if (m_sharedAllowed)
            m_loaded.push_back(1 + 2 * std::uintptr_t{m_loadedClasses.size()});
        // Added in rising index order, which the binary search in LoadedClassAt relies on.
        m_loadedClasses.push_back({m_mapCount, cls, schema});
        m_lastClass = m_loadedClasses.size() - 1;
        ++m_mapCount;
    } else {
        const std::uint32_t index = obTag & ~kBigClassTag;
        const LoadedClass* loaded = LoadedClassAt(index);
        if (!loaded)
            Fail(CArchiveException::badIndex, Format("class reference %u names no class", index));
        m_lastClass = static_cast<std::size_t>(loaded - m_loadedClasses.data());
        cls = loaded->cls;
        // Every object of a class reads with the schema its first class record stored.
        m_objectSchema = loaded->schema;
    }
    if (required && !cls->IsDerivedFrom(required))
        Fail(CArchiveException::badClass,
             Format("%s where %s is required", cls->m_lpszClassName, required->m_lpszClassName));
    return cls;
}

CObject* CArchive::ReadObjectSlowly(const CRuntimeClass* required)
{
    if (!m_loading)
        Fail(CArchiveException::writeOnly, "read from a storing archive");
    // A failed object leaves the position somewhere inside a record, so what follows could not be
    // read as a tag.
    if (m_failed)
        Fail(CArchiveException::genericException, "read after a failed read");
    std::uint32_t objectTag = 0;
    const CRuntimeClass* cls = ReadClass(required, objectTag);
    // A new object belongs to the caller. A reference returns the pointer already given out, which
    // must not be deleted a second time.
    return cls ? ReadNewObject(cls) : ReadReference(objectTag, required);
}

CObject* CArchive::ReadReference(std::uint32_t objectTag, const CRuntimeClass* required)
{
    if (objectTag == kNullTag)
        return nullptr;
    // Without sharing, the null tag is the only reference accepted. The index is still looked at
    // so that the message can tell a repeated object from a meaningless number.
    if (!m_sharedAllowed) {
        if (!NamesObject(objectTag))
            Fail(CArchiveException::badIndex, Format("object reference %u names no object", objectTag));
        Fail(CArchiveException::badIndex, Format("object %u is referenced a second time", objectTag));
    }
    CObject* object = LoadedObject(objectTag);
    if (!object)
        Fail(CArchiveException::badIndex, Format("object reference %u names no object", objectTag));
    if (required && !object->IsKindOf(required))
        Fail(CArchiveException::badClass,
             Format("%s where %s is required", object->GetRuntimeClass()->m_lpszClassName,
                    required->m_lpszClassName));
    return object;
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* cls)
{
    // Nested objects recurse through Serialize, so the limit protects the call stack.
    if (m_depth >= kMaxDepth)
        Fail(CArchiveException::genericException, "objects nested too deeply");
    std::unique_ptr<CObject> object(cls->CreateObject());
    const std::size_t index = m_loaded.size();
    // Recorded before Serialize, as on the storing side, so that nested objects get the following
    // indices and may refer back to this one.
    if (m_sharedAllowed)
        m_loaded.push_back(reinterpret_cast<std::uintptr_t>(object.get()));
    ++m_mapCount;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The object frees what it had attached; the archive is finished.
        if (m_sharedAllowed)
            m_loaded[index] = 0;
        m_failed = true;
        --m_depth;
        throw;
    }
    --m_depth;
    return object.release();
}

void CArchive::WriteListHeader(std::size_t count)
{
    if (m_loading)
        Fail(CArchiveException::readOnly, "write to a loading archive");
    WriteClass(RUNTIME_CLASS(CObList));
    if (m_mapCount >= kMaxMapCount)
        Fail(CArchiveException::genericException, "too many objects in one archive");
    ++m_mapCount; // a list that is not an object: no other reference can name it
    WriteCount(count);
}

// For callers that do not check the element class.
bool CArchive::ReadObjectList(std::vector<CObject*>& elements)
{
    std::size_t firstOther = 0;
    return ReadObjectList(elements, nullptr, firstOther);
}

// Appends the list's elements, which the caller then owns, and returns false for an absent list.
// firstOther is the place, counted from the first one appended, of the first element that is null
// or not of elementClass, or the count if there is none: with three elements and a null second, it
// is 1.
bool CArchive::ReadObjectList(std::vector<CObject*>& elements, const CRuntimeClass* elementClass,
                              std::size_t& firstOther)
{
    firstOther = 0;
    if (!m_loading)
        Fail(CArchiveException::writeOnly, "read from a storing archive");
    if (m_failed)
        Fail(CArchiveException::genericException, "read after a failed read");
    // The list is not created as an object, so a later reference would have nothing to point to.
    if (m_sharedAllowed)
        Fail(CArchiveException::genericException, "a list read into place cannot be shared");
    std::uint32_t objectTag = 0;
    const CRuntimeClass* cls = ReadClass(RUNTIME_CLASS(CObList), objectTag);
    if (!cls) {
        if (objectTag == kNullTag)
            return false;
        if (!NamesObject(objectTag))
            Fail(CArchiveException::badIndex, Format("object reference %u names no object", objectTag));
        Fail(CArchiveException::badIndex, Format("object %u is referenced a second time", objectTag));
    }
    const std::size_t before = elements.size();
    if (cls != RUNTIME_CLASS(CObList)) {
        // A class derived from the list reads its own fields too: read it whole, keep its elements.
        std::unique_ptr<CObject> object(ReadNewObject(cls));
        auto* list = static_cast<CObList*>(object.get());
        try {
            // Room is made before the elements move, so that push_back cannot throw while they
            // change owner.
            elements.reserve(before + static_cast<std::size_t>(list->GetCount()));
        } catch (...) {
            // Frees the list together with its elements; release keeps the unique_ptr from
            // deleting it again.
            DeleteArchivedObject(object.release());
            throw;
        }
        while (!list->IsEmpty())
            elements.push_back(list->RemoveHead());
        firstOther = elements.size() - before;
        if (elementClass)
            for (std::size_t i = before; i < elements.size(); ++i)
                if (!elements[i] || !elements[i]->IsKindOf(elementClass)) {
                    firstOther = i - before;
                    break;
                }
        return true;
    }
    if (m_depth >= kMaxDepth)
        Fail(CArchiveException::genericException, "objects nested too deeply");
    // The list takes its index, so that a second reference to it is refused.
    ++m_mapCount;
    ++m_depth;
    try {
        const std::size_t count = ReadCount();
        // Reserving here also means that push_back cannot throw and lose an object just read.
        elements.reserve(before + count);
        firstOther = count;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t objectTag = 0;
            const CRuntimeClass* cls = ReadClass(nullptr, objectTag);
            // With sharing off, ReadReference either returns null or throws, so no element appears
            // twice.
            elements.push_back(cls ? ReadNewObject(cls) : ReadReference(objectTag, nullptr));
            // firstOther still equal to count means that none was found yet, so only the first
            // mismatch is kept.
            if (elementClass && firstOther == count &&
                (!cls || (cls != elementClass && !cls->IsDerivedFrom(elementClass))))
                firstOther = i;
        }
    } catch (...) {
        // Stops at before: elements the caller already had are left alone.
        while (elements.size() > before) {
            DeleteArchivedObject(elements.back());
            elements.pop_back();
        }
        m_failed = true;
        --m_depth;
        throw;
    }
    --m_depth;
    return true;
}

// The search finds the first class at or above the index, which must then match exactly. With
// classes at 1 and 4, index 3 lands on 4 and gives null.
const CArchive::LoadedClass* CArchive::LoadedClassAt(std::uint32_t index) const
{
    const auto it = std::lower_bound(m_loadedClasses.begin(), m_loadedClasses.end(), index,
                                     [](const LoadedClass& c, std::uint32_t i) { return c.index < i; });
    return it != m_loadedClasses.end() && it->index == index ? &*it : nullptr;
}

// Works from the count and the class table, as m_loaded is not filled while sharing is off.
bool CArchive::NamesObject(std::uint32_t index) const
{
    // Every index below the count is a class or an object; one whose read failed cannot be
    // named, as nothing is read after a failure.
    return index != 0 && index < m_mapCount && !LoadedClassAt(index);
}

CObject* CArchive::LoadedObject(std::uint32_t index) const
{
    // Index 0 and an object whose read failed hold 0, which comes out as null below.
    if (index >= m_loaded.size() || (m_loaded[index] & 1))
        return nullptr;
    return reinterpret_cast<CObject*>(m_loaded[index]);
}

// Deletes lists and arrays with their elements, at any depth; other objects are left to their own
// destructors. An element must be held in one place only, or it would be deleted twice.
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
        // The pointers are dead by now, so they are dropped before the array itself goes.
        array->RemoveAll();
    }
    delete object;
}
