#include <sys/stat.h>

#include "platform/tests/RegistreEssai.h"

namespace {

const QString Cle = QStringLiteral("Software\\Brenmoor\\Essai");

TValeurRegistre Lire(IMagasinRegistre& m, TypeRuche ruche, const QString& chemin, const QString& nom, int& code) {
  TValeurRegistre v;
  code = m.LireValeur(ruche, chemin, nom, v);
  return v;
}

}  // namespace

using MagasinRegistre = RegistreFichier;

TEST_F(MagasinRegistre, ValeursTypeesEcritesLuesEnumereesEtSupprimees) {
  const TValeurRegistre valeurs[] = {
      TValeurRegistre::DeChaine(QStringLiteral("texte\r\nsur deux lignes")),
      TValeurRegistre::DeEntier(0xDEADBEEF),
      TValeurRegistre::DeBinaire(QByteArray("\x00\x01\xFE", 3)),
      TValeurRegistre::DeMultiChaine({QStringLiteral("A"), QString(), QStringLiteral("B")}),
  };
  const QString noms[] = {QStringLiteral("Chaine"), QStringLiteral("Entier"), QStringLiteral("Binaire"),
                          QStringLiteral("Liste")};
  for (TypeRuche ruche : {TypeRuche::Machine, TypeRuche::Utilisateur})
    for (int i = 0; i < 4; ++i) ASSERT_EQ(FMagasin->EcrireValeur(ruche, Cle, noms[i], valeurs[i]), 0);

  // Another store on the same files sees everything, with its type.
  TMagasinRegistreFichier autre(FDossier.filePath(QStringLiteral("utilisateur")),
                                FDossier.filePath(QStringLiteral("machine")));
  for (TypeRuche ruche : {TypeRuche::Machine, TypeRuche::Utilisateur}) {
    for (int i = 0; i < 4; ++i) {
      int code = -1;
      EXPECT_TRUE(Lire(autre, ruche, Cle, noms[i], code) == valeurs[i]) << qPrintable(noms[i]);
      EXPECT_EQ(code, 0);
    }
    QStringList enumeres;
    EXPECT_EQ(autre.EnumererValeurs(ruche, Cle, enumeres), 0);
    EXPECT_EQ(enumeres, QStringList(std::begin(noms), std::end(noms)));
    EXPECT_EQ(autre.EnumererSousCles(ruche, QStringLiteral("Software\\Brenmoor"), enumeres), 0);
    EXPECT_EQ(enumeres, QStringList{QStringLiteral("Essai")});
  }

  EXPECT_EQ(autre.SupprimerValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("entier")), 0);
  int code = -1;
  Lire(*FMagasin, TypeRuche::Utilisateur, Cle, QStringLiteral("Entier"), code);
  EXPECT_EQ(code, CodeRegistre::Introuvable);
  Lire(*FMagasin, TypeRuche::Machine, Cle, QStringLiteral("Entier"), code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FMagasin->SupprimerValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("Entier")),
            CodeRegistre::Introuvable);
}

TEST_F(MagasinRegistre, NomsSansCasseEtCheminsNormalises) {
  ASSERT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, QStringLiteral("\\Software\\Brenmoor\\"),
                                   QStringLiteral("Valeur"), TValeurRegistre::DeChaine(QStringLiteral("1"))),
            0);
  ASSERT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, QStringLiteral("SOFTWARE\\brenmoor"),
                                   QStringLiteral("VALEUR"), TValeurRegistre::DeChaine(QStringLiteral("2"))),
            0);
  int code = -1;
  EXPECT_EQ(
      Lire(*FMagasin, TypeRuche::Utilisateur, QStringLiteral("software\\BRENMOOR"), QStringLiteral("valeur"), code)
          .Chaine,
      QStringLiteral("2"));
  QStringList noms;
  EXPECT_EQ(FMagasin->EnumererValeurs(TypeRuche::Utilisateur, QStringLiteral("Software\\Brenmoor"), noms), 0);
  EXPECT_EQ(noms, QStringList{QStringLiteral("Valeur")});  // the first spelling stays
  EXPECT_EQ(FMagasin->EnumererSousCles(TypeRuche::Utilisateur, QString(), noms), 0);
  EXPECT_EQ(noms, QStringList{QStringLiteral("Software")});
}

TEST_F(MagasinRegistre, AbsencesEtSuppressionDeCle) {
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Machine, Cle), CodeRegistre::Introuvable);
  EXPECT_EQ(FMagasin->CreerCle(TypeRuche::Machine, Cle + QStringLiteral("\\Sous\\Cle")), 0);
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Machine, Cle + QStringLiteral("\\Sous")), 0);
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Utilisateur, Cle), CodeRegistre::Introuvable);
  EXPECT_EQ(FMagasin->SupprimerCle(TypeRuche::Machine, Cle + QStringLiteral("\\Sous")), 0);
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Machine, Cle + QStringLiteral("\\Sous\\Cle")), CodeRegistre::Introuvable);
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Machine, Cle), 0);
  EXPECT_EQ(FMagasin->SupprimerCle(TypeRuche::Machine, QString()), CodeRegistre::ParametreIncorrect);
  EXPECT_EQ(FMagasin->SupprimerCle(TypeRuche::Machine, QStringLiteral("Absente")), CodeRegistre::Introuvable);
}

TEST_F(MagasinRegistre, LimitesRefusees) {
  const TValeurRegistre petite = TValeurRegistre::DeEntier(1);
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, QString(256, u'c'), QStringLiteral("v"), petite),
            CodeRegistre::ParametreIncorrect);
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QString(LongueurMaxNomValeur + 1, u'n'), petite),
            CodeRegistre::ParametreIncorrect);
  const QString tropLongue(int(TailleMaxDonneesValeur / 2) + 1, u'x');
  EXPECT_EQ(
      FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("v"), TValeurRegistre::DeChaine(tropLongue)),
      CodeRegistre::ParametreIncorrect);
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("v"),
                                   TValeurRegistre::DeChaine(QString(int(TailleMaxDonneesValeur / 2), u'x'))),
            0);
}

TEST_F(MagasinRegistre, RucheEndommageeSignaleeEtJamaisEcrasee) {
  ASSERT_EQ(FMagasin->EcrireValeur(TypeRuche::Machine, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(1)), 0);
  const QByteArray abime = "<registre format=\"1\"><cle nom=\"Software\">";  // cut short
  EcrireFichier(FMagasin->FichierRuche(TypeRuche::Utilisateur), abime);

  int code = -1;
  Lire(*FMagasin, TypeRuche::Utilisateur, Cle, QStringLiteral("v"), code);
  EXPECT_EQ(code, CodeRegistre::RucheEndommagee);
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(2)),
            CodeRegistre::RucheEndommagee);
  EXPECT_EQ(FMagasin->CreerCle(TypeRuche::Utilisateur, QStringLiteral("Neuve")), CodeRegistre::RucheEndommagee);
  EXPECT_EQ(Ruche(TypeRuche::Utilisateur), abime);
  EXPECT_EQ(Lire(*FMagasin, TypeRuche::Machine, Cle, QStringLiteral("v"), code).Entier, 1u);  // the other hive works
}

TEST_F(MagasinRegistre, DeuxMagasinsEntrelacesNePerdentRien) {
  TMagasinRegistreFichier autre(FDossier.filePath(QStringLiteral("utilisateur")),
                                FDossier.filePath(QStringLiteral("machine")));
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(
        FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("a%1").arg(i), TValeurRegistre::DeEntier(i)),
        0);
    ASSERT_EQ(
        autre.EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("b%1").arg(i), TValeurRegistre::DeEntier(i)), 0);
  }
  QStringList noms;
  ASSERT_EQ(FMagasin->EnumererValeurs(TypeRuche::Utilisateur, Cle, noms), 0);
  EXPECT_EQ(noms.size(), 40);
}

TEST_F(MagasinRegistre, FichiersPrivesEtSansResteTemporaire) {
  ASSERT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(1)), 0);
  ASSERT_EQ(FMagasin->EcrireValeur(TypeRuche::Machine, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(1)), 0);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(FMagasin->FichierRuche(TypeRuche::Utilisateur)).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(FMagasin->FichierRuche(TypeRuche::Machine)).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(QDir(FDossier.filePath(QStringLiteral("utilisateur"))).entryList(QDir::Files),
            (QStringList{QStringLiteral("Registre.xml"), QStringLiteral("Registre.xml.lock")}));
}

TEST_F(MagasinRegistre, RucheMachineImpossibleAEcrire) {
  MachineImpossible();
  EXPECT_FALSE(FMagasin->PeutEcrire(TypeRuche::Machine));
  EXPECT_TRUE(FMagasin->PeutEcrire(TypeRuche::Utilisateur));
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Machine, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(1)),
            CodeRegistre::AccesRefuse);
  EXPECT_EQ(FMagasin->OuvrirCle(TypeRuche::Machine, Cle), CodeRegistre::AccesRefuse);
  EXPECT_EQ(FMagasin->EcrireValeur(TypeRuche::Utilisateur, Cle, QStringLiteral("v"), TValeurRegistre::DeEntier(1)), 0);
}

TEST_F(MagasinRegistre, FichierEcritALaMainEstLu) {
  EcrireFichier(FMagasin->FichierRuche(TypeRuche::Machine),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!-- réglages de l'établissement -->\n"
                "<registre format=\"1\" ruche=\"machine\">\n"
                "  <cle nom=\"Software\"><cle nom=\"Brenmoor\"><cle nom=\"Traces\">\n"
                "    <valeur nom=\"Reseau\" type=\"REG_DWORD\">3</valeur>\n"
                "    <valeur nom=\"Groupes\" type=\"REG_MULTI_SZ\"><s>un</s> <s>deux</s></valeur>\n"
                "  </cle></cle></cle>\n"
                "</registre>\n");
  int code = -1;
  EXPECT_EQ(
      Lire(*FMagasin, TypeRuche::Machine, QStringLiteral("Software\\Brenmoor\\Traces"), QStringLiteral("Reseau"), code)
          .Entier,
      3u);
  EXPECT_EQ(
      Lire(*FMagasin, TypeRuche::Machine, QStringLiteral("Software\\Brenmoor\\Traces"), QStringLiteral("Groupes"), code)
          .Chaines,
      (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
}

TEST(MagasinRegistreEnvironnement, LaRacineVientDeLEnvironnement) {
  qputenv("KV_REGISTRE_RACINE", "/tmp/racine-essai");
  const auto magasin = TMagasinRegistreFichier::CreerDepuisEnvironnement();
  qunsetenv("KV_REGISTRE_RACINE");
  EXPECT_EQ(magasin->FichierRuche(TypeRuche::Utilisateur),
            QStringLiteral("/tmp/racine-essai/utilisateur/Registre.xml"));
  EXPECT_EQ(magasin->FichierRuche(TypeRuche::Machine), QStringLiteral("/tmp/racine-essai/machine/Registre.xml"));

  qputenv("XDG_CONFIG_HOME", "/tmp/config-essai");
  qputenv("KV_REGISTRE_MACHINE", "/tmp/machine-essai");
  const auto parDefaut = TMagasinRegistreFichier::CreerDepuisEnvironnement();
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("KV_REGISTRE_MACHINE");
  EXPECT_EQ(parDefaut->FichierRuche(TypeRuche::Utilisateur), QStringLiteral("/tmp/config-essai/Brenmoor/Registre.xml"));
  EXPECT_EQ(parDefaut->FichierRuche(TypeRuche::Machine), QStringLiteral("/tmp/machine-essai/Registre.xml"));
}
