// Memory for the many small records of a program, cut in order from blocks of 16 KiB: a
// load of ten thousand features takes no heap call for each record and each list's nodes,
// and what a walk visits in turn lies side by side. A block goes back to the heap after
// the last piece it gave.
#pragma once
#include <cstddef>

/// The largest piece a block gives.
inline constexpr std::size_t kPoolPieceMax = 2048;

/// `size` bytes (1 to kPoolPieceMax) aligned to `align` (a power of two up to 16), from this
/// thread's current block. Throws std::bad_alloc.
[[nodiscard]] void* PoolAllocate(std::size_t size, std::size_t align);

/// Gives back a piece of `size` bytes from PoolAllocate, from any thread; null is ignored.
/// Frees in turn from one block are counted against it in one step, when a free meets
/// another block.
void PoolFree(void* piece, std::size_t size) noexcept;
