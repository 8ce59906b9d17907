// Motion: where a fighter stands and how it moves, and the drift of the clips that move beside it.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/rules.hpp"

namespace engine {

// Brings a speed towards 0 by `step`, never past it; a step of 0 or less brakes nothing.
inline void toward(double& v, double step) {
  if (step <= 0) return;
  if (v > 0)
    v = std::max(0.0, v - step);
  else if (v < 0)
    v = std::min(0.0, v + step);
}

// A speed per frame along the facing (x) and downward (y), and how much of it each frame brakes off.
struct Drift {
  double vx = 0, vy = 0, dampX = 0, dampY = 0;

  // A new speed: x always, y when given.
  void move(double dx, std::optional<double> dy) {
    vx = dx;
    if (dy) vy = *dy;
  }
  // A new speed that no earlier braking brakes: each axis it sets loses its braking (an attacker clip's motion,
  // which a later damping brakes in its turn).
  void restart(double dx, std::optional<double> dy) {
    move(dx, dy);
    dampX = 0;
    if (dy) dampY = 0;
  }
  void damping(double dx, std::optional<double> dy) {
    dampX = std::fabs(dx);
    if (dy) dampY = std::fabs(*dy);
  }
  void stop() { vx = vy = dampX = dampY = 0; }
  void brake() {
    toward(vx, dampX);
    toward(vy, dampY);
  }
};

// A fighter's place, facing and speeds, its physical set-up (speed, jump power, weight) and its landing.
class Motion {
 public:
  explicit Motion(const Rules& r) : rules_(r), speed_(r.speed), jumpPower_(r.jumpPower), heavy_(r.heavy) {}

  double x() const { return x_; }
  double y() const { return y_; }
  int direct() const { return direct_; }
  bool inAir() const { return inAir_; }
  bool walking() const { return walking_; }
  bool cross() const { return cross_; }
  bool applyG() const { return applyG_; }  // false: a move switched gravity off
  double speed() const { return speed_; }
  double jumpPower() const { return jumpPower_; }
  double heavy() const { return heavy_; }
  // The speed with the buffs of the last engine step: the unit of the movies' speed shares.
  double speedNow() const { return speed_ * speedRate_; }

  // Places. A y above the floor is in the air.
  void setX(double v) { x_ = v; }
  void setY(double v) {
    y_ = v;
    inAir_ = v < rules_.groundY;
  }
  // A movie's write of the height (Fighter.y): as setY, except that a fighter in the air put on or below
  // the floor stays in the air until the step lands it, so that its landing plays (a fighter knocked flying
  // lands and gets up) instead of being lost.
  void putY(double v) {
    y_ = v;
    if (v < rules_.groundY) inAir_ = true;
  }
  // A placement. Only a change of height decides anew whether the fighter is in the air: a move along x
  // alone leaves it as it was, so that a fighter leaving the floor on this frame (a jump, a launch, a knock
  // flying, all still at the floor's height until the step lifts them) goes up all the same.
  void moveTo(double x, double y) {
    x_ = x;
    if (y != y_) setY(y);
  }
  // A step along the facing (x) and downward (y).
  void moveBy(double dx, double dy) { moveTo(x_ + dx * direct_, y_ + dy); }
  void setDirect(int d) { direct_ = d < 0 ? -1 : 1; }
  // Turns to face along d: right when positive, left when negative; 0 leaves the facing.
  void turn(double d) {
    if (d != 0) direct_ = d > 0 ? 1 : -1;
  }
  // Turns towards a point on the x axis; a point level with the fighter leaves the facing.
  void faceToward(double x) { turn(x - x_); }
  // Puts the fighter on the floor at rest: no fall, and no landing label waiting.
  void rest() {
    setY(rules_.groundY);
    fallV_ = 0;
    touchFloor_.reset();
  }

  // Speeds. `share` calls count in shares of the fighter's speed.
  void move(double dx, std::optional<double> dy) { drift_.move(dx, dy); }
  void moveShare(double fx, std::optional<double> fy) {
    double s = speedNow();
    drift_.move(fx * s, fy ? std::optional<double>(*fy * s) : std::nullopt);
  }
  void damping(double dx, std::optional<double> dy) { drift_.damping(dx, dy); }
  void dampingShare(double fx, std::optional<double> fy) {
    double s = speedNow();
    drift_.damping(fx * s, fy ? std::optional<double>(*fy * s) : std::nullopt);
  }
  // Ends all of the fighter's own motion: its speed and braking, and the upward speed of its own jump or
  // recoil (a fall under gravity goes on, and so does a rise that a hit or an opponent gave it). A dash has
  // dashStop.
  void stopMove() {
    drift_.stop();
    if (ownRise_) fallV_ = std::max(fallV_, 0.0);
  }
  void dash(double strength) { dashV_ = strength * speed_ * speedRate_; }
  void dashStop() { dashV_ = 0; }
  // Walks with the fighter's speed, forward (1) or back (-1).
  void walk(int way) { drift_.vx = way * speed_ * speedRate_; }
  void setWalking(bool on) { walking_ = on; }
  void applyGravity(bool on) {
    applyG_ = on;
    if (!on) fallV_ = 0;
  }
  void jump() {
    fallV_ = -jumpPower_;
    inAir_ = true;
    ownRise_ = true;
  }
  // Sent up (or down) with that fall speed, leaving the floor; `own`: by the fighter's own body (a recoil),
  // not by a hit or an opponent.
  void launch(double fallV, bool own = false) {
    fallV_ = fallV;
    inAir_ = true;
    ownRise_ = own;
  }
  // Knocked along the stage's x, braking by the rules' decay.
  double knockBack() const { return kbx_; }
  void setKnockBack(double v) { kbx_ = v; }
  void setCross(bool on) { cross_ = on; }
  // The label the body plays when the fighter next lands. `onFloorToo`: a fighter found on the floor lands
  // on it at once (landsAtOnce) instead of waiting for a landing that may never come.
  void setTouchFloor(std::string label, bool onFloorToo) {
    touchFloor_ = std::move(label);
    touchFloorAtOnce_ = onFloorToo;
  }
  // A landing label is armed that lands a fighter on the floor at once, and the fighter is on the floor.
  bool landsAtOnce() const { return touchFloor_ && touchFloorAtOnce_ && !inAir_; }

  void setSpeed(double v) { speed_ = v; }
  void setJumpPower(double v) { jumpPower_ = v; }
  void setHeavy(double v) { heavy_ = v; }

  // A new action starts from rest: no speed of its own, no dash, no walk.
  void startAction() {
    drift_.vx = drift_.vy = drift_.dampX = drift_.dampY = dashV_ = 0;
    walking_ = false;
  }
  // Back in standing: gravity switched off for a move comes back, and no landing label waits.
  void stand() {
    touchFloor_.reset();
    applyG_ = true;
  }

  // One frame of motion with the buffs' speed rate: speeds, braking, knock-back, gravity and the floor.
  // True when the fighter landed on this frame.
  bool advance(double speedRate) {
    speedRate_ = speedRate;
    double vx = drift_.vx + dashV_;
    x_ += vx * direct_ + kbx_;
    y_ += drift_.vy;
    drift_.brake();
    toward(kbx_, rules_.knockBackDecay);
    if (y_ < rules_.groundY) inAir_ = true;
    if (inAir_ && applyG_) {
      fallV_ += heavy_ * rules_.gravityPerHeavy;
      y_ += fallV_;
    }
    if (!(y_ >= rules_.groundY)) return false;
    y_ = rules_.groundY;
    if (!inAir_) return false;
    inAir_ = false;
    fallV_ = 0;
    if (drift_.vy > 0) drift_.vy = 0;
    return true;
  }
  // The landing label set for this landing, taken.
  std::optional<std::string> takeTouchFloor() { return std::exchange(touchFloor_, std::nullopt); }
  void dropTouchFloor() { touchFloor_.reset(); }
  // Keeps the fighter inside the stage's edges.
  void keepOnStage() { x_ = clampX(x_); }
  // Two fighters on the ground do not pass through each other unless one may cross: each that gives way
  // (`givesWay`, `otherGivesWay`) takes an equal share of the overlap; where only one does, it takes all of
  // it, and the other only what a stage edge leaves over. True when they were pushed apart.
  bool partFrom(Motion& other, bool givesWay = true, bool otherGivesWay = true) {
    const double half = rules_.fighterHalfWidth;
    double d = other.x_ - x_;
    bool overlap = std::fabs(d) < 2 * half;
    if (cross_ || other.cross_ || inAir_ || other.inAir_ || !overlap) return false;
    const double gap = 2 * half - std::fabs(d);
    if (givesWay == otherGivesWay) {
      const double s = d >= 0 ? 1 : -1;
      x_ = clampX(x_ - gap / 2 * s);
      other.x_ = clampX(other.x_ + gap / 2 * s);
    } else if (givesWay) {
      giveWay(other, d, gap);
    } else {
      other.giveWay(*this, -d, gap);
    }
    return true;
  }

 private:
  // Steps back by the whole overlap `gap` from `other`, which stands `d` along x from it (level with it: towards
  // the stage's middle); what a stage edge leaves over moves `other`.
  void giveWay(Motion& other, double d, double gap) {
    const double s = d > 0 || (d == 0 && x_ > (rules_.stageLeft + rules_.stageRight) / 2) ? 1 : -1;
    const double want = x_ - gap * s;
    const double x = clampX(want);
    if (x != want) other.x_ = clampX(other.x_ + std::fabs(x - want) * s);
    x_ = x;
  }
  double clampX(double x) const {
    return std::clamp(x, rules_.stageLeft + rules_.fighterHalfWidth, rules_.stageRight - rules_.fighterHalfWidth);
  }

  const Rules& rules_;
  double x_ = 0, y_ = 0;
  int direct_ = 1;
  Drift drift_;           // the fighter's own speed and braking
  double dashV_ = 0;      // a dash's speed along the facing
  double fallV_ = 0;      // downward speed under gravity
  double kbx_ = 0;        // knock-back along the stage's x
  double speedRate_ = 1;  // the buffs' speed rate, as of the last engine step
  bool applyG_ = true, inAir_ = false, walking_ = false, cross_ = false;
  bool ownRise_ = false;  // the fall speed began as the fighter's own jump or recoil
  std::optional<std::string> touchFloor_;
  bool touchFloorAtOnce_ = false;
  double speed_, jumpPower_, heavy_;
};

}  // namespace engine
