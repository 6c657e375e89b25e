#include "model/hit_tp.h"

#include "model/pcs_transform.h"
#include "platform/archive.h"
#include "platform/sanitizer.h"

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <new>

IMPLEMENT_SERIAL(hit_tp, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// A block is aligned to its size, so a hit finds its block by rounding its address down.
// Small enough to come from the heap rather than fresh pages of its own.
constexpr std::size_t kBlockBytes = std::size_t{16} << 10;

struct BlockHeader {
    // Hits not yet deleted, counting every slot the block has not handed out while it is
    // a thread's current block, plus one for being current. Deletes may come from any thread.
    std::atomic<std::size_t> live;
};

constexpr std::size_t kFirstSlot = (sizeof(BlockHeader) + alignof(hit_tp) - 1) / alignof(hit_tp) * alignof(hit_tp);
constexpr std::size_t kSlots = (kBlockBytes - kFirstSlot) / sizeof(hit_tp);
static_assert(kSlots >= 100);

void Release(BlockHeader* block, std::size_t count)
{
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        UnpoisonMemory(block, kBlockBytes);
        block->~BlockHeader();
        std::free(block);
    }
}

// The block this thread hands hits out of. Trivially destructible, so it stays usable
// while other thread-local objects are destroyed; `Retirer` gives up its block.
struct Cursor {
    BlockHeader* block = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    bool threadEnding = false;
};
thread_local Cursor t_cursor;

// Deletes count against a block here and reach its shared count when a delete meets
// another block: a list's hits share blocks, and one atomic step for each hit would cost
// more than the rest of its delete. Until then the block outlives its last hit.
struct Pending {
    BlockHeader* block = nullptr;
    std::size_t count = 0;
};
thread_local Pending t_pending;

void Settle(Pending& pending)
{
    if (!pending.block)
        return;
    BlockHeader* block = pending.block;
    const std::size_t count = pending.count;
    pending = Pending{};
    Release(block, count);
}

void Retire(Cursor& cursor)
{
    if (!cursor.block)
        return;
    const auto unused = static_cast<std::size_t>(cursor.end - cursor.next) / sizeof(hit_tp);
    BlockHeader* block = cursor.block;
    cursor = Cursor{nullptr, nullptr, nullptr, cursor.threadEnding};
    Release(block, unused + 1);
}

struct Retirer {
    Retirer() = default;
    Retirer(const Retirer&) = delete;
    Retirer& operator=(const Retirer&) = delete;
    ~Retirer()
    {
        t_cursor.threadEnding = true;
        Retire(t_cursor);
        Settle(t_pending);
    }
};

// Made in each thread that takes or returns hits, so that the thread's end gives up its block.
void EnsureRetirer()
{
    static thread_local Retirer retirer;
    (void)retirer;
}

void NewBlock(Cursor& cursor)
{
    void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!memory)
        throw std::bad_alloc();
    auto* block = new (memory) BlockHeader{};
    block->live.store(kSlots + 1, std::memory_order_relaxed);
    auto* first = static_cast<std::byte*>(memory) + kFirstSlot;
    PoisonMemory(first, kSlots * sizeof(hit_tp));
    cursor.block = block;
    cursor.next = first;
    cursor.end = first + kSlots * sizeof(hit_tp);
}

void* AllocateHit()
{
    Cursor& cursor = t_cursor;
    if (cursor.next == cursor.end) {
        if (cursor.threadEnding) {
            // Past the thread's end: a block of one, not kept.
            Cursor single{nullptr, nullptr, nullptr, true};
            NewBlock(single);
            void* hit = single.next;
            single.next += sizeof(hit_tp);
            UnpoisonMemory(hit, sizeof(hit_tp));
            Retire(single);
            return hit;
        }
        EnsureRetirer();
        Retire(cursor);
        NewBlock(cursor);
    }
    void* hit = cursor.next;
    cursor.next += sizeof(hit_tp);
    UnpoisonMemory(hit, sizeof(hit_tp));
    return hit;
}

} // namespace

void* hit_tp::operator new(std::size_t size)
{
    if (size != sizeof(hit_tp))
        return ::operator new(size);
    return AllocateHit();
}

void hit_tp::operator delete(void* hit, std::size_t size) noexcept
{
    if (!hit)
        return;
    if (size != sizeof(hit_tp)) {
        ::operator delete(hit);
        return;
    }
    PoisonMemory(hit, sizeof(hit_tp));
    auto* block = reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uintptr_t>(hit) & ~(kBlockBytes - 1));
    Pending& pending = t_pending;
    if (pending.block == block) {
        ++pending.count;
        return;
    }
    if (t_cursor.threadEnding) {
        // Past the thread's end nothing settles later.
        Settle(pending);
        Release(block, 1);
        return;
    }
    Settle(pending);
    EnsureRetirer();
    pending = Pending{block, 1};
}

hit_tp::hit_tp() : m_position{0.0, 0.0, 0.0}, m_tag(-1), m_approachCode(0) {}

hit_tp MakeHit(const double point[3], char approachCode, std::int16_t tag)
{
    hit_tp hit;
    hit.m_tag = tag;
    hit.m_approachCode = approachCode;
    for (int i = 0; i < 3; ++i)
        hit.m_position[i] = point[i];
    return hit;
}

void hit_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_tag << m_approachCode << m_position[0] << m_position[1] << m_position[2];
    } else {
        (void)ar.GetObjectSchema();
        if (const std::uint8_t* fields = ar.TakeBytes(27)) {
            std::memcpy(&m_tag, fields, 2);
            m_approachCode = static_cast<char>(fields[2]);
            std::memcpy(m_position, fields + 3, 24);
        } else {
            ar >> m_tag >> m_approachCode >> m_position[0] >> m_position[1] >> m_position[2];
        }
    }
}

std::int32_t hit_tp::ConvertPcs(std::int16_t from, std::int16_t to)
{
    if (from == to)
        return 1;
    double inFrom[3];
    MachineToPcs(inFrom, m_position, from, true);
    PcsToMachine(m_position, inFrom, to, true);
    return 1;
}
