// Modification commands: the datum resolved by name through the context,
// the command-file forms, the alias linked both ways, the mutual references.

#include <gtest/gtest.h>

#include "OrdresEssai.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ExceptionsTranstypage.h"
#include "serialisation/ordres/CommandeModification.h"
#include "serialisation/ordres/ContexteSerialisationObjets.h"
#include "serialisation/ordres/ReferencementMutuel.h"

namespace {

constexpr TGUID GuidAliasEssai = "{22222222-0000-0000-0000-00000000000E}"_guid;

class TCommandeModificationEssai : public TCommandeModificationDerive<TCommandeModificationEssai> {
 public:
  // Requests carry this name in capitals ahead of the content, as the expected bytes in the first
  // test show.
  static constexpr const char* NomClasse = "TCommandeModificationEssai";
  using TCommandeModificationDerive::TCommandeModificationDerive;
  // Delegates to the inherited constructor, then attaches the datum. The tests pass nullptr for a
  // command that is about to be read, and deserialising fills the datum in.
  explicit TCommandeModificationEssai(INetDonneeCommandes* donnee) : TCommandeModificationDerive(TLiberationAuto{}) {
    Initialiser(donnee);
  }
  static IPtr<IMetaInfo> GetMetaInfoAlias() {
    return TSingletonMetaInfo::GetMetaInfo(GuidAliasEssai, QStringLiteral("ME"));
  }
};

// Stands in for a datum that commands act on. Its name must equal the key used in SetUp, because a
// serialised command holds only that name. AppliquerCommande counts its calls and gives a null
// result, which is enough to prove that execution reached this object.
class TDonneeEssai : public TImplemente<TObjetInterfacable, INetDonneeCommandes> {
 public:
  TDonneeEssai() : TImplemente(true) {}
  QString GetNomDonnee() override { return QStringLiteral("Utilisateurs"); }
  void AppliquerCommande(TCommandeModification*, IPtr<IResultat>& resultat) override {
    ++Appliquees;
    resultat = nullptr;
  }
  int Appliquees = 0;
};

// Finds objects by name, and throws EListError for an unknown name instead of returning null.
class TContexteEssai : public TImplemente<TObjetInterfacable, IContexteSerialisationObjets> {
 public:
  TContexteEssai() : TImplemente(true) {}
  TObjetInterfacable* GetObjet(const QString& nom) override {
    if (!FObjets.contains(nom)) throw EListError(nom);
    return FObjets.value(nom);
  }
  void SetObjet(const QString& nom, TObjetInterfacable* objet) override { FObjets.insert(nom, objet); }
  IPtr<IInterface> GetInterface(const QString&) override { return nullptr; }
  void SetInterface(const QString&, IInterface*) override {}

 private:
  // Plain pointers that own nothing: whoever registers an object must keep it alive as long as the
  // context can be asked for it.
  QHash<QString, TObjetInterfacable*> FObjets;
};

// Contexte is declared last, so it is destroyed first, before the two objects its table points to.
class CommandesModification : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test of the fixture, so it has to bear being called several times in one
    // process.
    EnregistrerOrdresEssai();
    Donnee = IPtr<TDonneeEssai>(Creer<TDonneeEssai>());
    // An object the context can find but that is not a datum; reading its name must end in
    // EInvalidCast.
    Autre = IPtr<TObjetInterfacable>(Creer<TGestionnaireInterlocuteurs>());
    Contexte = IPtr<TContexteEssai>(Creer<TContexteEssai>());
    Contexte->SetObjet(QStringLiteral("Utilisateurs"), Donnee.get());
    Contexte->SetObjet(QStringLiteral("Autre"), Autre.get());
  }
  IPtr<TDonneeEssai> Donnee;
  IPtr<TObjetInterfacable> Autre;
  IPtr<TContexteEssai> Contexte;
};

TEST_F(CommandesModification, LaRequeteNommeLaDonneeQueLeContexteRetrouve) {
  TObjetPossede<TCommandeModificationEssai> commande = CreerPossede<TCommandeModificationEssai>(Donnee.get());
  const QByteArray requete = EcrireRequeteOrdre(commande.get(), nullptr);
  // The request holds the class name in capitals, a zero byte and the name of the datum, and
  // nothing of the datum's content.
  EXPECT_EQ(requete, OctetsChaine("TCOMMANDEMODIFICATIONESSAI") + QByteArray(1, '\0') + OctetsChaine("Utilisateurs"));
  TFormatterMemoire<> f(true, requete);
  // The context must be in place before LireObjet, since the name is turned into an object while
  // the command is being read.
  f->SetContexteSerialisation(Contexte.get());
  IPtr<IInterface> lu = f->LireObjet(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique());
  auto* relue = dynamic_cast<TCommandeModificationEssai*>(lu.get());
  ASSERT_NE(relue, nullptr);
  EXPECT_EQ(relue->Donnee(), static_cast<INetDonneeCommandes*>(Donnee.get()));
  IPtr<IResultat> r;
  // Executing the command hands it to the datum found through the context, so the counter of the
  // original object goes up.
  relue->ExecuterLocalement(r);
  EXPECT_EQ(Donnee->Appliquees, 1);
  LibererObjetLu(lu);
}

TEST_F(CommandesModification, LesFormesDuFichierDeCommandes) {
  TObjetPossede<TCommandeModificationEssai> commande = CreerPossede<TCommandeModificationEssai>(Donnee.get());
  TFormatterMemoire<> ecrit;
  TFSFichierCommandes::Classe()->Serialiser(commande->AsInterface(), ecrit.Interface());
  EXPECT_EQ(ecrit.Ecrit(), OctetsChaine("Utilisateurs"));
  // This form can be read, as the table below shows, but writing it is refused.
  EXPECT_THROW(TFSFichierCommandesPlusFormat::Classe()->Serialiser(commande->AsInterface(), ecrit.Interface()),
               Exception);
  const struct {
    TypeClasseFormatSerialisation Format;
    QByteArray Octets;
  } cas[] = {
      {TFSFichierCommandes::Classe(), OctetsChaine("Utilisateurs")},
      {TFSFichierCommandesPlusFormat::Classe(),
       OctetsChaine("v2") + QByteArray(1, '\1') + OctetsChaine("Utilisateurs")},
      {TFSFichierCommandesAvantArticleNetXiSerialise::Classe(), QByteArray(1, '\1') + OctetsChaine("Utilisateurs")},
  };
  // The three layouts differ only in what precedes the name: nothing, "v2" and a byte 1, or the
  // byte 1 alone. Each command starts without a datum, so the one found at the end can only come
  // from the stream and the context.
  for (const auto& c : cas) {
    TObjetPossede<TCommandeModificationEssai> lue = CreerPossede<TCommandeModificationEssai>(nullptr);
    TFormatterMemoire<> f(true, c.Octets);
    f->SetContexteSerialisation(Contexte.get());
    c.Format->Deserialiser(lue->AsInterface(), f.Interface());
    EXPECT_EQ(lue->Donnee(), static_cast<INetDonneeCommandes*>(Donnee.get()));
  }
  // A name that is not a datum, or no context at all.
  for (bool avecContexte : {true, false}) {
    TObjetPossede<TCommandeModificationEssai> lue = CreerPossede<TCommandeModificationEssai>(nullptr);
    TFormatterMemoire<> f(true, OctetsChaine("Autre"));
    if (avecContexte) f->SetContexteSerialisation(Contexte.get());
    // The same exception covers both cases: "Autre" is found but has the wrong type, and without a
    // context there is nothing to look in.
    EXPECT_THROW(TFSFichierCommandes::Classe()->Deserialiser(lue->AsInterface(), f.Interface()), EInvalidCast);
  }
}

TEST_F(CommandesModification, LInterlocuteurEstCeluiDIdentifiantUn) {
  IPtr<IGestionnaireInterlocuteurs> registre(Creer<TGestionnaireInterlocuteurs>());
  // The dictionary is shared by the whole process. The registry must be there when the command
  // looks for interlocutor 1, and it is emptied and withdrawn at the end so that later tests don't
  // find it.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, registre.get());
  IPtr<IInterlocuteur> un(Creer<TInterlocuteur>(1, TComportementLocal::Classe()));
  registre->Ajouter({1}, un.get());
  TObjetPossede<TCommandeModificationEssai> commande = CreerPossede<TCommandeModificationEssai>(Donnee.get());
  EXPECT_EQ(commande->Interlocuteur(), un);
  EXPECT_FALSE(commande->ReponseToujours());
  registre->Vider();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
}

TEST_F(CommandesModification, LAliasEstLieDansLesDeuxSensUneSeuleFois) {
  IPtr<IMetaInfoClasse> classe;
  {
    // The lock covers the declaration only and is released at the end of this block, before the
    // links are examined.
    TVerrouMetaInfo verrou;
    classe = TCommandeModificationEssai::DeclarerMetaInfoClasse();
  }
  // Counted after the first declaration, which may already have created a set. Declaring the same
  // class again must reuse it, so the number may not move.
  const int ensembles = TReferencementMutuelDInterfaces::NombreInstances();
  TCommandeModificationEssai::DeclarerMetaInfo(classe.get());
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), ensembles);
  IPtr<IAvecAliasCommande> avecAlias = QueryInterfacePtr<IAvecAliasCommande>(classe);
  ASSERT_TRUE(avecAlias);
  IPtr<IMetaInfo> alias = avecAlias->GetAlias();
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->GetNom(), QStringLiteral("ME"));
  IPtr<IAliasCommande> versCommande = QueryInterfacePtr<IAliasCommande>(alias);
  ASSERT_TRUE(versCommande);
  // Closes the circle: class to alias through IAvecAliasCommande, then alias back to the very same
  // class object.
  EXPECT_EQ(versCommande->GetCommande().get(), static_cast<IMetaInfo*>(classe.get()));
}

TEST_F(CommandesModification, LeDernierLienLibereLeReferencement) {
  // The count covers the whole process and other tests may leave instances alive, so the checks
  // are relative to this starting value.
  const int avant = TReferencementMutuelDInterfaces::NombreInstances();
  // Never deleted here: the links keep the object alive and the last one released destroys it. The
  // pointer must not be used after b is cleared.
  auto* referencement = new TReferencementMutuelDInterfaces();
  IPtr<ILienInterfaces> a = referencement->GetLienInterfaces(IAvecAliasCommande::IID);
  IPtr<ILienInterfaces> b = referencement->GetLienInterfaces(IAliasCommande::IID);
  // Asking twice for the same identifier returns the existing link, which is why the count below
  // is 2 and not 3.
  EXPECT_EQ(referencement->GetLienInterfaces(IAliasCommande::IID), b);
  IPtr<IInterlocuteur> cible(Creer<TInterlocuteur>(1, nullptr));
  // The target is set through a, under the identifier that b stands for, and b sees it at once:
  // the links share the state of one set.
  a->SetInterfaceLiee(IAliasCommande::IID, cible.get());
  EXPECT_EQ(b->GetInterface().get(), VersIInterface(cible.get()));
  EXPECT_EQ(referencement->GetNombreLiens(), 2);
  a = nullptr;
  EXPECT_EQ(referencement->GetNombreLiens(), 1);
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), avant + 1);
  b = nullptr;
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), avant);
}

}  // namespace
