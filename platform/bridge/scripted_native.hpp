// A native side whose functions are scripted: it records every call, answers each function with what it
// was told, and sends the status reports it is given. Tests stand it in for a phone's native side; the
// desktop advertising side is built on it.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/bridge.hpp"

namespace fc::bridge {

class ScriptedNative : public NativeSide {
 public:
  struct Call {
    std::string function;
    std::vector<Value> args;
  };
  using Handler = std::function<Value(std::span<const Value> args)>;

  // Answers calls of `function` by running `handler`.
  void answer(std::string function, Handler handler);
  // Answers calls of `function` with a fixed result.
  void returns(std::string function, Value result);
  // Makes calls of `function` fail with `message` (the bridge raises NativeCallError for them).
  void fail(std::string function, std::string message);
  // Calls of a function without an answer give none; with `strict` they fail as a missing function.
  void setStrict(bool strict) { strict_ = strict; }

  // Sends a status report; it is delivered by the next Bridge::pump().
  void push(std::string code, std::string level, Value attachment = {});

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> functionsCalled() const;
  void clearCalls() { calls_.clear(); }

  using NativeSide::deliveringReport;

  Value call(std::string_view function, std::span<const Value> args) override;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<Call> calls_;
  bool strict_ = false;
};

}  // namespace fc::bridge
