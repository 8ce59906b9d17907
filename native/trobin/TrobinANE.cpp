/*
 * Opens a native context for each instance, forwards the operations to it by name and routes its
 * status reports through a receiver that dispatches on the instance. If no context can be made, a
 * failure event is posted for a later pump and no receiver is created.
 */
#include "native/trobin/TrobinANE.hpp"

#include "native/trobin/TrobinEvent.hpp"
#include "native/trobin/TrobinEventReceiver.hpp"

namespace net::zelkor::ane::trobin {

std::int32_t TrobinANE::DEBUG_LEVEL = 0;

TrobinANE::TrobinANE() {
  fc::bridge::trace("zelkor.trobin ANE[android] v4.2.2");
  fc::bridge::Bridge& bridge = fc::bridge::Bridge::current();
  _context = bridge.createExtensionContext(kExtensionId, "");
  if (!_context) {
    fc::bridge::trace("init adhub failed!");
    // Dispatched now, nobody could hear it: no listener can be registered before the constructor ends.
    // The failure goes out at the next pump instead, on the program's thread like every report.
    bridge.post([this, alive = std::weak_ptr<bool>(alive_)] {
      // The flag dies with the instance, so a pump after its destruction finds it expired and
      // never touches the dangling pointer.
      if (alive.lock()) dispatchEvent(TrobinEvent(std::string(TrobinEvent::INIT_FAIL)));
    });
    return;
  }
  _recevier.reset(new TrobinEventReceiver(*this, DEBUG_LEVEL));
  // The listener holds a plain pointer, valid only while this instance owns the receiver.
  TrobinEventReceiver* receiver = _recevier.get();
  statusListener_ =
      _context->addStatusListener([receiver](const fc::bridge::StatusReport& r) { receiver->contextStatusHandler(r); });
}

TrobinANE::~TrobinANE() {
  // Must come before the members are destroyed: the context is shared and may live on, while the
  // receiver that the listener points to is freed.
  if (_context) _context->removeStatusListener(statusListener_);
}

void TrobinANE::init(std::string_view channelID, std::string_view appID) { callJava("init", channelID, appID); }

std::optional<std::string> TrobinANE::getSdkVersion() {
  fc::bridge::Value v = callJava("getSdkVersion");
  // The pointer refers into the local result, so the text is copied out.
  if (auto* text = fc::bridge::asText(v)) return *text;
  return std::nullopt;
}

void TrobinANE::checkAndRequestPremission() { callJava("checkAndRequestPremission"); }
void TrobinANE::showOpen() { callJava("showOpen"); }
void TrobinANE::showInter() { callJava("showInter"); }
void TrobinANE::showVideo() { callJava("showVideo"); }
void TrobinANE::setAutoShowOpen(bool value) { callJava("setAutoShowOpen", value); }
void TrobinANE::setAutoShowInter(bool value) { callJava("setAutoShowInter", value); }
void TrobinANE::setAutoShowVideo(bool value) { callJava("setAutoShowVideo", value); }
void TrobinANE::pause() { callJava("pause"); }
void TrobinANE::resume() { callJava("resume"); }

}  // namespace net::zelkor::ane::trobin
