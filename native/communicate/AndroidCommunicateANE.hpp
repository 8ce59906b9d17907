// The script side of the native messaging extension. It opens one native context, forwards calls to the
// native side by function name, and turns the native side's status reports into trace lines and events
// (through its status receiver).
//
// The host must: set DEBUG_LEVEL, get the instance with getInstance (), register its listeners on it
// ("INIT_FAIL" is dispatched inside init ()), call init () once on that instance, and only then call
// callFunc or the datagram socket: every native call needs the native context.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event.hpp"
#include "platform/bridge/value.hpp"

namespace net::zelkor::ane::android::communicate {

namespace events {
class AneEventReceiver;
}

class AndroidCommunicateANE : public fc::bridge::EventSource {
 public:
  // Handed to the status receiver when init () makes it, and read at no other time.
  static std::int32_t DEBUG_LEVEL;

  // The shared instance; the first call makes it.
  static AndroidCommunicateANE& getInstance();

  // Writes the version line. Further instances may be made; events reach the instance that init () ran on.
  AndroidCommunicateANE();
  ~AndroidCommunicateANE() override;

  // Makes the native context and the status receiver; dispatches "INIT_FAIL" on this instance when the
  // extension is not available.
  void init();

  // Calls the native function `funcName` with the remaining arguments in the order given and gives its
  // result unchanged; an error that the bridge raises for the call reaches the caller unchanged. Without
  // a native context it calls nothing and gives no value.
  template <class... P>
  static fc::bridge::Value callFunc(std::string_view funcName, P&&... params) {
    return callFuncWith(funcName, std::vector<fc::bridge::Value>{fc::bridge::toValue(std::forward<P>(params))...});
  }
  static fc::bridge::Value callFuncWith(std::string_view funcName, std::vector<fc::bridge::Value> params);

  // The native context, or null before init () and after a failed creation.
  static const std::shared_ptr<fc::bridge::NativeContext>& context();

  // Drops the class-wide state (shared instance, native context, debug level), as in a freshly started
  // program. For test harnesses; never while a status report is being handled.
  static void resetClassWideState();

 private:
  static constexpr std::string_view kExtensionId = "net.zelkor.ane.android.communicate.Extension";

  void stopReceiving();

  static std::shared_ptr<fc::bridge::NativeContext> _context;
  static std::unique_ptr<AndroidCommunicateANE> _instance;

  std::unique_ptr<events::AneEventReceiver> _recevier;
  std::weak_ptr<fc::bridge::NativeContext> receivingFrom_;
  fc::bridge::ListenerId statusListener_ = 0;
};

}  // namespace net::zelkor::ane::android::communicate
