/*
 * Turns trace records into JSON and hands each one to the sinks that are set: the stream, the kept
 * entries and the event listener. A live record and a kept entry both go through entryJson(),
 * which fixes the keys and their order, so a line streamed at once and one written later from
 * memory have the same layout. Streaming stops at the first failed write, while keeping and
 * listening go on.
 */
#include "platform/engine/trace.hpp"

#include <cerrno>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

Json optInt(const std::optional<int>& v) { return v ? Json(*v) : Json(nullptr); }

Json fieldsJson(std::span<const TraceField> fields) {
  Json o = Json::object();
  // emplace() leaves an existing key alone, so of two fields with the same key the first one
  // stays.
  for (const TraceField& f : fields) o.emplace(f.key(), f.json());
  return o;
}

// The JSON of an entry; `args`, `value` and `fields` are made only for the kind that prints them.
template <class Args, class Value, class Fields>
Json entryJson(std::uint64_t frame, const std::optional<int>& side, TraceRecord::Kind kind, const std::string& clip,
               const std::optional<int>& clipFrame, const std::string& recv, const std::optional<int>& recvSide,
               const std::string& name, Args&& args, Value&& value, Fields&& fields) {
  Json j;
  j["frame"] = frame;
  j["side"] = optInt(side);
  if (kind == TraceRecord::Kind::Event) {
    j["event"] = name;
    // An event's own fields never stand in for the entry's keys.
    Json f = fields();
    for (auto& [k, v] : f.items())
      if (k != "frame" && k != "side" && k != "event") j[k] = v;
    return j;
  }
  j["clip"] = clip;
  j["clip_frame"] = optInt(clipFrame);
  j["recv"] = recv;
  j["recv_side"] = optInt(recvSide);
  if (kind == TraceRecord::Kind::Set) {
    j["set"] = name;
    j["value"] = value();
  } else {
    j["call"] = name;
    j["args"] = args();
  }
  return j;
}

// Gives TraceRecord::toJson() an object to refer to when clip is null, so its conditional yields a
// reference and copies no string.
const std::string kNoClip;

// Indent -1 keeps the entry on one line. Bytes that are not UTF-8 come out as U+FFFD; the default
// handler would throw in the middle of a match.
std::string line(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Json toJson(const api::TraceValue& v) {
  return std::visit(
      [](const auto& d) -> Json {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, double>) {
          // 10.0 becomes 10, while 2.5 stays a double. The bound lies below 2^53, so the cast is
          // exact and cannot overflow; a whole 9e15 or more stays a double.
          if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
          if (!std::isfinite(d)) return nullptr;
          return d;
        } else if constexpr (std::is_same_v<T, api::TraceList>) {
          Json a = Json::array();
          for (const auto& e : d) a.push_back(toJson(e));
          return a;
        } else if constexpr (std::is_same_v<T, api::TraceFields>) {
          Json o = Json::object();
          for (const auto& [k, e] : d) o[k] = toJson(e);
          return o;
        } else {
          return d;
        }
      },
      v.data);
}

Json TraceField::json() const {
  switch (kind_) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return u_.b;
    case Kind::Int:
      return u_.i;
    case Kind::Double:
      return u_.d;
    case Kind::Chars:
      return u_.c;
    case Kind::String:
      return *u_.s;
    case Kind::Value:
      return engine::toJson(*u_.v);
    case Kind::Json:
      return *u_.j;
  }
  return nullptr;
}

Json TraceRecord::toJson() const {
  // The lambda for the record's kind alone runs. A call without arguments prints [], a write
  // without a value null. recv and name become strings here, so neither may be null.
  return entryJson(
      frame, side, kind, clip ? *clip : kNoClip, clipFrame, recv, recvSide, name,
      [&] { return args ? engine::toJson(api::TraceValue(*args)) : Json::array(); },
      [&] { return value ? engine::toJson(*value) : Json(); }, [&] { return fieldsJson(fields); });
}

TraceEntry::TraceEntry(const TraceRecord& r)
    : frame(r.frame), side(r.side), clipFrame(r.clipFrame), recvSide(r.recvSide) {
  switch (r.kind) {
    case TraceRecord::Kind::Event:
      event = r.name;
      fields = fieldsJson(r.fields);
      // Clip and receiver stay empty, as entryJson() prints neither for an event.
      return;
    case TraceRecord::Kind::Set:
      set = r.name;
      if (r.value) value = engine::toJson(*r.value);
      break;
    case TraceRecord::Kind::Call:
      call = r.name;
      if (r.args) args = engine::toJson(api::TraceValue(*r.args));
      break;
  }
  if (r.clip) clip = *r.clip;
  recv = r.recv;
}

Json TraceEntry::toJson() const {
  // The kind is not stored: the name that is filled in tells it, with a call as the remaining
  // case.
  TraceRecord::Kind kind = isEvent() ? TraceRecord::Kind::Event
                           : isSet() ? TraceRecord::Kind::Set
                                     : TraceRecord::Kind::Call;
  return entryJson(
      frame, side, kind, clip, clipFrame, recv, recvSide,
      isEvent() ? event
      : isSet() ? set
                : call,
      [&] { return args; }, [&] { return value; }, [&] { return fields; });
}

void Trace::add(const TraceRecord& r) {
  if (out_ != nullptr && !writeFailed_) {
    // Cleared first, so that a failure reports no error number left by earlier, unrelated code.
    errno = 0;
    *out_ << line(r.toJson()) << '\n';
    if (!*out_) {
      writeFailed_ = true;
      writeError_ = errno;
    }
  }
  // Kept before the listener runs, so a listener that reads entries() finds this event as the last
  // one.
  if (keep_) entries_.emplace_back(r);
  if (onEvent_ && r.kind == TraceRecord::Kind::Event) onEvent_(r);
}

void Trace::write(std::ostream& out) const {
  for (const auto& e : entries_) out << line(e.toJson()) << '\n';
}

std::string Trace::jsonl() const {
  std::ostringstream s;
  write(s);
  return s.str();
}

std::vector<const TraceEntry*> Trace::calls(const std::string& method, std::optional<int> side) const {
  std::vector<const TraceEntry*> out;
  // Property writes match by name too. Without a side all sides match; with side 0, entries that
  // have no side are left out. The pointers lead into entries_, so a later add() or clear() can
  // invalidate them.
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
