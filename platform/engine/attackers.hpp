// Attackers: the clips a side runs beside its body (attacker clips, projectiles) and its assist.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/records.hpp"
#include "platform/engine/motion.hpp"
#include "platform/engine/rules.hpp"

namespace engine {

class AttackerImpl;
class AssisterImpl;

// How an attacker clip moves: its drift along its facing, its gravity, whether it may leave the map,
// whether it follows the opponent, and for a projectile its ramps and the hits it has left.
struct Flight {
  int direct = 1;
  Drift drift;
  double fallV = 0;
  bool applyG = false, crossMap = false, followX = false, followY = false;
  double followOffX = 0, followOffY = 0;
  std::optional<api::FireOpts> fireOpts;
  int hitsLeft = -1;  // projectiles: hits before they are spent

  bool projectile() const { return fireOpts.has_value(); }
  // One frame of the clip's flight; `target` is the opponent's motion, when there is an opponent. True when
  // a projectile has left the map (and is to be dropped).
  bool step(display::Clip& c, const Rules& r, const Motion* target);
};

// The attacker clips of a side, in the order they were added (a dropped one stays in the list until the end
// of the frame's engine step), and its assist.
class Attackers {
 public:
  using List = std::vector<std::shared_ptr<AttackerImpl>>;
  List::const_iterator begin() const { return list_.begin(); }
  List::const_iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const std::shared_ptr<AttackerImpl>& operator[](std::size_t i) const { return list_[i]; }
  const std::shared_ptr<AttackerImpl>& back() const { return list_.back(); }
  List::const_reverse_iterator rbegin() const { return list_.rbegin(); }
  List::const_reverse_iterator rend() const { return list_.rend(); }
  // The list as it is now, for a pass in which scripts may add attackers.
  List snapshot() const { return list_; }

  void add(std::shared_ptr<AttackerImpl> a) { list_.push_back(std::move(a)); }
  // The live attacker of that name that was added last, or null.
  std::shared_ptr<AttackerImpl> find(const std::string& name) const;
  // Drops the clips that left the display tree or played to their last frame, and forgets the dropped ones.
  void dropFinished();
  void clear() { list_.clear(); }

  const std::shared_ptr<display::Clip>& assistRoot() const { return assistRoot_; }
  const std::shared_ptr<AssisterImpl>& assister() const { return assister_; }
  void setAssist(std::shared_ptr<display::Clip> root, std::shared_ptr<AssisterImpl> assister) {
    assistRoot_ = std::move(root);
    assister_ = std::move(assister);
  }
  // Is the assist out on a call.
  bool assistCalling() const;
  void releaseAssister() { assister_.reset(); }
  void releaseAssistRoot() { assistRoot_.reset(); }

 private:
  List list_;
  std::shared_ptr<display::Clip> assistRoot_;
  std::shared_ptr<AssisterImpl> assister_;
};

}  // namespace engine
