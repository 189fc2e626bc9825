#pragma once
// Fresh memory is faulted in a page at a time as it is first written; for a
// buffer of tens of megabytes that is thousands of faults. Asking for pages
// of 2 MB over it (where the system allows, else nothing happens) makes them
// few. Header-only: the web process's module uses it too, built apart.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace nuv {

/** Asks for 2 MB pages over the whole 2 MB stretches of [data, data + size),
 *  before anything is written there. */
inline void prefer_huge_pages(void* data, std::size_t size) {
  constexpr std::uintptr_t kHuge = 2 << 20;
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace nuv
