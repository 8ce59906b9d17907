// The desktop stand-in for the phone's advertising native side. There is no advertising service on the
// desktop: the stand-in answers the advertising functions and reports what a working service would, so
// the host's advertising flow runs end to end. Tests script it further through ScriptedNative.
//
//   "init"(channelID, appID)         reports "TrobinEvent_AD_INIT_OK" (or "TrobinEvent_AD_INIT_FAIL"
//                                    with the reason, after failInit)
//   "getSdkVersion"()                gives the version (a String unless set otherwise)
//   "showOpen"/"showInter"/"showVideo"()
//                                    before a successful init: "TrobinEvent_AD_ERROR"; after it:
//                                    "TrobinEvent_AD_SHOW" then "TrobinEvent_AD_CLOSE", each with the
//                                    ad-type text as level
//   "checkAndRequestPremission", "setAutoShowOpen/Inter/Video"(Boolean), "pause", "resume"
//                                    keep their state and write a "JAVA_LOG" report
// Wrong arguments give a "JAVA_ERROR" report naming the function and the argument; a function it does not
// have fails the call.
#pragma once

#include <string>

#include "platform/bridge/scripted_native.hpp"

namespace fc::bridge {

class DesktopAdvertNative : public ScriptedNative {
 public:
  DesktopAdvertNative();

  void setSdkVersion(Value version) { version_ = std::move(version); }
  // Makes the next "init" calls report "TrobinEvent_AD_INIT_FAIL" with `reason` as level.
  void failInit(std::string reason) { initFailure_ = std::move(reason); }

  bool initialised() const { return initialised_; }
  bool paused() const { return paused_; }
  bool autoShowOpen() const { return autoOpen_; }
  bool autoShowInter() const { return autoInter_; }
  bool autoShowVideo() const { return autoVideo_; }

 private:
  Value version_ = std::string("desktop-stand-in 1.0");
  std::string initFailure_;
  bool initialised_ = false;
  bool paused_ = false;
  bool autoOpen_ = false;
  bool autoInter_ = false;
  bool autoVideo_ = false;
};

}  // namespace fc::bridge
