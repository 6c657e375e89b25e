#include "platform/block_pool.h"

#include "platform/sanitizer.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A block is aligned to its size, so a piece finds its block by rounding its address down.
// Small enough to come from the heap rather than fresh pages of its own.
constexpr std::size_t kPoolBlockBytes = std::size_t{16} << 10;
// More pieces than a block can give: a block counts them all as live until it stops being
// a thread's current block, then gives back those it did not hand out.
constexpr std::size_t kPoolUnhanded = kPoolBlockBytes;

struct PoolBlock {
    // Pieces not yet freed, counting kPoolUnhanded less those handed out while the block is
    // a thread's current block, plus one for being current. Frees may come from any thread.
    std::atomic<std::size_t> live;
};

constexpr std::size_t kPoolFirstPiece = 16;
static_assert(sizeof(PoolBlock) <= kPoolFirstPiece);
static_assert(kPoolFirstPiece + kPoolPieceMax <= kPoolBlockBytes);

void ReleasePoolBlock(PoolBlock* block, std::size_t count)
{
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        UnpoisonMemory(block, kPoolBlockBytes);
        block->~PoolBlock();
        std::free(block);
    }
}

// The block this thread cuts pieces from. Trivially destructible, so it stays usable while
// other thread-local objects are destroyed; `PoolRetirer` gives up its block.
struct PoolCursor {
    PoolBlock* block = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    std::size_t handed = 0;
    bool threadEnding = false;
};
thread_local PoolCursor t_poolCursor;

// Frees count against a block here and reach its shared count when a free meets another
// block: one atomic step for each piece would cost more than the rest of its free.
struct PoolPending {
    PoolBlock* block = nullptr;
    std::size_t count = 0;
};
thread_local PoolPending t_poolPending;

void SettlePending(PoolPending& pending)
{
    if (!pending.block)
        return;
    PoolBlock* block = pending.block;
    const std::size_t count = pending.count;
    pending = PoolPending{};
    ReleasePoolBlock(block, count);
}

void RetireCursor(PoolCursor& cursor)
{
    if (!cursor.block)
        return;
    PoolBlock* block = cursor.block;
    const std::size_t unhanded = kPoolUnhanded - cursor.handed;
    cursor = PoolCursor{nullptr, nullptr, nullptr, 0, cursor.threadEnding};
    ReleasePoolBlock(block, unhanded + 1);
}

struct PoolRetirer {
    PoolRetirer() = default;
    PoolRetirer(const PoolRetirer&) = delete;
    PoolRetirer& operator=(const PoolRetirer&) = delete;
    ~PoolRetirer()
    {
        t_poolCursor.threadEnding = true;
        RetireCursor(t_poolCursor);
        SettlePending(t_poolPending);
    }
};

// Made in each thread that takes or gives back pieces, so that the thread's end gives up its block.
void EnsurePoolRetirer()
{
    static thread_local PoolRetirer retirer;
    (void)retirer;
}

void NewPoolBlock(PoolCursor& cursor)
{
    void* memory = std::aligned_alloc(kPoolBlockBytes, kPoolBlockBytes);
    if (!memory)
        throw std::bad_alloc();
    auto* block = new (memory) PoolBlock{};
    block->live.store(kPoolUnhanded + 1, std::memory_order_relaxed);
    auto* first = static_cast<std::byte*>(memory) + kPoolFirstPiece;
    PoisonMemory(first, kPoolBlockBytes - kPoolFirstPiece);
    cursor.block = block;
    cursor.next = first;
    cursor.end = static_cast<std::byte*>(memory) + kPoolBlockBytes;
    cursor.handed = 0;
}

// The next piece of the cursor's block, or null when it has no room.
void* CutPiece(PoolCursor& cursor, std::size_t size, std::size_t align)
{
    const auto at = (reinterpret_cast<std::uintptr_t>(cursor.next) + align - 1) & ~(std::uintptr_t{align} - 1);
    if (!cursor.block || at + size > reinterpret_cast<std::uintptr_t>(cursor.end))
        return nullptr;
    auto* piece = reinterpret_cast<std::byte*>(at);
    cursor.next = piece + size;
    ++cursor.handed;
    UnpoisonMemory(piece, size);
    return piece;
}

} // namespace

void* PoolAllocate(std::size_t size, std::size_t align)
{
    PoolCursor& cursor = t_poolCursor;
    if (void* piece = CutPiece(cursor, size, align))
        return piece;
    if (cursor.threadEnding) {
        // Past the thread's end: a block of one, not kept.
        PoolCursor single{nullptr, nullptr, nullptr, 0, true};
        NewPoolBlock(single);
        void* piece = CutPiece(single, size, align);
        RetireCursor(single);
        return piece;
    }
    EnsurePoolRetirer();
    RetireCursor(cursor);
    NewPoolBlock(cursor);
    return CutPiece(cursor, size, align);
}

void PoolFree(void* piece, std::size_t size) noexcept
{
    if (!piece)
        return;
    PoisonMemory(piece, size);
    auto* block = reinterpret_cast<PoolBlock*>(reinterpret_cast<std::uintptr_t>(piece) & ~(kPoolBlockBytes - 1));
    PoolPending& pending = t_poolPending;
    if (pending.block == block) {
        ++pending.count;
        return;
    }
    if (t_poolCursor.threadEnding) {
        // Past the thread's end nothing settles later.
        SettlePending(pending);
        ReleasePoolBlock(block, 1);
        return;
    }
    SettlePending(pending);
    EnsurePoolRetirer();
    pending = PoolPending{block, 1};
}
