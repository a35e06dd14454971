#pragma once
// The named character entities of HTML 4.01: the 252 of its Latin-1, symbol
// and special sets ("&nbsp;" 160, "&euro;" 8364...), used to keep HTML mail
// bodies in ASCII. GetEntitesHtml() is the process-wide table, built on first
// use (main thread) and read-only afterwards.

#include "foundation/texte/EntitesCaracteres.h"

class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

const TEntitesHtml& GetEntitesHtml();
