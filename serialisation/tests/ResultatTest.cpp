// Results, errors and the exceptions that carry them.

#include <gtest/gtest.h>

#include "ObjetsEssai.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

namespace {

// Chaine and Entier build expected bytes by hand, so the stream layout is checked apart from the
// code that writes it, and faulty streams can be made up. Ecrire and Relire make the round trip
// through memory.
class Resultats : public testing::Test {
 protected:
  // Reading finds classes by the name in the stream, so they have to be registered before a test
  // reads anything.
  void SetUp() override { EnregistrerClassesEssai(); }
  static QByteArray Chaine(const char* texte) { return OctetsChaine(texte); }
  static QByteArray Entier(int32_t v) { return OctetsEntier(v); }
  static QByteArray Ecrire(IInterface* objet) {
    TFormatterMemoire<TBinaryFormatter> f;
    f->EcrireObjet(objet, TFSComplet::Classe());
    return f.Ecrit();
  }
  static IPtr<IResultat> Relire(const QByteArray& octets) {
    TFormatterMemoire<TBinaryFormatter> f(true, octets);
    return QueryInterfacePtr<IResultat>(f->LireObjet(TFSComplet::Classe(), TResultat::ClasseStatique()));
  }
};

TEST_F(Resultats, UneErreurAvecUneAnnulationEnDetailSEcritCommeLExemple) {
  IPtr<IErreur> e = NouvelleErreur(QStringLiteral("E"));
  e->AjouterResultat(NouvelleAnnulation(QStringLiteral("A")).get());
  // The layout is the class name in capitals, the number of details, each detail in the same form,
  // and last the message. So "A", which belongs to the detail, comes before "E", which belongs to
  // the outer error. Hexadecimal keeps a mismatch readable.
  EXPECT_EQ(
      Ecrire(e.get()).toHex(' '),
      (Chaine("TERREUR") + Entier(1) + Chaine("TERREURANNULATION") + Entier(0) + Chaine("A") + Chaine("E")).toHex(' '));
}

TEST_F(Resultats, FormesSansDetail) {
  // A plain result ends after its count, whereas an error adds its message even when it has no
  // details.
  EXPECT_EQ(Ecrire(NouveauResultat().get()), Chaine("TRESULTAT") + Entier(0));
  EXPECT_EQ(Ecrire(NouvelleErreur(QStringLiteral("m")).get()), Chaine("TERREUR") + Entier(0) + Chaine("m"));
}

TEST_F(Resultats, UnArbreSeRelitAvecSesClassesEtSesMessages) {
  IPtr<IErreur> racine = NouvelleErreur(QStringLiteral("racine"));
  IPtr<IResultat> b = NouveauResultat();
  b->AjouterResultat(NouvelleAnnulation(QStringLiteral("c")).get());
  racine->AjouterResultat(b.get());
  racine->AjouterResultat(NouvelleErreur(QStringLiteral("d")).get());
  IPtr<IResultat> lu = Relire(Ecrire(racine.get()));
  ASSERT_TRUE(lu);
  EXPECT_TRUE(lu->EstErreur());
  EXPECT_EQ(lu->GetMessage(), QStringLiteral("racine"));
  // The full list walks all levels and leaves out the root: b, then its child c, then d, which
  // makes 3. NombreResultats counts direct details only, b and d, hence 2.
  const IResultats tous = lu->GetTousLesResultats();
  ASSERT_EQ(tous.size(), 3);
  EXPECT_FALSE(tous[0]->EstErreur());
  EXPECT_TRUE(tous[1]->EstAnnulation());
  EXPECT_EQ(tous[1]->GetMessage(), QStringLiteral("c"));
  EXPECT_EQ(tous[2]->GetMessage(), QStringLiteral("d"));
  EXPECT_EQ(lu->NombreResultats(), 2);
}

TEST_F(Resultats, TousLesResultatsEnProfondeurDAbord) {
  IPtr<IResultat> a = NouveauResultat(), b = NouvelleErreur(QStringLiteral("B")),
                  c = NouvelleErreur(QStringLiteral("C")), d = NouvelleErreur(QStringLiteral("D"));
  b->AjouterResultat(c.get());
  a->AjouterResultat(b.get());
  // A null result is ignored and leaves no empty place in the list.
  a->AjouterResultat(nullptr);
  // AjouterA is the same link seen from the other side: d becomes a detail of a.
  d->AjouterA(a.get());
  EXPECT_EQ(a->GetTousLesResultats(), (IResultats{b, c, d}));
}

TEST_F(Resultats, IndicateursDesClasses) {
  struct {
    IPtr<IResultat> R;
    bool Erreur, Annulation;
  } cas[] = {{NouveauResultat(), false, false},
             {NouvelleErreur(QStringLiteral("e")), true, false},
             {NouvelleAnnulation(QStringLiteral("a")), true, true}};
  for (auto& c : cas) {
    EXPECT_EQ(c.R->EstErreur(), c.Erreur);
    EXPECT_EQ(c.R->EstAnnulation(), c.Annulation);
  }
}

TEST_F(Resultats, DeclencherLeveLExceptionQuiConvient) {
  try {
    NouvelleAnnulation(QStringLiteral("stop"))->Declencher();
  } catch (const EResultatAnnulation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("stop"));
  }
  try {
    NouvelleErreur(QStringLiteral("panne"))->Declencher();
  } catch (const EResultatAnnulation&) {
    ADD_FAILURE() << "pas une annulation";
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("panne"));
    EXPECT_STREQ(e.ClassName(), "EResultat");
  }
  try {
    NouveauResultat()->Declencher();
  } catch (const EResultat& e) {
    EXPECT_TRUE(e.Message().isEmpty());
  }
}

TEST_F(Resultats, AjouterResultatAErreur) {
  IPtr<IErreur> erreur;
  // With no result to add, no error is created and the pointer stays null.
  AjouterResultatAErreur(nullptr, erreur, QStringLiteral("texte"));
  EXPECT_FALSE(erreur);
  AjouterResultatAErreur(NouvelleErreur(QStringLiteral("1")).get(), erreur, QStringLiteral("texte"));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("texte"));
  // The text is used only when the error is first created. Here it exists already, so the
  // formatted "3" is dropped, the message stays "texte" and the result becomes the second detail.
  AjouterResultatAErreurFmt(NouvelleErreur(QStringLiteral("2")).get(), erreur, QStringLiteral("%d"), {3});
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("texte"));
  EXPECT_EQ(erreur->NombreResultats(), 2);
  IPtr<IErreur> autre;
  // Even a plain result that is not an error creates the error that holds it.
  AjouterObjetAErreurFmt(NouveauResultat().get(), autre, QStringLiteral("%s %d"), {"échec", 4});
  EXPECT_EQ(autre->GetMessage(), QStringLiteral("échec 4"));
  NouvelleErreur(QStringLiteral("x"))->AjouterAErreur(autre, QStringLiteral("ignoré"));
  EXPECT_EQ(autre->NombreResultats(), 2);
  TObjetPossede<TObjetEssai> pasUnResultat = CreerPossede<TObjetEssai>();
  // This variant takes any interface, so the check that it is a result happens at run time and
  // throws.
  EXPECT_THROW(AjouterObjetAErreur(pasUnResultat->AsInterface(), autre, QString()), EIntfCastError);
}

TEST_F(Resultats, UneExceptionResultatRelueGardeLeMessageDeSonResultat) {
  IPtr<IErreur> bas = NouvelleErreur(QStringLiteral("bas"));
  EResultat e(IPtr<IResultat>(bas.get()));
  // The new result goes on top and takes the old one as its detail, so the message of the
  // exception becomes "haut" and "bas" moves one level down.
  e.AjouterResultatParent(NouvelleErreur(QStringLiteral("haut")));
  EXPECT_EQ(e.Message(), QStringLiteral("haut"));
  TFormatterMemoire<TBinaryFormatter> f;
  f->EcrireObjet(e.AsInterface(), TFSComplet::Classe());
  // An exception is written as class name, message, then its whole result in the usual object
  // form.
  EXPECT_EQ(f.Ecrit(), Chaine("ERESULTAT") + Chaine("haut") + Ecrire(e.GetResultat().get()));
  // Turns the written bytes into input; LireException reads from the same formatter.
  f.Relire();
  std::unique_ptr<EExceptionSerialisable> relue = LireException(f.Interface(), TFSComplet::Classe());
  ASSERT_TRUE(relue);
  EXPECT_EQ(relue->Message(), QStringLiteral("haut"));
  try {
    relue->Relancer();
  } catch (const EResultat& r) {
    IPtr<IResultat> resultat = const_cast<EResultat&>(r).GetResultat();
    EXPECT_EQ(resultat->GetResultats().at(0)->GetMessage(), QStringLiteral("bas"));
  }
}

TEST_F(Resultats, UneExceptionRelueEstLeveeAvecSaPropreClasse) {
  EEssaiSerialisable source(QStringLiteral("à nous"));
  TFormatterMemoire<TBinaryFormatterWithSize> f;
  f->EcrireObjet(source.AsInterface(), TFSComplet::Classe());
  f.Relire();
  std::unique_ptr<EExceptionSerialisable> relue = LireException(f.Interface(), TFSComplet::Classe());
  ASSERT_TRUE(relue);
  // The call goes through the base type, so the exception must be thrown by its real class. A
  // plain throw of the base object would slice it and land in the last handler.
  const Exception& commeBase = *relue;
  try {
    commeBase.Relancer();
  } catch (const EEssaiSerialisable& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("à nous"));
    // The only way to pass: another exception, or none, falls through to the failure below.
    return;
  } catch (...) {}
  ADD_FAILURE() << "EEssaiSerialisable attendue";
}

TEST_F(Resultats, UnDetailQuiNEstPasUnResultatEstRefuse) {
  // The detail is well formed, with its own integer and string, so the refusal comes from its
  // class and not from broken data.
  const QByteArray flux = Chaine("TRESULTAT") + Entier(1) + Chaine("TOBJETESSAI") + Entier(1) + Chaine("a");
  TFormatterMemoire<TBinaryFormatter> f(true, flux);
  EXPECT_THROW(f->LireObjet(TFSComplet::Classe()), EReadError);
}

TEST_F(Resultats, UnNombreDeDetailsAuDelaDuFluxEstRefuse) {
  // The count announces 268435456 details while a single nil follows. It has to end in a read
  // error, not in an attempt to make room for them all.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TRESULTAT") + Entier(0x10000000) + Chaine("NIL"));
  EXPECT_THROW(f->LireObjet(TFSComplet::Classe()), EReadError);
  // A negative count is read as no details at all.
  EXPECT_FALSE(Relire(Chaine("TRESULTAT") + Entier(-5))->NombreResultats());
}

}  // namespace
