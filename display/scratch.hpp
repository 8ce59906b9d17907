// Lists for the length of one walk or pass over the tree, kept from frame to frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace display {

// A list taken from lists kept per nesting level that live from frame to frame: once they have grown to
// what a frame needs, taking one allocates nothing. Taken and given back in nested order (a walk that
// recurses takes one per level); the list comes empty and is emptied when given back.
template <class T>
class Scratch {
 public:
  // Room a new list is made with: most passes need no more, so a list grows, if ever, in a busy frame.
  static constexpr std::size_t kRoom = 32;
  Scratch() {
    Pool& p = pool_;
    if (p.depth == p.size) grow(p);
    list_ = p.lists[p.depth++];
  }
  ~Scratch() {
    list_->clear();
    --pool_.depth;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() const { return *list_; }
  std::vector<T>* operator->() const { return list_; }

 private:
  // Lists of the levels in use and below, one a level; they stay where they are when more levels come.
  // Trivially destroyed, and its lists never: objects may be taken down after the statics of the program.
  struct Pool {
    std::vector<T>** lists = nullptr;
    std::size_t size = 0;   // lists made
    std::size_t depth = 0;  // lists in use
  };
  // Levels are made several at a time, with their room: a walk one level deeper than any before mostly finds
  // its list made already.
  static void grow(Pool& p) {
    const std::size_t size = p.size == 0 ? kFirstLevels : 2 * p.size;
    auto** lists = new std::vector<T>*[size];
    std::copy(p.lists, p.lists + p.size, lists);
    for (std::size_t i = p.size; i < size; ++i) {
      lists[i] = new std::vector<T>();
      lists[i]->reserve(kRoom);
    }
    delete[] p.lists;
    p.lists = lists;
    p.size = size;
  }
  static constexpr std::size_t kFirstLevels = 8;
  static inline constinit Pool pool_{};
  std::vector<T>* list_;
};

}  // namespace display
