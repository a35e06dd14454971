// Objects and class references through the formatters.

#include <gtest/gtest.h>

#include "ObjetsEssai.h"

namespace {

class ObjetsFormatter : public testing::Test {
 protected:
  // Runs before each test, so the names used in the hand-written streams below can be resolved to
  // classes, whichever test runs first or alone.
  void SetUp() override { EnregistrerClassesEssai(); }
  // Encodes a class name as the formatters store it. The same helper builds input streams and
  // checks output, so both sides agree on the prefix.
  static QByteArray Chaine(const char* texte) { return OctetsChaine(texte); }
};

// An object known to no stream: no meta-information at all.
class TObjetAnonyme : public TImplemente<TObjetInterfacable, IFSComplet> {
 public:
  using TImplemente::TImplemente;
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void Deserialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
};

// Round trip of an object followed by a null one. The reader hands back a bare pointer, which
// TObjetPossede then owns: the object has no automatic release, as the AutoLiberation check
// confirms.
TEST_F(ObjetsFormatter, UnObjetEcritSeRelitAvecSaClasseEtSonContenu) {
  TFormatterMemoire<TBinaryFormatterWithSize> f;
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(42, QStringLiteral("quarante-deux"));
  f->EcrireObjet(objet->AsInterface(), TFSComplet::Classe());
  f->EcrireObjet(nullptr, TFSComplet::Classe());
  f.Relire();
  IInterface* relu = f->LireObjetClasse(TFSComplet::Classe(), TObjetEssai::ClasseStatique());
  TObjetPossede<TObjetEssai> lu(dynamic_cast<TObjetEssai*>(relu));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Numero, 42);
  EXPECT_EQ(lu->Texte, QStringLiteral("quarante-deux"));
  EXPECT_FALSE(lu->AutoLiberation());
  // The null written second comes back as null. It also shows that the first read stopped exactly
  // at the end of its object, otherwise this one would start inside leftover bytes.
  EXPECT_FALSE(f->LireObjet(TFSComplet::Classe()));
}

TEST_F(ObjetsFormatter, LeNomDeClasseEstEnMajusculesEtReluQuelleQueSoitLaCasse) {
  TFormatterMemoire<TBinaryFormatter> f;
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(1, QStringLiteral("a"));
  f->EcrireObjet(objet->AsInterface(), TFSComplet::Classe());
  EXPECT_TRUE(f.Ecrit().startsWith(Chaine("TOBJETESSAI")));
  // Mixed case on purpose. The eight bytes are the content: 7 as a four-byte little-endian Numero,
  // then a zero length for an empty Texte.
  TFormatterMemoire<TBinaryFormatter> minuscules(true, Chaine("tObjetEssai") + Octets({7, 0, 0, 0, 0, 0, 0, 0}));
  TObjetPossede<TObjetEssai> lu(dynamic_cast<TObjetEssai*>(minuscules->LireObjetClasse(TFSComplet::Classe(), nullptr)));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Numero, 7);
}

TEST_F(ObjetsFormatter, ReferencesDeClasse) {
  TGUID guid = "{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1B01}"_guid;
  // Registers a name that is known but belongs to a value type, so the second read below finds
  // meta-information without a class.
  TSingletonMetaInfo::GetMetaInfo(guid, QStringLiteral("TypeValeurEssai"));
  // Three references read in this order by the three LireTClass calls; each call consumes one
  // name.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("NIL") + Chaine("TypeValeurEssai") + Chaine("TERREUR"));
  TClass c = TObjetEssai::ClasseStatique();
  f->LireTClass(c);
  EXPECT_EQ(c, nullptr);
  // Set to a real class again, so that the null found after the next read must have been stored by
  // that read.
  c = TObjetEssai::ClasseStatique();
  f->LireTClass(c);  // a value type, not a class: no class, no error
  EXPECT_EQ(c, nullptr);
  f->LireTClass(c);
  EXPECT_EQ(c, TErreur::ClasseStatique());
}

TEST_F(ObjetsFormatter, UnNomInconnuEstSignale) {
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TCLASSEINCONNUE"));
  // Caught by hand because the message, which must quote the name found in the stream, is part of
  // what is tested.
  try {
    f->LireObjet(TFSComplet::Classe());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Les méta-informations de nom \"TCLASSEINCONNUE\" sont incomplètes ou manquantes."));
  }
}

// Without an instanciator the content would stay in the stream and the reader
// would take it for what follows: refused.
TEST_F(ObjetsFormatter, UneClasseSansInstanciateurEstRefusee) {
  // Makes the name known, so the refusal comes from the missing instanciator and not from an
  // unknown class.
  TSingletonMetaInfo::GetMetaInfoClasse(TClasseSansInstanciateur::ClasseStatique());
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TClasseSansInstanciateur") + Octets({1, 2, 3, 4}));
  EXPECT_THROW(f->LireObjet(TFSComplet::Classe()), Exception);
  TFormatterMemoire<TBinaryFormatter> abstraite(true, Chaine("TERREUR_") + Octets({0, 0, 0, 0}));
  EXPECT_THROW(abstraite->LireObjet(TFSComplet::Classe()), Exception);
}

TEST_F(ObjetsFormatter, UnObjetSansMetaInformationsNeSEcritPasEnSilence) {
  TObjetPossede<TObjetAnonyme> anonyme = CreerPossede<TObjetAnonyme>();
  TFormatterMemoire<TBinaryFormatter> f;
  EXPECT_THROW(f->EcrireObjet(anonyme->AsInterface(), TFSComplet::Classe()), Exception);
  // The refusal must come before the first byte: a name without its content would shift whatever
  // is read next.
  EXPECT_EQ(f.Ecrit().size(), 0);
}

TEST_F(ObjetsFormatter, UneClasseInattendueEstRefuseeAvantCreation) {
  // The content is complete and valid for TObjetEssai, so nothing but the class check can make
  // this read fail.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TOBJETESSAI") + Octets({7, 0, 0, 0, 0, 0, 0, 0}));
  try {
    f->LireObjet(TFSComplet::Classe(), TResultat::ClasseStatique());
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("La classe \"TOBJETESSAI\" lue dans le flux n'est pas une classe TResultat"));
  }
  // A value type is not a class of any kind.
  TSingletonMetaInfo::GetMetaInfo("{0B5E33E3-7C48-4C52-8E4B-3D5F4B7C1B02}"_guid, QStringLiteral("TypeValeurAttendu"));
  TFormatterMemoire<TBinaryFormatter> v(true, Chaine("TypeValeurAttendu"));
  EXPECT_THROW(v->LireObjet(TFSComplet::Classe(), TObjetSerialisable::ClasseStatique()), EReadError);
}

TEST_F(ObjetsFormatter, LImbricationDesObjetsEstBornee) {
  // A result holding a result holding... deeper than any writer of ours goes.
  QByteArray flux;
  // Each turn adds a name and four bytes, and the next turn's object is its content. With one
  // level more than ProfondeurObjetsMax the read must stop with an error instead of recursing on.
  for (int i = 0; i < LimitesFlux::ProfondeurObjetsMax + 1; ++i) flux += Chaine("TRESULTAT") + Octets({1, 0, 0, 0});
  flux += Chaine("NIL");
  TFormatterMemoire<TBinaryFormatter> f(true, flux);
  EXPECT_THROW(f->LireObjet(TFSComplet::Classe()), EReadError);

  QByteArray assez;
  // Exactly at the limit, the read succeeds. The closing NIL does not count as a level.
  for (int i = 0; i < LimitesFlux::ProfondeurObjetsMax; ++i) assez += Chaine("TRESULTAT") + Octets({1, 0, 0, 0});
  assez += Chaine("NIL");
  TFormatterMemoire<TBinaryFormatter> g(true, assez);
  EXPECT_TRUE(g->LireObjet(TFSComplet::Classe()));
}

TEST_F(ObjetsFormatter, UnContenuIllisibleLibereLObjetCree) {
  // Under ASan's leak check: the half-read object must not stay behind.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TOBJETESSAI") + Octets({7, 0}));
  EXPECT_THROW(f->LireObjet(TFSComplet::Classe()), EReadError);
  // The same for an exception: its text announces 9 characters and the stream holds one.
  TFormatterMemoire<TBinaryFormatter> g(true, Chaine("EESSAISERIALISABLE") + Octets({9, 0, 0, 0, 'a'}));
  EXPECT_THROW(LireException(g.Interface(), TFSComplet::Classe()), EReadError);
}

TEST_F(ObjetsFormatter, LeFormatRequeteSansSonInterfaceEcritLaFormeComplete) {
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(5, QStringLiteral("x"));
  // TObjetEssai has no form of its own for requests, so both formatters must hold identical bytes.
  TFormatterMemoire<TBinaryFormatter> requete, complet;
  requete->EcrireObjet(objet->AsInterface(), TFSModeRequete::Classe());
  complet->EcrireObjet(objet->AsInterface(), TFSComplet::Classe());
  EXPECT_EQ(requete.Ecrit(), complet.Ecrit());

  TObjetPossede<TOrdreEssai> ordre = CreerPossede<TOrdreEssai>();
  ordre->Numero = 3;
  TFormatterMemoire<TBinaryFormatter> f;
  f->EcrireObjet(ordre->AsInterface(), TFSModeRequete::Classe());
  // TOrdreEssai does have a request form. Its exact bytes are fixed here: the name, 0xAA, then 3
  // as four little-endian bytes.
  EXPECT_EQ(f.Ecrit(), Chaine("TORDREESSAI") + Octets({0xAA, 3, 0, 0, 0}));
  f.Relire();
  TObjetPossede<TOrdreEssai> lu(dynamic_cast<TOrdreEssai*>(f->LireObjetClasse(TFSModeRequete::Classe(), nullptr)));
  EXPECT_EQ(lu->Numero, 3);
}

TEST_F(ObjetsFormatter, LesAnciensFormatsDeCommandesRefusentDEcrire) {
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>();
  for (TypeClasseFormatSerialisation format :
       {TFSFichierCommandesPlusFormat::Classe(), TFSFichierCommandesAvantArticleNetXiSerialise::Classe()}) {
    try {
      // No formatter is passed: the refusal has to come before the format makes any use of it.
      format->Serialiser(objet->AsInterface(), nullptr);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("L'écriture dans un ancien format n'est pas supportée"));
    }
  }
}

TEST_F(ObjetsFormatter, LObjetLuParLesFormatsDeCommandesRetombeSurLaFormeComplete) {
  // Full form: 8 as Numero, then a text of length 1 holding 'z'. The older format must read it
  // with the same result as TFSComplet.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TOBJETESSAI") + Octets({8, 0, 0, 0, 1, 0, 0, 0, 'z'}));
  TObjetPossede<TObjetEssai> lu(
      dynamic_cast<TObjetEssai*>(f->LireObjetClasse(TFSFichierCommandesAvantArticleNetXiSerialise::Classe(), nullptr)));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Numero, 8);
  EXPECT_EQ(lu->Texte, QStringLiteral("z"));
}

TEST_F(ObjetsFormatter, LireObjetClasseRefuseUnObjetCompte) {
  // LireObjetClasse returns a bare pointer for the caller to own, which does not suit an object
  // whose life is ruled by a reference count. The stream itself is well formed, so the exception
  // is about the kind of object.
  TFormatterMemoire<TBinaryFormatter> f(true, Chaine("TRESULTAT") + Octets({0, 0, 0, 0}));
  EXPECT_THROW(f->LireObjetClasse(TFSComplet::Classe(), nullptr), EInvalidOperation);
}

}  // namespace
