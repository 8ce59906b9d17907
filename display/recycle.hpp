// Memory blocks given back kept for the next object of their size.
//
// Objects that come and go all match long (the nodes of dynamic members, sound channels) take the memory of
// one of their size that went before them instead of asking the heap: once a match has made what a busy
// frame makes, a steady frame allocates nothing for them. Blocks are kept per size class (multiples of 16
// bytes up to kLargest), a bounded number of each; larger blocks, and blocks beyond the bound, go to and
// come from the heap as usual. One set of lists for the process (the display layer's), on one thread.
#pragma once

#include <cstddef>
#include <new>

namespace display {

namespace recycle {
// Up to 1 KiB: a clip (a projectile fired again and again, the hit areas its frames place) fits.
inline constexpr std::size_t kLargest = 1024;
inline constexpr std::size_t kKeptPerSize = 256;
// Blocks kept ready in every class up to kStockedUpTo bytes once stock() has run: the first objects of a
// size that a match makes in a steady frame (a handler first added there, a sound first played) take kept
// blocks, not the heap. The classes above it are kept only as their blocks are given back.
inline constexpr std::size_t kStockedSmall = 32;  // classes up to kStockedSmallUpTo bytes
inline constexpr std::size_t kStockedSmallUpTo = 256;
inline constexpr std::size_t kStockedLarge = 8;  // the larger classes up to kStockedUpTo
inline constexpr std::size_t kStockedUpTo = 512;
// Tops every class up to its stock of kept blocks from the heap. Run where a match is made (a new stage), so
// that its frames find the blocks there.
void stock();
// A block of at least `size` bytes, aligned for any ordinary type.
void* take(std::size_t size);
// Gives back a block that take() gave for that size.
void give(void* block, std::size_t size) noexcept;
// The bytes of the blocks kept now for objects to come: memory the process holds but no object uses.
std::size_t keptBytes() noexcept;
}  // namespace recycle

// An allocator over recycle::take and recycle::give, for containers and shared pointers.
template <class T>
struct Recycling {
  using value_type = T;
  Recycling() = default;
  template <class U>
  Recycling(const Recycling<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(recycle::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { recycle::give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Recycling<U>&) const noexcept {
    return true;
  }
};

}  // namespace display
