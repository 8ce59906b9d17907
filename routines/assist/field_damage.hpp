// The per-frame field damage of an assist: on every frame of a fixed span a test decides whether the target
// loses a fixed number of hit points on that frame (getTarget().getCtrler().loseHp, no hit reaction); then,
// whatever the test gave, a target with no hit points left sends the assist to its kill label.
//
//   row                     span       test                                          loss  kill label
//   field figure            19 to 319  the child "zemblik" touches the target's      20    "kill"
//                                      hurt box (bounding boxes in stage space)
//   fall field               3 to 301  the target more than 10 px below the highest  2     "kill"
//                                      point it reached since frame 2 ("fy")
//
// The zero test reads the target's hp on every frame of the span and holds for any value at or below 0, so a
// target taken past 0 by someone else is caught as well as one that stands at exactly 0. A test that reaches
// a missing object (no figure on that frame, no hurt box) stops that frame's run: no loss and no zero test.
#pragma once

#include <functional>
#include <string>

#include "display/display.hpp"
#include "routines/assist/assist.hpp"

namespace routines {

// Which frames of the span cost the target its hit points. `costs` runs once on each frame of the span;
// `record`, when given, runs on the row's recordAt frame and sets up what `costs` keeps on the root.
struct FieldTest {
  std::function<bool(display::Clip& root, api::AssisterCtrler& assist)> costs;
  std::function<void(display::Clip& root, api::AssisterCtrler& assist)> record = {};
};

// The root's child `child` touches the target's hurt box "bdmn" (owner_fighter_ctrler.target.mc.bdmn).
FieldTest touching(std::string child);
// The target is more than `margin` below the highest point it has reached since the record frame, kept in
// the root's member `member` (y grows downward): y - member > margin costs; a y above the record moves the
// record up and costs nothing; in between, nothing.
FieldTest belowHighestPoint(std::string member, double margin);

struct FieldDamage {
  std::string name = "field";  // names the row in errors
  int from = 0;                // the span, both ends included
  int to = 0;
  FieldTest test = {};
  double loss = 0;
  std::string killLabel = "kill";
  // The frame whose script runs test.record (the record is taken afresh on each call); 0: none.
  int recordAt = 0;
};

// Adds the row's scripts. A row that makes no sense (no test, a span that does not lie within the call's
// frames or ends before it starts, no positive loss, an empty kill label, a kill label that the timeline does
// not carry after the span, a record frame inside the span or after it, or a record without a frame) is an
// std::invalid_argument naming the row and what is wrong. Labels go on the timeline before the row.
void addFieldDamage(display::Timeline& timeline, const FieldDamage& row);

}  // namespace routines
