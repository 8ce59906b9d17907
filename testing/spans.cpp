// fc_spans APP_ROOT MOVIE...: for every movie file, each form frame its root has and the labels of that
// form's body, one "movie<TAB>form<TAB>label" line each. tools/traces plays every line.
#include <iostream>

#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fc_spans APP_ROOT MOVIE...\n";
    return 2;
  }
  engine::Content content(argv[1]);
  for (int i = 2; i < argc; ++i) {
    // Form frames start at 2; the first one that the root lacks ends the movie's forms.
    for (int form = 2;; ++form) {
      try {
        engine::Match m(engine::MatchOptions{.seed = 1});
        engine::Side& s = m.addFighter(1, content.fighter(argv[i]), form);
        m.addFighter(2, content.fighter("tirn"));
        m.step();
        if (!s.bodyClip()) continue;
        for (const auto& [frame, label] : s.bodyClip()->timeline().labels())
          std::cout << argv[i] << "\t" << form << "\t" << label << "\n";
      } catch (const std::exception&) {
        break;
      }
    }
  }
  return 0;
}
