// The script side of the native advertising extension. Every instance opens a native context of its
// own when it is made, forwards the advertising operations to the native side by function name, and
// turns the native side's status reports into trace lines and TrobinEvent events.
//
// The host must: set DEBUG_LEVEL, make the TrobinANE, register its listeners, call init with the
// channel id and the app id, then call the other operations at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event.hpp"
#include "platform/bridge/value.hpp"

namespace net::zelkor::ane::trobin {

class TrobinEventReceiver;

class TrobinANE : public fc::bridge::EventSource {
 public:
  // Handed to the status receiver by the constructor, and read at no other time.
  static std::int32_t DEBUG_LEVEL;

  // Writes the version line and opens the native context. When the extension is not available it writes
  // "init adhub failed!" and dispatches "INIT_FAIL" at the next bridge pump, so that listeners
  // registered right after construction hear it; every operation then does nothing.
  TrobinANE();
  ~TrobinANE() override;

  void init(std::string_view channelID, std::string_view appID);  // "init"
  std::optional<std::string> getSdkVersion();                     // "getSdkVersion": the result if it is a text
  void checkAndRequestPremission();                               // "checkAndRequestPremission"
  void showOpen();                                                // "showOpen"
  void showInter();                                               // "showInter"
  void showVideo();                                               // "showVideo"
  void setAutoShowOpen(bool value);                               // "setAutoShowOpen"
  void setAutoShowInter(bool value);                              // "setAutoShowInter"
  void setAutoShowVideo(bool value);                              // "setAutoShowVideo"
  void pause();                                                   // "pause"
  void resume();                                                  // "resume"

 private:
  static constexpr std::string_view kExtensionId = "net.zelkor.ane.trobin.Extension";

  // Calls the native function with the arguments in order and gives its result; with no native context
  // it calls nothing and gives none. Errors of the bridge reach the caller unchanged.
  template <class... P>
  fc::bridge::Value callJava(std::string_view func, P&&... params) {
    if (!_context) return {};
    return _context->call(func, std::vector<fc::bridge::Value>{fc::bridge::toValue(std::forward<P>(params))...});
  }

  std::shared_ptr<fc::bridge::NativeContext> _context;
  std::unique_ptr<TrobinEventReceiver> _recevier;
  fc::bridge::ListenerId statusListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace net::zelkor::ane::trobin
