// libFuzzer target of the order exchange: the bytes are read as a peer's
// request by the receiving side (the allow-list, the rebuilding by name, the
// composites and their sub-commands, the run and the answer), and as the
// answer to a synchronous order. Whatever the bytes: a refusal or an error,
// never a crash, a leak or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "foundation/fuzz/GrainesFuzz.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "serialisation/ordres/EnregistrementOrdres.h"

namespace {

// An order that does nothing and answers nothing.
class TOrdreFuzz : public TSerializableDerive<TOrdreFuzz, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreFuzz";
  using TSerializableDerive::TSerializableDerive;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override { resultat = nullptr; }
};

void Initialiser() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  TVerrouMetaInfo verrou;
  TOrdreFuzz::DeclarerMetaInfoClasse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  Initialiser();
  const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
  static const QSet<QString> autorises = {QStringLiteral("TORDREFUZZ"), QStringLiteral("TCOMMANDERESEAUCOMPOSEE"),
                                          QStringLiteral("TNOTIFICATIONSRESEAU"),
                                          QStringLiteral("TORDREDECLENCHEREXCEPTION")};
  IPtr<IInterlocuteur> emetteur(Creer<TInterlocuteur>(1, TComportementLocal::Classe()));
  const TReceptionOrdre reception = TraiterRequeteOrdre(octets, emetteur.get(), 1, autorises);
  (void)reception;
  TObjetPossede<TOrdreFuzz> ordre = CreerOrdre<TOrdreFuzz>(emetteur.get());
  try {
    LireReponseOrdre(ordre.get(), octets, nullptr);
  } catch (const Exception&) {}
  return 0;
}

// Requests as the sending side writes them: the order alone, and within a
// composite command.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  Initialiser();
  IPtr<IInterlocuteur> emetteur(Creer<TInterlocuteur>(1, TComportementLocal::Classe()));
  TObjetPossede<TOrdreFuzz> ordre = CreerOrdre<TOrdreFuzz>(emetteur.get());
  ecrire(QStringLiteral("ordre"), EcrireRequeteOrdre(ordre.get(), nullptr));
  TObjetPossede<TCommandeReseauComposee> composee = CreerOrdre<TCommandeReseauComposee>(emetteur.get());
  composee->Ajouter(::Creer<TOrdreFuzz>());
  composee->Ajouter(::Creer<TOrdreFuzz>());
  ecrire(QStringLiteral("composee"), EcrireRequeteOrdre(composee.get(), nullptr));
}
