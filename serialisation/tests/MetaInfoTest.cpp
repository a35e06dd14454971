// The meta-information registry: names, GUIDs, class chains, instanciators.

#include <gtest/gtest.h>

#include "ObjetsEssai.h"
#include "serialisation/EnregistrementSerialisation.h"

namespace {

// Exercises the TSingletonMetaInfo registry, which creates entries from a GUID and a name or from
// a class, and finds them again by name, alias, GUID or class. Entries are compared as interface
// pointers, so most checks ask whether two routes lead to the same entry. The registry is shared
// by all tests of the program and none of them removes what it adds; tests therefore use GUIDs and
// names of their own, and a new one must do the same.
TClass ClasseInstanciateurVide() {
  static const TMetaClasse classe("TClasseInstanciateurVide", ClasseTObjetInterfacable());
  return &classe;
}

// An instanciator that produces nothing, enough to tell two attached extensions apart and to see
// how Instancier passes on a null result.
class TInstanciateurVide : public TCustomInstanciateur {
 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  IInterface* CreerInstance() override { return nullptr; }
};

TEST(MetaInfo, DeuxNomsQuiNeDifferentQueParLaCasseTrouventLaMemeEntree) {
  IPtr<IMetaInfo> e =
      TSingletonMetaInfo::GetMetaInfo("{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1A01}"_guid, QStringLiteral("TypeEssaiCasse"));
  // Lookup ignores case, so both spellings must return the very entry created above, not an equal
  // one.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("typeessaicasse")), e);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TYPEESSAICASSE")), e);
  EXPECT_EQ(e->GetNom(), QStringLiteral("TypeEssaiCasse"));  // a value type keeps its name
}

// A lookup must not create an entry as a side effect; otherwise each unknown name would enlarge
// the registry. The count is compared before and after a hundred misses.
TEST(MetaInfo, UnNomInconnuNeTrouveRienEtNAjouteRien) {
  const qsizetype avant = TSingletonMetaInfo::NombreNoms();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("INCONNU%1").arg(i)));
  EXPECT_EQ(TSingletonMetaInfo::NombreNoms(), avant);
}

// The name belongs to one entry as its main name and to another as an alias, in different case.
// Being ambiguous, it finds neither entry, while the second can still be reached by its unshared
// name.
TEST(MetaInfo, UnNomPorteParDeuxEntreesNeTrouveRien) {
  TSingletonMetaInfo::GetMetaInfo("{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1A02}"_guid, QStringLiteral("NomPartage"));
  TSingletonMetaInfo::GetMetaInfo("{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1A03}"_guid, QStringLiteral("Autre"),
                                  {QStringLiteral("nompartage")});
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("NomPartage")));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("Autre")));
}

TEST(MetaInfo, UnTypeRedeclareAvecLeMemeGuidGardeSaPremiereEntree) {
  const TGUID guid = "{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1A04}"_guid;
  IPtr<IMetaInfo> premier =
      TSingletonMetaInfo::GetMetaInfo(guid, QStringLiteral("CardinalEssai"), {QStringLiteral("LongWordEssai")});
  // The GUID decides: the existing entry comes back and the new name is dropped, so it cannot be
  // looked up afterwards. The alias from the first declaration keeps working.
  IPtr<IMetaInfo> second = TSingletonMetaInfo::GetMetaInfo(guid, QStringLiteral("AutreNom"));
  EXPECT_EQ(premier, second);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("LONGWORDESSAI")), premier);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("AutreNom")));
  EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(premier.get()), guid);
}

TEST(MetaInfo, LEntreeDUneClasseRemonteJusquALaRacine) {
  IPtr<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse(TErreurAnnulation::ClasseStatique());
  QStringList chaine;
  // Follows the parents until one is null, which happens after TOBJECT. Class entries carry their
  // names in capitals, and every intermediate class appears, TERREUR_ included.
  for (IPtr<IMetaInfoClasse> c = e; c; c = c->GetMetaInfoParent()) chaine << c->GetNom();
  EXPECT_EQ(chaine, (QStringList{"TERREURANNULATION", "TERREUR", "TERREUR_", "TRESULTAT", "TOBJETSERIALISABLE",
                                 "TOBJETINTERFACABLE", "TOBJECT"}));
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse(TErreurAnnulation::ClasseStatique()), e);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoClasse(nullptr));
}

TEST(MetaInfo, LeGuidDUneClasseEstDonneUneFoisEtRetrouve) {
  IPtr<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse(TClasseSansInstanciateur::ClasseStatique());
  IPtr<ICacheGuid> cache = QueryInterfacePtr<ICacheGuid>(e);
  // A class entry has no GUID until GetGuidMetaInfo is first called on it. This check holds only
  // if nothing earlier in the process has asked for the GUID of this class.
  EXPECT_FALSE(cache->GetGuidConnu());
  const TGUID guid = TSingletonMetaInfo::GetGuidMetaInfo(e.get());
  EXPECT_FALSE(guid.EstVide());
  EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(e.get()), guid);
  // Once given, the GUID also leads back to the class entry, and the name passed along is
  // disregarded because the entry exists.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(guid, QStringLiteral("ignore")), IPtr<IMetaInfo>(e));
}

TEST(MetaInfo, UneEntreeGardeSonPremierInstanciateur) {
  IPtr<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse(ClasseInstanciateurVide());
  EXPECT_TRUE(AttacherExtension(e.get(), IInstanciateur::IID, Creer<TInstanciateurVide>(ClasseInstanciateurVide())));
  IPtr<IInstanciateur> premier = QueryInterfacePtr<IInstanciateur>(e);
  // The second attachment returns false and leaves the first in place, so an instanciator already
  // obtained from the entry stays the current one.
  EXPECT_FALSE(AttacherExtension(e.get(), IInstanciateur::IID, Creer<TInstanciateurVide>(ClasseInstanciateurVide())));
  EXPECT_EQ(QueryInterfacePtr<IInstanciateur>(e), premier);
  // One whose CreerInstance gives nothing gives nothing as an interface.
  EXPECT_FALSE(premier->Instancier());
}

TEST(MetaInfo, LesNomsSontMisEnMajusculesUnCaracterePourUn) {
  // The sharp s has no single capital in ordinary upper-casing, which would give "STRASSE" with 7
  // characters. Here it is left alone and the length stays 6.
  EXPECT_EQ(NomMetaInfo(QStringLiteral("Straße")), QStringLiteral("STRAßE"));
  EXPECT_EQ(NomMetaInfo(QStringLiteral("tÉlé")), QStringLiteral("TÉLÉ"));
}

// The answer is the class of the entry object itself, not the class it describes: TMETAINFOCLASSE
// for a class entry and TMETAINFO for a value type.
TEST(MetaInfo, UneEntreeRepondDeSaPropreClasse) {
  IPtr<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse(TClasseSansInstanciateur::ClasseStatique());
  IPtr<IAvecMetaInfoClasse> avec = QueryInterfacePtr<IAvecMetaInfoClasse>(e);
  EXPECT_EQ(avec->GetMetaInfoClasse()->GetNom(), QStringLiteral("TMETAINFOCLASSE"));
  IPtr<IMetaInfo> type =
      TSingletonMetaInfo::GetMetaInfo("{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1A05}"_guid, QStringLiteral("T"));
  EXPECT_EQ(QueryInterfacePtr<IAvecMetaInfoClasse>(type)->GetMetaInfoClasse()->GetNom(), QStringLiteral("TMETAINFO"));
}

TEST(MetaInfo, LesClassesDuDemarrageOntLeursInstanciateurs) {
  // Called here so that the test does not depend on another one having made the start-up
  // declarations first.
  EnregistrerClassesSerialisation();
  for (const char* nom :
       {"TRESULTAT", "TERREUR", "TERREURANNULATION", "EEXCEPTIONSERIALISABLE", "ERESULTAT", "ERESULTATANNULATION"})
    EXPECT_TRUE(Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom)).get())) << nom;
  // These two are steps in the class chain of the errors, but offer no instanciator.
  for (const char* nom : {"TERREUR_", "TOBJETSERIALISABLE"})
    EXPECT_FALSE(Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom)).get()))
        << nom;
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TFSModeRequete")));
}

}  // namespace
