// Net exceptions, serialisation contexts and the publication of the main base.

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/instanciation/ContexteSerialisation.h"
#include "database/instanciation/InstanciateurBase.h"
#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/ordres/CommandeModification.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/ordres/ProxiesServices.h"

namespace {

// Three of the tests call this, so running them in one process repeats the registrations, which
// therefore have to tolerate being made more than once.
void Enregistrer() {
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  DeclarerExceptionsNetBase();
}

// Packs the throw of one exact class into a callable, so that one table can hold exceptions of
// different types. The lambda copies r, so the callable keeps its own pointer to the result.
template <class E>
std::function<void()> Lever(IPtr<IResultat> r) {
  return [r] { throw E(r); };
}

TEST(ExceptionsNet, ChacunePorteLeMessageDeSonResultatEtVoyageAvecSaClasse) {
  Enregistrer();
  const IPtr<IResultat> r(NouvelleErreur(QStringLiteral("fichier illisible")).get());
  const struct {
    const char* Nom;
    std::function<void()> Leve;
    // Tells whether the exception is expected to expose IArretServeurNecessaire; the last row
    // alone sets it.
    bool Arret;
  } cas[] = {
      {"EExceptionLectureStream", Lever<EExceptionLectureStream>(r), false},
      {"EExceptionFormatFichierInconnu", Lever<EExceptionFormatFichierInconnu>(r), false},
      {"EExceptionEcritureFichierPhysique", Lever<EExceptionEcritureFichierPhysique>(r), false},
      {"EExceptionEcritureCommande", Lever<EExceptionEcritureCommande>(r), false},
      {"EExceptionControlePostLecture", Lever<EExceptionControlePostLecture>(r), false},
      {"EExceptionAbandonLecture",
       [r] { throw EExceptionAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure, r); }, false},
      {"EExceptionArretServeurNecessaire", Lever<EExceptionArretServeurNecessaire>(r), true},
  };
  for (const auto& c : cas) {
    try {
      c.Leve();
    } catch (EExceptionNet& e) {
      // The catch is by reference to the base class, so the object is not sliced and ClassName
      // still answers for the class that was thrown.
      EXPECT_STREQ(e.ClassName(), c.Nom);
      EXPECT_EQ(e.Message(), QStringLiteral("fichier illisible")) << c.Nom;
      EXPECT_EQ(Supports<IArretServeurNecessaire>(e.AsInterface()), c.Arret) << c.Nom;
      // Written and rebuilt by class name, raised again with its class.
      QBuffer tampon;
      tampon.open(QIODevice::ReadWrite);
      // One formatter serves both the writing and the reading, over the same buffer. The buffer is
      // declared first, so it is destroyed after the formatter that points to it.
      TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
      f->EcrireObjet(e.AsInterface(), TFSComplet::Classe());
      // Writing leaves the position at the end of the buffer; without this rewind the read would
      // find no data.
      tampon.seek(0);
      // The rebuilt exception is returned, not thrown, and the unique_ptr owns it. The ASSERT
      // below stops the test before a null pointer could be dereferenced.
      std::unique_ptr<EExceptionSerialisable> relue = LireException(f.get(), TFSComplet::Classe());
      ASSERT_TRUE(relue);
      EXPECT_STREQ(relue->ClassName(), c.Nom);
      EXPECT_EQ(relue->Message(), QStringLiteral("fichier illisible"));
    }
  }
  // Checks the inheritance: a handler written for EExceptionEcritureFichier must also catch the
  // physical variant.
  EXPECT_THROW(throw EExceptionEcritureFichierPhysique(r), EExceptionEcritureFichier);
  // Pins the numeric value, so inserting or reordering enumerators ahead of this one fails here.
  EXPECT_EQ(int(TypeCauseAbandonLecture::CommandeSurConversion), 10);
  EExceptionAbandonLecture abandon(TypeCauseAbandonLecture::ResterSilencieux, r);
  abandon.SetTitre(QStringLiteral("Lecture"));
  EXPECT_EQ(abandon.Cause(), TypeCauseAbandonLecture::ResterSilencieux);
  EXPECT_EQ(abandon.Titre(), QStringLiteral("Lecture"));
}

// --- Contexts and publication ------------------------------------------------------

class TDonneeEssai : public TImplemente<TObjetInterfacable, INetDonneeCommandes> {
 public:
  TDonneeEssai() : TImplemente(true) {}
  // This name is the key that ties the pieces together: CreerContexteSerialisation files the datum
  // under it, and the publication test writes the same text into the stream.
  QString GetNomDonnee() override { return QStringLiteral("Profils"); }
  void AppliquerCommande(TCommandeModification*, IPtr<IResultat>& resultat) override { resultat = nullptr; }
};

// Minimal base with one datum, a number chosen by the test and its own list of service proxies.
class TBaseEssai : public TImplemente<TObjetInterfacable, IBasePubliable> {
 public:
  explicit TBaseEssai(int32_t numero) : TImplemente(true), FNumero(numero), FDonnee(Creer<TDonneeEssai>()) {}
  int32_t GetNumero() override { return FNumero; }
  TListeProxiesServicesInvocables* GetListeProxiesLocaux() override { return &FListe; }
  // Builds a new context on each call, holding the single pair "Profils" and FDonnee. The returned
  // pointer keeps the context alive once the local one is gone.
  IPtr<IInterface> CreerContexteSerialisation() override {
    IPtr<TContexteSerialisation> contexte(Creer<TContexteSerialisation>());
    contexte->SetObjet(FDonnee->GetNomDonnee(), FDonnee.get());
    return IPtr<IInterface>(static_cast<IContexteSerialisationObjets*>(contexte.get()));
  }

 private:
  int32_t FNumero;
  IPtr<TDonneeEssai> FDonnee;
  // Held by value, so the pointer given by GetListeProxiesLocaux is valid only while the base
  // exists.
  TListeProxiesServicesInvocables FListe;
};

// Supplies just the base to create and the proxy registry; the publication logic under test is
// inherited from TCustomInstanciateurBase.
class TInstanciateurEssai : public TCustomInstanciateurBase {
 public:
  explicit TInstanciateurEssai(IInterlocuteur* gestion) : TCustomInstanciateurBase(true), FGestion(gestion) {}
  // Makes a fresh base numbered 0 at each call, the number that ApresChargement publishes.
  IPtr<IBasePubliable> Instancier() override { return IPtr<IBasePubliable>(Creer<TBaseEssai>(0)); }
  IPtr<IInterlocuteur> GetGestionProxies() override { return FGestion; }

 private:
  IPtr<IInterlocuteur> FGestion;
};

class TCommandeEssai : public TCommandeModificationDerive<TCommandeEssai> {
 public:
  static constexpr const char* NomClasse = "TCommandeEssaiNet";
  using TCommandeModificationDerive::TCommandeModificationDerive;
  static IPtr<IMetaInfo> GetMetaInfoAlias() {
    return TSingletonMetaInfo::GetMetaInfo("{33333333-0000-0000-0000-000000000001}"_guid, QStringLiteral("MN"));
  }
};

TEST(ContexteSerialisation, UnNomAbsentEstUneErreurEtRienRetireLeNom) {
  IPtr<TContexteSerialisation> c(Creer<TContexteSerialisation>());
  IPtr<TDonneeEssai> d(Creer<TDonneeEssai>());
  c->SetObjet(QStringLiteral("D"), d.get());
  c->SetInterface(QStringLiteral("I"), static_cast<INetDonneeCommandes*>(d.get()));
  EXPECT_EQ(c->GetObjet(QStringLiteral("D")), d.get());
  EXPECT_TRUE(c->GetInterface(QStringLiteral("I")));
  // Setting null removes the entry instead of storing a null, which is why the lookups below throw
  // EListError and do not return null.
  c->SetObjet(QStringLiteral("D"), nullptr);
  c->SetInterface(QStringLiteral("I"), nullptr);
  EXPECT_THROW(c->GetObjet(QStringLiteral("D")), EListError);
  EXPECT_THROW(c->GetInterface(QStringLiteral("I")), EListError);
}

// The steps depend on each other: nothing published, base 0 published, base 3 refused, a command
// read through the published context, then base 0 closed so that base 3 can take its place.
TEST(PublicationBase, UneSeuleBasePublieeAvecSesServicesEtSonContexte) {
  Enregistrer();
  IPtr<IInterlocuteur> gestion(Creer<TInterlocuteur>(1, nullptr));
  IPtr<TInstanciateurEssai> instanciateur(Creer<TInstanciateurEssai>(gestion.get()));
  try {
    instanciateur->GetBasePubliee();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Aucune base n'est publiée"));
  }
  IPtr<IBasePubliable> premiere = instanciateur->Instancier();
  IPtr<IBasePubliable> seconde(Creer<TBaseEssai>(3));
  // A base numbered other than 0 is not published after it is read.
  instanciateur->ApresChargement(seconde.get());
  EXPECT_THROW(instanciateur->GetBasePubliee(), Exception);
  instanciateur->ApresChargement(premiere.get());
  EXPECT_EQ(instanciateur->GetBasePubliee(), premiere);
  // Base 0 is already published by ApresChargement; publishing the same base again is accepted,
  // whereas a different one is refused below.
  instanciateur->PublierBase(premiere.get());
  // Publication makes the base's own list available in the registry under its network identifier;
  // the same pointer is expected, not a copy.
  EXPECT_EQ(gestion->GetListeProxies(premiere->GetListeProxiesLocaux()->IdentifiantReseau()),
            premiere->GetListeProxiesLocaux());
  try {
    instanciateur->PublierBase(seconde.get());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Impossible de publier deux bases"));
  }

  // A command read with the registry's context finds its datum by name.
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  // The context comes from the interface that publication associated with the registry, so this
  // has to run while base 0 is still published.
  f->SetContexteSerialisation(QueryInterfacePtr<IContexteSerialisation>(gestion->GetInterfaceAssociee()).get());
  // The datum's name is all this stream contains. Deserialiser reads "Profils", and the context
  // turns it into the base's TDonneeEssai, which Donnee then returns.
  f->EcrireString(QStringLiteral("Profils"));
  tampon.seek(0);
  TObjetPossede<TCommandeEssai> commande(Creer<TCommandeEssai>(TLiberationAuto{}));
  TFSFichierCommandes::Classe()->Deserialiser(commande->AsInterface(), f.get());
  ASSERT_NE(commande->Donnee(), nullptr);
  EXPECT_EQ(commande->Donnee()->GetNomDonnee(), QStringLiteral("Profils"));

  // Closed: withdrawn, then the second one can be published.
  instanciateur->AvantFermeture(seconde.get());
  EXPECT_EQ(instanciateur->GetBasePubliee(), premiere);
  instanciateur->AvantFermeture(premiere.get());
  // Withdrawal undoes both effects of publication: the associated context is gone and the proxy
  // list can no longer be found by its identifier.
  EXPECT_FALSE(gestion->GetInterfaceAssociee());
  EXPECT_THROW(gestion->GetListeProxies(premiere->GetListeProxiesLocaux()->IdentifiantReseau()), Exception);
  // Base 3 was ignored by ApresChargement because of its number, but an explicit PublierBase
  // accepts it once the place is free.
  instanciateur->PublierBase(seconde.get());
  EXPECT_EQ(instanciateur->GetBasePubliee(), seconde);
  instanciateur->PublierBase(nullptr);
}

// Raises the exception of the mode it was given.
class TOrdreEchecFichier : public TSerializableDerive<TOrdreEchecFichier, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreEchecFichier";
  using TSerializableDerive::TSerializableDerive;
  // Static, so whichever instance runs Traiter sees the mode. It must be set before the request is
  // processed.
  static inline bool Arret = false;

 protected:
  // Never fills in the result: both paths throw, with the same message, so only the class of the
  // exception distinguishes the two modes.
  void Traiter(IPtr<IResultat>&) override {
    const IPtr<IResultat> r(NouvelleErreur(QStringLiteral("écriture impossible")).get());
    if (Arret) throw EExceptionArretServeurNecessaire(r);
    throw EExceptionEcritureFichierPhysique(r);
  }
};

TEST(ArretServeur, SeuleLExceptionDArretDemandeDArreterLeServeur) {
  Enregistrer();
  {
    // The lock covers the declaration of the class, and the enclosing block releases it before any
    // order is processed.
    TVerrouMetaInfo verrou;
    TOrdreEchecFichier::DeclarerMetaInfoClasse();
  }
  for (bool arret : {false, true}) {
    TOrdreEchecFichier::Arret = arret;
    TObjetPossede<TOrdreEchecFichier> ordre = CreerOrdre<TOrdreEchecFichier>(nullptr);
    // Asks for a reply, which the test then expects as reception.Repondre and reads with
    // LireReponseOrdre.
    ordre->SetReponseAttendue(true);
    // The exception thrown by Traiter does not escape this call; it comes back as the error text,
    // the stop flag and a serialised reply. With arret false, ArretServeur is false but Erreur
    // still carries the message.
    const TReceptionOrdre reception = TraiterRequeteOrdre(EcrireRequeteOrdre(ordre.get(), nullptr), nullptr, 4,
                                                          {QStringLiteral("TORDREECHECFICHIER")});
    EXPECT_EQ(reception.ArretServeur, arret);
    EXPECT_TRUE(reception.Repondre);
    EXPECT_EQ(reception.Erreur, QStringLiteral("écriture impossible"));
    try {
      // Reading the reply raises the exception again on the caller's side with its original class,
      // so reaching the next line is a failure.
      LireReponseOrdre(ordre.get(), reception.Reponse, nullptr);
      ADD_FAILURE();
    } catch (const EExceptionNet& e) {
      EXPECT_STREQ(e.ClassName(), arret ? "EExceptionArretServeurNecessaire" : "EExceptionEcritureFichierPhysique");
    }
  }
}

}  // namespace
