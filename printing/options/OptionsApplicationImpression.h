#pragma once
// The print facility's option set "Options KV Impression" (a developer set,
// file "Options KV Impression.xml" in the program folder). "TraceCadre"
// makes new report options draw their zone frames; "ReinitialisationParametres"
// has no effect here: no print dialog keeps settings between openings;
// "Copyright" is the text of the copyright line of report pages
// (default "© Brenmoor").
// Main thread only.

#include "serialisation/options/OptionsWrapper.h"

struct TypeOptionsImpressionKV {
  bool TraceCadre = false;
  bool ReinitialisationParametres = false;
  // The owner named on the copyright line at the foot of report pages.
  QString Copyright = QStringLiteral("© Brenmoor");
};

TypeOptionsImpressionKV& OptionsImpressionKV();

class TOptionsWrapperImpressionKV : public TOptionsWrapper {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapperImpressionKV";
  TOptionsWrapperImpressionKV();
  const char* ClassName() const override { return NomClasse; }

 protected:
  void BindOptions(TypeModeLiaison mode) override;
};

// Start-up: both options false, then the set's file when it exists and may be honoured.
void InitialiserOptionsImpressionKV();
