#include "platform/engine/trace.hpp"

#include <sstream>

namespace engine {

namespace {
Json optInt(const std::optional<int>& v) { return v ? Json(*v) : Json(nullptr); }
}  // namespace

Json TraceEntry::toJson() const {
  Json j;
  j["frame"] = frame;
  j["side"] = optInt(side);
  if (isEvent()) {
    j["event"] = event;
    // An event's own fields never stand in for the entry's keys.
    for (auto& [k, v] : fields.items())
      if (k != "frame" && k != "side" && k != "event") j[k] = v;
    return j;
  }
  j["clip"] = clip;
  j["clip_frame"] = optInt(clipFrame);
  j["recv"] = recv;
  j["recv_side"] = optInt(recvSide);
  if (isSet()) {
    j["set"] = set;
    j["value"] = value;
  } else {
    j["call"] = call;
    j["args"] = args;
  }
  return j;
}

void Trace::write(std::ostream& out) const {
  for (const auto& e : entries_) out << e.toJson().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

std::string Trace::jsonl() const {
  std::ostringstream s;
  write(s);
  return s.str();
}

std::vector<const TraceEntry*> Trace::calls(const std::string& method, std::optional<int> side) const {
  std::vector<const TraceEntry*> out;
  for (const auto& e : entries_)
    if ((e.call == method || e.set == method) && (!side || e.side == side)) out.push_back(&e);
  return out;
}

std::vector<const TraceEntry*> Trace::events(const std::string& event) const {
  std::vector<const TraceEntry*> out;
  for (const auto& e : entries_)
    if (e.event == event) out.push_back(&e);
  return out;
}

}  // namespace engine
