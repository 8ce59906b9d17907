#include "platform/bridge/desktop_advert.hpp"

#include <fmt/format.h>

#include "platform/bridge/native_args.hpp"

namespace fc::bridge {

DesktopAdvertNative::DesktopAdvertNative() {
  setStrict(true);
  push("INIT_OK", "");

  answer("init", [this](std::span<const Value> args) -> Value {
    ArgReader a("init", args);
    const std::string* channel = a.count(2) ? a.text(0, "channelID") : nullptr;
    if (channel) a.text(1, "appID");
    if (!a.ok()) {
      push("JAVA_ERROR", a.error());
      return {};
    }
    if (!initFailure_.empty()) {
      push("TrobinEvent_AD_INIT_FAIL", initFailure_);
      return {};
    }
    initialised_ = true;
    push("JAVA_LOG", "init: the advertising SDK runs");
    push("TrobinEvent_AD_INIT_OK", "");
    return {};
  });
  answer("getSdkVersion", [this](std::span<const Value> args) -> Value {
    ArgReader a("getSdkVersion", args);
    if (!a.count(0)) push("JAVA_ERROR", a.error());
    return version_;
  });

  auto simple = [this](std::string name, std::function<void()> effect) {
    answer(name, [this, name, effect](std::span<const Value> args) -> Value {
      ArgReader a(name, args);
      if (!a.count(0)) {
        push("JAVA_ERROR", a.error());
        return {};
      }
      effect();
      return {};
    });
  };
  simple("checkAndRequestPremission",
         [this] { push("JAVA_LOG", "checkAndRequestPremission: the desktop needs no permissions"); });
  simple("pause", [this] {
    paused_ = true;
    push("JAVA_LOG", "pause");
  });
  simple("resume", [this] {
    paused_ = false;
    push("JAVA_LOG", "resume");
  });
  for (auto show : {std::pair{"showOpen", "ADTYPE_OPEN"}, std::pair{"showInter", "ADTYPE_INTER"},
                    std::pair{"showVideo", "ADTYPE_VIDEO"}}) {
    const char* fn = show.first;
    const char* type = show.second;
    simple(fn, [this, fn, type] {
      if (!initialised_) {
        push("TrobinEvent_AD_ERROR", fmt::format("{}: the advertising SDK is not initialised", fn));
        return;
      }
      // No screen to show it on: the advertisement is shown and closed at once.
      push("TrobinEvent_AD_SHOW", type);
      push("TrobinEvent_AD_CLOSE", type);
    });
  }
  for (auto setter : {std::pair{"setAutoShowOpen", &autoOpen_}, std::pair{"setAutoShowInter", &autoInter_},
                      std::pair{"setAutoShowVideo", &autoVideo_}}) {
    const char* fn = setter.first;
    bool* flag = setter.second;
    answer(fn, [this, fn, flag](std::span<const Value> args) -> Value {
      ArgReader a(fn, args);
      auto value = a.count(1) ? a.boolean(0, "value") : std::nullopt;
      if (!value) {
        push("JAVA_ERROR", a.error());
        return {};
      }
      *flag = *value;
      push("JAVA_LOG", fmt::format("{}: {}", fn, *value));
      return {};
    });
  }
}

}  // namespace fc::bridge
