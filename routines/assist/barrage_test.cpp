// The barrage hit window's rows: what a row that makes no sense is told. The window itself is tested through
// the two assists that use it (assists/pelvast_fel_drosk, assists/drumvel_requiem).
#include "routines/assist/barrage.hpp"

#include <gtest/gtest.h>

#include <string>

#include "routines/assist/assist.hpp"

namespace {

// A valid row for a timeline of 219 frames, with the handler key left at its default. Its off
// frame, 172, is the earliest that the end on 171 allows.
routines::BarrageWindow row() {
  return {.name = "6P", .move = "feldrosk0", .from = 68, .to = 171, .energyPerHit = 4, .offAt = 172};
}

TEST(BarrageWindow, ARowThatMakesNoSenseIsAnErrorNamingTheRowAndWhatIsWrong) {
  struct Case {
    const char* name;
    void (*spoil)(routines::BarrageWindow&);
    const char* message;
  };
  // Validation stops at the first rule broken, so the expected text depends on the order of the
  // checks: an end on 230 also lies past the off frame 172, but the range of the span is checked
  // before that.
  const Case cases[] = {
      {"no handler key", [](routines::BarrageWindow& r) { r.handler.clear(); }, "barrage window 6P: no handler key"},
      {"no move", [](routines::BarrageWindow& r) { r.move.clear(); }, "barrage window 6P: no move to ask for"},
      {"on frame 1", [](routines::BarrageWindow& r) { r.from = 1; },
       "barrage window 6P: barrage frames 1 to 171 do not lie within the call's frames 2 to 219"},
      {"past the end", [](routines::BarrageWindow& r) { r.to = 230; },
       "barrage window 6P: barrage frames 68 to 230 do not lie within the call's frames 2 to 219"},
      {"backwards", [](routines::BarrageWindow& r) { r.to = 60; },
       "barrage window 6P: barrage ends on 60 before it starts on 68"},
      {"off inside the barrage", [](routines::BarrageWindow& r) { r.offAt = 171; },
       "barrage window 6P: off frame 171 is not a frame of the call after the barrage's end 171"},
      {"off past the end", [](routines::BarrageWindow& r) { r.offAt = 220; },
       "barrage window 6P: off frame 220 is not a frame of the call after the barrage's end 171"},
      {"negative energy", [](routines::BarrageWindow& r) { r.energyPerHit = -4; },
       "barrage window 6P: an energy figure of -4.000000 per hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = routines::assistTimeline(219);
    // A fresh copy on a fresh timeline, so nothing carries over from one case to the next.
    routines::BarrageWindow r = row();
    c.spoil(r);
    try {
      routines::addBarrageWindow(*t, r);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      // The whole text is compared, down to the six decimals that std::to_string gives a double.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  auto t = routines::assistTimeline(219);
  // The unspoiled row has to pass, which shows that each error above comes from the one changed
  // field.
  EXPECT_NO_THROW(routines::addBarrageWindow(*t, row()));
}

}  // namespace
