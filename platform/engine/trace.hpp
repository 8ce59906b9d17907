// The call trace of a match: every call a movie makes on an engine object, every write to an engine
// property, and the engine's own decisions. One JSON object per line.
//
// Writes to a fighter's root clip are property writes too, with "recv":"root" and the root's side as
// "recv_side": its flags and fields (a Boolean, a number, a text, null) and its "visible". An attacker clip
// that moved by itself on a frame (its speed, ramp, gravity or follow) shows as the event "attacker_moved"
// with its name and where it went, "x" and "y".
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

struct TraceEntry {
  std::uint64_t frame = 0;
  std::optional<int> side;  // the side whose movie made the call; none for the engine
  std::string clip;         // instance name of the calling clip
  std::optional<int> clipFrame;
  std::string recv;  // the receiving interface
  std::optional<int> recvSide;
  std::string call;  // a call: method and arguments
  Json args = Json::array();
  std::string set;  // a property write: property and value
  Json value;
  std::string event;  // an engine decision: its name and fields
  Json fields = Json::object();

  Json toJson() const;
  bool isCall() const { return !call.empty(); }
  bool isSet() const { return !set.empty(); }
  bool isEvent() const { return !event.empty(); }
};

class Trace {
 public:
  void add(TraceEntry e) { entries_.push_back(std::move(e)); }
  const std::vector<TraceEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // JSON Lines, one entry per line.
  void write(std::ostream& out) const;
  std::string jsonl() const;
  // Queries for tests and tools.
  std::vector<const TraceEntry*> calls(const std::string& method, std::optional<int> side = {}) const;
  std::vector<const TraceEntry*> events(const std::string& event) const;

 private:
  std::vector<TraceEntry> entries_;
};

}  // namespace engine
