// Lists for the length of one walk or pass over the tree, kept from frame to frame.
#pragma once

#include <cstddef>
#include <deque>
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
    Pool& p = pool();
    if (p.depth == p.lists.size()) p.lists.emplace_back().reserve(kRoom);
    list_ = &p.lists[p.depth++];
  }
  ~Scratch() {
    list_->clear();
    --pool().depth;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() const { return *list_; }
  std::vector<T>* operator->() const { return list_; }

 private:
  struct Pool {
    std::deque<std::vector<T>> lists;
    std::size_t depth = 0;  // lists in use
  };
  // Never destroyed: objects may be taken down after the statics of the program.
  static Pool& pool() {
    static auto* p = new Pool();
    return *p;
  }
  std::vector<T>* list_;
};

}  // namespace display
