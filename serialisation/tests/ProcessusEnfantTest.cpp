// Objects, exceptions and results written here are rebuilt by class name in
// another process, which reads them from a pipe.

#include <gtest/gtest.h>

#include "ObjetsEssai.h"
#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/EnregistrementSerialisation.h"

namespace {

// Pipes the whole stream into the helper program, then waits for it to end and returns its exit
// code and output lines. If the program cannot be started, the result is value-initialised and
// nothing is written.
TFinProcessusEssai LireDansUnAutreProcessus(const QByteArray& flux) {
  TProcessusEssai enfant;
  if (!enfant.Demarrer(QStringLiteral("serialisation_lecteur_essai"))) return {};
  enfant.Ecrire(flux);
  return enfant.AttendreFin(120000, true);
}

class ProcessusEnfant : public testing::Test {
 protected:
  void SetUp() override { EnregistrerClassesEssai(); }
  void Objet(IInterface* o) {
    // One kind byte precedes each record, 0 for an object and 1 for an exception, and it has to be
    // written before the object it describes.
    F->EcrireByte(0);
    F->EcrireObjet(o, TFSComplet::Classe());
    ++Nombre;
  }
  void ExceptionEcrite(EExceptionSerialisable& e) {
    F->EcrireByte(1);
    F->EcrireObjet(e.AsInterface(), TFSComplet::Classe());
    ++Nombre;
  }
  // The number of records is known only after the last one is written, so a second formatter
  // encodes it and its bytes go in front of those of F. Call this after all records: the first
  // test gives 6, three objects and three exceptions.
  QByteArray Flux() {
    TFormatterMemoire<TBinaryFormatter> tete;
    tete->EcrireInteger(Nombre);
    return tete.Ecrit() + F.Ecrit();
  }

  TFormatterMemoire<TBinaryFormatter> F;
  int32_t Nombre = 0;
};

TEST_F(ProcessusEnfant, RebatitObjetsExceptionsEtResultats) {
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(42, QStringLiteral("Été"));
  Objet(objet->AsInterface());
  Objet(nullptr);

  IPtr<IErreur> erreur = NouvelleErreur(QStringLiteral("E"));
  IPtr<IResultat> detail = NouveauResultat();
  detail->AjouterResultat(NouvelleAnnulation(QStringLiteral("A")).get());
  erreur->AjouterResultat(detail.get());
  Objet(erreur.get());

  EResultatAnnulation annulation(IPtr<IResultat>(NouvelleAnnulation(QStringLiteral("annulé")).get()));
  ExceptionEcrite(annulation);
  // The same error is sent twice, on its own and inside an exception, so its detail tree appears
  // in two of the expected lines.
  EResultat resultat(IPtr<IResultat>(erreur.get()));
  ExceptionEcrite(resultat);
  EEssaiSerialisable propre(QStringLiteral("la nôtre"));
  ExceptionEcrite(propre);

  const TFinProcessusEssai sortie = LireDansUnAutreProcessus(Flux());
  ASSERT_EQ(sortie.Code, 0) << sortie.Lignes.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(sortie.Lignes,
            (QStringList{
                QStringLiteral("objet TObjetEssai 42 Été"),
                QStringLiteral("objet NIL"),
                QStringLiteral("resultat TErreur erreur=1 annulation=0 \"E\" [TResultat erreur=0 annulation=0 \"\" "
                               "[TErreurAnnulation erreur=1 annulation=1 \"A\" []]]"),
                QStringLiteral(
                    "exception EResultatAnnulation \"annulé\" TErreurAnnulation erreur=1 annulation=1 \"annulé\" []"),
                QStringLiteral(
                    "exception EResultat \"E\" TErreur erreur=1 annulation=0 \"E\" [TResultat erreur=0 annulation=0 "
                    "\"\" [TErreurAnnulation erreur=1 annulation=1 \"A\" []]]"),
                QStringLiteral("exception EEssaiSerialisable \"la nôtre\""),
            }));
}

TEST_F(ProcessusEnfant, UnFluxCorrompuDonneUneErreurClaire) {
  Objet(NouvelleErreur(QStringLiteral("tronquée")).get());
  QByteArray flux = Flux();
  // The message is the last thing an error writes, so the cut falls inside that string; the count
  // and the kind byte stay whole.
  flux.chop(3);
  const TFinProcessusEssai sortie = LireDansUnAutreProcessus(flux);
  EXPECT_EQ(sortie.Code, 1);
  ASSERT_EQ(sortie.Lignes.size(), 1);
  EXPECT_TRUE(sortie.Lignes[0].startsWith(QStringLiteral("erreur EReadError"))) << sortie.Lignes[0].toStdString();
}

}  // namespace
