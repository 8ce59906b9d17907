/*
 * Reads a dynamic value as a kind, condition, number, text, object or call. The readings and
 * equality switch on kind() rather than on the stored alternative, so a reference whose object is
 * gone behaves as null in all of them. Calling goes to the stored function directly and throws
 * MissingObject when there is none.
 */
#include "display/value.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace display {

Value::Kind Value::kind() const {
  // The numbers are positions in the variant data_, so a change to the order of its alternatives
  // must be made here too.
  switch (data_.index()) {
    case 0:
      return Kind::Undefined;
    case 1:
      return Kind::Null;
    case 2:
      return Kind::Boolean;
    case 3:
      return Kind::Number;
    case 4:
      return Kind::Text;
    case 5:
      return std::get<Ref>(data_).weak.expired() ? Kind::Null : Kind::Ref;
    default:
      return Kind::Function;
  }
}

bool Value::truthy() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null:
      return false;
    case Kind::Boolean:
      return std::get<bool>(data_);
    case Kind::Number: {
      double d = std::get<double>(data_);
      return d != 0 && !std::isnan(d);
    }
    case Kind::Text:
      return !std::get<std::string>(data_).empty();
    case Kind::Ref:
    case Kind::Function:
      return true;
  }
  return false;
}

double Value::number() const {
  switch (kind()) {
    case Kind::Undefined:
      return std::nan("");
    case Kind::Null:
      return 0;
    case Kind::Boolean:
      return std::get<bool>(data_) ? 1 : 0;
    case Kind::Number:
      return std::get<double>(data_);
    case Kind::Text: {
      const std::string& s = std::get<std::string>(data_);
      size_t b = s.find_first_not_of(" \t\r\n");
      // Blank text reads as 0, not NaN.
      if (b == std::string::npos) return 0;
      size_t e = s.find_last_not_of(" \t\r\n");
      std::string t = s.substr(b, e - b + 1);
      char* end = nullptr;
      double d = std::strtod(t.c_str(), &end);
      // The whole trimmed text must parse: " 12 " gives 12, while "12px" stops at the p and gives
      // NaN.
      return (end && *end == '\0') ? d : std::nan("");
    }
    default:
      return std::nan("");
  }
}

std::string Value::text() const {
  switch (kind()) {
    case Kind::Undefined:
      return "undefined";
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return std::get<bool>(data_) ? "true" : "false";
    case Kind::Number: {
      double d = std::get<double>(data_);
      if (std::isnan(d)) return "NaN";
      char buf[32];
      // The shortest form that reads back as the same double, so 3.0 gives "3"; it fits in 32
      // characters, so the result's error code is not checked.
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      return std::string(buf, r.ptr);
    }
    case Kind::Text:
      return std::get<std::string>(data_);
    case Kind::Ref:
      return "[object " + object()->className() + "]";
    case Kind::Function:
      return "function";
  }
  return {};
}

std::shared_ptr<Object> Value::object() const {
  if (auto* r = std::get_if<Ref>(&data_)) return r->weak.lock();
  return nullptr;
}

Value Value::call(Args args) const {
  auto* f = std::get_if<Fn>(&data_);
  // Also catches an empty std::function, whose call would throw bad_function_call, which
  // runGuarded reports instead of skipping quietly.
  if (f == nullptr || !f->f || !*f->f) missing("callable member");
  std::shared_ptr<const Callable> keep = f->f;  // the call may overwrite the member that holds it
  return (*keep)(args);
}

bool operator==(const Value& a, const Value& b) {
  Value::Kind ka = a.kind(), kb = b.kind();
  // No conversion between kinds: 1 differs from true, but a dead reference equals null.
  if (ka != kb) return false;
  switch (ka) {
    case Value::Kind::Undefined:
    case Value::Kind::Null:
      return true;
    case Value::Kind::Boolean:
      return std::get<bool>(a.data_) == std::get<bool>(b.data_);
    case Value::Kind::Number:
      // Compared as doubles: NaN differs from itself, and 0 equals -0.
      return std::get<double>(a.data_) == std::get<double>(b.data_);
    case Value::Kind::Text:
      return std::get<std::string>(a.data_) == std::get<std::string>(b.data_);
    case Value::Kind::Ref:
      return a.object() == b.object();
    case Value::Kind::Function:
      return false;
  }
  return false;
}

}  // namespace display
