/*
 * Answers calls from one map of handlers keyed by function name. Fixed results and failures are
 * stored as handlers too, so the latest setting for a name replaces any earlier one.
 */
#include "platform/bridge/scripted_native.hpp"

#include <stdexcept>

namespace fc::bridge {

void ScriptedNative::answer(std::string function, Handler handler) {
  handlers_[std::move(function)] = std::move(handler);
}

void ScriptedNative::returns(std::string function, Value result) {
  // The stored result is copied out on each call, so repeated calls get the same answer.
  handlers_[std::move(function)] = [result = std::move(result)](std::span<const Value>) { return result; };
}

void ScriptedNative::fail(std::string function, std::string message) {
  handlers_[std::move(function)] = [message = std::move(message)](std::span<const Value>) -> Value {
    throw std::runtime_error(message);
  };
}

void ScriptedNative::push(std::string code, std::string level, Value attachment) {
  report(std::move(code), std::move(level), std::move(attachment));
}

std::vector<std::string> ScriptedNative::functionsCalled() const {
  std::vector<std::string> names;
  for (auto& c : calls_) names.push_back(c.function);
  return names;
}

Value ScriptedNative::call(std::string_view function, std::span<const Value> args) {
  // Recorded before the lookup, so calls that throw are listed too; the arguments are copied
  // because the span does not own them.
  calls_.push_back({std::string(function), {args.begin(), args.end()}});
  auto it = handlers_.find(function);
  if (it != handlers_.end()) return it->second(args);
  if (strict_) throw std::runtime_error("no such native function");
  return {};
}

}  // namespace fc::bridge
