// Dynamic values and the abort that stops one script run.
//
// Movies keep flags and fields on their clips at run time and read each other's by name (identity flags,
// time-stop flags, the controllers kept on a root clip). `Value` is that member's value: undefined until
// written, then null, a Boolean, a number, a text, a reference to an object or something callable. A
// member never written is undefined, which is neither true nor equal to false.
#pragma once

#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace display {

// Raised by the accessors that movies use when the object they reach for is not there (no controller
// yet, no such child, no target). The runner of every frame script and per-frame handler catches it:
// the rest of that run is skipped, the clip plays on and nothing is reported.
class MissingObject : public std::exception {
 public:
  explicit MissingObject(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

[[noreturn]] inline void missing(std::string what) { throw MissingObject(std::move(what)); }

// Dereferences p, or stops the current run when it is null.
template <class T>
T& require(T* p, const char* what) {
  if (p == nullptr) missing(what);
  return *p;
}
template <class T>
T& require(const std::shared_ptr<T>& p, const char* what) {
  if (!p) missing(what);
  return *p;
}

// Base of every object that a `Value` can refer to: display objects, engine controllers, sounds.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // The qualified class name ("package::Class"), as scripts compare it.
  virtual std::string className() const { return "Object"; }
};

class Value;
using Args = std::span<const Value>;
using Callable = std::function<Value(Args)>;

class Value {
 public:
  enum class Kind { Undefined, Null, Boolean, Number, Text, Ref, Function };

  Value() = default;  // undefined
  static Value null() {
    Value v;
    v.data_ = Null{};
    return v;
  }
  Value(bool b) : data_(b) {}
  Value(double d) : data_(d) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(long i) : data_(static_cast<double>(i)) {}
  Value(unsigned i) : data_(static_cast<double>(i)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::nullptr_t) : data_(Null{}) {}
  // A reference that does not keep the object alive: it reads as null once the object is gone.
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(const std::shared_ptr<T>& o) {
    if (o)
      data_ = Ref{std::weak_ptr<Object>(std::static_pointer_cast<Object>(o)), nullptr};
    else
      data_ = Null{};
  }
  Value(Callable f) : data_(Fn{std::make_shared<const Callable>(std::move(f))}) {}
  // A callable made elsewhere and shared as it is (one of many kept in one block): no copy of it is made.
  static Value function(std::shared_ptr<const Callable> f) {
    Value v;
    v.data_ = Fn{std::move(f)};
    return v;
  }
  // A reference that keeps the object alive as long as the member holds it.
  static Value keep(std::shared_ptr<Object> o) {
    Value v;
    if (o)
      v.data_ = Ref{o, o};
    else
      v.data_ = Null{};
    return v;
  }

  Kind kind() const;
  bool isUndefined() const { return kind() == Kind::Undefined; }
  bool isNull() const { return kind() == Kind::Null; }
  // Undefined or null (a dead reference counts as null).
  bool isNothing() const { return isUndefined() || isNull(); }
  bool isBool() const { return kind() == Kind::Boolean; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isText() const { return kind() == Kind::Text; }
  bool isRef() const { return kind() == Kind::Ref; }
  bool isCallable() const { return kind() == Kind::Function; }

  // The value as a condition: false for undefined, null, false, 0, NaN and "".
  bool truthy() const;
  explicit operator bool() const { return truthy(); }
  // Exactly the Boolean true.
  bool isTrue() const { return isBool() && std::get<bool>(data_); }
  // Numeric reading: undefined is NaN, null 0, Booleans 0 or 1, texts parsed (NaN when not a number).
  double number() const;
  // Text reading: "undefined", "null", "true"/"false", numbers in their shortest form.
  std::string text() const;
  // The text where it is kept, for a text value; null for any other (read as text()).
  const std::string* textIfText() const { return std::get_if<std::string>(&data_); }

  // The referred object, or null when there is none or it is gone.
  std::shared_ptr<Object> object() const;
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(object());
  }
  // The referred object as T, or null when there is none, it is gone or it is no T. No reference count
  // moves, and the cast is made once for each value and type: for values read every frame where they are
  // kept (DisplayObject::lookup), not for copies.
  template <class T>
  T* ptr() const {
    static_assert(!std::is_const_v<T>, "ptr<T>: T is the object's type, without const");
    auto* r = std::get_if<Ref>(&data_);
    if (r == nullptr || r->weak.expired()) return nullptr;
    if (r->castType != &typeid(T)) {
      r->cast = dynamic_cast<T*>(r->weak.lock().get());
      r->castType = &typeid(T);
    }
    return static_cast<T*>(r->cast);
  }
  // The referred object as T, or stops the current run when there is none.
  template <class T>
  T& need(const char* what) const {
    auto p = as<T>();
    if (!p) missing(what);
    return *p;
  }
  // Calls a callable value; stops the current run when the value is not callable.
  Value call(Args args = {}) const;
  // The function of a callable value where it is kept, or null for any other value: a caller that knows the
  // function's type may reach what it holds.
  const Callable* callable() const {
    auto* f = std::get_if<Fn>(&data_);
    return f != nullptr ? f->f.get() : nullptr;
  }
  template <class... A>
  Value operator()(A&&... a) const {
    std::array<Value, sizeof...(A)> args{Value(std::forward<A>(a))...};
    return call(args);
  }

  // Strict equality: same kind and same value (objects by identity). Undefined equals only undefined and
  // null only null, so an unwritten flag is neither equal to true nor to false.
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct Null {};
  struct Ref {
    std::weak_ptr<Object> weak;
    std::shared_ptr<Object> strong;
    // The last cast that ptr() made: the type asked for and the result. An object's type never changes, and
    // a reference that lives reads as the same object: the result holds while weak has not expired.
    mutable const std::type_info* castType = nullptr;
    mutable void* cast = nullptr;
  };
  struct Fn {
    std::shared_ptr<const Callable> f;  // shared: a copy of the value (a member read) copies no function
  };
  std::variant<std::monostate, Null, bool, double, std::string, Ref, Fn> data_;
};

}  // namespace display
