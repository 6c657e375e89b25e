#include "statsout/varnoq_record_pool.h"

#include "statsout/varnoq_data.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace varnoqpool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kAlign = alignof(CVarnoqData);
constexpr std::size_t kSlot = (sizeof(CVarnoqData) + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kBatch = 256;            // slots a thread takes or gives at once
constexpr std::size_t kSlotsPerBlock = 16384;  // 1.5 MB blocks
constexpr std::size_t kAhead = 6;              // slots fetched ahead of the one handed out

// Free slots are kept as arrays of their addresses, never as a chain through the slots
// themselves: the slots of a database freed a million at a time are cold, and following a
// chain through them waited on memory once a record, while addresses in an array are read
// in order and the records written to them can be fetched ahead.
struct Shared {
    std::mutex lock;
    std::vector<void*> free;
    std::byte* next = nullptr; // the block being carved
    std::byte* end = nullptr;
};

// Never destroyed: records of static objects are freed after static destructors begin.
Shared& Global()
{
    static Shared* shared = new Shared;
    return *shared;
}

// Puts up to `count` free slots into `slots`, from the shared list, then from the block;
// returns how many (at least one: a new block that cannot be had throws bad_alloc).
std::size_t TakeBatch(void** slots, std::size_t count)
{
    Shared& g = Global();
    const std::lock_guard guard(g.lock);
    const std::size_t reused = std::min(count, g.free.size());
    std::copy(g.free.end() - static_cast<std::ptrdiff_t>(reused), g.free.end(), slots);
    g.free.resize(g.free.size() - reused);
    for (std::size_t i = reused; i < count; ++i) {
        if (g.next == g.end) {
            if (i > 0)
                return i; // the next batch starts the next block
            g.next = static_cast<std::byte*>(::operator new(kSlot * kSlotsPerBlock, std::align_val_t(kAlign)));
            g.end = g.next + kSlot * kSlotsPerBlock;
        }
        slots[i] = g.next;
        g.next += kSlot;
    }
    return count;
}

// Hands `count` slots to the shared list; false when it has no room for them (nothing taken).
bool GiveBatch(void* const* slots, std::size_t count) noexcept
{
    Shared& g = Global();
    const std::lock_guard guard(g.lock);
    try {
        g.free.insert(g.free.end(), slots, slots + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

struct Cache {
    void* slots[2 * kBatch];
    std::size_t count = 0;
    ~Cache();
};

thread_local Cache t_cache;
// Trivially destructible, so it can still be read while the thread's objects are destroyed.
thread_local bool t_cacheGone = false;

Cache::~Cache()
{
    t_cacheGone = true;
    if (!GiveBatch(slots, count))
        return; // the slots stay with the process, unused
    count = 0;
}

} // namespace

std::size_t SlotSize()
{
    return kSlot;
}

bool Pooled()
{
    return kPooled;
}

void* Allocate(std::size_t size)
{
    if (!kPooled || size > kSlot)
        return ::operator new(size);
    if (t_cacheGone) { // a record made while the thread ends: straight from the shared list
        void* one = nullptr;
        TakeBatch(&one, 1);
        return one;
    }
    Cache& cache = t_cache;
    if (cache.count == 0)
        cache.count = TakeBatch(cache.slots, kBatch);
    // A file's records are made one after another into slots long unused: the memory of the
    // one made a few records on is asked for now, so that writing it does not wait.
    if (cache.count > kAhead) {
        const auto* ahead = static_cast<const char*>(cache.slots[cache.count - 1 - kAhead]);
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + kSlot - 1, 1);
    }
    return cache.slots[--cache.count];
}

void Free(void* slot, std::size_t size) noexcept
{
    if (!slot)
        return;
    if (!kPooled || size > kSlot) {
        ::operator delete(slot);
        return;
    }
    if (t_cacheGone) {
        (void)GiveBatch(&slot, 1); // without room the slot stays with the process, unused
        return;
    }
    Cache& cache = t_cache;
    if (cache.count == 2 * kBatch) {
        if (!GiveBatch(cache.slots + kBatch, kBatch))
            return; // no room to list it: the slot stays with the process, unused
        cache.count = kBatch;
    }
    cache.slots[cache.count++] = slot;
}

} // namespace varnoqpool
