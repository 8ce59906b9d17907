// What the controller implementations share: the argument lists that the trace records and the jump of a
// clip to a frame or label. Internal to the engine.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "display/display.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"
#include "platform/engine/trace.hpp"

namespace engine::calls {

using api::TraceList;
using api::TraceValue;

template <class R>
concept Record = requires(const R& r) {
  r.fields();
};

inline void push(TraceList& l, const std::string& s) { l.emplace_back(s); }
inline void push(TraceList& l, bool b) { l.emplace_back(b); }
inline void push(TraceList& l, int i) { l.emplace_back(i); }
inline void push(TraceList& l, unsigned i) { l.emplace_back(i); }
inline void push(TraceList& l, double d) { l.emplace_back(d); }
inline void push(TraceList& l, const api::FrameRef& f) { l.push_back(f.trace()); }
inline void push(TraceList& l, const api::Range& r) { l.push_back(r.trace()); }
inline void push(TraceList& l, const api::SlotLabel& s) {
  if (s.kind() == api::SlotLabel::Kind::Label)
    l.emplace_back(s.label());
  else if (s.kind() == api::SlotLabel::Kind::Null)
    l.emplace_back(nullptr);
}
inline void push(TraceList& l, const api::HitRect& r) {
  if (!r.absent()) l.push_back(r.trace());
}
template <Record R>
inline void push(TraceList& l, const R& r) {
  l.emplace_back(r.fields());
}
template <class T>
inline void push(TraceList& l, const std::optional<T>& v) {
  if (v) push(l, *v);
}
// A label argument where null is a value of its own (setHitTarget(child, null)).
struct Nullable {
  const std::optional<std::string>& label;
};
inline void push(TraceList& l, const Nullable& v) {
  if (v.label)
    l.emplace_back(*v.label);
  else
    l.emplace_back(nullptr);
}
inline TraceValue nullable(const std::optional<std::string>& v) { return v ? TraceValue(*v) : TraceValue(); }

// The arguments of a call as the call site has them, listed only when the trace takes the call.
template <class... A>
class Args {
 public:
  explicit Args(const A&... a) : a_(a...) {}
  void operator()(TraceList& l) const {
    std::apply([&](const A&... a) { (push(l, a), ...); }, a_);
  }
  operator TraceArgs() const { return TraceArgs(*this); }

 private:
  std::tuple<const A&...> a_;
};
template <class... A>
Args<A...> list(const A&... a) {
  return Args<A...>(a...);
}

// The frame a goto to `to` goes to; 0 for a label the clip lacks.
inline int frameOf(const display::Clip& c, const api::FrameRef& to) {
  return to.isFrame() ? to.frame() : c.timeline().frameOf(to.label());
}

// Sends a clip to a frame or a label, playing or held. A label the clip lacks moves nothing: the answer
// is then false.
inline bool goTo(display::Clip& c, const api::FrameRef& to, bool play) {
  if (to.isLabel() && !c.hasLabel(to.label())) return false;
  if (to.isFrame()) {
    if (play)
      c.gotoAndPlay(to.frame());
    else
      c.gotoAndStop(to.frame());
  } else if (play) {
    c.gotoAndPlay(to.label());
  } else {
    c.gotoAndStop(to.label());
  }
  return true;
}

}  // namespace engine::calls
