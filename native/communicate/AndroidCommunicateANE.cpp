/*
 * Opens the native context, forwards calls to it by name and connects its status reports to a
 * receiver. The context is shared by the whole class, while the receiver and its listener
 * registration belong to the instance that ran init. Calls therefore need no particular instance,
 * but teardown does: each instance must detach its own listener before its receiver goes.
 */
#include "native/communicate/AndroidCommunicateANE.hpp"

#include "native/communicate/AndroidCommunicateEvent.hpp"
#include "native/communicate/AneEventReceiver.hpp"

namespace net::zelkor::ane::android::communicate {

using events::AndroidCommunicateEvent;
using events::AneEventReceiver;

std::int32_t AndroidCommunicateANE::DEBUG_LEVEL = 0;
std::shared_ptr<fc::bridge::NativeContext> AndroidCommunicateANE::_context;
std::unique_ptr<AndroidCommunicateANE> AndroidCommunicateANE::_instance;

AndroidCommunicateANE& AndroidCommunicateANE::getInstance() {
  if (!_instance) _instance = std::make_unique<AndroidCommunicateANE>();
  return *_instance;
}

AndroidCommunicateANE::AndroidCommunicateANE() { fc::bridge::trace("zelkor.communicate ANE[android] v1.02"); }

AndroidCommunicateANE::~AndroidCommunicateANE() { stopReceiving(); }

void AndroidCommunicateANE::stopReceiving() {
  // The context outlives this instance; it must not hand reports to a receiver that is gone.
  if (auto context = receivingFrom_.lock()) context->removeStatusListener(statusListener_);
  receivingFrom_.reset();
  _recevier.reset();
}

void AndroidCommunicateANE::init() {
  // A second init detaches the old listener first, since it holds a raw pointer to the receiver
  // replaced below.
  stopReceiving();
  _context = fc::bridge::Bridge::current().createExtensionContext(kExtensionId, "");
  if (!_context) {
    fc::bridge::trace("init communicate ane failed!");
    dispatchEvent(AndroidCommunicateEvent(std::string(AndroidCommunicateEvent::INIT_FAIL)));
    return;
  }
  _recevier = std::make_unique<AneEventReceiver>(*this, DEBUG_LEVEL);
  AneEventReceiver* receiver = _recevier.get();
  statusListener_ =
      _context->addStatusListener([receiver](const fc::bridge::StatusReport& r) { receiver->contextStatusHandler(r); });
  // Remembers which context holds the listener, because _context may be replaced by another
  // instance's init. Being weak, it does not prolong that context's life.
  receivingFrom_ = _context;
}

fc::bridge::Value AndroidCommunicateANE::callFuncWith(std::string_view funcName,
                                                      std::vector<fc::bridge::Value> params) {
  auto context = _context;  // stays alive for the call even if the class-wide one is replaced meanwhile
  if (!context) return {};
  return context->call(funcName, std::move(params));
}

const std::shared_ptr<fc::bridge::NativeContext>& AndroidCommunicateANE::context() { return _context; }

void AndroidCommunicateANE::resetClassWideState() {
  // The instance goes first, so that its destructor still finds the context and can take its
  // listener off.
  _instance.reset();
  _context.reset();
  DEBUG_LEVEL = 0;
}

}  // namespace net::zelkor::ane::android::communicate
