#include "display/recycle.hpp"

#include <array>

namespace display::recycle {

namespace {
// Under AddressSanitizer every block goes to the heap and back, so that a use after its object has gone is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeeps = false;
#else
constexpr bool kKeeps = true;
#endif
#else
constexpr bool kKeeps = true;
#endif

static_assert(alignof(std::max_align_t) <= 16, "blocks are multiples of 16 bytes");
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargest / kStep;

// A kept block holds the next kept block of its class.
struct Kept {
  Kept* next;
};
struct List {
  Kept* head = nullptr;
  std::size_t count = 0;
};
// Trivially destroyed: objects may give their blocks back after the statics of the program are gone.
std::array<List, kClasses> g_lists;

// The class of a size, or kClasses for one larger than kLargest.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
}  // namespace

void* take(std::size_t size) {
  const std::size_t c = classOf(size);
  if (!kKeeps || c >= kClasses) return ::operator new(size);
  List& l = g_lists[c];
  if (l.head == nullptr) return ::operator new((c + 1) * kStep);
  Kept* k = l.head;
  l.head = k->next;
  --l.count;
  return k;
}

void stock() {
  if (!kKeeps) return;
  for (std::size_t c = 0; c < kClasses; ++c) {
    const std::size_t size = (c + 1) * kStep;
    if (size > kStockedUpTo) break;
    List& l = g_lists[c];
    for (std::size_t want = size <= kStockedSmallUpTo ? kStockedSmall : kStockedLarge; l.count < want; ++l.count)
      l.head = new (::operator new(size)) Kept{l.head};
  }
}

void give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = classOf(size);
  if (!kKeeps || c >= kClasses || g_lists[c].count >= kKeptPerSize) {
    ::operator delete(block);
    return;
  }
  List& l = g_lists[c];
  l.head = new (block) Kept{l.head};
  ++l.count;
}

std::size_t keptBytes() noexcept {
  std::size_t n = 0;
  for (std::size_t c = 0; c < kClasses; ++c) n += g_lists[c].count * (c + 1) * kStep;
  return n;
}

}  // namespace display::recycle
