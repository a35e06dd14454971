// Typed parameters: their complete and value-only forms, the twelve kinds,
// their orders and traces, the dictionary of parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ParametresEssai.h"
#include "foundation/journal/ValeursSecretes.h"
#include "serialisation/objets/ExceptionsNet.h"
#include "serialisation/parametres/DictionnaireParametres.h"

namespace {

class Parametres : public ::testing::Test {
 protected:
  void SetUp() override { EnregistrerParametresEssai(); }
};

// At namespace scope the constant can be used by the comparison lambdas that capture nothing.
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(Parametres, UnBooleenEcritSesFormesCompleteEtValeurSeule) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreBooleen>(QStringLiteral("X"), true);
  // In order: a zero byte, the name length 1 and the letter X (0x58), LibererValeur as 0x00, the
  // reserve on four bytes, then the value 0x01. That is 12 bytes, against a single one in the
  // value-only form below.
  EXPECT_EQ(OctetsDe(p.get()), Octets({0x00, 1, 0, 0, 0, 0x58, 0x00, 0, 0, 0, 0, 0x01}));
  EXPECT_EQ(OctetsDe(p.get(), TFSElements::Classe()), Octets({0x01}));
  // The sized layout: a size before the Booleans and the integer, the name's single count.
  EXPECT_EQ(OctetsDe<TBinaryFormatterWithSize>(p.get()),
            Octets({1, 0, 0, 0, 0x00, 1, 0, 0, 0, 0x58, 1, 0, 0, 0, 0x00, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x01}));
}

TEST_F(Parametres, UnParametreEcritParObjetAvecLeFormatValeurSeuleEstSaClassePuisSaValeur) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreInteger>(QStringLiteral("N"), 7);
  TFormatterMemoire<> f;
  f->EcrireObjet(p.get(), TFSElements::Classe());
  // EcrireObjet puts the class name, in capitals, before whatever the format writes. TFSElements
  // leaves out the parameter's name, flag and reserve, so the integer follows at once.
  EXPECT_EQ(f.Ecrit(), OctetsChaine("TPARAMETREINTEGER") + OctetsEntier(7));
  f.Relire();
  // The bytes do not say which format wrote them, so the reader has to ask for the same one.
  IPtr<IInterface> lu = f->LireObjet(TFSElements::Classe());
  EXPECT_EQ(ParametreDe<TParametreInteger>(QueryInterfacePtr<ICustomParametre>(lu).get()).GetValeur(), 7);
}

TEST_F(Parametres, UnParametreRebatiParSonNomNAPasDeNomAvantDEtreLu) {
  // The class description itself serves as the factory, and both instanciator interfaces used
  // below are queried on it.
  IPtr<IMetaInfoClasse> meta = TParametreBooleen::DeclarerMetaInfoClasse();
  IPtr<IInstanciateur> instanciateur = QueryInterfacePtr<IInstanciateur>(meta);
  ASSERT_TRUE(instanciateur);
  IPtr<ICustomParametre> p = QueryInterfacePtr<ICustomParametre>(instanciateur->Instancier());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetNom(), QString());
  // The reserve is 7 in these bytes and is taken over by the reader, unlike in Assigner, which
  // leaves the target's reserve alone.
  LireDans(p.get(), Octets({0x00, 1, 0, 0, 0, 0x58, 0x00, 7, 0, 0, 0, 0x01}));
  auto& b = ParametreDe<TParametreBooleen>(p.get());
  EXPECT_EQ(b.GetNom(), QStringLiteral("X"));
  EXPECT_EQ(b.GetReserve(), 7);
  EXPECT_TRUE(b.GetValeur());
  // Under its name with the parameter instanciator.
  IPtr<IInstanciateurParametre> parNom = QueryInterfacePtr<IInstanciateurParametre>(meta);
  ASSERT_TRUE(parNom);
  EXPECT_EQ(parNom->InstancierParametre(QStringLiteral("Y"))->GetNom(), QStringLiteral("Y"));
}

TEST_F(Parametres, AssignerCopieNomDrapeauEtValeurMaisPasLaReserve) {
  IPtr<ICustomParametre> source = NouveauParametre<TParametreString>(QStringLiteral("S"), QStringLiteral("abc"));
  source->GetObjet()->SetLibererValeur(true);
  source->GetObjet()->SetReserve(5);
  IPtr<ICustomParametre> cible = NouveauParametre<TParametreString>(QStringLiteral("T"), QString());
  cible->GetObjet()->SetReserve(9);
  cible->GetObjet()->Assigner(source->GetObjet());
  EXPECT_EQ(cible->GetNom(), QStringLiteral("S"));
  EXPECT_TRUE(cible->GetObjet()->GetLibererValeur());
  // The target keeps its own 9 and does not take the source's 5.
  EXPECT_EQ(cible->GetObjet()->GetReserve(), 9);
  EXPECT_EQ(ParametreDe<TParametreString>(cible.get()).GetValeur(), QStringLiteral("abc"));
  // Another kind: the name and flag are copied, then the invalid cast.
  IPtr<ICustomParametre> entier = NouveauParametre<TParametreInteger>(QStringLiteral("I"), 1);
  EXPECT_THROW(entier->GetObjet()->Assigner(source->GetObjet()), EInvalidCast);
  // A failed Assigner does not undo itself: the integer parameter now bears the source's name
  // although its value could not be copied.
  EXPECT_EQ(entier->GetNom(), QStringLiteral("S"));
}

// Writes a parameter in its complete form, reads it back by class name and
// compares the values with the kind's comparer.
template <class P>
void AllerRetour(typename P::TypeValeur valeur, const char* nomType) {
  // The helper is called once per kind, so the type name is attached to each failure to show which
  // call it came from.
  SCOPED_TRACE(nomType);
  // The value is passed by copy because it is still needed for the comparison after reading.
  IPtr<ICustomParametre> p = NouveauParametre<P>(QStringLiteral("P"), valeur);
  TFormatterMemoire<> f;
  f->EcrireObjet(p.get(), TFSComplet::Classe());
  f.Relire();
  IPtr<IInterface> lu = f->LireObjet(TFSComplet::Classe());
  IPtr<ICustomParametre> relu = QueryInterfacePtr<ICustomParametre>(lu);
  ASSERT_TRUE(relu);
  auto& r = ParametreDe<P>(relu.get());
  EXPECT_EQ(r.GetNom(), QStringLiteral("P"));
  // The kind's own comparer is used instead of ==, so this works for every value type and applies
  // that kind's tolerance. Exact equality of a Single is checked in a separate test.
  EXPECT_EQ(P::Methodes::Comparer(r.GetValeur(), valeur, 0, nullptr), 0);
  // The reader must have consumed exactly what was written; a leftover byte would shift the next
  // object in a longer stream.
  EXPECT_TRUE(f.Flux()->atEnd());
  // The value type leads to the class, by name and by GUID, and back.
  TVerrouMetaInfo verrou;
  IPtr<IMetaInfo> type = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nomType));
  ASSERT_TRUE(type);
  IPtr<IAvecClasseParametre> lien = QueryInterfacePtr<IAvecClasseParametre>(type);
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->GetMetaInfoClasseParametre()->GetClasse(), P::ClasseStatique());
  IPtr<IAvecMetaInfoTypeDonnee> retour = QueryInterfacePtr<IAvecMetaInfoTypeDonnee>(P::DeclarerMetaInfoClasse());
  ASSERT_TRUE(retour);
  // Compares addresses, so the class has to lead back to the very same type description and not to
  // an equal copy.
  EXPECT_EQ(retour->GetMetaInfoTypeDonnee().get(), P::DeclarerMetaInfoValeur().get());
}

TEST_F(Parametres, LesDouzeGenresFontLAllerRetourEtSontTrouvesParLeurType) {
  AllerRetour<TParametreBooleen>(true, "BOOLEAN");
  // The largest 32-bit unsigned value; handled as signed it would come back as -1.
  AllerRetour<TParametreCardinal>(4294967295u, "UINT32");
  AllerRetour<TParametreDateTime>(TDateTime(45000.25), "TDateTime");
  // Minus 2 to the power 40, or -1099511627776, does not fit in 32 bits, so a truncated write or
  // read would show.
  AllerRetour<TParametreInt64>(-(int64_t(1) << 40), "INT64");
  TypeDomaine d;
  d.AjouterIntervalle(1, 5);
  d.AjouterSemaine(52);
  AllerRetour<TParametreDomaine>(d, "TypeDomaine");
  AllerRetour<TParametreInteger>(-12, "LONGINT");
  AllerRetour<TParametreReal>(3.25, "DOUBLE");
  // The accented letters check that text outside ASCII survives the trip.
  AllerRetour<TParametreString>(QStringLiteral("été"), "STRING");
  AllerRetour<TParametreDuree>(TypeDuree(1.5), "TypeDuree");
  AllerRetour<TParametreSingle>(0.1f, "SINGLE");
  // Only a nil interface travels here. Filled references need their own test, since what comes
  // back is another object and has to be judged by its content.
  AllerRetour<TParametreInterface>(IPtr<IInterface>(), "IINTERFACE");
  {
    TVerrouMetaInfo verrou;
    IPtr<IMetaInfo> parGuid = TSingletonMetaInfo::GetMetaInfo("{D7216D02-09B3-4B38-9C83-F7435A77B025}"_guid, QString());
    EXPECT_EQ(parGuid.get(), TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("DOUBLE")).get());
    // The object kind, the twelfth, is not passed to AllerRetour; here only the link from its
    // value type to its class is checked.
    IPtr<IAvecClasseParametre> objet = QueryInterfacePtr<IAvecClasseParametre>(TMethodesObject::DeclarerMetaInfo());
    ASSERT_TRUE(objet);
    EXPECT_EQ(objet->GetMetaInfoClasseParametre()->GetClasse(), TParametreObject::ClasseStatique());
  }
}

TEST_F(Parametres, LesGenresReferencesFontLAllerRetourDeLeurObjet) {
  IPtr<ICustomParametre> i = NouveauParametre<TParametreInterface>(
      QStringLiteral("R"), IPtr<IInterface>(NouvelleErreur(QStringLiteral("boom")).get()));
  IPtr<ICustomParametre> o = NouveauParametre<TParametreObject>(
      QStringLiteral("O"), Creer<TObjetEssai>(5, QStringLiteral("cinq"))->AsInterface());
  // The object was created for this parameter alone, so the parameter is made responsible for
  // freeing it.
  o->GetObjet()->SetLibererValeur(true);
  for (ICustomParametre* p : {i.get(), o.get()}) {
    TFormatterMemoire<> f;
    f->EcrireObjet(p, TFSComplet::Classe());
    f.Relire();
    IPtr<IInterface> lu = f->LireObjet(TFSComplet::Classe());
    IPtr<ICustomParametre> relu = QueryInterfacePtr<ICustomParametre>(lu);
    ASSERT_TRUE(relu);
    // One loop covers both kinds, and the class of the parameter read back decides how its content
    // is checked.
    if (auto* pi = dynamic_cast<TParametreInterface*>(relu->GetObjet())) {
      EXPECT_EQ(QueryInterfacePtr<IResultat>(pi->GetValeur())->GetMessage(), QStringLiteral("boom"));
    } else {
      auto& po = ParametreDe<TParametreObject>(relu.get());
      auto* essai = dynamic_cast<TObjetEssai*>(po.GetValeur());
      ASSERT_NE(essai, nullptr);
      EXPECT_EQ(essai->Numero, 5);
      // The sender's flag does not decide: the reader keeps its own, and frees what it read.
      EXPECT_FALSE(po.GetLibererValeur());
    }
  }
}

TEST_F(Parametres, LeDrapeauDeLiberationLuNeChangePasCeluiDuLecteur) {
  IPtr<ICustomParametre> lecteur = NouveauParametre<TParametreObject>(QStringLiteral("O"), nullptr);
  // Name "O", LibererValeur True, no object.
  LireDans(lecteur.get(), Octets({0x00, 1, 0, 0, 0, 'O', 0x01, 0, 0, 0, 0}) + OctetsChaine("NIL"));
  EXPECT_FALSE(lecteur->GetObjet()->GetLibererValeur());
}

TEST_F(Parametres, UnParametreObjetLibereSelonLibererValeur) {
  TObjetEssai* a = Creer<TObjetEssai>(1, QString());
  TObjetEssai* b = Creer<TObjetEssai>(2, QString());
  {
    IPtr<ICustomParametre> p = NouveauParametre<TParametreObject>(QStringLiteral("O"), a->AsInterface());
    auto& po = ParametreDe<TParametreObject>(p.get());
    // Since LibererValeur is False, replacing the value does not free the old one, and the next
    // line can still read it.
    po.SetValeur(b->AsInterface());  // False: a is only forgotten
    EXPECT_EQ(a->Numero, 1);
    po.SetLibererValeur(true);
    // The flag is now True, so the order of calls counts: setting it before this replacement is
    // what gets the second object freed. The first object becomes the value again and goes when
    // the parameter does.
    po.SetValeur(a->AsInterface());  // True: b is freed, and a with the parameter (the leak check sees both)
  }
  IInterface* vivant = Creer<TObjetEssai>(3, QString())->AsInterface();
  IInterface* v = vivant;
  // Vider always clears the variable it is given, but with false it leaves the object alive. That
  // is why a second pointer is kept, both to check the object and to free it by hand.
  TMethodesObject::Vider(v, false);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(dynamic_cast<TObjetEssai*>(vivant)->Numero, 3);
  dynamic_cast<TObjetEssai*>(vivant)->Liberer();
}

TEST_F(Parametres, AssignerUnObjetLePartageSansLeLibererDeuxFois) {
  IPtr<ICustomParametre> source =
      NouveauParametre<TParametreObject>(QStringLiteral("O"), Creer<TObjetEssai>(4, QString())->AsInterface());
  source->GetObjet()->SetLibererValeur(true);
  {
    IPtr<ICustomParametre> copie = NouveauParametre<TParametreObject>(QStringLiteral("C"), nullptr);
    // Both parameters now point at one object, but only the source is responsible for it. The flag
    // is not copied for this kind, whereas the string parameters above do copy it; two True flags
    // would free the object twice.
    copie->GetObjet()->Assigner(source->GetObjet());
    EXPECT_EQ(ParametreDe<TParametreObject>(copie.get()).GetValeur(),
              ParametreDe<TParametreObject>(source.get()).GetValeur());
    EXPECT_FALSE(copie->GetObjet()->GetLibererValeur());
  }
  // Read after the copy has gone out of scope: the object would no longer be there if the copy had
  // freed it.
  EXPECT_EQ(dynamic_cast<TObjetEssai*>(ParametreDe<TParametreObject>(source.get()).GetValeur())->Numero, 4);
}

// Storing each comparison as a function lets kinds with different value types share one table, and
// the label identifies the case that fails.
struct TCasComparaison {
  const char* Cas;
  std::function<int()> Calcul;
  int Attendu;
};

TEST_F(Parametres, LesOrdresDesGenres) {
  // The domain cases capture these two by reference, so they are declared before the table and
  // live until its loop ends.
  TypeDomaine un, deux;
  un.AjouterSemaine(1);
  deux.AjouterSemaine(2);
  // Mode 1 generally reverses the order, but durations ignore it and mode 2 leaves Int64
  // unchanged. Cardinals compare as unsigned: 4294967295 comes after 0, where a signed reading
  // would put it before. Reals 1e-13 apart are equal and 1e-11 apart are not; for singles, 0.00005
  // is equal and 0.001 is not. Text ignores case, and the domain of week 1 sorts after that of
  // week 2.
  const TCasComparaison cas[] = {
      {"Cardinal max apres 0", [] { return TMethodesCardinal::Comparer(4294967295u, 0, 0, nullptr); }, 1},
      {"Cardinal mode 1", [] { return TMethodesCardinal::Comparer(4294967295u, 0, 1, nullptr); }, -1},
      {"Real 1E-13", [] { return TMethodesReal::Comparer(1.0, 1.0 + 1e-13, 0, nullptr); }, 0},
      {"Real 1E-11", [] { return TMethodesReal::Comparer(1.0, 1.0 + 1e-11, 0, nullptr); }, -1},
      {"Single 1.00005", [] { return TMethodesSingle::Comparer(1.0f, 1.00005f, 0, nullptr); }, 0},
      {"Single 1.001", [] { return TMethodesSingle::Comparer(1.0f, 1.001f, 0, nullptr); }, -1},
      {"Duree mode 1 ignore", [] { return TMethodesDuree::Comparer(TypeDuree(1), TypeDuree(2), 1, nullptr); }, -1},
      {"Domaine {1} apres {2}", [&] { return TMethodesParametreDomaine::Comparer(un, deux, 0, nullptr); }, 1},
      {"Domaine mode 1", [&] { return TMethodesParametreDomaine::Comparer(un, deux, 1, nullptr); }, -1},
      {"String abc ABC",
       [] { return TMethodesString::Comparer(QStringLiteral("abc"), QStringLiteral("ABC"), 0, nullptr); }, 0},
      {"String a b mode 1",
       [] { return TMethodesString::Comparer(QStringLiteral("a"), QStringLiteral("b"), 1, nullptr); }, 1},
      {"Booleen False avant True", [] { return TMethodesBooleen::Comparer(false, true, 0, nullptr); }, -1},
      {"Integer signe", [] { return TMethodesInteger::Comparer(-1, 1, 0, nullptr); }, -1},
      {"Int64 mode 2 inchange", [] { return TMethodesInt64::Comparer(2, 1, 2, nullptr); }, 1},
      // NaN equals NaN and orders after every number.
      {"Real NaN NaN", [] { return TMethodesReal::Comparer(NaN, NaN, 0, nullptr); }, 0},
      {"Real NaN 1", [] { return TMethodesReal::Comparer(NaN, 1, 0, nullptr); }, 1},
      {"Real 1 NaN", [] { return TMethodesReal::Comparer(1, NaN, 0, nullptr); }, -1},
      {"Real inf NaN", [] { return TMethodesReal::Comparer(INFINITY, NaN, 0, nullptr); }, -1},
      {"Single NaN NaN", [] { return TMethodesSingle::Comparer(NAN, NAN, 0, nullptr); }, 0},
      {"Single 1 NaN", [] { return TMethodesSingle::Comparer(1.0f, NAN, 0, nullptr); }, -1},
      {"Date NaN NaN", [] { return TMethodesDateTime::Comparer(TDateTime(NaN), TDateTime(NaN), 0, nullptr); }, 0},
      {"Date NaN 1", [] { return TMethodesDateTime::Comparer(TDateTime(NaN), TDateTime(1), 0, nullptr); }, 1},
      {"Duree NaN NaN", [] { return TMethodesDuree::Comparer(TypeDuree::NaN(), TypeDuree::NaN(), 0, nullptr); }, 0},
      {"Duree 1 NaN", [] { return TMethodesDuree::Comparer(TypeDuree(1), TypeDuree::NaN(), 0, nullptr); }, -1},
  };
  for (const auto& c : cas) EXPECT_EQ(c.Calcul(), c.Attendu) << c.Cas;
}

TEST_F(Parametres, LesObjetsSansIComparableSOrdonnentParAdresse) {
  TObjetEssai* a = Creer<TObjetEssai>();
  TObjetEssai* b = Creer<TObjetEssai>();
  IInterface* ia = a->AsInterface();
  IInterface* ib = b->AsInterface();
  // The allocator decides which object lies lower, so the expected sign is computed at run time.
  // The interface addresses are used, as they are what ComparerObjets receives and may differ from
  // the object addresses.
  const int attendu = reinterpret_cast<quintptr>(ia) < reinterpret_cast<quintptr>(ib) ? -1 : 1;
  EXPECT_EQ(TCustomComparable::ComparerObjets(ia, ib, 0), attendu);
  EXPECT_EQ(TCustomComparable::ComparerObjets(ia, ib, 1), -attendu);
  // The same reference compares as equal, which a sort needs from any order.
  EXPECT_EQ(TCustomComparable::ComparerObjets(ia, ia, 0), 0);
  // No parameter or smart pointer holds these two objects, so the test frees them itself.
  a->Liberer();
  b->Liberer();
}

TEST_F(Parametres, UnSingleVoyageSurHuitOctetsEtRevientInchange) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreSingle>(QStringLiteral("S"), 0.1f);
  const QByteArray octets = OctetsDe(p.get(), TFSElements::Classe());
  // Eight bytes, not the four of a float. Widening a float to double is exact and narrowing it
  // back restores the same value, which is why the final check can demand exact equality with
  // 0.1f.
  EXPECT_EQ(octets.size(), 8);
  // Starts from 0, so the final value can only come from the bytes read.
  IPtr<ICustomParametre> relu = NouveauParametre<TParametreSingle>(QStringLiteral("S"), 0);
  LireDans(relu.get(), octets, TFSElements::Classe());
  EXPECT_EQ(ParametreDe<TParametreSingle>(relu.get()).GetValeur(), 0.1f);
}

TEST_F(Parametres, LesTraces) {
  TCustomTraceur traceur;
  IPtr<ICustomParametre> c = NouveauParametre<TParametreCardinal>(QStringLiteral("C"), 4294967295u);
  const QString texteC = c->GetObjet()->Tracer(false, &traceur);
  EXPECT_TRUE(texteC.contains(QStringLiteral("TParametreCardinal"))) << texteC.toStdString();
  EXPECT_TRUE(texteC.contains(QStringLiteral("CARDINAL")));
  EXPECT_TRUE(texteC.contains(QStringLiteral("Valeur = 4294967295")));
  // The trace gives the class, the type and the value, but no line ends with the parameter's name
  // C.
  EXPECT_FALSE(texteC.contains(QStringLiteral("C\r\n")));

  IPtr<ICustomParametre> nil = NouveauParametre<TParametreInterface>(QStringLiteral("I"), IPtr<IInterface>());
  const QString texteNil = nil->GetObjet()->Tracer(false, &traceur);
  // A nil reference is traced as an address of sixteen zero digits, the width of a 64-bit pointer,
  // along with the word NIL.
  EXPECT_TRUE(texteNil.contains(QStringLiteral("Valeur = $0000000000000000"))) << texteNil.toStdString();
  EXPECT_TRUE(texteNil.contains(QStringLiteral("NIL")));

  IPtr<ICustomParametre> o =
      NouveauParametre<TParametreObject>(QStringLiteral("O"), Creer<TObjetEssai>()->AsInterface());
  // Only here so that the parameter frees the object created for it; the trace does not depend on
  // it.
  o->GetObjet()->SetLibererValeur(true);
  EXPECT_TRUE(o->GetObjet()->Tracer(false, &traceur).contains(QStringLiteral("Objet non traçable")));

  // Switching tracing off silences both ways in: the direct call with a tracer and TracerSiActif
  // each return an empty string.
  c->GetObjet()->SetTracable(false);
  EXPECT_EQ(c->GetObjet()->Tracer(false, &traceur), QString());
  EXPECT_EQ(c->GetObjet()->TracerSiActif(), QString());
}

TEST_F(Parametres, UnParametreSecretTraceLeMasque) {
  TCustomTraceur traceur;
  // Both parameters in this test are plain strings of the same class, so masking cannot depend on
  // the class. It follows the name MotDePasse, while Commentaire shows its value.
  IPtr<ICustomParametre> p =
      NouveauParametre<TParametreString>(QStringLiteral("MotDePasse"), QStringLiteral("hunter2"));
  const QString texte = p->GetObjet()->Tracer(false, &traceur);
  EXPECT_FALSE(texte.contains(QStringLiteral("hunter2"))) << texte.toStdString();
  // Only the value is replaced; its label stays, so a reader of the trace still sees that a value
  // was present.
  EXPECT_TRUE(texte.contains(QStringLiteral("Valeur = ") + MasqueSecret()));
  IPtr<ICustomParametre> ordinaire =
      NouveauParametre<TParametreString>(QStringLiteral("Commentaire"), QStringLiteral("visible"));
  EXPECT_TRUE(ordinaire->GetObjet()->Tracer(false, &traceur).contains(QStringLiteral("visible")));
  // Type names are recognised as well, even with something after the telling word.
  EXPECT_TRUE(EstTypeDeSecret(QStringLiteral("TypeMotDePasseCrypte")));
}

// A second parameter class of a value type already linked leaves the first linked.
class TParametreBooleenBis : public TParametreDe<TParametreBooleenBis, TMethodesBooleen> {
 public:
  // The class needs a name of its own to be declared beside TParametreBooleen, although both share
  // the methods of the Boolean type.
  static constexpr const char* NomClasse = "TParametreBooleenBis";
  using TParametreDe::TParametreDe;
};

TEST_F(Parametres, UneSecondeClasseDUnTypeLaissePremiereLiee) {
  // SetUp has already declared TParametreBooleen, so this is the second class for the type. The
  // order is essential, because the first one declared keeps the link.
  TParametreBooleenBis::DeclarerMetaInfoClasse();
  TVerrouMetaInfo verrou;
  IPtr<IAvecClasseParametre> lien = QueryInterfacePtr<IAvecClasseParametre>(TMethodesBooleen::DeclarerMetaInfo());
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->GetMetaInfoClasseParametre()->GetClasse(), TParametreBooleen::ClasseStatique());
  // The two directions differ: a type leads to one class only, but each class still leads to its
  // type.
  EXPECT_TRUE(QueryInterfacePtr<IAvecMetaInfoTypeDonnee>(TParametreBooleenBis::DeclarerMetaInfoClasse()));
}

TEST_F(Parametres, UnFluxCourtDonneLErreurDeLectureEtGardeCeQuiALu) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreInteger>(QStringLiteral("avant"), 3);
  // These bytes stop after the flag, so the reserve and the value are missing. Reading fills the
  // parameter as it goes and undoes nothing on failure: the name is already Z, while the value is
  // still the 3 set before.
  EXPECT_THROW(LireDans(p.get(), Octets({0x00, 1, 0, 0, 0, 'Z', 0x00})), EReadError);
  EXPECT_EQ(p->GetNom(), QStringLiteral("Z"));
  EXPECT_EQ(ParametreDe<TParametreInteger>(p.get()).GetValeur(), 3);
}

TEST_F(Parametres, UnParametreInterfaceRefuseUnObjetSansLInterfaceAttendue) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreInterface>(QStringLiteral("R"), IPtr<IInterface>());
  TContrainteValeur c;
  c.Interface = IResultat::IID;
  // Set together with the IID, so that the constraint on the interface applies.
  c.AvecInterface = true;
  p->GetObjet()->SetContrainte(c);
  // A TObjetEssai is not counted by reference; a TResultat lacks nothing; a
  // parameter (auto-free, no IResultat) lacks the interface.
  TFormatterMemoire<> f;
  TObjetEssai* essai = Creer<TObjetEssai>(1, QString());
  f->EcrireObjet(essai->AsInterface(), TFSComplet::Classe());
  // The object can go at once, since its content is already in the formatter's bytes.
  essai->Liberer();
  IPtr<ICustomParametre> autre = NouveauParametre<TParametreBooleen>(QStringLiteral("B"), true);
  f->EcrireObjet(autre.get(), TFSComplet::Classe());
  f->EcrireObjet(NouvelleErreur(QStringLiteral("ok")).get(), TFSComplet::Classe());
  f.Relire();
  auto* pi = dynamic_cast<TParametreInterface*>(p->GetObjet());
  EXPECT_THROW(pi->DeserialiserValeur(f.Interface(), TFSComplet::Classe()), EReadError);
  // A refused object is still read to its end. Without that, this call and the one after it would
  // start in the middle of the previous object, and the third would not find its result.
  EXPECT_THROW(pi->DeserialiserValeur(f.Interface(), TFSComplet::Classe()), EReadError);
  pi->DeserialiserValeur(f.Interface(), TFSComplet::Classe());
  EXPECT_EQ(QueryInterfacePtr<IResultat>(pi->GetValeur())->GetMessage(), QStringLiteral("ok"));
}

TEST_F(Parametres, UnParametreObjetLitAvecLaClasseAttendue) {
  IPtr<ICustomParametre> p = NouveauParametre<TParametreObject>(QStringLiteral("O"), nullptr);
  TContrainteValeur c;
  // The stream will hold a TObjetEssai, which does not satisfy this class, so the read has to be
  // refused.
  c.Classe = TOrdreEssai::ClasseStatique();
  p->GetObjet()->SetContrainte(c);
  TFormatterMemoire<> f;
  TObjetEssai* essai = Creer<TObjetEssai>(1, QString());
  f->EcrireObjet(essai->AsInterface(), TFSComplet::Classe());
  essai->Liberer();
  f.Relire();
  EXPECT_THROW(p->GetObjet()->DeserialiserValeur(f.Interface(), TFSComplet::Classe()), EReadError);
  // The refused object is not left behind in the parameter, whose value remains null.
  EXPECT_EQ(ParametreDe<TParametreObject>(p.get()).GetValeur(), nullptr);
}

class DictionnaireParametres : public Parametres {
 protected:
  void SetUp() override {
    // The classes must be declared before any parameter is created, so the base set-up comes
    // first.
    Parametres::SetUp();
    Dico.AjouterParametre(NouveauParametre<TParametreInteger>(QStringLiteral("N"), 42));
    Dico.AjouterParametre(NouveauParametre<TParametreString>(QStringLiteral("S"), QStringLiteral("t")));
  }
  // GoogleTest builds a new fixture for each test, so every test starts with just the two entries
  // added in SetUp.
  TDictionnaireParametres Dico;
};

TEST_F(DictionnaireParametres, UnNomAbsentRepondFauxOuLeve) {
  int32_t n = 7;
  EXPECT_FALSE(Dico.TryGetInteger(QStringLiteral("absent"), n));
  // An unsuccessful TryGet leaves the caller's variable alone: it still holds 7, so a default can
  // be set beforehand.
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(Dico.TryGetInteger(QStringLiteral("n"), n));  // keys keep their case
  try {
    // Without Try, an absent name is an exception, and it carries an error result that can be
    // passed on.
    Dico.GetInteger(QStringLiteral("absent"));
    FAIL();
  } catch (EExceptionLectureFichier& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Nom de paramètres inconnu"));
    EXPECT_TRUE(e.GetResultat()->EstErreur());
  }
  // Looking up unknown names must not create entries, as an indexing operator on a map would.
  EXPECT_EQ(Dico.size(), 2);
}

TEST_F(DictionnaireParametres, UnNomPresentDonneSaValeurEtUnAutreGenreLeTranstypage) {
  int32_t n = 0;
  EXPECT_TRUE(Dico.TryGetInteger(QStringLiteral("N"), n));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(Dico.GetChaine(QStringLiteral("S")), QStringLiteral("t"));
  EXPECT_EQ(Dico.GetParametre(QStringLiteral("S"))->GetNom(), QStringLiteral("S"));
  // GetParametre answers null for an unknown name where the typed getters throw, so its result has
  // to be tested before use.
  EXPECT_EQ(Dico.GetParametre(QStringLiteral("X")), nullptr);
  EXPECT_THROW(Dico.GetBoolean(QStringLiteral("N")), EInvalidCast);
  QString s;
  // False from a TryGet means only that the name is absent. A name that exists with another kind
  // of value still throws, so callers cannot treat these methods as free of exceptions. The cast
  // to void discards the answer on purpose.
  EXPECT_THROW(static_cast<void>(Dico.TryGetChaine(QStringLiteral("N"), s)), EInvalidCast);
}

}  // namespace
