// Memory for measurement records, which come and go a million at a time: slots of one size
// carved from large blocks, a freed slot kept for the next record. Each thread takes and
// gives slots from its own list, so a record costs no lock and no heap call; the lists
// trade batches through a shared one. The blocks stay with the process: a database opened
// again reuses them instead of asking the system for fresh memory page by page.
#pragma once
#include <cstddef>

namespace varnoqpool {

/// A slot of `size` bytes (at most the pool's slot size: larger sizes come from the heap).
[[nodiscard]] void* Allocate(std::size_t size);
/// Gives back what Allocate of that size returned.
void Free(void* slot, std::size_t size) noexcept;
/// The slot size, and whether records come from the pool at all (not under the address
/// sanitizer, which must see every record's own allocation).
[[nodiscard]] std::size_t SlotSize();
[[nodiscard]] bool Pooled();

} // namespace varnoqpool
