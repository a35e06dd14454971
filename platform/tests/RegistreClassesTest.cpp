/*
 * Tests three classes that read and write registry values: one works under a settable path, one
 * receives the whole key with each call, and one works under a root and can choose between hives.
 * They all reach the store that the fixture installs, so a value written through one can be read
 * through another. Failures are not thrown: a failed read returns the caller's default or an empty
 * string, and leaves a flag and a message on the object. The message has to be checked before
 * another call on that object changes it.
 */
#include "foundation/registre/BRRegistre.h"
#include "foundation/registre/RegistreComposant.h"
#include "foundation/registre/RegistreSimple.h"
#include "platform/tests/RegistreEssai.h"

namespace {
const QString Cle = QStringLiteral("Software\\Brenmoor\\Essai");
}  // namespace

// Adds to the store fixture a registry object already set on the test key, so that most calls need
// only a value name.
class Registre : public RegistreFichier {
 protected:
  void SetUp() override {
    // This override replaces the base version, so without the call no store would be installed.
    RegistreFichier::SetUp();
    FRegistre.Chemin = Cle;
  }
  TRegistre FRegistre;
};

TEST_F(Registre, EntierAbsentDonneLeDefautEtLeMessage) {
  // Writing another value creates the key, so the read below fails on the value and not on opening
  // the key.
  ASSERT_TRUE(FRegistre.EcrireUserClefStr(QStringLiteral("Autre"), QStringLiteral("x")));
  EXPECT_EQ(FRegistre.LireUserClefInt(QStringLiteral("Nombre"), 17), 17);
  EXPECT_TRUE(FRegistre.Erreur());
  EXPECT_EQ(FRegistre.MessageErreur(),
            QStringLiteral("Key \"Nombre\" not found in path \"Software\\Brenmoor\\Essai\""));
  EXPECT_TRUE(FRegistre.EcrireUserClefInt(QStringLiteral("Nombre"), -4));
  EXPECT_EQ(FRegistre.LireUserClefInt(QStringLiteral("Nombre"), 17), -4);
  // Success clears the flag and the text left by the failed read.
  EXPECT_FALSE(FRegistre.Erreur());
  EXPECT_TRUE(FRegistre.MessageErreur().isEmpty());
}

TEST_F(Registre, MessagesDesLecturesDeChaines) {
  // Three failures follow in turn: no key, a key without the value, and a value of the wrong type.
  // The first two share Windows error 2, file not found, and differ only in their wording; 1630 is
  // the unsupported type error.
  EXPECT_EQ(FRegistre.LireMachineClefStr(QStringLiteral("Nom"), QStringLiteral("défaut")), QStringLiteral("défaut"));
  EXPECT_EQ(FRegistre.MessageErreur(),
            QStringLiteral("Échec à l'ouverture de la clé de registre \"Software\\Brenmoor\\Essai\". Erreur #2"));
  // Any write creates the key, which moves the next failure from opening to reading.
  FRegistre.EcrireMachineClefInt(QStringLiteral("Entier"), 1);
  EXPECT_EQ(FRegistre.LireMachineClefStr(QStringLiteral("Nom"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(
      FRegistre.MessageErreur(),
      QStringLiteral("Impossible de lire la valeur chaîne de la clé \"Software\\Brenmoor\\Essai\\Nom\". Erreur #2"));
  // A value of another type is not read as a string.
  EXPECT_EQ(FRegistre.LireMachineClefStr(QStringLiteral("Entier"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_TRUE(FRegistre.MessageErreur().endsWith(QStringLiteral("Erreur #1630")));
  // This form takes a full path instead of Chemin and has no default to return, hence the empty
  // string.
  EXPECT_EQ(FRegistre.LireMachineClef(QStringLiteral("Software\\Absent"), QStringLiteral("Nom")), QString());
  EXPECT_TRUE(FRegistre.Erreur());
}

TEST_F(Registre, ChainesLonguesLuesEntieres) {
  TRegistreSimple simple;
  // The lengths straddle 127 and 256, where a fixed buffer would cut the text or lose its
  // terminator, then go far beyond. Length 0 checks that an empty value counts as found and is not
  // replaced by the default.
  for (const int longueur : {0, 126, 127, 128, 200, 255, 256, 257, 8191, 20000}) {
    // This letter takes two bytes in UTF-8, so a mix-up between bytes and characters would show.
    const QString valeur(longueur, u'é');
    ASSERT_TRUE(FRegistre.EcrireUserClefStr(QStringLiteral("Longue"), valeur));
    EXPECT_EQ(FRegistre.LireUserClefStr(QStringLiteral("Longue"), QStringLiteral("défaut")), valeur) << longueur;
    EXPECT_FALSE(FRegistre.Erreur()) << longueur;
    EXPECT_EQ(simple.LireUserClef(Cle, QStringLiteral("Longue")), valeur) << longueur;
    EXPECT_FALSE(simple.Erreur()) << longueur;
  }
}

TEST_F(Registre, ListeSansChainesVides) {
  // In a Windows multi-string an empty string marks the end of the list, so the middle element
  // cannot be kept. It is dropped without losing the B behind it.
  ASSERT_TRUE(FRegistre.EcrireMachineClefMultiStr(QStringLiteral("Liste"),
                                                  {QStringLiteral("A"), QString(), QStringLiteral("B")}));
  // The old content must be replaced by a successful read, not added to.
  QStringList liste{QStringLiteral("ancien")};
  EXPECT_EQ(FRegistre.LireMachineClefMultiStr(QStringLiteral("Liste"), liste),
            (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(liste, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

  // A failed read leaves the caller's list as it was.
  QStringList inchangee{QStringLiteral("x")};
  FRegistre.LireMachineClefMultiStr(QStringLiteral("Absente"), inchangee);
  EXPECT_EQ(inchangee, QStringList{QStringLiteral("x")});
  EXPECT_EQ(
      FRegistre.MessageErreur(),
      QStringLiteral("Erreur en lisant la valeur (multi-chaînes) de la clé \"Software\\Brenmoor\\Essai/Absente\". "
                     "Erreur #2 : Le fichier spécifié est introuvable."));
}

TEST_F(Registre, LecturesCombineesParPriorite) {
  // The hive named last in the order wins: with both present, OLC_MachineUser gives "u" and
  // OLC_UserMachine gives "m". The other hive serves when the winner has no value, and an order
  // outside the enumeration gives the default even though both hold one.
  const struct {
    const char* Machine;
    const char* Utilisateur;
    TypeOrdreLectureClefs Ordre;
    const char* Attendu;
  } cas[] = {
      {"m", "u", OLC_MachineUser, "u"},
      {"m", nullptr, OLC_MachineUser, "m"},
      {nullptr, nullptr, OLC_MachineUser, "défaut"},
      {"m", "u", OLC_UserMachine, "m"},
      {nullptr, "u", OLC_UserMachine, "u"},
      {"m", "u", TypeOrdreLectureClefs(7), "défaut"},
  };
  for (const auto& c : cas) {
    // Clears both hives, since a null in the table means absent and a value left by the previous
    // case would be found instead.
    FRegistre.DetruireClefs(QStringLiteral("V"));
    if (c.Machine) FRegistre.EcrireMachineClefStr(QStringLiteral("V"), QString::fromUtf8(c.Machine));
    if (c.Utilisateur) FRegistre.EcrireUserClefStr(QStringLiteral("V"), QString::fromUtf8(c.Utilisateur));
    EXPECT_EQ(FRegistre.LireClefsStr(QStringLiteral("V"), QStringLiteral("défaut"), c.Ordre),
              QString::fromUtf8(c.Attendu));
  }
  FRegistre.EcrireClefsInt(QStringLiteral("N"), 5);
  // Each hive is read on its own to show that the combined write reached both.
  EXPECT_EQ(FRegistre.LireMachineClefInt(QStringLiteral("N"), 0), 5);
  EXPECT_EQ(FRegistre.LireUserClefInt(QStringLiteral("N"), 0), 5);
  QStringList liste;
  FRegistre.EcrireClefsMultiStr(QStringLiteral("L"), {QStringLiteral("x")});
  EXPECT_EQ(FRegistre.LireClefsMultiStr(QStringLiteral("L"), liste, OLC_UserMachine), QStringList{QStringLiteral("x")});
}

TEST_F(Registre, SuppressionsDansChaqueRuche) {
  FRegistre.EcrireClefsStr(QStringLiteral("V"), QStringLiteral("x"));
  EXPECT_TRUE(FRegistre.DetruireUserClef(QStringLiteral("V")));
  EXPECT_EQ(FRegistre.LireUserClefStr(QStringLiteral("V"), QString()), QString());
  EXPECT_EQ(FRegistre.LireMachineClefStr(QStringLiteral("V"), QString()), QStringLiteral("x"));
  // The user's copy is already gone, yet the combined deletion succeeds and removes the machine's.
  EXPECT_TRUE(FRegistre.DetruireClefs(QStringLiteral("V")));
  EXPECT_EQ(FRegistre.LireMachineClefStr(QStringLiteral("V"), QString()), QString());
  // Nothing to delete is not a failure, nor is a missing key.
  EXPECT_TRUE(FRegistre.DetruireMachineClef(QStringLiteral("V")));
  EXPECT_TRUE(FRegistre.DetruireMachineClef(QStringLiteral("Software\\Absent"), QStringLiteral("V")));
  EXPECT_FALSE(FRegistre.Erreur());
}

TEST_F(Registre, EcritureImpossibleEtAucunMagasin) {
  MachineImpossible();
  // Error 5 is Windows' access denied. Only the machine hive is blocked, so the user write that
  // follows succeeds.
  EXPECT_FALSE(FRegistre.EcrireMachineClefStr(QStringLiteral("V"), QStringLiteral("x"), RA_Registre64));
  EXPECT_EQ(FRegistre.MessageErreur(),
            QStringLiteral("Échec de création de la clé de registre \"Software\\Brenmoor\\Essai\". Erreur #5"));
  EXPECT_TRUE(FRegistre.EcrireUserClefStr(QStringLiteral("V"), QStringLiteral("x"), RA_Registre32));

  // Without a store a read still returns its default, now with error 21, which Windows uses for a
  // device that is not ready.
  DefinirMagasinRegistre(nullptr);
  EXPECT_EQ(FRegistre.LireUserClefStr(QStringLiteral("V"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(FRegistre.MessageErreur(),
            QStringLiteral("Échec à l'ouverture de la clé de registre \"Software\\Brenmoor\\Essai\". Erreur #21"));
  // These match the Windows flags KEY_WOW64_32KEY and KEY_WOW64_64KEY.
  EXPECT_EQ(DrapeauAccesVue(RA_Registre32), 0x200u);
  EXPECT_EQ(DrapeauAccesVue(RA_Registre64), 0x100u);
}

TEST_F(Registre, RefusDeLEcritureSignaleParSetValue) {
  MachineEnLectureSeule(
      "<registre format=\"1\"><cle nom=\"Software\"><cle nom=\"Brenmoor\"><cle nom=\"Essai\"/>"
      "</cle></cle></registre>");
  // The key already exists in this hive, so the refusal is reported for the value, unlike the
  // creation error of a hive that cannot be made at all.
  EXPECT_FALSE(FRegistre.EcrireMachineClefStr(QStringLiteral("V"), QStringLiteral("x")));
  EXPECT_EQ(FRegistre.MessageErreur(),
            QStringLiteral("RegSetValueEx failed for path \"Software\\Brenmoor\\Essai\" key \"V\""));
}

TEST_F(Registre, ComposantSurSaRacine) {
  TRegistreComposant composant;
  composant.SetRacine(QStringLiteral("Software\\Brenmoor\\Korvane\\Controleur\\Connexion"));
  EXPECT_TRUE(composant.EcrireEntierMachine(QStringLiteral("Port"), 49300));
  EXPECT_TRUE(composant.EcrireChaineUtilisateur(QStringLiteral("Port"), QStringLiteral("x")));
  EXPECT_EQ(composant.LireEntier(QStringLiteral("Port"), 1, 0), 49300);  // the user's value is not an integer
  // The flag is raised although the machine's value was returned, so it does not prove that the
  // default was used.
  EXPECT_TRUE(composant.Erreur());
  EXPECT_TRUE(composant.EcrireEntier(QStringLiteral("Verrou"), 1));
  composant.EcrireEntierUtilisateur(QStringLiteral("Verrou"), 2);
  // The last argument selects the source: 0 prefers the user's 2, 1 gives the machine's 1, and 2
  // gives the default 0 although both hives hold the value.
  EXPECT_EQ(composant.LireEntier(QStringLiteral("Verrou"), 0, 0), 2);
  EXPECT_EQ(composant.LireEntier(QStringLiteral("Verrou"), 0, 1), 1);
  EXPECT_EQ(composant.LireEntier(QStringLiteral("Verrou"), 0, 2), 0);
  EXPECT_EQ(composant.LireChaine(QStringLiteral("Absente"), QStringLiteral("d"), 1), QStringLiteral("d"));
  EXPECT_TRUE(composant.DetruireValeur(QStringLiteral("Verrou")));
  // Neither hive ever held 9, so this result can only be the default.
  EXPECT_EQ(composant.LireEntierMachine(QStringLiteral("Verrou"), 9), 9);
}

TEST_F(Registre, RegistreSimpleEtSesMessages) {
  TRegistreSimple simple;
  EXPECT_EQ(simple.LireClef(Cle, QStringLiteral("V")), QString());
  EXPECT_EQ(simple.MessageErreur(), QStringLiteral("OpenKey failed for path \"Software\\Brenmoor\\Essai\""));
  EXPECT_TRUE(simple.EcrireClef(Cle, QStringLiteral("V"), QStringLiteral("valeur")));
  EXPECT_EQ(simple.LireClef(Cle, QStringLiteral("V")), QStringLiteral("valeur"));
  // The write that named no hive went to the machine one, so the user hive has nothing to return.
  EXPECT_EQ(simple.LireUserClef(Cle, QStringLiteral("V")), QString());
  // Creates the user key under another name, so that the next message concerns the value and not
  // the key.
  simple.EcrireUserClef(Cle, QStringLiteral("Autre"), QStringLiteral("u"));
  EXPECT_EQ(simple.LireUserClef(Cle, QStringLiteral("V")), QString());
  EXPECT_EQ(simple.MessageErreur(), QStringLiteral("Key \"V\" not found in path \"Software\\Brenmoor\\Essai\""));
  // Replaces the store in mid-test; the existing object follows because it uses the store
  // installed at the time of the call.
  MachineImpossible();
  EXPECT_FALSE(simple.EcrireClef(Cle, QStringLiteral("V"), QStringLiteral("x")));
  EXPECT_EQ(simple.MessageErreur(), QStringLiteral("CreateKey failed for path \"Software\\Brenmoor\\Essai\""));
}
