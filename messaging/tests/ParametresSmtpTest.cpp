// The SMTP settings: defaults, completeness, the own key written and read
// back, the older forms of the key and the older key, the proxy settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <functional>

#include "foundation/texte/Encodages.h"
#include "messaging/parametres/ParametresInternet.h"
#include "platform/crypto/Cryptage.h"
#include "platform/reglages/MagasinRegistreFichier.h"

namespace {

// Runs the SMTP and proxy settings code against a registry store kept in files of a temporary
// directory. SetUp makes that store the current one, so the load and save functions, which take no
// store argument, work on it. A test puts values there with SauverParametresSmtp or, to imitate
// older or damaged keys, directly with Ecrire, EcrireSmtp and Supprimer. It then loads through
// Charges and compares the whole structure or single fields. The own key is tried first and the
// older key second; when neither gives settings, the defaults come back.
class ParametresSmtp : public testing::Test {
 protected:
  void SetUp() override { DefinirMagasinRegistre(&Magasin); }
  // The store is a member of the fixture, so the global pointer must be cleared here, before the
  // fixture and its store are destroyed.
  void TearDown() override { DefinirMagasinRegistre(nullptr); }

  void Ecrire(const QString& cle, const QString& nom, const TValeurRegistre& valeur) {
    // Zero means success. A fatal assertion in a helper leaves only the helper, so the test itself
    // goes on after a failed write.
    ASSERT_EQ(Magasin.EcrireValeur(TypeRuche::Utilisateur, cle, nom, valeur), 0);
  }
  void EcrireSmtp(const QString& nom, const TValeurRegistre& valeur) { Ecrire(CleParametresSmtp, nom, valeur); }
  void Supprimer(const QString& nom) {
    ASSERT_EQ(Magasin.SupprimerValeur(TypeRuche::Utilisateur, CleParametresSmtp, nom), 0);
  }
  QStringList Valeurs(const QString& cle) {
    QStringList noms;
    // The ASSERT macros can only be used in functions returning void, hence EXPECT here and in
    // Lire.
    EXPECT_EQ(Magasin.EnumererValeurs(TypeRuche::Utilisateur, cle, noms), 0);
    return noms;
  }
  TValeurRegistre Lire(const QString& nom) {
    TValeurRegistre v;
    EXPECT_EQ(Magasin.LireValeur(TypeRuche::Utilisateur, CleParametresSmtp, nom, v), 0);
    return v;
  }
  static TypeParametresSmtp Charges() {
    TypeParametresSmtp p;
    // The stale name shows whether loading resets its argument: if a failed load left the
    // structure alone, the comparisons with the defaults would fail.
    p.NomServeur = QStringLiteral("reste d'avant");
    ChargerParametresSmtp(p);
    return p;
  }
  // A key as an older version wrote it: the older password, no TLS values, no time limit.
  void EcrireAncienneCle(const QString& port, const QString& hexa) {
    // The forms differ from the own key: the port is decimal text, not an integer, and the
    // password is the scrambled bytes written as hexadecimal text, not a binary value.
    const QString cle = CleParametresInternetAncienne;
    Ecrire(cle, QStringLiteral("SMTP"), TValeurRegistre::DeChaine(QStringLiteral("smtp.ancien.fr")));
    Ecrire(cle, QStringLiteral("PortSMTP"), TValeurRegistre::DeChaine(port));
    Ecrire(cle, QStringLiteral("Name"), TValeurRegistre::DeChaine(QStringLiteral("Ancien")));
    Ecrire(cle, QStringLiteral("Email"), TValeurRegistre::DeChaine(QStringLiteral("ancien@ecole.fr")));
    Ecrire(cle, QStringLiteral("UtiliserAuthentificationSMTP"), TValeurRegistre::DeEntier(1));
    Ecrire(cle, QStringLiteral("StockageParametresInternet"), TValeurRegistre::DeChaine(QStringLiteral("compte")));
    Ecrire(cle, QStringLiteral("MotDePasseSMTP"), TValeurRegistre::DeChaine(hexa));
  }

  // Settings that pass every condition of SontIncomplets. Most values differ from the defaults
  // (port 587 and not 25, time limit 30000 and not 10000, TousEnCopieCachee false and not true),
  // so that a field lost between save and load shows up in a comparison.
  static TypeParametresSmtp Complets() {
    TypeParametresSmtp p;
    p.Confirmes = true;
    p.NomServeur = QStringLiteral("smtp.ecole.fr");
    p.PortIpServeur = 587;
    p.NomExpediteur = QStringLiteral("Secrétariat");
    p.AdresseExpediteur = QStringLiteral("secretariat@ecole.fr;direction@ecole.fr");
    p.AdresseReponse = QStringLiteral("reponse@ecole.fr");
    p.ConserverUneCopie = true;
    p.AdresseDesCopies = QStringLiteral("copies@ecole.fr");
    p.TousEnCopieCachee = false;
    p.AvecAuthentification = true;
    p.Identifiant = QStringLiteral("compte");
    p.MotDePasse = QStringLiteral("Secret-été");
    p.TLSImplicite = true;
    p.TimeOut = 30000;
    return p;
  }

  // Must stay declared before Magasin, whose paths are built from it. Members are destroyed in
  // reverse order, so the directory is removed after the store is gone.
  QTemporaryDir Dossier;
  TMagasinRegistreFichier Magasin{Dossier.filePath(QStringLiteral("utilisateur")),
                                  Dossier.filePath(QStringLiteral("machine"))};
};

// A single-byte password in the older scrambled form.
QByteArray AncienMotDePasse(const QByteArray& clair) {
  // The scrambled form is 4 bytes longer than the clear text: the 5 bytes of "vieux" give 9.
  QByteArray octets(4 + clair.size(), '\0');
  CrypterTampon(reinterpret_cast<const uint8_t*>(clair.constData()), int(clair.size()),
                reinterpret_cast<uint8_t*>(octets.data()), true, int(octets.size()));
  return octets;
}

TEST_F(ParametresSmtp, SansAucuneCleLesValeursParDefautNonConfirmees) {
  const TypeParametresSmtp p = Charges();
  // This comparison alone would pass whatever the defaults were, so the lines below also fix their
  // actual values.
  EXPECT_EQ(p, TypeParametresSmtp());
  EXPECT_FALSE(p.Confirmes);
  EXPECT_EQ(p.PortIpServeur, 25);
  EXPECT_TRUE(p.TousEnCopieCachee);
  EXPECT_EQ(p.TimeOut, 10000u);
  EXPECT_FALSE(p.TLSImplicite);
  EXPECT_FALSE(p.IgnorerStartTls);
  EXPECT_TRUE(p.NomServeur.isEmpty() && p.MotDePasse.isEmpty() && p.AdresseDesCopies.isEmpty());
  EXPECT_TRUE(p.SontIncomplets());
}

TEST_F(ParametresSmtp, IncompletsDesQuUneConditionManque) {
  // Each entry undoes a single condition on an otherwise complete structure.
  const std::pair<const char*, std::function<void(TypeParametresSmtp&)>> cas[] = {
      {"non confirmes", [](TypeParametresSmtp& p) { p.Confirmes = false; }},
      {"sans serveur", [](TypeParametresSmtp& p) { p.NomServeur.clear(); }},
      {"port 0", [](TypeParametresSmtp& p) { p.PortIpServeur = 0; }},
      {"sans nom d'expediteur", [](TypeParametresSmtp& p) { p.NomExpediteur.clear(); }},
      {"sans adresse d'expediteur", [](TypeParametresSmtp& p) { p.AdresseExpediteur.clear(); }},
      {"copie sans adresse", [](TypeParametresSmtp& p) { p.AdresseDesCopies.clear(); }},
      {"authentification sans compte", [](TypeParametresSmtp& p) { p.Identifiant.clear(); }},
      {"authentification sans mot de passe", [](TypeParametresSmtp& p) { p.MotDePasse.clear(); }},
  };
  // The starting point must be complete, otherwise the cases below would prove nothing about the
  // condition they remove.
  EXPECT_FALSE(Complets().SontIncomplets());
  for (const auto& [nom, changer] : cas) {
    SCOPED_TRACE(nom);
    TypeParametresSmtp p = Complets();
    changer(p);
    EXPECT_TRUE(p.SontIncomplets());
  }
  // Without a copy or authentication, their fields are not needed.
  TypeParametresSmtp p = Complets();
  // Both options are switched off before their fields are emptied; the same empty fields made the
  // settings incomplete in the table above, where the options were on.
  p.ConserverUneCopie = p.AvecAuthentification = false;
  p.AdresseDesCopies.clear();
  p.Identifiant.clear();
  p.MotDePasse.clear();
  EXPECT_FALSE(p.SontIncomplets());
}

TEST_F(ParametresSmtp, SauvesPuisRelusEgauxEtConfirmes) {
  TypeParametresSmtp p = Complets();
  // Confirmes is not among the saved values. It is cleared here to show that a successful load
  // sets it by itself.
  p.Confirmes = false;
  SauverParametresSmtp(p);
  // The list is compared in order, so a new saved value must be added here at the place where the
  // store enumerates it.
  EXPECT_EQ(Valeurs(CleParametresSmtp),
            (QStringList{"NomServeur", "PortIpServeur", "NomExpediteur", "AdresseExpediteur", "AdresseReponse",
                         "ConserverUneCopie", "AdresseDesCopies", "TousEnCopieCachee", "AvecAuthentification",
                         "Identifiant", "MotDePasseCrypte", "TLSImplicite", "IgnorerStartTls", "TimeOut"}));
  // The password only scrambled: max(16, 2n + 4) bytes, never the clear text.
  const TValeurRegistre mdp = Lire(QStringLiteral("MotDePasseCrypte"));
  EXPECT_EQ(mdp.Type, TypeValeurRegistre::Binaire);
  // The size counts UTF-16 units: "Secret-été" has 10, so 2 * 10 + 4 = 24 bytes, above the minimum
  // of 16.
  EXPECT_EQ(mdp.Binaire.size(), 2 * p.MotDePasse.size() + 4);
  const QByteArray fichier = [&] {
    QFile f(Magasin.FichierRuche(TypeRuche::Utilisateur));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_FALSE(fichier.contains(p.MotDePasse.toUtf8()));
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(Magasin.FichierRuche(TypeRuche::Utilisateur)).constData(), &etat), 0);
  // The mask drops the file type bits and keeps the permissions: the owner may read and write,
  // nobody else has access.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_EQ(Lire(QStringLiteral("PortIpServeur")), TValeurRegistre::DeEntier(587));
  EXPECT_EQ(Lire(QStringLiteral("ConserverUneCopie")), TValeurRegistre::DeEntier(1));

  TypeParametresSmtp attendu = p;
  attendu.Confirmes = true;
  EXPECT_EQ(Charges(), attendu);
  // A short password takes the 16 bytes.
  p.MotDePasse = QStringLiteral("abc");
  SauverParametresSmtp(p);
  // Three characters would need 2 * 3 + 4 = 10 bytes, so the minimum of 16 applies.
  EXPECT_EQ(Lire(QStringLiteral("MotDePasseCrypte")).Binaire.size(), 16);
  EXPECT_EQ(Charges().MotDePasse, "abc");
}

// Keys of older versions, and keys that do not give settings.
TEST_F(ParametresSmtp, FormesDeLaClePropre) {
  // The blocks below share this one key and each starts from what the previous one left, so their
  // order matters.
  SauverParametresSmtp(Complets());
  {
    SCOPED_TRACE("sans TLS ni delai");
    // Missing TLS values and time limit are tolerated and take their defaults, unlike a missing
    // authentication flag, which fails the load in the next test.
    for (const char* nom : {"TLSImplicite", "IgnorerStartTls", "TimeOut"}) Supprimer(QString::fromLatin1(nom));
    const TypeParametresSmtp p = Charges();
    EXPECT_TRUE(p.Confirmes);
    EXPECT_FALSE(p.TLSImplicite);
    EXPECT_FALSE(p.IgnorerStartTls);
    EXPECT_EQ(p.TimeOut, 10000u);
    EXPECT_EQ(p.NomServeur, "smtp.ecole.fr");
  }
  {
    SCOPED_TRACE("mot de passe dans l'ancienne valeur seulement");
    Supprimer(QStringLiteral("MotDePasseCrypte"));
    // The older value holds one byte per character in Windows-1252: "Ancien-é" is 8 bytes there,
    // and 12 once scrambled.
    EcrireSmtp(QStringLiteral("MotDePasse"), TValeurRegistre::DeBinaire(AncienMotDePasse(VersWindows1252(
                                                 QStringLiteral("Ancien-é")))));
    TypeParametresSmtp p = Charges();
    EXPECT_TRUE(p.Confirmes);
    EXPECT_EQ(p.MotDePasse, QStringLiteral("Ancien-é"));
    // The next save adds the scrambled value and leaves the older one.
    SauverParametresSmtp(p);
    EXPECT_TRUE(Valeurs(CleParametresSmtp).contains(QStringLiteral("MotDePasseCrypte")));
    EXPECT_TRUE(Valeurs(CleParametresSmtp).contains(QStringLiteral("MotDePasse")));
    EXPECT_EQ(Charges().MotDePasse, QStringLiteral("Ancien-é"));
  }
  {
    SCOPED_TRACE("MotDePasseCrypte en chaine n'est pas pris");
    // This replaces the binary value just saved by a string. The loader skips it and falls back on
    // MotDePasse, which is still in the key, so the older password comes back and not "en clair".
    EcrireSmtp(QStringLiteral("MotDePasseCrypte"), TValeurRegistre::DeChaine(QStringLiteral("en clair")));
    EXPECT_EQ(Charges().MotDePasse, QStringLiteral("Ancien-é"));
  }
  {
    SCOPED_TRACE("aucun mot de passe: la tentative echoue");
    Supprimer(QStringLiteral("MotDePasseCrypte"));
    Supprimer(QStringLiteral("MotDePasse"));
    const TypeParametresSmtp p = Charges();
    EXPECT_FALSE(p.Confirmes);
    // No older key was written in this test, so after the failure there is nothing else to read
    // and even the server name, still present in the own key, is not kept.
    EXPECT_EQ(p, TypeParametresSmtp());
  }
}

// A value of the wrong type, or a missing integer, fails the attempt; the older key is then read.
TEST_F(ParametresSmtp, UneValeurIncorrecteFaitEchouerLaTentative) {
  // Server and port differ from those of Complets, which lets the checks below tell which of the
  // two keys was read.
  EcrireAncienneCle(QStringLiteral("2525"), QString());
  // The port 70000 has the right type but exceeds 65535, the largest port. The 7 bytes cannot be a
  // scrambled password, since max(16, 2n + 4) is even for every length.
  const std::pair<const char*, std::function<void()>> cas[] = {
      {"port en chaine", [&] { EcrireSmtp(QStringLiteral("PortIpServeur"), TValeurRegistre::DeChaine("25")); }},
      {"port hors limites", [&] { EcrireSmtp(QStringLiteral("PortIpServeur"), TValeurRegistre::DeEntier(70000)); }},
      {"sans booleen d'authentification", [&] { Supprimer(QStringLiteral("AvecAuthentification")); }},
      {"delai en chaine", [&] { EcrireSmtp(QStringLiteral("TimeOut"), TValeurRegistre::DeChaine("10")); }},
      {"serveur en entier", [&] { EcrireSmtp(QStringLiteral("NomServeur"), TValeurRegistre::DeEntier(1)); }},
      {"mot de passe de taille impaire",
       [&] { EcrireSmtp(QStringLiteral("MotDePasseCrypte"), TValeurRegistre::DeBinaire(QByteArray(7, 'x'))); }},
  };
  for (const auto& [nom, abimer] : cas) {
    SCOPED_TRACE(nom);
    // Saving again repairs the damage of the previous case, so that one value at a time is wrong.
    SauverParametresSmtp(Complets());
    abimer();
    const TypeParametresSmtp p = Charges();
    // The own key still holds a readable server name in most cases; getting the older one shows
    // that the two keys are not mixed.
    EXPECT_EQ(p.NomServeur, "smtp.ancien.fr");
    EXPECT_EQ(p.PortIpServeur, 2525);
  }
}

TEST_F(ParametresSmtp, AncienneCle) {
  const QByteArray ancien = AncienMotDePasse("vieux");
  // The 9 scrambled bytes of "vieux" become 18 hexadecimal digits.
  const QString hexa = OctetsEnHexa(reinterpret_cast<const uint8_t*>(ancien.constData()), int(ancien.size()));
  EcrireAncienneCle(QStringLiteral("465"), hexa);
  Ecrire(CleParametresInternetAncienne, QStringLiteral("ReplyTo"), TValeurRegistre::DeChaine("r@ecole.fr"));
  TypeParametresSmtp p = Charges();
  EXPECT_TRUE(p.Confirmes);
  EXPECT_EQ(p.NomServeur, "smtp.ancien.fr");
  EXPECT_EQ(p.PortIpServeur, 465);
  EXPECT_EQ(p.NomExpediteur, "Ancien");
  EXPECT_EQ(p.AdresseExpediteur, "ancien@ecole.fr");
  EXPECT_EQ(p.AdresseReponse, "r@ecole.fr");
  EXPECT_TRUE(p.AvecAuthentification);
  EXPECT_EQ(p.Identifiant, "compte");
  EXPECT_EQ(p.MotDePasse, "vieux");
  // EcrireAncienneCle writes neither a time limit nor TousEnCopieCachee, so both keep their
  // defaults.
  EXPECT_EQ(p.TimeOut, 10000u);
  EXPECT_TRUE(p.TousEnCopieCachee);

  // What fails it leaves the defaults and what it had read.
  const std::pair<const char*, std::pair<QString, QString>> echecs[] = {
      {"port 12a", {QStringLiteral("12a"), hexa}},
      {"port hors limites", {QStringLiteral("70000"), hexa}},
      {"hexadecimal 12a", {QStringLiteral("25"), QStringLiteral("12a")}},
      {"hexadecimal en minuscules", {QStringLiteral("25"), hexa.toLower()}},
  };
  for (const auto& [nom, valeurs] : echecs) {
    SCOPED_TRACE(nom);
    // Rewriting the key puts back good values for everything except the one under test.
    EcrireAncienneCle(valeurs.first, valeurs.second);
    p = Charges();
    // In the port cases the hexadecimal text is valid and the password is still empty: the failure
    // ends the reading before the password is taken, but after the server name.
    EXPECT_TRUE(p.MotDePasse.isEmpty());
    EXPECT_EQ(p.NomServeur, "smtp.ancien.fr");
  }
}

TEST_F(ParametresSmtp, ParametresProxy) {
  TypeParametresProxy proxy;
  proxy.NomProxy = QStringLiteral("reste");
  ChargerParametresProxy(proxy);
  // The leftover name must be gone: loading resets the structure even when no key exists.
  EXPECT_EQ(proxy, TypeParametresProxy());
  EXPECT_EQ(proxy.PortIpProxy, 8080);

  const QString ancienne = CleParametresInternetAncienne;
  Ecrire(ancienne, QStringLiteral("UtiliserProxy"), TValeurRegistre::DeEntier(1));
  Ecrire(ancienne, QStringLiteral("ServeurProxy"), TValeurRegistre::DeChaine("proxy.ancien"));
  Ecrire(ancienne, QStringLiteral("PortProxy"), TValeurRegistre::DeChaine("3128"));
  ChargerParametresProxy(proxy);
  EXPECT_EQ(proxy, (TypeParametresProxy{true, QStringLiteral("proxy.ancien"), 3128}));
  Ecrire(ancienne, QStringLiteral("PortProxy"), TValeurRegistre::DeChaine("31x"));
  ChargerParametresProxy(proxy);
  // Unlike the older SMTP settings, a bad port here leaves nothing behind: "proxy.ancien" is
  // dropped along with it.
  EXPECT_EQ(proxy, TypeParametresProxy());

  // The own key comes first.
  EcrireSmtp(QStringLiteral("UtiliserProxy"), TValeurRegistre::DeEntier(0));
  EcrireSmtp(QStringLiteral("NomProxy"), TValeurRegistre::DeChaine("proxy.propre"));
  EcrireSmtp(QStringLiteral("PortIpProxy"), TValeurRegistre::DeEntier(8888));
  ChargerParametresProxy(proxy);
  // A proxy that is switched off still keeps its name and port.
  EXPECT_EQ(proxy, (TypeParametresProxy{false, QStringLiteral("proxy.propre"), 8888}));
  // The own key wants an integer port, so the text "8888" is refused. The older key still holds
  // "31x" and cannot supply settings either, which leaves the defaults.
  EcrireSmtp(QStringLiteral("PortIpProxy"), TValeurRegistre::DeChaine("8888"));
  ChargerParametresProxy(proxy);
  EXPECT_EQ(proxy, TypeParametresProxy());
}

}  // namespace
