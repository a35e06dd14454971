// libFuzzer target of the security parameter text: whatever the text,
// DecoderParametres applies it whole or raises EConvertError having changed
// nothing, never a crash, a leak or a huge allocation.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/noyau/Exceptions.h"
#include "network/fuzz/ApplicationFuzz.h"
#include "network/securite/BlackListageClientServeur.h"
#include "foundation/fuzz/GrainesFuzz.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "network/securite/TexteParametresSecurite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  ApplicationFuzz();
  static TClassBlackListageClientServeur blackListe;
  static TClassLimitationDemandeDePresence limitation;
  static IPtr<TParametreSecuriteClientServeur> parametres = [] {
    IPtr<TParametreSecuriteClientServeur> p(Creer<TParametreSecuriteClientServeur>(nullptr, true));
    p->AttacherBlackListes(&blackListe, &limitation);
    return p;
  }();

  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), qsizetype(taille));
  const QString avant = parametres->TexteParametres();
  const size_t reglesAvant = blackListe.Regles().size();
  try {
    parametres->DecoderParametres(texte);
  } catch (const EConvertError&) {
    if (parametres->TexteParametres() != avant || blackListe.Regles().size() != reglesAvant) __builtin_trap();
  }
  QString etat;
  parametres->GetEtatSecurite(etat);
  return 0;
}

// The texts the settings write, at each security level and switch.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  for (int32_t niveau = 0; niveau <= 4; ++niveau)
    for (const bool interdiction : {false, true})
      ecrire(QStringLiteral("niveau%1-%2").arg(niveau).arg(interdiction ? 1 : 0),
             CoderTexteParametres(niveau, interdiction, niveau % 2 == 1).toUtf8());
}
