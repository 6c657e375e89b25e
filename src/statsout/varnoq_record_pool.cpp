#include "statsout/varnoq_record_pool.h"

#include "statsout/varnoq_data.h"

#include <algorithm>
#include <mutex>
#include <new>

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

struct FreeSlot {
    FreeSlot* next;
};

constexpr std::size_t kAlign = alignof(CVarnoqData) > alignof(FreeSlot) ? alignof(CVarnoqData) : alignof(FreeSlot);
constexpr std::size_t kSlot = (std::max(sizeof(CVarnoqData), sizeof(FreeSlot)) + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kBatch = 256;            // slots a thread takes or gives at once
constexpr std::size_t kSlotsPerBlock = 16384;  // 1.5 MB blocks

// The slots no thread holds, and the block being carved.
struct Shared {
    std::mutex lock;
    FreeSlot* free = nullptr;
    std::size_t freeCount = 0;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
};

// Never destroyed: records of static objects are freed after static destructors begin.
Shared& Global()
{
    static Shared* shared = new Shared;
    return *shared;
}

// Moves up to `count` slots from the shared list (or a block) onto `list`.
std::size_t TakeBatch(FreeSlot*& list, std::size_t count)
{
    Shared& g = Global();
    const std::lock_guard guard(g.lock);
    std::size_t taken = 0;
    while (taken < count && g.free) {
        FreeSlot* slot = g.free;
        g.free = slot->next;
        --g.freeCount;
        slot->next = list;
        list = slot;
        ++taken;
    }
    while (taken < count) {
        if (g.next == g.end) {
            g.next = static_cast<std::byte*>(::operator new(kSlot * kSlotsPerBlock, std::align_val_t(kAlign)));
            g.end = g.next + kSlot * kSlotsPerBlock;
        }
        auto* slot = reinterpret_cast<FreeSlot*>(g.next);
        g.next += kSlot;
        slot->next = list;
        list = slot;
        ++taken;
    }
    return taken;
}

// Hands `count` slots from the head of `list` to the shared list.
void GiveBatch(FreeSlot*& list, std::size_t count)
{
    if (!list || count == 0)
        return;
    FreeSlot* first = list;
    FreeSlot* last = first;
    std::size_t given = 1;
    while (given < count && last->next) {
        last = last->next;
        ++given;
    }
    list = last->next;
    Shared& g = Global();
    const std::lock_guard guard(g.lock);
    last->next = g.free;
    g.free = first;
    g.freeCount += given;
}

struct Cache {
    FreeSlot* free = nullptr;
    std::size_t count = 0;
    ~Cache();
};

thread_local Cache t_cache;
// Trivially destructible, so it can still be read while the thread's objects are destroyed.
thread_local bool t_cacheGone = false;

Cache::~Cache()
{
    GiveBatch(free, count);
    free = nullptr;
    count = 0;
    t_cacheGone = true;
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
        FreeSlot* one = nullptr;
        TakeBatch(one, 1);
        return one;
    }
    Cache& cache = t_cache;
    if (!cache.free)
        cache.count += TakeBatch(cache.free, kBatch);
    FreeSlot* slot = cache.free;
    cache.free = slot->next;
    --cache.count;
    return slot;
}

void Free(void* slot, std::size_t size) noexcept
{
    if (!slot)
        return;
    if (!kPooled || size > kSlot) {
        ::operator delete(slot);
        return;
    }
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = nullptr;
    if (t_cacheGone) {
        FreeSlot* one = freed;
        GiveBatch(one, 1);
        return;
    }
    Cache& cache = t_cache;
    freed->next = cache.free;
    cache.free = freed;
    if (++cache.count > 2 * kBatch) {
        GiveBatch(cache.free, kBatch);
        cache.count -= kBatch;
    }
}

} // namespace varnoqpool
