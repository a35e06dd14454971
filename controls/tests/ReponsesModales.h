#pragma once
// The modal hook of the dialog boxes for one test: `reponse` runs inside
// each modal loop and answers the box, so that no test waits on a loop.

#include <functional>

#include "controls/dialogues/BoiteDeDialogue.h"

namespace test_controles {

struct TReponsesModales {
  explicit TReponsesModales(std::function<void(TBRCustomBoiteDeDialogue*)> reponse) {
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = std::move(reponse);
  }
  ~TReponsesModales() { TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr; }
  TReponsesModales(const TReponsesModales&) = delete;
  TReponsesModales& operator=(const TReponsesModales&) = delete;
};

}  // namespace test_controles
