// What the tests of the second-template fighters share: the rows of the two shared form sets and what each
// set-up makes after its moves, and the frame tables of the shared second- and third-form bodies, written as
// the tests' tables write the trace (testkit::text).
#pragma once

#include <string>
#include <vector>

#include "testing/movie_test_kit.hpp"

namespace secondkit {

// Each string is one move: its name, then seven values parted by single spaces, so "k1 30 1 2 0
// 300 0 false" is the move k1 with 30, 1, 2, 0, 300, 0 and false. In this set the fifth and sixth
// values exclude each other: a row has either a number and 0 (300 0) or 0 and 1 (0 1). Being
// inline, the list is one object however many tests include the header, so a change here reaches
// every movie checked against the second set.
inline const std::vector<std::string> kSecondSetRows = {
    "tk 40 1 2 6 300 0 false",     "tz 110 6 10 0 0 1 false",     "k1 30 1 2 0 300 0 false",
    "k2 30 1 2 0 400 0 false",     "k3 40 1 5 -7 400 0 false",    "kj1 80 5 -2 0 500 0 true",
    "kj21 20 4 1 -12 300 0 false", "kj2 70 6 1 15 550 0 false",   "zh1 50 6 2 0 500 0 false",
    "zh2 80 6 5 0 0 1 false",      "zh3 80 6 4 -4 0 1 false",     "sh1 0 11 0 0 1000 0 true",
    "sh12 50 3 5 0 1000 0 false",  "sh2 0 11 0 0 1000 0 true",    "sh22 150 6 3 0 0 1 false",
    "bs 300 5 25 0 0 1 false",     "sbs 20 1 0 -0.5 300 0 false", "sbs2 20 1 0 -5 0 1 false",
    "cbs 600 5 30 0 0 1 false",
};

// The row layout is that of kSecondSetRows, but the two sets share move names with different
// values: tz is "110 6 10 0 0 1 false" there and "20 1 5 5 500 0 false" here, so a row can't be
// carried over by its name. k5 is the one row in which the fifth and sixth values are both set
// (600 and 1); keep it so when tidying the columns.
inline const std::vector<std::string> kThirdSetRows = {
    "tk 50 1 5 5 500 0 false",      "tz 20 1 5 5 500 0 false",     "tz1 70 5 10 0 0 1 false",
    "k1 30 1 5 0 300 0 false",      "k2 30 1 7 0 300 0 false",     "k3 30 1 5 0 300 0 false",
    "k4 80 6 6 0 600 0 false",      "k5 70 1 10 -8 600 1 false",   "kj1 90 5 10 -5 0 1 true",
    "kj21 110 5 12 15 0 1 false",   "kj2 50 6 15 -8 700 0 false",  "zh1 50 1 2 0 500 0 false",
    "zh12 50 6 7 -8 600 0 false",   "zh2 100 6 5 -10 800 0 false", "zh3 100 5 12 -8 0 1 false",
    "sh1 0 11 0 0 1000 0 true",     "sh12 50 3 8 0 1000 0 false",  "sh2 0 11 0 0 1000 0 true",
    "sh22 50 6 10 -7 1000 0 false", "sh23 120 5 10 8 0 1 false",   "bs 300 5 25 0 0 1 false",
    "sbs 300 5 20 -10 0 1 true",    "cbs 500 5 30 -20 0 1 false",  "cbs1 100 6 7 -7 1000 0 true",
};

// What the shared sets make after their moves.
inline const std::vector<std::string> kSecondSetRest = {R"(F.defineBishaFace("Savrek1","bsface1"))",
                                                        R"(F.defineBishaFace("Savrek2","bsface2"))",
                                                        R"(F.defineBishaFace("SavrekZarvo","bsface3"))",
                                                        R"(F.defineBishaFace("SavrekZarvo1","bsface4"))",
                                                        R"(F.defineHurtSound("snd_hurt2"))",
                                                        R"(F.defineHurtFlySound("snd_hurt1"))",
                                                        R"(F.defineDieSound("snd_die"))",
                                                        "F.speed=(10)",
                                                        "F.jumpPower=(15)",
                                                        "F.heavy=(3)",
                                                        R"(F.initMc("mc"))"};
// Close to kSecondSetRest but not a copy: three faces instead of four, and the die sound is
// "snd_hurt2", where the second set has "snd_die". The settings are spelled with parentheses and
// no fraction, "F.speed=(12)", the same form that firstFormRest builds.
inline const std::vector<std::string> kThirdSetRest = {R"(F.defineBishaFace("Prennik1","bsface5"))",
                                                       R"(F.defineBishaFace("Prennik2","bsface6"))",
                                                       R"(F.defineBishaFace("Prennik3","bsface7"))",
                                                       R"(F.defineHurtSound("snd_hurt2"))",
                                                       R"(F.defineHurtFlySound("snd_hurt1"))",
                                                       R"(F.defineDieSound("snd_hurt2"))",
                                                       "F.speed=(12)",
                                                       "F.jumpPower=(16)",
                                                       "F.heavy=(4)",
                                                       R"(F.initMc("mc"))"};

// What the first forms of the layout make after their moves: the four Savrek faces, the two hurt sounds,
// the settings, initMc last.
inline std::vector<std::string> firstFormRest(double speed, double jumpPower, double heavy) {
  // A setting as the trace writes it: a whole number without a fraction.
  auto set = [](const char* property, double v) {
    // std::to_string writes a double with six decimals, so 2.5 starts as "2.500000" and 10 as
    // "10.000000". Digits beyond the sixth decimal are rounded away, so a setting finer than that
    // can't be told apart here.
    std::string n = std::to_string(v);
    // The round trip through long long leaves a whole number unchanged and cuts the fraction off
    // others: 10.0 comes back equal, 2.5 comes back as 2. Whole numbers need their own branch
    // because stripping zeros from "10.000000" would leave "10." with its point. The cast is
    // defined only for finite values within the range of long long, which speeds, jump powers and
    // weights of ordinary size meet.
    if (v == static_cast<double>(static_cast<long long>(v)))
      n = std::to_string(static_cast<long long>(v));
    else
      n.erase(n.find_last_not_of('0') + 1);
    // Traced for set("speed", 2.5): "2.500000" is cut after its last digit other than 0 to "2.5",
    // and the result is "F.speed=(2.5)". With 10 it is "F.speed=(10)".
    return std::string("F.") + property + "=(" + n + ")";
  };
  // Here defineHurtSound takes two sounds in one call, while both shared sets pass it one; the
  // lists are therefore not interchangeable even where the faces agree. Only the three settings
  // depend on the arguments, and the order of the entries is part of what the list states.
  return {R"(F.defineBishaFace("Savrek1","bsface1"))",
          R"(F.defineBishaFace("Savrek2","bsface2"))",
          R"(F.defineBishaFace("SavrekZarvo","bsface3"))",
          R"(F.defineBishaFace("SavrekZarvo1","bsface4"))",
          R"(F.defineHurtSound("snd_hurt2","snd_hurt1"))",
          R"(F.defineHurtFlySound("snd_hurt1"))",
          R"(F.defineDieSound("snd_die"))",
          set("speed", speed),
          set("jumpPower", jumpPower),
          set("heavy", heavy),
          R"(F.initMc("mc"))"};
}

// The opening of the second body layout, frames 12 to 98, as the plainest bodies have it unchanged.
inline testkit::Frames layoutOpeningFrames() {
  // The table is built anew on each call and returned by value, so a test can add the rest of its
  // body's frames to its own copy without changing what another test gets. A body that differs on
  // one of these frames needs its own entry for it.
  return {
      {12, "E.walk()"},
      {20, "E.walk()"},
      {26, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(-200,-200,-200) E.dash()"},
      {46, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {87, "M.setAirMove(true)"},
      {94, R"(M.setSkillAIR("跳招"))"},
      {98, "M.idle()"},
  };
}

// The second-form body SavrekZarvo全动作_31: every scripted frame with its calls, and its spans for a tour
// (the passage to the third form is played by the tests of the chain). The tour plays the dive high in the air
// to its loop, then its landing "跳招2" on its own.
inline const testkit::Frames& zarvoBodyFrames() {
  // Each entry pairs a frame number with the calls made on it, in order and parted by one space; a
  // frame without calls has no entry. Raw strings keep the quotes of labels readable. The table is
  // a function-local static, so it is built on the first call and shared by later ones. On the
  // dive, frame 111 names "跳招2" as the landing label and frame 121 loops, so the passage doesn't
  // run on into the landing by itself.
  static const testkit::Frames m = {
      {11, "E.walk()"},
      {15, "E.walk()"},
      {18, R"(M.loop("走"))"},
      {36, "M.dash(2.3) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(-200,-200,-200) E.dash()"},
      {45, "M.dashStop()"},
      {50, "M.idle()"},
      {86, "M.idle()"},
      {101, R"(M.endAct() M.setSkillAIR("跳招"))"},
      {105, "M.idle()"},
      {111, R"(M.addQi(5) M.move(0,10) M.setTouchFloor("跳招2",true) E.shadow(-200,-200,-200))"},
      {121, R"(M.loop("跳招loop"))"},
      {125, "E.endShadow()"},
      {130, "M.endAct()"},
      {139, "M.idle()"},
      {146, "M.movePercent(0.25,0)"},
      {151, R"(M.setAttack("砍2") M.setBisha() M.stopMove())"},
      {159, "M.idle()"},
      {165, "M.movePercent(0.3,0)"},
      {170, "M.dampingPercent(0.03,0)"},
      {172, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER())"},
      {179, "M.endAct()"},
      {182, "M.idle()"},
      {186, "M.movePercent(0.25,0) M.dampingPercent(0.02,0) E.shine(0)"},
      {193, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {204, "M.idle()"},
      {207, "M.addQi(10)"},
      {216, "E.shake(0,3)"},
      {217, "E.shine(1183014)"},
      {221, "M.endAct()"},
      {234, "M.idle()"},
      {241, "M.addQi(10)"},
      {242, "M.move(0,-20)"},
      {243, "E.shine(658063)"},
      {250, "M.damping(0,3)"},
      {262, "M.idle()"},
      {277, "M.addQi(5)"},
      {278, R"(M.setHitTarget("zh10atm","招12") F.setCross(true) M.movePercent(2,0) E.shadow(-200,-200,-200))"},
      {292, "F.setDirectToTarget() F.setCross(false) M.dampingPercent(0.5,0)"},
      {294, "E.endShadow()"},
      {301, R"(M.setAttack("砍1"))"},
      {312, "M.idle()"},
      {320, "M.addQi(10)"},
      {325, "M.movePercent(6.5,0) E.shine(1183014) E.shadow(-200,-200,-200) E.dash()"},
      {328, "M.endAct() M.dampingPercent(1,0)"},
      {333, "E.endShadow()"},
      {345, "M.idle()"},
      {400, "M.addQi(5)"},
      {406, "M.movePercent(1.5,-1.5) M.isApplyG(false) E.shadow(-200,-200,-200) E.shine(0)"},
      {415, "M.stopMove() E.endShadow()"},
      {416, "M.endAct()"},
      {417, "M.setAttackAIR()"},
      {425, "M.idle()"},
      {433, "M.addQi(10)"},
      {437, "M.movePercent(1) M.dampingPercent(0.2)"},
      {448, "M.idle()"},
      {462, "M.addQi(20)"},
      {466, "M.movePercent(4,0) E.shadow(-200,-200,-200)"},
      {471, "M.dampingPercent(0.5)"},
      {478, "E.endShadow()"},
      {487, "M.idle()"},
      {507, R"(E.bisha(false,"Savrek1"))"},
      {520, "E.endBisha()"},
      {523, "E.shadow(-200,-200,-200)"},
      {524, "E.shine(1183014) E.shine()"},
      {530, "E.endShadow()"},
      {541, "M.endAct()"},
      {553, "M.idle()"},
      {575, R"(E.bisha(false,"Savrek2"))"},
      {584, "M.isApplyG(false) E.endBisha()"},
      {585, "M.movePercent(1,-1)"},
      {588, "E.shine()"},
      {593, "M.stopMove()"},
      {594, "E.shadow(-200,-200,-200)"},
      {599, "E.shine()"},
      {613, "E.shine()"},
      {624, "E.shine()"},
      {633, "E.shine()"},
      {644, "M.endAct() E.endShadow()"},
      {658, "M.idle()"},
      {671, R"(E.bisha(true,"SavrekZarvo1"))"},
      {680, "E.startShake(0,3)"},
      {692, "E.endBisha()"},
      {694, "E.shadow(-200,-200,-200)"},
      {696, "E.shine(1183014) E.shine()"},
      {697, "E.endShake()"},
      {725, "E.endShadow()"},
      {727, "M.endAct()"},
      {763, "M.idle()"},
      {808, "M.idle()"},
      {850, "M.idle()"},
      {871, "M.idle()"},
      {884, "E.startShake(0,3)"},
      {910, "E.endShake()"},
      {931, "E.endZarvu()"},
      {942, "M.idle()"},
      {983, "M.stop()"},
      {1027, "M.stop()"},
      {1035, R"(E.startZarvu("Prennik1"))"},
      {1049, "F.doZarvu()"},
  };
  // A reference is enough because the static table lives until the program ends; it is const, so a
  // test that needs a variant has to copy it first.
  return m;
}

// Returned by value, unlike the frame table, so a test may drop or add spans in its own copy.
inline std::vector<testkit::TourSpan> zarvoBodyTour() {
  // The number after each label is a scripted frame of zarvoBodyFrames, mostly the M.idle() that
  // closes the passage: "跑" has 50 and the table has M.idle() on 50. Where that frame loops, a
  // third, lower number follows ("走" 18, 2 and "跳招" 121, 116); where it is an M.stop(), the frame
  // is repeated (983, 983). If a frame moves in the table, its number here must move too. "变身" is
  // listed through playedElsewhere, with 1049, the frame of F.doZarvu().
  return {{"走", 18, 2},         {"跑", 50},
          {"被打", 86},          {"跳", 105},
          {"跳招", 121, 116},    {"跳招2", 139},
          {"砍1", 159},          {"砍2", 182},
          {"砍3", 204},          {"砍技1", 234},
          {"砍技2", 262},        {"招1", 312},
          {"招2", 345},          {"招3", 425},
          {"抓1", 448},          {"抓2", 487},
          {"必杀", 553},         {"上必杀", 658},
          {"超必杀", 763},       {"防御", 808},
          {"跳砍", 850},         {"击飞", 871},
          {"出场", 942},         {"胜利", 983, 983},
          {"胜利2", 1027, 1027}, testkit::playedElsewhere("变身", 1049)};
}

// The third-form body SavrekTiskra化全动作_39, likewise; its air skill holds on frame 102 until it lands.
inline const testkit::Frames& tiskraBodyFrames() {
  // Built once and shared, like the other body's table. The air skill works differently here:
  // frame 97 names "跳招2" as the landing label and frame 102 stops the body instead of looping it,
  // so the calls from 104 to 120 belong to the landing. Frames 740 and 770 both start E.bisha with
  // "Prennik3", each closed by its own E.endBisha() (756 and 819); the second pair is not a
  // duplicate to be removed.
  static const testkit::Frames m = {
      {11, "E.walk()"},
      {15, "E.walk()"},
      {18, R"(M.loop("走"))"},
      {31, "M.dash(4) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(-200,-200,-200) E.dash()"},
      {36, "M.dashStop()"},
      {39, "M.idle()"},
      {70, "M.idle()"},
      {79, "M.movePercent(1,0) M.setAirMove(false)"},
      {82, "M.endAct()"},
      {84, "M.dampingPercent(0.3,0) M.setAirMove(true) M.setSkillAIR()"},
      {89, "M.idle()"},
      {95, "M.addQi(5) E.shadow(-200,-200,-200)"},
      {97, R"(M.movePercent(2,1) M.setTouchFloor("跳招2"))"},
      {102, "M.stop()"},
      {104, "M.dampingPercent(0.2,1)"},
      {108, "E.endShadow()"},
      {109, "M.endAct()"},
      {120, "M.idle()"},
      {128, "M.movePercent(1,0) M.dampingPercent(0.1,0)"},
      {132, R"(M.setAttack("砍2"))"},
      {139, "M.idle()"},
      {144, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {150, R"(M.setAttack("砍3"))"},
      {157, "M.idle()"},
      {161, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {167, R"(M.setBishaUP() M.setSkill1() M.setAttack("砍4"))"},
      {177, "M.endAct()"},
      {186, "M.idle()"},
      {198, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {203, R"(M.setBishaSUPER() M.setBisha() M.setAttack("砍5") M.setSkill2() M.setZhao1() M.setDash())"},
      {211, "M.endAct()"},
      {220, "M.idle()"},
      {234, "M.movePercent(0.5,0) M.dampingPercent(0.02,0) E.shine(0)"},
      {238, "M.endAct()"},
      {247, "M.endAct()"},
      {256, "M.idle()"},
      {260, "M.addQi(10)"},
      {272, "E.shine(0) E.shake(0,3)"},
      {288, "M.idle()"},
      {295, "M.addQi(10) M.isApplyG(false)"},
      {296, "M.movePercent(3,-3) M.dampingPercent(0.2,0.2) E.shadow(-200,-200,-200)"},
      {312, "E.endShadow()"},
      {314, "M.endAct()"},
      {321, "M.idle()"},
      {332, "M.addQi(5)"},
      {334, R"(M.setHitTarget("zh10atm","招12") F.setCross(true) M.movePercent(2,0) E.shadow(-200,-200,-200))"},
      {345, "F.setDirectToTarget() F.setCross(false) M.dampingPercent(0.2,0)"},
      {351, "E.endShadow()"},
      {357, "M.setBisha() M.setSkill2() M.setZhao3() M.setJump()"},
      {365, "M.endAct()"},
      {377, "M.idle()"},
      {385, "M.addQi(10) E.slowDown(1)"},
      {386, "E.dash()"},
      {388, "F.moveToTarget(100,0,true)"},
      {402, "M.setBisha() M.setZhao3()"},
      {414, "M.endAct()"},
      {427, "M.idle()"},
      {446, "M.addQi(10)"},
      {452, "E.shine(0)"},
      {459, "M.endAct()"},
      {477, "M.idle()"},
      {489, "M.addQi(10)"},
      {495, "M.movePercent(1) M.dampingPercent(0.2)"},
      {506, "M.idle()"},
      {524, "M.addQi(20)"},
      {528, "M.movePercent(1) M.dampingPercent(0.2)"},
      {540, "M.movePercent(2,-2) E.shadow(-200,-200,-200)"},
      {544, "M.dampingPercent(0.5,0.5)"},
      {556, "E.endShadow()"},
      {566, "M.idle()"},
      {576, R"(E.bisha(false,"Prennik2"))"},
      {585, "E.dash()"},
      {590, "E.endBisha()"},
      {591, "F.moveToTarget(100,0,true) E.shine()"},
      {598, "M.move(-10,0) M.damping(0.5,0)"},
      {634, "M.endAct()"},
      {640, "M.idle()"},
      {644, R"(E.bisha(false,"Prennik1"))"},
      {668, "E.endBisha()"},
      {671, "E.shine()"},
      {691, "M.idle()"},
      {740, R"(E.bisha(true,"Prennik3"))"},
      {756, "E.endBisha()"},
      {757, "E.shine(394758)"},
      {770, R"(E.bisha(true,"Prennik3"))"},
      {819, "E.endBisha()"},
      {821, "E.shine(16727100)"},
      {851, "M.idle()"},
      {950, "M.idle()"},
      {969, "M.idle()"},
      {989, "E.shake(0,3,1)"},
      {1008, "E.endZarvu()"},
      {1040, "M.idle()"},
      {1081, "M.stop()"},
      {1125, "M.stop()"},
  };
  // Callers share this one table, so comparing against it costs no copy.
  return m;
}

// A fresh list for each caller, to be kept in step with tiskraBodyFrames.
inline std::vector<testkit::TourSpan> tiskraBodyTour() {
  // The spans follow the order of their frames, not of their names: "招3" (427) stands before "招2"
  // (477), and "上必杀" (640) before "必杀" (691). "跳招" repeats 102 because the body stops there, as
  // the two victory poses repeat 1081 and 1125; "走" is the one span whose third number is lower,
  // since its frame loops.
  return {{"走", 18, 2},        {"跑", 39},     {"被打", 70},   {"跳", 89},      {"跳招", 102, 102},
          {"跳招2", 120},       {"砍1", 139},   {"砍2", 157},   {"砍3", 186},    {"砍4", 220},
          {"砍5", 256},         {"砍技1", 288}, {"砍技2", 321}, {"招1", 377},    {"招3", 427},
          {"招2", 477},         {"抓1", 506},   {"抓2", 566},   {"上必杀", 640}, {"必杀", 691},
          {"超必杀", 851},      {"击飞", 950},  {"防御", 969},  {"出场", 1040},  {"胜利", 1081, 1081},
          {"胜利2", 1125, 1125}};
}

// Each form frame of a three-form movie (its own first form, then the shared sets unchanged) loaded in a
// duel against the probe: the set-up, moves first then the rest, and the body it binds.
inline void expectThreeFormSetUps(const std::string& movie, const std::string& rootName,
                                  const std::vector<std::string>& firstRows,
                                  const std::vector<std::string>& firstRest) {
  // One expected set-up. It refers to lists owned elsewhere, so it must not outlive the call that
  // made it.
  struct Form {
    // The root frame handed to the duel, which selects the form to load.
    int frame;
    // References, not copies: the first form's lists belong to the caller and the others are the
    // header's own constants, and both last through the loop.
    const std::vector<std::string>& rows;
    const std::vector<std::string>& rest;
    // The class name that the bound body must report.
    const char* body;
  };
  // Only the first entry depends on the arguments. Root frames 3 and 4 are held to the shared sets
  // as they stand, so a movie that changes even one row of them can't use this helper and needs
  // its own expectations.
  const Form forms[] = {{2, firstRows, firstRest, "Savrek全动作_1"},
                        {3, kSecondSetRows, kSecondSetRest, "SavrekZarvo全动作_31"},
                        {4, kThirdSetRows, kThirdSetRest, "SavrekTiskra化全动作_39"}};
  // Each form is checked in a duel of its own, so nothing that one form sets up can count towards
  // the next.
  for (const Form& f : forms) {
    // The same expectations run three times from the same lines, so a failure alone would not tell
    // which form broke. GoogleTest adds this text to failures raised until the end of the loop
    // body.
    SCOPED_TRACE("root frame " + std::to_string(f.frame));
    // The duel is built at the form's frame directly, without playing the passage from the form
    // before, and is torn down at the end of the pass.
    testkit::Duel d(movie, f.frame);
    // The trace is read before this function steps the duel. Moves and the remaining calls are
    // passed as separate lists, so a call put in the wrong list is not the same expectation.
    testkit::expectSetUp(testkit::setUpOf(d.h.trace(), rootName), f.rows, f.rest);
    // EXPECT_EQ records a mismatch and carries on, so a wrong body on one form doesn't keep the
    // later forms from being checked.
    EXPECT_EQ(d.p1->bodyClip()->className(), f.body);
  }
}

}  // namespace secondkit
