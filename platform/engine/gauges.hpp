// A fighter's gauges: hit points, qi, energy, the rates that a hit's damage is figured with, and the buffs
// that raise or cut those rates for a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/rules.hpp"

namespace engine {

enum class BuffKind { attackUp, speedUp, defenseUp, attackDown };

class Gauges {
 public:
  explicit Gauges(const Rules& r) : hp_(r.hp), hpMax_(r.hp), qiMax_(r.qiMax), energy_(r.energy), energyMax_(r.energy) {
    buffs_.reserve(kBuffRoom);  // a buff given in a steady frame takes no heap
  }

  double hp() const { return hp_; }
  double hpMax() const { return hpMax_; }
  double qi() const { return qi_; }
  double qiMax() const { return qiMax_; }
  double fzqi() const { return fzqi_; }
  double energy() const { return energy_; }
  double energyMax() const { return energyMax_; }
  bool energyOverLoad() const { return energyOverLoad_; }
  double attackRate() const { return attackRate_; }

  // Hit points stay within 0 and the maximum (the side knocks the fighter out at 0): a write above the
  // maximum fills the gauge.
  void setHp(double v) { hp_ = std::clamp(v, 0.0, hpMax_); }
  // A form's set-up: the fighter's hit points, maximum and current.
  void startHp(double v) { hpMax_ = hp_ = v; }
  // The maximum alone (a scenario's write; the side brings the current ones down to it).
  void setHpMax(double v) { hpMax_ = v; }
  // An arcade stage's rate: the maximum scaled, the fighter full.
  void scaleHpMax(double rate) {
    hpMax_ *= rate;
    hp_ = hpMax_;
  }

  // The fighter is knocked out: from now on its qi and energy gain nothing (a write or a gain that would raise
  // them is refused; a cost still takes).
  void knockOut() { out_ = true; }
  // A direct write: capped at the maximum, and it may go below 0.
  void setQi(double v) { qi_ = keep(qi_, std::min(v, qiMax_)); }
  // A movie's gain or cost. A gain is capped at the maximum and pays off a debt that a direct write left; a
  // cost stops at 0 and leaves a debt as it is.
  void addQi(double n) { qi_ = keep(qi_, n >= 0 ? std::min(qiMax_, qi_ + n) : std::min(qi_, std::max(0.0, qi_ + n))); }
  void useQi(double n) { addQi(-n); }
  // What a hit earns: capped at the maximum; a debt from a direct write is paid off first.
  void gainQi(double n) { qi_ = keep(qi_, std::min(qiMax_, qi_ + n)); }
  // An input's price: paid only when the fighter holds it. A move that costs nothing is always payable, also
  // by a fighter whose qi a direct write left below 0.
  bool canPay(double cost) const { return cost <= 0 || qi_ >= cost; }
  void pay(double cost) { qi_ -= cost; }
  void setFzqi(double v) { fzqi_ = v; }

  // A write stays within 0 and the maximum: a script that takes more than is left (a barrage that takes 4 a
  // hit, whatever remains) empties the gauge, it does not drive it below 0.
  void setEnergy(double v) { energy_ = keep(energy_, std::clamp(v, 0.0, energyMax_)); }
  // A form's set-up: the fighter's energy, maximum and current.
  void startEnergy(double v) { energyMax_ = energy_ = v; }
  void useEnergy(double n) { energy_ = std::max(0.0, energy_ - n); }
  bool hasEnergy(double n) const { return energy_ >= n; }
  void explodeEnergy() { energy_ = 0; }
  void setEnergyOverLoad(bool on) { energyOverLoad_ = on; }

  void setAttackRate(double v) { attackRate_ = v; }
  void scaleAttackRate(double rate) { attackRate_ *= rate; }

  // A buff runs until the frame `until`, and is gone from that frame's engine step on.
  void addBuff(BuffKind kind, double amount, std::uint64_t until) { buffs_.push_back({kind, amount, until}); }
  void expireBuffs(std::uint64_t now) {
    std::erase_if(buffs_, [&](const Buff& b) { return b.until <= now; });
  }
  // The rates with the buffs that run, each added in the order it was given.
  double attackRateNow() const {
    double rate = attackRate_;
    for (const Buff& b : buffs_) {
      if (b.kind == BuffKind::attackUp) rate += b.amount;
      if (b.kind == BuffKind::attackDown) rate -= b.amount;
    }
    return rate;
  }
  double defenseRateNow() const { return withBuffs(defenseRate_, BuffKind::defenseUp); }
  double speedRateNow() const { return withBuffs(1, BuffKind::speedUp); }

 private:
  // The new value of a gauge, or the old one where a knocked-out fighter's gauge would rise.
  double keep(double was, double now) const { return out_ && now > was ? was : now; }
  bool out_ = false;
  struct Buff {
    BuffKind kind;
    double amount;
    std::uint64_t until;
  };
  double withBuffs(double rate, BuffKind kind) const {
    for (const Buff& b : buffs_)
      if (b.kind == kind) rate += b.amount;
    return rate;
  }

  double hp_, hpMax_, qi_ = 0, qiMax_, fzqi_ = 0, energy_, energyMax_;
  bool energyOverLoad_ = false;
  double attackRate_ = 1, defenseRate_ = 1;
  // Buffs that run at once before the list grows: each lasts for hundreds of frames, and a fighter may give
  // several at a time again and again.
  static constexpr std::size_t kBuffRoom = 64;
  std::vector<Buff> buffs_;
};

}  // namespace engine
