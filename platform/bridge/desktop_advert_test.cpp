#include "platform/bridge/desktop_advert.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bridge/desktop_natives.hpp"

namespace fc::bridge {
namespace {

using ::testing::ElementsAre;

struct DesktopAdvert : ::testing::Test {
  Bridge bridge;
  DesktopAdvertNative* advert = nullptr;
  std::shared_ptr<NativeContext> ctx;
  std::vector<std::string> reports;

  DesktopAdvert() {
    bridge.provide(std::string(kAdvertisingExtensionId), [this] {
      auto n = std::make_unique<DesktopAdvertNative>();
      advert = n.get();
      return n;
    });
    ctx = bridge.createExtensionContext(kAdvertisingExtensionId, "");
    ctx->addStatusListener([this](const StatusReport& r) {
      if (r.code != "JAVA_LOG") reports.push_back(r.code + "/" + r.level);
    });
  }
  std::vector<std::string> pumped() {
    bridge.pump();
    return std::exchange(reports, {});
  }
};

TEST_F(DesktopAdvert, ShowsFailBeforeInitAndShowAndCloseAfterIt) {
  EXPECT_THAT(pumped(), ElementsAre("INIT_OK/"));
  ctx->call("showOpen");
  EXPECT_THAT(pumped(), ElementsAre("TrobinEvent_AD_ERROR/showOpen: the advertising SDK is not initialised"));
  ctx->callWith("init", "channel", "app");
  EXPECT_THAT(pumped(), ElementsAre("TrobinEvent_AD_INIT_OK/"));
  ctx->call("showInter");
  ctx->call("showVideo");
  EXPECT_THAT(pumped(), ElementsAre("TrobinEvent_AD_SHOW/ADTYPE_INTER", "TrobinEvent_AD_CLOSE/ADTYPE_INTER",
                                    "TrobinEvent_AD_SHOW/ADTYPE_VIDEO", "TrobinEvent_AD_CLOSE/ADTYPE_VIDEO"));
  EXPECT_EQ(ctx->call("getSdkVersion"), Value(std::string("desktop-stand-in 1.0")));
}

TEST_F(DesktopAdvert, AScriptedInitFailureAndWrongArgumentsAreReported) {
  pumped();
  advert->failInit("no network");
  ctx->callWith("init", "channel", "app");
  ctx->callWith("init", "channel");
  ctx->callWith("setAutoShowOpen", 1);
  ctx->callWith("setAutoShowVideo", true);
  EXPECT_THAT(pumped(), ElementsAre("TrobinEvent_AD_INIT_FAIL/no network", "JAVA_ERROR/init: takes 2 arguments, got 1",
                                    "JAVA_ERROR/setAutoShowOpen: argument 1 (value) must be a Boolean, got int"));
  EXPECT_FALSE(advert->initialised());
  EXPECT_FALSE(advert->autoShowOpen());
  EXPECT_TRUE(advert->autoShowVideo());
  ctx->call("pause");
  EXPECT_TRUE(advert->paused());
  ctx->call("resume");
  EXPECT_FALSE(advert->paused());
  EXPECT_THROW(ctx->call("showBanner"), NativeCallError);
}

}  // namespace
}  // namespace fc::bridge
