// Marks memory a pool holds but has not handed out, so that AddressSanitizer reports a use
// of it as it would a use of freed memory. Nothing in other builds.
#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_ASAN 1
#endif
#endif

#if defined(KX_ASAN)
#include <sanitizer/asan_interface.h>
inline void PoisonMemory(const volatile void* at, std::size_t size) { ASAN_POISON_MEMORY_REGION(at, size); }
inline void UnpoisonMemory(const volatile void* at, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(at, size); }
#else
inline void PoisonMemory(const volatile void*, std::size_t) {}
inline void UnpoisonMemory(const volatile void*, std::size_t) {}
#endif
