// Counts the bytes held through operator new, so that a benchmark can report
// the peak memory an operation needs. Include in exactly one benchmark file.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace t7366::bench {

inline std::atomic<long long> g_live_bytes{0};
inline std::atomic<long long> g_peak_bytes{0};

inline void ResetPeakMemory() {
  g_peak_bytes = g_live_bytes.load();
}
inline long long LiveBytes() {
  return g_live_bytes.load();
}
inline long long PeakBytes() {
  return g_peak_bytes.load();
}

inline void* CountedAlloc(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  // Count what the allocator really hands out, block overhead included.
  const long long now = g_live_bytes += static_cast<long long>(malloc_usable_size(p)) + 8;
  long long peak = g_peak_bytes.load();
  while (now > peak && !g_peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

inline void CountedFree(void* p) {
  if (p == nullptr) return;
  g_live_bytes -= static_cast<long long>(malloc_usable_size(p)) + 8;
  std::free(p);
}

}  // namespace t7366::bench

void* operator new(std::size_t size) {
  return t7366::bench::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
  return t7366::bench::CountedAlloc(size);
}
void operator delete(void* p) noexcept {
  t7366::bench::CountedFree(p);
}
void operator delete[](void* p) noexcept {
  t7366::bench::CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  t7366::bench::CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  t7366::bench::CountedFree(p);
}
