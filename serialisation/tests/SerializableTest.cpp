// Serialisable objects with declared parameters: the declaration from the
// published properties, its failures, the serialised form, the accessors.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ParametresEssai.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/parametres/ProprietesPubliees.h"
#include "serialisation/parametres/Serializable.h"

namespace {

const TTypeInfo* InfoIResultat() {
  static const TTypeInfo info = TDeclarationInterface<IResultat>(QStringLiteral("IResultat")).Terminer();
  return &info;
}

// Declares one interface parameter at index 0. A class deriving from it keeps this parameter and
// must number its own from 1.
class TOrdreResultat : public TSerializableDerive<TOrdreResultat, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreResultat";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    // An entry gives the name, the type info from which the parameter's class is chosen, and the
    // index in Parametres().
    return {{QStringLiteral("ResultatTraiter"), InfoIResultat(), 0}};
  }
};

class TOrdreConnexion : public TSerializableDerive<TOrdreConnexion, TOrdreResultat> {
 public:
  static constexpr const char* NomClasse = "TOrdreConnexion";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("IdentifiantConnexion"), TypesBase::Cardinal(), 1}};
  }
  // The index is written out by hand here and in the setter, and has to match the one given in
  // ProprietesPubliees. With 0 the call would reach the inherited interface parameter and throw
  // EInvalidCast.
  uint32_t IdentifiantConnexion() { return GetParametreCardinal(1); }
  void SetIdentifiantConnexion(uint32_t v) { SetParametreCardinal(1, v); }
};

class TOrdreTrou : public TSerializableDerive<TOrdreTrou, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreTrou";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    // Nothing takes index 1, so constructing an object fails, and the error quotes an empty name
    // for the missing entry.
    return {{QStringLiteral("A"), TypesBase::Cardinal(), 0}, {QStringLiteral("C"), TypesBase::Cardinal(), 2}};
  }
};

class TOrdreTypeInconnu : public TSerializableDerive<TOrdreTypeInconnu, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreTypeInconnu";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    // The declaration finds no parameter class for the second property's type, and the error names
    // that type, EXTENDED.
    return {{QStringLiteral("A"), TypesBase::Cardinal(), 0}, {QStringLiteral("E"), TypesBase::Extended(), 1}};
  }
};

// Counts the calls to TOrdreFil::ProprietesPubliees; atomic because two threads may reach it.
std::atomic<int> DeclarationsFil{0};
class TOrdreFil : public TSerializableDerive<TOrdreFil, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreFil";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    ++DeclarationsFil;
    return {{QStringLiteral("Texte"), TypesBase::String(), 0}, {QStringLiteral("Reel"), TypesBase::Double(), 1}};
  }
};

// A class-kind property: its parameter reads only TObjetEssai objects.
class TOrdreObjet : public TSerializableDerive<TOrdreObjet, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreObjet";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("Objet"), TypeInfoDe<TObjetEssai*>(), 0}};
  }
};

// Classes whose properties change between two declarations.
bool g_proprietesCompletes = false;
QList<TInfoProprietePubliee> ProprietesSelonEtat() {
  QList<TInfoProprietePubliee> liste{{QStringLiteral("A"), TypesBase::Cardinal(), 0}};
  if (g_proprietesCompletes) liste.append({QStringLiteral("B"), TypesBase::String(), 1});
  else liste.append({QStringLiteral("C"), TypesBase::String(), 2});  // a gap: the declaration fails
  return liste;
}
class TOrdreDeclareEnDeuxTemps : public TSerializableDerive<TOrdreDeclareEnDeuxTemps, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreDeclareEnDeuxTemps";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() { return ProprietesSelonEtat(); }
};
class TOrdreRedeclare : public TSerializableDerive<TOrdreRedeclare, TSerializable> {
 public:
  static constexpr const char* NomClasse = "TOrdreRedeclare";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    // With the flag false, dropping C leaves A alone, which is a valid list. This class can
    // therefore be declared in both states, with one parameter or with two.
    QList<TInfoProprietePubliee> liste = ProprietesSelonEtat();
    if (!g_proprietesCompletes) liste.removeLast();
    return liste;
  }
};

QString NomsDesParametres(TSerializable& objet) {
  QStringList noms;
  for (const IPtr<ICustomParametre>& p : objet.Parametres()) noms.append(p->GetNom());
  return noms.join(QLatin1Char(','));
}

class Serializable : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so the registration is repeated within one process. The
  // parameter classes have to be known before an object is built.
  void SetUp() override { EnregistrerParametresEssai(); }
};

TEST_F(Serializable, LesParametresSuiventLesProprietesParIndice) {
  TObjetPossede<TOrdreResultat> r = CreerPossede<TOrdreResultat>();
  ASSERT_EQ(r->Parametres().size(), 1);
  EXPECT_EQ(r->Parametres()[0]->GetNom(), QStringLiteral("ResultatTraiter"));
  // The name alone would not show which class was chosen for the property; the cast does.
  EXPECT_NE(dynamic_cast<TParametreInterface*>(r->Parametres()[0]->GetObjet()), nullptr);
  TObjetPossede<TOrdreConnexion> c = CreerPossede<TOrdreConnexion>();
  ASSERT_EQ(c->Parametres().size(), 2);
  EXPECT_EQ(c->Parametres()[0]->GetNom(), QStringLiteral("ResultatTraiter"));
  EXPECT_EQ(c->Parametres()[1]->GetNom(), QStringLiteral("IdentifiantConnexion"));
  EXPECT_NE(dynamic_cast<TParametreCardinal*>(c->Parametres()[1]->GetObjet()), nullptr);
}

TEST_F(Serializable, UneDeclarationEnEchecEchoueAChaqueConstruction) {
  const struct {
    std::function<void()> Construire;
    QString Message;
  } cas[] = {
      {[] { CreerPossede<TOrdreTrou>(); },
       QStringLiteral("Les méta-informations de nom \"\" sont incomplètes ou manquantes.")},
      {[] { CreerPossede<TOrdreTypeInconnu>(); },
       QStringLiteral("Les méta-informations de nom \"EXTENDED\" sont incomplètes ou manquantes.")},
  };
  for (const auto& c : cas) {
    // The second round shows that a failed declaration leaves nothing behind that a later
    // construction would take for a finished one.
    for (int fois = 0; fois < 2; ++fois) {
      try {
        c.Construire();
        ADD_FAILURE() << "construction acceptée";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    }
  }
  // Held to the end of the test, while the class's metadata is looked up. A class whose
  // declaration failed must offer no parameter instantiator.
  TVerrouMetaInfo verrou;
  EXPECT_FALSE(
      QueryInterfacePtr<IInstanciateurParametres>(TSingletonMetaInfo::GetMetaInfoClasse(TOrdreTrou::ClasseStatique())));
}

TEST_F(Serializable, UneDeclarationEnEchecPuisReussieDonneLesParametresDeLaSeconde) {
  g_proprietesCompletes = false;
  // The list is A at 0 and C at 2, so this construction throws. The next one has to ask for the
  // list again, now A and B, instead of reusing the first.
  EXPECT_THROW(CreerPossede<TOrdreDeclareEnDeuxTemps>(), Exception);
  g_proprietesCompletes = true;
  TObjetPossede<TOrdreDeclareEnDeuxTemps> o = CreerPossede<TOrdreDeclareEnDeuxTemps>();
  EXPECT_EQ(NomsDesParametres(*o), QStringLiteral("A,B"));
  // The flag is a global that outlives the test, so it goes back to its initial value.
  g_proprietesCompletes = false;
}

// The registry freed (as the finalisers do) and filled again: the class is
// declared anew, with its properties of then. In a process of its own.
TEST(SerializableRegistre, UneClasseDeclareeANouveauApresLaLiberationDuRegistreADeNouveauxParametres) {
  // The threadsafe style runs the test program afresh for the child process, so the registry freed
  // there is not the one the other tests use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child writes both lists to stderr, the stream the pattern is matched against: A while the
  // flag is false, then A,B once the registry has been freed and filled again. It leaves through
  // std::exit(0), since a statement that simply returned would fail the test.
  EXPECT_EXIT(
      {
        EnregistrerParametresEssai();
        g_proprietesCompletes = false;
        const QString avant = NomsDesParametres(*CreerPossede<TOrdreRedeclare>());
        TSingletonMetaInfo::Finaliser();
        g_proprietesCompletes = true;
        EnregistrerParametresEssai();
        const QString apres = NomsDesParametres(*CreerPossede<TOrdreRedeclare>());
        std::fprintf(stderr, "%s puis %s\n", qPrintable(avant), qPrintable(apres));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^A puis A,B\n$");
}

TEST_F(Serializable, LaFormeCompleteEstCelleDesParametresSansRienAutour) {
  TObjetPossede<TOrdreConnexion> c = CreerPossede<TOrdreConnexion>();
  c->SetIdentifiantConnexion(77);
  c->SetParametreInterface(0, IPtr<IInterface>(NouvelleErreur(QStringLiteral("refus")).get()));
  // The expected bytes are joined in index order, with no count, name or separator between them.
  const QByteArray attendu = OctetsDe(c->Parametres()[0].get()) + OctetsDe(c->Parametres()[1].get());
  EXPECT_EQ(OctetsDe(c.get()->AsInterface()), attendu);

  TFormatterMemoire<> f;
  f->EcrireObjet(c.get()->AsInterface(), TFSComplet::Classe());
  // Written through EcrireObjet, the same bytes follow the class name in capitals, from which
  // LireObjet can tell what class to create.
  EXPECT_EQ(f.Ecrit(), OctetsChaine("TORDRECONNEXION") + attendu);
  f.Relire();
  IPtr<IInterface> lu = f->LireObjet(TFSComplet::Classe());
  auto* relu = dynamic_cast<TOrdreConnexion*>(lu.get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->IdentifiantConnexion(), 77u);
  EXPECT_EQ(QueryInterfacePtr<IResultat>(relu->GetParametreInterface(0))->GetMessage(), QStringLiteral("refus"));
  // relu points into the object that lu holds, so the checks on it come before this call.
  LibererObjetLu(lu);
}

TEST_F(Serializable, UnFluxQuiManqueDeParametresDonneLErreurDeLecture) {
  TObjetPossede<TOrdreConnexion> c = CreerPossede<TOrdreConnexion>();
  c->SetIdentifiantConnexion(5);
  const QByteArray octets = OctetsDe(c.get()->AsInterface());
  TObjetPossede<TOrdreConnexion> lu = CreerPossede<TOrdreConnexion>();
  // Parameters are written in index order, so the two missing bytes are the end of the identifier,
  // the last one.
  EXPECT_THROW(LireDans(lu.get()->AsInterface(), octets.left(octets.size() - 2)), EReadError);
}

TEST_F(Serializable, LesAccesseursVerifientIndiceEtGenre) {
  TObjetPossede<TOrdreConnexion> c = CreerPossede<TOrdreConnexion>();
  // Index 0 exists but holds an interface, hence a cast error. Index 2 is one past the last of the
  // two parameters and -1 lies before the first, hence list errors. A cardinal not yet set reads
  // 0.
  EXPECT_THROW(c->GetParametreCardinal(0), EInvalidCast);
  EXPECT_THROW(c->GetParametreCardinal(2), EListError);
  EXPECT_THROW(c->SetParametreString(-1, QString()), EListError);
  EXPECT_EQ(c->GetParametreCardinal(1), 0u);
}

TEST_F(Serializable, DeuxFilsConstruisantUneNouvelleClasseLaDeclarentUneFois) {
  // Reset before the threads start. TOrdreFil must still be undeclared at this point: had an
  // object been built earlier in the process, the count would stay 0 instead of reaching 1.
  DeclarationsFil = 0;
  auto construire = [] {
    for (int i = 0; i < 50; ++i) {
      TObjetPossede<TOrdreFil> o = CreerPossede<TOrdreFil>();
      if (o->Parametres().size() != 2) std::abort();
    }
  };
  // Both threads may find the class undeclared at the same moment; of their 100 constructions, a
  // single one may ask for the properties.
  std::thread a(construire), b(construire);
  a.join();
  b.join();
  EXPECT_EQ(DeclarationsFil.load(), 1);
}

TEST_F(Serializable, UnParametreDeClasseRefuseUneAutreClasse) {
  TObjetPossede<TOrdreObjet> o = CreerPossede<TOrdreObjet>();
  TFormatterMemoire<> f;
  // The object serves just to produce its bytes, so it is freed before they are read back.
  TOrdreEssai* etranger = Creer<TOrdreEssai>();
  f->EcrireObjetClasse(etranger->AsInterface(), TFSComplet::Classe());
  etranger->Liberer();
  f.Relire();
  EXPECT_THROW(o->Parametres()[0]->GetObjet()->DeserialiserValeur(f.Interface(), TFSComplet::Classe()), EReadError);
  // Its own class goes through.
  TFormatterMemoire<> g;
  TObjetEssai* essai = Creer<TObjetEssai>(9, QString());
  g->EcrireObjetClasse(essai->AsInterface(), TFSComplet::Classe());
  essai->Liberer();
  g.Relire();
  o->Parametres()[0]->GetObjet()->DeserialiserValeur(g.Interface(), TFSComplet::Classe());
  EXPECT_EQ(dynamic_cast<TObjetEssai*>(o->GetParametre<TParametreObject>(0))->Numero, 9);
}

TEST_F(Serializable, LesTraces) {
  TCustomTraceur traceur;
  TObjetPossede<TOrdreConnexion> c = CreerPossede<TOrdreConnexion>();
  // With the parameters switched off, the trace is reduced to the class name and its line end.
  // Switched on again, they add their types, such as CARDINAL.
  for (const auto& p : c->Parametres()) p->GetObjet()->SetTracable(false);
  const QString texte = c->Tracer(false, &traceur);
  EXPECT_EQ(texte, QStringLiteral("TOrdreConnexion\r\n"));
  for (const auto& p : c->Parametres()) p->GetObjet()->SetTracable(true);
  EXPECT_TRUE(c->Tracer(false, &traceur).contains(QStringLiteral("CARDINAL")));
  EXPECT_EQ(TProprietePubliee::TracerSiActif(nullptr), QStringLiteral("NULL"));
}

TEST_F(Serializable, LaListeDesProprietesPlaceChacuneASonIndice) {
  // Unlike the construction of an object, the list accepts the gap: the highest index, 2, gives a
  // count of 3, and place 1 holds an entry of unknown kind, so indexing stays valid.
  TListeProprietesPubliees trou(TOrdreTrou::ClasseStatique());
  ASSERT_EQ(trou.Count(), 3);
  EXPECT_EQ(trou[1]->Type(), TTypeKind::tkUnknown);
  EXPECT_EQ(trou[2]->Libelle(), QStringLiteral("C"));
  EXPECT_EQ(trou[2]->NomDuType(), QStringLiteral("CARDINAL"));
  TListeProprietesPubliees objet(TOrdreObjet::ClasseStatique());
  ASSERT_EQ(objet.Count(), 1);
  EXPECT_EQ(objet[0]->Type(), TTypeKind::tkClass);
  EXPECT_EQ(objet[0]->Classe(), TObjetEssai::ClasseStatique());
  TCustomTraceur traceur;
  EXPECT_TRUE(objet[0]->Tracer(false, &traceur).contains(QStringLiteral("Classe = TObjetEssai")));
  EXPECT_EQ(TListeProprietesPubliees(nullptr).Count(), 0);
}

}  // namespace
