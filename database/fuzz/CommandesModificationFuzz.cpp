// libFuzzer target of the "MA" and "MP" records: whatever the bytes, reading
// a command in each of its file and network forms, decoding its article and
// applying it gives a command or a clear error (an Exception), never a
// crash, a leak or a huge allocation.

#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "database/parametresbase/NetParametresBase.h"
#include "database/tests/BaseTransEssai.h"
#include "foundation/fuzz/GrainesFuzz.h"

namespace {

// The datums the records name: "Groupes" (a net table of groups "a", "b")
// and "PARAMBASE" with its set "Reglages".
struct TCibleFuzzCommandes {
  TCibleFuzzCommandes() {
    Tables = TBaseXi::Creer<EssaiBaseTrans::TBaseXiGroupesTrans>();
    Net =
        ::Creer<EssaiBaseTrans::TNetXiGroupesTrans>(static_cast<IInfosNetBase*>(&Base), Tables.get(), Tables->Groupes);
    Base.AjouterAutre(Net);
    Parametres = ::Creer<TNetDonneeParametresBase>(static_cast<IInfosNetBase*>(&Base));
    auto* reglages = ::Creer<TNetParametresBase>(QStringLiteral("Reglages"), nullptr, nullptr);
    reglages->SetRecepteur([](int32_t, const TDictionnaireParametres&) {});
    Parametres->Dictionnaire().AjouterNetParametresBase(reglages);
    Base.AjouterAutre(Parametres);
    for (const char* nom : {"a", "b"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      Tables->Groupes->Creer(g);
    }
  }
  ~TCibleFuzzCommandes() {
    Parametres->Liberer();
    Net->Liberer();
  }
  EssaiFichierBase::TBaseFichierEssai Base;
  std::unique_ptr<EssaiBaseTrans::TBaseXiGroupesTrans> Tables;
  EssaiBaseTrans::TNetXiGroupesTrans* Net = nullptr;
  TNetDonneeParametresBase* Parametres = nullptr;
};

template <class C>
void LireFuzzCommande(TCibleFuzzCommandes& cible, const QByteArray& octets, int forme) {
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  f->SetContexteSerialisation(cible.Base.Contexte.get());
  TObjetPossede<C> commande(::Creer<C>());
  try {
    switch (forme) {
      case 0: commande->DeserialiserFichierCommandes(f.get(), TFSComplet::Classe()); break;
      case 1: commande->DeserialiserFichierCommandesPlusFormat(f.get(), TFSComplet::Classe()); break;
      case 2: commande->DeserialiserFichierCommandesAvantArticleNetXiSerialise(f.get(), TFSComplet::Classe()); break;
      default: commande->DeserialiserRequete(f.get(), TFSComplet::Classe()); break;
    }
    IPtr<IResultat> resultat;
    if (commande->Donnee()) commande->Donnee()->AppliquerCommande(commande.get(), resultat);
  } catch (const Exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool enregistre = [] {
    EssaiBaseTrans::EnregistrerEssaiBaseTrans();
    return true;
  }();
  (void)enregistre;
  if (size < 1) return 0;
  // The first byte picks the class and the form.
  const QByteArray octets(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  TCibleFuzzCommandes cible;
  if (data[0] & 0x80) LireFuzzCommande<TCommandeModificationParametreBase>(cible, octets, data[0] & 3);
  else LireFuzzCommande<TCommandeModificationArticle>(cible, octets, data[0] & 3);
  return 0;
}

// Commands as the writers make them, in the network form (first byte 3):
// the creation, modification and deletion of a group.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  EssaiBaseTrans::EnregistrerEssaiBaseTrans();
  TCibleFuzzCommandes cible;
  const auto requete = [](TCommandeModification* commande) {
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    commande->SerialiserRequete(f.get(), TFSComplet::Classe());
    commande->Liberer();
    return QByteArray(1, '\x03') + tampon.data();
  };
  const uint32_t premier = cible.Tables->Groupes->ListeNumerosArticles().front();
  ecrire(QStringLiteral("creation"),
         requete(::Creer<TCommandeModificationArticle>(cible.Net, premier, GenreCommandeNet::Creation)));
  ecrire(QStringLiteral("modification"),
         requete(::Creer<TCommandeModificationArticle>(cible.Net, premier, GenreCommandeNet::Modification)));
  ecrire(QStringLiteral("suppression"),
         requete(::Creer<TCommandeModificationArticle>(cible.Net, premier, GenreCommandeNet::Suppression)));
}
