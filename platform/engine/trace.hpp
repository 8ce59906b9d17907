// The call trace of a match: every call a movie makes on an engine object, every write to an engine
// property, and the engine's own decisions. One JSON object per line.
//
// Writes to a fighter's root clip are property writes too, with "recv":"root" and the root's side as
// "recv_side": its flags and fields (a Boolean, a number, a text, null) and its "visible". An attacker clip
// that moved by itself on a frame (its speed, ramp, gravity or follow) shows as the event "attacker_moved"
// with its name and where it went, "x" and "y".
//
// A record is made only when a sink asks for records: with none, the engine tests one flag and moves on.
// A record is handed to the sinks as a view of the call site's own values (no copies, no JSON); the sinks
// turn it into JSON as they write it (a stream, one line per record) or keep it (queries in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine_api/records.hpp"

namespace engine {

using Json = nlohmann::ordered_json;

// Converts a trace value to JSON: whole numbers print without a fraction, numbers that are not finite as
// null.
Json toJson(const api::TraceValue& v);

// One field of an engine decision: its key and a reference to the call site's value, which must outlive
// the record (a field list is written in the expression that makes it). Numbers keep their type: a double
// prints with its fraction ("10.0"), an integer without.
class TraceField {
 public:
  TraceField(const char* key, std::nullptr_t) : key_(key) {}
  TraceField(const char* key, bool v) : key_(key), kind_(Kind::Bool) { u_.b = v; }
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) TraceField(const char* key, I v)
      : key_(key), kind_(Kind::Int) {
    u_.i = static_cast<std::int64_t>(v);
  }
  TraceField(const char* key, double v) : key_(key), kind_(Kind::Double) { u_.d = v; }
  TraceField(const char* key, const char* v) : key_(key), kind_(Kind::Chars) { u_.c = v; }
  TraceField(const char* key, const std::string& v) : key_(key), kind_(Kind::String) { u_.s = &v; }
  TraceField(const char* key, const std::optional<int>& v) : key_(key) {
    if (v) {
      kind_ = Kind::Int;
      u_.i = *v;
    }
  }
  // A value of a movie's call, printed as the calls' arguments are (toJson).
  TraceField(const char* key, const api::TraceValue& v) : key_(key), kind_(Kind::Value) { u_.v = &v; }
  TraceField(const char* key, const Json& v) : key_(key), kind_(Kind::Json) { u_.j = &v; }

  const char* key() const { return key_; }
  Json json() const;

 private:
  enum class Kind { Null, Bool, Int, Double, Chars, String, Value, Json };
  const char* key_;
  Kind kind_ = Kind::Null;
  union {
    bool b;
    std::int64_t i;
    double d;
    const char* c;
    const std::string* s;
    const api::TraceValue* v;
    const Json* j;
  } u_{};
};
using TraceFields = std::initializer_list<TraceField>;

// The arguments of a call, listed only when a sink takes the record: a ready list, or something that
// fills one (`fill(api::TraceList&)` through operator()), which must outlive the record.
class TraceArgs {
 public:
  TraceArgs() = default;  // no arguments
  TraceArgs(const api::TraceList& ready)
      : fill_([](const void* l, api::TraceList& out) { out = *static_cast<const api::TraceList*>(l); }),
        data_(&ready) {}
  template <class F>
  explicit TraceArgs(const F& fill)
      : fill_([](const void* f, api::TraceList& out) { (*static_cast<const F*>(f))(out); }), data_(&fill) {}
  api::TraceList list() const {
    api::TraceList out;
    if (fill_ != nullptr) fill_(data_, out);
    return out;
  }

 private:
  void (*fill_)(const void*, api::TraceList&) = nullptr;
  const void* data_ = nullptr;
};

// One record as it is made: a view of the values of the call site, valid while the sinks run.
struct TraceRecord {
  enum class Kind { Call, Set, Event };
  Kind kind = Kind::Event;
  std::uint64_t frame = 0;
  std::optional<int> side;  // the side whose movie made the call; none for the engine
  // Calls and property writes: the calling clip's instance name and frame, the receiving interface.
  const std::string* clip = nullptr;
  std::optional<int> clipFrame;
  const char* recv = "";
  std::optional<int> recvSide;
  const char* name = "";                   // the method, the property or the event
  const api::TraceList* args = nullptr;    // a call's arguments
  const api::TraceValue* value = nullptr;  // a property's new value
  std::span<const TraceField> fields;      // an event's fields
  Json toJson() const;
};

// A record kept for queries.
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

  TraceEntry() = default;
  explicit TraceEntry(const TraceRecord& r);
  Json toJson() const;
  bool isCall() const { return !call.empty(); }
  bool isSet() const { return !set.empty(); }
  bool isEvent() const { return !event.empty(); }
};

class Trace {
 public:
  // Calls and property writes are recorded when a sink takes every record; events also when a listener
  // of events is set.
  bool recordsCalls() const { return keep_ || out_ != nullptr; }
  bool recordsEvents() const { return recordsCalls() || static_cast<bool>(onEvent_); }

  // Writes every record to `out` as one JSON line as it is made; null writes nowhere. A write that fails
  // (a full disk) ends the writing: the stream takes no more records, and writeFailed() says so.
  void writeTo(std::ostream* out) {
    out_ = out;
    writeFailed_ = false;
    writeError_ = 0;
  }
  bool writeFailed() const { return writeFailed_; }
  // The system's error number of the failed write (errno), 0 when it gave none.
  int writeError() const { return writeError_; }
  // Keeps every record in memory for the queries below (tests, tools that read a whole match).
  void keep(bool on = true) { keep_ = on; }
  // Calls `fn` with every event as it is made (a summary that counts hits).
  void onEvent(std::function<void(const TraceRecord&)> fn) { onEvent_ = std::move(fn); }

  void add(const TraceRecord& r);
  // Keeps an entry as it stands (a test or tool that assembles a trace from another one's entries).
  void add(TraceEntry e) { entries_.push_back(std::move(e)); }

  // The kept records.
  const std::vector<TraceEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // The kept records as JSON Lines, one entry per line.
  void write(std::ostream& out) const;
  std::string jsonl() const;
  // Queries for tests and tools.
  std::vector<const TraceEntry*> calls(const std::string& method, std::optional<int> side = {}) const;
  std::vector<const TraceEntry*> events(const std::string& event) const;

 private:
  bool keep_ = false;
  std::ostream* out_ = nullptr;
  bool writeFailed_ = false;
  int writeError_ = 0;
  std::function<void(const TraceRecord&)> onEvent_;
  std::vector<TraceEntry> entries_;
};

}  // namespace engine
