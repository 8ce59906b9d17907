// Test fixture of the device bridges: a bridge of its own with a trace log, the class-wide state of the
// extensions reset before and after each test, and native sides that a test scripts or the desktop ones.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "native/communicate/AndroidCommunicateANE.hpp"
#include "native/communicate/AndroidUDP.hpp"
#include "native/trobin/TrobinANE.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/bridge/desktop_natives.hpp"
#include "platform/bridge/scripted_native.hpp"

namespace net::zelkor::ane {

struct NativeRig : ::testing::Test {
  fc::bridge::Bridge bridge;
  std::shared_ptr<fc::bridge::TraceLog> log = std::make_shared<fc::bridge::TraceLog>();
  fc::bridge::ScopedBridge use{bridge};

  NativeRig() {
    resetAll();
    bridge.setTraceSink(log);
  }
  ~NativeRig() override { resetAll(); }

  static void resetAll() {
    android::communicate::AndroidCommunicateANE::resetClassWideState();
    android::communicate::udp::AndroidUDP::resetClassWideState();
    trobin::TrobinANE::DEBUG_LEVEL = 0;
  }

  // Gives `id` a scripted native side; `*out` points at the newest one made.
  void script(std::string_view id, fc::bridge::ScriptedNative** out) {
    bridge.provide(std::string(id), [out] {
      auto n = std::make_unique<fc::bridge::ScriptedNative>();
      *out = n.get();
      return n;
    });
  }

  // The trace lines written since the last call.
  std::vector<std::string> lines() {
    auto l = log->lines();
    log->clear();
    return l;
  }
};

}  // namespace net::zelkor::ane
