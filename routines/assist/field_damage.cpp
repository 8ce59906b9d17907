/*
 * Takes hit points from the target on those frames of a span for which a test says so, and sends
 * the assist to its kill label once the target has none left. A test that needs a memory keeps it
 * in a member of the root, which its record function sets on a frame before the span. Within a
 * frame the loss comes first, so the zero check reads the hit points after it.
 */
#include "routines/assist/field_damage.hpp"

#include <stdexcept>
#include <utility>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"

namespace routines {

namespace {

[[noreturn]] void bad(const FieldDamage& row, const std::string& what) {
  throw std::invalid_argument("field damage " + row.name + ": " + what);
}

void validate(const display::Timeline& t, const FieldDamage& row) {
  if (!row.test.costs) bad(row, "no test");
  if (row.from < 2 || row.to > t.totalFrames())
    bad(row, "span " + std::to_string(row.from) + " to " + std::to_string(row.to) +
                 " does not lie within the call's frames 2 to " + std::to_string(t.totalFrames()));
  if (row.to < row.from)
    bad(row, "span ends on " + std::to_string(row.to) + " before it starts on " + std::to_string(row.from));
  // Written as a negation so that NaN is refused along with zero and negative losses.
  if (!(row.loss > 0)) bad(row, "a loss of " + std::to_string(row.loss) + " hit points takes nothing");
  if (row.killLabel.empty()) bad(row, "no kill label");
  const int kill = t.frameOf(row.killLabel);
  if (kill == 0) bad(row, "the timeline has no label \"" + row.killLabel + "\"");
  // A label inside the span would lead a target at 0 back into frames that check it and jump
  // again.
  if (kill <= row.to)
    bad(row, "kill label \"" + row.killLabel + "\" on frame " + std::to_string(kill) + " is not after the span's end " +
                 std::to_string(row.to));
  if (row.test.record && row.recordAt == 0) bad(row, "the test keeps a record but the row names no frame for it");
  if (row.recordAt != 0 && (row.recordAt < 2 || row.recordAt >= row.from))
    bad(row, "record frame " + std::to_string(row.recordAt) + " is not a frame of the call before the span");
}

}  // namespace

FieldTest touching(std::string child) {
  return FieldTest{.costs = [child = std::move(child)](display::Clip& root, api::AssisterCtrler& assist) {
    return touchesTarget(root, assist, child);
  }};
}

FieldTest belowHighestPoint(std::string member, double margin) {
  return FieldTest{
      .costs =
          [member, margin](display::Clip& root, api::AssisterCtrler& assist) {
            const double y = target(assist).y();
            const double highest = root.get(member).number();
            // With a margin of 10 and a record of 200, a y of 211 costs and 210 does not. A y of
            // 195 moves the record, after which 206 costs.
            if (y - highest > margin) return true;
            if (y < highest) root.set(member, y);
            return false;
          },
      .record = [member](display::Clip& root, api::AssisterCtrler& assist) { root.set(member, target(assist).y()); },
  };
}

void addFieldDamage(display::Timeline& timeline, const FieldDamage& row) {
  validate(timeline, row);
  if (row.recordAt != 0 && row.test.record) {
    timeline.at(row.recordAt, [record = row.test.record](display::Clip& root) { record(root, assisterCtrler(root)); });
  }
  // Copies what it needs out of the row, which belongs to the caller and may be gone when the
  // frames run.
  timeline.each(row.from, row.to, [costs = row.test.costs, loss = row.loss, kill = row.killLabel](display::Clip& root) {
    api::AssisterCtrler& assist = assisterCtrler(root);
    if (costs(root, assist)) targetCtrler(assist).loseHp(loss);
    if (target(assist).hp() <= 0) assist.gotoAndPlay(kill);
  });
}

}  // namespace routines
